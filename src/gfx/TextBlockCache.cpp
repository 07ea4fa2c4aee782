// The lines, the size and the key of a font's text block.
#include "gfx/TextBlockCache.h"

#include <algorithm>

#include "gfx/LineBreaking.h"
#include "gfx/TextEncoding.h"

namespace quintora {

namespace {

// A line of more bytes than this is wider than any block (a glyph is a pixel wide at the least, and a
// character four bytes at the most), so it is neither measured nor rendered further.
constexpr std::size_t kMaxLineBytes = 4 * kMaxTextBlockSide;

// The start of `line` that a block can show: at most kMaxLineBytes, cut before a UTF-8 continuation byte.
std::string visiblePart(const std::string& line) {
    if (line.size() <= kMaxLineBytes) return line;
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return line.substr(0, cut);
}

}  // namespace

std::size_t textBlockRows(int lineHeight) {
    // The extra row is the one the block's edge may cut: at height 30, 4096 / 30 gives 136, so 137
    // rows. A lineHeight of 0 would divide by zero.
    return static_cast<std::size_t>(kMaxTextBlockSide / lineHeight + 1);
}

TextBlockSize textBlockSize(int widest, std::size_t lineCount, int layoutWidth, int lineHeight) {
    TextBlockSize size;
    size.width = std::min({widest, layoutWidth, kMaxTextBlockSide});
    size.rows = std::min(lineCount, textBlockRows(lineHeight));
    size.height = std::min(static_cast<int>(size.rows) * lineHeight, kMaxTextBlockSide);
    return size;
}

std::vector<std::string> breakTextBlockLines(const std::string& utf8, int width, int lineHeight,
                                             const LineMeasure& measure, std::size_t maxLines) {
    return breakLines(utf8, width, measure, LineBreakLimits{maxLines, kMaxLineBytes, lineHeight});
}

TextBlockLayout layOutTextBlock(std::string_view text, int width, int lineHeight,
                                const LineMeasure& measure) {
    TextBlockLayout layout;
    // Only the lines and the part of each that fit a block are laid out: a text visual shows its top.
    layout.rows =
        breakTextBlockLines(toDisplayUtf8(text), width, lineHeight, measure, textBlockRows(lineHeight));
    int widest = 0;
    for (std::string& row : layout.rows) {
        row = visiblePart(row);
        widest = std::max(widest, measure(row));
    }
    layout.size = textBlockSize(widest, layout.rows.size(), width, lineHeight);
    layout.rows.resize(layout.size.rows);
    return layout;
}

bool textLayoutSize(PixelRect layout, int& width, int& height) {
    width = layout.right - layout.left;
    height = layout.bottom - layout.top;
    return width > 0 && height > 0;
}

PixelRect textBlockSource(int blockWidth, int blockHeight, int width, int height) {
    return {0, 0, std::min(blockWidth, width), std::min(blockHeight, height)};
}

std::string textBlockKey(std::string_view text, int width) {
    std::string key(text);
    // Without the separator, "a1" at width 20 and "a" at width 120 would share the key "a120".
    key += '\0';
    key += std::to_string(width);
    return key;
}

}  // namespace quintora
