// The launcher and loading screen as drawn on the software renderer, read back pixel by pixel.
#include <gtest/gtest.h>

#include "app/EmbeddedArt.h"
#include "app/LauncherView.h"
#include "platform/Platform.h"

namespace quintora {
namespace {

// Draws the launcher and the loading bar into a real window of the launcher's size and checks
// single pixels of the result. The platform must start before the window opens and stop after it
// closes. Each view is local to its test body, so it is gone before TearDown closes the window it
// was built on.
class LauncherViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(startPlatform(why)) << why;
        ASSERT_TRUE(window.open("Quintora", LauncherDialog::kWidth, LauncherDialog::kHeight, iconArt()));
    }
    void TearDown() override {
        window.close();
        stopPlatform();
    }
    // Alpha is forced to opaque, so the 0 returned for a failed read or a point outside the
    // picture can never match a real colour.
    std::uint32_t pixel(LauncherView& view, int x, int y) {
        std::vector<std::uint32_t> argb;
        int w = 0, h = 0;
        if (!view.readPixels(argb, w, h) || x >= w || y >= h) return 0;
        return argb[std::size_t(y) * w + x] | 0xFF000000u;
    }
    Window window;
};

TEST_F(LauncherViewTest, CheckBoxesShowTheirState) {
    LauncherView view(window, splashArt());
    for (bool windowed : {false, true}) {
        LauncherDialog dialog(windowed, !windowed);  // both boxes ticked, then neither
        view.drawLauncher(dialog);
        LauncherRect full = LauncherDialog::rectOf(LauncherDialog::Control::Fullscreen);
        LauncherRect sound = LauncherDialog::rectOf(LauncherDialog::Control::Sound);
        // The middle of each 13 px box: black when ticked, white when not.
        std::uint32_t ticked = 0xFF000000u, empty = 0xFFFFFFFFu;
        EXPECT_EQ(pixel(view, full.x + 6, full.y + full.h / 2), windowed ? empty : ticked);
        EXPECT_EQ(pixel(view, sound.x + 6, sound.y + sound.h / 2), windowed ? empty : ticked);
    }
}

TEST_F(LauncherViewTest, ProgressBarFillsInProportion) {
    LauncherView view(window, splashArt());
    LauncherRect bar = LauncherDialog::progressRect();
    int y = bar.y + bar.h / 2;
    struct Case {
        int progress;
        float filledShare;
    } cases[] = {{0, 0}, {32768, 0.5f}, {65535, 1}};
    for (const Case& c : cases) {
        view.drawLoading(c.progress);
        int filled = 0;
        // Counts filled columns along the bar's middle row, leaving out one column at each end,
        // hence bar.w - 2 below. The tolerance of one column absorbs rounding at the half-way
        // mark.
        for (int x = bar.x + 1; x < bar.x + bar.w - 1; ++x) filled += pixel(view, x, y) == 0xFF2850B8u;
        EXPECT_NEAR(filled, c.filledShare * (bar.w - 2), 1) << c.progress;
    }
}

}  // namespace
}  // namespace quintora
