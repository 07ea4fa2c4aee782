// The scene commands and findItem, run directly, with the recording runner catching the handler lines
// that their events start.
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "scene/SceneCommands.h"
#include "scene/SceneFrame.h"

namespace quintora::scenetest {
namespace {

using SceneCommands = SceneTest;

TEST_F(SceneCommands, ChangeAppliesOneOperatorToOneFieldWithinBounds) {
    using Read = std::function<double(const Item&)>;
    const Read posX = [](const Item& i) { return i.pos.x; };
    const Read scaleX = [](const Item& i) { return i.scale.x; };
    const Read red = [](const Item& i) { return (i.color >> 16) & 0xFF; };
    const Read alpha = [](const Item& i) { return i.color >> 24; };
    const Read colour = [](const Item& i) { return i.color; };
    // Each row starts from x 5, x scale 1.5 and colour 0x801E0000, that is alpha 128 and red 30.
    // Numbers are read as far as they go: "*2x" doubles 5 to 10, and "=abc" gives 0. Scale 1.5 * 9
    // = 13.5 is cut to the upper bound 4. Red 30 - 90 = -60 becomes 0 with a lower bound of 0, but
    // wraps to 196 without one; alpha 300 wraps to 300 - 256 = 44.
    struct Row {
        std::string args;
        bool result;
        Read read;
        double expected;
    } rows[] = {
        {"logo x +10", true, posX, 15},
        {"logo  x   +10", true, posX, 15},
        {"logo xpos -2.5e1", true, posX, -20},
        {"logo x *2x", true, posX, 10},
        {"logo x =abc", true, posX, 0},
        {"logo x =inf", true, posX, 0},
        {"logo x = 7.5", true, posX, 7.5},  // "=" reads 0, then the lower bound 7.5 applies
        {"logo x =100 0 50", true, posX, 50},
        {"logo x =-4 0 50", true, posX, 0},
        {"logo x =3 9 1", true, posX, 1},  // the upper bound is applied last
        {"logo x ~1", false, posX, 5},
        {"logo x", false, posX, 5},
        {"logo q =1", false, posX, 5},
        {"logo s =1", false, posX, 5},
        {"nobody x =1", false, posX, 5},
        {"logo sx *2 0.5 4", true, scaleX, 3},
        {"logo sx *9 0.5 4", true, scaleX, 4},
        {"logo sx *0 0.5 4", true, scaleX, 0.5},
        {"logo cr -10 0", true, red, 20},
        {"logo cr -90 0", true, red, 0},
        {"logo cr -90", true, red, 196},  // -60 keeps its low 8 bits
        {"logo ca =300", true, alpha, 44},
        {"logo ca =1e30", true, alpha, 0},
        {"logo cq =1", false, colour, 0x801E0000u},
        {"logo cx =4", true, colour, 0x801E0000u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        Item* logo = root(item("logo", 5, 0));
        logo->scale = {1.5f, 1, 1};
        logo->color = 0x801E0000;
        sceneState().redrawNeeded = false;
        EXPECT_EQ(commands::Change(row.args, {}, nullptr), row.result);
        EXPECT_EQ(row.read(*logo), row.expected);
        // The redraw flag follows the result, so "cx", which is accepted but leaves the colour
        // alone, still asks for a redraw.
        EXPECT_EQ(sceneState().redrawNeeded, row.result);
        // Each row makes its own "logo"; with the earlier one still in rootItems, the lookup by
        // name could find that instead.
        sceneState().rootItems.clear();
    }
}

class ActivateSingleTest : public SceneTest {
  protected:
    void SetUp() override {
        // This override replaces the fixture's own SetUp, so that has to be called here, before
        // any item is made.
        SceneTest::SetUp();
        book = root(item("book"));
        button = root(item("button"));
        for (const char* name : {"page1", "page2", "page3"}) {
            Item* page = item(name);
            page->onHide = std::string("hide ") + name;
            page->onActivate = std::string("act ") + name;
            book->addChild(page);
        }
        // addChild puts later children in front, so the list reads page3, page2, page1 and the
        // back is page1.
        page1 = book->children.back();
        // A grandchild of the book, there to show that a page is looked for among the container's
        // direct children.
        page1->addChild(item("inner"));
        // One page starts hidden, so the tests can see whether it is sent a hide event all the
        // same.
        page1->shown = false;
    }
    Item* book = nullptr;
    Item* button = nullptr;
    Item* page1 = nullptr;
};

TEST_F(ActivateSingleTest, ShowsOneChildAndHidesTheOthers) {
    // The container is either named after the page, with any number of spaces between, or left
    // out, and then it is the sender.
    struct Row {
        std::string args;
        Item* sender;
    } rows[] = {{"page2 book", button}, {"page2   book", button}, {"page2", book}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        recordedRuns().clear();
        sceneState().redrawNeeded = false;
        EXPECT_TRUE(commands::ActivateSingle(row.args, {}, row.sender));
        // The other pages are told to hide first, in list order and whether shown or not. The
        // activate line of page2 then runs twice, because both the command and the item's own
        // activation send the event.
        EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{{"hide page3", "page3"},
                                                            {"hide page1", "page1"},
                                                            {"act page2", "page2"},
                                                            {"act page2", "page2"}}));
        EXPECT_EQ(names(book->children), (std::vector<std::string>{"page2", "page3", "page1"}));
        for (Item* page : book->children) EXPECT_EQ(page->shown, page->name == "page2") << page->name;
        EXPECT_TRUE(sceneState().redrawNeeded);
        // Activation moved page2 to the front. Sorting by descending name restores page3, page2,
        // page1 for the next row; the shown flags stay as the command left them.
        book->children.sort([](Item* a, Item* b) { return a->name > b->name; });
    }
}

TEST_F(ActivateSingleTest, FailsWithoutHidingWhenTheChildOrContainerIsMissing) {
    for (const char* args : {"inner book", "page2 nobody", "page2", "nobody book", ""}) {
        SCOPED_TRACE(args);
        // The button has no children, so "page2" without a container finds nothing in it.
        EXPECT_FALSE(commands::ActivateSingle(args, {}, button));
        EXPECT_TRUE(recordedRuns().empty());
        // The front child, page3, would be the first one hidden if hiding began before both names
        // were resolved.
        EXPECT_TRUE(book->children.front()->shown);
    }
    EXPECT_FALSE(commands::ActivateSingle("page2", {}, nullptr));
}

TEST_F(SceneCommands, ActivateAndHideSendTheirEvents) {
    Item* first = root(item("first"));
    Item* parent = root(item("parent"));
    Item* child = item("child");
    parent->addChild(item("elder"));
    parent->addChild(child);
    // Leaves "elder" in front, so that the move of "child" to the front can be seen below.
    parent->children.reverse();  // child at the back
    for (Item* each : {first, child}) {
        each->onActivate = "act " + each->name;
        each->onHide = "hide " + each->name;
        each->shown = false;
    }

    EXPECT_TRUE(commands::Activate("child", {}, parent));
    EXPECT_TRUE(child->shown);
    EXPECT_EQ(parent->children.front(), child);
    EXPECT_TRUE(commands::Activate("first", {}, nullptr));
    // "child" runs its line twice, once for the command's event and once for its own activation.
    // "first" is the first root item, whose activation raises no event, so just the command's
    // remains.
    EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{
                                  {"act child", "child"}, {"act child", "child"}, {"act first", "first"}}));
    EXPECT_FALSE(commands::Activate("nobody", {}, nullptr));

    recordedRuns().clear();
    // Already hidden before the command, the child still gets its hide event and a redraw is still
    // requested.
    child->shown = false;
    sceneState().redrawNeeded = false;
    EXPECT_TRUE(commands::Hide("child", {}, parent));
    EXPECT_EQ(recordedRuns(), (std::vector<RecordedRun>{{"hide child", "child"}}));
    EXPECT_TRUE(sceneState().redrawNeeded);
    EXPECT_FALSE(child->shown);
    EXPECT_FALSE(commands::Hide("nobody", {}, nullptr));
}

