// Glyph measuring from a font image's alpha channel, and the word-wrapping of TextItem text.
#include "scene/TextLayout.h"

#include "gfx/TextureCache.h"

namespace quintora {

namespace {

// The smallest float step above zero that a line width must exceed to count as holding text.
constexpr float kEmptyLineWidth = 1.1920929e-7f;

}  // namespace

void measureGlyphs(TextureEntry* entry) {
    if (entry == nullptr || entry->glyphWidths[0] != -1) return;
    const int cellW = entry->width / 16;
    const int cellH = entry->height / 16;
    const int minimum = cellW / 4 + 1;
    const bool readable = entry->width > 0 && entry->height > 0 &&
                          entry->pixels.size() >= static_cast<std::size_t>(entry->width) * entry->height;
    for (int code = 0; code < 256; ++code) {
        int width = 0;
        if (readable) {
            const int x0 = (code % 16) * cellW;
            const int y0 = (code / 16) * cellH;
            for (int column = cellW - 2; column >= 0 && width == 0; --column) {
                for (int row = 0; row < cellH; ++row) {
                    const std::uint32_t argb =
                        entry->pixels[static_cast<std::size_t>(y0 + row) * entry->width + x0 + column];
                    if ((argb >> 24) != 0) {
                        width = column + 1;
                        break;
                    }
                }
            }
        }
        entry->glyphWidths[code] = width > minimum ? width : minimum;
    }
}

std::vector<std::string> breakLines(const std::string& text, const GlyphWidths& widths, float cellW,
                                    float boxWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    float lineWidth = 0;
    float wordWidth = 0;

    auto storeLine = [&](bool lineEnd) {
        lines.push_back(line);
        if (lineEnd && 2 * cellW > boxWidth - lineWidth) lines.emplace_back();
        line.clear();
        lineWidth = 0;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        word.push_back(c);
        bool lineEnd = false;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lineEnd = true;
        } else {
            wordWidth += static_cast<float>(widths[static_cast<unsigned char>(c)]);
            if (c != ' ' && c != '-') continue;
        }
        const float total = lineWidth + wordWidth;
        if (total > boxWidth && lineWidth >= kEmptyLineWidth) {
            if (!lineEnd) {
                // The word stays pending and is placed at the next break check, on the fresh line.
                storeLine(false);
                continue;
            }
            // A word that closes its paragraph cannot wait for the next break check: the characters after
            // it would join it and the paragraph break would be lost. It takes the fresh line now and
            // closes it, so the blank-line rule applies to the line the line end really closes.
            storeLine(false);
            line = word;
            lineWidth = wordWidth;
            word.clear();
            wordWidth = 0;
            storeLine(true);
            continue;
        }
        line += word;
        lineWidth = total;
        word.clear();
        wordWidth = 0;
        if (total > boxWidth || lineEnd) storeLine(lineEnd);
    }
    line += word;
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace quintora
