// The player's text is UTF-8; the Windows API takes UTF-16. Conversions for the Windows layer only.
#pragma once

#include <string>

namespace quintora {

// `utf8` as UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring widen(const std::string& utf8);

// `wide` as UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(const std::wstring& wide);

}  // namespace quintora
