// Joystick 0 through SDL, with its readings mapped to unsigned 16-bit axis values.
#include "platform/Joystick.h"

#include <SDL.h>

namespace quintora {

namespace {

SDL_Joystick* openStick = nullptr;

std::uint32_t axisValue(SDL_Joystick* stick, int axis) {
    if (axis >= SDL_JoystickNumAxes(stick)) return 0;
    return static_cast<std::uint32_t>(SDL_JoystickGetAxis(stick, axis) + 32768);
}

}  // namespace

bool openJoystick(JoystickCaps& caps) {
    closeJoystick();
    // The stick is read whether or not the window has the keyboard focus, as the poll expects; SDL would
    // otherwise freeze its readings while no window is focused (always so on the headless drivers).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_NumJoysticks() < 1) return false;
    openStick = SDL_JoystickOpen(0);
    if (!openStick) return false;
    caps = JoystickCaps{0, 65535, 0, 65535};
    return true;
}

bool readJoystick(JoystickPosition& position) {
    if (!openStick) return false;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(openStick)) return false;
    position.x = axisValue(openStick, 0);
    position.y = axisValue(openStick, 1);
    position.z = axisValue(openStick, 2);
    position.buttons = 0;
    for (int button = 0; button < 2 && button < SDL_JoystickNumButtons(openStick); ++button) {
        if (SDL_JoystickGetButton(openStick, button)) position.buttons |= 1u << button;
    }
    return true;
}

void closeJoystick() {
    if (openStick) SDL_JoystickClose(openStick);
    openStick = nullptr;
}

}  // namespace quintora
