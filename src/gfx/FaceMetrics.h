// Line widths of the Liberation Sans text fonts without the font library: the desktop's glyph advances,
// ink boxes and pair kerning at the two text sizes, written into a table on the build machine, summed
// the way the desktop's font library sums them. The browser measures with it, so that both builds break
// a text visual's lines at the same words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quintora {

// One glyph at one size: its advance in 1/64 px, and its ink box's left edge and width in whole pixels
// relative to the pen position.
struct GlyphMetrics {
    char32_t code;
    int advance;
    int left;
    int width;
};

// The change in 1/64 px of the pen position between `first` and `second` when they follow each other.
struct KerningPair {
    char32_t first;
    char32_t second;
    int adjust;
};

// A face at one size. Both tables are sorted; `missing` stands for a character the table lacks.
struct FaceMetrics {
    int lineHeight;
    const GlyphMetrics* glyphs;
    std::size_t glyphCount;
    const KerningPair* kerning;
    std::size_t kerningCount;
    GlyphMetrics missing;
};

// The table for the text font `lineHeight` px high, or null when the build has none.
const FaceMetrics* faceMetricsFor(int lineHeight);

// The width in pixels of the UTF-8 line `utf8`: from the leftmost ink to the rightmost ink or the final pen
// position, whichever lies further right.
int measureLine(const FaceMetrics& face, const std::string& utf8);

// Where the desktop puts each character of the UTF-8 line `utf8`, one entry per code point: the whole
// pixel of its pen position in a block as wide as measureLine says, whose left edge is the leftmost ink.
std::vector<int> glyphOrigins(const FaceMetrics& face, const std::string& utf8);

}  // namespace quintora
