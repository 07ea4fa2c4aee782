// What the player's own pictures look like.
#include "Art.h"

#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

// A tiny deterministic generator, so the star fields never change between builds.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    float unit() { return float(next() >> 8) / float(1u << 24); }
};

void stars(Picture& p, int count, std::uint32_t seed) {
    Lcg random{seed};
    for (int i = 0; i < count; ++i) {
        float x = random.unit() * p.width, y = random.unit() * p.height;
        float r = 0.4f + random.unit() * 1.1f;
        p.disc(x, y, r, mix(0x60FFFFFFu, 0xE0FFF4D0u, random.unit()));
    }
}

// The emblem: a ring with a tail, the letter of the name.
void emblem(Picture& p, float cx, float cy, float radius, std::uint32_t colour) {
    p.ring(cx, cy, radius * 0.72f, radius, colour);
    float a = kPi / 4, w = radius * 0.16f;
    float x0 = cx + std::cos(a) * radius * 0.45f, y0 = cy + std::sin(a) * radius * 0.45f;
    float x1 = cx + std::cos(a) * radius * 1.25f, y1 = cy + std::sin(a) * radius * 1.25f;
    p.polygon({x0 - w, y0 + w, x0 + w, y0 - w, x1 + w, y1 - w, x1 - w, y1 + w}, colour);
}

}  // namespace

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

Picture cover(const std::string& fontFile) {
    Picture p(1024, 768);
    p.verticalGradient(0xFF070A24u, 0xFF40124Au);
    stars(p, 600, 11);
    for (int i = 0; i < 9; ++i) p.ring(512, 300, 120.0f + i * 22, 122.0f + i * 22, 0x20FFB060u);
    emblem(p, 512, 300, 110, 0xFFFFC870u);
    p.text(fontFile, "QUINTORA", 96, 512, 440, 0xFFFFFFFFu, true);
    p.text(fontFile, "Issue One  -  press Enter or click a button", 22, 512, 560, 0xFFD0C0F0u, true);
    return p;
}

Picture page(const std::string& fontFile, const std::string& title) {
    Picture p(1024, 768);
    p.verticalGradient(0xFF101830u, 0xFF1C2850u);
    stars(p, 120, 23);
    p.roundedBox(32, 24, 960, 72, 14, 0xC0302060u);
    p.text(fontFile, title, 40, 512, 36, 0xFFFFE0A0u, true);
    p.roundedBox(32, 120, 960, 560, 16, 0x90000010u);
    return p;
}

Picture button(const std::string& fontFile, const std::string& label) {
    Picture p(256, 56);
    p.roundedBox(0, 0, 256, 56, 16, 0xFFFFC870u);
    p.roundedBox(3, 3, 250, 50, 13, 0xFF2A1C58u);
    p.text(fontFile, label, 26, 128, 12, 0xFFFFFFFFu, true);
    return p;
}

Picture galleryPicture(int which) {
    Picture p(480, 320);
    if (which == 0) {
        // Dusk over hills.
        p.verticalGradient(0xFF2A1850u, 0xFFFF9050u);
        p.disc(330, 190, 46, 0xFFFFE8A0u);
        p.polygon({0, 320, 0, 220, 90, 170, 200, 230, 300, 180, 480, 250, 480, 320}, 0xFF301838u);
        p.polygon({0, 320, 0, 270, 140, 230, 260, 280, 400, 240, 480, 270, 480, 320}, 0xFF180C20u);
    } else if (which == 1) {
        // Interference of two ring systems.
        p.verticalGradient(0xFF000000u, 0xFF000000u);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                float a = std::hypot(x - 160.0f, y - 150.0f), b = std::hypot(x - 330.0f, y - 180.0f);
                float v = 0.5f + 0.25f * (std::sin(a * 0.18f) + std::sin(b * 0.21f));
                p.pixels[std::size_t(y) * p.width + x] = mix(0xFF102060u, 0xFF60E0FFu, v);
            }
        }
    } else {
        // A city at night.
        p.verticalGradient(0xFF050818u, 0xFF202C58u);
        stars(p, 60, 5);
        Lcg random{3};
        for (int x = 0; x < 480;) {
            int w = 30 + int(random.unit() * 40), h = 80 + int(random.unit() * 170);
            p.roundedBox(x, 320 - h, w - 4, h, 2, 0xFF101018u);
            for (int wy = 320 - h + 8; wy < 312; wy += 14) {
                for (int wx = x + 5; wx < x + w - 12; wx += 10) {
                    if (random.unit() < 0.45f) p.roundedBox(wx, wy, 5, 7, 1, 0xFFFFD870u);
                }
            }
            x += w;
        }
    }
    return p;
}

}  // namespace artgen
