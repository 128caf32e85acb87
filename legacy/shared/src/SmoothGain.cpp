#include "LegacyShared/SmoothGain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Legacy {

void ApplySmoothGain(int32_t ns, int32_t i0, float* trace, const float* power)
{
    if (ns < 1)
        return;
    const int32_t top = std::min(ns, i0 + 8);
    for (int32_t k = 1; k <= top; ++k) {
        const float p = power[k - 1];
        if (p > 0.01f)
            trace[k - 1] /= std::sqrt(p);
    }
    std::vector<double> L(static_cast<std::size_t>(ns));
    for (int32_t j = 0; j < ns; ++j)
        L[static_cast<std::size_t>(j)] = std::log10(static_cast<double>(power[j]) + 1e-16);
    for (int32_t j = std::max(i0 + 9, 9); j <= ns - 9; ++j) {
        double m = 0.0;
        for (int32_t k = j - 8; k <= j + 8; ++k)
            m += L[static_cast<std::size_t>(k - 1)];
        m /= 17.0;
        trace[j - 1] = static_cast<float>(trace[j - 1] * std::pow(10.0, -m / 2.0));
    }
}

}  // namespace Legacy
