// Input pushed into SDL's real event queue (and a virtual joystick), read back by the platform's event
// source and played through the real frame loop with a fake clock, over documents loaded by the real
// loader into the real command registry, drawn by the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/InputTranslation.h"
#include "app/PlayerCommands.h"
#include "app/Shutdown.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"
#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/Platform.h"
#include "scene/Item.h"
#include "scene/SceneState.h"
#include "script/CommandRegistry.h"
#include "script/DocumentLoader.h"
#include "testing/GoldenImage.h"
#include "testing/TestImage.h"
#include "timers/TimerList.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;
using test::TestImage;

const std::string kFixtures = QUINTORA_MENU_FIXTURES;

class FakeClock : public Clock {
  public:
    std::uint32_t now() override { return time; }
    void sleep(std::uint32_t ms) override { time += ms; }
    std::uint32_t time = 0;
};

// The probe document's handlers write "Note <event>"; each call is kept as "<sender>:<event>".
std::vector<std::string>& notes() {
    static std::vector<std::string> kept;
    return kept;
}

bool Note(std::string args, Vec3, Item* sender) {
    notes().push_back((sender ? sender->name : std::string("-")) + ":" + args);
    return true;
}

// The registry as start-up fills it, plus Note.
void registerCommands() {
    registerPlayerCommands();
    commandRegistry().add("Note", Note);
}

void push(SDL_Event& event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    push(event);
}

void pushMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void pushButton(Uint8 button, bool down, Uint8 clicks, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

// `units` of 120 per notch, positive away from the user.
void pushWheel(int units) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = units / 120;
    event.wheel.preciseY = static_cast<float>(units) / 120.0f;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(event);
}

// A session as the player runs it, minus the launcher: platform, window, device, registry, one document
// loaded from the fixture folder with the working directory in a folder of generated pictures.
class MenuSession : public ::testing::Test {
  protected:
    void SetUp() override {
        sceneState() = SceneState{};
        notes().clear();
        std::string why;
        ASSERT_TRUE(startPlatform(why)) << why;
        started_ = true;
        app.windowed = true;
        ASSERT_TRUE(app.mainWindow.open("Quintora", 1024, 768, ArgbImage{}));
        ASSERT_TRUE(graphics().createDevice(app.mainWindow.handle(), 1024, 768, false, 16, 32, true, 0, 1));
        graphics().createObjects();
        registerCommands();
        makePictures();
        events = makeWindowEventSource(app.mainWindow, {});
    }

    void TearDown() override {
        if (!shutDown_) shutdownPresentation(app);
        graphics().releaseObjects();
        setCommandRunner(nullptr);
        sceneState() = SceneState{};
        events.reset();
        app.mainWindow.close();
        if (started_) stopPlatform();
        if (!folder_.empty()) {
            fs::current_path(previousFolder_);
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }

    // Loads the fixture document and draws the first frame, so that drawnItems is filled.
    void load(const std::string& document) {
        ASSERT_TRUE(loadDocumentFrom(kFixtures + "/" + document));
        loop = std::make_unique<FrameLoop>(app, clock, *events, clock.now(), nullptr);
        ASSERT_TRUE(loop->step().drawn);
    }

    // Steps `count` iterations; each idle pair of them is one 33 ms period of the fake clock.
    void settle(int count) {
        for (int i = 0; i < count; ++i) loop->step();
    }

    void shutdown() {
        shutdownPresentation(app);
        shutDown_ = true;
    }

    TestImage frame() {
        TestImage image;
        graphics().readPixels(image.pixels, image.width, image.height);
        return image;
    }

    AppState app;
    FakeClock clock;
    std::unique_ptr<EventSource> events;
    std::unique_ptr<FrameLoop> loop;

  private:
    // The menu document's pictures, flat colours so that sample pixels tell them apart.
    void makePictures() {
        folder_ =
            fs::temp_directory_path() / ("quintora-menu-" + std::to_string(SDL_GetPerformanceCounter()));
        fs::create_directories(folder_ / "data");
        auto save = [&](const char* name, TestImage image) {
            ASSERT_TRUE(test::savePng(image, (folder_ / "data" / name).string())) << name;
        };
        save("menu.png", TestImage(400, 300, kMenu));
        save("read.png", TestImage(200, 60, kRead));
        save("quit.png", TestImage(200, 60, kQuit));
        TestImage page(400, 900);
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) page.at(x, y) = y < 300 ? kBand1 : y < 600 ? kBand2 : kBand3;
        }
        save("page.png", page);
        previousFolder_ = fs::current_path();
        fs::current_path(folder_);
    }

  public:
    static constexpr std::uint32_t kBlack = 0xFF000000u;
    static constexpr std::uint32_t kMenu = 0xFF304050u;
    static constexpr std::uint32_t kRead = 0xFF20A040u;
    static constexpr std::uint32_t kQuit = 0xFFC03030u;
    static constexpr std::uint32_t kBand1 = 0xFFE04020u;
    static constexpr std::uint32_t kBand2 = 0xFF40C060u;
    static constexpr std::uint32_t kBand3 = 0xFF3060E0u;

  private:
    bool started_ = false;
    bool shutDown_ = false;
    fs::path folder_;
    fs::path previousFolder_;
};

