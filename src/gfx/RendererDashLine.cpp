// Walking a polyline bit by bit through the 32-bit dash pattern. Segments are first cut to the back buffer
// (with a margin), so that a line of absurd length from broken content costs no more than a visible one.
#include "gfx/RendererDashLine.h"

#include <algorithm>
#include <cmath>

#include "gfx/DeviceImpl.h"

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

}  // namespace

void RendererDashLine::addRun(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return;
    const float nx = -dy / length * width_ * 0.5f;
    const float ny = dx / length * width_ * 0.5f;
    corners_.insert(corners_.end(), {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny});
}

void RendererDashLine::draw(const LinePoint* points, int count, std::uint32_t color) {
    if (!device_.renderer || !points || count < 2 || !(patternScale_ > 0) || !(width_ > 0)) return;
    corners_.clear();
    // Distances along the line are doubles: a segment from broken content may be far longer than a float
    // can step through pixel by pixel.
    const double bitLength = 1.0 / patternScale_;
    const double period = bitLength * 32;
    const float margin = width_ + 2;
    const auto maxX = static_cast<float>(device_.width) + margin;
    const auto maxY = static_cast<float>(device_.height) + margin;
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
                       static_cast<float>(a.y + dy * (to / length)));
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
                const bool on = (pattern_ >> bit) & 1u;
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
    if (corners_.empty()) return;

    const SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                      static_cast<Uint8>(color), static_cast<Uint8>(color >> 24)};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const std::size_t quads = corners_.size() / 8;
    vertices.reserve(quads * 4);
    indices.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            vertices.push_back({{corners_[q * 8 + k * 2], corners_[q * 8 + k * 2 + 1]}, c, {0, 0}});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    device_.flushClear();
    SDL_SetRenderDrawBlendMode(device_.renderer,
                               device_.alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(device_.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

}  // namespace quintora
