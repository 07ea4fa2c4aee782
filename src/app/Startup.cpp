// The start-up sequence, in its fixed order, then the frame loop and the shutdown.
#include "app/Startup.h"

#include <cstdio>
#include <memory>

#include "app/AppState.h"
#include "app/EmbeddedArt.h"
#include "app/FrameLoop.h"
#include "app/InputTranslation.h"
#include "app/LauncherDialog.h"
#include "app/LauncherView.h"
#include "app/LoadReport.h"
#include "app/Shutdown.h"
#include "audio/MusicCommands.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"
#include "audio/SoundSystem.h"
#include "gfx/GraphicsDevice.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/InputScript.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "scene/SceneCommands.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "script/CommandRegistry.h"
#include "script/DocumentLoader.h"
#include "script/MacroEngine.h"

namespace quintora {

namespace {

// What the loading phase needs between its steps.
struct Loading {
    EventSource* events = nullptr;
    LauncherView* view = nullptr;
    int progress = 0;  // 0-65535
};

Loading loading;

// Keeps the window alive while loading: input goes through the run branch (the scene is still empty, so
// keys reach nothing), and the loading screen is drawn again.
void pumpMessages() {
    if (!loading.events) return;
    InputEvent event;
    while (loading.events->poll(event)) handleRunEvent(appState(), event);
    if (loading.view) loading.view->drawLoading(loading.progress);
}

void advanceProgress(int step) {
    loading.progress += step;
    if (loading.progress > 65535) loading.progress = 65535;
    if (loading.progress < 0) loading.progress = 0;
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

void registerPlayerCommands() {
    StartupCommands commands;
    commands.playTrack = PlayTrack;
    commands.playSfx = PlaySfx;
    commands.activate = commands::Activate;
    commands.activateSingle = commands::ActivateSingle;
    commands.hide = commands::Hide;
    commands.pauseTrack = PauseTrack;
    commands.prevTrack = PrevTrack;
    commands.nextTrack = NextTrack;
    commands.change = commands::Change;
    commands.scanSubmittable = commands::ScanSubmittable;
    registerStartupCommands(commandRegistry(), commands);
    installCommandEngine();
}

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
    loading.events = events.get();
    loading.view = &view;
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
        showMessageBox("D3D init failed!", "D3D Error", &app.mainWindow);
        return kExitNoDevice;
    }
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
    if (!loaded) {
        showSystemCursor(true);
        showMessageBox(failure, "Quintoras error", &app.mainWindow);
    }
    loading = Loading{};
    if (app.windowed) app.mainWindow.resizeAroundCentre(app.screenWidth, app.screenHeight);

    Clock& clock = systemClock();
    std::uint32_t start = clock.now();
    if (loaded && !sceneState().quitRequested) {
        FrameLoop loop(app, clock, *events, start, reloadDocumentKeepingView);
        loop.run();
    }
    shutdownPresentation(app);
    events.reset();
    app.mainWindow.close();
    stopPlatform();
    return kExitNormal;
}

}  // namespace quintora
