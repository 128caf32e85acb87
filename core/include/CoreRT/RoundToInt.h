#pragma once
// Rounding to the nearest whole number, halves away from zero, kept as a
// floating value (so that centimetre rounding of positions stays exact:
// roundToInt(x * 100) / 100).

#include <cmath>

namespace CoreRT {

// 2.5 -> 3, -2.5 -> -3, 1.49 -> 1. NaN and infinities come back unchanged.
inline double roundToInt(double value) { return std::round(value); }

}  // namespace CoreRT
