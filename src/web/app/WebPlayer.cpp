// The player in a browser tab, as the desktop runs it: the launcher (its choices kept in the browser's
// local storage; the query parameters windowed=1|0, sound=1|0 and nolauncher=1 are this run's command line
// and never stored), then the loading screen while the magazine's files arrive, then the frame loop.
// Each phase runs as one browser main loop, and each callback returns to the browser at once: where the
// frame loop would sleep, the clock only notes the wake-up time and the callbacks until then do nothing,
// so the iterations, the timer steps and the dash pattern keep the desktop loop's pacing.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/EmbeddedArt.h"
#include "app/FrameLoop.h"
#include "app/InputTranslation.h"
#include "app/LauncherDialog.h"
#include "app/LauncherView.h"
#include "app/LoadingScreen.h"
#include "app/PlayerCommands.h"
#include "app/ProgramOptions.h"
#include "app/Startup.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "gfx/GraphicsDevice.h"
#include "platform/SettingsStore.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "script/DocumentLoader.h"
#include "web/platform/BrowserClock.h"
#include "web/platform/BrowserInput.h"

namespace quintora {
namespace {

// The page's query as command-line options, one a line: windowed=1|0 is --windowed or --fullscreen,
// sound=1|0 --sound or --no-sound, nolauncher=1 --no-launcher; other parameters and values mean nothing.
// Written into `out` (`size` bytes), cut short where it does not fit.
EM_JS(void, queryOptions, (char* out, int size), {
    const query = new URLSearchParams(location.search);
    const options = [];
    const flag = function(name, on, off) {
        for (const value of query.getAll(name)) {
            if (value == "1") options.push(on);
            if (value == "0" && off) options.push(off);
        }
    };
    flag("windowed", "--windowed", "--fullscreen");
    flag("sound", "--sound", "--no-sound");
    flag("nolauncher", "--no-launcher", null);
    stringToUTF8(options.join("\n"), out, size);
});

// The files' arrival: 0-65535 while they come in, 65536 once they lie under /magazine, -1 on failure.
EM_JS(int, magazineProgress, (), { return Module.quintoraProgress(); });

// Sound was switched on after the launcher's confirmation, the gesture that lets a page start it.
EM_JS(void, soundMayStart, (), {
    if (Module.quintoraSoundReady) Module.quintoraSoundReady();
});

// The magazine is drawn from now on: the launcher's overlay goes.
EM_JS(void, magazineStarts, (), {
    if (Module.quintoraStarted) Module.quintoraStarted();
});

// ExitApp ends the run: the page keeps the last picture under a note that the magazine has ended.
EM_JS(void, showEndPage, (), {
    if (Module.quintoraEnded) Module.quintoraEnded();
});

constexpr int kMagazineInstalled = 65536;

LaunchChoices choicesFromQuery() {
    char text[256] = {};
    queryOptions(text, sizeof text);
    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    const ProgramOptions options = parseProgramOptions(args);
    LaunchChoices choices;
    choices.windowed = options.windowed;
    choices.useSound = options.useSound;
    choices.noLauncher = options.noLauncher;
    return choices;
}

class Run {
  public:
    Run(AppState& app, const LaunchChoices& choices);
    void iterate();

  private:
    enum class Phase { Launcher, Loading, Running, Ended };

    void runLauncher();
    void confirm();
    void load();
    void start();
    void end();

