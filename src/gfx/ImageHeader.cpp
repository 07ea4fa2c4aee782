// Header readings of the picture formats the image loader accepts. Each reads only fixed fields; JPEG
// and GIF walk their segments or blocks to the first frame, within the bytes given.
#include "gfx/ImageHeader.h"

#include <algorithm>
#include <cctype>

namespace quintora {

namespace {

std::uint32_t byteAt(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}
std::uint32_t be16(const std::string& b, std::size_t at) {
    return byteAt(b, at) << 8 | byteAt(b, at + 1);
}
std::uint32_t le16(const std::string& b, std::size_t at) {
    return byteAt(b, at + 1) << 8 | byteAt(b, at);
}
std::uint32_t be32(const std::string& b, std::size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}
std::uint32_t le32(const std::string& b, std::size_t at) {
    return le16(b, at + 2) << 16 | le16(b, at);
}
std::uint32_t le24(const std::string& b, std::size_t at) {
    return byteAt(b, at + 2) << 16 | le16(b, at);
}

bool starts(const std::string& b, const char* magic, std::size_t at = 0) {
    const std::string m(magic);
    return b.size() >= at + m.size() && b.compare(at, m.size(), m) == 0;
}

bool endsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(
        suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char wanted, char seen) { return std::tolower(static_cast<unsigned char>(seen)) == wanted; });
}

bool png(const std::string& b, ImageSize& s) {
    if (!starts(b, "\x89PNG\r\n\x1a\n") || b.size() < 24) return false;
    s = {be32(b, 16), be32(b, 20)};
    return true;
}

// The first start-of-frame segment (baseline, progressive, lossless, arithmetic) gives the size.
bool jpeg(const std::string& b, ImageSize& s) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return false;
    std::size_t at = 2;
    while (at + 9 <= b.size()) {
        if (byteAt(b, at) != 0xFF) return false;
        const std::uint32_t marker = byteAt(b, at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            s = {be16(b, at + 7), be16(b, at + 5)};
            return true;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        at += 2 + be16(b, at + 2);
    }
    return false;
}

// The logical screen and the first frame's box; the larger of each is what a decoder would reserve.
bool gif(const std::string& b, ImageSize& s) {
    if ((!starts(b, "GIF87a") && !starts(b, "GIF89a")) || b.size() < 13) return false;
    s = {le16(b, 6), le16(b, 8)};
    std::size_t at = 13;
    if (byteAt(b, 10) & 0x80) at += 3u << ((byteAt(b, 10) & 7) + 1);
    while (at < b.size()) {
        const std::uint32_t block = byteAt(b, at);
        if (block == 0x2C) {
            if (at + 9 >= b.size()) return true;
            s.width = std::max<std::int64_t>(s.width, std::int64_t{le16(b, at + 1)} + le16(b, at + 5));
            s.height = std::max<std::int64_t>(s.height, std::int64_t{le16(b, at + 3)} + le16(b, at + 7));
            return true;
        }
        if (block == 0x3B) return true;  // the trailer: no frame at all
        if (block != 0x21) {
            ++at;  // decoders skip stray bytes in search of the next block, and so must we
            continue;
        }
        if (at + 2 >= b.size()) return true;
        at += 2;
        while (at < b.size() && byteAt(b, at) != 0) at += 1 + byteAt(b, at);
        ++at;
    }
    return true;
}

bool bmp(const std::string& b, ImageSize& s) {
    if (!starts(b, "BM") || b.size() < 26) return false;
    if (le32(b, 14) == 12) {
        s = {le16(b, 18), le16(b, 20)};
    } else {
        const auto height = static_cast<std::int32_t>(le32(b, 22));
        s = {static_cast<std::int32_t>(le32(b, 18)), height < 0 ? -std::int64_t{height} : height};
    }
    return true;
}

bool qoi(const std::string& b, ImageSize& s) {
    if (!starts(b, "qoif") || b.size() < 12) return false;
    s = {be32(b, 4), be32(b, 8)};
    return true;
}

bool webp(const std::string& b, ImageSize& s) {
    if (!starts(b, "RIFF") || !starts(b, "WEBP", 8) || b.size() < 30) return false;
    if (starts(b, "VP8X", 12)) {
        s = {std::int64_t{le24(b, 24)} + 1, std::int64_t{le24(b, 27)} + 1};
    } else if (starts(b, "VP8L", 12)) {
        const std::uint32_t bits = le32(b, 21);
        s = {(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    } else if (starts(b, "VP8 ", 12)) {
        s = {le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
    } else {
        return false;
    }
    return true;
}

bool pcx(const std::string& b, ImageSize& s) {
    if (b.size() < 12 || byteAt(b, 0) != 0x0A || byteAt(b, 2) != 1) return false;
    s = {std::int64_t{le16(b, 8)} - le16(b, 4) + 1, std::int64_t{le16(b, 10)} - le16(b, 6) + 1};
    return true;
}

// "P1" to "P6": magic, then width and height as decimal text, with comments from "#" to the line end;
// the character after each number ends it, whatever it is.
bool pnm(const std::string& b, ImageSize& s) {
    if (b.size() < 3 || b[0] != 'P' || b[1] < '1' || b[1] > '6') return false;
    std::size_t at = 2;
    std::int64_t values[2] = {0, 0};
    for (std::int64_t& value : values) {
        for (;;) {
            while (at < b.size() && std::isspace(static_cast<unsigned char>(b[at]))) ++at;
            if (at < b.size() && b[at] == '#') {
                while (at < b.size() && b[at] != '\n') ++at;
                continue;
            }
            break;
        }
        if (at >= b.size() || !std::isdigit(static_cast<unsigned char>(b[at]))) return false;
        for (; at < b.size() && std::isdigit(static_cast<unsigned char>(b[at])); ++at) {
            value = std::min<std::int64_t>(value * 10 + (b[at] - '0'), kMaxImageBytes);
        }
        ++at;  // decoders take the character that ends a number with it, whatever it is
    }
    s = {values[0], values[1]};
    return true;
}

bool tga(const std::string& b, ImageSize& s) {
    if (b.size() < 18) return false;
    s = {le16(b, 12), le16(b, 14)};
    return true;
}

}  // namespace

bool readImageSize(const std::string& bytes, const std::string& fileName, ImageSize& size) {
    if (png(bytes, size) || jpeg(bytes, size) || gif(bytes, size) || bmp(bytes, size) || qoi(bytes, size) ||
        webp(bytes, size) || pcx(bytes, size) || pnm(bytes, size)) {
        return true;
    }
    return endsWithNoCase(fileName, ".tga") && tga(bytes, size);
}

bool imageSizeAllowed(ImageSize size) {
    if (size.width < 0 || size.height < 0) return false;
    if (size.width > kMaxImageSide || size.height > kMaxImageSide) return false;
    return size.width * size.height * 4 <= kMaxImageBytes;
}

}  // namespace quintora
