// Bitmap-font metrics and line breaking for TextItems. A font image holds 16 x 16 cells; the cell at
// column c, row r is the glyph of byte 16 * r + c. Text bytes index cells directly, unconverted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintora {

struct TextureEntry;

using GlyphWidths = std::array<std::int32_t, 256>;

// Measures the 256 glyph widths of a font image into entry->glyphWidths, once per entry (glyphWidths[0]
// is -1 until then). A cell's width is one more than its rightmost column holding a pixel with non-zero
// alpha, never counting the cell's last column, and at least cellW / 4 + 1 (cellW = width / 16). When the
// entry has no readable pixels every cell gets that minimum. Null does nothing.
void measureGlyphs(TextureEntry* entry);

// Breaks `text` into lines for a box `boxWidth` units wide. Words end after a space, a hyphen or a line end
// (CR, LF, or CR LF taken once) and keep those characters; a word that does not fit moves to the next line
// unless it is alone on its line. A moved word is placed together with the word that follows it, except
// when a line end closes it: then it takes the new line alone, so the paragraph break stays. A line closed
// by a line end with less than 2 * cellW of room left is followed by an empty line. CR and LF add nothing
// to widths.
std::vector<std::string> breakLines(const std::string& text, const GlyphWidths& widths, float cellW,
                                    float boxWidth);

// Line starts are kept in 32 bits; text past this many bytes is not laid out.
inline constexpr std::size_t kMaxIndexedText = 0xFFFFFFFFu;

// The same lines as breakLines, as the byte offset in `text` where each begins (an empty line added by the
// blank-line rule begins where the next one does): four bytes a line, however long the text.
std::vector<std::uint32_t> breakLineStarts(const std::string& text, const GlyphWidths& widths, float cellW,
                                           float boxWidth);

// Line `k` of `text` laid out as `starts` says: up to the next line's start, less the LF of a CR LF pair
// that closes it. Empty when there is no such line.
std::string_view lineOf(const std::string& text, const std::vector<std::uint32_t>& starts, std::size_t k);

}  // namespace quintora
