// The player in a browser tab. The page has written the magazine's files into /magazine and decoded its
// pictures; this starts the sound, builds the scene from the document there and runs the desktop's frame
// loop as a browser main loop. Each callback returns to the browser at once: where the loop would sleep,
// the clock only notes the wake-up time and the callbacks until then do nothing, so the iterations, the
// timer steps and the dash pattern keep the desktop loop's pacing. The query parameter sound=0 turns the
// sound off, as the launcher's check box does.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/InputTranslation.h"
#include "audio/MusicCommands.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"
#include "audio/SoundSystem.h"
#include "gfx/GraphicsDevice.h"
#include "scene/SceneCommands.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "script/CommandRegistry.h"
#include "script/DocumentLoader.h"
#include "script/MacroEngine.h"
#include "web/platform/BrowserClock.h"
#include "web/platform/BrowserInput.h"

namespace quintora {
namespace {

EM_JS(int, soundWanted, (), { return new URLSearchParams(location.search).get("sound") == "0" ? 0 : 1; });

// ExitApp ends the run: the page keeps the last picture under a note that the magazine has ended.
EM_JS(void, showEndPage, (), {
    if (Module.quintoraEnded) Module.quintoraEnded();
});

struct Run {
    BrowserClock clock;
    BrowserInput input;
    FrameLoop loop;

    explicit Run(AppState& app) : loop(app, clock, input, clock.now(), loadDocument) {}
};

Run* run = nullptr;

void iterate() {
    if (run->clock.asleep()) return;
    run->loop.step();
    if (sceneState().quitRequested) {
        emscripten_cancel_main_loop();
        showEndPage();
    }
}

void registerCommands() {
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

}  // namespace
}  // namespace quintora

int main() {
    using namespace quintora;
    if (chdir("/magazine") != 0) std::fputs("The page wrote no magazine folder\n", stderr);
    AppState& app = appState();
    app.windowed = true;
    app.useSound = soundWanted() != 0;
    app.launcherConfirmed = true;
    app.mainWindow.open("Quintora", app.screenWidth, app.screenHeight, ArgbImage{});
    showSystemCursor(false);

    InitSound(app.useSound);
    scanMusicFolder(playlist(), [](int) {});
    JoystickCaps caps;
    app.joystickPresent = openJoystick(caps);
    if (app.joystickPresent) calibrateJoystick(app, caps);

    GraphicsDevice& device = graphics();
    if (!device.createDevice(nullptr, app.screenWidth, app.screenHeight, false, 16, 32, true, 0, 1)) {
        std::fputs("D3D init failed!\n", stderr);
        return 1;
    }
    startMusic();
    device.createObjects();
    Sprite* cursor = new Sprite(".\\data\\cursor.png");
    cursor->center = Vec3{0, 0, 0};
    app.cursorSprite = cursor;

    registerCommands();
    if (!loadDocument()) {
        showSystemCursor(true);
        std::fputs("Mag data corrupted\n", stderr);
        return 0;
    }
    if (sceneState().quitRequested) return 0;
    run = new Run(app);
    emscripten_set_main_loop(iterate, 0, false);
    return 0;
}
