// What the fuzz targets share: a headless graphics device, the player's own command set, a small fixed
// scene to run commands over, and the bytes of one input as a file (the loaders read files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quintora::fuzz {

// Once per process: the dummy video driver's software renderer as the graphics device, the working
// directory a fresh temporary folder (the "magazine" Execute is confined to), the opener /bin/true, and
// every built-in command registered as at start-up.
void startHeadlessPlayer();

// startHeadlessPlayer, then a fresh second of command time: the budget that command lines share per
// second would otherwise leave most inputs of a busy second running nothing.
void beginInput();

// Replaces the scene with a fixed one: a root "menu" with the children "a" and "b" ("b" clips), a text
// visual "page" and a hidden root "other", and the macros "Twice" and "Both".
void buildFixedScene();

// Runs the timers for a few frames, draws a frame and drops the scene and its timers.
void settleAndClear();

// Writes the input to `name` in the working directory and returns the name.
std::string writeInput(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace quintora::fuzz
