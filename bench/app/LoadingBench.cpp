// The loading screen while a document of 20,000 items loads on a virtual X server (Xvfb), with the
// player's own window, renderer, loading screen and loader: the frames it draws per second (at most the
// display's refresh rate), and the load's time beside the same load with no screen at all.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "PlayerProcess.h"
#include "app/AppState.h"
#include "app/EmbeddedArt.h"
#include "app/LauncherDialog.h"
#include "app/LauncherView.h"
#include "app/LoadingScreen.h"
#include "app/Startup.h"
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
    text += pagesOfButtons(kItems, (demo / "page_gallery.png").string(), (demo / "button_next.png").string());
    text += "</magazine>\n";
    std::ofstream(folder / "data" / "Quintora.ZRK", std::ios::binary) << text;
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

    double screenMs = 0, bareMs = 0;
    int frames = 0;
    for (auto _ : state) {
        bareMs = loadMs(LoaderHooks{});
        LoadingScreen screen(
            app, systemClock(), *events, [&view](int progress) { view.drawLoading(progress); }, nullptr,
            refreshPeriodMs(refreshHz));
        screenMs =
            loadMs(LoaderHooks{[&screen] { screen.pump(); }, [&screen](int step) { screen.advance(step); }});
        screen.finish();
        frames = screen.framesDrawn();
        state.SetIterationTime(screenMs / 1000);
    }
    state.counters["load_ms"] = screenMs;
    state.counters["load_without_screen_ms"] = bareMs;
    state.counters["ratio_to_load_without_screen"] = screenMs / bareMs;
    state.counters["frames"] = frames;
    state.counters["frames_per_second"] = frames / (screenMs / 1000);
    state.counters["refresh_hz"] = refreshHz > 0 ? refreshHz : 60;
    // Target: at most 1 (no more than one drawing per refresh).
    state.counters["ratio_to_refresh"] = frames / (screenMs / 1000) / (refreshHz > 0 ? refreshHz : 60);

    graphics().releaseObjects();
    graphics().releaseDevice();
    events.reset();
    app.mainWindow.close();
    stopPlatform();
}
BENCHMARK(LoadingFramesPerSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
