// The SDL window: creation with its icon, size and full-screen changes.
#include "platform/Window.h"

#include <SDL.h>

namespace quintora {

Window::~Window() {
    close();
}

bool Window::open(const char* title, int width, int height, const ArgbImage& icon) {
    close();
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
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
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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

std::uint32_t Window::id() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void showSystemCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace quintora
