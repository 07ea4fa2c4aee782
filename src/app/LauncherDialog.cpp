// The launcher's behaviour: focus, check boxes, confirmation and closing.
#include "app/LauncherDialog.h"

namespace quintora {

namespace {

// Dialog units to launcher pixels.
LauncherRect units(int x, int y, int w, int h) {
    // Multiplies before dividing, so fractions are cut only once, towards zero: units(7, 195, 76,
    // 15) gives x 10, y 316, w 114, h 24.
    return LauncherRect{x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

// The focus order of Tab. It must list the controls in the order of the enum, because handle()
// uses the enum's value as an index into it.
constexpr LauncherDialog::Control kOrder[] = {LauncherDialog::Control::Fullscreen,
                                              LauncherDialog::Control::Sound, LauncherDialog::Control::Start};

}  // namespace

LauncherDialog::LauncherDialog(bool windowed, bool useSound)
    : fullscreenChecked_(!windowed), soundChecked_(useSound) {}

LauncherRect LauncherDialog::rectOf(Control control) {
    switch (control) {
        case Control::Fullscreen:
            return units(7, 195, 76, 15);
        case Control::Sound:
            return units(7, 211, 76, 11);
        case Control::Start:
            break;
    }
    return units(129, 197, 85, 25);
}

LauncherRect LauncherDialog::pictureRect() {
    return units(0, 1, 218, 192);
}

LauncherRect LauncherDialog::progressRect() {
    return units(3, 195, 209, 6);
}

// Reading the request also clears it, so one maximise request is answered once.
bool LauncherDialog::takeRestoreRequest() {
    bool requested = restoreRequested_;
    restoreRequested_ = false;
    return requested;
}

// Shared by Space and a completed click. Start changes no state; it only ends the dialog with
// Confirmed.
LauncherDialog::Outcome LauncherDialog::activate(Control control) {
    switch (control) {
        case Control::Fullscreen:
            fullscreenChecked_ = !fullscreenChecked_;
            return Outcome::Open;
        case Control::Sound:
            soundChecked_ = !soundChecked_;
            return Outcome::Open;
        case Control::Start:
            break;
    }
    return Outcome::Confirmed;
}

LauncherDialog::Outcome LauncherDialog::handle(const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::KeyDown:
            if (event.key == kKeyShift) shiftDown_ = true;
            // Enter confirms whatever has the focus, while Space acts on the focused control.
            if (event.key == kKeyEnter) return Outcome::Confirmed;
            if (event.key == kKeySpace) return activate(focus_);
            if (event.key == kKeyTab) {
                // Going back one place is going forward two in a ring of three: from Fullscreen
                // (0) Shift+Tab gives 2, Start, and from Start a plain Tab gives 3 % 3 = 0,
                // Fullscreen. This keeps the index from going negative.
                int index = static_cast<int>(focus_) + (shiftDown_ ? 2 : 1);
                focus_ = kOrder[index % 3];
            }
            return Outcome::Open;
        case T::KeyUp:
            if (event.key == kKeyShift) shiftDown_ = false;
            return Outcome::Open;
        case T::MouseDown:
            if (event.button != MouseButton::Left) return Outcome::Open;
            // The rectangles do not overlap, so at most one control takes the press. Pressing only
            // arms the control and moves the focus; nothing toggles until the release.
            for (Control control : kOrder) {
                if (rectOf(control).contains(event.x, event.y)) {
                    pressed_ = true;
                    pressedControl_ = control;
                    focus_ = control;
                }
            }
            return Outcome::Open;
        case T::MouseUp: {
            if (event.button != MouseButton::Left || !pressed_) return Outcome::Open;
            // Cleared before the position is tested, so a release elsewhere cancels the press and
            // the control is no longer drawn as pressed.
            pressed_ = false;
            // Like any button, a press only counts when it is also released over the same control.
            if (rectOf(pressedControl_).contains(event.x, event.y)) return activate(pressedControl_);
            return Outcome::Open;
        }
        case T::MaximiseRequest:
            // The maximise box is a shortcut for "Fullscreen"; the window itself keeps its size.
            fullscreenChecked_ = true;
            // Stays set until takeRestoreRequest() collects it.
            restoreRequested_ = true;
            return Outcome::Open;
        case T::Quit:
        case T::CloseRequest:
            return Outcome::Closed;
        default:
            return Outcome::Open;
    }
}

}  // namespace quintora
