// The launcher: the splash picture, the check boxes "Fullscreen" and "Sound" and the default button
// "Quintora!", drawn into the one window before the presentation starts. This class is the dialog's
// behaviour and layout; LauncherView draws it.
#pragma once

#include "platform/InputEvent.h"

namespace quintora {

// A rectangle in launcher pixels.
struct LauncherRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class LauncherDialog {
  public:
    // The dialog is laid out in dialog units of 1.5 px across and 1.625 px down.
    static constexpr int kWidth = 327;
    static constexpr int kHeight = 366;

    enum class Control { Fullscreen, Sound, Start };
    enum class Outcome { Open, Confirmed, Closed };

    // The check boxes start from the stored settings: "Fullscreen" checked means not windowed.
    LauncherDialog(bool windowed, bool useSound);

    // Applies one event. Tab (Shift+Tab back) moves the focus, Space toggles the focused box or presses
    // the focused button, Enter confirms, a click (press and release on one control) toggles or confirms,
    // a maximise request checks "Fullscreen" and asks for the window to be restored, and closing the
    // window or the session closes the dialog. Escape does nothing.
    Outcome handle(const InputEvent& event);

    bool windowed() const { return !fullscreenChecked_; }
    bool useSound() const { return soundChecked_; }
    bool fullscreenChecked() const { return fullscreenChecked_; }
    bool soundChecked() const { return soundChecked_; }
    Control focus() const { return focus_; }
    // True while the left button that went down on `control` is still held.
    bool pressed(Control control) const { return pressed_ && pressedControl_ == control; }
    // True once after a maximise request: the caller restores the window.
    bool takeRestoreRequest();

    static LauncherRect rectOf(Control control);
    static LauncherRect pictureRect();
    static LauncherRect progressRect();

  private:
    Outcome activate(Control control);

    bool fullscreenChecked_;
    bool soundChecked_;
    Control focus_ = Control::Start;  // the default button holds the focus at first
    bool shiftDown_ = false;
    bool pressed_ = false;
    Control pressedControl_ = Control::Start;
    bool restoreRequested_ = false;
};

}  // namespace quintora
