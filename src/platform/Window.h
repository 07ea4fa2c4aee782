// The one window of the whole run: first the launcher, then the presentation. Only the window's SDL handle
// leaves this layer, as an opaque pointer for the graphics device.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace quintora {

// 32-bit ARGB pixels, row after row (pitch = width). Not owned.
struct ArgbImage {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window, centred on the display, with a drawable area of width x height pixels, fixed
    // size, with `icon` as its icon. The platform must be started. False when no window can be made.
    bool open(const char* title, int width, int height, const ArgbImage& icon);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // The SDL window for the renderer; null while closed.
    SDL_Window* handle() const { return window_; }

    // Makes the drawable area width x height pixels, keeping the window's centre where it was.
    void resizeAroundCentre(int width, int height);
    // Full screen on (the picture is scaled to fit by the renderer; FullScreen.h) or off.
    void setFullscreen(bool on);
    bool isFullscreen() const;
    // In a window, makes the drawable area exactly width x height pixels again when anything changed it;
    // true when it had to. Does nothing in full screen.
    bool keepDrawableSize(int width, int height);
    // Undoes a maximise: the window keeps its fixed size.
    void restore();
    void raise();

    // Size of the drawable area in pixels; false when it cannot be measured.
    bool drawableSize(int& width, int& height) const;
    // Converts a point in window coordinates (SDL's logical points) into drawable pixels.
    void toDrawable(float& x, float& y) const;

    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    int refreshRate() const;

    // The identifier SDL puts on this window's events.
    std::uint32_t id() const;

  private:
    SDL_Window* window_ = nullptr;
};

// Shows or hides the system mouse cursor over the window.
void showSystemCursor(bool shown);

}  // namespace quintora
