// The quad placement both renderers share: cutting a source rectangle to its image, mapping a local quad
// through the batch's transform with mirroring and the guard against coordinates from broken content, the
// whole draw placed, and the part of the back buffer the scissor leaves to draw on.
#include <gtest/gtest.h>

#include <limits>

#include "gfx/DrawState.h"
#include "gfx/QuadPlacement.h"

namespace quintora {
namespace {

TEST(QuadPlacement, CutsTheSourceToTheImage) {
    struct Case {
        PixelRect source;
        bool inside;
        PixelRect cut;
    };
    // Rectangles are half open, so a source starting at column 8 of an 8 pixel wide image has
    // nothing inside, and neither has one of zero width. The last row spans the whole int range:
    // its width does not fit an int, so the edges have to be cut before any subtraction.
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
        // When nothing is left the cut rectangle has no meaning, so only the answer is checked.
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
    // The transform is scale x, scale y, offset x, offset y. The second row gives x = 10 * 2 + 5 =
    // 25 and y = 20 * 3 + 7 = 67. With scale x -1 and offset 100, the edges 10 and 14 land on 90
    // and 86, so the quad starts at the smaller one, keeps a positive width and is marked as
    // mirrored. A zero scale, a far too large offset and an infinite one are refused.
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
    // Position plus the texels cut away minus the centre: 10 + (3 - -2) - 1.5 = 13.5.
    EXPECT_FLOAT_EQ(cutOrigin(3, -2, 1.5f, 10), 13.5f);
    // Here the distance is 2147483648, one more than an int can hold, so the subtraction must be
    // done in a wider type.
    EXPECT_FLOAT_EQ(cutOrigin(0, std::numeric_limits<int>::min(), 0, 0), 2147483648.0f);
}

// A whole draw: the part of the source inside an 8 x 4 image lands where its texels would have landed
// had the whole source been drawn, sized as the cut part, not as the source.
TEST(QuadPlacement, PlacesADrawsCutPartWhereItsTexelsLand) {
    struct Case {
        PixelRect source;
        float centerX, centerY, positionX, positionY;
        SpriteTransform transform;
        bool placed;
        PixelRect cut;
        PlacedQuad quad;
    };
    // In the second row three columns and two rows are cut away, so the quad starts at 3 - 1 = 2
    // and 2 - 1 = 1. In the mirrored row the cut part spans 4 to 8 before the transform, which 100
    // - x turns into 92 to 96. A draw is refused when the cut is empty or when either scale is
    // zero, as in the last two rows.
    const Case cases[] = {
        {{0, 0, 8, 4}, 0, 0, 10, 20, {}, true, {0, 0, 8, 4}, {10, 20, 8, 4, false, false}},
        {{-3, -2, 5, 9}, 1, 1, 0, 0, {}, true, {0, 0, 5, 4}, {2, 1, 5, 4, false, false}},
        {{2, 1, 20, 3}, 0, 0, 0, 0, {2, 2, 10, 0}, true, {2, 1, 8, 3}, {10, 0, 12, 4, false, false}},
        {{-4, 0, 4, 4}, 0, 0, 0, 0, {-1, 1, 100, 0}, true, {0, 0, 4, 4}, {92, 0, 4, 4, true, false}},
        {{8, 0, 12, 4}, 0, 0, 0, 0, {}, false, {}, {}},
        {{0, 0, 8, 4}, 0, 0, 0, 0, {1, 0, 0, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.source.left << "," << c.source.top << " scale " << c.transform.scaleX);
        PlacedSprite sprite;
        ASSERT_EQ(
            placeSprite(c.source, 8, 4, c.centerX, c.centerY, c.positionX, c.positionY, c.transform, sprite),
            c.placed);
        if (!c.placed) continue;
        EXPECT_EQ(sprite.cut.left, c.cut.left);
        EXPECT_EQ(sprite.cut.top, c.cut.top);
        EXPECT_EQ(sprite.cut.right, c.cut.right);
        EXPECT_EQ(sprite.cut.bottom, c.cut.bottom);
        EXPECT_FLOAT_EQ(sprite.quad.x, c.quad.x);
        EXPECT_FLOAT_EQ(sprite.quad.y, c.quad.y);
        EXPECT_FLOAT_EQ(sprite.quad.width, c.quad.width);
        EXPECT_FLOAT_EQ(sprite.quad.height, c.quad.height);
        EXPECT_EQ(sprite.quad.mirrorX, c.quad.mirrorX);
        EXPECT_EQ(sprite.quad.mirrorY, c.quad.mirrorY);
    }
}

// What the scissor leaves of a 1024 x 768 back buffer, content's far-off edges included.
TEST(QuadPlacement, TheVisibleAreaIsTheBackBufferCutByTheScissorInForce) {
    struct Case {
        bool scissorOn;
        PixelRect scissor;
        PixelRect visible;
    };
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    // A scissor that is off is ignored, whatever its rectangle holds. Otherwise left and top are
    // raised to 0, and right and bottom lowered to the back buffer's size, each edge by itself. A
    // scissor beyond the right edge therefore gives left 2000 and right 1024, and an inverted one
    // stays inverted, so code using the area must take right <= left or bottom <= top as empty.
    const Case cases[] = {
        {false, {10, 10, 20, 20}, {0, 0, 1024, 768}},       {true, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {true, {-50, -60, 2000, 3000}, {0, 0, 1024, 768}},  {true, {low, low, high, high}, {0, 0, 1024, 768}},
        {true, {2000, 10, 3000, 20}, {2000, 10, 1024, 20}}, {true, {30, 40, 10, 20}, {30, 40, 10, 20}},
    };
    for (const Case& c : cases) {
        DrawState state;
        state.width = 1024;
        state.height = 768;
        state.scissorOn = c.scissorOn;
        state.scissor = c.scissor;
        const PixelRect visible = state.visibleArea();
        SCOPED_TRACE(::testing::Message() << c.scissor.left << "," << c.scissor.top << " on " << c.scissorOn);
        EXPECT_EQ(visible.left, c.visible.left);
        EXPECT_EQ(visible.top, c.visible.top);
        EXPECT_EQ(visible.right, c.visible.right);
        EXPECT_EQ(visible.bottom, c.visible.bottom);
    }
}

}  // namespace
}  // namespace quintora
