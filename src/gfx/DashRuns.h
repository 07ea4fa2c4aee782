// The geometry of a dashed polyline, shared by every renderer: each "on" run of the 32-bit pattern along
// the line becomes a quad of the line's width, centred on the line. Segments are first cut to the back
// buffer (with a margin), so that a line of absurd length from broken content costs no more than a
// visible one.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/GraphicsDevice.h"

namespace quintora {

struct DashStyle {
    float width = 1;
    float patternScale = 1;  // each pattern bit spans 1 / patternScale px
    std::uint32_t pattern = 0xFFFFFFFF;
};

// Replaces `corners` with x, y of the four corners of every run, in order around the quad. The pattern
// starts with bit 0 at the first point and runs on across the corners. Nothing for fewer than two points,
// a non-positive width or scale, or a segment whose length is not finite (from there on).
void dashRuns(const LinePoint* points, int count, const DashStyle& style, int bufferWidth, int bufferHeight,
              std::vector<float>& corners);

}  // namespace quintora
