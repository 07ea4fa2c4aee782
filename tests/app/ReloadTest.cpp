// The reload key on the real loader, registry and software renderer: a malformed document leaves the
// running scene, its timers and its macros as they were, with the reason on standard error and no
// message box; a fixed one replaces the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/LoadReport.h"
#include "app/PlayerCommands.h"
#include "fontgen/FontImage.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "script/DocumentLoader.h"
#include "script/MacroTable.h"
#include "testing/DeviceFixture.h"
#include "timers/TimerList.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

class ReloadTest : public test::DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        fs::create_directories(tempDir() + "/data");
        fontgen::writePng(tempDir() + "/data/red.png", fontgen::ArgbImage(40, 40, kRed));
        fontgen::writePng(tempDir() + "/data/blue.png", fontgen::ArgbImage(40, 40, kBlue));
        previous_ = fs::current_path();
        fs::current_path(tempDir());
        registerPlayerCommands();
    }
    void TearDown() override {
        // The scene goes before the textures it holds.
        writeDocument("<m/>");
        loadDocumentFrom(kDocumentPath);
        fs::current_path(previous_);
        DeviceFixture::TearDown();
    }

    static void writeDocument(const std::string& text) {
        std::ofstream("data/Quintora.ZRK", std::ios::binary | std::ios::trunc) << text;
    }
    // The picture of the scene inside the item: a 40 x 40 image at (100, 100) with its default centre
    // covers 60-99 in both directions.
    std::uint32_t drawnAtItem() {
        device().clearFrame(0xFF000000u);
        device().beginScene();
        drawScene();
        device().endScene();
        return backBuffer().at(80, 80);
    }

    fs::path previous_;
};

TEST_F(ReloadTest, AMalformedDocumentKeepsTheViewAndAFixedOneReplacesIt) {
    writeDocument(
        "<m>\n<item name=\"red\" image=\"data/red.png\" x=\"100\" y=\"100\" onLoad=\"SetTimer keep 10 5 Hide "
        "red\"/>\n"
        "<macro command=\"Keep Hide red\"/>\n</m>\n");
    std::string boxText;
    ASSERT_TRUE(loadDocumentReporting(boxText)) << boxText;
    ASSERT_EQ(drawnAtItem(), kRed);
    const auto rootsBefore = sceneState().rootItems;

    writeDocument("<m>\n<item name=\"blue\" image=\"data/blue.png\" x=\"100\" y=\"100\">\n</m>\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reloadDocumentKeepingView());
    const std::string said = testing::internal::GetCapturedStderr();
    // Reported where the tag left open begins, which is where the author adds its end tag.
    EXPECT_NE(said.find("data/Quintora.ZRK:2:1: error: Opening and ending tag mismatch"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Quintoras error"), std::string::npos) << said;
    EXPECT_EQ(sceneState().rootItems, rootsBefore);
    EXPECT_NE(timerList().find("keep"), nullptr);
    EXPECT_NE(macroTable().find("Keep"), nullptr);
    EXPECT_EQ(drawnAtItem(), kRed);

    writeDocument("<m>\n<item name=\"blue\" image=\"data/blue.png\" x=\"100\" y=\"100\"/>\n</m>\n");
    EXPECT_TRUE(reloadDocumentKeepingView());
    EXPECT_EQ(drawnAtItem(), kBlue);
    EXPECT_EQ(timerList().find("keep"), nullptr);
}

TEST_F(ReloadTest, AMissingDocumentOnReloadSaysWhereItLooked) {
    writeDocument("<m>\n<item name=\"red\" image=\"data/red.png\" x=\"100\" y=\"100\"/>\n</m>\n");
    std::string boxText;
    ASSERT_TRUE(loadDocumentReporting(boxText)) << boxText;
    fs::remove("data/Quintora.ZRK");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reloadDocumentKeepingView());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the document was not found (looked for " + (fs::current_path() / "data").string()),
              std::string::npos)
        << said;
    EXPECT_EQ(drawnAtItem(), kRed);
}

}  // namespace
}  // namespace quintora
