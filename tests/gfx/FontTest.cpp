// Text in a layout rectangle: drawn inside it and nowhere else, scaled by the transform, lines stepped by
// the font's height, Windows-1252 bytes shown, and unchanged text not rendered again.
#include <gtest/gtest.h>

#include "gfx/TrueTypeFont.h"
#include "testing/DeviceFixture.h"

namespace quintora::test {
namespace {

// The tests draw text through the fixture's sprite batch, read the back buffer and judge the
// pixels, either by the box around the lit ones or by comparing whole frames. Line breaking and
// the count of cached blocks are asked of the font directly. A frame is cleared to opaque black
// before text is measured, because anything that is not the background counts as text. Boxes are
// half-open like the layout rectangles, so their edges can be compared without a correction by
// one.
struct Box {
    // The edges start inverted so that the first lit pixel sets all four through min and max: a
    // lone pixel at (5, 7) gives 5, 7, 6, 8.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // A found pixel makes right at least 1, so a negative value means that no pixel was lit.
    bool empty() const { return right < 0; }
};

// The bounding box of every pixel that is not the background.
Box litBox(const TestImage& frame, std::uint32_t background = 0xFF000000) {
    Box box;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.at(x, y) == background) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

class FontTest : public DeviceFixture {
  protected:
    // One batch per text. A failed begin() leaves only this helper, so the calling test goes on
    // with nothing drawn.
    void write(Font& font, std::string_view text, SpriteTransform transform, PixelRect layout,
               std::uint32_t color = 0xFFFFFFFF) {
        ASSERT_TRUE(device().spriteBatch->begin());
        device().spriteBatch->setTransform(transform);
        font.drawText(text, layout, color);
        device().spriteBatch->end();
    }
    // The cast to a reference throws std::bad_cast for another kind of font, so a test cannot run
    // on the wrong type.
    TrueTypeFont& textFont() { return dynamic_cast<TrueTypeFont&>(*device().textFont); }
};

constexpr const char* kArticle =
    "The quick brown fox jumps over the lazy dog, and then it keeps running across the whole page until "
    "the layout rectangle is far too small to hold all of these words.";

TEST_F(FontTest, TextStaysInsideItsLayoutRectangleUnderTheTransform) {
    struct Case {
        SpriteTransform transform;
        PixelRect layout;
    };
    // Layouts are in units before the transform. The third case covers x 10 + 50 = 60 to 140 and y
    // 70 to 95 on screen; the fourth uses different scales for x and y, so swapping them would
    // show.
    const Case cases[] = {
        {{1, 1, 200, 100}, {0, 0, 150, 40}},
        {{2, 2, 100, 300}, {0, 0, 150, 40}},
        {{1, 1, 50, 50}, {10, 20, 90, 45}},
        {{3, 1, 0, 600}, {0, 0, 60, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.transform.scaleX << " layout " << c.layout.left << "," << c.layout.top
                     << "," << c.layout.right << "," << c.layout.bottom);
        device().clearFrame(0xFF000000);
        write(*device().textFont, kArticle, c.transform, c.layout);
        const Box box = litBox(backBuffer());
        ASSERT_FALSE(box.empty());
        const float left = c.layout.left * c.transform.scaleX + c.transform.translateX;
        const float top = c.layout.top * c.transform.scaleY + c.transform.translateY;
        const float right = c.layout.right * c.transform.scaleX + c.transform.translateX;
        const float bottom = c.layout.bottom * c.transform.scaleY + c.transform.translateY;
        EXPECT_GE(box.left, left);
        EXPECT_GE(box.top, top);
        EXPECT_LE(box.right, right);
        EXPECT_LE(box.bottom, bottom);
        // The text is far longer than the rectangle, so it fills it nearly to the edges.
        EXPECT_GT(box.right, right - 20 * c.transform.scaleX);
        // The slack is one line step of 12 units plus one, scaled. In the second case the bottom
        // edge is 40 * 2 + 300 = 380, so text must reach below row 354.
        EXPECT_GT(box.bottom, bottom - 13 * c.transform.scaleY);
    }
}

TEST_F(FontTest, LinesAreSteppedByTheFontHeight) {
    for (Font* font : {device().textFont.get(), device().labelFont.get()}) {
        const int step = font->lineHeight();
        SCOPED_TRACE(step);
        device().clearFrame(0xFF000000);
        // Both kinds of line ending must count as one break each. Taking "\r\n" as two would push
        // the third line a step too far down.
        write(*font, "Wg\nWg\r\nWg", {1, 1, 100, 100}, {0, 0, 200, 200});
        const TestImage frame = backBuffer();
        const Box all = litBox(frame);
        ASSERT_FALSE(all.empty());
        EXPECT_LE(all.bottom - 100, 3 * step);
        // Each line is the first one moved down by whole line steps.
        for (int line = 1; line < 3; ++line) {
            // With a step of 12, row 105 is compared with rows 117 and 129. A step that was off by
            // a single pixel would misalign the glyphs and fail.
            for (int y = 100; y < 100 + step; ++y) {
                for (int x = 100; x < 140; ++x) {
                    ASSERT_EQ(frame.at(x, y), frame.at(x, y + line * step))
                        << x << "," << y << " line " << line;
                }
            }
        }
    }
    EXPECT_EQ(device().textFont->lineHeight(), 12);
    EXPECT_EQ(device().labelFont->lineHeight(), 8);
}

TEST_F(FontTest, Windows1252BytesRenderAsTheirCharacters) {
    // Each text is drawn at the same place on a fresh frame, so whole pixel arrays can be
    // compared.
    auto render = [&](std::string_view text) {
        device().clearFrame(0xFF000000);
        write(*device().textFont, text, {1, 1, 10, 10}, {0, 0, 100, 20});
        return backBuffer();
    };
    // A hex escape runs on for as long as hex digits follow. The letter s ends it here; a letter
    // from a to f would be swallowed into the escape.
    const TestImage cp1252 = render("K\xE4se");
    const TestImage utf8 = render("K\xC3\xA4se");
    // Equal frames alone would also result if both encodings lost the character or showed a plain
    // a, so those two outcomes are drawn for comparison.
    const TestImage plain = render("Kase");
    const TestImage dropped = render("Kse");
    EXPECT_FALSE(litBox(cp1252).empty());
    EXPECT_EQ(cp1252.pixels, utf8.pixels) << "the byte 0xE4 is the umlaut a";
    EXPECT_NE(cp1252.pixels, plain.pixels);
    EXPECT_NE(cp1252.pixels, dropped.pixels) << "the byte was dropped";
}

TEST_F(FontTest, ColourTintsTheGlyphs) {
    write(*device().textFont, "Colour", {1, 1, 10, 10}, {0, 0, 100, 20}, 0xFFFF0000);
    const TestImage frame = backBuffer();
    int red = 0;
    for (const std::uint32_t p : frame.pixels) {
        if (p == 0xFF000000) continue;
        // Colours are laid out as alpha, red, green, blue. The low 16 bits are green and blue,
        // which must be zero even on smoothed glyph edges, where only the red gets darker.
        ASSERT_EQ(p & 0xFFFF, 0u) << std::hex << p;
        ++red;
    }
    EXPECT_GT(red, 20);
}

TEST_F(FontTest, UnchangedTextIsRenderedOnce) {
    TrueTypeFont& font = textFont();
    // Later counts are relative to this one, so blocks cached earlier do not matter.
    const std::size_t before = font.cachedBlocks();
    for (int frame = 0; frame < 5; ++frame) {
        // Text and width stay the same while colour, x position and layout height (12 to 16)
        // change. The first round adds a block and the other four must reuse it.
        write(font, kArticle, {1, 1, float(frame), 0}, {0, 0, 300, 12 + frame},
              0xFF000000u | std::uint32_t(frame));
    }
    EXPECT_EQ(font.cachedBlocks(), before + 1) << "colour, position and height change nothing";
    write(font, kArticle, {1, 1, 0, 0}, {0, 0, 200, 40});
    EXPECT_EQ(font.cachedBlocks(), before + 2) << "another width breaks differently";
    device().onDeviceLost();
    // Losing the device drops every block, including those counted in before.
    EXPECT_EQ(font.cachedBlocks(), 0u);
}

TEST_F(FontTest, WordsBreakWhereTheNextWordWouldPassTheWidth) {
    TrueTypeFont& font = textFont();
    // Widths come from the font itself, so the cases hold whatever its glyph widths are.
    const int twoWords = font.textWidth("aaa bbb");
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // The first case shows that a line exactly as wide as the limit still fits. The space at a
    // break belongs to neither line, a word wider than the limit stays whole on its own line, and
    // empty text still gives one empty line.
    const std::vector<Case> cases = {
        {"aaa bbb ccc", twoWords, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", font.textWidth("aaa") + 1, {"aaa", "bbb", "ccc"}},
        {"aaa\r\nbbb\nccc", 1000, {"aaa", "bbb", "ccc"}},
        {"unbreakableword x", 5, {"unbreakableword", "x"}},
        {"", 100, {""}},
        {"a\n\nb", 100, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.breakLines(c.text, c.width), c.lines) << c.text << " in " << c.width;
    }
}

// A text visual shows only the top of its text: breaking stops at the lines a block can hold, and a line
// longer than any block is not measured word by word.
TEST_F(FontTest, LayoutStopsAtWhatABlockCanShow) {
    TrueTypeFont& font = textFont();
    std::string paragraphs;
    for (int i = 0; i < 1000; ++i) paragraphs += "line\n";
    EXPECT_EQ(font.breakLines(paragraphs, 100, 3), (std::vector<std::string>{"line", "line", "line"}));
    // The last newline is followed by one more, empty line, hence 1001 for 1000 paragraphs.
    EXPECT_EQ(font.breakLines(paragraphs, 100).size(), 1001u);

    std::string words;
    for (int i = 0; i < 20000; ++i) words += "ab ";
    // The width is too large to matter, so only the byte limit can break these 60000 bytes. Whole
    // words give lines of 3n - 1 bytes, so the longest that fits has 5461 words, or 16382 bytes.
    const std::vector<std::string> lines = font.breakLines(words, 1 << 30, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), 16384u) << "a line past 16 KiB counts as too wide";
    // Joined by the space dropped at the break, both lines must be the start of the text, so
    // nothing is lost or repeated at the limit.
    EXPECT_EQ(lines[0] + " " + lines[1], words.substr(0, lines[0].size() + 1 + lines[1].size()));

    // Drawing a huge single-word text renders one block of bounded size.
    write(font, std::string(1 << 20, 'W'), {1, 1, 0, 0}, {0, 0, 400, 300});
    // A bitmap as large as this layout would need 2^30 * 300 pixels, over a terabyte at four bytes
    // each, so its size cannot follow the layout.
    write(font, words, {1, 1, 0, 0}, {0, 0, 1 << 30, 300});
    EXPECT_FALSE(litBox(backBuffer()).empty());
}

TEST_F(FontTest, EmptyOrDegenerateLayoutsDrawNothing) {
    write(*device().textFont, "", {1, 1, 10, 10}, {0, 0, 100, 20});
    write(*device().textFont, "Text", {1, 1, 10, 10}, {0, 0, 0, 20});
    write(*device().textFont, "Text", {1, 1, 10, 10}, {50, 50, 10, 10});
    write(*device().textFont, "Text", {0, 0, 10, 10}, {0, 0, 100, 20});
    // The four draws share one frame: empty text, zero width, right and bottom before left and
    // top, and zero scale. A single lit pixel from any of them fails the test.
    EXPECT_TRUE(litBox(backBuffer()).empty());
}

}  // namespace
}  // namespace quintora::test
