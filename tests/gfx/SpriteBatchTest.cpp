// Where a drawn sprite's texels land, and how colour, alpha and the scissor rectangle affect them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "gfx/TextureCache.h"
#include "testing/DeviceFixture.h"

namespace quintora::test {
namespace {

// Every texel of the test picture says where it came from: red = 40 + 20u, green = 40 + 20v.
std::uint32_t texelColour(int u, int v) {
    // Blue 0x80 keeps every texel apart from the black background. Both u and v must stay at 10 or
    // below, since 40 + 20 * 11 = 260 no longer fits in a byte.
    return 0xFF000080u | std::uint32_t(40 + 20 * u) << 16 | std::uint32_t(40 + 20 * v) << 8;
}

// Pictures go through a real file and the texture cache, then through one batch per draw, and
// tests read the result from the back buffer. The fixture's clear colour and scissor state apply
// to whatever is drawn, so tests set them before calling place().
class SpriteBatchTest : public DeviceFixture {
  protected:
    // A fill of 0 selects the texel pattern, so a picture of transparent black cannot be asked
    // for. Size and fill are part of the file name, so different pictures in a test do not share a
    // path. Callers must check the result for null before using it.
    TextureEntry* picture(int w, int h, std::uint32_t fill = 0) {
        TestImage image(w, h);
        for (int v = 0; v < h; ++v) {
            for (int u = 0; u < w; ++u) image.at(u, v) = fill ? fill : texelColour(u, v);
        }
        const std::string path = tempDir() + "/picture" + std::to_string(w) + "x" + std::to_string(h) +
                                 std::to_string(fill) + ".png";
        // A fatal ASSERT needs a function returning void, so a failed save is only recorded here
        // and the load is still tried.
        EXPECT_TRUE(savePng(image, path));
        return textureCache().acquire(path);
    }

