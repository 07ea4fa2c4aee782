// Full screen with and without a window manager.
#include "platform/FullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quintora {

namespace {

// Marks a window that covers the display without SDL's full screen.
constexpr const char* kBorderlessCover = "quintora.borderless-cover";

}  // namespace

bool onBareXServer(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the caller's SDL version from this field, so it has to be filled
    // before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup asks only for an existing atom, so None means no client has created it on this
    // server and no window can carry the property.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    // Xlib reports Success for an absent property too, with a count of 0, so the status alone
    // would not prove a window manager.
    const bool managed = status == Success && data != nullptr && count == 1;
    if (data) XFree(data);
    return !managed;
#else
    (void)window;
    return false;
#endif
}

void setWindowFullScreen(SDL_Window* window, bool on) {
    if (!window) return;
    if (!on) {
        // The mark tells which form was entered, so that leaving undoes that one and not the
        // other.
        if (SDL_GetWindowData(window, kBorderlessCover)) {
            SDL_SetWindowData(window, kBorderlessCover, nullptr);
            SDL_SetWindowBordered(window, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
        return;
    }
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // When the display's index or bounds cannot be had, the SDL call at the end is used instead.
    if (onBareXServer(window) && display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_RaiseWindow(window);
        // The stored pointer is never followed; it only has to be non-null.
        SDL_SetWindowData(window, kBorderlessCover, window);
        return;
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool windowIsFullScreen(SDL_Window* window) {
    if (!window) return false;
    // The desktop flag includes SDL's plain full screen bit, so this test is true for that mode as
    // well.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
           SDL_GetWindowData(window, kBorderlessCover) != nullptr;
}

}  // namespace quintora
