// SDL's event queue translated into the player's input records, with scripted input replayed on top.
#include "platform/EventSource.h"

#include <SDL.h>

#include <cmath>
#include <deque>

#include "platform/Window.h"

namespace quintora {

namespace {

// Merges two streams of input into one: SDL's queue, translated event by event, and a script whose
// entries fall due on the clock. Real events go first; the script is consulted only once the queue
// is empty. Both streams pass through track(), so the remembered pointer position follows scripted
// moves as well as real ones. Positions from SDL are converted to drawable pixels on the way in,
// while scripted events are delivered with their coordinates as they stand. Keys without a code of
// their own are still reported, as kKeyOther.
int virtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyEnter;
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_PAGEUP:
            return kKeyPageUp;
        case SDLK_PAGEDOWN:
            return kKeyPageDown;
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_UP:
            return kKeyUp;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_DOWN:
            return kKeyDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kKeyShift;
        case SDLK_F11:
            return kKeyF11;
        case SDLK_F12:
            return kKeyF12;
        default:
            return kKeyOther;
    }
}

MouseButton mouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return MouseButton::Other;
    }
}

// SDL can report one resize by the user as both SIZE_CHANGED and RESIZED, so Resized may arrive
// twice for it. None marks an event the player has no use for; translate() drops it.
InputEvent::Type windowEventType(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            return InputEvent::Type::CloseRequest;
        case SDL_WINDOWEVENT_EXPOSED:
            return InputEvent::Type::Exposed;
        case SDL_WINDOWEVENT_MOVED:
            return InputEvent::Type::Moved;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return InputEvent::Type::Resized;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return InputEvent::Type::Activated;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            return InputEvent::Type::Shown;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            return InputEvent::Type::Hidden;
        case SDL_WINDOWEVENT_MAXIMIZED:
            return InputEvent::Type::MaximiseRequest;
        default:
            return InputEvent::Type::None;
    }
}

// Keeps the script as a queue whose front is the next event, with due_ the time at which that
// event may be delivered. due_ means nothing once the script is empty.
class WindowEventSource : public EventSource {
  public:
    WindowEventSource(const Window& window, std::vector<ScriptedEvent> script)
        : window_(window), script_(script.begin(), script.end()), due_(SDL_GetTicks64()) {
        int x = 0, y = 0;
        // Asks for the position at the start, so that pointer() has an answer before the mouse
        // first moves.
        SDL_GetMouseState(&x, &y);
        pointerX_ = static_cast<float>(x);
        pointerY_ = static_cast<float>(y);
        window_.toDrawable(pointerX_, pointerY_);
        if (!script_.empty()) due_ += script_.front().delay;
    }

    bool poll(InputEvent& event) override {
        SDL_Event raw;
        // Events that translate to nothing are skipped here, so false from poll() means that the
        // queue is drained and no scripted event is ready.
        while (SDL_PollEvent(&raw)) {
            if (translate(raw, event)) return track(event);
        }
        return takeScripted(event);
    }

    // Returns only with an event: this source never reports itself exhausted, and a caller leaves
    // its loop on an event such as Quit.
    bool wait(InputEvent& event) override {
        for (;;) {
            if (poll(event)) return true;
            // While a script is pending, wake up in time for its next event.
            SDL_Event raw;
            // SDL cannot wake up for a scripted event, so the wait is cut into slices: 5 ms while
            // a script is pending, which bounds how late its events come, and 100 ms otherwise. An
            // event taken here is already off the queue, so it must be translated at once; one
            // that translates to nothing just starts another round.
            if (SDL_WaitEventTimeout(&raw, script_.empty() ? 100 : 5) && translate(raw, event))
                return track(event);
        }
    }

    bool pointer(float& x, float& y) override {
        x = pointerX_;
        y = pointerY_;
        return true;
    }