TEST_F(SceneCommands, FindItemLooksAtAncestorsThenDrawnThenRootItems) {
    // top: children me, sib (me in front); me: dup; sib: deep, dup (another Item); other: hidden, with far.
    Item* top = root(item("top"));
    Item* other = root(item("other"));
    Item* sib = item("sib");
    Item* me = item("me");
    Item* meDup = item("dup");
    Item* sibDup = item("dup");
    Item* deep = item("deep");
    top->addChild(sib);
    top->addChild(me);
    me->addChild(meDup);
    sib->addChild(sibDup);
    sib->addChild(deep);
    other->addChild(item("far"));
    other->shown = false;
    drawScene();
    ASSERT_EQ(names(sceneState().drawnItems),
              (std::vector<std::string>{"dup", "me", "deep", "dup", "sib", "top"}));
    // Two items are named "dup", so the list of names cannot tell which comes first. The row
    // without a sender depends on it being this one.
    ASSERT_EQ(sceneState().drawnItems[0], meDup);

    // From sib, "dup" is sib's own child although meDup comes earlier in drawnItems, so the
    // sender's surroundings win over the drawn list. "other" is hidden and not drawn but is found
    // among the root items; its child "far" is in none of the places searched. Letter case counts,
    // and an empty name finds nothing.
    struct Row {
        std::string name;
        Item* sender;
        Item* expected;
    } rows[] = {
        {"dup", me, meDup},      {"dup", sib, sibDup},  {"me", me, me},       {"deep", me, deep},
        {"top", me, top},        {"top", nullptr, top}, {"other", me, other}, {"far", me, nullptr},
        {"dup", nullptr, meDup}, {"DUP", me, nullptr},  {"", me, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(findItem(row.name, {}, row.sender), row.expected);
    }
}

TEST_F(SceneCommands, ScanSubmittableCyclesThroughDrawnSubmittableItems) {
    EXPECT_FALSE(commands::ScanSubmittable("", {}, nullptr));
    Item* a = root(item("A"));
    Item* b = root(item("B"));
    Item* c = root(item("C"));
    root(item("plain"));
    for (Item* each : {a, b, c}) each->onSubmit = "go";
    drawScene();

    // A reference to the pointer in the scene state, so the checks see what the command stores and
    // the assignments below change the real target.
    Item*& target = sceneState().submitTarget;
    // Forward scanning wraps from C to A. Backward from A runs off the start: it returns false and
    // clears the target, and the next "reverse" begins at the end with C. "Reverse" with a capital
    // is not recognised as backward, so it goes forward from B to C.
    struct Step {
        std::string args;
        bool result;
        Item* target;
    } steps[] = {
        {"", true, a},
        {"", true, b},
        {"next", true, c},
        {"", true, a},
        {"reverse", false, nullptr},
        {"reverse", true, c},
        {"reverse", true, b},
        {"Reverse", true, c},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args);
        EXPECT_EQ(commands::ScanSubmittable(step.args, {}, nullptr), step.result);
        EXPECT_EQ(target, step.target);
    }

    // A target that is no longer drawn stays until something clears it; backward starts from the end.
    target = b;
    b->shown = false;
    drawScene();
    // With B no longer among the drawn items, scanning forward returns true yet leaves B as the
    // target.
    EXPECT_TRUE(commands::ScanSubmittable("", {}, nullptr));
    EXPECT_EQ(target, b);
    EXPECT_TRUE(commands::ScanSubmittable("reverse", {}, nullptr));
    EXPECT_EQ(target, c);

    // B keeps its onSubmit but is hidden, so clearing A and C leaves no drawn item to submit to,
    // and both directions fail.
    for (Item* each : {a, c}) each->onSubmit.clear();
    target = nullptr;
    EXPECT_FALSE(commands::ScanSubmittable("", {}, nullptr));
    EXPECT_FALSE(commands::ScanSubmittable("reverse", {}, nullptr));
    EXPECT_EQ(target, nullptr);
}

}  // namespace
}  // namespace quintora::scenetest
