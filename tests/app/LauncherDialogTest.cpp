// The launcher's choices from injected events: keyboard, mouse, maximise and closing.
#include <gtest/gtest.h>

#include <vector>

#include "app/LauncherDialog.h"

namespace quintora {
namespace {

using T = InputEvent::Type;
using Outcome = LauncherDialog::Outcome;
using Control = LauncherDialog::Control;

// Drives LauncherDialog through handle() alone, without a window, and checks the outcome and the
// two boxes it ends with. Mouse events take their coordinates from the dialog's own rectangles, so
// the cases still hold if the layout moves. Each case builds a new dialog, and so starts from the
// stored settings and the initial focus.
InputEvent key(int code, T type = T::KeyDown) {
    InputEvent e;
    e.type = type;
    e.key = code;
    return e;
}

// Aims at the centre of the rectangle; dx shifts the point sideways, so that a release can land
// away from the control that was pressed.
InputEvent mouse(T type, LauncherRect r, int dx = 0) {
    InputEvent e;
    e.type = type;
    e.button = MouseButton::Left;
    e.x = float(r.x + r.w / 2 + dx);
    e.y = float(r.y + r.h / 2);
    return e;
}

// A press and a release at the same point, since a press alone does not operate a control.
std::vector<InputEvent> click(Control c) {
    LauncherRect r = LauncherDialog::rectOf(c);
    return {mouse(T::MouseDown, r), mouse(T::MouseUp, r)};
}

InputEvent of(T type) {
    InputEvent e;
    e.type = type;
    return e;
}

// Focus starts on the start button, and Tab goes from there to Fullscreen and then Sound. That is
// why Space confirms at once, one Tab reaches Fullscreen, and Shift+Tab steps backwards from the
// button to Sound.
TEST(LauncherDialog, ChoicesFromEvents) {
    LauncherRect box = LauncherDialog::rectOf(Control::Sound);
    struct Case {
        const char* what;
        // The setting is stored as windowed but shown as Fullscreen, so the first box starts as
        // the inverse of this flag.
        bool windowed, useSound;  // the stored settings
        std::vector<InputEvent> events;
        Outcome outcome;  // after the last event
        bool fullscreenChecked, soundChecked;
    } cases[] = {
        {"boxes show the stored settings", false, true, {}, Outcome::Open, true, true},
        {"boxes show a stored window run", true, false, {}, Outcome::Open, false, false},
        {"Tab then Space toggles Fullscreen",
         false,
         true,
         {key(kKeyTab), key(kKeySpace)},
         Outcome::Open,
         false,
         true},
        {"two Tabs reach Sound",
         false,
         true,
         {key(kKeyTab), key(kKeyTab), key(kKeySpace)},
         Outcome::Open,
         true,
         false},
        {"Shift+Tab goes back to Sound",
         false,
         true,
         {key(kKeyShift), key(kKeyTab), key(kKeyShift, T::KeyUp), key(kKeySpace)},
         Outcome::Open,
         true,
         false},
        {"Space on the focused button confirms",
         false,
         true,
         {key(kKeySpace)},
         Outcome::Confirmed,
         true,
         true},
        {"Enter confirms from any focus",
         false,
         true,
         {key(kKeyTab), key(kKeyEnter)},
         Outcome::Confirmed,
         true,
         true},
        {"Escape does nothing", false, true, {key(kKeyEscape)}, Outcome::Open, true, true},
        {"a click on Sound toggles it", false, true, click(Control::Sound), Outcome::Open, true, false},
        {"a click on Fullscreen toggles it", false, true, click(Control::Fullscreen), Outcome::Open, false,
         true},
        {"press on Sound released outside is no click",
         false,
         true,
         {mouse(T::MouseDown, box), mouse(T::MouseUp, box, 400)},
         Outcome::Open,
         true,
         true},
        {"a click on the button confirms", true, true, click(Control::Start), Outcome::Confirmed, false,
         true},
        {"maximise checks Fullscreen", true, true, {of(T::MaximiseRequest)}, Outcome::Open, true, true},
        {"the close box closes", false, true, {of(T::CloseRequest)}, Outcome::Closed, true, true},
        {"a quit request closes", false, true, {of(T::Quit)}, Outcome::Closed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LauncherDialog dialog(c.windowed, c.useSound);
        Outcome outcome = Outcome::Open;
        // Only the last event's outcome is kept, and a row without events stays Open.
        for (const InputEvent& e : c.events) outcome = dialog.handle(e);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(dialog.fullscreenChecked(), c.fullscreenChecked);
        EXPECT_EQ(dialog.soundChecked(), c.soundChecked);
        EXPECT_EQ(dialog.windowed(), !c.fullscreenChecked);
        EXPECT_EQ(dialog.useSound(), c.soundChecked);
    }
}

// Taking the request also clears it: the first call after the maximise returns true and the next
// returns false, so one maximise cannot restore the window twice. A new dialog has no request
// waiting.
TEST(LauncherDialog, MaximiseAsksOnceForTheWindowToBeRestored) {
    LauncherDialog dialog(true, true);
    EXPECT_FALSE(dialog.takeRestoreRequest());
    dialog.handle(of(T::MaximiseRequest));
    EXPECT_TRUE(dialog.takeRestoreRequest());
    EXPECT_FALSE(dialog.takeRestoreRequest());
}

TEST(LauncherDialog, ControlsFitTheDialog) {
    for (LauncherRect r : {LauncherDialog::rectOf(Control::Fullscreen),
                           LauncherDialog::rectOf(Control::Sound), LauncherDialog::rectOf(Control::Start),
                           LauncherDialog::pictureRect(), LauncherDialog::progressRect()}) {
        EXPECT_GE(r.x, 0);
        // x + w is the first column past the control, so a control may end exactly at the dialog's
        // edge; the same goes for the height.
        EXPECT_LE(r.x + r.w, LauncherDialog::kWidth);
        EXPECT_LE(r.y + r.h, LauncherDialog::kHeight);
    }
}

}  // namespace
}  // namespace quintora
