// Joystick 0, opened once at start-up: its axis limits and its position and buttons on demand.
#pragma once

#include <cstdint>

namespace quintora {

// The axis limits the position readings use: both axes run from 0 to 65535.
struct JoystickCaps {
    std::uint32_t xMin = 0;
    std::uint32_t xMax = 0;
    std::uint32_t yMin = 0;
    std::uint32_t yMax = 0;
};

struct JoystickPosition {
    std::uint32_t x = 0;        // axis 0 mapped from -32768..32767 to 0..65535
    std::uint32_t y = 0;        // axis 1, the same way
    std::uint32_t z = 0;        // axis 2 when the stick has one, else 0
    std::uint32_t buttons = 0;  // button 0 is bit 0, button 1 is bit 1
};

// Opens joystick 0 and fills `caps`; false when there is none. Later calls reopen it. The platform must
// be started.
bool openJoystick(JoystickCaps& caps);

// Reads the open joystick; false (leaving `position`) when none is open or it went away.
bool readJoystick(JoystickPosition& position);

// Closes the joystick opened by openJoystick, if any.
void closeJoystick();

}  // namespace quintora
