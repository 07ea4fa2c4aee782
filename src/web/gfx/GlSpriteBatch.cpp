#include "web/gfx/GlSpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/QuadPlacement.h"

namespace quintora {

namespace {

// One axis of a quad: where it lands and how many pixels it covers, and the texels it shows.
struct Span {
    double at;
    double size;
    double sourceAt;
    double sourceSize;
};

// Cuts the span to [low, high) as the software renderer's scaled copy does: the source range shrinks by
// the cut pixels over the scale, and both ranges are then rounded to whole numbers. An unscaled span is
// cut exactly. False when nothing is left.
bool cutToClip(Span& span, int low, int high) {
    const double scale = span.size / span.sourceSize;
    double at = span.at;
    double end = span.at + span.size;
    double sourceAt = span.sourceAt;
    double sourceEnd = span.sourceAt + span.sourceSize;
    if (at < low) {
        sourceAt += (low - at) / scale;
        at = low;
    }
    if (end > high) {
        sourceEnd -= (end - high) / scale;
        end = high;
    }
    if (!(end > at)) return false;
    at = std::floor(at + 0.5);
    end = std::floor(end + 0.5);
    sourceAt = std::floor(sourceAt + 0.5);
    sourceEnd = std::floor(sourceEnd + 0.5);
    span = {at, end - at, sourceAt, sourceEnd - sourceAt};
    return span.size > 0 && span.sourceSize > 0;
}

}  // namespace

void GlSpriteBatch::drawPlaced(const TextureEntry& texture, const PlacedSprite& placed, std::uint32_t color) {
    // The cache owns the entry; uploading lazily keeps the first draw of an image the only costly one.
    const GLuint name = device_.textureFor(const_cast<TextureEntry&>(texture));
    if (!name) return;

    const PixelRect& cut = placed.cut;
    const PlacedQuad& quad = placed.quad;
    const bool mirrorX = quad.mirrorX;
    const bool mirrorY = quad.mirrorY;

    // The desktop's software renderer places a quad at whole pixels, truncated toward zero, and cuts a
    // stretched one to the clip rectangle by rounding the source rectangle to whole texels; doing the same
    // keeps clipped, scaled pictures on the same pixels.
    Span spanX{static_cast<double>(static_cast<int>(quad.x)),
               static_cast<double>(static_cast<int>(quad.width)), static_cast<double>(cut.left),
               static_cast<double>(cut.right - cut.left)};
    Span spanY{static_cast<double>(static_cast<int>(quad.y)),
               static_cast<double>(static_cast<int>(quad.height)), static_cast<double>(cut.top),
               static_cast<double>(cut.bottom - cut.top)};
    const PixelRect clip = device_.visibleArea();
    if (!mirrorX && !cutToClip(spanX, clip.left, clip.right)) return;
    if (!mirrorY && !cutToClip(spanY, clip.top, clip.bottom)) return;
    if (spanX.size <= 0 || spanY.size <= 0) return;

    const auto x0 = static_cast<float>(spanX.at);
    const auto y0 = static_cast<float>(spanY.at);
    const auto x1 = static_cast<float>(spanX.at + spanX.size);
    const auto y1 = static_cast<float>(spanY.at + spanY.size);
    float u0 = static_cast<float>(spanX.sourceAt / texture.width);
    float v0 = static_cast<float>(spanY.sourceAt / texture.height);
    float u1 = static_cast<float>((spanX.sourceAt + spanX.sourceSize) / texture.width);
    float v1 = static_cast<float>((spanY.sourceAt + spanY.sourceSize) / texture.height);
    if (mirrorX) std::swap(u0, u1);
    if (mirrorY) std::swap(v0, v1);
    const auto r = static_cast<std::uint8_t>(color >> 16);
    const auto g = static_cast<std::uint8_t>(color >> 8);
    const auto b = static_cast<std::uint8_t>(color);
    const auto a = static_cast<std::uint8_t>(color >> 24);
    const QuadVertex topLeft{x0, y0, u0, v0, r, g, b, a};
    const QuadVertex topRight{x1, y0, u1, v0, r, g, b, a};
    const QuadVertex bottomRight{x1, y1, u1, v1, r, g, b, a};
    const QuadVertex bottomLeft{x0, y1, u0, v1, r, g, b, a};
    vertices_.assign({topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
    device_.drawTriangles(vertices_, name, true);
}

}  // namespace quintora
