// Drawing on the software renderer, read back and compared with golden images in tests/golden: image
// placement by centre and scale, transform composition down the tree, clips, hidden Items, the
// outline-everything view, and scrolled TextItems.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "SceneFixture.h"
#include "fontgen/FontImage.h"
#include "scene/SceneFrame.h"
#include "scene/TextItem.h"
#include "testing/DeviceFixture.h"
#include "testing/GoldenImage.h"

namespace quintora::scenetest {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kMarker = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;

class SceneDraw : public test::DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        resetScene();
    }

    void TearDown() override {
        destroySprites();
        resetScene();
        DeviceFixture::TearDown();
    }

    // A 16 x 8 picture in four coloured quadrants with a white marker pixel at its top-left corner, so
    // that placement, scale and clipping show in every quadrant.
    const std::string& quadImage() {
        if (quadPath_.empty()) {
            test::TestImage image(16, 8);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 16; ++x)
                    image.at(x, y) = y < 4 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kYellow);
            }
            image.at(0, 0) = kMarker;
            quadPath_ = tempDir() + "/quad.png";
            EXPECT_TRUE(test::savePng(image, quadPath_));
        }
        return quadPath_;
    }

    Item* picture(const std::string& name, float x, float y, float scale = 1, bool zeroCentre = true) {
        auto* made = new Item(quadImage());
        EXPECT_NE(made->image, nullptr);
        made->name = name;
        made->pos = {x, y, 0};
        made->scale = {scale, scale, 1};
        if (zeroCentre) made->center = {0, 0, 0};
        return made;
    }

    // Draws one frame the way the frame loop does and returns its top-left w x h pixels.
    test::TestImage frame(int w, int h) {
        device().clearFrame(kBlack);
        device().beginScene();
        drawScene();
        device().endScene();
        EXPECT_TRUE(sceneState().clipStack.empty());
        const test::TestImage full = backBuffer();
        test::TestImage cropped(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) cropped.at(x, y) = full.at(x, y);
        }
        return cropped;
    }

  private:
    std::string quadPath_;
};

TEST_F(SceneDraw, ImagesArePlacedByCentreAndScaleWhileOutlinesKeepToTheBox) {
    Item* defaultCentre = root(picture("defaultCentre", 40, 20, 1, false));
    root(picture("zeroCentre", 60, 10));
    root(picture("zeroCentreDouble", 10, 40, 2));
    root(picture("defaultCentreDouble", 100, 70, 2, false));
    ASSERT_EQ(defaultCentre->center.x, 8);
    sceneState().submitTarget = defaultCentre;

    const test::TestImage image = frame(128, 96);
    struct Probe {
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {24, 12, kMarker}, {38, 18, kYellow}, {23, 12, kBlack},  // default centre: one image size up-left
        {60, 10, kMarker}, {75, 17, kYellow},                    // centre (0, 0): at pos
        {10, 40, kMarker}, {11, 41, kMarker}, {12, 40, kRed},    {41, 55, kYellow}, {42, 55, kBlack},
        {68, 54, kMarker}, {99, 69, kYellow}, {100, 70, kBlack},  // default centre at scale 2
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.at(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    EXPECT_TRUE(test::matchesGolden("scene_images", image));
}

TEST_F(SceneDraw, ChildrenComposeAboutTheParentCentreAndHiddenBranchesVanish) {
    Item* parent = root(picture("parent", 60, 40, 2, false));  // centre (8, 4)
    Item* child = picture("child", 20, 0);
    Item* grandchild = picture("grandchild", 0, 10, 0.5f);
    Item* hidden = picture("hidden", -20, 20);
    Item* underHidden = picture("underHidden", 0, 0);
    parent->addChild(hidden);
    parent->addChild(child);
    child->addChild(grandchild);
    hidden->addChild(underHidden);
    hidden->shown = false;

    const test::TestImage image = frame(128, 96);
    struct Probe {
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {28, 24, kMarker}, {59, 39, kYellow},   // parent: scale 2 about its default centre
        {92, 36, kMarker}, {123, 51, kYellow},  // child at pos + centre + (20, 0) * 2 - centre * 2
        {92, 56, kMarker}, {107, 63, kYellow}, {108, 63, kBlack},  // grandchild at scale 0.5 * 2
        {12, 76, kBlack},  {30, 85, kBlack},                       // the hidden child would be here
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.at(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    EXPECT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"grandchild", "child", "parent"}));
    EXPECT_EQ(child->pos.x, 20);
    EXPECT_EQ(child->scale.x, 1);
    EXPECT_TRUE(test::matchesGolden("scene_tree", image));
}

// Boxes whose ends saturate at the int limits, or are not numbers at all: the scissor is still a plain
// rectangle (the sanitizer build checks the arithmetic), and a box covering the frame cuts nothing.
TEST_F(SceneDraw, ClipBoxesAtTheIntLimitsStillClip) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, w, h;
        bool childShows;
    } rows[] = {
        {-1, 3e9f, 3e9f, true}, {-1, inf, inf, true},   {2, 3e9f, 16, true},     {10, 3e9f, 3e9f, false},
        {-1, nan, 16, false},   {-1, -3e9f, 16, false}, {-1, 3e9f, -inf, false},
    };
    for (const auto& row : rows) {
        destroySprites();
        resetScene();
        Item* panel = root(item("panel", row.x, 0, row.w, row.h));
        panel->clip = true;
        panel->addChild(picture("child", 4 - row.x, 4));
        const test::TestImage image = frame(32, 16);
        EXPECT_EQ(image.at(4, 4) == kMarker, row.childShows) << row.x << " " << row.w << " " << row.h;
        EXPECT_TRUE(sceneState().clipStack.empty());
    }
}

