// The placement arithmetic of a sprite's quad, the same in every renderer.
#include "gfx/QuadPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quintora {

namespace {

// Coordinates beyond this come only from broken content; the renderers convert them to int.
constexpr float kFarAway = 1.0e7f;

bool reasonable(float v) {
    return std::isfinite(v) && std::fabs(v) < kFarAway;
}

}  // namespace

bool cutSourceToImage(PixelRect source, int imageWidth, int imageHeight, PixelRect& cut) {
    cut.left = std::max(source.left, 0);
    cut.top = std::max(source.top, 0);
    cut.right = std::min(source.right, imageWidth);
    cut.bottom = std::min(source.bottom, imageHeight);
    return cut.right > cut.left && cut.bottom > cut.top;
}

bool placeQuad(float localX, float localY, float width, float height, const SpriteTransform& m,
               PlacedQuad& quad) {
    float x = localX * m.scaleX + m.translateX;
    float y = localY * m.scaleY + m.translateY;
    float w = width * m.scaleX;
    float h = height * m.scaleY;
    const bool mirrorX = w < 0;
    const bool mirrorY = h < 0;
    if (mirrorX) {
        x += w;
        w = -w;
    }
    if (mirrorY) {
        y += h;
        h = -h;
    }
    if (!(w > 0 && h > 0) || !reasonable(x) || !reasonable(y) || !reasonable(w) || !reasonable(h))
        return false;
    quad = {x, y, w, h, mirrorX, mirrorY};
    return true;
}

float cutOrigin(int cutStart, int sourceStart, float center, float position) {
    // In 64 bits: a source rectangle from broken content may start anywhere in the int range.
    return static_cast<float>(std::int64_t{cutStart} - sourceStart) - center + position;
}

bool placeSprite(PixelRect source, int imageWidth, int imageHeight, float centerX, float centerY,
                 float positionX, float positionY, const SpriteTransform& transform, PlacedSprite& sprite) {
    PixelRect cut;
    if (!cutSourceToImage(source, imageWidth, imageHeight, cut)) return false;
    PlacedQuad quad;
    if (!placeQuad(cutOrigin(cut.left, source.left, centerX, positionX),
                   cutOrigin(cut.top, source.top, centerY, positionY),
                   static_cast<float>(cut.right - cut.left), static_cast<float>(cut.bottom - cut.top),
                   transform, quad)) {
        return false;
    }
    sprite = {cut, quad};
    return true;
}

}  // namespace quintora
