// The device fixture: SDL video on the headless drivers, one hidden window, the software device.
#include "testing/DeviceFixture.h"

#include <SDL.h>

#include <filesystem>
#include <random>

#include "gfx/TextureCache.h"

namespace quintora::test {

// Brings up SDL video, a hidden window and the shared graphics device before each test, and takes
// them down again afterwards. SetUp stops at its first failed assertion, yet googletest still
// calls TearDown, which therefore checks the window and the folder before touching them. In
// between, backBuffer copies out what has been drawn, and tempDir makes its folder on the first
// request and returns the same one after that.
void DeviceFixture::SetUp() {
    // Running a test binary by hand should not probe real displays; an explicit environment still wins.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("quintora test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                               SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(graphics().createDevice(window_, 1024, 768, false, 16, 32, true, 0, 1));
    graphics().createObjects();
    ASSERT_TRUE(graphics().spriteBatch && graphics().textFont && graphics().labelFont && graphics().dashLine);
    graphics().clearFrame(0xFF000000);
}

void DeviceFixture::TearDown() {
    // Cached textures and drawing objects go while the device still exists, and the window only
    // after the device created on it.
    textureCache().clearAll();
    graphics().releaseObjects();
    graphics().releaseDevice();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!tempDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
        tempDir_.clear();
    }
}

TestImage DeviceFixture::backBuffer() {
    TestImage image;
    graphics().readPixels(image.pixels, image.width, image.height);
    return image;
}

const std::string& DeviceFixture::tempDir() {
    if (tempDir_.empty()) {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        std::filesystem::path path;
        // create_directory returns false when the folder already exists, so a taken name leads to
        // another number; other errors throw.
        do {
            path = base / ("quintora-test-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(path));
        tempDir_ = path.string();
    }
    return tempDir_;
}

}  // namespace quintora::test
