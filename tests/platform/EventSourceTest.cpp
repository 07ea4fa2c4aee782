// SDL events pushed into the real queue come out of the window's event source as the player's records.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/EventSource.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace quintora {
namespace {

using T = InputEvent::Type;

// Feeds hand-built SDL events through a live SDL queue and checks the records that poll, wait and
// pointer give back. SetUp starts the platform, opens a window and empties the queue before it
// makes the source, so a test begins without leftover events. Keyboard, mouse and window tests
// stamp a raw event with the window's id and hand it to through(). The two scripted tests make a
// second source over the same window, with timed events in place of pushed ones. The final test
// stays outside the fixture because it must call startPlatform itself, under a changed
// environment.
class EventSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(startPlatform(why)) << why;
        ASSERT_TRUE(window.open("Quintora", 1024, 768, ArgbImage{}));
        // Opening a window queues events of its own. Pumping brings them into the queue first so
        // that the flush removes them; otherwise the first through() could return one of those
        // instead of the event it pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        source = makeWindowEventSource(window, {});
    }
    void TearDown() override {
        // The source was made from the window and the window needs the running platform, so
        // teardown goes in the reverse order of SetUp.
        source.reset();
        window.close();
        stopPlatform();
    }
    // Pushes `raw` and returns the one record it becomes (type None when it becomes nothing). SDL ends a
    // poll pass at the events it pumped itself, so an event pushed after that shows on the next poll.
    InputEvent through(SDL_Event raw) {
        // SDL copies the event into its queue, so the local `raw` need not outlive this call.
        SDL_PushEvent(&raw);
        InputEvent event;
        if (source->poll(event) || source->poll(event)) return event;
        return InputEvent{};
    }
    // Fields that are not set here, such as the scancode, stay zero, so the code a test expects
    // has to come from the keysym alone.
    SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event raw{};
        raw.type = type;
        raw.key.windowID = window.id();
        raw.key.keysym.sym = sym;
        raw.key.repeat = repeat;
        return raw;
    }
    Window window;
    std::unique_ptr<EventSource> source;
};

// The expected numbers are Windows virtual-key codes, so two SDL keys can share one: both Enter
// keys give 13 and both Shift keys give 16. The letter a gives code 0 but must still arrive as a
// KeyDown and a KeyUp.
TEST_F(EventSourceTest, KeysBecomeVirtualKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        int code;
    } cases[] = {
        {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34}, {SDLK_LEFT, 37},     {SDLK_UP, 38},     {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
        {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},   {SDLK_F11, 122},   {SDLK_F12, 123},     {SDLK_TAB, 9},
        {SDLK_SPACE, 32},    {SDLK_a, 0},
    };
    for (const Case& c : cases) {
        InputEvent down = through(key(SDL_KEYDOWN, c.sym));
        EXPECT_EQ(down.type, T::KeyDown) << c.sym;
        EXPECT_EQ(down.key, c.code) << c.sym;
        InputEvent up = through(key(SDL_KEYUP, c.sym));
        EXPECT_EQ(up.type, T::KeyUp) << c.sym;
        EXPECT_EQ(up.key, c.code) << c.sym;
    }
}

TEST_F(EventSourceTest, KeyRepeatIsAnotherPress) {
    InputEvent repeat = through(key(SDL_KEYDOWN, SDLK_DOWN, 1));
    EXPECT_EQ(repeat.type, T::KeyDown);
    EXPECT_EQ(repeat.key, kKeyDown);
}

TEST_F(EventSourceTest, EveryMousePressIsReportedAndMovesThePointer) {
    // SDL numbers the presses of a multiple click in `clicks`. The second and third must come out
    // as plain MouseDown records too, not be swallowed or given another type.
    for (Uint8 clicks : {1, 2, 3}) {
        SDL_Event raw{};
        raw.type = SDL_MOUSEBUTTONDOWN;
        raw.button.windowID = window.id();
        raw.button.button = SDL_BUTTON_LEFT;
        raw.button.clicks = clicks;
        raw.button.x = 100 + clicks;
        raw.button.y = 50;
        InputEvent press = through(raw);
        EXPECT_EQ(press.type, T::MouseDown) << int(clicks);
        EXPECT_EQ(press.button, MouseButton::Left);
    }
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = window.id();
    move.motion.x = 300;
    move.motion.y = 400;
    InputEvent moved = through(move);
    EXPECT_EQ(moved.type, T::MouseMove);
    float x = 0, y = 0;
    // The last press was at 103, 50, so a pointer at 300, 400 can only come from the motion event.
    ASSERT_TRUE(source->pointer(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
}

TEST_F(EventSourceTest, WheelGives120PerNotchWithSdlsSign) {
    // The delta is preciseY times 120, negated when the direction is flipped: 0.5 gives 60 and a
    // flipped 1 gives -120. The row with 3e7 would give 3.6e9, more than a 32-bit int holds, so it
    // must stop at the limit with its sign already turned.
    struct Case {
        float preciseY;
        Uint32 direction;
        int delta;
    } cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-1, SDL_MOUSEWHEEL_NORMAL, -120},
        {2, SDL_MOUSEWHEEL_NORMAL, 240},
        {0.5f, SDL_MOUSEWHEEL_NORMAL, 60},
        {1, SDL_MOUSEWHEEL_FLIPPED, -120},
        // A driver's wild claim comes as one wheel message's most, never as an undefined conversion.
        {1e30f, SDL_MOUSEWHEEL_NORMAL, kMaxWheelDelta},
        {-1e30f, SDL_MOUSEWHEEL_NORMAL, -kMaxWheelDelta},
        {3e7f, SDL_MOUSEWHEEL_FLIPPED, -kMaxWheelDelta},
    };
    for (const Case& c : cases) {
        SDL_Event raw{};
        raw.type = SDL_MOUSEWHEEL;
        raw.wheel.windowID = window.id();
        // Casting 1e30 to Sint32 would be undefined, so the whole-notch field is clamped first.
        // For 0.5 it becomes 0, which means the expected 60 can only come from preciseY.
        raw.wheel.y = static_cast<Sint32>(std::clamp(c.preciseY, -1e6f, 1e6f));
        raw.wheel.preciseY = c.preciseY;
        raw.wheel.direction = c.direction;
        InputEvent wheel = through(raw);
        EXPECT_EQ(wheel.type, T::Wheel) << c.preciseY;
        EXPECT_EQ(wheel.wheelDelta, c.delta) << c.preciseY;
    }
}

