// The real player with --watch on a virtual X server (Xvfb with openbox), full screen: the time from the
// save of a changed picture to the first presented frame that shows it, for a magazine of the demo's size
// and for one with 20,000 more items (beside that magazine's start to its first page); and the CPU time of
// a still page with --watch beside a normal run of the same page.
//
// The picture is a 64 x 64 square in front of everything at the bottom right of the page, so the
// "Reloaded" panel at the top left never covers it; its colour is read back from the X server's screen
// every millisecond.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "PlayerProcess.h"

namespace {

using namespace benchapp;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRed = 0xFF0000u;
constexpr std::uint32_t kBlue = 0x0000FFu;
// The square's centre, (992, 736) in the document, on the 1280 x 1024 screen: the 1024 x 768 picture is
// scaled by 1.25 to 1280 x 960 with a bar of 32 pixels above it.
constexpr int kProbeX = 1240;
constexpr int kProbeY = 32 + 920;
// What --watch waits for after a save before it reloads.
constexpr double kGatherMs = 200;

// Writes the 64 x 64 square of `rgb` as a BMP beside its place and renames it there, as editors save.
bool saveSquare(const fs::path& file, std::uint32_t rgb) {
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!square) return false;
    SDL_FillRect(square, nullptr, 0xFF000000u | rgb);
    const fs::path temporary = file.string() + ".new";
    const bool saved = SDL_SaveBMP(square, temporary.c_str()) == 0;
    SDL_FreeSurface(square);
    std::error_code error;
    fs::rename(temporary, file, error);
    return saved && !error;
}

// The demo's files (copied: links into the source tree lead outside the magazine folder, and the player
// refuses them) with a copy of its document that puts the square in front and holds
// `extraItems` more items in hidden pages of 99 buttons.
bool makeMagazine(const fs::path& folder, int extraItems) {
    const fs::path demo = fs::path(QUINTORA_SOURCE_DIR) / "data";
    std::error_code error;
    fs::create_directories(folder / "data", error);
    for (const auto& entry : fs::directory_iterator(demo, error)) {
        if (error || entry.path().filename() == "Quintora.ZRK") continue;
        fs::copy(entry.path(), folder / "data" / entry.path().filename(), fs::copy_options::recursive, error);
    }
    std::ifstream in(demo / "Quintora.ZRK", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t start = text.find("<magazine>");
    const std::size_t end = text.rfind("</magazine>");
    if (start == std::string::npos || end == std::string::npos) return false;
    text.insert(end, pagesOfButtons(extraItems, "data\\page_gallery.png", "data\\ui\\next.png"));
    text.insert(start + 10,
                "\n<item name=\"benchSquare\" image=\"data\\bench-square.bmp\" x=\"960\" y=\"704\" "
                "cx=\"0\" cy=\"0\"/>\n");
    std::ofstream(folder / "data" / "Quintora.ZRK", std::ios::binary) << text;
    return !error && saveSquare(folder / "data" / "bench-square.bmp", kRed);
}

// One pixel of the X server's screen as 0xRRGGBB.
class ScreenProbe {
  public:
    explicit ScreenProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~ScreenProbe() {
        if (display_) XCloseDisplay(display_);
    }
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;
    bool ok() const { return display_ != nullptr; }
    std::uint32_t at(int x, int y) const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return pixel;
    }
    // Milliseconds from `since` until the probe shows `rgb`; negative after `timeoutMs`.
    double awaitColour(std::uint32_t rgb, Clock::time_point since, double timeoutMs) const {
        for (;;) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - since).count();
            if (at(kProbeX, kProbeY) == rgb) return ms;
            if (ms > timeoutMs) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    Display* display_;
};

