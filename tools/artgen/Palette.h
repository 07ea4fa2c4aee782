// The magazine's palette: night blues for grounds, amber for accents and marks, cream for text, lavender
// for secondary text.
#pragma once

#include <cstdint>

namespace artgen::palette {

constexpr std::uint32_t kNightTop = 0xFF0B1030u;
constexpr std::uint32_t kNightBottom = 0xFF2A1448u;
constexpr std::uint32_t kPanel = 0xB0141A3Cu;
constexpr std::uint32_t kButton = 0xFF1E2656u;
constexpr std::uint32_t kAmber = 0xFFFFC870u;
constexpr std::uint32_t kCoral = 0xFFFF8A5Cu;
constexpr std::uint32_t kCream = 0xFFF6EEDCu;
constexpr std::uint32_t kLavender = 0xFFB8AEDCu;
constexpr std::uint32_t kRule = 0x60FFC870u;

}  // namespace artgen::palette
