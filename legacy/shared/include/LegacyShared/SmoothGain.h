#pragma once
// The smoothed gain of one trace (0-based arrays of ns samples): down to
// sample i0 + 8 each sample is divided by the square root of its power
// (where that power exceeds 0.01); from i0 + 9 to ns - 9 it is scaled by
// 10^(-m/2), m the mean of log10(power) over the 17 samples around it; the
// last samples stay as they are.
#include <cstdint>

namespace Legacy {

void ApplySmoothGain(int32_t ns, int32_t i0, float* trace, const float* power);

}  // namespace Legacy