TEST_F(SceneDraw, NestedClipReplacesItsAncestorsRectangleUntilItPops) {
    Item* front = root(picture("unclipped", 100, 60));
    Item* panel = root(item("panel", 10, 10, 60, 40));
    panel->clip = true;
    Item* halfOutside = picture("halfOutside", 40, 20, 4);
    Item* nested = item("nested", -10, -10, 30, 30);
    nested->clip = true;
    Item* insideNested = picture("insideNested", 0, 0, 4);
    Item* afterNested = picture("afterNested", -8, 30, 2);
    panel->addChild(halfOutside);
    panel->addChild(nested);
    panel->addChild(afterNested);
    nested->addChild(insideNested);
    static_cast<void>(front);

    const test::TestImage image = frame(128, 96);
    struct Probe {
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {60, 40, kRed},     {69, 49, kBlue},    {70, 40, kBlack}, {60, 50, kBlack},  // cut at the panel's box
        {5, 5, kRed},       {29, 29, kBlue},    {30, 20, kBlack}, {20, 30, kBlack},  // the nested box alone
        {0, 0, kMarker},                                                             // outside the panel
        {20, 45, kGreen},   {20, 50, kBlack},   {9, 45, kBlack},                     // the panel's box again
        {100, 60, kMarker}, {115, 67, kYellow},                                      // no scissor after
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.at(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    EXPECT_TRUE(test::matchesGolden("scene_clip", image));
}

TEST_F(SceneDraw, OutlineEverythingViewLabelsEveryShownItem) {
    root(picture("logo", 20, 30));
    Item* box = root(item("box", 70, 30, 40, 24));
    box->color = 0xFFFFC000;
    box->addChild(item("kid", 4, 10, 20, 10));
    Item* gone = root(item("gone", 20, 60, 40, 20));
    gone->shown = false;
    sceneState().highlightAll = true;

    const test::TestImage image = frame(128, 96);
    auto anyInk = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (image.at(x, y) != kBlack) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(anyInk(70, 23, 110, 30));  // the label of box, 7 units above it
    EXPECT_TRUE(anyInk(69, 53, 111, 56));  // the outline along box's bottom edge
    EXPECT_FALSE(anyInk(10, 58, 70, 90));  // nothing of the hidden item
    EXPECT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"logo", "kid", "box"}));
    EXPECT_FALSE(box->Sprite::draw(true, nullptr));  // no image and no text: nothing drawn
    EXPECT_TRUE(test::matchesGolden("scene_outline_all", image));
}

