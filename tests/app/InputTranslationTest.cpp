// Input during the run, delivered to real Items: who receives each key, click, wheel turn and joystick
// change, and what happens to the keyboard target.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "AppFixture.h"
#include "app/InputTranslation.h"
#include "script/CommandRegistry.h"
#include "script/MacroEngine.h"
#include "script/WorkBudget.h"
#include "timers/TimerCommands.h"
#include "timers/TimerList.h"

namespace quintora::apptest {
namespace {

using T = InputEvent::Type;

// Feeds hand-built events to handleRunEvent and pollJoystick and compares the handler calls that
// the items recorded in runs(), in order, with what each case expects. An entry gives the item's
// name, then the event, with a plus sign when the item was set to handle it: "T:submit" followed
// by "B:+submit" is an offer one item declined and the next one took. Table rows share one app and
// one scene, so the loops put back what earlier rows changed. The joystick rows differ, because
// each builds on the button state left by the row before.
InputEvent keyEvent(int code, T type = T::KeyDown) {
    InputEvent e;
    e.type = type;
    e.key = code;
    return e;
}

InputEvent button(MouseButton which, T type = T::MouseDown) {
    InputEvent e;
    e.type = type;
    e.button = which;
    return e;
}

InputEvent wheel(int delta) {
    InputEvent e;
    e.type = T::Wheel;
    e.wheelDelta = delta;
    return e;
}

InputEvent of(T type) {
    InputEvent e;
    e.type = type;
    return e;
}

class InputTranslation : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        target = item("T");
        top = item("B");
        below = item("C");
        // The target is left out of the drawn items on purpose: a "T:" entry can then only come
        // from the submitTarget path. The front of the list is asked first, so B is offered an
        // event before C.
        sceneState().drawnItems = {top, below};
    }
    Item* target = nullptr;
    Item* top = nullptr;
    Item* below = nullptr;
};

// An offer stops at the first item that handles it. Enter and the page keys start with the target
// if there is one, while Escape and the key releases go straight to the drawn items. Enter, Escape
// and the mouse leave no target behind, whoever handled the event; the page keys and the releases
// keep it.
TEST_F(InputTranslation, KeysReachTargetThenDrawnItems) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        // The flags say whether a target is set before the events, and whether T and B handle what
        // they are offered.
        bool withTarget, targetHandles, topHandles;
        std::vector<std::string> runs;
        bool targetAfter;
    } cases[] = {
        {"Enter handled by the target goes nowhere else",
         {keyEvent(kKeyEnter)},
         true,
         true,
         true,
         {"T:+submit"},
         false},
        {"Enter the target declines goes on to the drawn items",
         {keyEvent(kKeyEnter)},
         true,
         false,
         true,
         {"T:submit", "B:+submit"},
         false},
        {"Enter nobody handles still clears the target",
         {keyEvent(kKeyEnter)},
         true,
         false,
         false,
         {"T:submit", "B:submit", "C:submit"},
         false},
        {"Escape skips the target path", {keyEvent(kKeyEscape)}, true, true, true, {"B:+escape"}, false},
        {"Backspace is Escape", {keyEvent(kKeyBackspace)}, true, true, true, {"B:+escape"}, false},
        {"Enter's release goes to the drawn items only",
         {keyEvent(kKeyEnter, T::KeyUp)},
         true,
         true,
         true,
         {"B:+submitup"},
         true},
        {"Escape's release", {keyEvent(kKeyEscape, T::KeyUp)}, true, true, true, {"B:+escapeup"}, true},
        {"Page Down", {keyEvent(kKeyPageDown)}, true, true, true, {"T:+pgdn"}, true},
        {"Page Up", {keyEvent(kKeyPageUp)}, false, true, true, {"B:+pgup"}, false},
        {"F12 is Page Up", {keyEvent(kKeyF12)}, true, true, true, {"T:+pgup"}, true},
        {"arrows",
         {keyEvent(kKeyUp), keyEvent(kKeyDown), keyEvent(kKeyLeft), keyEvent(kKeyRight)},
         false,
         true,
         true,
         {"B:+up", "B:+down", "B:+left", "B:+right"},
         false},
        {"other keys send nothing",
         {keyEvent(kKeyOther), keyEvent(kKeyTab), keyEvent(kKeyUp, T::KeyUp)},
         true,
         true,
         true,
         {},
         true},
        {"moving the mouse clears the target", {of(T::MouseMove)}, true, true, true, {}, false},
        {"the wheel clears the target", {wheel(10)}, true, true, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs().clear();
        handles(target, c.targetHandles);
        handles(top, c.topHandles);
        // C declines in every row, so a "C:" entry appears only where B declined as well and the
        // search reached the end of the list.
        handles(below, false);
        // Set again for each row, because many of the events clear it.
        sceneState().submitTarget = c.withTarget ? target : nullptr;
        for (const InputEvent& e : c.events) handleRunEvent(app, e);
        EXPECT_EQ(runs(), c.runs);
        EXPECT_EQ(sceneState().submitTarget != nullptr, c.targetAfter);
    }
}

