// UTF-8 validation and the Windows-1252 fallback for text visuals.
#include "gfx/TextEncoding.h"

#include <array>
#include <cstdint>

namespace quintora {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, enough for windows1252CodePoint, whose largest result is 0x2122; a
// code above 0xFFFF would come out wrong.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Returns the length of the sequence at `at`, or 0 when it is malformed, in which case `code` may
// hold a partial value. `at` must lie inside `bytes`.
std::size_t decodeUtf8(std::string_view bytes, std::size_t at, char32_t& code) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    std::size_t extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (bytes.size() - at <= extra) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms, such as C0 80 for 0; surrogates and codes past 0x10FFFF
    // are refused too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return extra + 1;
}

char32_t windows1252CodePoint(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

bool isValidUtf8(std::string_view bytes) {
    char32_t code = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = decodeUtf8(bytes, i, code);
        // A length of 0 must end the loop, since `i` would never advance.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string toDisplayUtf8(std::string_view bytes) {
    // The choice covers the whole text: a single malformed sequence makes every byte a character
    // of its own, so a valid C3 A9 elsewhere in it becomes two characters.
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        appendUtf8(out, windows1252CodePoint(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

}  // namespace quintora
