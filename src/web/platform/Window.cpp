// The page's canvas as the one window. Its drawable area is the canvas's 1024 x 768 drawing buffer,
// whatever size the page shows it at, so there is never anything to keep or restore; full screen is the
// browser's full-screen API on the canvas, which the browser grants only during a user gesture.
#include "platform/Window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace quintora {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr std::uint32_t kCanvasWindowId = 1;

EM_JS(void, setCanvasCursor, (int shown), { Module.canvas.style.cursor = shown ? "default" : "none"; });

}  // namespace

Window::~Window() = default;

bool Window::open(const char* title, int width, int height, const ArgbImage& icon) {
    emscripten_set_window_title(title);
    return emscripten_set_canvas_element_size(kCanvas, width, height) == EMSCRIPTEN_RESULT_SUCCESS;
}

void Window::close() {}

void Window::resizeAroundCentre(int width, int height) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
}

void Window::setFullscreen(bool on) {
    if (on) {
        // The browser grants full screen only while it handles an input event, and the frame loop switches
        // after the event that asked for it: the request waits for the next event (the release of F11).
        EmscriptenFullscreenStrategy strategy{};
        strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
        strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
        strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        emscripten_request_fullscreen_strategy(kCanvas, 1, &strategy);
    } else {
        emscripten_exit_fullscreen();
    }
}

bool Window::isFullscreen() const {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

bool Window::keepDrawableSize(int width, int height) {
    return false;
}

void Window::restore() {}

void Window::raise() {}

bool Window::drawableSize(int& width, int& height) const {
    return emscripten_get_canvas_element_size(kCanvas, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS;
}

void Window::toDrawable(float& x, float& y) const {}

std::uint32_t Window::id() const {
    return kCanvasWindowId;
}

void showSystemCursor(bool shown) {
    setCanvasCursor(shown ? 1 : 0);
}

}  // namespace quintora
