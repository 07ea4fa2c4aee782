// What every renderer's font does the same way: text drawn as blocks rendered once per text and layout
// width and kept between frames (TextBlockCache), laid out and broken as every font breaks them
// (layOutTextBlock), and measured on preloading. A back end only measures a line, renders a laid-out
// block, draws a block's shown part and releases a block's renderer resources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextBlockCache.h"
#include "gfx/TextEncoding.h"

namespace quintora {

// `Block` is what the back end keeps of a rendered block.
template <class Block>
class TextBlockFont : public Font {
  public:
    void drawText(std::string_view text, PixelRect layout, std::uint32_t color) final {
        int width = 0;
        int height = 0;
        if (!ready() || text.empty() || !textLayoutSize(layout, width, height)) return;
        const Block& block = blocks_.blockFor(text, width, [&] { return makeBlock(layOut(text, width)); });
        drawBlock(block, layout, width, height, color);
    }
    // Measuring loads every glyph of the text into the back end's glyph store.
    void preloadText(std::string_view text) final { textWidth(toDisplayUtf8(text)); }
    int lineHeight() const final { return lineHeight_; }
    void onDeviceLost() final { blocks_.clear(); }

    // Pixel width of one line of UTF-8 text; lines break by it.
    virtual int textWidth(const std::string& utf8) const = 0;
    // The first `maxLines` lines `utf8` breaks into for a layout `width` px wide (breakTextBlockLines).
    std::vector<std::string> breakLines(const std::string& utf8, int width,
                                        std::size_t maxLines = static_cast<std::size_t>(-1)) const {
        return breakTextBlockLines(utf8, width, lineHeight_, measure(), maxLines);
    }
    // How many rendered blocks are kept (tests check that redrawing renders nothing new).
    std::size_t cachedBlocks() const { return blocks_.size(); }

  protected:
    // A derived font's destructor calls onDeviceLost(), so that the blocks go while its release() is
    // still there to call.
    explicit TextBlockFont(int lineHeight)
        : lineHeight_(lineHeight), blocks_([this](Block& block) { release(block); }) {}

    // Whether the back end can draw now.
    virtual bool ready() const = 0;
    // Renders the block `layout` describes (an empty block, holding nothing to draw, where it is zero-sized).
    virtual Block makeBlock(const TextBlockLayout& layout) const = 0;
    // Draws what a width x height layout at `layout` shows of `block` (textBlockSource), modulated by
    // `color`, under the batch's transform.
    virtual void drawBlock(const Block& block, PixelRect layout, int width, int height,
                           std::uint32_t color) = 0;
    // Gives up the renderer resources of a block as it leaves the cache.
    virtual void release(Block& block) const = 0;

  private:
    LineMeasure measure() const {
        return [this](const std::string& line) { return textWidth(line); };
    }
    TextBlockLayout layOut(std::string_view text, int width) const {
        return layOutTextBlock(text, width, lineHeight_, measure());
    }

    int lineHeight_;
    TextBlockCache<Block> blocks_;
};

}  // namespace quintora
