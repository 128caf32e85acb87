#pragma once
// The smoothed gain of one trace (0-based arrays of ns samples): down to
// sample i0 + 8 each sample is divided by the square root of its power
// (where that power exceeds 0.01); from i0 + 9 to ns - 9 it is scaled by
// 10^(-m/2), m the mean of log10(power) over the 17 samples around it; the
// last samples stay as they are.
#include <cstdint>
#include <vector>

namespace Legacy {

void ApplySmoothGain(int32_t ns, int32_t i0, float* trace, const float* power);

// The same gain worked out once from one power profile, for the many traces
// it is applied to: each trace gets what ApplySmoothGain gives it.
class SmoothGain {
public:
    SmoothGain(int32_t ns, int32_t i0, const float* power);
    void apply(float* trace) const;

private:
    int32_t ns;
    int32_t top;                  // samples 1..top are divided
    std::vector<float> roots;     // their divisors, 0 where the sample stays
    int32_t first;                // samples first..last are scaled
    int32_t last;
    std::vector<double> factors;  // their factors, from sample first on
};

}  // namespace Legacy
