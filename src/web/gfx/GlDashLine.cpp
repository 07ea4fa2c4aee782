#include "web/gfx/GlDashLine.h"

#include <cmath>

namespace quintora {

void GlDashLine::draw(const LinePoint* points, int count, std::uint32_t color) {
    if (!device_.context) return;
    dashRuns(points, count, style_, device_.width, device_.height, corners_);
    if (corners_.empty()) return;
    const auto r = static_cast<std::uint8_t>(color >> 16);
    const auto g = static_cast<std::uint8_t>(color >> 8);
    const auto b = static_cast<std::uint8_t>(color);
    const auto a = static_cast<std::uint8_t>(color >> 24);
    // The desktop's software renderer takes the corners to whole pixels, truncated toward zero, before it
    // fills the triangles; doing the same covers the same pixels.
    vertices_.clear();
    for (std::size_t q = 0; q + 8 <= corners_.size(); q += 8) {
        QuadVertex corner[4];
        for (int k = 0; k < 4; ++k)
            corner[k] = {
                std::trunc(corners_[q + k * 2]), std::trunc(corners_[q + k * 2 + 1]), 0.5f, 0.5f, r, g, b, a};
        vertices_.insert(vertices_.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
    }
    device_.drawTriangles(vertices_, device_.whiteTexture, device_.alphaBlend);
}

}  // namespace quintora