TEST_F(EventSourceTest, WindowAndSessionEvents) {
    // Shown and restored fold into one record type, as do hidden and minimized. Losing the focus
    // yields no record, so through() finds nothing in two polls and returns its empty InputEvent.
    struct Case {
        Uint8 windowEvent;
        T type;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, T::CloseRequest},
        {SDL_WINDOWEVENT_EXPOSED, T::Exposed},
        {SDL_WINDOWEVENT_MOVED, T::Moved},
        {SDL_WINDOWEVENT_SIZE_CHANGED, T::Resized},
        {SDL_WINDOWEVENT_FOCUS_GAINED, T::Activated},
        {SDL_WINDOWEVENT_MAXIMIZED, T::MaximiseRequest},
        {SDL_WINDOWEVENT_SHOWN, T::Shown},
        {SDL_WINDOWEVENT_RESTORED, T::Shown},
        {SDL_WINDOWEVENT_HIDDEN, T::Hidden},
        {SDL_WINDOWEVENT_MINIMIZED, T::Hidden},
        {SDL_WINDOWEVENT_FOCUS_LOST, T::None},
    };
    for (const Case& c : cases) {
        SDL_Event raw{};
        raw.type = SDL_WINDOWEVENT;
        raw.window.windowID = window.id();
        raw.window.event = c.windowEvent;
        EXPECT_EQ(through(raw).type, c.type) << int(c.windowEvent);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(through(quit).type, T::Quit);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    InputEvent deviceReset = through(reset);
    EXPECT_EQ(deviceReset.type, T::DeviceReset);
    // SDL sends this event when the graphics device was lost and its textures must be made again,
    // so the record has to carry this flag as well as its type.
    EXPECT_TRUE(deviceReset.wholeDevice);
}

TEST_F(EventSourceTest, ScriptedEventsComeAfterTheirDelay) {
    InputEvent enter;
    enter.type = T::KeyDown;
    enter.key = kKeyEnter;
    // The first event is due at once and the second only after 60 ms. The first poll therefore
    // gives one record, the next gives none, and wait() has to block until the second falls due.
    auto scripted = makeWindowEventSource(window, {{0, enter}, {60, enter}});
    InputEvent event;
    ASSERT_TRUE(scripted->poll(event));
    EXPECT_EQ(event.key, kKeyEnter);
    EXPECT_FALSE(scripted->poll(event));
    Uint64 start = SDL_GetTicks64();
    ASSERT_TRUE(scripted->wait(event));
    // The bound is 50 rather than 60 because `start` is read after the polls, when part of the
    // delay may already have passed.
    EXPECT_GE(SDL_GetTicks64() - start, 50u);
}

TEST_F(EventSourceTest, AScriptedPressComesARoundAfterItsMove) {
    // The frame loop draws between two rounds of polls, and only a drawn frame finds the item under the
    // pointer: a press in the move's own round would go to the item under the previous position.
    InputEvent move, down, up;
    move.type = T::MouseMove;
    move.x = 300;
    move.y = 200;
    down = move;
    down.type = T::MouseDown;
    up = move;
    up.type = T::MouseUp;
    // All three delays are 0, so time does not separate the events. The polls must give the move,
    // then nothing, then the press and the release: the empty poll ends the move's round, and the
    // release needs no such gap.
    auto scripted = makeWindowEventSource(window, {{0, move}, {0, down}, {0, up}});
    InputEvent event;
    ASSERT_TRUE(scripted->poll(event));
    EXPECT_EQ(event.type, T::MouseMove);
    EXPECT_FALSE(scripted->poll(event));
    ASSERT_TRUE(scripted->poll(event));
    EXPECT_EQ(event.type, T::MouseDown);
    EXPECT_EQ(event.x, 300);
    ASSERT_TRUE(scripted->poll(event));
    EXPECT_EQ(event.type, T::MouseUp);
    float x = 0, y = 0;
    ASSERT_TRUE(scripted->pointer(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

TEST(Platform, RefusesTheInvisibleFallbackDriver) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Changing the environment may invalidate the pointer from getenv, so the text is copied
    // first. Afterwards `saved` only tells whether the variable was set.
    std::string driverHint = saved ? saved : "";
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string why;
    bool started = startPlatform(why);
    // The name is read while the platform still runs, because SDL returns a null pointer once its
    // video part is shut down.
    std::string driver = started ? SDL_GetCurrentVideoDriver() : "";
    if (started) stopPlatform();
    // This comes before the skip because GTEST_SKIP leaves the test at once.
    if (saved) ::setenv("SDL_VIDEODRIVER", driverHint.c_str(), 1);
    if (started) GTEST_SKIP() << "a real display driver opened: " << driver;
    EXPECT_NE(why.find("no display"), std::string::npos);
    EXPECT_EQ(why.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace quintora
