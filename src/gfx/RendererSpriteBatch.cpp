// Textured quads through SDL_RenderCopyExF: the transform only scales and translates, so every quad stays
// axis-aligned and a negative scale becomes a flip.
#include "gfx/RendererSpriteBatch.h"

#include "gfx/DeviceImpl.h"
#include "gfx/QuadPlacement.h"

namespace quintora {

namespace {

int flipOf(const PlacedQuad& quad) {
    int flip = SDL_FLIP_NONE;
    if (quad.mirrorX) flip |= SDL_FLIP_HORIZONTAL;
    if (quad.mirrorY) flip |= SDL_FLIP_VERTICAL;
    return flip;
}

void copyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dst,
              int flip) {
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, &source, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace

void drawTransformedQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, float localX,
                         float localY, float width, float height, const SpriteTransform& m) {
    PlacedQuad quad;
    if (placeQuad(localX, localY, width, height, m, quad))
        copyQuad(renderer, texture, source, {quad.x, quad.y, quad.width, quad.height}, flipOf(quad));
}

RendererSpriteBatch::RendererSpriteBatch(GraphicsDevice::Impl& device)
    : TransformedSpriteBatch(device.transform), device_(device) {}

bool RendererSpriteBatch::begin() {
    if (!device_.renderer) return false;
    // A Canvas may have drawn straight into the window since the last frame began.
    if (SDL_GetRenderTarget(device_.renderer) != device_.drawTarget()) device_.bindBackBuffer();
    resetTransform();
    return true;
}

void RendererSpriteBatch::draw(const TextureEntry& texture, PixelRect source, float centerX, float centerY,
                               float positionX, float positionY, std::uint32_t color) {
    if (!device_.renderer) return;
    PixelRect cut;
    if (!cutSourceToImage(source, texture.width, texture.height, cut)) return;
    // The cache owns the entry; uploading lazily is what brings textures back after a device reset.
    SDL_Texture* sdl = device_.textureFor(const_cast<TextureEntry&>(texture));
    if (!sdl) return;

    SDL_SetTextureColorMod(sdl, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color));
    SDL_SetTextureAlphaMod(sdl, static_cast<Uint8>(color >> 24));
    // Opaque texels at full alpha replace what lies under them whether blended or copied; copying is the
    // cheap way (a whole-page picture costs a memcpy instead of a per-pixel blend).
    TextureEntry::Texture& state = *texture.texture;
    const SDL_BlendMode mode =
        state.opaque && (color >> 24) == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode != state.blendMode) {
        SDL_SetTextureBlendMode(sdl, mode);
        state.blendMode = mode;
    }
    const SDL_Rect src{cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top};
    PlacedQuad quad;
    if (!placeQuad(cutOrigin(cut.left, source.left, centerX, positionX),
                   cutOrigin(cut.top, source.top, centerY, positionY), static_cast<float>(src.w),
                   static_cast<float>(src.h), device_.transform, quad)) {
        return;
    }
    const SDL_FRect dst{quad.x, quad.y, quad.width, quad.height};
    const int flip = flipOf(quad);
    if (device_.clearPending) {
        if (coversBackBuffer(mode, src, dst, flip)) {
            device_.clearPending = false;
        } else {
            device_.flushClear();
        }
    }
    copyQuad(device_.renderer, sdl, src, dst, flip);
}

bool RendererSpriteBatch::coversBackBuffer(SDL_BlendMode mode, const SDL_Rect& source, const SDL_FRect& dst,
                                           int flip) const {
    const GraphicsDevice::Impl& d = device_;
    const auto w = static_cast<float>(d.width);
    const auto h = static_cast<float>(d.height);
    // An unblended, unscaled, unmirrored copy of opaque texels onto every pixel, with nothing clipped away.
    const bool scissorWhole = !d.scissorOn || (d.scissor.left <= 0 && d.scissor.top <= 0 &&
                                               d.scissor.right >= d.width && d.scissor.bottom >= d.height);
    return mode == SDL_BLENDMODE_NONE && flip == SDL_FLIP_NONE && scissorWhole && dst.x == 0 && dst.y == 0 &&
           dst.w == w && dst.h == h && source.w == d.width && source.h == d.height &&
           SDL_GetRenderTarget(d.renderer) == d.drawTarget();
}

}  // namespace quintora