// One user action: the SDL events it pushes, then one iteration of the loop to read them.
struct Action {
    enum class Kind { Tap, Down, Up, ShiftTap, Wheel, Move, Click, DoubleClick, RightClick } kind;
    int a = 0;  // key, wheel units or x
    int b = 0;  // y
};

Action tap(SDL_Keycode key) {
    return {Action::Kind::Tap, key};
}
Action press(SDL_Keycode key) {
    return {Action::Kind::Down, key};
}
Action release(SDL_Keycode key) {
    return {Action::Kind::Up, key};
}
Action shiftTap(SDL_Keycode key) {
    return {Action::Kind::ShiftTap, key};
}
Action wheel(int units) {
    return {Action::Kind::Wheel, units};
}
Action moveTo(int x, int y) {
    return {Action::Kind::Move, x, y};
}
Action click(int x, int y) {
    return {Action::Kind::Click, x, y};
}
Action rightClick(int x, int y) {
    return {Action::Kind::RightClick, x, y};
}
Action doubleClick(int x, int y) {
    return {Action::Kind::DoubleClick, x, y};
}

void pushAction(const Action& action) {
    using K = Action::Kind;
    switch (action.kind) {
        case K::Tap:
            pushKey(action.a, true);
            pushKey(action.a, false);
            break;
        case K::Down:
            pushKey(action.a, true);
            break;
        case K::Up:
            pushKey(action.a, false);
            break;
        case K::ShiftTap:
            pushKey(SDLK_LSHIFT, true);
            pushKey(action.a, true);
            pushKey(action.a, false);
            pushKey(SDLK_LSHIFT, false);
            break;
        case K::Wheel:
            pushWheel(action.a);
            break;
        case K::Move:
            pushMove(action.a, action.b);
            break;
        case K::Click:
        case K::RightClick: {
            Uint8 button = action.kind == K::Click ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
            pushButton(button, true, 1, action.a, action.b);
            pushButton(button, false, 1, action.a, action.b);
            break;
        }
        case K::DoubleClick:
            pushButton(SDL_BUTTON_LEFT, true, 1, action.a, action.b);
            pushButton(SDL_BUTTON_LEFT, false, 1, action.a, action.b);
            pushButton(SDL_BUTTON_LEFT, true, 2, action.a, action.b);
            pushButton(SDL_BUTTON_LEFT, false, 2, action.a, action.b);
            break;
    }
}

