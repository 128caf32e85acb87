#pragma once
// What the processing steps share: the rounding of the step Parts, the
// numbers of a step line and the counts of the input header.
#include <cstdint>
#include <functional>
#include <string_view>

namespace TraceMath {

// Nearest integer, halves away from zero; saturated to 32 bits, NaN gives 0.
int32_t Nint(float v);
// The integer part (towards zero), saturated the same way.
int32_t Truncate(float v);
// The text from a 1-based column to the end ("" past the end).
std::string_view FromColumn(std::string_view line, int column);
// Reads exactly `count` finite reals from the text; false when it holds fewer.
bool ReadNumbers(std::string_view text, float* out, int count);
// N_SAMPLES kept to what a trace buffer holds, and N_SWEEPS at least 0.
int32_t StepSamples();
int32_t StepSweeps();

// The trace loop of a step: every input trace read in order, `filter`
// applied to those whose position (i - 1) * X_CELL + X_OFFSET lies in
// [xMin, xMax] (a position that does not compare is outside), and every
// trace written as the same output trace.
void TraceLoop(float xMin, float xMax, const std::function<void(int32_t i, float* trace, int32_t ns)>& filter);
// The trace loop without a filter: what a step writes when its line lacks
// the numbers it needs.
void CopyUnchanged();

}  // namespace TraceMath
