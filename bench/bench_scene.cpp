// Scene speed: drawing and hit-testing a document-sized scene per frame on the software renderer, and the
// throughput of TextItem line breaking.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fontgen/FontImage.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "scene/TextItem.h"
#include "scene/TextLayout.h"

namespace {

using namespace quintora;
namespace fs = std::filesystem;

// 2,000 characters of words of varying length, with a line end now and then.
std::string sampleText(std::size_t length) {
    static const char* const words[] = {"magazine ", "page ", "a ",   "player-", "interactive ",
                                        "text\r\n",  "of ",   "the ", "bitmap ", "font "};
    std::string text;
    // Steps of 7, plus one more after every third word, walk the ten entries in a fixed, mixed
    // order: i = 0, 1, 2, 3 picks entries 0, 7, 4 and 2. Nothing is random, so runs with the same
    // length measure the same text.
    for (std::size_t i = 0; text.size() < length; ++i) text += words[(i * 7 + i / 3) % 10];
    // The loop ends at or past the length, so the last word may be cut in the middle.
    text.resize(length);
    return text;
}

// Builds the scene for one run of the drawing benchmark and takes it down again. It fills the
// global scene, texture cache and graphics device, so two of these must not exist at once.
class SceneWorld {
  public:
    SceneWorld() {
        SDL_Init(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench_scene", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        // After this early return the object still counts as constructed, so the destructor runs
        // as usual. The caller has to ask ready() before it draws.
        if (window_ == nullptr || !graphics().createDevice(window_, 1024, 768, false, 0, 32, true, 0, 0))
            return;
        graphics().createObjects();
        ready_ = true;

        const fs::path dir = fs::temp_directory_path() / "quintora-bench-scene";
        fs::create_directories(dir);
        const std::string picture = (dir / "tile.png").string();
        const std::string font = (dir / "font.png").string();
        const std::string textFile = (dir / "article.txt").string();
        fontgen::writePng(picture, fontgen::ArgbImage(32, 32, 0xC0408060));
        fontgen::writePng(font, fontgen::makePatternFont(16, 16));
        // Binary mode keeps the "\r\n" line ends, and so the 2,000 bytes, the same on every
        // platform.
        std::FILE* out = std::fopen(textFile.c_str(), "wb");
        if (out != nullptr) {
            const std::string text = sampleText(2000);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }

        // 10 top-level Items, each with 7 children holding 6 grandchildren: 500 Items, 20 of them
        // clipping, 5 of the grandchildren TextItems.
        int made = 0;
        int clipping = 0;
        int texts = 0;
        const std::string submitLine = "ScanSubmittable";
        for (int r = 0; r < 10; ++r) {
            Item* top = new Item(picture);
            // Two rows of five cells, 1000 x 760 in all, fit the 1024 x 768 window; r = 7 lands at
            // (400, 380).
            top->pos = {float(r % 5) * 200, float(r / 5) * 380, 0};
            top->size = {200, 380, 0};
            top->center = {0, 0, 0};
            sceneState().rootItems.push_back(top);
            ++made;
            for (int c = 0; c < 7; ++c) {
                Item* child = new Item(picture);
                child->pos = {float(c % 2) * 100, float(c / 2) * 90, 0};
                child->size = {100, 90, 0};
                // The first two children of each of the ten top Items clip, which makes exactly
                // 20.
                child->clip = clipping < 20 && c < 2;
                clipping += child->clip ? 1 : 0;
                top->addChild(child);
                ++made;
                // Each top Item brings 1 + 7 + 42 = 50 Items, so the cap of 500 is reached only
                // with the very last leaf.
                for (int g = 0; g < 6 && made < 500; ++g) {
                    Item* leaf = nullptr;
                    // True for r = 0, 2, 4, 6 and 8, in the last child's first place.
                    if (texts < 5 && c == 6 && g == 0 && r % 2 == 0) {
                        leaf = new TextItem(font, textFile);
                        leaf->size = {90, 80, 0};
                        ++texts;
                    } else {
                        leaf = new Item(picture);
                        leaf->size = {30, 30, 0};
                    }
                    leaf->center = {0, 0, 0};
                    leaf->pos = {float(g % 3) * 32, float(g / 3) * 32, 0};
                    leaf->onSubmit = submitLine;
                    child->addChild(leaf);
                    ++made;
                }
            }
        }
    }

    ~SceneWorld() {
        for (Sprite* sprite : sceneState().allSprites) delete sprite;
        // The constructor appends to rootItems without clearing it, so the next run needs an empty
        // state here. The device goes only after the sprites and textures, and its window after
        // it.
        sceneState() = SceneState{};
        textureCache().clearAll();
        graphics().releaseObjects();
        graphics().releaseDevice();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool ready() const { return ready_; }

  private:
    SDL_Window* window_ = nullptr;
    bool ready_ = false;
};

void BM_DrawAndHitTestFrame(benchmark::State& state) {
    SceneWorld world;
    if (!world.ready()) {
        state.SkipWithError("no graphics device");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        graphics().clearFrame(0xFF000000);
        graphics().beginScene();
        drawScene();
        // 37 and 53 share no factor with 1024 and 768, so the pointer sweeps the whole window
        // instead of resting on one Item; frame 30 puts it at (86, 54).
        sceneState().mousePos = {float(frame * 37 % 1024), float(frame * 53 % 768), 0};
        benchmark::DoNotOptimize(updateHover());
        graphics().endScene();
        ++frame;
    }
    // This must be read before `world` is destroyed, which resets the scene state.
    state.counters["drawnItems"] = double(sceneState().drawnItems.size());
}
BENCHMARK(BM_DrawAndHitTestFrame)->Unit(benchmark::kMicrosecond);

void BM_BreakLines(benchmark::State& state) {
    const std::string text = sampleText(std::size_t(state.range(0)));
    GlyphWidths widths;
    // Widths run from 5 to 13, so lines break after differing character counts; 'a' (97) gets 12
    // and a space (32) gets 10.
    for (int code = 0; code < 256; ++code) widths[code] = 5 + code % 9;
    for (auto _ : state) benchmark::DoNotOptimize(breakLines(text, widths, 16, 400));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_BreakLines)->Arg(2000)->Arg(1 << 16);

// The line index of a long TextItem text: one pass to count and one to fill, four bytes a line. A 50 MB
// text of one-character lines is the worst case for the index's size (`indexBytes`).
void BM_BreakLineStarts(benchmark::State& state) {
    std::string text;
    // Two bytes make one line, so the 50 << 20 argument gives 26,214,400 lines and an index of
    // about 100 MB, twice the text.
    for (std::size_t i = 0; i < std::size_t(state.range(0)) / 2; ++i) text += "a\n";
    GlyphWidths widths;
    for (int code = 0; code < 256; ++code) widths[code] = 5 + code % 9;
    std::size_t lines = 0;
    for (auto _ : state) {
        // The vector is made and freed inside the loop, so its allocation is part of the measured
        // time.
        const std::vector<std::uint32_t> starts = breakLineStarts(text, widths, 16, 400);
        lines = starts.size();
        benchmark::DoNotOptimize(starts.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["indexBytes"] = double(lines * sizeof(std::uint32_t));
}
BENCHMARK(BM_BreakLineStarts)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
