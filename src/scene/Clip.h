// The clip stack: nested clipping Items push their boxes while their children draw. A pushed rectangle
// replaces the one in force (it is not intersected with it), and popping restores the one below.
#pragma once

#include "gfx/GraphicsDevice.h"

namespace quintora {

// Pushes `rect` (back-buffer pixels) onto sceneState().clipStack and makes it the device's scissor
// rectangle; the first push switches the scissor test on.
void pushClip(PixelRect rect);

// Pops the top rectangle; the scissor test goes off when the stack becomes empty, otherwise the new top is
// in force again. Popping an empty stack does nothing.
void popClip();

}  // namespace quintora
