// Input during the run: keys, mouse, wheel, window events and the joystick become item events, offered
// first to the keyboard target or straight to the drawn Items. Every event carries the current mousePos.
#pragma once

#include "app/AppState.h"
#include "platform/InputEvent.h"
#include "scene/Item.h"
#include "scene/Vec3.h"

namespace quintora {

// Handles one event of the run. Shift+F11 reloads the document through `reload` when it is given.
void handleRunEvent(AppState& app, const InputEvent& event, bool (*reload)() = nullptr);

// Offers `code` to submitTarget first and, when it does not handle it (or there is none), to the drawn
// Items. True when someone handled it.
bool keyDispatch(EventCode code);

// The joystick step with a position just read: directions beyond a quarter of the range from the centre
// repeat at every poll (horizontal before vertical), button changes send Submit/SubmitUp and
// Escape/EscapeUp. Everything goes to the drawn Items only.
void pollJoystick(AppState& app, const JoystickPosition& position);

// Sets the calibration from the axis limits: centre = (max + min) / 2, range = max - min.
void calibrateJoystick(AppState& app, const JoystickCaps& caps);

// Maps a point of the window's drawable area into document units, through the same scaling as the
// picture. False, leaving `point` unchanged, when the drawable area is zero-sized.
bool documentPointFromScreen(float x, float y, Vec3& point);

}  // namespace quintora
