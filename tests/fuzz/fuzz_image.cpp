// The image loader on arbitrary bytes: the texture cache reading a file of them, with the real renderer
// taking the pixels. The first byte picks the file's name: a PNG name, or a TGA name (the one format
// recognised by its name rather than its bytes).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "gfx/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::startHeadlessPlayer();
    const char* name = size > 0 && (data[0] & 1) != 0 ? "input.tga" : "input.png";
    quintora::fuzz::writeInput(data, size, name);
    quintora::textureCache().acquire(name);
    quintora::textureCache().release(name);
    quintora::textureCache().release(name);
    return 0;
}
