// The player's own pictures: the launcher splash, the window icon and the mouse cursor. Deterministic: the
// same face gives the same pixels on every machine.
#pragma once

#include <string>

#include "Picture.h"

namespace artgen {

Picture splash(const std::string& fontFile);
Picture icon();
Picture cursor();

}  // namespace artgen
