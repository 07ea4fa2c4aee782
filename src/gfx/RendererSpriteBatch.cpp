// Textured quads through SDL_RenderCopyExF: the transform only scales and translates, so every quad stays
// axis-aligned and a negative scale becomes a flip.
#include "gfx/RendererSpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// One run of texels along an axis and where it lands.
struct Span {
    int source = 0;
    int texels = 0;
    float at = 0;
    float extent = 0;
};

// The texels of [source, source + texels), landing on [at, at + extent) (mirrored when `flipped`), that
// touch [low, high), as at most three spans: the first and last touching texel cut to [low, high), each
// one texel wide along the axis so that cutting it changes nothing drawn, and the whole texels between.
// Empty when nothing touches.
std::vector<Span> visibleSpans(int source, int texels, float at, float extent, bool flipped, float low,
                               float high) {
    std::vector<Span> spans;
    if (at >= high || at + extent <= low) return spans;
    const float step = extent / static_cast<float>(texels);
    // Clamped while still floating: a thin quad's step is tiny, and the quotient beyond any int.
    const auto texelAt = [&](float edge) {
        return static_cast<int>(std::clamp(edge, 0.0f, static_cast<float>(texels)));
    };
    const int first = std::min(texelAt(std::floor((low - at) / step)), texels - 1);
    const int last = std::max(texelAt(std::ceil((high - at) / step)), first + 1);
    // Texels counted in the order they land, from `at` on; mirrored, that is from the source's far end.
    const auto span = [&](int from, int to, float begin, float end) {
        const int start = flipped ? source + texels - to : source + from;
        spans.push_back(Span{start, to - from, begin, end - begin});
    };
    const auto edge = [&](int texel) { return at + static_cast<float>(texel) * step; };
    if (last - first == 1) {
        span(first, last, std::max(edge(first), low), std::min(edge(last), high));
        return spans;
    }
    span(first, first + 1, std::max(edge(first), low), edge(first + 1));
    if (last - first > 2) span(first + 1, last - 1, edge(first + 1), edge(last - 1));
    span(last - 1, last, edge(last - 1), std::min(edge(last), high));
    return spans;
}

// A quad far larger than the target, drawn as the few pieces that touch `visible`. A software renderer
// scales a quad that reaches past its target into a surface of the quad's whole size, so without this
// its memory grows with the scale: a 16 x 16 picture scaled 1400 times would take gigabytes.
void copyVisiblePart(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source,
                     const SDL_FRect& dst, int flip, const SDL_FRect& visible) {
    const std::vector<Span> across =
        visibleSpans(source.x, source.w, dst.x, dst.w, (flip & SDL_FLIP_HORIZONTAL) != 0, visible.x,
                     visible.x + visible.w);
    const std::vector<Span> down = visibleSpans(
        source.y, source.h, dst.y, dst.h, (flip & SDL_FLIP_VERTICAL) != 0, visible.y, visible.y + visible.h);
    for (const Span& row : down) {
        for (const Span& column : across) {
            const SDL_Rect part{column.source, row.source, column.texels, row.texels};
            copyQuad(renderer, texture, part, SDL_FRect{column.at, row.at, column.extent, row.extent}, flip);
        }
    }
}

// Copies as copyQuad does, but a quad more than twice the target's size along an axis only as far as it
// shows: within the target and the scissor.
void copyWithinTarget(const GraphicsDevice::Impl& device, SDL_Texture* texture, const SDL_Rect& source,
                      const SDL_FRect& dst, int flip) {
    const auto width = static_cast<float>(device.width);
    const auto height = static_cast<float>(device.height);
    if (dst.w <= 2 * width && dst.h <= 2 * height) {
        copyQuad(device.renderer, texture, source, dst, flip);
        return;
    }
    const PixelRect area = device.visibleArea();
    if (area.right <= area.left || area.bottom <= area.top) return;
    const SDL_FRect visible{static_cast<float>(area.left), static_cast<float>(area.top),
                            static_cast<float>(area.right - area.left),
                            static_cast<float>(area.bottom - area.top)};
    copyVisiblePart(device.renderer, texture, source, dst, flip, visible);
}

}  // namespace

void drawTransformedQuad(const GraphicsDevice::Impl& device, SDL_Texture* texture, const SDL_Rect& source,
                         float localX, float localY, float width, float height, const SpriteTransform& m) {
    PlacedQuad quad;
    if (placeQuad(localX, localY, width, height, m, quad))
        copyWithinTarget(device, texture, source, {quad.x, quad.y, quad.width, quad.height}, flipOf(quad));
}

RendererSpriteBatch::RendererSpriteBatch(GraphicsDevice::Impl& device)
    : TransformedSpriteBatch(device, device.transform) {}

bool RendererSpriteBatch::ready() const {
    return device_.renderer != nullptr;
}

void RendererSpriteBatch::beginOnRenderer() {
    // A Canvas may have drawn straight into the window since the last frame began.
    if (SDL_GetRenderTarget(device_.renderer) != device_.drawTarget()) device_.bindBackBuffer();
}

void RendererSpriteBatch::drawPlaced(const TextureEntry& texture, const PlacedSprite& placed,
                                     std::uint32_t color) {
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
    const PixelRect& cut = placed.cut;
    const SDL_Rect src{cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top};
    const PlacedQuad& quad = placed.quad;
    const SDL_FRect dst{quad.x, quad.y, quad.width, quad.height};
    const int flip = flipOf(quad);
    if (device_.clearPending) {
        if (coversBackBuffer(mode, src, dst, flip)) {
            device_.clearPending = false;
        } else {
            device_.flushClear();
        }
    }
    copyWithinTarget(device_, sdl, src, dst, flip);
}

bool RendererSpriteBatch::coversBackBuffer(SDL_BlendMode mode, const SDL_Rect& source, const SDL_FRect& dst,
                                           int flip) const {
    const GraphicsDevice::Impl& d = device_;
    const auto w = static_cast<float>(d.width);
    const auto h = static_cast<float>(d.height);
    // An unblended, unscaled, unmirrored copy of opaque texels onto every pixel, with nothing clipped away.
    const PixelRect area = d.visibleArea();
    const bool scissorWhole =
        area.left == 0 && area.top == 0 && area.right == d.width && area.bottom == d.height;
    return mode == SDL_BLENDMODE_NONE && flip == SDL_FLIP_NONE && scissorWhole && dst.x == 0 && dst.y == 0 &&
           dst.w == w && dst.h == h && source.w == d.width && source.h == d.height &&
           SDL_GetRenderTarget(d.renderer) == d.drawTarget();
}

}  // namespace quintora
