// The frame loop stepped with a fake clock and injected events, drawing with the real software renderer
// into a window of the dummy video driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "AppFixture.h"
#include "FakeInput.h"
#include "app/FrameLoop.h"
#include "gfx/GraphicsDevice.h"
#include "platform/Platform.h"
#include "scene/SceneFrame.h"
#include "testing/TestImage.h"

namespace quintora::apptest {
namespace {

class FrameLoopTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        std::string why;
        ASSERT_TRUE(startPlatform(why)) << why;
        app.windowed = true;
        ASSERT_TRUE(app.mainWindow.open("Quintora", 1024, 768, ArgbImage{}));
        ASSERT_TRUE(graphics().createDevice(app.mainWindow.handle(), 1024, 768, false, 16, 32, true, 0, 1));
        graphics().createObjects();
    }
    void TearDown() override {
        graphics().releaseObjects();
        graphics().releaseDevice();
        app.mainWindow.close();
        stopPlatform();
        AppTest::TearDown();
    }
    FakeClock clock;
    FakeEvents events;
};

TEST(DashPattern, RotatesBothHalvesWithTheClock) {
    struct Case {
        std::uint32_t t, pattern;
    } cases[] = {
        {0, 0x0F0FFFFFu},            // neither part rotated
        {127, 0x0F0FFFFFu},          // b is still 0
        {128, 0x0F1FFFFFu},          // b = 1
        {586, 0x1EFFFFFEu},          // a = 1, b = 4
        {0xFFFFFFFFu, 0x8787FFFFu},  // t * 7 wraps in 32 bits: a = 31, b = 31
    };
    for (const Case& c : cases) EXPECT_EQ(dashPattern(c.t), c.pattern) << c.t;
}

TEST_F(FrameLoopTest, SleepsEveryOtherIterationAndTimesTheTimers) {
    clock.time = 1000;
    FrameLoop loop(app, clock, events, 1000, nullptr);
    struct Step {
        std::uint32_t workBefore;  // ms the clock moves before the iteration starts
        std::int32_t frameTime;
        std::uint32_t slept;
    } steps[] = {
        {0, 0, 33},    // the first iteration sleeps a whole period
        {0, 33, 0},    // ... so the next one does not
        {0, 0, 33},    // and so on, alternating
        {5, 38, 0},    //
        {10, 10, 23},  // work shortens the sleep
        {40, 63, 0},   //
        {40, 40, 0},   // a 40 ms iteration gives the timers 0.04 s
    };
    for (const Step& s : steps) {
        clock.time += s.workBefore;
        FrameReport report = loop.step();
        EXPECT_EQ(report.frameTime, s.frameTime);
        EXPECT_EQ(report.sleptMs, s.slept);
        EXPECT_DOUBLE_EQ(report.timerStep, s.frameTime * 0.001);
    }
}

TEST_F(FrameLoopTest, ClockWrapAndBackwardStep) {
    clock.time = 0xFFFFFFF0u;
    FrameLoop loop(app, clock, events, 0xFFFFFFF0u, nullptr);
    loop.step();  // sleeps 33 ms across the wrap
    EXPECT_EQ(clock.time, 0x11u);
    EXPECT_EQ(loop.step().frameTime, 33) << "the difference is taken in 32 bits";
    clock.time -= 100;
    FrameReport backward = loop.step();
    EXPECT_LT(backward.frameTime, 0);
    EXPECT_EQ(backward.sleptMs, 0u) << "a negative difference skips the sleep";
}