    // Draws the whole picture the way the scene places an image: transform scale s and translate
    // pos - center * s, the centre point passed to the batch as well.
    void place(const TextureEntry& texture, float posX, float posY, float centerX, float centerY, float scale,
               std::uint32_t color = 0xFFFFFFFF, std::optional<PixelRect> wanted = std::nullopt) {
        const PixelRect source = wanted.value_or(PixelRect{0, 0, texture.width, texture.height});
        SpriteBatch& batch = *device().spriteBatch;
        ASSERT_TRUE(batch.begin());
        // The translation takes off the centre once and draw() takes it off again, so a texel
        // lands at pos + (u - 2 * center) * scale.
        batch.setTransform({scale, scale, posX - centerX * scale, posY - centerY * scale});
        batch.draw(texture, source, centerX, centerY, 0, 0, color);
        batch.end();
    }
};

TEST_F(SpriteBatchTest, TexelsLandAtPosPlusUMinusTwiceCenterTimesScale) {
    struct Case {
        float posX, posY, centerX, centerY, scale;
    };
    const Case cases[] = {
        {100, 50, 0, 0, 1},  // top-left corner at pos
        {100, 50, 4, 2, 1},  // default centre: one image size up and to the left
        {300, 200, 1, 1, 2}, {500, 400, 3, 0, 3}, {40, 60, 2, 3, 1},
    };
    TextureEntry* texture = picture(8, 4);
    ASSERT_NE(texture, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << c.posX << "," << c.posY << " center " << c.centerX << ","
                                        << c.centerY << " scale " << c.scale);
        device().clearFrame(0xFF000000);
        place(*texture, c.posX, c.posY, c.centerX, c.centerY, c.scale);
        const TestImage frame = backBuffer();
        const int s = int(c.scale);
        int drawn = 0;
        for (int v = 0; v < 4; ++v) {
            for (int u = 0; u < 8; ++u) {
                // With pos 300, centre 1 and scale 2, texel 0 starts at 300 + (0 - 2) * 2 = 296
                // and texel 1 at 298.
                const int x0 = int(c.posX + (u - 2 * c.centerX) * c.scale);
                const int y0 = int(c.posY + (v - 2 * c.centerY) * c.scale);
                for (int dy = 0; dy < s; ++dy) {
                    for (int dx = 0; dx < s; ++dx) {
                        // Every pixel of the s x s block must equal its texel exactly, so
                        // smoothing between neighbouring texels would fail here.
                        ASSERT_EQ(frame.at(x0 + dx, y0 + dy), texelColour(u, v))
                            << "texel " << u << "," << v << " at " << x0 + dx << "," << y0 + dy;
                        ++drawn;
                    }
                }
            }
        }
        // No texel has the background's colour, so the lit pixels in the whole frame must equal
        // those checked above: 8 * 4 * 4 = 128 at scale 2. Any extra one lies outside the picture.
        long lit = 0;
        for (const std::uint32_t p : frame.pixels) lit += p != 0xFF000000;
        EXPECT_EQ(lit, drawn) << "pixels outside the placed picture were touched";
    }
}

TEST_F(SpriteBatchTest, SourceRectangleSelectsTexelsAndStopsAtTheImageEdge) {
    TextureEntry* texture = picture(8, 4);
    ASSERT_NE(texture, nullptr);
    // This source is 3 x 2 texels with exclusive right and bottom edges. It fills columns 10 to 12
    // and rows 10 and 11, so column 13 and row 12 stay background.
    place(*texture, 10, 10, 0, 0, 1, 0xFFFFFFFF, PixelRect{2, 1, 5, 3});
    TestImage frame = backBuffer();
    EXPECT_EQ(frame.at(10, 10), texelColour(2, 1));
    EXPECT_EQ(frame.at(12, 11), texelColour(4, 2));
    EXPECT_EQ(frame.at(13, 10), 0xFF000000u);
    EXPECT_EQ(frame.at(10, 12), 0xFF000000u);

    // A source reaching past the right and bottom edges draws only what the image has, in place.
    device().clearFrame(0xFF000000);
    // Only texels 6 and 7 of rows 2 and 3 exist, so a 2 x 2 block is drawn at its normal size.
    // Stretching it over the requested 6 x 7 area would light column 12 and row 12.
    place(*texture, 10, 10, 0, 0, 1, 0xFFFFFFFF, PixelRect{6, 2, 12, 9});
    frame = backBuffer();
    EXPECT_EQ(frame.at(10, 10), texelColour(6, 2));
    EXPECT_EQ(frame.at(11, 11), texelColour(7, 3));
    EXPECT_EQ(frame.at(12, 10), 0xFF000000u);
    EXPECT_EQ(frame.at(10, 12), 0xFF000000u);
}

TEST_F(SpriteBatchTest, ColourModulatesAndAlphaBlends) {
    struct Case {
        std::uint32_t texel, color, background, expected;
    };
    // In the second case alpha 0x80 is about one half: red stays 255, while green and blue rise
    // from 0 to about 128, which is the expected 0x7F within the tolerance.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF808040, 0xFF000000, 0xFF808040},  // colour multiplies the texel
        {0xFFFFFFFF, 0x80FFFFFF, 0xFFFF0000, 0xFFFF7F7F},  // half the colour's alpha over red
        {0x00FFFFFF, 0xFFFFFFFF, 0xFF0000FF, 0xFF0000FF},  // a transparent texel leaves the background
        {0xFF00FF00, 0x00FFFFFF, 0xFF0000FF, 0xFF0000FF},  // colour alpha 0 hides the sprite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "texel " << c.texel << " colour " << c.color);
        TextureEntry* texture = picture(4, 4, c.texel);
        ASSERT_NE(texture, nullptr);
        device().clearFrame(c.background);
        place(*texture, 20, 20, 0, 0, 1, c.color);
        const std::uint32_t got = backBuffer().at(21, 21);
        // The loop covers blue, green and red and leaves out the alpha byte. The tolerance of 2
        // allows for rounding in the blend.
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.expected >> shift & 0xFF), 2) << std::hex << got;
        }
    }
}

TEST_F(SpriteBatchTest, ScissorRectangleClipsWhileTheTestIsOn) {
    TextureEntry* texture = picture(64, 64, 0xFFFFFFFF);
    ASSERT_NE(texture, nullptr);
    device().setScissorTest(true);
    // Right and bottom are exclusive, so 20 columns by 5 rows stay visible.
    device().setScissorRect({10, 20, 30, 25});
    place(*texture, 0, 0, 0, 0, 1);
    TestImage frame = backBuffer();
    long lit = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 25;
            lit += frame.at(x, y) != 0xFF000000;
            if (inside) {
                EXPECT_EQ(frame.at(x, y), 0xFFFFFFFFu) << x << "," << y;
            }
        }
    }
    // Inside pixels were checked one by one; the total of 100 then proves that nothing outside was
    // lit.
    EXPECT_EQ(lit, 20 * 5);

    // The rectangle is left as it was, so this also checks that it has no effect while the test is
    // off. Both corners read below were clipped in the first draw.
    device().setScissorTest(false);
    place(*texture, 0, 0, 0, 0, 1);
    frame = backBuffer();
    EXPECT_EQ(frame.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(frame.at(63, 63), 0xFFFFFFFFu);
}

