#include "web/test/ProvidedImage.h"

#include <emscripten/emscripten.h>

#include <fstream>

namespace quintora {

namespace {

EM_JS(void, storeImage, (const char* name, int width, int height, const std::uint32_t* argb), {
    const words = HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height);
    const rgba = new Uint8ClampedArray(width * height * 4);
    words.forEach(function(word, i) {
        rgba.set([ (word >>> 16) & 255, (word >>> 8) & 255, word & 255, word >>> 24 ], i * 4);
    });
    Module.quintoraImages = Module.quintoraImages || new Map();
    Module.quintoraImages.set(UTF8ToString(name), {width : width, height : height, rgba : rgba});
});

}  // namespace

void provideImage(const char* name, int width, int height, const std::uint32_t* argb) {
    storeImage(name, width, height, argb);
    // The texture cache finds a picture through the content source before it asks for its pixels, as for
    // the files a page writes under /magazine: an empty file stands for the picture there.
    std::ofstream(name, std::ios::binary);
}

}  // namespace quintora
