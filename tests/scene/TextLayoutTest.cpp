// Glyph measuring on font images made by fontgen, and line breaking.
#include <gtest/gtest.h>

#include <cstdint>

#include "fontgen/FontImage.h"
#include "gfx/TextureCache.h"
#include "scene/TextLayout.h"

namespace quintora {
namespace {

TextureEntry entryFor(const fontgen::ArgbImage& image) {
    TextureEntry entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.pixels = image.pixels;
    entry.glyphWidths[0] = -1;
    return entry;
}

TEST(MeasureGlyphs, GivesInkWidthWithAQuarterCellMinimumAndIgnoresTheLastColumn) {
    fontgen::ArgbImage image = fontgen::makePatternFont(16, 16);
    // Ink in the last column of 'A' and of the blank space cell must not count; ink one column to the
    // left of it in cell 1 does.
    image.at(65 % 16 * 16 + 15, 65 / 16 * 16 + 8) = 0xFF000000;
    image.at(32 % 16 * 16 + 15, 32 / 16 * 16 + 8) = 0x80FFFFFF;
    image.at(1 * 16 + 14, 0 * 16 + 3) = 0x01000000;
    // Colour without alpha is not ink.
    image.at(2 * 16 + 10, 0 * 16 + 3) = 0x00FFFFFF;

    TextureEntry entry = entryFor(image);
    measureGlyphs(&entry);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        int expected = std::max(fontgen::patternGlyphWidth(code, 16), 16 / 4 + 1);
        if (code == 1) expected = 15;
        EXPECT_EQ(entry.glyphWidths[code], expected);
    }
    EXPECT_EQ(entry.glyphWidths[' '], 5);
    EXPECT_EQ(entry.glyphWidths['A'], 11);

    // Measured once per entry: a second call keeps the widths even when the pixels changed.
    entry.pixels.assign(entry.pixels.size(), 0xFFFFFFFF);
    measureGlyphs(&entry);
    EXPECT_EQ(entry.glyphWidths['A'], 11);
    measureGlyphs(nullptr);
}

TEST(MeasureGlyphs, WithoutReadablePixelsEveryCellGetsTheMinimum) {
    fontgen::ArgbImage image = fontgen::makePatternFont(24, 20);
    TextureEntry entry = entryFor(image);
    entry.pixels.clear();
    measureGlyphs(&entry);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(entry.glyphWidths[code], 24 / 4 + 1) << code;
}

TEST(MeasureGlyphs, TrueTypeFontFromFontgenKeepsFirstAndLastColumnsEmpty) {
    fontgen::ArgbImage image;
    std::string error;
    ASSERT_TRUE(fontgen::makeTrueTypeFont(QUINTORA_FONT_FILE, 18, 24, 24, image, error)) << error;
    for (int code = 0; code < 256; ++code) {
        for (int y = 0; y < 24; ++y) {
            const int x0 = code % 16 * 24;
            const int y0 = code / 16 * 24 + y;
            ASSERT_EQ(image.at(x0, y0) >> 24, 0u) << code;
            ASSERT_EQ(image.at(x0 + 23, y0) >> 24, 0u) << code;
        }
    }
    TextureEntry entry = entryFor(image);
    measureGlyphs(&entry);
    EXPECT_EQ(entry.glyphWidths[' '], 7);
    EXPECT_GT(entry.glyphWidths['W'], entry.glyphWidths['n']);
    EXPECT_GT(entry.glyphWidths['n'], entry.glyphWidths['i']);
    EXPECT_GT(entry.glyphWidths[0xE9], 7);  // e acute, from the Windows-1252 half
}

TEST(BreakLines, WrapsWordsAndEndsLinesAtLineEnds) {
    GlyphWidths widths;
    widths.fill(10);
    const float cellW = 16;  // the blank-line rule wants 2 * 16 units of room
    struct Row {
        const char* what;
        std::string text;
        float box;
        std::vector<std::string> lines;
    } rows[] = {
        {"wraps the second word", "ab cd ", 45, {"ab ", "cd "}},
        {"last word is never moved", "ab cd", 45, {"ab cd"}},
        {"CR LF ends a line once", "ab\r\ncd", 200, {"ab\r", "cd"}},
        {"lone CR", "ab\rcd", 200, {"ab\r", "cd"}},
        {"lone LF", "ab\ncd", 200, {"ab\n", "cd"}},
        {"line ends add no width", "abc\r\n", 30, {"abc\r", ""}},
        {"an empty line", "ab\n\ncd", 200, {"ab\n", "\n", "cd"}},
        {"blank line after a nearly full line", "abcd\nef", 45, {"abcd\n", "", "ef"}},
        {"no blank line with room left", "ab\nef", 52, {"ab\n", "ef"}},
        {"blank-line rule only after line ends", "abcd efgh", 45, {"abcd ", "efgh"}},
        {"an overwide word takes a line alone", "abcdefgh ij", 45, {"abcdefgh ", "ij"}},
        {"hyphens end words; the pending word takes what follows", "ab-cd-ef", 45, {"ab-", "cd-ef"}},
        {"a wrapped word keeps its paragraph break", "ab cd\nef", 45, {"ab ", "cd\n", "", "ef"}},
        {"no blank line between the wrapped parts of a paragraph", "abc cd\nef", 55, {"abc ", "cd\n", "ef"}},
        {"empty text", "", 45, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(breakLines(row.text, widths, cellW, row.box), row.lines);
    }
}

TEST(BreakLines, UsesEachByteAsItsOwnGlyph) {
    GlyphWidths widths;
    widths.fill(1);
    widths[0xE9] = 40;
    EXPECT_EQ(breakLines("a \xE9 b", widths, 4, 30), (std::vector<std::string>{"a ", "\xE9 b"}));
}

// The index of a long text: one start per line, and each line read back from the text itself, CR LF
// pairs and blank lines included, exactly as breakLines gives them.
TEST(BreakLines, StartsIndexTheSameLines) {
    GlyphWidths widths;
    widths.fill(10);
    const std::string samples[] = {"ab cd\r\nef\n\ngh-ij kl\r\n", "abcd\nef", "abcdefgh ij\r\n\r\n"};
    for (const std::string& text : samples) {
        const std::vector<std::uint32_t> starts = breakLineStarts(text, widths, 8, 45);
        const std::vector<std::string> lines = breakLines(text, widths, 8, 45);
        ASSERT_EQ(starts.size(), lines.size()) << text;
        for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lineOf(text, starts, k), lines[k]) << text;
        EXPECT_EQ(lineOf(text, starts, lines.size()), "");
    }
    std::string many;
    for (int i = 0; i < 300000; ++i) many += "a\n";
    const std::vector<std::uint32_t> starts = breakLineStarts(many, widths, 8, 400);
    ASSERT_EQ(starts.size(), 300000u);
    EXPECT_EQ(starts.capacity(), starts.size()) << "allocated once, at its size";
    EXPECT_EQ(lineOf(many, starts, 123456), "a\n");
}

}  // namespace
}  // namespace quintora
