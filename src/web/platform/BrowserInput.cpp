// The DOM's legacy key codes are the virtual-key numbers the content was written for, so the keys the
// player knows pass through as they are; the page keeps them (no scrolling, no browser shortcut), F11
// too, whose switch the player makes itself through the full-screen API.
#include "web/platform/BrowserInput.h"

#include <emscripten/html5.h>

namespace quintora {

namespace {

constexpr const char* kCanvas = "#canvas";

// Unlisted codes collapse into kKeyOther, which onKey also uses to decide which keys stay with the
// browser.
int virtualKey(unsigned long keyCode) {
    switch (keyCode) {
        case kKeyBackspace:
        case kKeyTab:
        case kKeyEnter:
        case kKeyShift:
        case kKeyEscape:
        case kKeySpace:
        case kKeyPageUp:
        case kKeyPageDown:
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown:
        case kKeyF11:
        case kKeyF12:
            return static_cast<int>(keyCode);
        default:
            return kKeyOther;
    }
}

// The DOM counts the middle button as 1 and the right one as 2.
MouseButton mouseButton(unsigned short button) {
    switch (button) {
        case 0:
            return MouseButton::Left;
        case 1:
            return MouseButton::Middle;
        case 2:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}

// CSS pixels relative to the canvas into canvas pixels.
void toCanvasPixels(long cssX, long cssY, float& x, float& y) {
    // The zeros matter when the CSS size cannot be read: the position then passes through
    // unscaled. Otherwise a canvas 1024 wide shown at 512 CSS pixels turns x 100 into 200.
    double cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    x = cssWidth > 0 ? static_cast<float>(cssX * width / cssWidth) : static_cast<float>(cssX);
    y = cssHeight > 0 ? static_cast<float>(cssY * height / cssHeight) : static_cast<float>(cssY);
}

// A true result makes Emscripten prevent the browser's default action. Other keys are queued as
// well, but keep their browser meaning.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* key, void* user) {
    auto* input = static_cast<BrowserInput*>(user);
    InputEvent event;
    event.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.key = virtualKey(key->keyCode);
    input->push(event);
    return event.key != kKeyOther;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* mouse, void* user) {
    auto* input = static_cast<BrowserInput*>(user);
    InputEvent event;
    toCanvasPixels(mouse->targetX, mouse->targetY, event.x, event.y);
    // Recorded at arrival, so pointer() can already be ahead of the mouse events still waiting in
    // the queue.
    input->movePointer(event.x, event.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        event.type = InputEvent::Type::MouseMove;
    } else {
        event.type =
            type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        // Set for presses and releases only: the DOM reports button 0 during a move, which would
        // read as Left.
        event.button = mouseButton(mouse->button);
    }
    input->push(event);
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// 120 per notch away from the user; the DOM's deltaY grows towards the user, by lines or by pixels.
EM_BOOL onWheel(int type, const EmscriptenWheelEvent* wheel, void* user) {
    constexpr double kPixelsPerNotch = 100;
    // One notch is 100 pixels, 3 lines or, in the remaining mode, one page.
    const double notches = wheel->deltaMode == DOM_DELTA_PIXEL  ? wheel->deltaY / kPixelsPerNotch
                           : wheel->deltaMode == DOM_DELTA_LINE ? wheel->deltaY / 3
                                                                : wheel->deltaY;
    InputEvent event;
    event.type = InputEvent::Type::Wheel;
    // A deltaY of 50 pixels gives -60. The cast truncates, so half a pixel (-0.6) becomes 0 and is
    // dropped, not carried over to the next event.
    event.wheelDelta = static_cast<int>(-notches * 120);
    if (event.wheelDelta != 0) static_cast<BrowserInput*>(user)->push(event);
    // Handled even when nothing was queued, so the page does not scroll under the canvas.
    return EM_TRUE;
}

}  // namespace

// Keys are taken from the window so that the canvas needs no focus. The callbacks hold this
// object's address, and Emscripten keeps one handler per target and event, so a second instance
// would take over the first one's events.
BrowserInput::BrowserInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, onWheel);
}

// A null callback unregisters the handler; without this, a later event would push into a destroyed
// object. The target and event must match those of the constructor.
BrowserInput::~BrowserInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
}

// Takes the oldest event first, and leaves the argument untouched when the queue is empty.
bool BrowserInput::poll(InputEvent& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

// Can return false at once, so a caller must take that as nothing yet.
bool BrowserInput::wait(InputEvent& event) {
    return poll(event);
}

// Until the first mouse event on the canvas there is no position, and x and y are left as they
// were.
bool BrowserInput::pointer(float& x, float& y) {
    if (!pointerKnown_) return false;
    x = pointerX_;
    y = pointerY_;
    return true;
}

// Nothing is merged or dropped here: the queue grows until poll empties it.
void BrowserInput::push(const InputEvent& event) {
    queue_.push_back(event);
}

void BrowserInput::movePointer(float x, float y) {
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
}

}  // namespace quintora
