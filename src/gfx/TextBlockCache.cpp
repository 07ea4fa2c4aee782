// The size and the key of a font's text block.
#include "gfx/TextBlockCache.h"

#include <algorithm>

namespace quintora {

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

std::string textBlockKey(std::string_view text, int width) {
    std::string key(text);
    // Without the separator, "a1" at width 20 and "a" at width 120 would share the key "a120".
    key += '\0';
    key += std::to_string(width);
    return key;
}

}  // namespace quintora
