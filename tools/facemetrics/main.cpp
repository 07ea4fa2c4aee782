// Writes the glyph table of the text fonts (src/gfx/FaceMetrics.h) as a C++ source: the advances and
// kerning the desktop's font library gets from its shaper, and the ink boxes it gets from its glyph cache,
// for the face at the sizes of the 12 px and 8 px text visuals.
//
//   facemetrics OUT.cpp
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Measures one font face at two line heights and prints the results as C++ tables. For each
// height, writeFace picks a pixel size and opens the face twice at it: through SDL_ttf for the ink
// boxes, and through FreeType for the advances and kerning that HarfBuzz gives. It prints the
// glyphs, then the kerning pairs, then the record that refers to both arrays. Advances and kerning
// are in 1/64 px, ink boxes in whole pixels. The height list also drives the lookup function
// printed at the end, so the function names just the faces already written.
constexpr int kLineHeights[] = {12, 8};

// What a text visual can show: printable ASCII, the rest of Windows-1252 and the Latin, Greek, Cyrillic
// and punctuation blocks around them.
const std::vector<std::pair<char32_t, char32_t>> kRanges = {{0x20, 0x7E},    {0xA0, 0x24F},  {0x2B0, 0x2FF},
                                                            {0x370, 0x3FF},  {0x400, 0x4FF}, {0x2000, 0x20CF},
                                                            {0x2100, 0x215F}};

// The characters whose pairs are kerned: everything a Windows-1252 text holds.
bool inWindows1252(char32_t code) {
    // The 27 characters that Windows-1252 keeps in bytes 0x80-0x9F; their Unicode values lie
    // outside the two ranges tested below.
    static const char32_t kHigh[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                     0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if ((code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF)) return true;
    for (char32_t high : kHigh) {
        if (high == code) return true;
    }
    return false;
}

// The pixel size the desktop picks for a line height: the largest whose line fits it.
int sizeForLineHeight(int lineHeight) {
    int best = 0;
    for (int size = 1; size <= lineHeight * 2; ++size) {
        TTF_Font* font = TTF_OpenFont(QUINTORA_FONT_FILE, size);
        if (!font) break;
        const int height = TTF_FontHeight(font);
        TTF_CloseFont(font);
        // Size 1 is accepted even when its line is already too tall, so the result is 0 only when
        // the face does not open at size 1. Stopping at the first taller size relies on heights
        // not shrinking as sizes grow.
        if (height > lineHeight && best > 0) break;
        best = size;
    }
    return best;
}

// The pen positions, in 1/64 px, after each glyph of `text` as the shaper places them.
std::vector<int> shape(hb_font_t* font, const std::u32string& text) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), 0, -1);
    // Fills in the script and language from the text; the direction set above is kept.
    hb_buffer_guess_segment_properties(buffer);
    const hb_feature_t kern{HB_TAG('k', 'e', 'r', 'n'), 1, 0, static_cast<unsigned>(-1)};
    hb_shape(font, buffer, &kern, 1);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<int> pens;
    int pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // An entry is where a glyph is drawn: the advances before it plus its own offset, which
        // does not move the pen. Advances of 640 and 512 without offsets give 0, 640, 1152, so n
        // glyphs yield n + 1 entries.
        pens.push_back(pen + positions[i].x_offset);
        pen += positions[i].x_advance;
    }
    // The total advance closes the list, so back() is valid even for an empty text.
    pens.push_back(pen);
    hb_buffer_destroy(buffer);
    return pens;
}

// Units differ between members: `advance` is in 1/64 px, `left` and `width` are whole pixels.
struct Glyph {
    char32_t code;
    int advance;
    int left;
    int width;
};

Glyph measureGlyph(TTF_Font* font, hb_font_t* shaper, char32_t code) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &advance);
    // The advance comes from the shaper, in the same unit as the kerning; the whole-pixel one from
    // SDL_ttf is dropped.
    return Glyph{code, shape(shaper, std::u32string(1, code)).back(), minX, maxX - minX};
}

