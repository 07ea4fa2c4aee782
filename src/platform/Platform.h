// Starting and stopping the platform services (video, events, joystick) that everything else in
// src/platform relies on.
#pragma once

#include <string>

namespace quintora {

// Starts SDL's video, event and joystick services. False, with a one-line reason in `whyNot`, when no
// display can be shown: SDL quietly falls back to an invisible driver where no display opens, so the
// offscreen and dummy drivers count as a display only when SDL_VIDEODRIVER names them.
bool startPlatform(std::string& whyNot);

// Stops what startPlatform started. Safe to call when it failed.
void stopPlatform();

// True when the running video driver shows nothing (dummy or offscreen): message boxes then only print.
bool headlessVideo();

}  // namespace quintora
