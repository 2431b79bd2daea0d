#pragma once
#include <cmath>
#include <cstdint>

namespace rounding_detail {

template <class F>
inline int32_t Pinned(F v)
{
    constexpr F kLo = -2147483648.0L, kHi = 2147483647.0L;
    const F r = std::rint(v);   // ties to even under the default rounding mode
    if (r != r)
        return 0;
    if (r < kLo)
        return INT32_MIN;
    if (r > kHi)
        return INT32_MAX;
    return static_cast<int32_t>(r);
}

}   // namespace rounding_detail

// Nearest integer, ties to even. Values beyond the int32 range are pinned to its ends
// instead of overflowing the conversion; NaN gives 0.
inline int32_t Rnd(double v) { return rounding_detail::Pinned(v); }
// The same for extended precision, rounded without passing through double.
inline int32_t Rnd(long double v) { return rounding_detail::Pinned(v); }
