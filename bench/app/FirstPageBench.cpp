// The real player on a virtual X server (Xvfb): from its start, with the launcher confirmed at once, to
// its first drawn page, for the demo magazine, for the same magazine zipped, for the demo with 20,000
// more items and for the demo with 40 sound effects and 8 long tracks (from its folder and from its zip);
// and the CPU time of a still page beside a bare SDL loop that presents at the frame loop's dash-pattern
// rate.
//
// The first page is caught by an item added to a copy of the demo's document. Its Load event starts a
// timer that runs ExitApp in the first iteration of the frame loop (which still draws and presents its
// frame before the loop ends) and a second timer that never runs but whose end command, run first thing
// in the shutdown, plays a sound effect that does not exist, which prints the effect's error line at once.
// The time to that line is the time to the first page, give or take the end of one frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <sndfile.h>
#include "PlayerProcess.h"
#include "SoundFile.h"
#include "testing/ZipMaker.h"

namespace {

using namespace benchapp;

// The sound effect whose error line marks the first page.
constexpr const char* kMarker = "bench-first-page-shown";

// A LÖVE 11 game's start to its first frame on the same X server, as measured for the issue (ms).
constexpr double kLoveFirstFrameMs = 144;

// A magazine folder that holds copies of the demo's files and of its document with `extraItems` more
// items, hidden in pages of 99 buttons, `extraXml`, and the item that ends the run at the first frame.
// Copies, not links: the player confines content to the magazine folder, so links to the source tree
// would lead outside it and the folder would show a page without its pictures, music and sounds.
bool makeMagazine(const fs::path& folder, int extraItems, const std::string& extraXml = "") {
    const fs::path demo = fs::path(QUINTORA_SOURCE_DIR) / "data";
    std::error_code error;
    fs::create_directories(folder / "data", error);
    for (const auto& entry : fs::directory_iterator(demo, error)) {
        if (error || entry.path().filename() == "Quintora.ZRK") continue;
        fs::copy(entry.path(), folder / "data" / entry.path().filename(), fs::copy_options::recursive, error);
    }
    std::ifstream in(demo / "Quintora.ZRK", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t end = text.rfind("</magazine>");
    if (end == std::string::npos) return false;
    std::string extra =
        "<item name=\"benchFirstPage\" onLoad=\"SetTimer benchFirstPage 0 1 ExitApp; SetTimer benchShown "
        "100000 1 "
        "ExitApp; SetTimerEnd benchShown PlaySfx " +
        std::string(kMarker) + "\"/>\n";
    extra += pagesOfButtons(extraItems, "data\\page_gallery.png", "data\\ui\\next.png");
    text.insert(end, extra + extraXml);
    std::ofstream(folder / "data" / "Quintora.ZRK", std::ios::binary) << text;
    return !error;
}

// Milliseconds from the start to the first page over several runs; negative when a run did not reach it
// or did not end normally. The machine may be busy with other work, so the fastest run is kept beside
// the median.
struct FirstPageTimes {
    double median = -1;
    double fastest = -1;
};

FirstPageTimes firstPageMs(const VirtualDisplay& display, const fs::path& folder, int runs,
                           const std::vector<std::string>& args = {}) {
    TempFolder config;
    // In a window, with sound on (the launcher's default) through SDL's silent audio driver.
    writeSettings(config.path(), true, true);
    std::ofstream(config.path() / "input.txt") << "key Enter\n";
    std::map<std::string, std::string> environment = displayEnvironment(display.name());
    environment["QUINTORA_INPUT_SCRIPT"] = (config.path() / "input.txt").string();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        int output = -1;
        pid_t pid = startPlayer(folder, config.path(), environment, &output, args);
        if (pid < 0) return {};
        std::string seen;
        char buffer[4096];
        double ms = -1;
        for (ssize_t got; ms < 0 && (got = ::read(output, buffer, sizeof buffer)) > 0;) {
            seen.append(buffer, static_cast<std::size_t>(got));
            if (seen.find(kMarker) != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                         .count();
            }
        }
        while (::read(output, buffer, sizeof buffer) > 0) {
        }
        ::close(output);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ms < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

double demoFirstPageMs = 0;  // the median, for the large document's ratio

// Runs the player `runs` times on `folder` (firstPageMs) as the benchmark's iteration and reports the
// median and the fastest time to the first page. The median; negative, with the benchmark skipped, when
// a run did not end normally.
double reportFirstPage(benchmark::State& state, const VirtualDisplay& display, const fs::path& folder,
                       int runs, const std::vector<std::string>& args = {}) {
    FirstPageTimes times;
    for (auto _ : state) {
        times = firstPageMs(display, folder, runs, args);
        if (times.median < 0) {
            state.SkipWithError("the player did not end normally");
            return -1;
        }
        state.SetIterationTime(times.median / 1000);
    }
    state.counters["first_page_ms"] = times.median;
    state.counters["fastest_ms"] = times.fastest;
    return times.median;
}

void FirstPageOfTheDemo(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder magazine;
    if (display.name().empty() || !magazine.ok() || !makeMagazine(magazine.path(), 0)) {
        state.SkipWithError("no Xvfb or no magazine folder");
        return;
    }
    demoFirstPageMs = reportFirstPage(state, display, magazine.path(), 7);
    if (demoFirstPageMs < 0) return;
    state.counters["love_first_frame_ms"] = kLoveFirstFrameMs;
    // Target: at most 2.
    state.counters["ratio_to_love"] = demoFirstPageMs / kLoveFirstFrameMs;
}
BENCHMARK(FirstPageOfTheDemo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The magazine folder's files as a zip with the magazine at its root.
bool zipMagazine(const fs::path& folder, const fs::path& zip) {
    std::vector<quintora::ZipMember> members;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!fs::is_regular_file(it->path())) continue;
        std::ifstream in(it->path(), std::ios::binary);
        members.push_back({it->path().lexically_relative(folder).string(),
                           std::string((std::istreambuf_iterator<char>(in)), {})});
    }
    const std::string bytes = quintora::makeZip(members);
    std::ofstream(zip, std::ios::binary) << bytes;
    return !error && !bytes.empty();
}

void FirstPageOfTheDemoZipped(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder magazine, archive;
    const fs::path zip = archive.path() / "demo.zip";
    if (display.name().empty() || !magazine.ok() || !archive.ok() || !makeMagazine(magazine.path(), 0) ||
        !zipMagazine(magazine.path(), zip)) {
        state.SkipWithError("no Xvfb or no magazine archive");
        return;
    }
    const double ms = reportFirstPage(state, display, archive.path(), 7, {zip.string()});
    if (ms < 0) return;
    state.counters["demo_first_page_ms"] = demoFirstPageMs;
    // Target: at most 1.2.
    if (demoFirstPageMs > 0) state.counters["ratio_to_folder"] = ms / demoFirstPageMs;
}
BENCHMARK(FirstPageOfTheDemoZipped)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo with a music folder of 8 one-minute Ogg Vorbis tracks instead of its own and 40 three-second
// Ogg Vorbis effects, each preloaded by a Load handler as magazines do: every one of these files is
// opened by the scan or the effect cache and again by the player's check, unless the check takes their
// results.
// Ogg Vorbis through libsndfile in blocks: its encoder takes very long over one large write.
bool writeOgg(const fs::path& path, double hertz, double seconds) {
    const std::vector<float> frames = quintora::soundgen::sineFrames(44100, 2, hertz, seconds, 0.3);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    bool written = true;
    constexpr std::size_t kBlock = 4096;
    for (std::size_t at = 0; written && at < frames.size() / 2; at += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, frames.size() / 2 - at));
        written = sf_writef_float(file, frames.data() + at * 2, count) == count;
    }
    return sf_close(file) == 0 && written;
}

