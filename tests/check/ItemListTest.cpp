// `--check --list` against the player itself: the table's rows come from the document alone, and the
// scroll offset it gives for a text item is checked on the real TextItem the loader builds, drawn on
// the software renderer: at that offset the last line shows at the bottom of the box, one unit less and
// it does not show at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "check/ItemList.h"
#include "fontgen/FontImage.h"
#include "scene/SceneFrame.h"
#include "scene/SceneState.h"
#include "scene/TextItem.h"
#include "script/DocumentLoader.h"
#include "testing/DeviceFixture.h"
#include "testing/ScratchStream.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kBlack = 0xFF000000u;

class ItemList : public test::DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        sceneState() = SceneState{};
        previous_ = fs::current_path();
        fs::create_directories(tempDir() + "/data");
        fs::current_path(tempDir());
        ASSERT_TRUE(fontgen::writePng("data/font.png", fontgen::makePatternFont(16, 16)));
        // A paragraph that wraps in a 120 unit box, a blank line, and a last line.
        std::ofstream("data/article.txt", std::ios::binary)
            << "Quintora shows menu driven magazines with pictures and articles.\n\nThe end";
        std::ofstream(kDocumentPath, std::ios::binary)
            << "<m>\n<item name=\"article\" font=\"data/font.png\" image=\"data/article.txt\" cx=\"0\" "
               "cy=\"0\"\n"
               "      w=\"120\" h=\"40\"/>\n"
               "<item name=\"box\" x=\"5\" y=\"-6\" show=\"false\"><item image=\"data/font.png\" w=\"10\"/>\n"
               "  <item name=\"note\" image=\"data/article.txt\"/></item>\n</m>\n";
        ASSERT_TRUE(document_.load(kDocumentPath));
    }

    void TearDown() override {
        for (Sprite* sprite : sceneState().allSprites) delete sprite;
        sceneState() = SceneState{};
        fs::current_path(previous_);
        DeviceFixture::TearDown();
    }

    // Whether anything is drawn in rows [top, bottom) of the frame's left 128 columns.
    bool inkInRows(int top, int bottom) {
        device().clearFrame(kBlack);
        device().beginScene();
        drawScene();
        device().endScene();
        const test::TestImage image = backBuffer();
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 128; ++x) {
                if (image.at(x, y) != kBlack) return true;
            }
        }
        return false;
    }

    XmlDocument document_;

  private:
    fs::path previous_;
};

TEST_F(ItemList, RowsFollowTheLoaderAndTheLastLineReachesTheBottomAtTheListedOffset) {
    const std::vector<ItemRow> rows = listItems(document_);
    ASSERT_EQ(rows.size(), 4u);
    const ItemRow& article = rows[0];
    EXPECT_EQ(article.name, "article");
    EXPECT_EQ(article.line, 2);
    EXPECT_EQ(article.kind, "text");
    EXPECT_EQ(article.width, 120);
    EXPECT_EQ(article.height, 40);
    EXPECT_TRUE(article.text);
    EXPECT_GT(article.lines, 4u);

    EXPECT_EQ(rows[1].name, "box");
    EXPECT_EQ(rows[1].kind, "empty");
    EXPECT_EQ(rows[1].x, 5);
    EXPECT_EQ(rows[1].y, -6);
    EXPECT_FALSE(rows[1].shown);
    // An item without a name is named after its picture, and keeps the picture's height.
    EXPECT_EQ(rows[2].name, "data/font.png");
    EXPECT_EQ(rows[2].depth, 1);
    EXPECT_EQ(rows[2].kind, "picture");
    EXPECT_EQ(rows[2].width, 10);
    EXPECT_EQ(rows[2].height, 256);
    EXPECT_EQ(rows[3].kind, "text visual");
    EXPECT_EQ(rows[3].width, 400);
    EXPECT_FALSE(rows[3].text);

    ASSERT_TRUE(loadDocumentFrom(document_));
    auto* text = dynamic_cast<TextItem*>(sceneState().rootItems.front());
    ASSERT_NE(text, nullptr);
    sceneState().rootItems.resize(1);  // only the article is drawn

    text->srcOffset.y = article.lastLineOffset;
    const int bottom = 40;
    EXPECT_TRUE(inkInRows(bottom - 14, bottom)) << "the last line at offset " << article.lastLineOffset;
    EXPECT_EQ(text->lineCount(), article.lines);
    text->srcOffset.y = article.lastLineOffset - 1;
    EXPECT_FALSE(inkInRows(bottom - 14, bottom)) << "one unit less leaves the last line out";
}

TEST_F(ItemList, TheTableHasAHeadingAndARowPerItem) {
    std::FILE* out = test::scratchStream();
    ASSERT_NE(out, nullptr);
    printItemList(kDocumentPath, out);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    std::fclose(out);
    EXPECT_EQ(text.rfind("NAME", 0), 0u) << text;
    EXPECT_NE(text.find("LAST LINE AT OY"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  data/font.png "), std::string::npos) << text;
    EXPECT_NE(text.find(" 5,-6 "), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

}  // namespace
}  // namespace quintora
