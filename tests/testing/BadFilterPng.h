// An 8 x 8 PNG whose every row names the adaptive filter 9, which does not exist: libpng rejects it
// with "bad adaptive filter value" and prints that on standard error itself.
#pragma once

#include <string_view>

namespace quintora::test {

inline constexpr char kBadFilterPngBytes[] =
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x08"
    "\x00\x00\x00\x08\x08\x06\x00\x00\x00\xC4\x0F\xBE\x8B\x00\x00\x00\x12\x49\x44\x41"
    "\x54\x78\x9C\xE3\xFC\xCF\xC0\xF0\x1F\x1F\xE6\x1C\x19\x0A\x00\xEC\x9B\x7F\xC9\x5A"
    "\x85\x03\x28\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82";

inline constexpr std::string_view kBadFilterPng(kBadFilterPngBytes, sizeof kBadFilterPngBytes - 1);

}  // namespace quintora::test
