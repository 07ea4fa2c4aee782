// The item model: construction, the child list, activation, text files, event bubbling, dispatch, hover
// and the command seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "scene/SceneFrame.h"

namespace quintora::scenetest {
namespace {

namespace fs = std::filesystem;

using ItemModel = SceneTest;

// Writes the bytes in binary mode, so line ends and high bytes reach the disk unchanged. The
// unnamed stream closes at the end of its statement, so the file is complete before the path is
// returned. The same name gives the same path and overwrites what an earlier call left there.
std::string writeTempFile(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / ("quintora-scene-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

TEST_F(ItemModel, ConstructionChoosesTextVisualOnlyForExactSuffix) {
    const std::string textFile = writeTempFile("visual.txt", "Hello");
    struct Row {
        std::string imageName;
        bool textVisual;
    } rows[] = {
        {textFile, true}, {".txt", false}, {"missing.TXT", false}, {"missing.png", false}, {"", false}};
    // "missing.TXT" differs from ".txt" in letter case, and ".txt" has nothing before the suffix.
    // Neither becomes a text visual, just like the image name and the empty one.
    for (const Row& row : rows) {
        Sprite* sprite = new Sprite(row.imageName);
        SCOPED_TRACE(row.imageName);
        // The constructor puts the sprite into allSprites by itself, at the back; nothing here
        // adds it.
        EXPECT_EQ(sceneState().allSprites.back(), sprite);
        EXPECT_EQ(sprite->image, nullptr);
        EXPECT_EQ(sprite->name, "visual");
        if (row.textVisual) {
            EXPECT_EQ(sprite->text, "Hello");
            EXPECT_EQ(sprite->size.x, 400);
            EXPECT_EQ(sprite->size.y, 300);
            // A text visual gets a fixed 400 x 300 box, and its centre is half of that: 200, 150.
            EXPECT_EQ(sprite->center.x, 200);
            EXPECT_EQ(sprite->center.y, 150);
        } else {
            // Nothing loads, so the box and centre stay empty.
            EXPECT_EQ(sprite->text, "");
            EXPECT_EQ(sprite->size.x, 0);
            EXPECT_EQ(sprite->center.x, 0);
        }
    }
}

// The sizes are chosen around 1024-byte blocks. The five bytes "a\r\nb\xE9" and 1019 letters fill
// the first block exactly, so the NUL at index 3 of `second` falls in the second block. There
// "bbb" survives and the other 1021 bytes go, while "tail" in the third block is read again: a NUL
// ends its block, not the file.
TEST_F(ItemModel, ReadTextFileKeepsBytesAndDropsEachBlockAfterItsFirstNul) {
    std::string second(1024, 'b');
    second[3] = '\0';
    const std::string bytes = std::string("a\r\nb\xE9") + std::string(1019, 'a') + second + "tail";
    const std::string path = writeTempFile("nul.txt", bytes);
    const std::string expected = std::string("a\r\nb\xE9") + std::string(1019, 'a') + "bbb" + "tail";
    EXPECT_EQ(readTextFile(path), expected);
    // A file that is not there reads as empty text, with no exception to catch.
    EXPECT_EQ(readTextFile(path + ".absent"), "");
}

TEST_F(ItemModel, ReadTextFileFollowsContentPathRules) {
    const fs::path dir = fs::temp_directory_path() / "quintora-scene-Articles";
    fs::create_directories(dir);
    std::ofstream(dir / "Page One.txt", std::ios::binary) << "one";
    // Differs from the folder and file on disk in letter case and uses backslashes, yet must still
    // find "Page One.txt".
    const std::string asWritten =
        fs::temp_directory_path().string() + "\\QUINTORA-SCENE-articles\\page one.TXT";
    EXPECT_EQ(readTextFile(asWritten), "one");
    fs::remove_all(dir);
}

TEST_F(ItemModel, AddChildPutsLaterChildrenInFrontAndRejectsCycles) {
    Item* parent = item("parent");
    Item* a = item("A");
    Item* b = item("B");
    Item* c = item("C");
    for (Item* child : {a, b, c}) EXPECT_TRUE(parent->addChild(child));
    // The front of the list is the child in front, so adding A, B, C leaves C first.
    EXPECT_EQ(names(parent->children), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(c->parent, parent);

    // An item's ancestor, the item itself and null are all refused, and the refusal leaves the
    // child list as it was.
    EXPECT_FALSE(c->addChild(parent));
    EXPECT_FALSE(c->addChild(c));
    EXPECT_FALSE(c->addChild(nullptr));
    EXPECT_TRUE(c->children.empty());

    Item* stranger = item("stranger");
    // The stranger points to A as its parent but is in nobody's child list. removeChild still
    // returns true and clears that pointer, so its result does not prove that the item was a child
    // of the one called.
    stranger->parent = a;
    EXPECT_TRUE(parent->removeChild(stranger));
    EXPECT_EQ(stranger->parent, nullptr);
    EXPECT_TRUE(parent->removeChild(b));
    EXPECT_EQ(names(parent->children), (std::vector<std::string>{"C", "A"}));
}

TEST_F(ItemModel, ActivateRaisesTheEventExceptForTheFirstRootItem) {
    Item* first = root(item("first"));
    Item* second = root(item("second"));
    Item* child = item("child");
    Item* other = item("other");
    second->addChild(other);
    second->addChild(child);
    for (Item* each : {first, second, child, other}) each->onActivate = "act " + each->name;

    sceneState().redrawNeeded = false;
    // The first root item reports success and asks for a redraw, but its onActivate line does not
    // run.
    EXPECT_TRUE(first->activate());
    EXPECT_TRUE(recordedRuns().empty());
    EXPECT_TRUE(sceneState().redrawNeeded);

    // The child's unhandled Activate bubbles to its parent.
    EXPECT_TRUE(other->activate());
    EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{{"act other", "other"}, {"act second", "second"}}));
    // "child" was added last and lay in front; activating "other" has moved it ahead.
    EXPECT_EQ(names(second->children), (std::vector<std::string>{"other", "child"}));

    EXPECT_TRUE(second->activate());
    EXPECT_EQ(names(sceneState().rootItems), (std::vector<std::string>{"second", "first"}));

    Item* loose = item("loose");
    // An item with neither a parent nor a place in rootItems is in no list to be moved within, so
    // activation fails.
    EXPECT_FALSE(loose->activate());
    EXPECT_FALSE(moveToFront(sceneState().rootItems, nullptr));
}

TEST_F(ItemModel, HandleEventBubblesToParentsUntilALineSucceeds) {
    Item* top = item("top");
    Item* middle = item("middle");
    Item* leaf = item("leaf");
    top->addChild(middle);
    middle->addChild(leaf);
    top->onSubmit = "+top";
    middle->onSubmit = "middle";
    top->onEscape = "top escape";

    // The leaf has no onSubmit, so the event goes up. The recording runner counts a line as
    // successful when it starts with "+": "middle" fails and passes the event on, "+top" ends it
    // with true.
    EXPECT_TRUE(leaf->handleEvent(kSubmit, {}));
    EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{{"middle", "middle"}, {"+top", "top"}}));