bool writeFace(std::ofstream& out, FT_Library library, int lineHeight) {
    const int size = sizeForLineHeight(lineHeight);
    TTF_Font* font = TTF_OpenFont(QUINTORA_FONT_FILE, size);
    FT_Face face = nullptr;
    // The FreeType face is tried only once `font` is open, so on failure `font` is all there can
    // be to close.
    if (!font || FT_New_Face(library, QUINTORA_FONT_FILE, 0, &face) != 0) {
        if (font) TTF_CloseFont(font);
        return false;
    }
    // Sizes are in 1/64 point and a resolution of 0 means 72 dpi, where a point is a pixel: size
    // 10 passes 640. This must come before the shaper is created, which takes its scale from the
    // face.
    FT_Set_Char_Size(face, 0, size * 64, 0, 0);
    // The shaper holds its own reference to `face`, so both are released at the end.
    hb_font_t* shaper = hb_ft_font_create_referenced(face);
    // HarfBuzz loads FreeType glyphs unhinted by default; with these flags its advances are those
    // of hinted glyphs.
    hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);

    std::vector<Glyph> glyphs;
    for (const auto& [first, last] : kRanges) {
        // `last` is included. The ranges ascend without overlapping, so the table comes out sorted
        // by code point, without duplicates.
        for (char32_t code = first; code <= last; ++code) {
            if (TTF_GlyphIsProvided32(font, code)) glyphs.push_back(measureGlyph(font, shaper, code));
        }
    }
    const std::string name = "face" + std::to_string(lineHeight);
    out << "const GlyphMetrics " << name << "Glyphs[] = {\n";
    for (const Glyph& glyph : glyphs) {
        out << "    {" << static_cast<unsigned>(glyph.code) << ", " << glyph.advance << ", " << glyph.left
            << ", " << glyph.width << "},\n";
    }
    out << "};\n";
    out << "const KerningPair " << name << "Kerning[] = {\n";
    std::size_t pairs = 0;
    for (const Glyph& first : glyphs) {
        if (!inWindows1252(first.code)) continue;
        for (const Glyph& second : glyphs) {
            if (!inWindows1252(second.code)) continue;
            const std::vector<int> pens = shape(shaper, std::u32string{first.code, second.code});
            // Two glyphs give three pens; any other count has no single gap between the two
            // characters to measure.
            if (pens.size() != 3) {
                std::fprintf(stderr, "facemetrics: U+%04X U+%04X shape into one glyph\n",
                             static_cast<unsigned>(first.code), static_cast<unsigned>(second.code));
                continue;
            }
            // With the first glyph's lone advance at 640 and the second glyph placed at 600, the
            // pair is written as -40.
            const int adjust = pens[1] - first.advance;
            if (adjust == 0) continue;
            out << "    {" << static_cast<unsigned>(first.code) << ", " << static_cast<unsigned>(second.code)
                << ", " << adjust << "},\n";
            ++pairs;
        }
    }
    // C++ has no empty array initialised this way, so a filler row keeps the source compiling
    // while the written count stays 0.
    if (pairs == 0) out << "    {0, 0, 0},\n";
    out << "};\n";
    // U+E000 is a private-use code point outside the ranges above; its metrics go into the record
    // under code 0.
    const Glyph missing = measureGlyph(font, shaper, 0xE000);
    out << "const FaceMetrics " << name << "{" << lineHeight << ", " << name << "Glyphs, " << glyphs.size()
        << ", " << name << "Kerning, " << pairs << ", {0, " << missing.advance << ", " << missing.left << ", "
        << missing.width << "}};\n\n";
    hb_font_destroy(shaper);
    FT_Done_Face(face);
    TTF_CloseFont(font);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: facemetrics OUT.cpp\n");
        return 2;
    }
    std::ofstream out(argv[1]);
    FT_Library library = nullptr;
    if (!out || TTF_Init() != 0 || FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "facemetrics: cannot start\n");
        return 1;
    }
    out << "// Made by tools/facemetrics from " << QUINTORA_FONT_FILE
        << ".\n#include \"gfx/FaceMetrics.h\"\n\n"
        << "namespace quintora {\n\nnamespace {\n\n";
    for (int lineHeight : kLineHeights) {
        if (!writeFace(out, library, lineHeight)) {
            std::fprintf(stderr, "facemetrics: cannot open %s\n", QUINTORA_FONT_FILE);
            FT_Done_FreeType(library);
            TTF_Quit();
            return 1;
        }
    }
    out << "}  // namespace\n\nconst FaceMetrics* faceMetricsFor(int lineHeight) {\n";
    for (int lineHeight : kLineHeights) {
        out << "    if (lineHeight == " << lineHeight << ") return &face" << lineHeight << ";\n";
    }
    out << "    return nullptr;\n}\n\n}  // namespace quintora\n";
    FT_Done_FreeType(library);
    TTF_Quit();
    return out.good() ? 0 : 1;
}
