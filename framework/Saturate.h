#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Lumra {

// Narrowing without undefined behaviour: values beyond the target's range
// take its nearest end; NaN becomes 0. Files can hold any number.
inline std::int32_t SaturateToInt32(std::int64_t value)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

inline std::int32_t SaturateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= double(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= double(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// Layout numbers (offsets, piece edges) are kept within a million pixels,
// so sums of them with sizes and positions stay inside 32 bits.
inline constexpr std::int32_t kLayoutLimit = 1 << 20;
inline std::int32_t ClampLayoutNumber(std::int64_t value)
{
    return static_cast<std::int32_t>(value < -kLayoutLimit  ? -kLayoutLimit
                                     : value > kLayoutLimit ? kLayoutLimit
                                                            : value);
}

} // namespace Lumra
