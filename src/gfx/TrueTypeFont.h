// A Font over SDL_ttf with the Liberation Sans face: word-broken blocks of text rendered once into a
// texture, kept while they are in use, and drawn colour-modulated under the batch's transform.
//
// Size: the face's point size is the largest whose line height (ascent + descent) does not exceed the
// requested pixel height, and lines are stepped by exactly that height. So the 12 px font breaks and
// stacks its lines 12 px apart, as the 12-high font it stands in for did.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextBlockCache.h"

namespace quintora {

// Opens `file` at the largest point size whose line height does not pass `lineHeight` pixels; null when
// the face cannot be opened. The caller closes it (TTF_CloseFont); SDL_ttf must be initialised.
TTF_Font* openFontForLineHeight(const char* file, int lineHeight);

class TrueTypeFont : public Font {
  public:
    // Null when the face cannot be opened.
    static std::unique_ptr<TrueTypeFont> create(GraphicsDevice::Impl& device, int lineHeight);
    ~TrueTypeFont() override;

    void drawText(std::string_view text, PixelRect layout, std::uint32_t color) override;
    void preloadText(std::string_view text) override;
    int lineHeight() const override { return lineHeight_; }
    void onDeviceLost() override;

    // The first `maxLines` lines `text` breaks into for a layout `width` px wide (exposed for tests): at
    // explicit line breaks, and at spaces where the next word would pass the width; a word wider than the
    // layout stands alone on its line and is cut off by the clip. A line past 16 KiB counts as wider
    // than any layout.
    std::vector<std::string> breakLines(const std::string& utf8, int width,
                                        std::size_t maxLines = static_cast<std::size_t>(-1)) const;
    // Pixel width of one line of UTF-8 text.
    int textWidth(const std::string& utf8) const;
    // How many rendered blocks are kept (tests check that redrawing renders nothing new).
    std::size_t cachedBlocks() const { return blocks_.size(); }

  private:
    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TrueTypeFont(GraphicsDevice::Impl& device, TTF_Font* face, int lineHeight);
    Block makeBlock(std::string_view text, int width) const;
    void release(Block& block) const;

    GraphicsDevice::Impl& device_;
    TTF_Font* face_;
    int lineHeight_;
    TextBlockCache<Block> blocks_;
};

}  // namespace quintora