bool makeSoundMagazine(const fs::path& folder) {
    std::string preloads;
    for (int effect = 0; effect < 40; ++effect) {
        preloads += "<item name=\"benchSfx" + std::to_string(effect) +
                    "\" onLoad=\"PlaySfx data\\sfxbench\\fx" + std::to_string(effect) + ".ogg\"/>\n";
    }
    if (!makeMagazine(folder, 0, preloads)) return false;
    std::error_code error;
    fs::remove_all(folder / "data" / "Zelph Part", error);
    fs::create_directories(folder / "data" / "Zelph Part", error);
    fs::create_directories(folder / "data" / "sfxbench", error);
    bool written = !error;
    for (int track = 0; written && track < 8; ++track) {
        const fs::path path = folder / "data" / "Zelph Part" / ("Track " + std::to_string(track) + ".ogg");
        written = writeOgg(path, 220.0 + 55 * track, 60);
    }
    for (int effect = 0; written && effect < 40; ++effect) {
        const fs::path path = folder / "data" / "sfxbench" / ("fx" + std::to_string(effect) + ".ogg");
        written = writeOgg(path, 440.0 + 20 * effect, 3);
    }
    return written;
}

// The same magazine from its zip too, where every track and effect must be inflated before it decodes.
void FirstPageOf40EffectsAnd8Tracks(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder magazine, archive;
    const fs::path zip = archive.path() / "sound.zip";
    if (display.name().empty() || !magazine.ok() || !archive.ok() || !makeSoundMagazine(magazine.path()) ||
        !zipMagazine(magazine.path(), zip)) {
        state.SkipWithError("no Xvfb or no magazine folder");
        return;
    }
    FirstPageTimes times, zipped;
    for (auto _ : state) {
        times = firstPageMs(display, magazine.path(), 5);
        zipped = firstPageMs(display, archive.path(), 5, {zip.string()});
        if (times.median < 0 || zipped.median < 0) {
            state.SkipWithError("the player did not end normally");
            return;
        }
        state.SetIterationTime(times.median / 1000);
    }
    state.counters["first_page_ms"] = times.median;
    state.counters["fastest_ms"] = times.fastest;
    state.counters["demo_first_page_ms"] = demoFirstPageMs;
    state.counters["zipped_first_page_ms"] = zipped.median;
    state.counters["zipped_fastest_ms"] = zipped.fastest;
    state.counters["zipped_ratio_to_folder"] = zipped.median / times.median;
}
BENCHMARK(FirstPageOf40EffectsAnd8Tracks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void FirstPageOf20000MoreItems(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder magazine;
    if (display.name().empty() || !magazine.ok() || !makeMagazine(magazine.path(), 20000)) {
        state.SkipWithError("no Xvfb or no magazine folder");
        return;
    }
    const double ms = reportFirstPage(state, display, magazine.path(), 5);
    if (ms < 0) return;
    state.counters["demo_first_page_ms"] = demoFirstPageMs;
    // Target: at most 2.5.
    if (demoFirstPageMs > 0) state.counters["ratio_to_demo"] = ms / demoFirstPageMs;
}
BENCHMARK(FirstPageOf20000MoreItems)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A bare SDL program on the display: a window and renderer as the player makes them, and a 1024 x 768
// picture copied and presented whenever the dash pattern's clock parts change, checked every 33 ms: the
// rate at which the frame loop used to redraw a still page (about 9 a second). Runs until killed.
[[noreturn]] void runBareLoop() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    std::vector<Uint32> pixels(1024 * 768);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | Uint32(i * 2654435761u >> 8);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1024, 768);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 1024 * 4);
    Uint32 previous = ~0u;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const Uint32 t = SDL_GetTicks();
        const Uint32 parts = ((t >> 7) & 31u) | ((((t * 7u) >> 12) & 31u) << 5);
        if (parts != previous) {
            previous = parts;
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
        SDL_Delay(33);
    }
}

