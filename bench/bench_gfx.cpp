// One drawn frame of 1,000 alpha-blended 64 x 64 sprites through our SpriteBatch on the software
// renderer, timed beside a bare SDL_Renderer loop that draws the same quads into the same back buffer and
// presents it the same way. Both run alternately in every iteration, so they see the same machine state;
// the counters report each and their ratio (the batch's overhead over the bare loop). The browser build
// draws the same frame (SpriteFrame.h) in its own benchmark, which compares itself with batch_ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "SpriteFrame.h"
#include "gfx/DeviceImpl.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/Letterbox.h"
#include "gfx/TextureCache.h"
#include "platform/ContentSource.h"

namespace quintora {
namespace {

using namespace benchsprites;

struct Scene {
    SDL_Window* window = nullptr;
    TextureEntry* texture = nullptr;
    std::vector<Place> positions = places();
    std::string folder;

    bool open() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        if (!window || !graphics().createDevice(window, 1024, 768, false, 16, 32, true, 0, 1)) return false;
        graphics().createObjects();

        std::vector<std::uint32_t> pixels = gradient();
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32, kSide * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        folder = (std::filesystem::temp_directory_path() / "quintora-bench-gfx").string();
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/sprite.bmp";
        SDL_SaveBMP(picture, path.c_str());
        SDL_FreeSurface(picture);
        // Content is confined to its magazine folder; the picture's own folder stands in for one.
        useContentSource(folderContentSource(folder));
        texture = textureCache().acquire(path);
        return texture != nullptr;
    }

    void close() {
        textureCache().clearAll();
        useContentSource(nullptr);
        graphics().releaseObjects();
        graphics().releaseDevice();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void drawBare(const Scene& scene) {
    GraphicsDevice::Impl& d = *graphics().impl();
    SDL_Renderer* renderer = d.renderer;
    SDL_Texture* sprite = d.textureFor(*scene.texture);
    SDL_SetRenderTarget(renderer, d.backBuffer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(sprite, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite, kColour >> 24);
    for (const Place& p : scene.positions) {
        const SDL_Rect dst{p.x, p.y, kSide, kSide};
        SDL_RenderCopy(renderer, sprite, nullptr, &dst);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    const SDL_Rect whole{0, 0, d.width, d.height};
    SDL_RenderCopy(renderer, d.backBuffer, nullptr, &whole);
    SDL_RenderPresent(renderer);
}

void BM_Frame1000SpritesBatchVersusBare(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no software device");
        scene.close();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double batchSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        drawFrame(*scene.texture, scene.positions);
        const auto t1 = Clock::now();
        drawBare(scene);
        const auto t2 = Clock::now();
        const double batch = std::chrono::duration<double>(t1 - t0).count();
        batchSeconds += batch;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(batch);
    }
    const auto frames = double(state.iterations());
    state.counters["batch_ms"] = batchSeconds / frames * 1e3;
    state.counters["bare_ms"] = bareSeconds / frames * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? batchSeconds / bareSeconds : 0;
    scene.close();
}
BENCHMARK(BM_Frame1000SpritesBatchVersusBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace quintora

BENCHMARK_MAIN();
