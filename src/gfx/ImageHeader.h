// The pixel size an image file claims in its header, read before anything is decoded: a file of a few
// bytes can claim 65535 x 65535 pixels, and decoding would reserve the whole picture first.
#pragma once

#include <cstdint>
#include <string>

namespace quintora {

// The largest picture the player decodes: this many pixels a side, and this many bytes as 32-bit pixels.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImageBytes = std::int64_t{256} << 20;

struct ImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size claimed by the header `bytes` (the file's first bytes; 64 KiB is plenty) of a PNG, JPEG, GIF,
// BMP, QOI, WebP, PCX or PNM file, or of a TGA file when `fileName` ends in ".tga"; false for other
// formats and for headers too short to tell.
bool readImageSize(const std::string& bytes, const std::string& fileName, ImageSize& size);

// Whether a picture of `size` is within kMaxImageSide and kMaxImageBytes.
bool imageSizeAllowed(ImageSize size);

}  // namespace quintora