struct Scenario {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> expected;  // the notes, in order
    const char* targetAfter = nullptr;  // submitTarget's name at the end, null for none
    int wheelLeft = 0;                  // the wheel units still charged at the end
    bool outlinesAfter = false;         // the outline-everything view is on at the end
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

class MenuIntegrationInput : public MenuSession, public ::testing::WithParamInterface<Scenario> {};

// Two Page Down presses move the target from none to A to B (the drawn list is A, B, nav).
const Scenario kScenarios[] = {
    {"EnterWithoutTargetGoesToTheTopmostDrawn", {tap(SDLK_RETURN)}, {"A:submit", "A:submitup"}},
    {"EnterGoesToTheTargetOnlyAndClearsIt",
     {tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), press(SDLK_RETURN), release(SDLK_RETURN)},
     {"B:submit", "A:submitup"}},
    {"EnterReleaseSkipsTheTarget",
     {press(SDLK_RETURN), tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), release(SDLK_RETURN)},
     {"A:submit", "A:submitup"},
     "B"},
    {"ArrowsGoToTheTargetFirstAndKeepIt",
     {tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), tap(SDLK_UP), tap(SDLK_LEFT)},
     {"B:up", "B:left"},
     "B"},
    {"EscapeNeverTakesTheTargetPath",
     {tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), tap(SDLK_ESCAPE)},
     {"A:escape", "A:escapeup"}},
    {"BackspaceIsEscape",
     {tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), tap(SDLK_BACKSPACE)},
     {"A:escape", "A:escapeup"}},
    {"FirstWheelNotchOnlyCharges", {wheel(120)}, {}, nullptr, 120},
    {"SecondWheelNotchSendsUp", {wheel(120), wheel(120)}, {"A:up"}, nullptr, 120},
    {"TwoNotchesAtOnceSendOneAndKeepOne", {wheel(240)}, {"A:up"}, nullptr, 120},
    {"TurningBackDischargesFirst",
     {wheel(120), wheel(-120), wheel(-120), wheel(-120)},
     {"A:down"},
     nullptr,
     -120},
    {"WheelClearsTheTarget", {tap(SDLK_PAGEDOWN), wheel(120)}, {}, nullptr, 120},
    {"MouseMoveClearsTheTarget", {tap(SDLK_PAGEDOWN), moveTo(700, 500)}, {}},
    {"ClickOnNothingSendsNothing", {moveTo(800, 600), click(800, 600), rightClick(800, 600)}, {}},
    {"ClicksGoToTheItemUnderTheCursor",
     {moveTo(150, 150), click(150, 150), rightClick(150, 150)},
     {"A:submit", "A:submitup", "A:escape", "A:escapeup"}},
    {"DoubleClickSubmitsTwice",
     {moveTo(450, 150), doubleClick(450, 150)},
     {"B:submit", "B:submitup", "B:submit", "B:submitup"}},
    {"F12SendsPgUp", {tap(SDLK_F12)}, {"A:pgup"}},
    {"F12SendsPgUpToTheTarget", {tap(SDLK_PAGEDOWN), tap(SDLK_PAGEDOWN), tap(SDLK_F12)}, {"B:pgup"}, "B"},
    {"ShiftF12TogglesOutlinesAndSendsPgUp", {shiftTap(SDLK_F12)}, {"A:pgup"}, nullptr, 0, true},
    {"ShiftF12TwiceTurnsOutlinesOff", {shiftTap(SDLK_F12), shiftTap(SDLK_F12)}, {"A:pgup", "A:pgup"}},
};

TEST_P(MenuIntegrationInput, DeliversToTheExpectedItems) {
    const Scenario& scenario = GetParam();
    load("probe.zrk");
    for (const Action& action : scenario.actions) {
        pushAction(action);
        loop->step();
    }
    EXPECT_EQ(notes(), scenario.expected);
    Item* target = sceneState().submitTarget;
    EXPECT_EQ(target ? target->name.c_str() : "none",
              std::string(scenario.targetAfter ? scenario.targetAfter : "none"));
    EXPECT_EQ(app.wheelAccumulator, scenario.wheelLeft);
    EXPECT_EQ(sceneState().highlightAll, scenario.outlinesAfter);
}

INSTANTIATE_TEST_SUITE_P(Scripted, MenuIntegrationInput, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param) { return param.param.name; });

// The columns from x0 to x1 with a lit pixel within a pixel of row y: where a dashed horizontal edge
// of 1.5 px shows.
int litColumns(const TestImage& image, int x0, int x1, int y) {
    int lit = 0;
    for (int x = x0; x <= x1; ++x) {
        bool any = false;
        for (int row = y - 1; row <= y + 1; ++row) any = any || image.at(x, row) != MenuSession::kBlack;
        lit += any;
    }
    return lit;
}

using MenuIntegrationOutline = MenuSession;

TEST_F(MenuIntegrationOutline, ShiftF12DrawsEveryOutlineUntilPressedAgain) {
    load("probe.zrk");
    // A's box is (100, 100)-(300, 200), B's (400, 100)-(600, 200); neither has a picture of its own.
    EXPECT_EQ(litColumns(frame(), 100, 300, 100), 0);
    pushAction(shiftTap(SDLK_F12));
    ASSERT_TRUE(loop->step().drawn);
    TestImage outlined = frame();
    EXPECT_GT(litColumns(outlined, 100, 300, 100), 100) << "dashes along A's top edge";
    EXPECT_LT(litColumns(outlined, 100, 300, 100), 201) << "a dashed line, not a solid one";
    EXPECT_GT(litColumns(outlined, 400, 600, 200), 100) << "B's bottom edge too";
    EXPECT_EQ(litColumns(outlined, 700, 900, 300), 0) << "and nothing where no item is";
    pushAction(shiftTap(SDLK_F12));
    ASSERT_TRUE(loop->step().drawn);
    EXPECT_EQ(litColumns(frame(), 100, 300, 100), 0);
    EXPECT_EQ(litColumns(frame(), 400, 600, 200), 0);
}

using MenuIntegrationJoystick = MenuSession;

