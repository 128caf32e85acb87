/*
 * Evens out a trace by the root of its power. The constructor turns the power into per-sample
 * roots and factors, and apply only reads them, so one object can serve many traces of ns samples.
 */
#include "LegacyShared/SmoothGain.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Legacy {

SmoothGain::SmoothGain(int32_t ns, int32_t i0, const float* power)
    : ns(ns), top(ns < 1 ? 0 : std::min(ns, i0 + 8)), first(std::max(i0 + 9, 9)), last(ns - 9)
{
    if (ns < 1)
        return;
    for (int32_t k = 1; k <= top; ++k) {
        const float p = power[k - 1];
        // A root of 0 marks power of 0.01 or less, and apply leaves that sample as it is.
        roots.push_back(p > 0.01f ? std::sqrt(p) : 0.0f);
    }
    std::vector<double> L(static_cast<std::size_t>(ns));
    for (int32_t j = 0; j < ns; ++j)
        L[static_cast<std::size_t>(j)] = std::log10(static_cast<double>(power[j]) + 1e-16);
    // The window j-8..j+8 stays inside the data because first is at least 9 and last is ns - 9.
    // With ns 100 and i0 20, roots cover 1..28, factors 29..91, and 92..100 keep their values.
    for (int32_t j = first; j <= last; ++j) {
        double m = 0.0;
        for (int32_t k = j - 8; k <= j + 8; ++k)
            m += L[static_cast<std::size_t>(k - 1)];
        m /= 17.0;
        // This is one over the root of the window's geometric mean: power 100 throughout gives m =
        // 2 and a factor of 0.1.
        factors.push_back(std::pow(10.0, -m / 2.0));
    }
}

void SmoothGain::apply(float* trace) const
{
    if (ns < 1)
        return;
    for (int32_t k = 1; k <= top; ++k)
        if (roots[static_cast<std::size_t>(k - 1)] != 0.0f)
            trace[k - 1] /= roots[static_cast<std::size_t>(k - 1)];
    for (int32_t j = first; j <= last; ++j)
        trace[j - 1] = static_cast<float>(trace[j - 1] * factors[static_cast<std::size_t>(j - first)]);
}

void ApplySmoothGain(int32_t ns, int32_t i0, float* trace, const float* power)
{
    SmoothGain(ns, i0, power).apply(trace);
}

}  // namespace Legacy
