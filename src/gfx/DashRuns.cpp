// Walking a polyline bit by bit through the 32-bit dash pattern.
#include "gfx/DashRuns.h"

#include <algorithm>
#include <cmath>

namespace quintora {

namespace {

// Cuts the parameter range [t0, t1] of the segment a + t * (b - a) to the box; false when nothing is left.
bool clipToBox(float ax, float ay, float dx, float dy, float minX, float minY, float maxX, float maxY,
               float& t0, float& t1) {
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {ax - minX, maxX - ax, ay - minY, maxY - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
    }
    return t0 < t1;
}

void addRun(float ax, float ay, float bx, float by, float width, std::vector<float>& corners) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    corners.insert(corners.end(), {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny});
}

}  // namespace

void dashRuns(const LinePoint* points, int count, const DashStyle& style, int bufferWidth, int bufferHeight,
              std::vector<float>& corners) {
    corners.clear();
    if (!points || count < 2 || !(style.patternScale > 0) || !(style.width > 0)) return;
    // Distances along the line are doubles: a segment from broken content may be far longer than a float
    // can step through pixel by pixel.
    const double bitLength = 1.0 / style.patternScale;
    const double period = bitLength * 32;
    const float margin = style.width + 2;
    const auto maxX = static_cast<float>(bufferWidth) + margin;
    const auto maxY = static_cast<float>(bufferHeight) + margin;
    double phase = 0;  // distance along the polyline so far, kept within one period
    for (int i = 0; i + 1 < count; ++i) {
        const LinePoint a = points[i];
        const LinePoint b = points[i + 1];
        const double dx = double{b.x} - a.x;
        const double dy = double{b.y} - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(length)) return;
        if (length <= 0) continue;
        float t0 = 0;
        float t1 = 1;
        if (clipToBox(a.x, a.y, static_cast<float>(dx), static_cast<float>(dy), -margin, -margin, maxX, maxY,
                      t0, t1)) {
            auto emit = [&](double from, double to) {
                addRun(static_cast<float>(a.x + dx * (from / length)),
                       static_cast<float>(a.y + dy * (from / length)),
                       static_cast<float>(a.x + dx * (to / length)),
                       static_cast<float>(a.y + dy * (to / length)), style.width, corners);
            };
            // Neighbouring "on" bits make one quad, so that no seam opens between them.
            double s = t0 * length;
            const double end = t1 * length;
            double runStart = -1;
            while (s < end) {
                const double at = std::fmod(phase + s, period);
                const int bit = std::min(static_cast<int>(at / bitLength), 31);
                const double next = std::min(s + std::max((bit + 1) * bitLength - at, 1e-6), end);
                if (!(next > s)) break;
                const bool on = (style.pattern >> bit) & 1u;
                if (on && runStart < 0) runStart = s;
                if (!on && runStart >= 0) {
                    emit(runStart, s);
                    runStart = -1;
                }
                s = next;
            }
            if (runStart >= 0) emit(runStart, s);
        }
        phase = std::fmod(phase + length, period);
    }
}

}  // namespace quintora
