// Message boxes through SDL, echoed on standard error.
#include "platform/MessageBox.h"

#include <SDL.h>
#include <signal.h>

#include <cstdio>

#include "platform/Platform.h"
#include "platform/Window.h"

namespace quintora {

void showMessageBox(const std::string& text, const std::string& caption, const Window* parent) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (headlessVideo()) return;
    // SDL turns SIGINT and SIGTERM into a quit event, which nothing reads while the box waits: for as long
    // as it is up, the signals end the program as they would any other.
    struct sigaction ending {};
    ending.sa_handler = SIG_DFL;
    sigemptyset(&ending.sa_mask);
    struct sigaction interrupt {};
    struct sigaction terminate {};
    sigaction(SIGINT, &ending, &interrupt);
    sigaction(SIGTERM, &ending, &terminate);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                             parent ? parent->handle() : nullptr);
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
}

}  // namespace quintora
