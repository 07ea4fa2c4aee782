// The quad placement both renderers share: cutting a source rectangle to its image, and mapping a local
// quad through the batch's transform with mirroring and the guard against coordinates from broken content.
#include <gtest/gtest.h>

#include <limits>

#include "gfx/QuadPlacement.h"

namespace quintora {
namespace {

// These tests call the placement functions directly with tables of numbers, so they need no device
// or picture. A source rectangle is first cut to the image, the cut then shifts the local origin,
// and the quad is finally mapped through scale and translation. The first and last steps return
// false when nothing can be drawn, and the tests then leave the output unread.
TEST(QuadPlacement, CutsTheSourceToTheImage) {
    struct Case {
        PixelRect source;
        bool inside;
        PixelRect cut;
    };
    // The image is 8 x 4 and right and bottom are exclusive, so a source starting at x = 8 holds
    // nothing. In the last case right minus left does not fit in an int, so the edges have to be
    // clamped without computing that width.
    const Case cases[] = {
        {{0, 0, 8, 4}, true, {0, 0, 8, 4}},
        {{-3, -2, 5, 9}, true, {0, 0, 5, 4}},
        {{6, 1, 20, 3}, true, {6, 1, 8, 3}},
        {{8, 0, 12, 4}, false, {}},
        {{2, 2, 2, 3}, false, {}},
        {{std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 4}, true, {0, 0, 8, 4}},
    };
    for (const Case& c : cases) {
        PixelRect cut;
        EXPECT_EQ(cutSourceToImage(c.source, 8, 4, cut), c.inside) << c.source.left << "," << c.source.top;
        if (!c.inside) continue;
        EXPECT_EQ(cut.left, c.cut.left);
        EXPECT_EQ(cut.top, c.cut.top);
        EXPECT_EQ(cut.right, c.cut.right);
        EXPECT_EQ(cut.bottom, c.cut.bottom);
    }
}

TEST(QuadPlacement, MapsThroughTheTransformAndMirrorsNegativeScales) {
    struct Case {
        SpriteTransform transform;
        bool placed;
        PlacedQuad quad;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // In the second case x = 10 * 2 + 5 = 25 and y = 20 * 3 + 7 = 67. In the third the edges 10
    // and 14 map to 90 and 86, so the quad starts at the smaller one, keeps a positive width and
    // sets mirrorX. Zero scale, a huge translation and infinity are refused.
    const Case cases[] = {
        {{1, 1, 0, 0}, true, {10, 20, 4, 2, false, false}},
        {{2, 3, 5, 7}, true, {25, 67, 8, 6, false, false}},
        {{-1, 1, 100, 0}, true, {86, 20, 4, 2, true, false}},
        {{1, -2, 0, 100}, true, {10, 56, 4, 4, false, true}},
        {{0, 1, 0, 0}, false, {}},
        {{1, 1, 2.0e7f, 0}, false, {}},
        {{1, 1, inf, 0}, false, {}},
    };
    for (const Case& c : cases) {
        PlacedQuad quad;
        ASSERT_EQ(placeQuad(10, 20, 4, 2, c.transform, quad), c.placed) << c.transform.scaleX;
        if (!c.placed) continue;
        EXPECT_FLOAT_EQ(quad.x, c.quad.x);
        EXPECT_FLOAT_EQ(quad.y, c.quad.y);
        EXPECT_FLOAT_EQ(quad.width, c.quad.width);
        EXPECT_FLOAT_EQ(quad.height, c.quad.height);
        EXPECT_EQ(quad.mirrorX, c.quad.mirrorX);
        EXPECT_EQ(quad.mirrorY, c.quad.mirrorY);
    }
}

TEST(QuadPlacement, CutOriginCountsTheCutTexelsEvenFromTheIntLimits) {
    // Five texels were cut (3 - -2), so the origin is 5 - 1.5 + 10 = 13.5. In the next check the
    // difference is 2^31, one more than an int can hold, so it cannot be taken in int.
    EXPECT_FLOAT_EQ(cutOrigin(3, -2, 1.5f, 10), 13.5f);
    EXPECT_FLOAT_EQ(cutOrigin(0, std::numeric_limits<int>::min(), 0, 0), 2147483648.0f);
}

}  // namespace
}  // namespace quintora
