// The reload key on the real loader, registry and software renderer: a malformed document leaves the
// running scene, its timers and its macros as they were, with the reason on standard error and no
// message box; a fixed one replaces the scene. A picture changed on disk is read again by any reload, and
// the watch mode's reload keeps the page (shown states and keyboard target by name) and says how it went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/LoadReport.h"
#include "app/PlayerCommands.h"
#include "app/WatchMode.h"
#include "fontgen/FontImage.h"
#include "gfx/TextureCache.h"
#include "scene/Command.h"
#include "scene/Item.h"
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

TEST_F(ReloadTest, AReloadReadsAChangedPictureAgainAndKeepsAnUnchangedOne) {
    fontgen::writePng("data/other.png", fontgen::ArgbImage(40, 40, kBlue));
    writeDocument(
        "<m>\n<item name=\"red\" image=\"data/red.png\" x=\"100\" y=\"100\"/>\n"
        "<item name=\"other\" image=\"data/other.png\" x=\"300\" y=\"300\"/>\n</m>\n");
    std::string boxText;
    ASSERT_TRUE(loadDocumentReporting(boxText)) << boxText;
    ASSERT_EQ(drawnAtItem(), kRed);
    const TextureEntry* unchanged = textureCache().find("data/other.png");
    ASSERT_NE(unchanged, nullptr);
    const auto* unchangedTexture = unchanged->texture;

    // Another size too, so the file differs however coarse the file system's clock is.
    fontgen::writePng("data/red.png", fontgen::ArgbImage(40, 41, kBlue));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reloadDocumentKeepingView());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawnAtItem(), kBlue);
    EXPECT_EQ(textureCache().find("data/red.png")->height, 41);
    EXPECT_EQ(textureCache().find("data/other.png")->texture, unchangedTexture);
}

TEST_F(ReloadTest, AWatchedReloadKeepsThePageByName) {
    const std::string document =
        "<m>\n<item name=\"red\" image=\"data/red.png\" x=\"100\" y=\"100\"/>\n"
        "<item name=\"blue\" image=\"data/blue.png\" x=\"100\" y=\"100\" show=\"false\"/>\n"
        "<item name=\"twin\" image=\"data/blue.png\" x=\"300\" y=\"300\"/>\n"
        "<item name=\"twin\" image=\"data/blue.png\" x=\"300\" y=\"300\"/>\n</m>\n";
    writeDocument(document);
    std::string boxText;
    ASSERT_TRUE(loadDocumentReporting(boxText)) << boxText;
    runUnattached("Hide red;Activate blue");
    Item* secondTwin = *std::next(sceneState().rootItems.begin(), 3);
    secondTwin->shown = false;
    sceneState().submitTarget = secondTwin;
    ASSERT_EQ(drawnAtItem(), kBlue);

    // The run line names an item of the second document only: while the page is kept it does not run.
    WatchMode watch("Activate red2");
    writeDocument(document);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(watch.reload());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawnAtItem(), kBlue);
    std::vector<bool> shown;
    for (const Item* item : sceneState().rootItems) shown.push_back(item->shown);
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
    ASSERT_NE(sceneState().submitTarget, nullptr);
    EXPECT_EQ(sceneState().submitTarget, *std::next(sceneState().rootItems.begin(), 3));
    EXPECT_EQ(watch.panelLines(), std::vector<std::string>{"Reloaded"});

    // No name of the page is left, so nothing could be kept: the run line brings the author back.
    writeDocument(
        "<m>\n<item name=\"red2\" image=\"data/red.png\" x=\"100\" y=\"100\" show=\"false\"/>\n</m>\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(watch.reload());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawnAtItem(), kRed);
}

TEST_F(ReloadTest, AFailedWatchedReloadKeepsTheMagazineAndShowsWhereItFailed) {
    writeDocument("<m>\n<item name=\"red\" image=\"data/red.png\" x=\"100\" y=\"100\"/>\n</m>\n");
    std::string boxText;
    ASSERT_TRUE(loadDocumentReporting(boxText)) << boxText;
    WatchMode watch("");
    writeDocument("<m>\n<item name=\"blue\" image=\"data/blue.png\" x=\"100\" y=\"100\">\n</m>\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(watch.reload());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(watch.panelLines().size(), 1u);
    EXPECT_EQ(watch.panelLines()[0].rfind("data/Quintora.ZRK:2:1: Opening and ending tag mismatch", 0), 0u)
        << watch.panelLines()[0];
    EXPECT_EQ(drawnAtItem(), kRed);
    // The panel lies over the magazine: its corner is the panel's colour, not the page's black.
    device().clearFrame(0xFF000000u);
    device().beginScene();
    drawScene();
    watch.drawOverlay();
    device().endScene();
    EXPECT_NE(backBuffer().at(10, 10), 0xFF000000u);
    EXPECT_EQ(backBuffer().at(80, 80), kRed);

    writeDocument("<m>\n<item name=\"blue\" image=\"data/blue.png\" x=\"100\" y=\"100\"/>\n</m>\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(watch.reload());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(watch.panelLines(), std::vector<std::string>{"Reloaded"});
    EXPECT_EQ(drawnAtItem(), kBlue);
}

}  // namespace
}  // namespace quintora
