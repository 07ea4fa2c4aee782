#include "web/gfx/GlDashLine.h"

#include <algorithm>
#include <cmath>

namespace quintora {

namespace {

// The pixels a rectangle covers along one axis between the coordinates `from` and `to`, as the desktop's
// software renderer fills it: from the lower one truncated, over the truncated distance, at least one.
void pixelSpan(float from, float to, float& start, float& length) {
    start = std::trunc(std::min(from, to));
    length = std::max(std::trunc(std::fabs(to - from)), 1.0f);
}

}  // namespace

void GlDashLine::draw(const LinePoint* points, int count, std::uint32_t color) {
    if (!device_.context) return;
    if (!layRuns(points, count, device_.width, device_.height)) return;
    const auto r = static_cast<std::uint8_t>(color >> 16);
    const auto g = static_cast<std::uint8_t>(color >> 8);
    const auto b = static_cast<std::uint8_t>(color);
    const auto a = static_cast<std::uint8_t>(color >> 24);
    // The desktop's software renderer fills a run along the axes whose first and opposite corners lie
    // towards the same side on both axes as a rectangle, in whole pixels (pixelSpan), and every other run
    // as triangles over the corners truncated toward zero. Doing the same covers the same pixels.
    vertices_.clear();
    for (std::size_t q = 0; q + 8 <= corners_.size(); q += 8) {
        const float* c = &corners_[q];
        const bool alongAxes = (c[0] == c[2] && c[4] == c[6] && c[1] == c[7] && c[3] == c[5]) ||
                               (c[1] == c[3] && c[5] == c[7] && c[0] == c[6] && c[2] == c[4]);
        const bool rectangle = alongAxes && (c[4] - c[0]) * (c[5] - c[1]) > 0;
        QuadVertex corner[4];
        if (rectangle) {
            float x = 0, y = 0, w = 0, h = 0;
            pixelSpan(c[0], c[4], x, w);
            pixelSpan(c[1], c[5], y, h);
            const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
            for (int k = 0; k < 4; ++k) corner[k] = {xs[k], ys[k], 0.5f, 0.5f, r, g, b, a};
        } else {
            for (int k = 0; k < 4; ++k) {
                corner[k] = {std::trunc(c[k * 2]), std::trunc(c[k * 2 + 1]), 0.5f, 0.5f, r, g, b, a};
            }
        }
        vertices_.insert(vertices_.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
    device_.drawTriangles(vertices_, device_.whiteTexture, device_.alphaBlend);
}

}  // namespace quintora
