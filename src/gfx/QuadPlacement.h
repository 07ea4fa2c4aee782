// Where a sprite's quad lands in the document: the part of a source rectangle that lies inside its image,
// and the axis-aligned rectangle the batch's scale-and-translate transform maps a local quad to. Every
// renderer places its quads through these, so that pictures and text land on the same pixels everywhere.
#pragma once

#include "gfx/GraphicsDevice.h"

namespace quintora {

// `source` cut to an imageWidth x imageHeight image; false when nothing of it is inside.
bool cutSourceToImage(PixelRect source, int imageWidth, int imageHeight, PixelRect& cut);

// A quad in document units with a positive size; a negative scale of the transform mirrors it.
struct PlacedQuad {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool mirrorX = false;
    bool mirrorY = false;
};

// Maps the local quad at (localX, localY) of size width x height through `transform`. False when it is
// empty or when a coordinate is not finite or absurdly far away (only broken content gives those).
bool placeQuad(float localX, float localY, float width, float height, const SpriteTransform& transform,
               PlacedQuad& quad);

// One axis of the local top-left of a cut source rectangle starting at `cutStart`, for a sprite batch draw
// of a source rectangle starting at `sourceStart` (its texel u lands at u - sourceStart - center + position).
float cutOrigin(int cutStart, int sourceStart, float center, float position);

// A sprite batch draw placed (SpriteBatch::draw): `cut`, the part of its source rectangle inside the
// image, and `quad`, where that part lands through the transform.
struct PlacedSprite {
    PixelRect cut;
    PlacedQuad quad;
};

// Places the draw of `source` of an imageWidth x imageHeight image with the given centre and position
// through `transform`: the three steps above in turn. False when nothing of it is to be drawn.
bool placeSprite(PixelRect source, int imageWidth, int imageHeight, float centerX, float centerY,
                 float positionX, float positionY, const SpriteTransform& transform, PlacedSprite& sprite);

}  // namespace quintora
