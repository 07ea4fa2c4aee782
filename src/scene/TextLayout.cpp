// Glyph measuring from a font image's alpha channel, and the word-wrapping of TextItem text.
#include "scene/TextLayout.h"

#include <algorithm>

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

namespace {

// One pass of the breaking rules, calling `emit` with the start of each line in order. Lines are runs of
// the text one after another, so their starts are all that needs keeping.
template <typename Emit>
void forEachLineStart(const std::string& text, const GlyphWidths& widths, float cellW, float boxWidth,
                      Emit emit) {
    const std::size_t size = std::min<std::size_t>(text.size(), kMaxIndexedText);
    std::size_t lineStart = 0;
    std::size_t wordStart = 0;
    float lineWidth = 0;
    float wordWidth = 0;

    // Closes the line that runs up to `next`, where the following line begins.
    auto storeLine = [&](bool lineEnd, std::size_t next) {
        emit(lineStart);
        if (lineEnd && 2 * cellW > boxWidth - lineWidth) emit(next);
        lineStart = next;
        lineWidth = 0;
    };

    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        bool lineEnd = false;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
            lineEnd = true;
        } else {
            wordWidth += static_cast<float>(widths[static_cast<unsigned char>(c)]);
            if (c != ' ' && c != '-') continue;
        }
        const float total = lineWidth + wordWidth;
        if (total > boxWidth && lineWidth >= kEmptyLineWidth) {
            // The word moves to a fresh line.
            storeLine(false, wordStart);
            if (!lineEnd) continue;  // it stays pending and is placed at the next break check
            // A word that closes its paragraph cannot wait for the next break check: the characters after
            // it would join it and the paragraph break would be lost. It takes the fresh line now and
            // closes it, so the blank-line rule applies to the line the line end really closes.
            lineWidth = wordWidth;
            wordStart = i + 1;
            wordWidth = 0;
            storeLine(true, i + 1);
            continue;
        }
        lineWidth = total;
        wordStart = i + 1;
        wordWidth = 0;
        if (total > boxWidth || lineEnd) storeLine(lineEnd, i + 1);
    }
    if (size > lineStart) emit(lineStart);
}

}  // namespace

std::vector<std::uint32_t> breakLineStarts(const std::string& text, const GlyphWidths& widths, float cellW,
                                           float boxWidth) {
    // Counted first, so that the index is allocated once at its exact size: a text of one-character lines
    // has as many lines as half its length.
    std::size_t count = 0;
    forEachLineStart(text, widths, cellW, boxWidth, [&count](std::size_t) { ++count; });
    std::vector<std::uint32_t> starts;
    starts.reserve(count);
    forEachLineStart(text, widths, cellW, boxWidth,
                     [&starts](std::size_t start) { starts.push_back(static_cast<std::uint32_t>(start)); });
    return starts;
}

std::string_view lineOf(const std::string& text, const std::vector<std::uint32_t>& starts, std::size_t k) {
    if (k >= starts.size()) return {};
    const std::size_t begin = std::min<std::size_t>(starts[k], text.size());
    std::size_t end = k + 1 < starts.size() ? starts[k + 1] : std::min(text.size(), kMaxIndexedText);
    end = std::clamp(end, begin, text.size());
    // The LF of a CR LF pair closes the line without being part of it.
    if (end - begin >= 2 && text[end - 1] == '\n' && text[end - 2] == '\r') --end;
    return std::string_view(text).substr(begin, end - begin);
}

std::vector<std::string> breakLines(const std::string& text, const GlyphWidths& widths, float cellW,
                                    float boxWidth) {
    const std::vector<std::uint32_t> starts = breakLineStarts(text, widths, cellW, boxWidth);
    std::vector<std::string> lines;
    lines.reserve(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) lines.emplace_back(lineOf(text, starts, k));
    return lines;
}

}  // namespace quintora
