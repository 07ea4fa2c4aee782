// The three messages that reach the user as a box: shown on the display when there is one, and always
// printed on standard error so that they are seen where no display can show a box.
#pragma once

#include <string>

namespace quintora {

class Window;

// Shows `text` with `caption` over `parent` (may be null) and waits until the user closes the box. With
// the dummy or offscreen video driver nothing could be seen or closed, so only the line is printed.
void showMessageBox(const std::string& text, const std::string& caption, const Window* parent);

}  // namespace quintora
