// The player's own input records: what the window and the input devices report, translated from SDL so
// that the shell above never sees an SDL type. Key codes are the virtual-key numbers the content and the
// key tables were written for.
#pragma once

#include <cstdint>
#include <string>

namespace quintora {

// Virtual-key codes. Keys without a code here arrive as kKeyOther.
enum : int {
    kKeyOther = 0,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,  // also keypad Enter
    kKeyShift = 16,  // either Shift
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyF11 = 122,
    kKeyF12 = 123,
};

enum class MouseButton { Left, Right, Middle, Other };

// The most one wheel event carries either way: the wheel message of the content's original platform
// holds its delta in a signed 16-bit word, 273 notches. A larger claim (a driver's or a script's) is
// clamped to it, so that one event never dispatches more than 273 Up or Down events.
inline constexpr int kMaxWheelDelta = 32767;

struct InputEvent {
    enum class Type {
        None,
        KeyDown,          // key: a held key repeats as further KeyDown records
        KeyUp,            // key
        MouseMove,        // x, y
        MouseDown,        // button, x, y; every press, double clicks included
        MouseUp,          // button, x, y
        Wheel,            // wheelDelta: 120 per notch, positive away from the user
        Quit,             // the session asks the program to end (also SIGINT and SIGTERM)
        CloseRequest,     // the window's close box
        Exposed,          // the window needs repainting
        Moved,            // the window moved
        Resized,          // the window's size changed
        Activated,        // the window gained the keyboard focus
        Shown,            // the window became visible (also: restored after being minimised)
        Hidden,           // the window was hidden or minimised
        MaximiseRequest,  // the user asked to maximise the window
        DeviceReset,      // the renderer lost its targets or its device and must restore them
        Screenshot,       // path: write the next drawn frame there as a PNG (scripted input only)
    };
    Type type = Type::None;
    int key = kKeyOther;
    MouseButton button = MouseButton::Other;
    int wheelDelta = 0;        // within kMaxWheelDelta either way
    bool wholeDevice = false;  // DeviceReset: the device itself was reset, not only its render targets
    // Pointer position in pixels of the window's drawable area.
    float x = 0;
    float y = 0;
    std::string path;
};

}  // namespace quintora
