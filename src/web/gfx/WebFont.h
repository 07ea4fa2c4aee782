// A Font over the page's Liberation Sans web font: word-broken blocks of text rendered once by the
// browser's canvas text into a texture, kept while they are in use, and drawn colour-modulated through
// the sprite batch, so that they are placed and clipped as pictures are. Lines are measured with the
// desktop's glyph table (gfx/FaceMetrics.h), not the browser's, so that they break at the same words.
//
// Size: the largest pixel size whose line height (ascent + descent, rounded up) does not exceed the
// requested height; lines are stepped by exactly that height, as on the desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/FaceMetrics.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextBlockFont.h"
#include "gfx/TextureCache.h"

namespace quintora {

struct WebFontBlock {
    std::unique_ptr<TextureEntry> image;  // null when the block holds no ink
};

class WebFont : public TextBlockFont<WebFontBlock> {
  public:
    // Null when the page has not loaded the face or the build has no glyph table for the height.
    static std::unique_ptr<WebFont> create(GraphicsDevice& device, int lineHeight);
    ~WebFont() override;

    // By the desktop's glyph table, not the browser's.
    int textWidth(const std::string& utf8) const override;

  private:
    WebFont(GraphicsDevice& device, const FaceMetrics& metrics, int lineHeight, int pixelSize, int ascent);
    bool ready() const override;
    WebFontBlock makeBlock(const TextBlockLayout& layout) const override;
    void drawBlock(const WebFontBlock& block, PixelRect layout, int width, int height,
                   std::uint32_t color) override;
    void release(WebFontBlock& block) const override;

    GraphicsDevice& device_;
    const FaceMetrics& metrics_;
    int pixelSize_;
    int ascent_;
};

}  // namespace quintora
