#pragma once
// What the processing steps share: the rounding of the step Parts, the
// numbers of a step line and the counts of the input header.
#include <cstdint>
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

}  // namespace TraceMath
