// The device itself: the creation line, mapping window points into the document in a window, 1:1 and
// letterboxed, presenting with black bars, mode switches, and recovery after a reported render reset.
#include <gtest/gtest.h>

#include <SDL.h>

#include "gfx/Canvas.h"
#include "gfx/Letterbox.h"
#include "gfx/TextureCache.h"
#include "testing/DeviceFixture.h"

namespace quintora::test {
namespace {

TEST(Letterbox, FitsTheDocumentWithItsAspectKept) {
    struct Case {
        int outputWidth, outputHeight;
        int x, y, width, height;
        bool fills;
    };
    // The scale is the smaller of the two ratios, and what is left over is split evenly between
    // two bars. For 1920x1080 the ratios are 1.875 and 1.40625, so the picture is 1024 * 1.40625 =
    // 1440 wide and starts at (1920 - 1440) / 2 = 240. An output with either side zero gives an
    // empty box that does not count as filling.
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768, true},
        {2048, 1536, 0, 0, 2048, 1536, true},
        {1920, 1080, 240, 0, 1440, 1080, false},
        {1024, 1024, 0, 128, 1024, 768, false},
        {800, 600, 0, 0, 800, 600, true},
        {1366, 768, 171, 0, 1024, 768, false},
        {0, 768, 0, 0, 0, 0, false},
        {1024, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const Letterbox box(c.outputWidth, c.outputHeight, 1024, 768);
        SCOPED_TRACE(::testing::Message() << c.outputWidth << "x" << c.outputHeight);
        EXPECT_EQ(box.x(), c.x);
        EXPECT_EQ(box.y(), c.y);
        EXPECT_EQ(box.width(), c.width);
        EXPECT_EQ(box.height(), c.height);
        EXPECT_EQ(box.fillsOutput(), c.fills);
        // The rows without a picture are the ones with a zero width, so the width alone tells
        // whether the box must report itself empty.
        EXPECT_EQ(box.empty(), c.width == 0);
    }
}

TEST(Letterbox, PointsMapBackThroughTheSameScaling) {
    struct Case {
        int outputWidth, outputHeight;
        float px, py, x, y;
    };
    // A point loses the bar first and is then scaled by document size over picture size: (1680 -
    // 240) * 1024 / 1440 = 1024. A point inside a bar still maps, to a coordinate outside the
    // document, so x = 0 gives about -170.67 and callers must expect negative values.
    const Case cases[] = {
        {1024, 768, 10, 20, 10, 20},
        {1920, 1080, 240, 0, 0, 0},
        {1920, 1080, 1680, 1080, 1024, 768},
        {1920, 1080, 960, 540, 512, 384},
        {1920, 1080, 0, 0, -240 * 1024.0f / 1440, 0},
        {1024, 1024, 512, 128, 512, 0},
        {2048, 1536, 1023, 767, 511.5f, 383.5f},
    };
    for (const Case& c : cases) {
        float x = -1;
        float y = -1;
        SCOPED_TRACE(::testing::Message()
                     << c.outputWidth << "x" << c.outputHeight << " at " << c.px << "," << c.py);
        ASSERT_TRUE(Letterbox(c.outputWidth, c.outputHeight, 1024, 768).toDocument(c.px, c.py, x, y));
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    // An empty box refuses to map and must leave the outputs as they were; 7 and 8 are values no
    // mapping here would produce by accident.
    float x = 7;
    float y = 8;
    EXPECT_FALSE(Letterbox(0, 0, 1024, 768).toDocument(3, 4, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

// A window or canvas of the document's own size (the browser's canvas always is one) shows it 1:1: every
// point comes back exactly, fractions and points off the picture included, whatever the document's size.
// So does an area that only adds a bar too thin to centre in; one that needs the picture scaled does not.
TEST(Letterbox, AnAreaOfTheDocumentsSizeMapsOneToOneExactly) {
    struct Case {
        int areaWidth, areaHeight, documentWidth, documentHeight;
        // Two separate properties: 1025x768 maps 1:1 but leaves a column over, while 2048x1536
        // fills its area but halves every coordinate.
        bool oneToOne, fills;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, true, true},  {800, 600, 800, 600, true, true},
        {640, 480, 640, 480, true, true},    {1023, 767, 1023, 767, true, true},
        {333, 777, 333, 777, true, true},    {1, 1, 1, 1, true, true},
        {1025, 768, 1024, 768, true, false}, {801, 601, 800, 600, false, false},
        {640, 479, 640, 480, false, false},  {2048, 1536, 1024, 768, false, true},
    };
    // Among them values that scaling there and back would round: 123.456 * 800 / 800 is not 123.456.
    const float points[][2] = {{0, 0},      {0.5f, 0.25f}, {123.456f, 0.1f}, {999.999f, 2.0f / 3},
                               {-3, -7.5f}, {5000, 6000}};
    for (const Case& c : cases) {
        const Letterbox box(c.areaWidth, c.areaHeight, c.documentWidth, c.documentHeight);
        EXPECT_EQ(box.fillsOutput(), c.fills) << c.areaWidth << "x" << c.areaHeight;
        for (const auto& point : points) {
            SCOPED_TRACE(::testing::Message()
                         << c.areaWidth << "x" << c.areaHeight << " for " << c.documentWidth << "x"
                         << c.documentHeight << " at " << point[0] << "," << point[1]);
            float x = 0;
            float y = 0;
            ASSERT_TRUE(box.toDocument(point[0], point[1], x, y));
            // Exact comparison on purpose, since EXPECT_FLOAT_EQ would let through the small
            // rounding that this case has to rule out.
            if (c.oneToOne) {
                EXPECT_EQ(x, point[0]);
                EXPECT_EQ(y, point[1]);
            } else if (point[0] != 0) {
                // Zero is skipped because it can map to itself even when scaled, as 0 / 2 does in
                // the 2048x1536 row, and so would prove nothing.
                EXPECT_NE(x, point[0]);
            }
        }
    }
}

class DeviceTest : public DeviceFixture {};

// A device destroyed with its objects still made (the process ending without the shutdown, as a fuzz run
// does) destroys them before its own state, which they use.
TEST_F(DeviceTest, DestroyingADeviceWithItsObjectsIsSafe) {
    // A second window keeps this device apart from the fixture's own, which goes on living after
    // the test.
    SDL_Window* window = SDL_CreateWindow("second", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    {
        // The inner scope ends the device's life without releaseDevice, and before the window it
        // renders to is destroyed below.
        GraphicsDevice local;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(local.createDevice(window, 64, 48, false, 16, 32, true, 0, 1));
        ::testing::internal::GetCapturedStdout();
        local.createObjects();
        ASSERT_TRUE(local.textFont);
        // Drawing once makes the font do real work with the device before both go away.
        local.textFont->drawText("text", {0, 0, 40, 20}, 0xFFFFFFFF);
    }
    SDL_DestroyWindow(window);
}

TEST_F(DeviceTest, CreationPrintsItsLineAndFailsWithoutAWindow) {
    ::testing::internal::CaptureStdout();
    // The line is expected even though creation fails for want of a window. The captured text has
    // to be fetched before the next capture starts, because GoogleTest allows one stdout capture
    // at a time.
    const bool created = device().createDevice(nullptr, 1024, 768, false, 16, 32, true, 0, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Initializing D3D device\n");
    EXPECT_FALSE(created);
    EXPECT_FALSE(device().hasDevice());
    ::testing::internal::CaptureStdout();
    // The same device object must be able to succeed after a failed attempt.
    EXPECT_TRUE(device().createDevice(window(), 1024, 768, false, 16, 32, true, 0, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Initializing D3D device\n");
    EXPECT_EQ(device().width(), 1024);
    EXPECT_EQ(device().height(), 768);
}

TEST_F(DeviceTest, WindowPointsMapOneToOneInAWindowAndThroughTheBarsWhenLetterboxed) {
    float x = 0;
    float y = 0;
    ASSERT_TRUE(device().windowToDocument(100, 200, x, y));
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(y, 200);

    // A wider drawable area, as desktop full screen on a 16:9 display gives.
    SDL_SetWindowSize(window(), 1366, 768);
    // Lets SDL handle the resize before the device is asked to map points against the new size.
    SDL_PumpEvents();
    // At 1366x768 the picture keeps its scale of 1 and gets bars of (1366 - 1024) / 2 = 171
    // pixels, so window x 171 is document x 0 and 683 is 683 - 171 = 512.
    ASSERT_TRUE(device().windowToDocument(171, 0, x, y));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    ASSERT_TRUE(device().windowToDocument(683, 384, x, y));
    EXPECT_FLOAT_EQ(x, 512);
    EXPECT_FLOAT_EQ(y, 384);
}

TEST_F(DeviceTest, PresentingScalesTheBackBufferBetweenBlackBars) {
    SDL_SetWindowSize(window(), 1366, 768);
    SDL_PumpEvents();
    // White, so that the picture stands out from the black bars in the pixels read back.
    device().clearFrame(0xFFFFFFFF);
    ASSERT_TRUE(device().presentFrame());
    // The window itself, read the way the launcher's Canvas reads it.
    Canvas canvas(window());
    TestImage shown;
    ASSERT_TRUE(canvas.readPixels(shown.pixels, shown.width, shown.height));
    ASSERT_EQ(shown.width, 1366);
    // The picture covers columns 171 to 1194. Columns 100 and 1300 lie in the left and right bar,
    // while 172 and 1193 lie one pixel inside the picture's edges.
    EXPECT_EQ(shown.at(100, 300), 0xFF000000u);
    EXPECT_EQ(shown.at(1300, 300), 0xFF000000u);
    EXPECT_EQ(shown.at(683, 300), 0xFFFFFFFFu);
    EXPECT_EQ(shown.at(172, 0), 0xFFFFFFFFu);
    EXPECT_EQ(shown.at(1193, 767), 0xFFFFFFFFu);
    // The back buffer is still the document's own 1024 x 768.
    const TestImage back = backBuffer();
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
}

TEST_F(DeviceTest, ModeSwitchGoesToDesktopFullScreenAndBack) {
    // The argument is true for windowed and false for full screen.
    ASSERT_TRUE(device().reset(false));
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    ASSERT_TRUE(device().reset(true));
    // SDL's desktop full screen flag holds the plain full screen bit plus one more, so a zero here
    // means that neither kind of full screen is left. The window must also come back at the
    // document's size and not resizable.
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_RESIZABLE, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(DeviceTest, ReportedResetIsRecoveredAndTexturesComeBack) {
    const std::string path = tempDir() + "/red.png";
    ASSERT_TRUE(savePng(TestImage(4, 4, 0xFFFF0000), path));
    // Acquired once, before any reset. Both passes below draw through this same pointer, so the
    // entry must stay valid while its texture is made again.
    TextureEntry* texture = textureCache().acquire(path);
    ASSERT_NE(texture, nullptr);

    // SDL reports two kinds of loss: one where only render target contents are gone, and one where
    // the textures are gone as well. The same recovery has to serve both.
    for (const bool deviceReset : {false, true}) {
        SCOPED_TRACE(deviceReset ? "device reset" : "targets reset");
        EXPECT_EQ(device().testCooperativeLevel(), DeviceState::Ready);
        device().notifyRenderReset(deviceReset);
        EXPECT_EQ(device().testCooperativeLevel(), DeviceState::NotReset);
        // The order matters: the objects let go of what they hold, the device is reset, and only
        // then do they build it again. The state stays NotReset after the report until this is
        // done.
        device().onDeviceLost();
        ASSERT_TRUE(device().reset(true));
        device().onDeviceReset();
        EXPECT_EQ(device().testCooperativeLevel(), DeviceState::Ready);

        device().clearFrame(0xFF000000);
        SpriteBatch& batch = *device().spriteBatch;
        ASSERT_TRUE(batch.begin());
        // Puts the 4x4 red picture at 30,40 to 33,43, so the pixel read at 31,41 lies inside it
        // and clear of its edges.
        batch.setTransform({1, 1, 30, 40});
        batch.draw(*texture, {0, 0, 4, 4}, 0, 0, 0, 0, 0xFFFFFFFF);
        batch.end();
        ASSERT_TRUE(device().textFont->lineHeight() > 0);
        batch.begin();
        device().textFont->drawText("after", {0, 0, 100, 20}, 0xFFFFFFFF);
        batch.end();
        const TestImage frame = backBuffer();
        EXPECT_EQ(frame.at(31, 41), 0xFFFF0000u);
        // Counts the pixels in the text's box that differ from the clear colour. The red picture
        // begins at row 40, below the 20 rows searched, so it cannot add to the count. A low
        // threshold is enough, as the exact glyph shapes do not matter here.
        long lit = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) lit += frame.at(x, y) != 0xFF000000;
        }
        EXPECT_GT(lit, 10) << "text draws again after the reset";
        ASSERT_TRUE(device().presentFrame());
    }
}

TEST_F(DeviceTest, ReleasingTheDeviceTwiceAndDrawingAfterwardsIsHarmless) {
    const std::string path = tempDir() + "/p.png";
    ASSERT_TRUE(savePng(TestImage(2, 2, 0xFF00FF00), path));
    TextureEntry* texture = textureCache().acquire(path);
    ASSERT_NE(texture, nullptr);
    // The second release finds nothing left to release and must do no harm.
    device().releaseDevice();
    device().releaseDevice();
    EXPECT_FALSE(device().hasDevice());
    // The objects outlive the device. begin() reports the failure, and the draws after it must
    // return quietly; with no picture to read back, getting through them is the test.
    EXPECT_FALSE(device().spriteBatch->begin());
    device().spriteBatch->draw(*texture, {0, 0, 2, 2}, 0, 0, 0, 0, 0xFFFFFFFF);
    device().textFont->drawText("nothing", {0, 0, 50, 50}, 0xFFFFFFFF);
    const LinePoint line[] = {{0, 0}, {10, 10}};
    device().dashLine->draw(line, 2, 0xFFFFFFFF);
    // The texture entry belongs to the cache and not to the device, so it is given back only after
    // the last draw that uses it.
    EXPECT_EQ(textureCache().release(path), 1);
}

}  // namespace
}  // namespace quintora::test
