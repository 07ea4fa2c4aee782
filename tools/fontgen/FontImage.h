// Bitmap-font images for TextItems: 16 x 16 cells, the cell at column c, row r holding the glyph of byte
// 16 * r + c, white with alpha where the glyph is. Glyphs start one pixel into their cell and never touch
// its last column, which is how the player measures and draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintora::fontgen {

// A picture as 32-bit ARGB rows (pitch = width).
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    ArgbImage() = default;
    ArgbImage(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

// Controls, the space (32), DEL (127) and the no-break space (160) have no ink in either font.
bool isBlankGlyph(int code);

// The width in pixels (counted from the cell's left edge) that makePatternFont gives byte `code`, or 0
// for a blank cell: control codes, the space (32), 127 and 160.
int patternGlyphWidth(int code, int cellW);

// A font drawn by our own code: every printable byte gets an opaque bar pattern of patternGlyphWidth
// columns, so that tests know each glyph's width exactly. cellW and cellH are at least 4.
ArgbImage makePatternFont(int cellW, int cellH);

// A font drawn from a TrueType face at `pixelSize`: bytes 32-126 as ASCII, 128-255 as Windows-1252.
// False (with `error` set) when the face cannot be opened.
bool makeTrueTypeFont(const std::string& facePath, int pixelSize, int cellW, int cellH, ArgbImage& out,
                      std::string& error);

// Writes `image` as a PNG with alpha; false when the file cannot be written.
bool writePng(const std::string& path, const ArgbImage& image);

}  // namespace quintora::fontgen
