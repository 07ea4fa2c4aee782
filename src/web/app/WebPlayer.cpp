// The player in a browser tab: the page has written the magazine's files into /magazine and decoded its
// pictures; this builds the scene from the document there and runs the frame loop as a browser main
// loop. Each callback returns to the browser at once; where the desktop loop would sleep, the callbacks
// until the wake-up time do nothing, so the iterations, the timer steps and the dash pattern follow the
// desktop loop's pacing.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "gfx/GraphicsDevice.h"
#include "scene/SceneCommands.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "script/CommandRegistry.h"
#include "script/DocumentLoader.h"
#include "script/MacroEngine.h"
#include "timers/TimerList.h"

namespace quintora {
namespace {

constexpr std::int32_t kFramePeriod = 33;  // ms a pair of idle iterations takes, with one sleep
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

std::uint32_t clockNow() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

// The desktop loop's dash pattern for clock reading `t`.
std::uint32_t dashPattern(std::uint32_t t) {
    const int a = static_cast<int>(((t * 7u) >> 12) & 31u);
    const int b = static_cast<int>((t >> 7) & 31u);
    return std::rotl(0x0F0F0F0Fu, a) | std::rotl(0x000FFFFFu, b);
}

struct LoopState {
    std::uint32_t previous = 0;
    std::uint32_t linePattern = 0;
    bool asleep = false;
    std::uint32_t wakeAt = 0;
    std::uint32_t reading = 0;  // the clock reading of the iteration that went to sleep
    std::int32_t frameTime = 0;
};

LoopState loop;

void drawFrame() {
    GraphicsDevice& device = graphics();
    sceneState().redrawNeeded = false;
    if (device.clearFrame(0xFF000000u) && device.beginScene()) {
        drawScene();
        device.endScene();
    }
    device.presentFrame();
}

void iterate() {
    const std::uint32_t t = clockNow();
    if (!loop.asleep) {
        loop.reading = t;
        loop.frameTime = static_cast<std::int32_t>(t - loop.previous);
        loop.previous = t;
        if (loop.frameTime >= 0 && loop.frameTime < kFramePeriod) {
            loop.asleep = true;
            loop.wakeAt = t + static_cast<std::uint32_t>(kFramePeriod - loop.frameTime);
        }
    }
    if (loop.asleep) {
        if (static_cast<std::int32_t>(t - loop.wakeAt) < 0) return;
        loop.asleep = false;
    }

    timerList().advance(loop.frameTime * 0.001);
    const std::uint32_t pattern = dashPattern(loop.reading);
    if (pattern != loop.linePattern) {
        if (graphics().dashLine) graphics().dashLine->setPattern(pattern);
        loop.linePattern = pattern;
    } else if (!sceneState().redrawNeeded) {
        return;
    }
    drawFrame();
    if (sceneState().quitRequested) emscripten_cancel_main_loop();
}

void registerCommands() {
    StartupCommands commands;
    commands.activate = commands::Activate;
    commands.activateSingle = commands::ActivateSingle;
    commands.hide = commands::Hide;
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
    GraphicsDevice& device = graphics();
    if (!device.createDevice(nullptr, kScreenWidth, kScreenHeight, false, 16, 32, true, 0, 1)) {
        std::fputs("D3D init failed!\n", stderr);
        return 1;
    }
    device.createObjects();
    registerCommands();
    loadDocument();
    loop.previous = clockNow();
    emscripten_set_main_loop(iterate, 0, false);
    return 0;
}