// The text of a text visual, as the browser test draws it too.
constexpr const char* kNotes = "Quintora\nA line long enough to wrap at the box's edge, twice over.";

TEST_F(SceneDraw, TextVisualWrapsInTheTwelvePixelFont) {
    const std::string file = tempDir() + "/notes.txt";
    std::ofstream(file, std::ios::binary) << kNotes;
    Item* notes = root(new Item(file));
    notes->pos = {4, 4, 0};
    notes->center = {0, 0, 0};
    notes->size = {120, 88, 0};

    const test::TestImage image = frame(128, 96);
    auto inkRows = [&](int top, int bottom) {
        int rows = 0;
        for (int y = top; y < bottom; ++y) {
            bool any = false;
            for (int x = 0; x < 128; ++x) any = any || image.at(x, y) != kBlack;
            rows += any;
        }
        return rows;
    };
    const int lineHeight = graphics().textFont->lineHeight();
    EXPECT_GT(inkRows(4, 4 + lineHeight), 4) << "the first line";
    EXPECT_GT(inkRows(4 + 3 * lineHeight, 4 + 4 * lineHeight), 4) << "the long line wraps onto a third line";
    EXPECT_EQ(inkRows(4 + 6 * lineHeight, 96), 0) << "and no further than a few lines";
    EXPECT_TRUE(test::matchesGolden("scene_text_visual", image));
}

TEST_F(SceneDraw, TextItemScrollsByCellsAndDropsCharactersOnTheLeft) {
    const std::string font = tempDir() + "/font.png";
    ASSERT_TRUE(fontgen::writePng(font, fontgen::makePatternFont(16, 16)));
    const std::string article = tempDir() + "/article.txt";
    std::ofstream(article, std::ios::binary) << "ABCD\nEFGH\nIJKL\nMNOP\n";

    auto textItem = [&](float y, float offsetX, float offsetY, float height) {
        auto* made = new TextItem(font, article);
        made->pos = {0, y, 0};
        made->center = {0, 0, 0};
        made->size = {120, height, 0};
        made->srcOffset = {offsetX, offsetY, 0};
        root(made);
        return made;
    };
    TextItem* vertical = textItem(0, 0, 24, 40);  // 1.5 cell heights down
    textItem(50, 12, 0, 32);
    textItem(90, 0, -1, 32);  // scrolled above the text: nothing shows

    const test::TestImage image = frame(128, 128);
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < vertical->lineCount(); ++k) lines.emplace_back(vertical->line(k));
    EXPECT_EQ(lines, (std::vector<std::string>{"ABCD\n", "EFGH\n", "IJKL\n", "MNOP\n"}));
    struct Probe {
        int x, y;
        std::uint32_t colour;
    } probes[] = {
        {1, 0, kMarker},  {1, 5, kMarker},  {1, 6, kBlack},     // the lower half of E
        {1, 11, kBlack},  {1, 12, kMarker},                     // I half a cell below the top
        {1, 54, kMarker}, {12, 54, kBlack}, {13, 54, kMarker},  // B first, then C, A dropped
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(image.at(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    EXPECT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"visual", "visual", "visual"}));
    EXPECT_TRUE(test::matchesGolden("scene_text", image));

    // With an outline wanted, a TextItem enters drawnItems once for its outline pass and once more.
    sceneState().submitTarget = vertical;
    frame(1, 1);
    EXPECT_EQ(std::count(sceneState().drawnItems.begin(), sceneState().drawnItems.end(), vertical), 2);
    EXPECT_EQ(sceneState().drawnItems.size(), 6u);
}

