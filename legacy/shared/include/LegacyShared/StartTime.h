#pragma once
// The start-time search over one trace: the first reflection's sample, and
// its tracking from trace to trace by the sign change of the phase.
// Indices are 1-based; trace holds n samples.
#include <cstdint>
#include <string_view>

namespace Legacy {

// mode "POS": from the largest positive value in start..end (start when
// none), "ABS": the same on magnitudes, else from start; then forward while
// the sign holds; the result is max(s + 2, 1). start and end are kept
// inside 1..n.
int32_t findStartSample(std::string_view mode, int32_t start, int32_t end, const float* trace, int32_t n);

// The sample nearest previous (within width) where the phase of the trace
// changes sign (falling for sign < 0, rising otherwise), moved onto the
// extreme value within two samples; previous when there is none. Only
// candidates whose two phase samples lie inside 1..n are tried.
int32_t trackPhaseSignChange(int32_t previous, const float* trace, int32_t n, int32_t sign, int32_t width);

}  // namespace Legacy
