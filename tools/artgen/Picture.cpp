// Painting primitives of the art generator.
#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Paints into an array of ARGB pixels whose colours are not premultiplied by alpha. Rings, boxes,
// polygons and text work out how much of a pixel they cover and hand it to blend, which clips and
// composites; the gradient writes its rows directly. Text goes through SDL_ttf, which is started
// on first use, and savePng lends the finished pixels to SDL_image.
float channel(std::uint32_t c, int shift) {
    return float((c >> shift) & 0xFF);
}

std::uint32_t pack(float a, float r, float g, float b) {
    // Without the clamp a value above 255 would spill into the neighbouring channel. Adding 0.5
    // rounds to nearest.
    auto c = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t) {
    auto m = [&](int s) { return channel(a, s) + (channel(b, s) - channel(a, s)) * t; };
    return pack(m(24), m(16), m(8), m(0));
}

void Picture::blend(int x, int y, std::uint32_t argb, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint32_t& dst = pixels[std::size_t(y) * width + x];
    float sa = channel(argb, 24) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    float da = channel(dst, 24) / 255.0f;
    // White at half coverage over opaque black gives sa 0.5 and oa 1, so a channel becomes 127.5
    // and is stored as 128.
    float oa = sa + da * (1 - sa);
    // Both layers are fully transparent here, and `over` would divide by zero.
    if (oa <= 0) return;
    auto over = [&](int s) { return (channel(argb, s) * sa + channel(dst, s) * da * (1 - sa)) / oa; };
    dst = pack(oa * 255, over(16), over(8), over(0));
}

void Picture::verticalGradient(std::uint32_t top, std::uint32_t bottom) {
    for (int y = 0; y < height; ++y) {
        std::uint32_t c = mix(top, bottom, height > 1 ? float(y) / float(height - 1) : 0);
        std::fill_n(pixels.begin() + std::size_t(y) * width, width, c | 0xFF000000u);
    }
}

void Picture::disc(float cx, float cy, float radius, std::uint32_t argb) {
    // With an inner radius of -1 the inner edge never limits the coverage, so the centre is
    // filled.
    ring(cx, cy, -1, radius, argb);
}

void Picture::ring(float cx, float cy, float inner, float outer, std::uint32_t argb) {
    int x0 = int(cx - outer - 2), x1 = int(cx + outer + 2), y0 = int(cy - outer - 2),
        y1 = int(cy + outer + 2);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 across one pixel at an edge: with an outer radius of 10
            // it is 1 at distance 9.5 and 0.5 at 10.
            float coverage = std::min(outer - d + 0.5f, d - inner + 0.5f);
            if (coverage > 0) blend(x, y, argb, coverage);
        }
    }
}

void Picture::roundedBox(int x, int y, int w, int h, int radius, std::uint32_t argb) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            // qx and qy measure how far the pixel centre lies past the lines through the corner
            // centres. At radius 12 the first pixel beside a straight side gives 11.5 and full
            // coverage; in the very corner the distance is about 16.3 and nothing is drawn.
            float qx = std::max({float(x + radius) - (px + 0.5f), (px + 0.5f) - float(x + w - radius), 0.0f});
            float qy = std::max({float(y + radius) - (py + 0.5f), (py + 0.5f) - float(y + h - radius), 0.0f});
            float coverage = float(radius) - std::hypot(qx, qy) + 0.5f;
            if (coverage > 0) blend(px, py, argb, coverage);
        }
    }
}

void Picture::polygon(const std::vector<float>& xy, std::uint32_t argb) {
    std::size_t n = xy.size() / 2;
    for (int y = 0; y < height; ++y) {
        float sy = y + 0.5f;
        for (int x = 0; x < width; ++x) {
            float sx = x + 0.5f;
            bool inside = false;
            // j starts at the last point, which closes the outline without repeating the first.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                // An odd number of edges to the right means inside. The first test also skips
                // horizontal edges, so the division is never by zero.
                if ((yi > sy) != (yj > sy) && sx < (xj - xi) * (sy - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) blend(x, y, argb);
        }
    }
}

bool Picture::text(const std::string& fontFile, const std::string& utf8, int pixelSize, int x, int y,
                   std::uint32_t argb, bool centred) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) return false;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!glyphs) return false;
    // The loop reads whole 32-bit pixels with alpha in the top byte, so that layout has to be
    // ensured first.
    SDL_Surface* argbGlyphs = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argbGlyphs) return false;
    if (centred) x -= argbGlyphs->w / 2;
    for (int gy = 0; gy < argbGlyphs->h; ++gy) {
        // Rows are stepped by pitch, in bytes, because they may be padded.
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argbGlyphs->pixels) + gy * argbGlyphs->pitch);
        for (int gx = 0; gx < argbGlyphs->w; ++gx) blend(x + gx, y + gy, argb, channel(row[gx], 24) / 255.0f);
    }
    SDL_FreeSurface(argbGlyphs);
    return true;
}

int textWidth(const std::string& fontFile, const std::string& utf8, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) return 0;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    TTF_CloseFont(font);
    return w;
}

bool savePng(const Picture& picture, const std::string& path) {
    // The surface borrows the picture's pixels, and freeing it leaves them in place.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace artgen
