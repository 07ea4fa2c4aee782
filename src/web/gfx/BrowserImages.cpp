#include "web/gfx/BrowserImages.h"

#include <emscripten/emscripten.h>

#include <filesystem>

namespace quintora {

namespace {

// The page's decoded images live in Module.quintoraImages: a Map from a path relative to the magazine
// folder ("data/cover.png") to {width, height, rgba}. Returns the pixel count, or -1 when the path is
// unknown.
EM_JS(int, lookUpImage, (const char* path, int* width, int* height), {
    const name = UTF8ToString(path);
    const images = Module.quintoraImages;
    const image = images ? images.get(name) : undefined;
    if (!image) return -1;
    HEAP32[width >> 2] = image.width;
    HEAP32[height >> 2] = image.height;
    return image.width * image.height;
});

// Copies the image's pixels as ARGB words into `argb`, which has room for all of them.
EM_JS(void, copyImage, (const char* path, std::uint32_t* argb), {
    const image = Module.quintoraImages.get(UTF8ToString(path));
    const rgba = image.rgba;
    const out = HEAPU32.subarray(argb >> 2, (argb >> 2) + image.width * image.height);
    for (let i = 0, j = 0; i < out.length; ++i, j += 4) {
        out[i] = ((rgba[j + 3] << 24) | (rgba[j] << 16) | (rgba[j + 1] << 8) | rgba[j + 2]) >>> 0;
    }
});

}  // namespace

bool decodedImage(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& argb) {
    // A resolved path may still hold "./" and doubled slashes, which name the same file.
    const std::string name = std::filesystem::path(path).lexically_normal().string();
    int w = 0;
    int h = 0;
    const int count = lookUpImage(name.c_str(), &w, &h);
    if (count <= 0 || w <= 0 || h <= 0) return false;
    argb.assign(static_cast<std::size_t>(count), 0);
    copyImage(name.c_str(), argb.data());
    width = w;
    height = h;
    return true;
}

}  // namespace quintora