    AppState& app_;
    LaunchChoices choices_;
    Settings stored_;
    BrowserClock clock_;
    BrowserInput input_;
    LauncherView view_;
    LauncherDialog dialog_;
    std::unique_ptr<LoadingScreen> loading_;
    int arrived_ = 0;
    std::unique_ptr<FrameLoop> loop_;
    Phase phase_ = Phase::Launcher;
};

Run::Run(AppState& app, const LaunchChoices& choices)
    : app_(app),
      choices_(choices),
      stored_(readSettings(settingsFolder())),
      view_(app.mainWindow, splashArt()),
      dialog_(choices.windowed.value_or(stored_.windowed), choices.useSound.value_or(stored_.useSound)) {
    app_.windowed = dialog_.windowed();
    app_.useSound = dialog_.useSound();
    if (choices_.noLauncher) {
        confirm();
    } else {
        view_.drawLauncher(dialog_);
    }
}

void Run::iterate() {
    switch (phase_) {
        case Phase::Launcher:
            runLauncher();
            return;
        case Phase::Loading:
            load();
            return;
        case Phase::Running:
            if (clock_.asleep()) return;
            loop_->step();
            if (sceneState().quitRequested) end();
            return;
        case Phase::Ended:
            return;
    }
}

void Run::runLauncher() {
    InputEvent event;
    bool changed = false;
    while (input_.poll(event)) {
        const LauncherDialog::Outcome outcome = dialog_.handle(event);
        dialog_.takeRestoreRequest();
        app_.windowed = dialog_.windowed();
        app_.useSound = dialog_.useSound();
        if (outcome == LauncherDialog::Outcome::Closed) {
            end();
            return;
        }
        if (outcome == LauncherDialog::Outcome::Confirmed) {
            // A choice the query made stays this run's own: the stored value is written back.
            writeSettings(settingsFolder(), Settings{choices_.windowed ? stored_.windowed : app_.windowed,
                                                     choices_.useSound ? stored_.useSound : app_.useSound});
            confirm();
            return;
        }
        changed = true;
    }
    if (changed) view_.drawLauncher(dialog_);
}

void Run::confirm() {
    app_.launcherConfirmed = true;
    // From here on the player draws its own cursor.
    showSystemCursor(false);
    loading_ = std::make_unique<LoadingScreen>(
        app_, clock_, input_, [this](int progress) { view_.drawLoading(progress); },
        [this] {
            releaseSounds();
            end();
        },
        refreshPeriodMs(0));
    if (!app_.windowed) {
        app_.mainWindow.setFullscreen(true);
        view_.useFullScreenLayout();
    }
    InitSound(app_.useSound);
    soundMayStart();
    phase_ = Phase::Loading;
    loading_->pump();
}

// In a page the loading time is the download: the bar follows the files as they arrive.
void Run::load() {
    const int progress = magazineProgress();
    if (progress < 0) {
        std::fputs("The magazine's files could not be fetched\n", stderr);
        end();
        return;
    }
    loading_->advance(progress - arrived_);
    arrived_ = progress;
    loading_->pump();
    if (phase_ == Phase::Loading && progress == kMagazineInstalled) start();
}

void Run::start() {
    if (chdir("/magazine") != 0) std::fputs("The page wrote no magazine folder\n", stderr);
    scanMusicFolder(playlist(), [](int) {});
    JoystickCaps caps;
    app_.joystickPresent = openJoystick(caps);
    if (app_.joystickPresent) calibrateJoystick(app_, caps);

    app_.mainWindow.resizeAroundCentre(app_.screenWidth, app_.screenHeight);
    GraphicsDevice& device = graphics();
    if (!device.createDevice(nullptr, app_.screenWidth, app_.screenHeight, false, 16, 32, app_.windowed, 0,
                             1)) {
        std::fputs("D3D init failed!\n", stderr);
        end();
        return;
    }
    startMusic();
    device.createObjects();
    Sprite* cursor = new Sprite(".\\data\\cursor.png");
    cursor->center = Vec3{0, 0, 0};
    app_.cursorSprite = cursor;

    registerPlayerCommands();
    const bool loaded = loadDocument();
    loading_->finish();
    loading_.reset();
    magazineStarts();
    if (!loaded) {
        showSystemCursor(true);
        std::fputs("Mag data corrupted\n", stderr);
        end();
        return;
    }
    if (sceneState().quitRequested) {
        end();
        return;
    }
    loop_ = std::make_unique<FrameLoop>(app_, clock_, input_, clock_.now(), loadDocument);
    phase_ = Phase::Running;
}

void Run::end() {
    phase_ = Phase::Ended;
    emscripten_cancel_main_loop();
    showEndPage();
}

Run* run = nullptr;

void iterate() {
    run->iterate();
}

}  // namespace
}  // namespace quintora

int main() {
    using namespace quintora;
    AppState& app = appState();
    app.mainWindow.open("Quintora", LauncherDialog::kWidth, LauncherDialog::kHeight, iconArt());
    run = new Run(app, choicesFromQuery());
    emscripten_set_main_loop(iterate, 0, false);
    return 0;
}