// With the mouse and the scene still, which iterations draw: with a dashed outline on screen every one
// whose dash pattern changed, without one none but the first; a redraw request always draws.
TEST_F(FrameLoopTest, StillPageRedrawsForTheDashPatternOnlyUnderAnOutline) {
    enum class Outline { None, KeyboardTarget, HiddenTarget, OutlineView };
    struct Case {
        Outline outline;
        bool patternDraws;
    } cases[] = {
        {Outline::None, false},
        {Outline::KeyboardTarget, true},
        {Outline::HiddenTarget, false},  // a target that is not drawn shows no outline
        {Outline::OutlineView, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outline));
        TearDown();
        SetUp();
        Item* a = item("A", 100, 100, 50, 50);
        Item* b = item("B", 300, 100, 50, 50);
        handles(a, true);
        handles(b, true);
        b->shown = c.outline != Outline::HiddenTarget;
        if (c.outline == Outline::KeyboardTarget || c.outline == Outline::HiddenTarget) {
            sceneState().submitTarget = b;
        }
        sceneState().highlightAll = c.outline == Outline::OutlineView;
        // The pointer rests there from the start: a movement would clear the keyboard target.
        events.x = 120;
        events.y = 120;
        clock.time = 5000;
        FrameLoop loop(app, clock, events, 5000, nullptr);
        EXPECT_TRUE(loop.step().drawn) << "the first frame always draws";
        EXPECT_EQ(runs(), (std::vector<std::string>{"A:+hoveron"}));
        EXPECT_FALSE(sceneState().redrawNeeded);
        auto parts = [](std::uint32_t t) { return std::pair{(t >> 7) & 31u, ((t * 7u) >> 12) & 31u}; };
        int changes = 0;
        std::uint32_t previousReading = 5000;
        for (int i = 0; i < 200; ++i) {
            clock.time += 7;  // a little work per iteration
            bool changed = parts(clock.time) != parts(previousReading);
            previousReading = clock.time;
            EXPECT_EQ(loop.step().drawn, changed && c.patternDraws) << "t = " << previousReading;
            EXPECT_EQ(app.linePattern, dashPattern(previousReading)) << "the pattern follows the clock";
            changes += changed;
        }
        EXPECT_GT(changes, 20);
        EXPECT_EQ(runs(), (std::vector<std::string>{"A:+hoveron"})) << "a still mouse raises nothing more";
        sceneState().redrawNeeded = true;
        EXPECT_TRUE(loop.step().drawn) << "a redraw request draws even without a pattern change";
        events.move(320, 120);
        EXPECT_TRUE(loop.step().drawn) << "a mouse movement asks for a drawn frame";
        std::vector<std::string> hovers{"A:+hoveron", "A:+hoveroff"};
        if (b->shown) hovers.push_back("B:+hoveron");
        EXPECT_EQ(runs(), hovers);
    }
}

// A keyboard target cleared without a redraw leaves its outline on screen: the next new pattern still
// draws once, which wipes it, and then the page stays still.
TEST_F(FrameLoopTest, OutlineLeftBehindIsWipedByOneMoreFrame) {
    Item* target = item("T", 100, 100, 50, 50);
    sceneState().submitTarget = target;
    clock.time = 0;
    FrameLoop loop(app, clock, events, 0, nullptr);
    EXPECT_TRUE(loop.step().drawn);
    sceneState().submitTarget = nullptr;
    int drawn = 0;
    for (int i = 0; i < 100; ++i) {
        clock.time += 7;
        drawn += loop.step().drawn;
    }
    EXPECT_EQ(drawn, 1);
}

TEST_F(FrameLoopTest, NothingIsDrawnWhileTheWindowIsHidden) {
    item("A", 100, 100, 50, 50);
    sceneState().highlightAll = true;
    FrameLoop loop(app, clock, events, 0, nullptr);
    EXPECT_TRUE(loop.step().drawn);
    events.send(InputEvent::Type::Hidden);
    for (int i = 0; i < 50; ++i) {
        clock.time += 7;
        sceneState().redrawNeeded = i % 3 == 0;
        EXPECT_FALSE(loop.step().drawn) << i;
    }
    sceneState().redrawNeeded = false;
    events.send(InputEvent::Type::Shown);
    EXPECT_TRUE(loop.step().drawn) << "being shown again asks for a frame";
}

// A chain of pages as a slideshow builds it: Right on the page shown hides it and shows the next. It is
// sent to the drawn Items once per frame, as a timer's SendEvent would, so each step reaches the next page
// only when the frame before it listed the page now shown. Hidden or not, the pages are walked and hovered
// at the same frames; only the pixels are left out.
std::vector<Item*>& chainPages() {
    static std::vector<Item*> pages;
    return pages;
}

bool chainRunner(CommandLine line, Vec3 at, Item* sender) {
    recordingRunner(line, at, sender);
    if (line != "+next") return line.starts_with("+");
    auto& pages = chainPages();
    const auto it = std::find(pages.begin(), pages.end(), sender);
    if (it == pages.end() || it + 1 == pages.end()) return true;
    sender->shown = false;
    (*(it + 1))->shown = true;
    sceneState().redrawNeeded = true;
    return true;
}

