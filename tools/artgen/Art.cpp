// What the player's own pictures look like: the splash, the icon and the cursor.
#include "Art.h"

#include <cmath>
#include <vector>

#include "Motifs.h"

namespace artgen {

Picture splash(const std::string& fontFile) {
    Picture p(320, 300);
    p.verticalGradient(0xFF0B1030u, 0xFF3A1450u);
    stars(p, 140, 7);
    for (int i = 0; i < 5; ++i) p.ring(160, 118, 70.0f + i * 9, 71.5f + i * 9, 0x30FFB060u);
    emblem(p, 160, 118, 62, 0xFFFFC870u);
    p.text(fontFile, "Quintora", 44, 160, 206, 0xFFFFFFFFu, true);
    p.text(fontFile, "the interactive magazine", 15, 160, 260, 0xFFC8B8E8u, true);
    return p;
}

Picture icon(int size) {
    // Drawn on a 32-unit grid, scaled to the size asked for.
    const float unit = float(size) / 32.0f;
    Picture p(size, size);
    p.roundedBox(0, 0, size, size, int(std::lround(7 * unit)), 0xFF1A1A48u);
    emblem(p, 15 * unit, 15 * unit, 10 * unit, 0xFFFFC870u);
    return p;
}

Picture cursor() {
    Picture p(24, 24);
    // The hot spot is the top-left pixel, where the arrow's tip is.
    const std::vector<float> outline = {0, 0, 0, 19, 5, 15, 8.5f, 22, 12, 20.5f, 8.5f, 13.5f, 14, 13.5f};
    p.polygon(outline, 0xFF000000u);
    const std::vector<float> inner = {1.5f,  3.5f, 1.5f, 15.5f, 5.4f, 12.4f, 9,
                                      19.6f, 10,   19,   6.5f,  12,   10.8f, 12};
    p.polygon(inner, 0xFFFFFFFFu);
    return p;
}

}  // namespace artgen