  private:
    // Clears the record first, so no field survives from the previous event. When it returns false
    // the record may be partly filled and must not be used.
    bool translate(const SDL_Event& raw, InputEvent& event) const {
        event = InputEvent{};
        switch (raw.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.type = raw.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                event.key = virtualKey(raw.key.keysym.sym);
                return true;
            case SDL_MOUSEMOTION:
                event.type = InputEvent::Type::MouseMove;
                setPoint(event, raw.motion.x, raw.motion.y);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.type =
                    raw.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                event.button = mouseButton(raw.button.button);
                setPoint(event, raw.button.x, raw.button.y);
                return true;
            case SDL_MOUSEWHEEL: {
                float notches = raw.wheel.preciseY;
                // A flipped direction means that the system reports the turn reversed ("natural"
                // scrolling); negating it gives the same sign for the same turn under either
                // setting.
                if (raw.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                event.type = InputEvent::Type::Wheel;
                // NaN is no turn; the clamp keeps the conversion to int defined.
                const float units = std::isnan(notches) ? 0.0f : notches * 120.0f;
                const float most = static_cast<float>(kMaxWheelDelta);
                // One notch is 120 units, so a quarter notch from a fine wheel gives 30. A turn of
                // 0.004 notches gives 0.48, rounds to 0 and is dropped by the return below.
                event.wheelDelta = static_cast<int>(std::lround(std::fmax(-most, std::fmin(most, units))));
                return event.wheelDelta != 0;
            }
            case SDL_QUIT:
                event.type = InputEvent::Type::Quit;
                return true;
            case SDL_WINDOWEVENT:
                event.type = windowEventType(raw.window.event);
                return event.type != InputEvent::Type::None;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                event.type = InputEvent::Type::DeviceReset;
                // Losing the render targets costs only their contents, while losing the device
                // costs every texture; the flag tells the receiver how much to build again.
                event.wholeDevice = raw.type == SDL_RENDER_DEVICE_RESET;
                return true;
            default:
                return false;
        }
    }

    void setPoint(InputEvent& event, Sint32 x, Sint32 y) const {
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
        window_.toDrawable(event.x, event.y);
    }

    // Remembers the position of events that carry one. Others, such as keys and the wheel, leave x
    // and y at their defaults and must not move the pointer. It returns true so that callers can
    // end with it.
    bool track(const InputEvent& event) {
        using T = InputEvent::Type;
        if (event.type == T::MouseMove || event.type == T::MouseDown || event.type == T::MouseUp) {
            pointerX_ = event.x;
            pointerY_ = event.y;
        }
        return true;
    }

    bool takeScripted(InputEvent& event) {
        // A scripted move ends the caller's round of events: the frame drawn next places the pointer
        // and finds the item under it, so that a scripted press right after it lands where it moved.
        if (holdAfterMove_) {
            // Holds back one call only. After a move, the next call that finds SDL's queue empty
            // gets false, and the one after that may get the press.
            holdAfterMove_ = false;
            return false;
        }
        if (script_.empty() || SDL_GetTicks64() < due_) return false;
        event = script_.front().event;
        script_.pop_front();
        // With nothing left in the script there is nothing to hold back, so the flag stays clear
        // after the last event.
        holdAfterMove_ = event.type == InputEvent::Type::MouseMove && !script_.empty();
        // The delay counts from the actual delivery, not from the planned time, so a slow frame
        // shifts the rest: if an event due at 100 ms is taken at 130, one with delay 50 falls due
        // at 180, not 150.
        if (!script_.empty()) due_ = SDL_GetTicks64() + script_.front().delay;
        return track(event);
    }

    const Window& window_;
    std::deque<ScriptedEvent> script_;
    Uint64 due_;
    float pointerX_ = 0;
    float pointerY_ = 0;
    bool holdAfterMove_ = false;
};

}  // namespace

std::unique_ptr<EventSource> makeWindowEventSource(const Window& window, std::vector<ScriptedEvent> script) {
    return std::make_unique<WindowEventSource>(window, std::move(script));
}

}  // namespace quintora
