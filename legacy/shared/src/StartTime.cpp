/*
 * Picks sample positions on a trace, counted from 1. One function finds a peak in a window and
 * walks on to the next sign change; the other follows a sign change of the analytic phase from an
 * earlier position. They share no state, and the second returns the earlier position when it finds
 * nothing.
 */
#include "LegacyShared/StartTime.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "LegacyShared/Fft.h"

namespace Legacy {

int32_t findStartSample(std::string_view mode, int32_t start, int32_t end, const float* trace, int32_t n)
{
    if (n < 1)
        return std::max(start + 2, 1);
    start = std::clamp(start, 1, n);
    end = std::clamp(end, start, n);
    const auto at = [trace](int32_t i) { return trace[i - 1]; };
    int32_t s = start;
    const bool positive = mode.substr(0, 3) == "POS";
    if (positive || mode.substr(0, 3) == "ABS") {
        // Starting from 0 with a strict comparison keeps s at start when no sample qualifies, and
        // keeps the earliest of equal peaks.
        float best = 0.0f;
        for (int32_t i = start; i <= end; ++i) {
            const float v = positive ? at(i) : std::fabs(at(i));
            if (v > best) {
                best = v;
                s = i;
            }
        }
    }
    // Stops at the last sample before a sign change or zero, or at end. For 1, 3, 2, -1 in POS
    // mode, s goes from 2 to 3 and the result is 5.
    while (s < end && at(s) * at(s + 1) > 0.0f)
        ++s;
    return std::max(s + 2, 1);
}

int32_t trackPhaseSignChange(int32_t previous, const float* trace, int32_t n, int32_t sign, int32_t width)
{
    std::vector<float> phase(static_cast<std::size_t>(std::max(n, 0)));
    if (!AnalyticPhase(n, trace, phase.data()))
        return previous;
    const auto p = [&phase](int64_t i) { return phase[static_cast<std::size_t>(i - 1)]; };
    for (int64_t m = 0; m <= width; ++m) {
        // Tries the nearest positions first, the later one before the earlier; 64-bit sums cannot
        // overflow near the int32 limits.
        for (const int64_t s : {previous + m, previous - m}) {
            if (s - 1 < 1 || s > n)
                continue;
            const bool change = p(s - 1) * p(s) <= 0.0f && (sign < 0 ? p(s - 1) > 0.0f : p(s - 1) < 0.0f);
            if (!change)
                continue;
            int64_t best = s;
            // Moves from the phase crossing to the trace's own extreme within two samples: the
            // lowest for a negative sign, otherwise the highest.
            for (int64_t k = std::max<int64_t>(s - 2, 1); k <= std::min<int64_t>(s + 2, n); ++k) {
                const float v = trace[k - 1];
                const float b = trace[best - 1];
                if (sign < 0 ? v < b : v > b)
                    best = k;
            }
            return static_cast<int32_t>(best);
        }
    }
    return previous;
}

}  // namespace Legacy
