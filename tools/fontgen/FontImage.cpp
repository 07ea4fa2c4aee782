// Drawing bitmap-font images from a TrueType face, and writing them as PNG.
#include "fontgen/FontImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace quintora::fontgen {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80-0x9F; 0 where the code page leaves a byte unused.
constexpr Uint32 kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80-0x9F a Windows-1252 byte equals its code point, so 0xE9 stays 0xE9, while 0x80
// becomes 0x20AC and 0x81 becomes 0.
Uint32 codePointOf(int code) {
    if (code >= 0x80 && code < 0xA0) return kWindows1252High[code - 0x80];
    return static_cast<Uint32>(code);
}

}  // namespace

bool makeTrueTypeFont(const std::string& facePath, int pixelSize, int cellW, int cellH, ArgbImage& out,
                      std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = TTF_GetError();
        return false;
    }
    TTF_Font* face = TTF_OpenFont(facePath.c_str(), pixelSize);
    if (face == nullptr) {
        error = TTF_GetError();
        return false;
    }
    // `out` is replaced only once the face is open; after a failure above it still holds what the
    // caller put there.
    out = ArgbImage(cellW * 16, cellH * 16);
    const int ascent = TTF_FontAscent(face);
    // Centres the font's line in the cell: a 20 px line with ascent 16 in a 24 px cell gets a
    // margin of 2 and a baseline at 18. A line taller than the cell starts at the top and loses
    // its lower rows.
    const int baseline = std::max(0, (cellH - TTF_FontHeight(face)) / 2) + ascent;
    for (int code = 33; code < 256; ++code) {
        const Uint32 point = codePointOf(code);
        if (point == 0 || isBlankGlyph(code)) continue;
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, point, SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) continue;
        // The loop below reads alpha from the top eight bits, so the pixels have to be ARGB8888.
        SDL_Surface* glyph = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (glyph == nullptr) continue;
        const int x0 = (code % 16) * cellW + 1;
        const int y0 = (code / 16) * cellH + baseline - ascent;
        SDL_LockSurface(glyph);
        for (int y = 0; y < glyph->h; ++y) {
            const int ty = y0 + y;
            // Rows beyond the cell would land in the neighbouring cell, or outside the image in
            // the first and last rows of cells.
            if (ty < (code / 16) * cellH || ty >= (code / 16 + 1) * cellH) continue;
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) +
                                                              std::size_t(y) * glyph->pitch);
            // In a 16 px cell at most 14 columns are copied, to columns 1-14, which leaves column
            // 15 empty.
            for (int x = 0; x < glyph->w && x < cellW - 2; ++x) {
                const Uint32 alpha = row[x] >> 24;
                if (alpha != 0) out.at(x0 + x, ty) = alpha << 24 | 0x00FFFFFF;
            }
        }
        SDL_UnlockSurface(glyph);
        SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(face);
    return true;
}

bool writePng(const std::string& path, const ArgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The surface borrows the image's pixels instead of copying them, so `image` must outlive it,
    // and freeing the surface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace quintora::fontgen
