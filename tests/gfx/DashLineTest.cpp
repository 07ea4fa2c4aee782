// The dashed line's on/off runs along the line follow the 32-bit pattern, bit 0 first, each bit spanning
// 1 / 0.1525 px, continuing round corners; its width and blending.
#include <gtest/gtest.h>

#include <cmath>

#include "testing/DeviceFixture.h"

namespace quintora::test {
namespace {

// Draws polylines with the device's dashed line and works out, for pixels along them, whether each
// should be lit, by turning the distance from the first point into a bit of the pattern. A bit
// covers about 6.56 px, so the 32 bits repeat after about 210 px. The pattern is state of the line
// object, so drawLine sets it before each draw. The frame is then read back and compared with
// black.
constexpr float kBitLength = 1.0f / 0.1525f;

// At 100 px, 100 * 0.1525 = 15.25 selects bit 15, which is off in 0x0FFF0FFF. The distance must
// not be negative, or the shift count could be negative too.
bool patternOnAt(std::uint32_t pattern, float distance) {
    const int bit = static_cast<int>(std::floor(distance / kBitLength)) % 32;
    return (pattern >> bit) & 1u;
}

// Distance to the nearest bit boundary, where the rasteriser may round either way.
bool nearBoundary(float distance) {
    const float into = std::fmod(distance, kBitLength);
    // Leaving out 1.5 px at both ends of a bit still keeps about 3.5 px of it to check.
    return into < 1.5f || into > kBitLength - 1.5f;
}

class DashLineTest : public DeviceFixture {
  protected:
    void drawLine(std::initializer_list<LinePoint> points, std::uint32_t pattern,
                  std::uint32_t color = 0xFFFFFFFF) {
        device().dashLine->setPattern(pattern);
        device().dashLine->draw(points.begin(), static_cast<int>(points.size()), color);
    }
};

TEST_F(DashLineTest, RunsAlongTheLineFollowThePattern) {
    const std::uint32_t patterns[] = {0x0FFF0FFF, 0xFFF0FFF0, 0xAAAAAAAA, 0x00000001, 0xFFFFFFFF, 0x00000000};
    for (const std::uint32_t pattern : patterns) {
        SCOPED_TRACE(testing::Message() << std::hex << "pattern " << pattern);
        device().clearFrame(0xFF000000);
        // A horizontal run, a corner, then a vertical run: the pattern continues round the corner.
        drawLine({{40, 100}, {600, 100}, {600, 700}}, pattern);
        const TestImage frame = backBuffer();
        int checked = 0;
        for (int x = 40; x < 599; ++x) {
            const float along = static_cast<float>(x) + 0.5f - 40;
            if (nearBoundary(along)) continue;
            // The line lies at y = 100, on the border between rows 99 and 100, so either row may
            // hold it.
            const bool lit = frame.at(x, 99) != 0xFF000000 || frame.at(x, 100) != 0xFF000000;
            ASSERT_EQ(lit, patternOnAt(pattern, along)) << "x " << x;
            ++checked;
        }
        for (int y = 102; y < 699; ++y) {
            // 560 is the length of the horizontal run. At y = 106 the distance is 566.5, which
            // falls in bit 86 and wraps to bit 22.
            const float along = 560 + static_cast<float>(y) + 0.5f - 100;
            if (nearBoundary(along)) continue;
            const bool lit = frame.at(599, y) != 0xFF000000 || frame.at(600, y) != 0xFF000000;
            ASSERT_EQ(lit, patternOnAt(pattern, along)) << "y " << y;
            ++checked;
        }
        // Guards against the boundary filter skipping so much that the comparison proves little.
        EXPECT_GT(checked, 600);
    }
}

TEST_F(DashLineTest, LineIsAboutOneAndAHalfPixelsWide) {
    drawLine({{100, 200}, {300, 200}}, 0xFFFFFFFF);
    const TestImage frame = backBuffer();
    for (int x = 110; x < 290; ++x) {
        int lit = 0;
        for (int y = 195; y < 206; ++y) lit += frame.at(x, y) != 0xFF000000;
        ASSERT_GE(lit, 1) << x;
        ASSERT_LE(lit, 2) << x;
        ASSERT_EQ(frame.at(x, 197), 0xFF000000u);
        ASSERT_EQ(frame.at(x, 202), 0xFF000000u);
    }
}

TEST_F(DashLineTest, BlendsOnlyWhileAlphaBlendingIsOn) {
    device().setAlphaBlend(true);
    drawLine({{100, 300}, {200, 300}}, 0xFFFFFFFF, 0xA0FFFFFF);
    device().setAlphaBlend(false);
    drawLine({{100, 400}, {200, 400}}, 0xFFFFFFFF, 0xA0FFFFFF);
    const TestImage frame = backBuffer();
    // The line may land in row 300 or 299, so the lit one is taken. Alpha 0xA0 of white over black
    // gives about 0xA0 per channel.
    const std::uint32_t blended = frame.at(150, 300) != 0xFF000000 ? frame.at(150, 300) : frame.at(150, 299);
    EXPECT_NEAR(int(blended & 0xFF), 0xA0, 2) << std::hex << blended;
    const std::uint32_t written = frame.at(150, 400) != 0xFF000000 ? frame.at(150, 400) : frame.at(150, 399);
    EXPECT_EQ(written & 0xFFFFFF, 0xFFFFFFu) << std::hex << written;
}

TEST_F(DashLineTest, AbsurdAndDegeneratePolylinesAreHarmless) {
    // NaN makes every ordered comparison false, so simple range checks can let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    drawLine({{-1e9f, 50}, {1e9f, 50}}, 0xFFFFFFFF);
    drawLine({{10, 10}, {10, 10}}, 0xFFFFFFFF);
    drawLine({{nan, 10}, {20, 10}}, 0xFFFFFFFF);
    drawLine({{10, 10}}, 0xFFFFFFFF);
    const TestImage frame = backBuffer();
    // Two opaque black pixels OR to 0xFF000000, so any other value means at least one row is lit.
    EXPECT_NE(frame.at(500, 50) | frame.at(500, 49), 0xFF000000u)
        << "the visible part of a huge line is drawn";
    // The zero-length line, the NaN line and the single point must all leave this pixel black.
    EXPECT_EQ(frame.at(10, 10), 0xFF000000u);
}

}  // namespace
}  // namespace quintora::test
