#include "gfx/FaceMetrics.h"

#include <algorithm>

#include "gfx/TextEncoding.h"

namespace quintora {

namespace {

// A whole pixel from 1/64 px, rounded down also below zero.
int floorPixel(long long position) {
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
    const KerningPair* found = std::lower_bound(
        face.kerning, end, KerningPair{first, second, 0}, [](const KerningPair& a, const KerningPair& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
    return found != end && found->first == first && found->second == second ? found->adjust : 0;
}

}  // namespace

int measureLine(const FaceMetrics& face, const std::string& utf8) {
    long long pen = 0;
    int minX = 0;
    int maxX = 0;
    bool hasPrevious = false;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0xFFFD;
        const std::size_t length = decodeUtf8(utf8, at, code);
        at += length > 0 ? length : 1;
        if (length == 0) code = 0xFFFD;
        // The byte order mark is never drawn.
        if (code == 0xFEFF || code == 0xFFFE) continue;
        if (hasPrevious) pen += kerningFor(face, previous, code);
        const GlyphMetrics& glyph = glyphFor(face, code);
        const int inkLeft = floorPixel(pen) + glyph.left;
        minX = std::min(minX, inkLeft);
        maxX = std::max(maxX, inkLeft + glyph.width);
        pen += glyph.advance;
        previous = code;
        hasPrevious = true;
    }
    maxX = std::max(maxX, floorPixel(pen));
    return maxX - minX;
}

}  // namespace quintora
