// The run branch of input handling.
#include "app/InputTranslation.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/GraphicsDevice.h"
#include "scene/Command.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

void handleKeyDown(AppState& app, int key, bool (*reload)()) {
    SceneState& scene = sceneState();
    switch (key) {
        case kKeyEnter:
            keyDispatch(kSubmit);
            scene.submitTarget = nullptr;
            break;
        case kKeyEscape:
        case kKeyBackspace:
            scene.submitTarget = nullptr;
            dispatchToDrawn(kEscape);
            break;
        case kKeyPageDown:
            keyDispatch(kPgDn);
            break;
        case kKeyPageUp:
            keyDispatch(kPgUp);
            break;
        case kKeyDown:
            keyDispatch(kDown);
            break;
        case kKeyUp:
            keyDispatch(kUp);
            break;
        case kKeyLeft:
            keyDispatch(kLeft);
            break;
        case kKeyRight:
            keyDispatch(kRight);
            break;
        case kKeyShift:
            app.shiftDown = true;
            break;
        case kKeyF11:
            scene.redrawNeeded = true;
            if (app.shiftDown) {
                if (reload) reload();
            } else {
                // The switch itself waits for the next drawn frame, which resets the device; the setting
                // on disk stays as the launcher stored it.
                app.windowed = !app.windowed;
                app.togglePending = true;
            }
            break;
        case kKeyF12:
            if (app.shiftDown) {
                scene.redrawNeeded = true;
                scene.highlightAll = !scene.highlightAll;
            }
            keyDispatch(kPgUp);
            break;
        default:
            break;
    }
}

void handleKeyUp(AppState& app, int key) {
    switch (key) {
        case kKeyEnter:
            dispatchToDrawn(kSubmitUp);
            break;
        case kKeyEscape:
        case kKeyBackspace:
            dispatchToDrawn(kEscapeUp);
            break;
        case kKeyShift:
            app.shiftDown = false;
            break;
        default:
            break;
    }
}

void handleButton(MouseButton button, bool pressed) {
    Item* hovered = sceneState().hoveredItem;
    if (!hovered) return;
    if (button == MouseButton::Left)
        hovered->handleEvent(pressed ? kSubmit : kSubmitUp, sceneState().mousePos);
    if (button == MouseButton::Right)
        hovered->handleEvent(pressed ? kEscape : kEscapeUp, sceneState().mousePos);
}

void handleWheel(AppState& app, int delta) {
    sceneState().submitTarget = nullptr;
    // Within the bound the accumulator (at most one notch either way between events) cannot overflow.
    app.wheelAccumulator += std::clamp(delta, -kMaxWheelDelta, kMaxWheelDelta);
    // Strict comparisons: a total of exactly one notch stays charged, so the first notch of a turn from
    // rest only charges the accumulator.
    while (app.wheelAccumulator < -120) {
        app.wheelAccumulator += 120;
        dispatchToDrawn(kDown);
    }
    while (app.wheelAccumulator > 120) {
        app.wheelAccumulator -= 120;
        dispatchToDrawn(kUp);
    }
}

}  // namespace

void handleRunEvent(AppState& app, const InputEvent& event, bool (*reload)()) {
    SceneState& scene = sceneState();
    using T = InputEvent::Type;
    switch (event.type) {
        case T::KeyDown: {
            const ReaderInput reader;
            handleKeyDown(app, event.key, reload);
            break;
        }
        case T::KeyUp: {
            const ReaderInput reader;
            handleKeyUp(app, event.key);
            break;
        }
        case T::MouseMove:
            scene.submitTarget = nullptr;
            scene.redrawNeeded = true;
            break;
        case T::MouseDown:
        case T::MouseUp: {
            const ReaderInput reader;
            handleButton(event.button, event.type == T::MouseDown);
            break;
        }
        case T::Wheel: {
            const ReaderInput reader;
            handleWheel(app, event.wheelDelta);
            break;
        }
        case T::Quit:
        case T::CloseRequest:
            scene.quitRequested = true;
            break;
        case T::MaximiseRequest:
            // The presentation window has a fixed size; the message step restores it.
            app.mainWindow.restore();
            scene.redrawNeeded = true;
            break;
        case T::DeviceReset:
            // The next drawn frame sees the device as waiting for a reset and restores it.
            graphics().notifyRenderReset(event.wholeDevice);
            scene.redrawNeeded = true;
            break;
        case T::Exposed:
        case T::Moved:
        case T::Resized:
        case T::Activated:
        case T::Shown:
            scene.redrawNeeded = true;
            break;
        case T::Hidden:      // the frame loop stops drawing until the window is shown again
        case T::Screenshot:  // the frame loop's own business
        case T::None:
            break;
    }
}

bool keyDispatch(EventCode code) {
    SceneState& scene = sceneState();
    if (scene.submitTarget && scene.submitTarget->handleEvent(code, scene.mousePos)) return true;
    return dispatchToDrawn(code);
}

void calibrateJoystick(AppState& app, const JoystickCaps& caps) {
    app.joystickCaps = caps;
    app.joystickCentre = {(caps.xMax + caps.xMin) / 2, (caps.yMax + caps.yMin) / 2};
    app.joystickRange = {caps.xMax - caps.xMin, caps.yMax - caps.yMin};
}

void pollJoystick(AppState& app, const JoystickPosition& position) {
    app.joystickPosition = position;
    std::int32_t dx = static_cast<std::int32_t>(position.x - app.joystickCentre.x);
    std::int32_t dy = static_cast<std::int32_t>(position.y - app.joystickCentre.y);
    std::int32_t quarterX = static_cast<std::int32_t>(app.joystickRange.x) / 4;
    std::int32_t quarterY = static_cast<std::int32_t>(app.joystickRange.y) / 4;
    // Widened so that the magnitude of the most negative difference is representable.
    if (std::llabs(static_cast<long long>(dx)) > quarterX) dispatchToDrawn(dx > 0 ? kRight : kLeft);
    if (std::llabs(static_cast<long long>(dy)) > quarterY) dispatchToDrawn(dy < 0 ? kUp : kDown);
    std::uint32_t changed = position.buttons ^ app.joystickButtons;
    if (changed & 1u) dispatchToDrawn((position.buttons & 1u) ? kSubmit : kSubmitUp);
    if (changed & 2u) dispatchToDrawn((position.buttons & 2u) ? kEscape : kEscapeUp);
    app.joystickButtons = position.buttons;
}

bool documentPointFromScreen(float x, float y, Vec3& point) {
    float docX = point.x, docY = point.y;
    if (!graphics().windowToDocument(x, y, docX, docY)) return false;
    point = Vec3{docX, docY, 0};
    return true;
}

}  // namespace quintora