void StillPageBesideBareLoop(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder config;
    if (display.name().empty() || !config.ok()) {
        state.SkipWithError("no Xvfb or no temporary folder");
        return;
    }
    writeSettings(config.path(), true, false);
    std::ofstream(config.path() / "input.txt") << "wait 100\nkey Enter\n";
    double playerPercent = 0, barePercent = 0;
    for (auto _ : state) {
        std::map<std::string, std::string> environment = displayEnvironment(display.name());
        environment["QUINTORA_INPUT_SCRIPT"] = (config.path() / "input.txt").string();
        pid_t player = startPlayer(QUINTORA_SOURCE_DIR, config.path(), environment);
        pid_t bare = ::fork();
        if (bare == 0) {
            useDisplay(display.name());
            runBareLoop();
        }
        const CpuShares shares =
            cpuSharesOver({player, bare}, std::chrono::seconds(3), std::chrono::seconds(10));
        ::kill(player, SIGTERM);
        ::kill(bare, SIGKILL);
        ::waitpid(player, nullptr, 0);
        ::waitpid(bare, nullptr, 0);
        state.SetIterationTime(shares.wallSeconds);
        playerPercent = shares.percent[0];
        barePercent = shares.percent[1];
    }
    state.counters["player_cpu_percent"] = playerPercent;
    state.counters["bare_loop_cpu_percent"] = barePercent;
    // Target: at most 0.1.
    if (barePercent > 0) state.counters["ratio_to_bare_loop"] = playerPercent / barePercent;
}
BENCHMARK(StillPageBesideBareLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
