// The frame loop's iteration.
#include "app/FrameLoop.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "app/InputTranslation.h"
#include "audio/Playlist.h"
#include "gfx/GraphicsDevice.h"
#include "platform/Joystick.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "scene/Sprite.h"
#include "timers/TimerList.h"

namespace quintora {

namespace {

constexpr std::int32_t kFramePeriod = 33;      // ms a pair of idle iterations takes, with one sleep
constexpr std::int32_t kJoystickPeriod = 140;  // ms between joystick polls

// The keyboard target is outlined where it is drawn; a new one chosen since the last frame is outlined by
// the next frame just the same.
bool targetDrawn(const SceneState& scene) {
    const auto& drawn = scene.drawnItems;
    return scene.submitTarget && std::find(drawn.begin(), drawn.end(), scene.submitTarget) != drawn.end();
}

}  // namespace

std::uint32_t dashPattern(std::uint32_t t) {
    int a = static_cast<int>(((t * 7u) >> 12) & 31u);
    int b = static_cast<int>((t >> 7) & 31u);
    return std::rotl(0x0F0F0F0Fu, a) | std::rotl(0x000FFFFFu, b);
}

FrameLoop::FrameLoop(AppState& app, Clock& clock, EventSource& events, std::uint32_t startTime,
                     bool (*reload)())
    : app_(app), clock_(clock), events_(events), reload_(reload), previous_(startTime) {}

FrameReport FrameLoop::step() {
    FrameReport report;
    SceneState& scene = sceneState();

    // The reading comes before the sleep, so frameTime spans the whole previous iteration, its sleep
    // included: with little work, iterations alternate between one that sleeps and one that does not.
    std::uint32_t t = clock_.now();
    report.frameTime = static_cast<std::int32_t>(t - previous_);
    previous_ = t;
    if (report.frameTime >= 0 && report.frameTime < kFramePeriod) {
        report.sleptMs = static_cast<std::uint32_t>(kFramePeriod - report.frameTime);
        clock_.sleep(report.sleptMs);
    }

    handleEvents();
    if (hook_) hook_->afterEvents(t);

    joystickTimer_ += report.frameTime;
    if (joystickTimer_ > 0) {
        joystickTimer_ -= kJoystickPeriod;
        JoystickPosition position = app_.joystickPosition;
        if (app_.joystickPresent && readJoystick(position)) pollJoystick(app_, position);
    }

    advanceMusic();
    report.timerStep = report.frameTime * 0.001;
    timerList().advance(report.timerStep);

    // The pattern is kept current in every iteration, so whichever frame draws next shows the pattern
    // its clock reading gives. A still page without outlines is not redrawn for a new pattern: the
    // picture would come out the same, and a redraw of the whole page is the bulk of an idle run's cost.
    const bool firstFrame = app_.linePattern == 0;
    std::uint32_t pattern = dashPattern(t);
    bool patternChanged = pattern != app_.linePattern;
    if (patternChanged) {
        if (graphics().dashLine) graphics().dashLine->setPattern(pattern);
        app_.linePattern = pattern;
    }
    bool draw = firstFrame || scene.redrawNeeded || (patternChanged && outlineOnScreen());
    if (!draw) return report;
    report.walked = true;
    // A hidden window shows nothing, but the document still sees the frame: the walk that lists the drawn
    // Items (events go to them) and the hover test run as when it is shown. Being shown asks for a frame.
    if (!visible_) {
        walkScene();
        return report;
    }
    report.drawn = true;
    drawFrame();
    return report;
}

void FrameLoop::run() {
    while (!sceneState().quitRequested) step();
}

bool FrameLoop::outlineOnScreen() const {
    const SceneState& scene = sceneState();
    return outlineDrawn_ || scene.highlightAll || targetDrawn(scene);
}

void FrameLoop::handleEvents() {
    InputEvent event;
    while (events_.poll(event)) {
        if (event.type == InputEvent::Type::Hidden) visible_ = false;
        if (event.type == InputEvent::Type::Shown) visible_ = true;
        if (event.type == InputEvent::Type::Screenshot) {
            screenshotPath_ = event.path;
            sceneState().redrawNeeded = true;
            continue;
        }
        handleRunEvent(app_, event, reload_);
        // A window run keeps its drawable area at the document size whatever changed it.
        if (app_.windowed) app_.mainWindow.keepDrawableSize(app_.screenWidth, app_.screenHeight);
    }
}

void FrameLoop::walkScene() {
    SceneState& scene = sceneState();
    scene.redrawNeeded = false;
    drawScene(false);
    sceneWalked();
}

void FrameLoop::sceneWalked() {
    SceneState& scene = sceneState();
    outlineDrawn_ = scene.highlightAll || targetDrawn(scene);
    float x = 0, y = 0;
    if (events_.pointer(x, y)) {
        // A zero-sized drawable area leaves mousePos where it was; the hover test still runs.
        documentPointFromScreen(x, y, scene.mousePos);
        if (app_.cursorSprite) app_.cursorSprite->pos = scene.mousePos;
        updateHover();
    }
}

void FrameLoop::drawFrame() {
    SceneState& scene = sceneState();
    GraphicsDevice& device = graphics();
    scene.redrawNeeded = false;

    if (app_.togglePending) {
        if (device.reset(app_.windowed)) device.onDeviceReset();
        app_.togglePending = false;
    }

    switch (device.testCooperativeLevel()) {
        case DeviceState::Lost:
            device.onDeviceLost();
            return;
        case DeviceState::NotReset:
            device.onDeviceLost();
            if (!device.reset(app_.windowed)) return;
            device.onDeviceReset();
            break;
        case DeviceState::Ready:
            break;
    }

    if (device.clearFrame(0xFF000000u) && device.beginScene()) {
        drawScene(true);
        if (hook_) hook_->drawOverlay();
        sceneWalked();
        if (app_.cursorSprite) app_.cursorSprite->draw(true, nullptr);
        device.endScene();
        if (!screenshotPath_.empty()) {
            if (!device.saveBackBuffer(screenshotPath_))
                std::fprintf(stderr, "Screenshot: cannot write %s\n", screenshotPath_.c_str());
            screenshotPath_.clear();
        }
    }
    device.presentFrame();
}

}  // namespace quintora
