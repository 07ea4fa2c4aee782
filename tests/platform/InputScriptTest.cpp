// The scripted-input reader: the events and delays a script yields, and lines it cannot read.
#include <gtest/gtest.h>

#include "platform/InputScript.h"

namespace quintora {
namespace {

using T = InputEvent::Type;

// Runs short scripts through parseInputScript and compares the timed events, and the numbers of
// the lines it could not read, with what is expected. A wait yields no event; its time becomes the
// delay of the next one. One line can yield several events: key gives a press and a release, click
// gives a move, a press and a release. An unreadable line is skipped and the lines after it still
// count.
TEST(InputScript, TurnsLinesIntoTimedEvents) {
    std::vector<int> bad;
    auto events = parseInputScript(
        "# confirm the launcher\n"
        "wait 200\n"
        "key Enter\n"
        "\n"
        "wait 50\nwait 25\n"
        "click 10 20 right\n"
        "keydown 33   # page up by number\n"
        "wheel -240\n"
        "close\n",
        &bad);
    EXPECT_TRUE(bad.empty());
    // The waits of 50 and 25 add up to 75 on the click's move, while its press and release follow
    // with delay 0.
    struct Expected {
        std::uint32_t delay;
        T type;
        int key;
    } expected[] = {
        {200, T::KeyDown, kKeyEnter},
        {0, T::KeyUp, kKeyEnter},
        {75, T::MouseMove, 0},
        {0, T::MouseDown, 0},
        {0, T::MouseUp, 0},
        {0, T::KeyDown, kKeyPageUp},
        {0, T::Wheel, 0},
        {0, T::CloseRequest, 0},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].delay, expected[i].delay) << i;
        EXPECT_EQ(events[i].event.type, expected[i].type) << i;
        // A key of 0 in the table means that the row does not check the key.
        if (expected[i].key) {
            EXPECT_EQ(events[i].event.key, expected[i].key) << i;
        }
    }
    // Event 3 is the press that the click line yields after its move, and event 6 is the wheel.
    EXPECT_EQ(events[3].event.button, MouseButton::Right);
    EXPECT_EQ(events[3].event.x, 10);
    EXPECT_EQ(events[3].event.y, 20);
    EXPECT_EQ(events[6].event.wheelDelta, -240);
}

TEST(InputScript, ScreenshotTakesTheRestOfTheLineAsItsFile) {
    auto events = parseInputScript("wait 40\nscreenshot  shots/the cover.png  \n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].delay, 40u);
    EXPECT_EQ(events[0].event.type, T::Screenshot);
    EXPECT_EQ(events[0].event.path, "shots/the cover.png");
}

TEST(InputScript, SkipsLinesItCannotRead) {
    std::vector<int> bad;
    auto events = parseInputScript("key Nope\nwait -3\nmove 1\njump\nkey 999\nscreenshot\nquit\n", &bad);
    EXPECT_EQ(bad, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event.type, T::Quit);
}

}  // namespace
}  // namespace quintora
