// Float-to-int conversions for rectangles and colours. Positions come from documents and from Change, so
// they can be huge, infinite or NaN; converting those with a plain cast would be undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quintora {

// Truncates toward zero; NaN gives 0 and values beyond the int range saturate.
inline int truncToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Truncates toward zero and keeps the low 8 bits, as a colour channel is stored (300 gives 44, -10 gives
// 246). NaN and values beyond the 64-bit range give 0.
inline std::uint32_t lowByte(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18f) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) & 0xFFu);
}

}  // namespace quintora
