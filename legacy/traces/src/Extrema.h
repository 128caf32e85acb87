#pragma once
// The extremum near a sample: the window start - W .. start + W visited from
// the outside in, strictly compared against a best value that starts at 0,
// so the farthest of equal extremes wins and only values of the asked sign
// (s < 0 negative, else positive) can. Samples outside 1..n are not read.
#include <cstdint>

namespace TraceMath {

// trace: n samples, 1-based indices.
void ExtremumSearch(int32_t start, int32_t& result, int32_t n, const float* trace, int32_t s, int32_t W);

}  // namespace TraceMath
