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
#include "gfx/TextBlockFont.h"

namespace quintora {

// Opens `file` at the largest point size whose line height does not pass `lineHeight` pixels; null when
// the face cannot be opened. The caller closes it (TTF_CloseFont); SDL_ttf must be initialised.
TTF_Font* openFontForLineHeight(const char* file, int lineHeight);

// What the font keeps of a rendered block: its texture (null when the block holds no ink) and size.
struct TrueTypeBlock {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TrueTypeFont : public TextBlockFont<TrueTypeBlock> {
  public:
    // Null when the face cannot be opened.
    static std::unique_ptr<TrueTypeFont> create(GraphicsDevice::Impl& device, int lineHeight);
    ~TrueTypeFont() override;

    // By the face's own advances and kerning.
    int textWidth(const std::string& utf8) const override;

  private:
    TrueTypeFont(GraphicsDevice::Impl& device, TTF_Font* face, int lineHeight);
    bool ready() const override;
    TrueTypeBlock makeBlock(const TextBlockLayout& layout) const override;
    void drawBlock(const TrueTypeBlock& block, PixelRect layout, int width, int height,
                   std::uint32_t color) override;
    void release(TrueTypeBlock& block) const override;

    GraphicsDevice::Impl& device_;
    TTF_Font* face_;
};

}  // namespace quintora