TEST_F(InputTranslation, ButtonsGoToTheHoveredItemOnly) {
    handles(top, true);
    handleRunEvent(app, button(MouseButton::Left));
    EXPECT_TRUE(runs().empty()) << "a click with nothing under the cursor sends nothing";

    sceneState().hoveredItem = below;
    // B would handle a click and C does not, so any fall-through would show up as a "B:+submit"
    // entry.
    handles(below, false);
    // Six events give five entries: the middle button sends nothing.
    for (InputEvent e :
         {button(MouseButton::Left), button(MouseButton::Left), button(MouseButton::Left, T::MouseUp),
          button(MouseButton::Right), button(MouseButton::Right, T::MouseUp), button(MouseButton::Middle)}) {
        handleRunEvent(app, e);
    }
    // Both presses of a double click count; an unhandled click does not fall through to other items.
    EXPECT_EQ(runs(),
              (std::vector<std::string>{"C:submit", "C:submit", "C:submitup", "C:escape", "C:escapeup"}));
}

// A delta is added to the accumulator, and 120 is taken off for each command only while the total
// is beyond 120 in either direction. A single notch therefore just charges it. With 360 the total
// goes to 240 and then 120, sending two ups and stopping there; 60 and 61 make 121, which sends
// one up and leaves 1.
TEST_F(InputTranslation, WheelChargesBeforeItScrolls) {
    handles(top, true);
    struct Case {
        std::vector<int> deltas;
        std::vector<std::string> runs;
        int left;
    } cases[] = {
        {{120}, {}, 120},
        {{120, 120}, {"B:+up"}, 120},
        {{240}, {"B:+up"}, 120},
        {{360}, {"B:+up", "B:+up"}, 120},
        {{-120, -120}, {"B:+down"}, -120},
        {{120, -120}, {}, 0},
        {{60, 61}, {"B:+up"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltas.size());
        runs().clear();
        // The accumulator lives in the app and outlasts an event, so the charge left by one row
        // would otherwise count towards the next.
        app.wheelAccumulator = 0;
        for (int d : c.deltas) handleRunEvent(app, wheel(d));
        EXPECT_EQ(runs(), c.runs);
        EXPECT_EQ(app.wheelAccumulator, c.left);
    }
}

// A driver or a script may claim any delta: one event is clamped to what a wheel message can carry
// (273 notches), and deltas at the int limits, one after another, never overflow the accumulator.
TEST_F(InputTranslation, HugeWheelDeltasAreClampedToOneWheelMessage) {
    // The clamp is 32767 either way, which is 273 * 120 + 7, hence 273 commands and 7 left over.
    // In the last row the 7 from the first event joins -32767 to make -32760. That gives 272
    // downs, not 273, because the final -120 is not beyond the threshold and stays as charge.
    handles(top, true);
    const struct {
        std::vector<int> deltas;
        std::size_t ups, downs;
        int left;
    } cases[] = {
        {{INT_MAX}, 273, 0, 7},
        {{INT_MAX, INT_MAX}, 546, 0, 14},
        {{INT_MIN}, 0, 273, -7},
        {{INT_MAX, INT_MIN}, 273, 272, -120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deltas.front());
        runs().clear();
        app.wheelAccumulator = 0;
        for (int d : c.deltas) handleRunEvent(app, wheel(d));
        EXPECT_EQ(static_cast<std::size_t>(std::count(runs().begin(), runs().end(), "B:+up")), c.ups);
        EXPECT_EQ(static_cast<std::size_t>(std::count(runs().begin(), runs().end(), "B:+down")), c.downs);
        EXPECT_EQ(app.wheelAccumulator, c.left);
    }
}

bool reloadCalled = false;
bool recordReload() {
    reloadCalled = true;
    return true;
}

// The engine's time share read from a clock that the flood's own commands move, 5 us each.
double floodSeconds = 0;
double floodClock() {
    return floodSeconds;
}
int ticks = 0;
// Returns true on every call and moves the work clock on, so running ticks is what uses up the
// time share.
bool tick(std::string, Vec3, Item*) {
    floodSeconds += 5e-6;
    return ++ticks > 0;
}
int keysHandled = 0;
// Unlike tick, this leaves the clock alone, so handling a key costs nothing from the time share.
bool key(std::string, Vec3, Item*) {
    return ++keysHandled > 0;
}

// Eight timers at full speed spend the second's time share within two frames; the reader's key presses
// in the frames after that are handled, every one, while the timers' lines stay cut.
TEST_F(InputTranslation, EveryKeyOfTheReaderIsHandledDuringATimerFlood) {
    floodSeconds = 100;
    setWorkClock(&floodClock);
    commandRegistry() = CommandRegistry{};
    commandRegistry().add("", nullptr);
    commandRegistry().add("SetTimer", &commands::SetTimer);
    commandRegistry().add("Tick", &tick);
    commandRegistry().add("Key", &key);
    installCommandEngine();
    for (int t = 0; t < 8; ++t)
        runCommandLine("SetTimer flood" + std::to_string(t) + " 0 100000000 Tick", {}, nullptr);
    // With no target set, the Right key goes to the first drawn item, whose handler is this
    // command line.
    top->onRight = "Key";
    ticks = 0;
    keysHandled = 0;
    ::testing::internal::CaptureStderr();
    // Each frame runs the timers first and then delivers the key, so a press always arrives after
    // that frame's flood. Frames 2 to 8 send one each, which makes the seven expected below.
    for (int frame = 0; frame < 9; ++frame) {
        timerList().advance(0.033);
        floodSeconds += 0.001;
        if (frame >= 2) handleRunEvent(app, keyEvent(kKeyRight));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(keysHandled, 7);
    // Nine advances that each ran up to the cap would give nine times this constant, so staying
    // under three times shows that most of the flood never ran.
    EXPECT_LT(ticks, 3 * kMaxAllTicksPerAdvance) << "the flood was cut";
    EXPECT_NE(said.find("Command line stopped at \"Tick\""), std::string::npos) << said;
    // Timers, registry and work clock are shared by the whole process, so they are put back for
    // the tests that follow. The checks above are EXPECTs, so this is reached even when one of
    // them fails.
    timerList().discardAll();
    commandRegistry() = CommandRegistry{};
    setWorkClock(nullptr);
}

TEST_F(InputTranslation, ProgramKeys) {
    handles(top, true);
    app.windowed = false;
    // Cleared first, so that the check below proves F11 itself asked for the redraw.
    sceneState().redrawNeeded = false;
    handleRunEvent(app, keyEvent(kKeyF11), recordReload);
    EXPECT_TRUE(app.windowed);
    EXPECT_TRUE(app.togglePending);
    EXPECT_TRUE(sceneState().redrawNeeded);
    EXPECT_FALSE(reloadCalled);

    app.togglePending = false;
    // Shift is tracked through its own events: it counts as held from here until the KeyUp further
    // down, across both F11 and F12.
    handleRunEvent(app, keyEvent(kKeyShift), recordReload);
    handleRunEvent(app, keyEvent(kKeyF11), recordReload);
    EXPECT_TRUE(reloadCalled);
    EXPECT_TRUE(app.windowed) << "Shift+F11 reloads and does not switch";
    EXPECT_FALSE(app.togglePending);

    handleRunEvent(app, keyEvent(kKeyF12));
    EXPECT_TRUE(sceneState().highlightAll);
    handleRunEvent(app, keyEvent(kKeyF12));
    EXPECT_FALSE(sceneState().highlightAll);
    handleRunEvent(app, keyEvent(kKeyShift, T::KeyUp));
    handleRunEvent(app, keyEvent(kKeyF12));
    EXPECT_FALSE(sceneState().highlightAll) << "F12 without Shift leaves the view";
    // F12 sends Page Up on each of its three presses, with or without Shift, while F11 and Shift
    // leave no entry.
    EXPECT_EQ(runs(), (std::vector<std::string>{"B:+pgup", "B:+pgup", "B:+pgup"}));
}

TEST_F(InputTranslation, WindowEventsAskForRedrawAndCloseEndsTheRun) {
    for (T type : {T::Exposed, T::Moved, T::Resized, T::Activated, T::Shown}) {
        sceneState().redrawNeeded = false;
        handleRunEvent(app, of(type));
        EXPECT_TRUE(sceneState().redrawNeeded) << int(type);
    }
    for (T type : {T::CloseRequest, T::Quit}) {
        sceneState().quitRequested = false;
        handleRunEvent(app, of(type));
        EXPECT_TRUE(sceneState().quitRequested) << int(type);
    }
}

TEST_F(InputTranslation, JoystickDeadZoneAndButtonEdges) {
    handles(top, true);
    // The centre is the midpoint rounded down, (0 + 65535) / 2 = 32767. The table's positions are
    // built on these values, hence the ASSERTs.
    calibrateJoystick(app, JoystickCaps{0, 65535, 0, 65535});
    ASSERT_EQ(app.joystickCentre.x, 32767u);
    ASSERT_EQ(app.joystickRange.x, 65535u);
    // T is not a drawn item, so if the joystick used the target a "T:" entry would appear.
    sceneState().submitTarget = target;
    // The dead zone is a quarter of the range, 65535 / 4 = 16383, with its edge included: x =
    // 49150 is still at rest and 49151 is right.
    const std::uint32_t c = 32767, q = 65535 / 4;
    // The order of the rows matters, because buttons are compared with the previous poll. Holding
    // bit 1 sends nothing more, and going from 1 to 2 releases the first button and presses the
    // second in one poll, with submitup before escape.
    struct Case {
        JoystickPosition position;
        std::vector<std::string> runs;
    } cases[] = {
        {{c, c, 0, 0}, {}},
        {{c + q, c - q, 0, 0}, {}},
        {{c + q + 1, c, 0, 0}, {"B:+right"}},
        {{c - q - 1, c, 0, 0}, {"B:+left"}},
        {{c, c - q - 1, 0, 0}, {"B:+up"}},
        {{65535, 65535, 0, 0}, {"B:+right", "B:+down"}},
        {{c, c, 0, 1}, {"B:+submit"}},
        {{c, c, 0, 1}, {}},
        {{c, c, 0, 2}, {"B:+submitup", "B:+escape"}},
        {{c, c, 0, 0}, {"B:+escapeup"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message()
                     << row.position.x << "," << row.position.y << " b" << row.position.buttons);
        runs().clear();
        pollJoystick(app, row.position);
        EXPECT_EQ(runs(), row.runs);
    }
    EXPECT_EQ(sceneState().submitTarget, target) << "the joystick never uses or changes the target";
}

}  // namespace
}  // namespace quintora::apptest
