// Text blocks for the two fonts over SDL_ttf: measuring with the face, rendering a block once, and drawing
// it clipped to its layout rectangle. A block depends only on the text and the layout width; the layout
// height only clips, so a text box that grows or shrinks reuses its block. How a block's lines break and
// how large it is are every font's (gfx/TextBlockCache.h).
#include "gfx/TrueTypeFont.h"

#include "gfx/DeviceImpl.h"
#include "gfx/RendererSpriteBatch.h"

namespace quintora {

TTF_Font* openFontForLineHeight(const char* file, int lineHeight) {
    TTF_Font* best = nullptr;
    for (int size = 1; size <= lineHeight * 2; ++size) {
        TTF_Font* candidate = TTF_OpenFont(file, size);
        if (!candidate) break;
        if (TTF_FontHeight(candidate) > lineHeight && best) {
            TTF_CloseFont(candidate);
            break;
        }
        if (best) TTF_CloseFont(best);
        best = candidate;
    }
    return best;
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::create(GraphicsDevice::Impl& device, int lineHeight) {
    if (TTF_Init() != 0) return nullptr;
    TTF_Font* face = openFontForLineHeight(QUINTORA_FONT_FILE, lineHeight);
    if (!face) {
        TTF_Quit();
        return nullptr;
    }
    return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(device, face, lineHeight));
}

TrueTypeFont::TrueTypeFont(GraphicsDevice::Impl& device, TTF_Font* face, int lineHeight)
    : TextBlockFont(lineHeight), device_(device), face_(face) {}

TrueTypeFont::~TrueTypeFont() {
    onDeviceLost();
    TTF_CloseFont(face_);
    TTF_Quit();
}

bool TrueTypeFont::ready() const {
    return device_.renderer != nullptr;
}

void TrueTypeFont::release(TrueTypeBlock& block) const {
    // The renderer may already be gone (after a device reset its textures are stale but still owned).
    if (block.texture && device_.renderer) SDL_DestroyTexture(block.texture);
}

int TrueTypeFont::textWidth(const std::string& utf8) const {
    int w = 0;
    int h = 0;
    if (utf8.empty() || TTF_SizeUTF8(face_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

TrueTypeBlock TrueTypeFont::makeBlock(const TextBlockLayout& layout) const {
    TrueTypeBlock block;
    const std::vector<std::string>& lines = layout.rows;
    const int step = lineHeight();
    block.width = layout.size.width;
    block.height = layout.size.height;

    if (block.width > 0 && block.height > 0) {
        SDL_Surface* canvas =
            SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (canvas) {
            SDL_FillRect(canvas, nullptr, 0);
            const SDL_Color white{255, 255, 255, 255};
            for (std::size_t row = 0; row < lines.size(); ++row) {
                if (lines[row].empty()) continue;
                SDL_Surface* rendered = TTF_RenderUTF8_Blended(face_, lines[row].c_str(), white);
                if (!rendered) continue;
                // Copy, not blend: the block keeps the glyphs' own coverage as its alpha.
                SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
                SDL_Rect at{0, static_cast<int>(row) * step, rendered->w, rendered->h};
                SDL_BlitSurface(rendered, nullptr, canvas, &at);
                SDL_FreeSurface(rendered);
            }
            block.texture = SDL_CreateTextureFromSurface(device_.renderer, canvas);
            if (block.texture) SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(canvas);
        }
    }
    return block;
}

void TrueTypeFont::drawBlock(const TrueTypeBlock& block, PixelRect layout, int width, int height,
                             std::uint32_t color) {
    if (!block.texture) return;
    const PixelRect shown = textBlockSource(block.width, block.height, width, height);
    SDL_SetTextureColorMod(block.texture, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color));
    SDL_SetTextureAlphaMod(block.texture, static_cast<Uint8>(color >> 24));
    const SDL_Rect source{0, 0, shown.right, shown.bottom};
    device_.flushClear();
    drawTransformedQuad(device_, block.texture, source, static_cast<float>(layout.left),
                        static_cast<float>(layout.top), static_cast<float>(source.w),
                        static_cast<float>(source.h), device_.transform);
}

}  // namespace quintora
