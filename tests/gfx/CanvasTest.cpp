// The launcher's Canvas on a window with no device yet, and the same Canvas after the device has taken
// the window over.
#include "gfx/Canvas.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "gfx/DeviceImpl.h"
#include "gfx/GraphicsDevice.h"
#include "testing/TestImage.h"

namespace quintora::test {
namespace {

// Runs one drawing routine against a hidden window through a Canvas and compares the pixels read
// back, with the window drawn by the Canvas's own renderer, by the device's, or next to another
// window's renderer. SetUp makes a fresh window for each test. The device behind graphics() is
// shared by the whole process, so TearDown releases it before the window it was created on goes
// away. The same CanvasImage is passed to each Canvas in a test, so an image must work with more
// than one renderer.
class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a value already set in the environment. Both variables are set
        // before SDL starts, because the video driver is chosen during initialisation.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("launcher", 0, 0, 327, 366, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        graphics().releaseObjects();
        graphics().releaseDevice();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TestImage read(Canvas& canvas) {
        TestImage image;
        EXPECT_TRUE(canvas.readPixels(image.pixels, image.width, image.height));
        return image;
    }
    // Draws the launcher's kinds of things and checks them in the window's pixels.
    void drawAndCheck(Canvas& canvas, CanvasImage& splash) {
        canvas.clear(0xFFC0C0C0);
        canvas.fillRect(10, 10, 20, 5, 0xFF0000FF);
        canvas.drawRect(50, 10, 10, 10, 0xFF00FF00);
        canvas.drawFocusRect(100, 10, 9, 5, 0xFF000000);
        // The 2 x 2 image is stretched to 4 x 4, so its red top left pixel shows at (150, 100) and
        // its blue bottom right one at (153, 103).
        canvas.drawImage(splash, 150, 100, 4, 4);
        canvas.drawText("Quintora!", 10, 200, 0xFF000000);
        const TestImage shown = read(canvas);
        ASSERT_EQ(shown.width, 327);
        ASSERT_EQ(shown.height, 366);
        EXPECT_EQ(shown.at(0, 0), 0xFFC0C0C0u);
        EXPECT_EQ(shown.at(10, 10), 0xFF0000FFu);
        // Far edges are exclusive: a width of 20 from x = 10 fills columns 10 to 29 and leaves 30
        // as background.
        EXPECT_EQ(shown.at(29, 14), 0xFF0000FFu);
        EXPECT_EQ(shown.at(30, 14), 0xFFC0C0C0u);
        EXPECT_EQ(shown.at(50, 10), 0xFF00FF00u);
        EXPECT_EQ(shown.at(59, 19), 0xFF00FF00u);
        EXPECT_EQ(shown.at(55, 15), 0xFFC0C0C0u) << "an outline, not a fill";
        EXPECT_EQ(shown.at(100, 10), 0xFF000000u);
        EXPECT_EQ(shown.at(101, 10), 0xFFC0C0C0u) << "the focus rectangle is dotted";
        EXPECT_EQ(shown.at(102, 10), 0xFF000000u);
        EXPECT_EQ(shown.at(150, 100), 0xFFFF0000u);
        EXPECT_EQ(shown.at(153, 103), 0xFF0000FFu);
        // Counts the pixels that differ from the background where the text should be, so no glyph
        // shape is fixed.
        int dark = 0;
        for (int y = 200; y < 220; ++y) {
            for (int x = 10; x < 80; ++x) dark += shown.at(x, y) != 0xFFC0C0C0u;
        }
        EXPECT_GT(dark, 30) << "the text was drawn";
        canvas.present();
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(CanvasTest, DrawsBeforeAndAfterTheDeviceTakesTheWindowOver) {
    const std::uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF};
    CanvasImage splash(pixels, 2, 2);
    Canvas canvas(window_);
    ASSERT_TRUE(canvas.ready());
    {
        SCOPED_TRACE("own renderer");
        drawAndCheck(canvas, splash);
    }
    // The back buffer is 1024 x 768 while the window stays 327 x 366, so the Canvas must still
    // report the window's size in the next round.
    ASSERT_TRUE(graphics().createDevice(window_, 1024, 768, false, 16, 32, true, 0, 1));
    graphics().createObjects();
    {
        SCOPED_TRACE("device renderer");
        drawAndCheck(canvas, splash);
    }
    // The device's back buffer is untouched by the Canvas and draws on as before.
    std::vector<std::uint32_t> back;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(graphics().clearFrame(0xFF102030));
    ASSERT_TRUE(graphics().readPixels(back, w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_TRUE(graphics().presentFrame());
    {
        SCOPED_TRACE("after a presented frame");
        drawAndCheck(canvas, splash);
    }
}

// Each renderer's textures belong to it alone: a renderer made for another window leaves the first
// Canvas's textures valid (they were once dropped without being destroyed), and a serial names a
// renderer only until it is destroyed or reset.
TEST_F(CanvasTest, TexturesBelongToTheirOwnRenderer) {
    const std::uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF};
    CanvasImage splash(pixels, 2, 2);
    Canvas first(window_);
    // Drawing once here gives the first renderer its textures before the second renderer exists.
    drawAndCheck(first, splash);
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 327, 366, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    {
        Canvas second(other);
        SCOPED_TRACE("a second renderer");
        drawAndCheck(second, splash);
        // Going back and forth between two live renderers fails if making or using one spoils the
        // other's textures.
        drawAndCheck(first, splash);
        drawAndCheck(second, splash);
    }
    SDL_DestroyWindow(other);
    drawAndCheck(first, splash);

    SDL_Window* third = SDL_CreateWindow("third", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = SDL_CreateRenderer(third, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(r, nullptr);
    // Serial 0 means the renderer has not been announced. The second rendererCreated call on the
    // same pointer stands for a reset and must change the serial.
    EXPECT_EQ(rendererSerial(r), 0u);
    rendererCreated(r);
    const unsigned serial = rendererSerial(r);
    EXPECT_NE(serial, 0u);
    rendererCreated(r);
    EXPECT_NE(rendererSerial(r), serial) << "a reset loses the textures";
    rendererDestroyed(r);
    EXPECT_EQ(rendererSerial(r), 0u);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(third);
}

TEST_F(CanvasTest, MeasuresTextInTheUiFont) {
    Canvas canvas(window_);
    int w = 0;
    int h = 0;
    canvas.measureText("Fullscreen", w, h);
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 80);
    EXPECT_GE(h, 12);
    EXPECT_LE(h, 16);
    int shorter = 0;
    canvas.measureText("Full", shorter, h);
    // "Full" is a prefix of "Fullscreen", so a measurement that ignored the text would pass the
    // ranges above but fail here.
    EXPECT_LT(shorter, w);
}

}  // namespace
}  // namespace quintora::test
