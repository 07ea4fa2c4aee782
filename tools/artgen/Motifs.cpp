// Star fields and the emblem.
#include "Motifs.h"

#include <cmath>

namespace artgen {

// Paints the shared motifs with Picture's primitives. A star takes four random numbers, for x, y,
// radius and colour in that order, so reordering the draws changes the star fields.
void stars(Picture& p, int count, std::uint32_t seed) {
    Lcg random{seed};
    for (int i = 0; i < count; ++i) {
        float x = random.unit() * p.width, y = random.unit() * p.height;
        float r = 0.4f + random.unit() * 1.1f;
        p.disc(x, y, r, mix(0x60FFFFFFu, 0xE0FFF4D0u, random.unit()));
    }
}

void emblem(Picture& p, float cx, float cy, float radius, std::uint32_t colour) {
    p.ring(cx, cy, radius * 0.72f, radius, colour);
    // The tail runs at 45 degrees, down and right; w offsets its corners across that direction.
    float a = kPi / 4, w = radius * 0.16f;
    float x0 = cx + std::cos(a) * radius * 0.45f, y0 = cy + std::sin(a) * radius * 0.45f;
    float x1 = cx + std::cos(a) * radius * 1.25f, y1 = cy + std::sin(a) * radius * 1.25f;
    p.polygon({x0 - w, y0 + w, x0 + w, y0 - w, x1 + w, y1 - w, x1 - w, y1 + w}, colour);
}

}  // namespace artgen
