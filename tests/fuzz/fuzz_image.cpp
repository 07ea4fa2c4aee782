// The image loader on arbitrary bytes: the texture cache reading a file of them, with the real renderer
// taking the pixels. The first byte picks the file's name: a PNG name, or a TGA name (the one format
// recognised by its name rather than its bytes).
//
// Pictures may legitimately be as large as 256 MB of pixels, and decoding that many takes longer than the
// second an input is given here; inputs whose header claims more than 4 million pixels are skipped (the
// refusal of larger claims has its own tests).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "gfx/ImageHeader.h"
#include "gfx/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::startHeadlessPlayer();
    const char* name = size > 0 && (data[0] & 1) != 0 ? "input.tga" : "input.png";
    quintora::ImageSize claimed;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::int64_t kMaxPixels = std::int64_t{4} << 20;
    if (quintora::readImageSize(bytes, name, claimed) &&
        (claimed.width > kMaxPixels || claimed.height > kMaxPixels ||
         claimed.width * claimed.height > kMaxPixels)) {
        return 0;
    }
    quintora::fuzz::writeInput(data, size, name);
    quintora::textureCache().acquire(name);
    quintora::textureCache().release(name);
    quintora::textureCache().release(name);
    return 0;
}
