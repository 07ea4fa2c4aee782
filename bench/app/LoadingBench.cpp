// The loading screen while a document of 20,000 items loads on a virtual X server (Xvfb), with the
// player's own window, renderer, loading screen and loader: the frames it draws per second (at most the
// display's refresh rate), and the load's time beside the same load with no screen at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "PlayerProcess.h"
#include "app/AppState.h"
#include "app/EmbeddedArt.h"
#include "app/LauncherDialog.h"
#include "app/LauncherView.h"
#include "app/LoadingScreen.h"
#include "app/PlayerCommands.h"
#include "gfx/GraphicsDevice.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/Platform.h"
#include "script/DocumentLoader.h"

namespace {

using namespace benchapp;
using namespace quintora;

constexpr int kItems = 20000;

// data/Quintora.ZRK under `folder`: pages of 99 buttons sharing two of the demo's pictures.
void writeDocument(const fs::path& folder) {
    const fs::path demo = fs::path(QUINTORA_SOURCE_DIR) / "data";
    fs::create_directories(folder / "data");
    std::string text = "<?xml version=\"1.0\"?>\n<magazine>\n";
    text += pagesOfButtons(kItems, (demo / "page_gallery.png").string(), (demo / "ui" / "next.png").string());
    text += "</magazine>\n";
    std::ofstream(folder / "data" / "Quintora.ZRK", std::ios::binary) << text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double loadMs(LoaderHooks hooks) {
    setLoaderHooks(std::move(hooks));
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = loadDocument();
    benchmark::DoNotOptimize(loaded);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    setLoaderHooks(LoaderHooks{});
    return ms;
}

void LoadingFramesPerSecond(benchmark::State& state) {
    VirtualDisplay display;
    TempFolder magazine;
    if (display.name().empty() || !magazine.ok()) {
        state.SkipWithError("no Xvfb or no temporary folder");
        return;
    }
    writeDocument(magazine.path());
    fs::current_path(magazine.path());
    useDisplay(display.name());
    std::string whyNot;
    if (!startPlatform(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    AppState& app = appState();
    app.windowed = true;
    app.mainWindow.open("Quintora", LauncherDialog::kWidth, LauncherDialog::kHeight, iconArt());
    std::unique_ptr<EventSource> events = makeWindowEventSource(app.mainWindow, {});
    LauncherView view(app.mainWindow, splashArt());
    view.drawLoading(0);
    if (!graphics().createDevice(app.mainWindow.handle(), 1024, 768, false, 16, 32, true, 0, 1)) {
        state.SkipWithError("no graphics device");
        return;
    }
    graphics().setPresentWait(false);
    graphics().createObjects();
    registerPlayerCommands();
    const int refreshHz = app.mainWindow.refreshRate();

    // Rounds of the load without and with the screen, alternating, so that a busy moment of the machine
    // does not fall on one side only; the medians are compared.
    constexpr int kRounds = 5;
    std::vector<double> screenTimes, bareTimes;
    int frames = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            bareTimes.push_back(loadMs(LoaderHooks{}));
            LoadingScreen screen(
                app, systemClock(), *events, [&view](int progress) { view.drawLoading(progress); }, nullptr,
                refreshPeriodMs(refreshHz));
            screenTimes.push_back(loadMs(
                LoaderHooks{[&screen] { screen.pump(); }, [&screen](int step) { screen.advance(step); }}));
            screen.finish();
            frames += screen.framesDrawn();
        }
        state.SetIterationTime(median(screenTimes) / 1000);
    }
    double totalScreenMs = 0;
    for (double ms : screenTimes) totalScreenMs += ms;
    const double screenMs = median(screenTimes), bareMs = median(bareTimes);
    const double framesPerSecond = frames / (totalScreenMs / 1000);
    state.counters["load_ms"] = screenMs;
    state.counters["load_without_screen_ms"] = bareMs;
    state.counters["ratio_to_load_without_screen"] = screenMs / bareMs;
    state.counters["frames_per_second"] = framesPerSecond;
    state.counters["refresh_hz"] = refreshHz > 0 ? refreshHz : 60;
    // Target: at most 1 (no more than one drawing per refresh).
    state.counters["ratio_to_refresh"] = framesPerSecond / (refreshHz > 0 ? refreshHz : 60);

    graphics().releaseObjects();
    graphics().releaseDevice();
    events.reset();
    app.mainWindow.close();
    stopPlatform();
}
BENCHMARK(LoadingFramesPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
