/*
 * Lays out a UTF-8 line from a face's tables, kerning each code point against the one before. One
 * pass yields both the width and the glyph positions, so the two agree on the left edge. The pen
 * stays in 1/64 px and is rounded only where a pixel is needed, so rounding errors do not add up.
 */
#include "gfx/FaceMetrics.h"

#include <algorithm>

#include "gfx/TextEncoding.h"

namespace quintora {

namespace {

// A whole pixel from 1/64 px, rounded down also below zero.
int floorPixel(long long position) {
    // Division truncates toward zero, so negatives round by magnitude: -1 gives -(64 / 64) = -1,
    // and -65 gives -(128 / 64) = -2.
    return static_cast<int>(position >= 0 ? position / 64 : -((-position + 63) / 64));
}

const GlyphMetrics& glyphFor(const FaceMetrics& face, char32_t code) {
    const GlyphMetrics* end = face.glyphs + face.glyphCount;
    const GlyphMetrics* found = std::lower_bound(
        face.glyphs, end, code, [](const GlyphMetrics& glyph, char32_t key) { return glyph.code < key; });
    return found != end && found->code == code ? *found : face.missing;
}

int kerningFor(const FaceMetrics& face, char32_t first, char32_t second) {
    const KerningPair* end = face.kerning + face.kerningCount;
    // Needs the pairs sorted by first, then second; an unlisted pair leaves the pen unmoved.
    const KerningPair* found = std::lower_bound(
        face.kerning, end, KerningPair{first, second, 0}, [](const KerningPair& a, const KerningPair& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
    return found != end && found->first == first && found->second == second ? found->adjust : 0;
}

}  // namespace

namespace {

struct Layout {
    std::vector<int> origins;
    int minX = 0;
    int maxX = 0;
};

Layout layOut(const FaceMetrics& face, const std::string& utf8) {
    Layout layout;
    long long pen = 0;
    bool hasPrevious = false;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0xFFFD;
        const std::size_t length = decodeUtf8(utf8, at, code);
        // An undecodable byte is stepped over singly, so the loop still ends.
        at += length > 0 ? length : 1;
        if (length == 0) code = 0xFFFD;
        // Pushed before the skip below, so a byte order mark also gets an entry.
        layout.origins.push_back(floorPixel(pen));
        // The byte order mark is never drawn.
        if (code == 0xFEFF || code == 0xFFFE) continue;
        if (hasPrevious) {
            pen += kerningFor(face, previous, code);
            layout.origins.back() = floorPixel(pen);
        }
        const GlyphMetrics& glyph = glyphFor(face, code);
        const int inkLeft = floorPixel(pen) + glyph.left;
        layout.minX = std::min(layout.minX, inkLeft);
        layout.maxX = std::max(layout.maxX, inkLeft + glyph.width);
        pen += glyph.advance;
        previous = code;
        hasPrevious = true;
    }
    // A trailing glyph without ink still widens the line by its advance.
    layout.maxX = std::max(layout.maxX, floorPixel(pen));
    return layout;
}

}  // namespace

int measureLine(const FaceMetrics& face, const std::string& utf8) {
    const Layout layout = layOut(face, utf8);
    return layout.maxX - layout.minX;
}

std::vector<int> glyphOrigins(const FaceMetrics& face, const std::string& utf8) {
    Layout layout = layOut(face, utf8);
    // minX is at most 0: with -2, origin 0 becomes 2.
    for (int& origin : layout.origins) origin -= layout.minX;
    return layout.origins;
}

}  // namespace quintora
