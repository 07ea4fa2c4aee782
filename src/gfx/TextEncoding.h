// Text visuals arrive as raw bytes from documents and text files written on Windows: UTF-8 when they are
// valid UTF-8, otherwise Windows-1252. The fonts want UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintora {

// The length of the well-formed UTF-8 sequence at `at` (1 to 4 bytes) with its code point in `code`, or 0
// when no well-formed sequence starts there. `at` must be below bytes.size().
std::size_t decodeUtf8(std::string_view bytes, std::size_t at, char32_t& code);

// The code point of Windows-1252 byte `byte`. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) keep their own code point.
char32_t windows1252CodePoint(std::uint8_t byte);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` unchanged when it is valid UTF-8, otherwise each byte read as Windows-1252 and written as UTF-8.
std::string toDisplayUtf8(std::string_view bytes);

}  // namespace quintora
