#pragma once
#include <cmath>
#include <cstdint>

// Nearest integer, ties to even. Values beyond the int32 range are pinned to its ends
// instead of overflowing the conversion; NaN gives 0.
inline int32_t Rnd(double v)
{
    constexpr double kLo = -2147483648.0, kHi = 2147483647.0;
    const double r = std::rint(v);   // ties to even under the default rounding mode
    if (r != r)
        return 0;
    if (r < kLo)
        return INT32_MIN;
    if (r > kHi)
        return INT32_MAX;
    return static_cast<int32_t>(r);
}
