// Script speed: loading generated documents of 10,000 and 20,000 items that share a few images (the load
// must grow linearly: the ratio counter stays at or below 2.2), checking the larger one (at most 1.5 x
// loading it: the check_ratio counter, also for a 4 MB handler line and 40,000 unknown attributes on
// 40 items), and running a four-command line with one macro through the macro
// engine.
//
// "Loading" is the loader alone: reading and parsing the document and building its items and macros. The
// player's own load also runs the checker over the same parsed document, for the findings it prints; the
// ms_player_load counters give that whole cost.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "check/DocumentChecker.h"
#include "fontgen/FontImage.h"
#include "gfx/GraphicsDevice.h"
#include "platform/ContentSource.h"
#include "platform/XmlDocument.h"
#include "script/CommandRegistry.h"
#include "script/DocumentLoader.h"
#include "script/MacroEngine.h"
#include "script/MacroTable.h"
#include "script/WorkBudget.h"

namespace {

using namespace quintora;
namespace fs = std::filesystem;

constexpr int kImages = 4;

const fs::path& benchFolder() {
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / "quintora-bench-script";
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

// A device on the dummy driver, so that the shared images really load into the texture cache.
void prepareDevice() {
    static const bool ready = [] {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bench_script", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        if (window == nullptr || !graphics().createDevice(window, 1024, 768, false, 0, 32, true, 0, 0)) {
            return false;
        }
        for (int i = 0; i < kImages; ++i) {
            const fs::path image = benchFolder() / ("picture" + std::to_string(i) + ".png");
            fontgen::writePng(image.string(), fontgen::ArgbImage(64, 48, 0xFF204080u + 0x10u * i));
        }
        return true;
    }();
    (void)ready;
}

// Pages of 99 nested buttons each, with handler lines and a macro per page, like a large magazine.
std::string documentWith(int items) {
    static std::map<int, std::string> made;
    auto found = made.find(items);
    if (found != made.end()) return found->second;

    std::string text = "<?xml version=\"1.0\"?>\n<magazine>\n";
    int written = 0;
    for (int page = 0; written < items; ++page) {
        const std::string pageName = "page" + std::to_string(page);
        text += "<item name=\"" + pageName + "\" image=\"" + (benchFolder() / "picture0.png").string() +
                "\" show=\"false\" x=\"0\" y=\"0\" onEscape=\"Hide " + pageName + "\">\n";
        ++written;
        for (int button = 0; button < 99 && written < items; ++button, ++written) {
            const std::string image =
                (benchFolder() / ("picture" + std::to_string(button % kImages) + ".png")).string();
            text += "  <item name=\"b" + std::to_string(written) + "\" image=\"" + image + "\" x=\"" +
                    std::to_string(button * 10) + ".5\" y=\"40\" sx=\"1.5\" show=\"true\" onSubmit=\"Open " +
                    pageName + "\" onHoverOn=\"Change b" + std::to_string(written) + " cr =255\"/>\n";
        }
        text += "</item>\n<macro command=\"Open" + std::to_string(page) + " ActivateSingle {0} book\"/>\n";
    }
    text += "</magazine>\n";

    const fs::path path = benchFolder() / ("items" + std::to_string(items) + ".zrk");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return made.emplace(items, path.string()).first->second;
}

void prepareEngine() {
    static const bool ready = [] {
#if defined(__GLIBC__)
        // The heap keeps what it was given. Otherwise glibc hands freed pages back to the system or keeps
        // them depending on how large the blocks were that the step before freed, so that the load and
        // the check, timed one after the other, would each pay the other's page faults by turns.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
        // The generated documents and pictures lie in the temporary folder, outside the working directory
        // the magazine's own content source confines them to.
        useContentSource(folderContentSource("/"));
        registerStartupCommands(commandRegistry(), StartupCommands{});
        installCommandEngine();
        return true;
    }();
    (void)ready;
}

// A document without items, loaded untimed before each timed load so that destroying the previous
// scene is not counted with the next load.
const std::string& emptyDocument() {
    static const std::string path = [] {
        const fs::path made = benchFolder() / "empty.zrk";
        std::FILE* out = std::fopen(made.c_str(), "wb");
        if (out != nullptr) {
            std::fputs("<magazine/>\n", out);
            std::fclose(out);
        }
        return made.string();
    }();
    return path;
}

double loadMilliseconds(const std::string& path) {
    loadDocumentFrom(emptyDocument());
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = loadDocumentFrom(path);
    benchmark::DoNotOptimize(loaded);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadDocument(benchmark::State& state) {
    prepareDevice();
    prepareEngine();
    const std::string path = documentWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        loadDocumentFrom(emptyDocument());
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadDocumentFrom(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDocument)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Both sizes, best of three each, and their ratio: about 2 when the load is linear.
void BM_LoadScaling(benchmark::State& state) {
    prepareDevice();
    prepareEngine();
    const std::string small = documentWith(10000);
    const std::string large = documentWith(20000);
    double bestSmall = 1e300;
    double bestLarge = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            bestSmall = std::min(bestSmall, loadMilliseconds(small));
            bestLarge = std::min(bestLarge, loadMilliseconds(large));
        }
    }
    state.counters["ms_10000"] = bestSmall;
    state.counters["ms_20000"] = bestLarge;
    state.counters["ratio"] = bestLarge / bestSmall;
}
BENCHMARK(BM_LoadScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

double checkMilliseconds(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Finding> findings = checkDocumentFile(path, "bench.zrk");
    benchmark::DoNotOptimize(findings.size());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The player's load: one parse, from which the loader builds the scene and the checker finds what it
// prints.
double playerLoadMilliseconds(const std::string& path) {
    loadDocumentFrom(emptyDocument());
    const auto start = std::chrono::steady_clock::now();
    XmlDocument document;
    const bool loaded = document.load(path) && loadDocumentFrom(document);
    const std::vector<Finding> findings = checkDocument(document, "bench.zrk");
    benchmark::DoNotOptimize(loaded);
    benchmark::DoNotOptimize(findings.size());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The checker reads the document as the loader does and looks at every item and handler line, but builds
// nothing: best of three of each, and their ratio.
void BM_CheckVersusLoad(benchmark::State& state) {
    prepareDevice();
    prepareEngine();
    const std::string large = documentWith(20000);
    double bestLoad = 1e300;
    double bestCheck = 1e300;
    double bestPlayer = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            bestLoad = std::min(bestLoad, loadMilliseconds(large));
            bestCheck = std::min(bestCheck, checkMilliseconds(large));
            bestPlayer = std::min(bestPlayer, playerLoadMilliseconds(large));
        }
    }
    state.counters["ms_load_20000"] = bestLoad;
    state.counters["ms_check_20000"] = bestCheck;
    state.counters["ms_player_load_20000"] = bestPlayer;
    state.counters["check_ratio"] = bestCheck / bestLoad;
}
BENCHMARK(BM_CheckVersusLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shapes that once made checking quadratic: one handler line of 500,000 commands (4 MB), and 40,000
// attributes the items do not read, each a finding (once on one item; an element now has at most 1,000). Same
// counters as above, per shape.
const std::string& shapedDocument(int shape) {
    static std::map<int, std::string> made;
    auto found = made.find(shape);
    if (found != made.end()) return found->second;
    std::string text = "<?xml version=\"1.0\"?>\n<magazine>\n";
    if (shape == 0) {
        text += "<item name=\"c\" onSubmit=\"";
        for (int i = 0; i < 500000; ++i) text += "Hide c; ";
        text += "\"/>\n";
    } else {
        // An element may have at most 1,000 attributes, so the 40,000 are spread over 40 items.
        for (int item = 0; item < 40; ++item) {
            text += "<item name=\"c" + std::to_string(item) + "\"";
            for (int i = 0; i < 999; ++i) text += " a" + std::to_string(i) + "=\"\"";
            text += "/>\n";
        }
    }
    text += "</magazine>\n";
    const fs::path path = benchFolder() / ("shape" + std::to_string(shape) + ".zrk");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out != nullptr) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return made.emplace(shape, path.string()).first->second;
}

void BM_CheckVersusLoadShaped(benchmark::State& state) {
    prepareDevice();
    prepareEngine();
    const std::string& path = shapedDocument(static_cast<int>(state.range(0)));
    double bestLoad = 1e300;
    double bestCheck = 1e300;
    double bestPlayer = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            bestLoad = std::min(bestLoad, loadMilliseconds(path));
            bestCheck = std::min(bestCheck, checkMilliseconds(path));
            bestPlayer = std::min(bestPlayer, playerLoadMilliseconds(path));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "a 4 MB handler line" : "40 items with 999 unknown attributes each");
    state.counters["ms_load"] = bestLoad;
    state.counters["ms_check"] = bestCheck;
    state.counters["ms_player_load"] = bestPlayer;
    state.counters["check_ratio"] = bestCheck / bestLoad;
}
BENCHMARK(BM_CheckVersusLoadShaped)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

bool doNothing(std::string, Vec3, Item*) {
    return false;
}

// A clock that stands still: the benchmark runs lines far faster than any magazine, and under the real
// clock the time share would drop most of them, so that it would time dropped lines.
double stillClock() {
    return 0;
}

void BM_RunCommandLine(benchmark::State& state) {
    setWorkClock(&stillClock);
    CommandRegistry registry;
    registry.add("Nop", &doNothing);
    registry.add("Other", &doNothing);
    std::swap(registry, commandRegistry());
    macroTable().define("Twice", "Nop {0}; Other {1}");
    installCommandEngine();
    const CommandLine line = "Nop first;Other second; Twice a b;Nop last";
    for (auto _ : state) {
        benchmark::DoNotOptimize(runCommandLine(line, Vec3{}, nullptr));
    }
    std::swap(registry, commandRegistry());
    setWorkClock(nullptr);
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunCommandLine);

}  // namespace

BENCHMARK_MAIN();