// A line the breaking filled to the edge of the box draws to its last character. "@" and the space are
// glyphs of the font's first column, drawn one pixel right of their place: the twelve of them on a line
// must not end it before the narrow "F" (the pattern font's glyphs: "@" 10, space 5, "A" 11, "F" 5 wide,
// with ink in its first column only).
TEST_F(SceneDraw, FilledTextLineDrawsItsLastCharacter) {
    const std::string font = tempDir() + "/font.png";
    ASSERT_TRUE(fontgen::writePng(font, fontgen::makePatternFont(16, 16)));
    const std::string article = tempDir() + "/filled.txt";
    std::ofstream(article, std::ios::binary) << "@ @ @ @ @ @ AF @ @ @ @ @ @ AF @";
    auto* filled = new TextItem(font, article);
    filled->center = {0, 0, 0};
    filled->size = {111, 48, 0};  // exactly the width of "@ @ @ @ @ @ AF "
    root(filled);

    const test::TestImage image = frame(128, 48);
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < filled->lineCount(); ++k) lines.emplace_back(filled->line(k));
    EXPECT_EQ(lines, (std::vector<std::string>{"@ @ @ @ @ @ AF ", "@ @ @ @ @ @ AF @"})) << "the breaks stay";
    // "F" follows the twelve shifted glyphs and "A": its ink is at 12 + 6 * 15 + 11 + 1.
    for (int line = 0; line < 2; ++line) {
        const int inkY = 16 * line + 8;
        EXPECT_EQ(image.at(114, inkY), kMarker) << "line " << line;
        EXPECT_EQ(image.at(115, inkY), kBlack) << "line " << line;
    }
    EXPECT_TRUE(test::matchesGolden("scene_text_filled", image));
}

TEST_F(SceneDraw, Utf8ArticlesDrawTheirWindows1252CellsAndOthersDrawByteForByte) {
    const std::string font = tempDir() + "/font.png";
    ASSERT_TRUE(fontgen::writePng(font, fontgen::makePatternFont(16, 16)));
    struct File {
        const char* name;
        std::string bytes;
    };
    // "Käse €?" in three spellings; after the byte-order mark the arrow has no cell and draws as "?".
    // The other files hold UTF-8 bytes but are not surely UTF-8, so they draw byte for byte: one is not
    // UTF-8 as a whole, the other decodes to a character (the arrow) that no cell draws.
    const File files[] = {
        {"windows1252.txt", "K\xE4se \x80?"},
        {"utf8.txt", "K\xC3\xA4se \xE2\x82\xAC?"},
        {"utf8bom.txt", "\xEF\xBB\xBFK\xC3\xA4se \xE2\x82\xAC\xE2\x86\x92"},
        {"mixed.txt", "K\xC3\xA4se \xE2\x82\xAC\xE2\x86\x92\xE4"},
        {"nocell.txt", "K\xC3\xA4se \xE2\x82\xAC\xE2\x86\x92"},
    };
    constexpr int kBand = 20;
    std::vector<Item*> items;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const std::string path = tempDir() + "/" + files[i].name;
        std::ofstream(path, std::ios::binary) << files[i].bytes;
        auto* made = new TextItem(font, path);
        made->pos = {0, static_cast<float>(kBand * i), 0};
        made->center = {0, 0, 0};
        made->size = {300, 16, 0};
        items.push_back(root(made));
    }
    EXPECT_EQ(items[1]->text, "K\xE4se \x80?");
    EXPECT_EQ(items[2]->text, "K\xE4se \x80?");
    EXPECT_EQ(items[3]->text, files[3].bytes);
    EXPECT_EQ(items[4]->text, files[4].bytes);

    const test::TestImage image = frame(300, kBand * static_cast<int>(std::size(files)));
    auto band = [&](int index) {
        std::vector<std::uint32_t> pixels;
        for (int y = kBand * index; y < kBand * index + 16; ++y) {
            for (int x = 0; x < image.width; ++x) pixels.push_back(image.at(x, y));
        }
        return pixels;
    };
    const std::vector<std::uint32_t> reference = band(0);
    EXPECT_GT(std::count(reference.begin(), reference.end(), kMarker), 100) << "the reference text shows";
    EXPECT_EQ(band(1), reference) << files[1].name;
    EXPECT_EQ(band(2), reference) << files[2].name;
    EXPECT_NE(band(3), reference) << files[3].name;
    EXPECT_NE(band(4), reference) << files[4].name;
}

}  // namespace
}  // namespace quintora::scenetest
