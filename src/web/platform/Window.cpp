// The page's canvas as the one window. Its drawable area is the canvas's drawing buffer: the launcher's
// size first, then the page's 1024 x 768 whatever size the page shows it at, so there is never anything to
// keep or restore. Full screen is the browser's full-screen API on the element that holds the canvas and
// the launcher's overlay, so that the loading screen shows there too; the page's style scales the canvas
// to the screen with the aspect kept, bars black.
#include "platform/Window.h"

#include <emscripten/emscripten.h>

namespace quintora {

namespace {

constexpr std::uint32_t kCanvasWindowId = 1;
// The presentation's size: a full-screen window is this large, as the page's screen is.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

EM_JS(void, setCanvasCursor, (int shown), { Module.canvas.style.cursor = shown ? "default" : "none"; });

// Setting a canvas's size clears it, even to the same size, so only a change is made. Any other size than
// the page's is shown at its own size in CSS pixels (the launcher's dialog).
EM_JS(void, sizeCanvas, (int width, int height, int pageWidth, int pageHeight), {
    const canvas = Module.canvas;
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    canvas.classList.toggle("dialog", width != pageWidth || height != pageHeight);
});

EM_JS(int, canvasWidth, (), { return Module.canvas.width; });
EM_JS(int, canvasHeight, (), { return Module.canvas.height; });

// The browser grants full screen only during a user gesture, and the player switches in the frame after
// the event that asked for it: a refused request is made again at the next key or button release.
EM_JS(void, requestFullScreen, (), {
    const screen = document.getElementById("screen");
    const retry = function() {
        window.removeEventListener("keyup", retry, true);
        window.removeEventListener("pointerup", retry, true);
        if (!document.fullscreenElement) screen.requestFullscreen().catch(function(){});
    };
    screen.requestFullscreen().catch(function() {
        window.addEventListener("keyup", retry, true);
        window.addEventListener("pointerup", retry, true);
    });
});

EM_JS(void, leaveFullScreen, (), {
    if (document.fullscreenElement) document.exitFullscreen().catch(function(){});
});

EM_JS(int, fullScreenShown, (), { return document.fullscreenElement ? 1 : 0; });

}  // namespace

Window::~Window() = default;

bool Window::open(const char* title, int width, int height, const ArgbImage& icon) {
    emscripten_set_window_title(title);
    sizeCanvas(width, height, kPageWidth, kPageHeight);
    return true;
}

void Window::close() {}

void Window::resizeAroundCentre(int width, int height) {
    sizeCanvas(width, height, kPageWidth, kPageHeight);
}

void Window::setFullscreen(bool on) {
    if (on) {
        sizeCanvas(kPageWidth, kPageHeight, kPageWidth, kPageHeight);
        requestFullScreen();
    } else {
        leaveFullScreen();
    }
}

bool Window::isFullscreen() const {
    return fullScreenShown() != 0;
}

bool Window::keepDrawableSize(int width, int height) {
    return false;
}

void Window::restore() {}

void Window::raise() {}

bool Window::drawableSize(int& width, int& height) const {
    width = canvasWidth();
    height = canvasHeight();
    return true;
}

void Window::toDrawable(float& x, float& y) const {}

std::uint32_t Window::id() const {
    return kCanvasWindowId;
}

void showSystemCursor(bool shown) {
    setCanvasCursor(shown ? 1 : 0);
}

}  // namespace quintora