    recordedRuns().clear();
    // With no line succeeding by the top of the tree, the result is false even though a handler
    // ran.
    EXPECT_FALSE(leaf->handleEvent(kEscape, {}));
    EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{{"top escape", "top"}}));

    // Codes without a handler field run nothing anywhere up the tree.
    recordedRuns().clear();
    for (EventCode code : {0, 16, -1}) EXPECT_FALSE(leaf->handleEvent(code, {}));
    EXPECT_TRUE(recordedRuns().empty());
}

TEST_F(ItemModel, DispatchOverDrawnItemsDeliversToAParentTwice) {
    Item* parent = root(item("parent", 0, 0, 10, 10));
    Item* child = item("child", 0, 0, 5, 5);
    parent->addChild(child);
    parent->onDown = "parent down";
    child->onDown = "child down";
    drawScene();
    ASSERT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"child", "parent"}));

    // Two routes lead to the parent: the child's failed line bubbles up to it, then the loop over
    // drawnItems reaches the parent in its own turn.
    EXPECT_FALSE(dispatchToDrawn(kDown));
    EXPECT_EQ(recordedRuns(),
              (std::vector<RecordedRun>{
                  {"child down", "child"}, {"parent down", "parent"}, {"parent down", "parent"}}));

    recordedRuns().clear();
    // A successful line stops both the bubbling and the loop, so one run is left.
    child->onDown = "+child down";
    EXPECT_TRUE(dispatchToDrawn(kDown));
    EXPECT_EQ(recordedRuns().size(), 1u);
}

TEST_F(ItemModel, HoverSendsOffBeforeOn) {
    Item* a = root(item("A", 0, 0, 10, 10));
    Item* b = root(item("B", 20, 0, 10, 10));
    for (Item* each : {a, b}) {
        each->onHoverOn = "on " + each->name;
        each->onHoverOff = "off " + each->name;
    }
    drawScene();
    struct Step {
        float x;
        Item* hovered;
        std::vector<RecordedRun> runs;
    } steps[] = {
        {5, a, {{"on A", "A"}}},         {6, a, {}},        {25, b, {{"off A", "A"}, {"on B", "B"}}},
        {50, nullptr, {{"off B", "B"}}}, {60, nullptr, {}},
    };
    // A covers x 0 to 10 and B covers 20 to 30. Moving from 5 to 6 stays inside A and sends
    // nothing; going on to 25 must send A's off line before B's on line.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        recordedRuns().clear();
        sceneState().mousePos = {step.x, 5, 0};
        EXPECT_EQ(updateHover(), step.hovered);
        EXPECT_EQ(sceneState().hoveredItem, step.hovered);
        EXPECT_EQ(recordedRuns(), step.runs);
    }
}

TEST_F(ItemModel, CommandSeamWithoutRunnerRunsNothing) {
    sceneState().mousePos = {3, 4, 0};
    EXPECT_TRUE(runCommands("+x", {}, nullptr));
    // runUnattached returns true although "plain" counts as a failure for the recording runner,
    // and the run is recorded with an empty item name.
    EXPECT_TRUE(runUnattached("plain"));
    EXPECT_EQ(recordedRuns().back(), (RecordedRun{"plain", ""}));

    setCommandRunner(nullptr);
    // With no runner set, runCommands reports failure while runUnattached still returns true. The
    // count stays at the two earlier runs.
    EXPECT_FALSE(runCommands("+x", {}, nullptr));
    EXPECT_TRUE(runUnattached("+x"));
    EXPECT_EQ(recordedRuns().size(), 2u);
}

}  // namespace
}  // namespace quintora::scenetest
