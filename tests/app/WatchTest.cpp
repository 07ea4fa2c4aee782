// The real player with --watch over a magazine the test changes while it runs: a broken save lays the
// panel over the running page, a fixed save with a changed picture shows the new picture, and --run opens
// a page at once. Pixels are read back from the player's screenshots. Each runs headless and on a virtual
// X server with a window manager (Xvfb and openbox, as the benchmarks use them; skipped without Xvfb).
#include <filesystem>
#include <memory>
#include <string>

#include "PlayerProcess.h"
#include "PlayerRun.h"
#include "testing/TestImage.h"

namespace {

using quintora::test::loadImage;
using quintora::test::PlayerRun;
using quintora::test::savePng;
using quintora::test::TestImage;
namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

class WatchRun : public PlayerRun, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        PlayerRun::SetUp();
        if (std::string(GetParam()) == "headless") return;
        display_ = std::make_unique<benchapp::VirtualDisplay>();
        if (display_->name().empty()) GTEST_SKIP() << "Xvfb does not start here";
        // A server that started but does not answer (the machine's other servers come and go) says
        // nothing about the player.
        if (std::system(("DISPLAY=" + display_->name() + " xprop -root >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "the virtual X server " << display_->name() << " does not answer";
        environment = benchapp::displayEnvironment(display_->name());
    }
    void TearDown() override {
        PlayerRun::TearDown();
        display_.reset();
    }
    // Waits (up to a minute) until the player `pid` wrote the screenshot `name`, then a little longer, so
    // that the file is complete. False, with what the player said, when it ended first or never wrote it.
    ::testing::AssertionResult await(pid_t pid, const std::string& name) const {
        for (int i = 0; i < 600; ++i) {
            if (fs::exists(config + "/" + name)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return ::testing::AssertionSuccess();
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return ::testing::AssertionFailure()
                       << "the player ended before " << name << ": " << errors();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::testing::AssertionFailure() << "no " << name << " within a minute: " << errors();
    }
    TestImage shot(const std::string& name) const { return loadImage(config + "/" + name); }
    void writeDocument(const std::string& folder, const std::string& text) const {
        // Written beside and renamed into place, as editors save.
        std::ofstream(folder + "/data/new.ZRK", std::ios::binary) << text;
        fs::rename(folder + "/data/new.ZRK", folder + "/data/Quintora.ZRK");
    }

    std::unique_ptr<benchapp::VirtualDisplay> display_;
};

const char* const kPage =
    "<m>\n<item name=\"page\" image=\"data/page.png\" x=\"512\" y=\"384\"/>\n"
    "<item name=\"other\" image=\"data/page.png\" x=\"512\" y=\"384\" show=\"false\"/>\n</m>\n";

TEST_P(WatchRun, ABrokenSaveShowsThePanelAndAFixedOneTheNewPicture) {
    const std::string folder = magazineWith(kPage);
    ASSERT_TRUE(savePng(TestImage(200, 200, kRed), folder + "/data/page.png"));
    // The page covers 312-511 and 184-383 (its centre defaults to its size). The gaps leave a slow build
    // seconds for each reload.
    const std::string script = "wait 1500\nscreenshot " + config + "/before.png\nwait 3000\nscreenshot " +
                               config + "/broken.png\nwait 3000\nscreenshot " + config +
                               "/fixed.png\nwait 200\nclose\n";
    const pid_t pid = start(script, folder, {"--watch", "--no-launcher", "--windowed", "--no-sound"});

    ASSERT_TRUE(await(pid, "before.png"));
    writeDocument(folder, "<m>\n<item name=\"page\" image=\"data/page.png\" x=\"512\" y=\"384\">\n</m>\n");
    ASSERT_TRUE(await(pid, "broken.png"));
    ASSERT_TRUE(savePng(TestImage(200, 200, kBlue), folder + "/data/page.png.new"));
    fs::rename(folder + "/data/page.png.new", folder + "/data/page.png");
    writeDocument(folder, kPage);
    EXPECT_EQ(finish(pid), 0) << errors();

    const TestImage before = shot("before.png"), broken = shot("broken.png"), fixed = shot("fixed.png");
    ASSERT_EQ(before.width, 1024);
    ASSERT_EQ(broken.width, 1024);
    ASSERT_EQ(fixed.width, 1024);
    EXPECT_EQ(before.at(400, 300), kRed);
    EXPECT_EQ(before.at(12, 12), kBlack);
    // The panel lies at the top left over the page, which goes on running underneath.
    EXPECT_NE(broken.at(12, 12), kBlack);
    EXPECT_EQ(broken.at(400, 300), kRed);
    EXPECT_EQ(fixed.at(400, 300), kBlue);
    EXPECT_NE(errors().find("data/Quintora.ZRK:2:1: error: Opening and ending tag mismatch"),
              std::string::npos)
        << errors();
}

TEST_P(WatchRun, RunOpensAPageAtOnceAndANormalRunShowsNoPanel) {
    const std::string folder = magazineWith(kPage);
    ASSERT_TRUE(savePng(TestImage(200, 200, kRed), folder + "/data/page.png"));
    ASSERT_TRUE(savePng(TestImage(10, 10, kBlue), folder + "/data/cursor.png"));
    const std::string script = "wait 1500\nscreenshot " + config + "/run.png\nwait 200\nclose\n";
    EXPECT_EQ(
        finish(start(script, folder, {"--run", "Hide page", "--no-launcher", "--windowed", "--no-sound"})), 0)
        << errors();
    const TestImage run = shot("run.png");
    ASSERT_EQ(run.width, 1024);
    EXPECT_EQ(run.at(400, 300), kBlack);
    EXPECT_EQ(run.at(12, 12), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Displays, WatchRun, ::testing::Values("headless", "xvfb"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param);
                         });

}  // namespace
