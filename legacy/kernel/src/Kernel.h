#pragma once
// What the routines of the kernel share: no exception leaves an export, and
// the nearest integer of the family.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace TraceEngine {

// A failure inside a routine (an allocation that cannot be met) ends it
// with its outputs as far as written.
template <typename R, typename F>
R guarded(R fallback, F&& body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return fallback;
    }
}

template <typename F>
void guarded(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}

// Nearest integer, halves away from zero, saturated to int32; NaN gives 0.
inline int32_t Nint(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::round(v));
}

}  // namespace TraceEngine
