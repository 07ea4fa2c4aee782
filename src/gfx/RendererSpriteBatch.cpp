// Textured quads through SDL_RenderCopyExF: the transform only scales and translates, so every quad stays
// axis-aligned and a negative scale becomes a flip.
#include "gfx/RendererSpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "gfx/DeviceImpl.h"

namespace quintora {

namespace {

// Coordinates beyond this come only from broken content; the renderers convert them to int.
constexpr float kFarAway = 1.0e7f;

bool reasonable(float v) {
    return std::isfinite(v) && std::fabs(v) < kFarAway;
}

}  // namespace

void drawTransformedQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, float localX,
                         float localY, float width, float height, const SpriteTransform& m) {
    float x = localX * m.scaleX + m.translateX;
    float y = localY * m.scaleY + m.translateY;
    float w = width * m.scaleX;
    float h = height * m.scaleY;
    int flip = SDL_FLIP_NONE;
    if (w < 0) {
        x += w;
        w = -w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flip |= SDL_FLIP_VERTICAL;
    }
    if (!(w > 0 && h > 0) || !reasonable(x) || !reasonable(y) || !reasonable(w) || !reasonable(h)) return;
    const SDL_FRect dst{x, y, w, h};
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, &source, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

bool RendererSpriteBatch::begin() {
    if (!device_.renderer) return false;
    // A Canvas may have drawn straight into the window since the last frame began.
    if (SDL_GetRenderTarget(device_.renderer) != device_.backBuffer) device_.bindBackBuffer();
    device_.transform = {};
    return true;
}

void RendererSpriteBatch::setTransform(const SpriteTransform& transform) {
    device_.transform = transform;
}

void RendererSpriteBatch::draw(const TextureEntry& texture, PixelRect source, float centerX, float centerY,
                               float positionX, float positionY, std::uint32_t color) {
    if (!device_.renderer) return;
    const int left = std::max(source.left, 0);
    const int top = std::max(source.top, 0);
    const int right = std::min(source.right, texture.width);
    const int bottom = std::min(source.bottom, texture.height);
    if (right <= left || bottom <= top) return;
    // The cache owns the entry; uploading lazily is what brings textures back after a device reset.
    SDL_Texture* sdl = device_.textureFor(const_cast<TextureEntry&>(texture));
    if (!sdl) return;

    SDL_SetTextureColorMod(sdl, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color));
    SDL_SetTextureAlphaMod(sdl, static_cast<Uint8>(color >> 24));
    const SDL_Rect src{left, top, right - left, bottom - top};
    drawTransformedQuad(device_.renderer, sdl, src,
                        static_cast<float>(left - source.left) - centerX + positionX,
                        static_cast<float>(top - source.top) - centerY + positionY, static_cast<float>(src.w),
                        static_cast<float>(src.h), device_.transform);
}

void RendererSpriteBatch::end() {}

}  // namespace quintora
