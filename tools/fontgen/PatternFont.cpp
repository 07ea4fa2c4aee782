// The pattern font: bars of known widths drawn by our own code, free of any library so that every build
// of the tests can make it.
#include "fontgen/FontImage.h"

namespace quintora::fontgen {

namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFF;

}  // namespace

bool isBlankGlyph(int code) {
    return code <= 32 || code == 127 || code == 160;
}

int patternGlyphWidth(int code, int cellW) {
    if (isBlankGlyph(code)) return 0;
    // Ink from column 1 to column width - 1, leaving the first and the last column of the cell empty.
    const int widest = cellW - 1;
    return 2 + code % (widest - 1);
}

ArgbImage makePatternFont(int cellW, int cellH) {
    ArgbImage image(cellW * 16, cellH * 16);
    for (int code = 0; code < 256; ++code) {
        const int width = patternGlyphWidth(code, cellW);
        if (width == 0) continue;
        const int x0 = (code % 16) * cellW;
        const int y0 = (code / 16) * cellH;
        const int top = cellH / 4;
        const int bottom = cellH - 1 - cellH / 8;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 1; x < width; ++x) {
                // A solid frame with the code's bits as rows inside, so that neighbouring glyphs differ.
                const bool frame = x == 1 || x == width - 1 || y == top || y == bottom;
                const bool bit = ((code >> ((y - top) % 8)) & 1) != 0;
                if (frame || bit) image.at(x0 + x, y0 + y) = kInk;
            }
        }
    }
    return image;
}

}  // namespace quintora::fontgen
