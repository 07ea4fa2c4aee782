// A small ARGB painting surface for the generated art: gradients, discs, rings, rounded boxes, polygons
// and text in Liberation Sans, all with alpha blending. Everything the player shows of its own is painted
// here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Picture {
    Picture(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    int width;
    int height;
    std::vector<std::uint32_t> pixels;  // ARGB, row after row

    // Blends `argb` over the pixel at (x, y) with the colour's alpha scaled by `coverage` (0-1).
    void blend(int x, int y, std::uint32_t argb, float coverage = 1);
    // A vertical gradient from `top` to `bottom`, opaque.
    void verticalGradient(std::uint32_t top, std::uint32_t bottom);
    // A disc with a soft one-pixel edge.
    void disc(float cx, float cy, float radius, std::uint32_t argb);
    // A ring between two radii, soft-edged.
    void ring(float cx, float cy, float inner, float outer, std::uint32_t argb);
    void roundedBox(int x, int y, int w, int h, int radius, std::uint32_t argb);
    // A filled polygon (even-odd rule), sampled at pixel centres.
    void polygon(const std::vector<float>& xy, std::uint32_t argb);
    // Text in Liberation Sans of `pixelSize`, its top-left corner at (x, y); `centred` centres it on x.
    // False when the face cannot be opened.
    bool text(const std::string& fontFile, const std::string& utf8, int pixelSize, int x, int y,
              std::uint32_t argb, bool centred = false);
};

// The width in pixels of `utf8` in Liberation Sans of `pixelSize`; 0 when the face cannot be opened.
int textWidth(const std::string& fontFile, const std::string& utf8, int pixelSize);

std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t);

// Writes the picture as a PNG file with its alpha channel; false when it cannot.
bool savePng(const Picture& picture, const std::string& path);

}  // namespace artgen
