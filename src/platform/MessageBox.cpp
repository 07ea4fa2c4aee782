// Message boxes through SDL, echoed on standard error.
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Platform.h"
#include "platform/Window.h"

namespace quintora {

void showMessageBox(const std::string& text, const std::string& caption, const Window* parent) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (headlessVideo()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                             parent ? parent->handle() : nullptr);
}

}  // namespace quintora
