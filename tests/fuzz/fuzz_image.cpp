// The image loader on arbitrary bytes: the texture cache reading a file of them, as a PNG name and as a
// TGA name (the one format recognised by its name), with the real renderer taking the pixels.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "gfx/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::startHeadlessPlayer();
    for (const char* name : {"input.png", "input.tga"}) {
        quintora::fuzz::writeInput(data, size, name);
        quintora::textureCache().acquire(name);
        quintora::textureCache().release(name);
        quintora::textureCache().release(name);
    }
    return 0;
}
