// Text visuals arrive as raw bytes from documents and text files written on Windows: UTF-8 when they are
// valid UTF-8, otherwise Windows-1252. The fonts want UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quintora {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` unchanged when it is valid UTF-8, otherwise each byte read as Windows-1252 and written as UTF-8.
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own code point.
std::string toDisplayUtf8(std::string_view bytes);

}  // namespace quintora
