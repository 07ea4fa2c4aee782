// The start-up sequence, in its fixed order, then the frame loop and the shutdown.
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AppState.h"
#include "app/EmbeddedArt.h"
#include "app/FrameLoop.h"
#include "app/InputTranslation.h"
#include "app/LauncherDialog.h"
#include "app/LauncherView.h"
#include "app/LoadReport.h"
#include "app/LoadingScreen.h"
#include "app/PlayerCommands.h"
#include "app/Shutdown.h"
#include "app/WatchMode.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "gfx/GraphicsDevice.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/InputScript.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "scene/Command.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "script/DocumentLoader.h"

namespace quintora {

namespace {

// The loading screen while start-up runs; null before and after loading.
LoadingScreen* loading = nullptr;

// The watch mode of this run, when --watch asked for it: Shift+F11 reloads through it too, so that the
// page is kept and the panel says how it went.
WatchMode* watchMode = nullptr;

bool reloadWatched() {
    return watchMode && watchMode->reload();
}

void pumpMessages() {
    if (loading) loading->pump();
}

void advanceProgress(int step) {
    if (loading) loading->advance(step);
}

// A close or quit request during loading ends the run without waiting for the rest of the load: the
// sounds made so far are released, each printing its cleanup line as at a normal end, and the process
// ends with the normal exit code. Nothing of the half-built scene is touched.
[[noreturn]] void endDuringLoading() {
    releaseSounds();
    showSystemCursor(true);
    std::fflush(stdout);
    std::_Exit(kExitNormal);
}

// Runs the launcher until it is confirmed; false when it was closed.
bool runLauncher(AppState& app, EventSource& events, LauncherView& view) {
    LauncherDialog dialog(app.windowed, app.useSound);
    view.drawLauncher(dialog);
    InputEvent event;
    while (events.wait(event)) {
        LauncherDialog::Outcome outcome = dialog.handle(event);
        if (dialog.takeRestoreRequest()) app.mainWindow.restore();
        app.windowed = dialog.windowed();
        app.useSound = dialog.useSound();
        if (outcome == LauncherDialog::Outcome::Closed) return false;
        if (outcome == LauncherDialog::Outcome::Confirmed) return true;
        view.drawLauncher(dialog);
    }
    return false;
}

}  // namespace

int runQuintora(const LaunchChoices& choices) {
    std::string whyNot;
    if (!startPlatform(whyNot)) {
        std::fprintf(stderr, "%s\n", whyNot.c_str());
        return kExitLauncherClosed;
    }
    AppState& app = appState();
    Settings stored = readSettings(settingsFolder());
    app.windowed = choices.windowed.value_or(stored.windowed);
    app.useSound = choices.useSound.value_or(stored.useSound);

    if (!app.mainWindow.open("Quintora", LauncherDialog::kWidth, LauncherDialog::kHeight, iconArt())) {
        std::fprintf(stderr, "quintora: the window cannot be shown\n");
        return kExitLauncherClosed;
    }
    std::unique_ptr<EventSource> events = makeWindowEventSource(app.mainWindow, inputScriptFromEnvironment());
    LauncherView view(app.mainWindow, splashArt());
    if (!choices.noLauncher) {
        if (!runLauncher(app, *events, view)) return kExitLauncherClosed;
        // A choice the command line made stays this run's own: the stored value is written back.
        writeSettings(settingsFolder(), Settings{choices.windowed ? stored.windowed : app.windowed,
                                                 choices.useSound ? stored.useSound : app.useSound});
    }
    app.launcherConfirmed = true;

    // From here on the player draws its own cursor.
    showSystemCursor(false);
    Clock& clock = systemClock();
    LoadingScreen screen(
        app, clock, *events, [&view](int progress) { view.drawLoading(progress); }, endDuringLoading,
        refreshPeriodMs(app.mainWindow.refreshRate()));
    loading = &screen;
    if (!app.windowed) {
        app.mainWindow.setFullscreen(true);
        view.useFullScreenLayout();
    }
    pumpMessages();

    InitSound(app.useSound);
    scanMusicFolder(playlist(), [](int delta) {
        advanceProgress(delta);
        pumpMessages();
    });

    JoystickCaps caps;
    app.joystickPresent = openJoystick(caps);
    if (app.joystickPresent) calibrateJoystick(app, caps);

    if (!graphics().createDevice(app.mainWindow.handle(), app.screenWidth, app.screenHeight, false, 16, 32,
                                 app.windowed, 0, 1)) {
        loading = nullptr;
        showMessageBox("D3D init failed!", "D3D Error", &app.mainWindow);
        return kExitNoDevice;
    }
    // The loading screen paces itself; the frame loop's presents wait for the display again.
    graphics().setPresentWait(false);
    pumpMessages();
    startMusic();
    graphics().createObjects();

    Sprite* cursor = new Sprite(".\\data\\cursor.png");
    cursor->center = Vec3{0, 0, 0};
    app.cursorSprite = cursor;

    registerPlayerCommands();
    setLoaderHooks(LoaderHooks{pumpMessages, advanceProgress});
    std::string failure;
    bool loaded = loadDocumentReporting(failure);
    setLoaderHooks(LoaderHooks{});
    screen.finish();
    loading = nullptr;
    if (!loaded) {
        showSystemCursor(true);
        showMessageBox(failure, "Quintoras error", &app.mainWindow);
    }
    graphics().setPresentWait(true);
    if (app.windowed) app.mainWindow.resizeAroundCentre(app.screenWidth, app.screenHeight);

    if (loaded && !choices.runLine.empty()) runUnattached(choices.runLine);
    WatchMode watch(choices.runLine);
    if (choices.watch && !watch.watch("data")) std::fprintf(stderr, "quintora: cannot watch data/\n");

    std::uint32_t start = clock.now();
    if (loaded && !sceneState().quitRequested) {
        FrameLoop loop(app, clock, *events, start, choices.watch ? reloadWatched : reloadDocumentKeepingView);
        if (choices.watch) {
            watchMode = &watch;
            loop.setHook(&watch);
        }
        loop.run();
        watchMode = nullptr;
    }
    shutdownPresentation(app);
    events.reset();
    app.mainWindow.close();
    stopPlatform();
    return kExitNormal;
}

}  // namespace quintora
