// The shell's part of the process-wide state: settings, the window, the launcher flag, the input state
// and the joystick calibration. The scene-wide members (lists, hovered item, keyboard target, mouse,
// redraw and quit requests) live in sceneState(), the graphics members in graphics().
#pragma once

#include <cstdint>

#include "platform/Joystick.h"
#include "platform/Window.h"

namespace quintora {

class Sprite;

struct JoystickPair {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct AppState {
    // The back buffer and the document space; never changed.
    int screenWidth = 1024;
    int screenHeight = 768;

    bool windowed = false;  // current mode: from the settings, the launcher, then F11
    bool useSound = true;
    bool launcherConfirmed = false;
    Window mainWindow;

    bool togglePending = false;     // F11 asked for a mode switch; the next drawn frame resets the device
    std::uint32_t linePattern = 0;  // the dash pattern last given to the line; 0 so the first frame draws
    bool shiftDown = false;
    int wheelAccumulator = 0;  // wheel units not yet turned into Up or Down events

    bool joystickPresent = false;
    JoystickCaps joystickCaps;
    JoystickPair joystickCentre;
    JoystickPair joystickRange;
    std::uint32_t joystickButtons = 0;  // the button bits of the previous poll
    JoystickPosition joystickPosition;

    // The mouse cursor, drawn last in every frame; owned by the first document load's allSprites list
    // only until that load empties it, so the process exit reclaims it.
    Sprite* cursorSprite = nullptr;
};

// The one instance; main thread only.
AppState& appState();

}  // namespace quintora
