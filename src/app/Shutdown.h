// The end of a run: everything acquired is released in a fixed order while the parts it relies on still
// exist, so that timers' end commands may still act on the scene, the sounds and the device.
#pragma once

#include "app/AppState.h"

namespace quintora {

// Kills the timers (running their end commands), destroys the Sprites of the last document load, frees
// the textures, the sound effects and the tracks, releases the device and shows the system cursor again.
void shutdownPresentation(AppState& app);

}  // namespace quintora
