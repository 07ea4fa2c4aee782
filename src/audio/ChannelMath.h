// The conversions the three sound-object kinds share between their factors and the mixer's integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace quintora {

// Volume factors scale by 256, so 1.0 asks for 256, which the mixer takes as its full 255.
inline int mixerVolume(float factor) {
    return static_cast<int>(std::trunc(factor * 256.0f));
}

// The remembered pan of a stream or sample: trunc(pan x 100 + 100), 0..200 for pans in [-1, 1].
inline int rememberedPan(float pan) {
    return static_cast<int>(std::trunc(pan * 100.0f + 100.0f));
}

// The mixer's pan for a remembered one: centred at 100.
inline int mixerPan(int remembered) {
    return remembered - 100;
}

inline float fractionOf(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0.0f : static_cast<float>(static_cast<double>(part) / static_cast<double>(whole));
}

// Diagnostic lines go straight out, so a crash right after one still shows it.
inline void printLine(const char* format, const std::string& text) {
    std::printf(format, text.c_str());
    std::fflush(stdout);
}

}  // namespace quintora
