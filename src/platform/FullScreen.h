// Full screen for the one window. Where a window manager runs, SDL's desktop full screen asks it to cover
// the display; a bare X server (a kiosk started by xinit) has nobody to ask, so there the window itself
// becomes borderless and as large as the display, at its origin. Only the gfx and platform layers call
// these, with the SDL window the renderer draws into.
#pragma once

struct SDL_Window;

namespace quintora {

// Covers the display the window is on (on), or gives the window back its border (off); the caller then
// sizes and places the window.
void setWindowFullScreen(SDL_Window* window, bool on);

// True while the window covers the display in either form.
bool windowIsFullScreen(SDL_Window* window);

// True when the window is on an X server that no window manager looks after.
bool onBareXServer(SDL_Window* window);

}  // namespace quintora