// A 16 x 16 picture scaled 1400 times, plain, mirrored and under a scissor: only its visible part is drawn
// (the software renderer would otherwise scale it into a surface of gigabytes), and every pixel away from a
// texel edge shows the texel that lands there.
TEST_F(SpriteBatchTest, AHugelyScaledPictureIsCutToTheTargetWithItsTexelsInPlace) {
    TestImage image(16, 16);
    for (int v = 0; v < 16; ++v) {
        for (int u = 0; u < 16; ++u)
            image.at(u, v) = 0xFF000080u | std::uint32_t(u * 16) << 16 | std::uint32_t(v * 16) << 8;
    }
    const std::string path = tempDir() + "/huge.png";
    ASSERT_TRUE(savePng(image, path));
    TextureEntry* texture = textureCache().acquire(path);
    ASSERT_NE(texture, nullptr);
    struct Case {
        float scaleX, scaleY, translateX, translateY;
        std::optional<PixelRect> scissor;
    };
    // The translations put a texel corner in view: 300 - 7 * 1400 makes texel 7 start at x = 300,
    // and 9 does the same at y = 500. The mirrored cases add the product instead, which brings the
    // same corner to the same place. In the fourth case the last column starts at x = 300 and runs
    // past the right of the target, while the height is only 16 * 3 = 48 rows.
    const Case cases[] = {
        {1400, 1400, 300 - 7 * 1400, 500 - 9 * 1400, std::nullopt},
        {-1400, 1400, 300 + 7 * 1400, 500 - 9 * 1400, std::nullopt},
        {1400, -1400, 300 - 7 * 1400, 500 + 9 * 1400, PixelRect{100, 200, 900, 700}},
        {1400, 3, 300 - 15 * 1400, 100, std::nullopt},
        {1400, 0.0001f, 300 - 7 * 1400, 100, std::nullopt},  // thinner than a pixel: nothing shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " x " << c.scaleY);
        device().clearFrame(0xFF000000);
        device().setScissorTest(c.scissor.has_value());
        if (c.scissor) device().setScissorRect(*c.scissor);
        SpriteBatch& batch = *device().spriteBatch;
        ASSERT_TRUE(batch.begin());
        batch.setTransform({c.scaleX, c.scaleY, c.translateX, c.translateY});
        batch.draw(*texture, PixelRect{0, 0, 16, 16}, 0, 0, 0, 0, 0xFFFFFFFF);
        batch.end();
        device().setScissorTest(false);
        const TestImage frame = backBuffer();
        const PixelRect shown = c.scissor.value_or(PixelRect{0, 0, 1024, 768});
        long wrong = 0;
        for (int y = 0; y < 768; ++y) {
            // This runs the transform backwards from the centre of the pixel. In the first case x
            // = 1000 gives u = (1000.5 + 9500) / 1400, about 7.5, so texel 7 is expected there. In
            // the thinnest case row 100 gives v = 5000, far beyond 16, so the whole frame must
            // stay background.
            const float v = (static_cast<float>(y) + 0.5f - c.translateY) / c.scaleY;
            for (int x = 0; x < 1024; ++x) {
                const float u = (static_cast<float>(x) + 0.5f - c.translateX) / c.scaleX;
                const bool inside = x >= shown.left && x < shown.right && y >= shown.top &&
                                    y < shown.bottom && u >= 0 && u < 16 && v >= 0 && v < 16;
                // The distance to the nearest texel edge is turned back into screen pixels. With
                // an edge at x = 300, the centre of pixel 300 is 0.5 away and is left out, while
                // pixel 302 at 2.5 is compared. So close to an edge, rounding may pick either
                // neighbour.
                const bool nearEdge = std::fabs(u - std::round(u)) * std::fabs(c.scaleX) < 1.5f ||
                                      std::fabs(v - std::round(v)) * std::fabs(c.scaleY) < 1.5f;
                // Only pixels inside the picture get this leeway; those outside must be background
                // right up to its border.
                if (inside && nearEdge) continue;
                const std::uint32_t expected =
                    inside ? image.at(static_cast<int>(u), static_cast<int>(v)) : 0xFF000000u;
                wrong += frame.at(x, y) != expected;
            }
        }
        // Counting gives one failure per case instead of up to 1024 * 768 messages.
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SpriteBatchTest, BrokenPlacementsDrawNothingAndDoNotCrash) {
    TextureEntry* texture = picture(8, 8, 0xFFFFFFFF);
    ASSERT_NE(texture, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The table covers positions and scales that are not finite, zero scale, a scale far too
    // large, a source with its edges reversed, and sources wholly to the left of or to the right
    // of the image.
    const struct {
        float posX, posY, scale;
        PixelRect source;
    } cases[] = {
        {nan, 10, 1, {0, 0, 8, 8}},    {10, inf, 1, {0, 0, 8, 8}}, {10, 10, 0, {0, 0, 8, 8}},
        {10, 10, 1e30f, {0, 0, 8, 8}}, {10, 10, 1, {5, 5, 2, 2}},  {10, 10, 1, {-50, -50, -10, -10}},
        {10, 10, nan, {0, 0, 8, 8}},   {10, 10, 1, {8, 0, 20, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.posX << "," << c.posY << " scale " << c.scale << " source "
                                        << c.source.left << "," << c.source.top);
        device().clearFrame(0xFF000000);
        // place() requires begin() to succeed, so each case also shows that the batch still works
        // after the broken draw before it.
        place(*texture, c.posX, c.posY, 0, 0, c.scale, 0xFFFFFFFF, c.source);
        long lit = 0;
        for (const std::uint32_t p : backBuffer().pixels) lit += p != 0xFF000000u;
        EXPECT_EQ(lit, 0);
    }
}

TEST_F(SpriteBatchTest, NegativeScaleMirrorsAboutTheTranslation) {
    TextureEntry* texture = picture(8, 4);
    ASSERT_NE(texture, nullptr);
    SpriteBatch& batch = *device().spriteBatch;
    ASSERT_TRUE(batch.begin());
    // Document x is 100 - x, so the picture extends to the left of 100 instead of being flipped
    // within its own area.
    batch.setTransform({-1, 1, 100, 10});
    batch.draw(*texture, {0, 0, 8, 4}, 0, 0, 0, 0, 0xFFFFFFFF);
    batch.end();
    const TestImage frame = backBuffer();
    // Local x in [0, 8) maps to document (92, 100]; texel 0 lies rightmost.
    EXPECT_EQ(frame.at(99, 10), texelColour(0, 0));
    EXPECT_EQ(frame.at(92, 10), texelColour(7, 0));
}

// A page-sized opaque picture drawn first may take the place of the frame's clear; wherever it does not
// reach (moved, clipped, translucent) the clear colour must still be there, not the previous frame.
TEST_F(SpriteBatchTest, APagePictureReplacesTheClearOnlyWhereItCoversEverything) {
    constexpr std::uint32_t kPage = 0xFF3060A0;
    constexpr std::uint32_t kClear = 0xFF102030;
    // The size equals the whole target, the only way a picture at scale 1 from the origin can
    // cover every pixel.
    TextureEntry* page = picture(1024, 768, kPage);
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* what;
        float x;
        std::optional<PixelRect> scissor;
        std::uint32_t color;
        int probeX, probeY;
        std::uint32_t expected;
    };
    // Each probe sits where a skipped clear would show: column 0 after a move by one pixel, and x
    // = 700 beyond the clip at 512. In the last case the page still covers everything, and each
    // channel is halved: 0x30, 0x60 and 0xA0 become 0x18, 0x30 and 0x50.
    const Case cases[] = {
        {"covering", 0, std::nullopt, 0xFFFFFFFF, 0, 0, kPage},
        {"moved right", 1, std::nullopt, 0xFFFFFFFF, 0, 300, kClear},
        {"clipped", 0, PixelRect{0, 0, 512, 768}, 0xFFFFFFFF, 700, 300, kClear},
        {"translucent", 0, std::nullopt, 0x00FFFFFF, 500, 300, kClear},
        {"colour modulated", 0, std::nullopt, 0xFF808080, 1023, 767, 0xFF183050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous frame leaves the page everywhere.
        device().clearFrame(kClear);
        // This fills the target with a colour unlike kClear, so a pixel that was never cleared
        // reads as kPage and fails the check.
        place(*page, 0, 0, 0, 0, 1);
        ASSERT_EQ(backBuffer().at(0, 300), kPage);

        // The clear is requested before the scissor is set, so it must reach the whole frame,
        // including the part that the draw after it cannot touch.
        device().clearFrame(kClear);
        device().setScissorTest(c.scissor.has_value());
        if (c.scissor) device().setScissorRect(*c.scissor);
        place(*page, c.x, 0, 0, 0, 1, c.color);
        device().setScissorTest(false);
        const std::uint32_t got = backBuffer().at(c.probeX, c.probeY);
        // All four bytes are compared here, so the frame must also stay opaque.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.expected >> shift & 0xFF), 1) << std::hex << got;
        }
    }
}

}  // namespace
}  // namespace quintora::test
