// The SDL window: creation with its icon, size and full-screen changes.
#include "platform/Window.h"

#include <SDL.h>

#include <string>

#include "platform/FullScreen.h"

namespace quintora {

namespace {

// SDL's OpenGL renderers need a window made for OpenGL and recreate any other window they are given,
// which costs time and maps the window a second time; so the window is made for the renderer that SDL
// will choose: the one the hint names, else the first one SDL knows.
bool rendererNeedsOpenGl() {
    std::string name;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info{};
    if (hint && *hint) {
        name = hint;
    } else if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name) {
        name = info.name;
    }
    return SDL_strncasecmp(name.c_str(), "opengl", 6) == 0;
}

}  // namespace

Window::~Window() {
    close();
}

bool Window::open(const char* title, int width, int height, const ArgbImage& icon) {
    close();
    const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (rendererNeedsOpenGl()) {
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags | SDL_WINDOW_OPENGL);
    }
    // Where OpenGL cannot be had, the renderer falls back to one that needs no OpenGL window.
    if (!window_) {
        window_ =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!window_) return false;
    if (icon.pixels && icon.width > 0 && icon.height > 0) {
        // SDL only reads the pixels while setting the icon, so the surface may wrap the caller's array.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.width,
                                               icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }
    return true;
}

void Window::close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void Window::resizeAroundCentre(int width, int height) {
    if (!window_) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    int cx = x + w / 2, cy = y + h / 2;
    SDL_SetWindowSize(window_, width, height);
    int nx = cx - width / 2, ny = cy - height / 2;
    SDL_SetWindowPosition(window_, nx > 0 ? nx : 0, ny > 0 ? ny : 0);
}

void Window::setFullscreen(bool on) {
    setWindowFullScreen(window_, on);
}

bool Window::isFullscreen() const {
    return windowIsFullScreen(window_);
}

bool Window::keepDrawableSize(int width, int height) {
    if (!window_ || isFullscreen()) return false;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (pw == width && ph == height) return false;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
    // On a scaled display the window is measured in points; ask for the size that gives those pixels.
    int targetW = pw > 0 ? width * w / pw : width;
    int targetH = ph > 0 ? height * h / ph : height;
    SDL_SetWindowSize(window_, targetW, targetH);
    SDL_RaiseWindow(window_);
    return true;
}

void Window::restore() {
    if (window_) SDL_RestoreWindow(window_);
}

void Window::raise() {
    if (window_) SDL_RaiseWindow(window_);
}

bool Window::drawableSize(int& width, int& height) const {
    if (!window_) return false;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    return true;
}

void Window::toDrawable(float& x, float& y) const {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (w > 0 && h > 0) {
        x = x * static_cast<float>(pw) / static_cast<float>(w);
        y = y * static_cast<float>(ph) / static_cast<float>(h);
    }
}

int Window::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

std::uint32_t Window::id() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void showSystemCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace quintora
