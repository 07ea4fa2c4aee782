// Message boxes through the system's own, owned by the player's window, echoed on standard error.
#include "platform/MessageBox.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <cstdio>

#include "platform/Platform.h"
#include "platform/Window.h"
#include "windows/WideText.h"

namespace quintora {

namespace {

HWND ownerOf(const Window* parent) {
    if (parent == nullptr || parent->handle() == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(parent->handle(), &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return info.info.win.window;
}

}  // namespace

void showMessageBox(const std::string& text, const std::string& caption, const Window* parent) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (headlessVideo()) return;
    MessageBoxW(ownerOf(parent), widen(text).c_str(), widen(caption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace quintora
