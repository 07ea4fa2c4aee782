// Joystick 0 through the Gamepad API: the first connected gamepad, axes 0 to 2 and buttons 0 and 1.
// The browser reports a gamepad only after one of its buttons was pressed on the page, mostly after the
// magazine started, so the joystick counts as present wherever the API exists, and reads nothing until a
// gamepad is connected. Every gamepad reports its axes from -1 to 1, so one calibration fits them all.
#include "platform/Joystick.h"

#include <emscripten/emscripten.h>

namespace quintora {

namespace {

// Fills x, y, z (mapped from -1..1 to 0..65535) and the button bits of the first gamepad; 0 when none.
EM_JS(int, readGamepad, (std::uint32_t * out), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
        if (!pad || !pad.connected) continue;
        const axis = function(i) {
            return i < pad.axes.length ? Math.round((pad.axes[i] + 1) * 32767.5) : 0;
        };
        const pressed = function(i) {
            return i < pad.buttons.length && pad.buttons[i].pressed ? 1 : 0;
        };
        HEAPU32[out >> 2] = Math.min(65535, Math.max(0, axis(0)));
        HEAPU32[(out >> 2) + 1] = Math.min(65535, Math.max(0, axis(1)));
        HEAPU32[(out >> 2) + 2] = pad.axes.length > 2 ? Math.min(65535, Math.max(0, axis(2))) : 0;
        HEAPU32[(out >> 2) + 3] = pressed(0) | (pressed(1) << 1);
        return 1;
    }
    return 0;
});

EM_JS(int, gamepadApi, (), { return navigator.getGamepads ? 1 : 0; });

bool joystickOpen = false;

}  // namespace

bool openJoystick(JoystickCaps& caps) {
    joystickOpen = gamepadApi() != 0;
    if (joystickOpen) caps = JoystickCaps{0, 65535, 0, 65535};
    return joystickOpen;
}

bool readJoystick(JoystickPosition& position) {
    std::uint32_t reading[4] = {};
    if (!joystickOpen || readGamepad(reading) == 0) return false;
    position = JoystickPosition{reading[0], reading[1], reading[2], reading[3]};
    return true;
}

void closeJoystick() {
    joystickOpen = false;
}

}  // namespace quintora
