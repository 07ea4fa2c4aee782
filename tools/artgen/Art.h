// The player's own pictures: the launcher splash, the window icon, the mouse cursor and the demo
// magazine's cover, pages, buttons and gallery pictures. Deterministic: the same face gives the same
// pixels on every machine.
#pragma once

#include <string>

#include "Picture.h"

namespace artgen {

Picture splash(const std::string& fontFile);
// The icon, `size` pixels square; the window icon is the 32-pixel one.
Picture icon(int size = 32);
Picture cursor();
Picture cover(const std::string& fontFile);
Picture page(const std::string& fontFile, const std::string& title);
Picture button(const std::string& fontFile, const std::string& label);
// Gallery pictures 0, 1 and 2.
Picture galleryPicture(int which);

}  // namespace artgen