// A virtual joystick read by the frame loop's poll, one poll per row. Centre 32767 and a quarter range of
// 16383 in the mapped units: a raw axis value v is v + 32768, so it counts from v = 16383 and v = -16385.
TEST_F(MenuIntegrationJoystick, PastTheQuarterRepeatsAndButtonsChange) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    JoystickCaps caps;
    ASSERT_TRUE(openJoystick(caps));
    calibrateJoystick(app, caps);
    app.joystickPresent = true;
    load("probe.zrk");

    struct Poll {
        Sint16 x, y;
        Uint8 button0, button1;
        std::vector<std::string> expected;
    } polls[] = {
        {0, 0, 0, 0, {}},                             // at rest
        {16382, -16384, 0, 0, {}},                    // on the edge of the quarter on both axes
        {-16384, 16382, 0, 0, {}},                    // and on the other side
        {16383, 0, 0, 0, {"A:right"}},                // just past it
        {16383, 0, 0, 0, {"A:right"}},                // held: repeats at every poll
        {-16385, 16383, 0, 0, {"A:left", "A:down"}},  // a diagonal, horizontal first
        {0, -16385, 0, 0, {"A:up"}},                  //
        {0, 0, 1, 0, {"A:submit"}},                   // button 0 pressed
        {0, 0, 1, 0, {}},                             // held: no repeat
        {0, 0, 1, 1, {"A:escape"}},                   // button 1 pressed
        {0, 0, 0, 0, {"A:submitup", "A:escapeup"}},   // both released
        {32767, -32768, 0, 0, {"A:right", "A:up"}},   // the far corner
    };
    for (const Poll& poll : polls) {
        SDL_JoystickSetVirtualAxis(stick, 0, poll.x);
        SDL_JoystickSetVirtualAxis(stick, 1, poll.y);
        SDL_JoystickSetVirtualButton(stick, 0, poll.button0);
        SDL_JoystickSetVirtualButton(stick, 1, poll.button1);
        notes().clear();
        clock.time += 141;  // a little more than the poll period, so every iteration polls once
        loop->step();
        EXPECT_EQ(notes(), poll.expected) << "axes " << poll.x << ", " << poll.y;
    }
    SDL_JoystickClose(stick);
    shutdown();
    SDL_JoystickDetachVirtual(index);
}

// The demo magazine's menus with a joystick alone, which has no pointer and no keyboard target: the stick
// moves the cover's choice to Music and button 1 opens it; button 2 goes back and asks whether to leave;
// the stick chooses Quit and button 1 ends the run.
TEST_F(MenuIntegrationJoystick, TheDemoMenusNeedNothingButTheStick) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    JoystickCaps caps;
    ASSERT_TRUE(openJoystick(caps));
    calibrateJoystick(app, caps);
    app.joystickPresent = true;
    fs::current_path(QUINTORA_SOURCE_DIR);
    ASSERT_TRUE(loadDocumentFrom("data/Quintora.ZRK"));
    loop = std::make_unique<FrameLoop>(app, clock, *events, clock.now(), nullptr);

    // One poll an iteration; a push of the stick is followed by a poll at rest, so it moves once.
    auto poll = [&](Sint16 x, Uint8 button0, Uint8 button1, int iterations = 1) {
        SDL_JoystickSetVirtualAxis(stick, 0, x);
        SDL_JoystickSetVirtualAxis(stick, 1, 0);
        SDL_JoystickSetVirtualButton(stick, 0, button0);
        SDL_JoystickSetVirtualButton(stick, 1, button1);
        for (int i = 0; i < iterations; ++i) {
            clock.time += 141;
            loop->step();
        }
    };
    auto showsHeaderOf = [&](const char* ground) {
        const TestImage expected = test::loadImage(std::string("data/") + ground), shown = frame();
        for (int y = 16; y < 104; y += 8) {
            for (int x = 16; x < 976; x += 8) {
                if (shown.at(x, y) != expected.at(x, y)) return false;
            }
        }
        return true;
    };
    poll(0, 0, 0, 10);  // the menu slides in
    ASSERT_TRUE(showsHeaderOf("cover.png"));
    poll(32767, 0, 0);
    poll(0, 0, 0);
    poll(32767, 0, 0);
    poll(0, 0, 0);
    poll(0, 1, 0);
    poll(0, 0, 0, 10);
    EXPECT_TRUE(showsHeaderOf("page_music.png")) << "Music, two steps to the right of Articles, is open";

    poll(0, 0, 1);
    poll(0, 0, 0, 10);
    EXPECT_TRUE(showsHeaderOf("cover.png")) << "button 2, released, goes back";
    poll(0, 0, 1);
    poll(0, 0, 0, 4);
    EXPECT_FALSE(sceneState().quitRequested) << "it asks first";
    poll(32767, 0, 0);
    poll(0, 0, 0);
    poll(0, 1, 0);
    EXPECT_TRUE(sceneState().quitRequested) << "Quit, chosen with the stick";

    SDL_JoystickClose(stick);
    shutdown();
    SDL_JoystickDetachVirtual(index);
}

