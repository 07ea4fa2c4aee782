// Glyph measuring on an arbitrary font image and line breaking of arbitrary text with the widths it gave.
// Layout of the input: width and height of the image (one byte each, in cells of 16 pixels... any value),
// the box width (two bytes), then the image's alpha bytes, and after them the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/TextureCache.h"
#include "scene/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    quintora::TextureEntry font;
    font.width = data[0];
    font.height = data[1];
    const float box = static_cast<float>(data[2] | data[3] << 8) - 1000.0f;
    std::size_t at = 4;
    const std::size_t pixels = static_cast<std::size_t>(font.width) * static_cast<std::size_t>(font.height);
    // A short input leaves the picture unreadable, which measuring must take as well.
    if (size - at >= pixels) {
        for (std::size_t i = 0; i < pixels; ++i)
            font.pixels.push_back(static_cast<std::uint32_t>(data[at + i]) << 24);
        at += pixels;
    }
    font.glyphWidths.fill(0);
    font.glyphWidths[0] = -1;
    quintora::measureGlyphs(&font);
    const std::string text(reinterpret_cast<const char*>(data) + at, size - at);
    const float cellW = static_cast<float>(font.width) / 16.0f;
    const std::vector<std::string> lines = quintora::breakLines(text, font.glyphWidths, cellW, box);
    const std::vector<std::uint32_t> starts = quintora::breakLineStarts(text, font.glyphWidths, cellW, box);
    if (lines.size() != starts.size()) __builtin_trap();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (quintora::lineOf(text, starts, k) != lines[k]) __builtin_trap();
    }
    return 0;
}
