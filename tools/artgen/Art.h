// The player's own pictures: the launcher splash, the window icon and the mouse cursor. Deterministic: the
// same face gives the same pixels on every machine.
#pragma once

#include <string>

#include "Picture.h"

namespace artgen {

Picture splash(const std::string& fontFile);
// The icon, `size` pixels square; the window icon is the 32-pixel one.
Picture icon(int size = 32);
Picture cursor();

}  // namespace artgen
