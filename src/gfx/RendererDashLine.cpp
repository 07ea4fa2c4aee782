// The dashed line's runs drawn as one SDL_RenderGeometry call.
#include "gfx/RendererDashLine.h"

#include <vector>

#include "gfx/DeviceImpl.h"

namespace quintora {

// Lets layRuns fill corners_ with eight floats per run, then turns each run into four vertices and
// two triangles for a single call.
void RendererDashLine::draw(const LinePoint* points, int count, std::uint32_t color) {
    if (!device_.renderer) return;
    if (!layRuns(points, count, device_.width, device_.height)) return;

    // The color is packed as 0xAARRGGBB, so 0x80FF0000 becomes red 255 with alpha 128.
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
        // Both triangles share the diagonal from corner 0 to corner 2; the second quad has base 4
        // and gets 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A pending clear has to run first, or it would wipe the line later.
    device_.flushClear();
    SDL_SetRenderDrawBlendMode(device_.renderer,
                               device_.alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(device_.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

}  // namespace quintora
