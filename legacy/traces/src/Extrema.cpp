#include "Extrema.h"

namespace TraceMath {

void ExtremumSearch(int32_t start, int32_t& result, int32_t n, const float* trace, int32_t s, int32_t W)
{
    result = start;
    float best = 0.0f;
    const auto visit = [&](int64_t p) {
        if (p < 1 || p > n)
            return;
        const float v = trace[p - 1];
        if (s < 0 ? v < best : v > best) {
            best = v;
            result = static_cast<int32_t>(p);
        }
    };
    for (int64_t t = 0; t <= W; ++t) {
        visit(static_cast<int64_t>(start) - W + t);
        visit(static_cast<int64_t>(start) + W - t);
    }
}

}  // namespace TraceMath