// The menu document end to end: a keyboard scan selects the first button, Enter opens the article, a timer
// and the Down key scroll its page, Escape goes back, and the quit button ends the run.
class MenuIntegrationRun : public MenuSession {
  protected:
    void expectPixels(const char* stage, std::initializer_list<std::tuple<int, int, std::uint32_t>> samples) {
        TestImage image = frame();
        for (const auto& [x, y, colour] : samples) {
            EXPECT_EQ(image.at(x, y), colour) << stage << " at " << x << ", " << y;
        }
        EXPECT_TRUE(test::matchesGoldenIn(kFixtures + "/golden", std::string("menu_") + stage, image))
            << stage;
    }
};

TEST_F(MenuIntegrationRun, OpenScrollBackAndQuit) {
    load("menu.zrk");
    // The menu at (312, 234), its buttons at (412, 294) and (412, 414), 200 x 60 each.
    expectPixels(
        "1_menu",
        {{320, 240, kMenu}, {500, 320, kRead}, {500, 440, kQuit}, {100, 100, kBlack}, {311, 233, kBlack}});
    TestImage plain = frame();

    pushAction(tap(SDLK_DOWN));
    settle(12);  // the scan itself asks for no redraw; the dash pattern's next change draws the outline
    ASSERT_NE(sceneState().submitTarget, nullptr);
    EXPECT_EQ(sceneState().submitTarget->name, "read");
    expectPixels("2_selected", {{500, 320, kRead}, {500, 440, kQuit}});
    // Only the selected button is outlined: its top edge changed, the other button's did not.
    TestImage selected = frame();
    auto changedOnEdge = [&](int top) {
        int changed = 0;
        for (int x = 412; x <= 612; ++x) {
            bool any = false;
            for (int y = top - 1; y <= top + 1; ++y) any = any || selected.at(x, y) != plain.at(x, y);
            changed += any;
        }
        return changed;
    };
    EXPECT_GT(changedOnEdge(294), 100);
    EXPECT_EQ(changedOnEdge(414), 0);

    pushAction(tap(SDLK_RETURN));
    loop->step();
    EXPECT_EQ(sceneState().submitTarget, nullptr);
    // The article's window shows the top band of its page, clipped to 400 x 300.
    expectPixels(
        "3_article",
        {{320, 240, kBand1}, {500, 320, kBand1}, {700, 530, kBand1}, {500, 540, kBlack}, {311, 240, kBlack}});

    settle(30);  // about half a second: the timer's three ticks of 100 units each
    ASSERT_NE(timerList().find("scroll"), nullptr);
    expectPixels("4_scrolled", {{320, 240, kBand2}, {700, 530, kBand2}, {500, 540, kBlack}});

    pushAction(tap(SDLK_DOWN));
    loop->step();
    expectPixels("5_down", {{320, 240, kBand3}, {700, 530, kBand3}, {500, 540, kBlack}});
    pushAction(tap(SDLK_DOWN));
    loop->step();
    EXPECT_EQ(frame().at(320, 240), kBand3) << "the scroll stops at the end of the page";

    pushAction(tap(SDLK_ESCAPE));
    loop->step();
    expectPixels("6_back", {{320, 240, kMenu}, {500, 320, kRead}, {500, 440, kQuit}});

    // Down selects "read", the next Down "quit", and Enter on it runs ExitApp.
    pushAction(tap(SDLK_DOWN));
    pushAction(tap(SDLK_DOWN));
    pushAction(tap(SDLK_RETURN));
    int iterations = 0;
    while (!sceneState().quitRequested && iterations < 10) {
        loop->step();
        ++iterations;
    }
    EXPECT_TRUE(sceneState().quitRequested);
    EXPECT_EQ(iterations, 1) << "the events of one iteration end the run";

    shutdown();
    EXPECT_TRUE(sceneState().allSprites.empty());
    EXPECT_TRUE(sceneState().rootItems.empty());
    EXPECT_TRUE(timerList().empty()) << "the dormant scroll timer goes with the shutdown";
    EXPECT_EQ(textureCache().size(), 0u);
}

}  // namespace
}  // namespace quintora
