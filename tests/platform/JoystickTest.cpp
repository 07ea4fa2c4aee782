// Joystick 0 read through SDL's virtual joystick: the axis mapping and the two button bits.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Joystick.h"
#include "platform/Platform.h"

namespace quintora {
namespace {

// Reads the joystick through openJoystick and readJoystick, first with none attached and then with
// a virtual SDL stick whose axes and buttons the test sets itself. The virtual stick has to be
// attached after startPlatform and before openJoystick, and the end of the test undoes this
// backwards: close, detach, stop.
TEST(Joystick, NoneAttachedIsReportedAbsent) {
    std::string why;
    ASSERT_TRUE(startPlatform(why)) << why;
    JoystickCaps caps;
    EXPECT_FALSE(openJoystick(caps));
    JoystickPosition position;
    EXPECT_FALSE(readJoystick(position));
    stopPlatform();
}

TEST(Joystick, MapsAxesToUnsignedRangeAndButtonsToBits) {
    std::string why;
    ASSERT_TRUE(startPlatform(why)) << why;
    // Two axes, three buttons and no hat; the third button is there to show that it sets no bit.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    JoystickCaps caps;
    ASSERT_TRUE(openJoystick(caps));
    EXPECT_EQ(caps.xMin, 0u);
    EXPECT_EQ(caps.yMin, 0u);
    EXPECT_EQ(caps.xMax, 65535u);
    EXPECT_EQ(caps.yMax, 65535u);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);

    // Each axis is shifted up by 32768, so -32768 gives 0, 0 gives 32768 and 100 gives 32868.
    // Buttons 0 and 1 count 1 and 2; with all three pressed the result is still 3.
    struct Case {
        Sint16 x, y;
        Uint8 b0, b1, b2;
        std::uint32_t mappedX, mappedY, buttons;
    } cases[] = {
        {-32768, 32767, 0, 0, 0, 0, 65535, 0},
        {0, 0, 1, 0, 0, 32768, 32768, 1},
        {32767, -32768, 0, 1, 0, 65535, 0, 2},
        {100, -100, 1, 1, 1, 32868, 32668, 3},
    };
    for (const Case& c : cases) {
        // SDL applies virtual values only at its next joystick update. The test asks for none, so
        // readJoystick has to bring it about.
        SDL_JoystickSetVirtualAxis(stick, 0, c.x);
        SDL_JoystickSetVirtualAxis(stick, 1, c.y);
        SDL_JoystickSetVirtualButton(stick, 0, c.b0);
        SDL_JoystickSetVirtualButton(stick, 1, c.b1);
        SDL_JoystickSetVirtualButton(stick, 2, c.b2);
        JoystickPosition position;
        ASSERT_TRUE(readJoystick(position));
        EXPECT_EQ(position.x, c.mappedX) << c.x;
        EXPECT_EQ(position.y, c.mappedY) << c.y;
        EXPECT_EQ(position.buttons, c.buttons) << c.x;
    }
    SDL_JoystickClose(stick);
    closeJoystick();
    SDL_JoystickDetachVirtual(index);
    stopPlatform();
}

}  // namespace
}  // namespace quintora