// Starts the player full screen, without the launcher and sound, with `watch` adding --watch.
pid_t startPlayer(const fs::path& folder, const fs::path& config, const std::string& display, bool watch,
                  bool windowed = false) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        useDisplay(display);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<const char*> argv{QUINTORA_BINARY, windowed ? "--windowed" : "--fullscreen",
                                      "--no-launcher", "--no-sound"};
        if (watch) argv.push_back("--watch");
        argv.push_back(nullptr);
        ::execv(QUINTORA_BINARY, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

struct ReloadTimes {
    double firstPageMs = -1;  // the start to the first page that shows the square
    double medianMs = -1;     // a save to the first frame that shows it
    double fastestMs = -1;
};

ReloadTimes measureReloads(const std::string& display, int extraItems, int saves) {
    TempFolder magazine, config;
    ScreenProbe probe(display);
    if (!magazine.ok() || !config.ok() || !probe.ok() || !makeMagazine(magazine.path(), extraItems))
        return {};
    ReloadTimes times;
    const auto started = Clock::now();
    const pid_t player = startPlayer(magazine.path(), config.path(), display, true);
    times.firstPageMs = probe.awaitColour(kRed, started, 60000);
    std::vector<double> reloads;
    for (int i = 0; times.firstPageMs >= 0 && i < saves; ++i) {
        // The machine settles, and the "Reloaded" panel of the previous save goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::uint32_t colour = i % 2 == 0 ? kBlue : kRed;
        const auto saved = Clock::now();
        if (!saveSquare(magazine.path() / "data" / "bench-square.bmp", colour)) break;
        const double ms = probe.awaitColour(colour, saved, 60000);
        if (ms < 0) break;
        reloads.push_back(ms);
    }
    stop(player);
    if (reloads.size() != static_cast<std::size_t>(saves)) return {};
    std::sort(reloads.begin(), reloads.end());
    times.medianMs = reloads[reloads.size() / 2];
    times.fastestMs = reloads.front();
    return times;
}

// Measures `saves` reloads of the demo with `extraItems` more items (measureReloads) as the benchmark's
// iteration; false, with the benchmark skipped, when there is no display or a change was not shown.
bool runReloads(benchmark::State& state, int extraItems, int saves, ReloadTimes& times) {
    VirtualDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("no Xvfb");
        return false;
    }
    for (auto _ : state) {
        times = measureReloads(display.name(), extraItems, saves);
        if (times.medianMs < 0) {
            state.SkipWithError("the changed picture was not shown");
            return false;
        }
        state.SetIterationTime(times.medianMs / 1000);
    }
    return true;
}

void WatchedDemoReloadsAChangedPicture(benchmark::State& state) {
    ReloadTimes times;
    if (!runReloads(state, 0, 7, times)) return;
    state.counters["save_to_frame_ms"] = times.medianMs;
    state.counters["fastest_ms"] = times.fastestMs;
    // Target: at most 300 ms, the 200 ms gathering included.
    state.counters["ratio_to_300ms"] = times.medianMs / 300;
}
BENCHMARK(WatchedDemoReloadsAChangedPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void Watched20000MoreItemsReload(benchmark::State& state) {
    ReloadTimes times;
    if (!runReloads(state, 20000, 3, times)) return;
    state.counters["save_to_frame_ms"] = times.medianMs;
    state.counters["reload_ms"] = times.medianMs - kGatherMs;
    state.counters["start_to_first_page_ms"] = times.firstPageMs;
    // Target: at most 2, the reload (without the gathering) against the start to the first page.
    state.counters["ratio_to_load"] = (times.medianMs - kGatherMs) / times.firstPageMs;
}
BENCHMARK(Watched20000MoreItemsReload)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void StillPageWatchedBesideNormal(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder config;
    if (display.name().empty() || !config.ok()) {
        state.SkipWithError("no Xvfb or no temporary folder");
        return;
    }
    double normalPercent = 0, watchedPercent = 0;
    for (auto _ : state) {
        // Side by side on one display, so that both see the same machine.
        const pid_t normal = startPlayer(QUINTORA_SOURCE_DIR, config.path(), display.name(), false, true);
        const pid_t watched = startPlayer(QUINTORA_SOURCE_DIR, config.path(), display.name(), true, true);
        const CpuShares shares =
            cpuSharesOver({normal, watched}, std::chrono::seconds(3), std::chrono::seconds(20));
        stop(normal);
        stop(watched);
        state.SetIterationTime(shares.wallSeconds);
        normalPercent = shares.percent[0];
        watchedPercent = shares.percent[1];
    }
    state.counters["normal_cpu_percent"] = normalPercent;
    state.counters["watched_cpu_percent"] = watchedPercent;
    // Target: at most 1.1.
    if (normalPercent > 0) state.counters["ratio_to_normal"] = watchedPercent / normalPercent;
}
BENCHMARK(StillPageWatchedBesideNormal)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