TEST_F(FrameLoopTest, AHiddenWindowWalksTheSceneAndTestsTheHoverAsAShownOne) {
    struct Run {
        std::vector<std::string> lines;
        std::vector<bool> walked;
        std::string reached;
    };
    auto run = [&](bool hidden) {
        TearDown();
        SetUp();
        setCommandRunner(&chainRunner);
        chainPages().clear();
        for (int i = 0; i < 6; ++i) {
            Item* page = item("P" + std::to_string(i), 0, 0, 100, 100);
            page->onRight = "+next";
            page->onHoverOn = "+hoveron";
            page->shown = i == 0;
            chainPages().push_back(page);
        }
        events.x = 50;
        events.y = 50;
        FrameLoop loop(app, clock, events, 0, nullptr);
        Run result;
        EXPECT_TRUE(loop.step().drawn);
        if (hidden) events.send(InputEvent::Type::Hidden);
        for (int i = 0; i < 12; ++i) {
            clock.time += 7;
            const FrameReport report = loop.step();
            EXPECT_FALSE(hidden && report.drawn) << "no pixels while hidden, step " << i;
            result.walked.push_back(report.walked);
            dispatchToDrawn(kRight);
        }
        result.lines = runs();
        for (Item* page : chainPages()) {
            if (page->shown) result.reached = page->name;
        }
        return result;
    };
    const Run shown = run(false);
    const Run hidden = run(true);
    EXPECT_EQ(shown.reached, "P5");
    EXPECT_EQ(hidden.reached, shown.reached);
    EXPECT_EQ(hidden.lines, shown.lines);
    EXPECT_EQ(hidden.walked, shown.walked);
    EXPECT_EQ(std::count(shown.lines.begin(), shown.lines.end(), "P3:+hoveron"), 1);
}

TEST_F(FrameLoopTest, HoverOffComesBeforeHoverOn) {
    Item* a = item("A", 100, 100, 50, 50);
    Item* b = item("B", 300, 100, 50, 50);
    handles(a, true);
    handles(b, true);
    FrameLoop loop(app, clock, events, 0, nullptr);
    events.move(120, 120);
    loop.step();
    EXPECT_EQ(runs(), (std::vector<std::string>{"A:+hoveron"}));
    runs().clear();
    events.move(320, 120);
    loop.step();
    EXPECT_EQ(runs(), (std::vector<std::string>{"A:+hoveroff", "B:+hoveron"}));
    runs().clear();
    events.move(600, 600);
    loop.step();
    EXPECT_EQ(runs(), (std::vector<std::string>{"B:+hoveroff"}));
    EXPECT_EQ(sceneState().hoveredItem, nullptr);
    EXPECT_FLOAT_EQ(sceneState().mousePos.x, 600);
}

TEST_F(FrameLoopTest, CloseEndsTheRunAfterTheIteration) {
    FrameLoop loop(app, clock, events, 0, nullptr);
    events.send(InputEvent::Type::CloseRequest);
    loop.run();
    EXPECT_TRUE(sceneState().quitRequested);
    EXPECT_EQ(clock.time, 33u) << "one iteration, run to its end";
}

TEST_F(FrameLoopTest, AScreenshotRequestWritesTheNextDrawnFrame) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("quintora-shot-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string red = (folder / "red.png").string();
    ASSERT_TRUE(test::savePng(test::TestImage(40, 30, 0xFFFF0000u), red));
    auto* picture = new Item(red);
    picture->pos = {100, 50, 0};
    picture->center = {0, 0, 0};
    sceneState().rootItems.push_back(picture);

    FrameLoop loop(app, clock, events, 0, nullptr);
    loop.step();
    InputEvent shot;
    shot.type = InputEvent::Type::Screenshot;
    shot.path = (folder / "frame.png").string();
    events.queue.push_back(shot);
    EXPECT_TRUE(loop.step().drawn) << "the request itself asks for a frame";

    const test::TestImage frame = test::loadImage(shot.path);
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    EXPECT_EQ(frame.at(100, 50), 0xFFFF0000u);
    EXPECT_EQ(frame.at(139, 79), 0xFFFF0000u);
    EXPECT_EQ(frame.at(140, 50), 0xFF000000u);
    EXPECT_EQ(frame.at(99, 50), 0xFF000000u);

    // A file that cannot be written is reported and leaves the run going; the next frame writes nothing.
    fs::remove(shot.path);
    shot.path = (folder / "no such folder" / "frame.png").string();
    events.queue.push_back(shot);
    EXPECT_TRUE(loop.step().drawn);
    sceneState().redrawNeeded = true;
    loop.step();
    EXPECT_FALSE(fs::exists(folder / "frame.png"));
    EXPECT_FALSE(sceneState().quitRequested);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace quintora::apptest
