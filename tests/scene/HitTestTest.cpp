// Hit testing: edges included, the scale floor, clipping parents, children topmost first, empty boxes,
// hidden Items; and which Items a frame records in drawnItems.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "scene/SceneFrame.h"

namespace quintora::scenetest {
namespace {

using HitTest = SceneTest;

TEST_F(HitTest, FindsTheDeepestTopmostItemUnderAPoint) {
    // panel: [100, 200] x [100, 150] at scale 2 (box 50 x 25), clipping.
    //   front: local [10, 30] x [5, 15] (screen [120, 160] x [110, 130]), in front of back.
    //   back: local [0, 80] x [0, 20] (screen [100, 260] x [100, 140]), reaching outside the panel.
    // dot: a 0 x 0 item at (300, 300). squashed: box 10 x 10 at (0, 400) with scale (0, 1).
    Item* panel = root(item("panel", 100, 100, 50, 25));
    panel->scale = {2, 2, 1};
    panel->clip = true;
    Item* back = item("back", 0, 0, 80, 20);
    Item* front = item("front", 10, 5, 20, 10);
    panel->addChild(back);
    panel->addChild(front);
    Item* dot = root(item("dot", 300, 300, 0, 0));
    Item* squashed = root(item("squashed", 0, 400, 10, 10));
    squashed->scale = {0, 1, 1};

    struct Row {
        float x, y;
        Item* expected;
    } rows[] = {
        {100, 100, back},           // top-left corner, child edge included
        {200, 150, panel},          // bottom-right corner of the panel
        {200.01f, 150, nullptr},    // just outside
        {99.99f, 120, nullptr},     //
        {120, 110, front},          // front child at its corner, in front of back
        {160, 130, front},          // bottom-right of front
        {161, 131, back},           // past front, still back
        {190, 139, back},           //
        {190, 145, panel},          // below back
        {300, 300, dot},            // a 0 x 0 box is hit only at its pos
        {300.01f, 300, nullptr},    //
        {0, 405, squashed},         // a zero scale counts as 0.000001
        {0.00001f, 405, squashed},  // 10 units in
        {0.00002f, 405, nullptr},   // 20 units in: past the box
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << ", " << row.y);
        Item* hit = nullptr;
        for (Item* top : sceneState().rootItems) {
            if ((hit = top->hitTest(row.x, row.y, 0)) != nullptr) break;
        }
        EXPECT_EQ(hit, row.expected);
    }
    // back reaches past the panel's box, where the clip cuts it off.
    EXPECT_EQ(panel->hitTest(250, 110, 0), nullptr);
    panel->clip = false;
    EXPECT_EQ(panel->hitTest(250, 110, 0), back);
}

TEST_F(HitTest, HiddenItemsAndTheirChildrenAreNeitherHitNorDrawn) {
    Item* shownTop = root(item("shown", 0, 0, 100, 100));
    Item* hiddenTop = root(item("hidden", 0, 0, 100, 100));
    Item* visibleChild = item("visibleChild", 0, 0, 10, 10);
    Item* hiddenChild = item("hiddenChild", 0, 0, 10, 10);
    Item* grandchild = item("grandchild", 0, 0, 10, 10);
    Item* orphanOfHidden = item("orphanOfHidden", 0, 0, 10, 10);
    shownTop->addChild(hiddenChild);
    shownTop->addChild(visibleChild);
    hiddenChild->addChild(grandchild);
    hiddenTop->addChild(orphanOfHidden);
    hiddenTop->shown = false;
    hiddenChild->shown = false;

    EXPECT_EQ(shownTop->hitTest(5, 5, 0), visibleChild);
    visibleChild->shown = false;
    EXPECT_EQ(shownTop->hitTest(5, 5, 0), shownTop);
    EXPECT_EQ(hiddenTop->hitTest(5, 5, 0), nullptr);
    visibleChild->shown = true;

    drawScene();
    EXPECT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"visibleChild", "shown"}));
}

TEST_F(HitTest, FrameDrawsRootItemsBackToFrontAndRecordsTopmostFirst) {
    // rootItems in document order: the first one lies on top. Children are in reverse document order.
    Item* first = root(item("first"));
    Item* second = root(item("second"));
    Item* a = item("a");
    Item* b = item("b");
    Item* b1 = item("b1");
    second->addChild(a);
    second->addChild(b);
    b->addChild(b1);
    static_cast<void>(first);

    drawScene();
    EXPECT_EQ(names(sceneState().drawnItems), (std::vector<std::string>{"first", "b1", "b", "a", "second"}));
    drawScene();
    EXPECT_EQ(sceneState().drawnItems.size(), 5u);
    EXPECT_TRUE(sceneState().clipStack.empty());
}

}  // namespace
}  // namespace quintora::scenetest
