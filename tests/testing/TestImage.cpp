// PNG reading and writing for test pictures, through SDL_image.
#include "testing/TestImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace quintora::test {

// Moves pictures between memory and PNG files through short-lived SDL surfaces, and builds a
// broken PNG by hand. Failures come back as false or an empty picture, and each surface is freed
// on every path.
bool savePng(const TestImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The surface borrows the picture's pixels without copying them, so the picture must outlive
    // it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

TestImage loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return {};
    TestImage image(argb->w, argb->h);
    SDL_LockSurface(argb);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(&image.at(0, y),
                    static_cast<const Uint8*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                    std::size_t(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

std::string claimingPng(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t value : {width, height}) {
        // PNG stores numbers with the high byte first: 258 is appended as 00 00 01 02.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    // The pieces so far take 16 + 8 + 5 = 29 bytes, leaving 39 filler bytes.
    return bytes + std::string(68 - bytes.size(), '\x55');
}

}  // namespace quintora::test
