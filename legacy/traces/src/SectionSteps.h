#pragma once
// Steps over the whole section, whatever the position range: the largest
// absolute amplitude in a depth window (MAX_Y), the image filter in blocks
// of 512 traces (IMAGE_PROCESS) and the mean of groups of traces
// (SRS_CLEAN_MAP, "Decimation"). The input is open for trace access and
// the output created.
#include <cstdint>
#include <string_view>

namespace TraceMath {

constexpr int32_t kImageBlockTraces = 512;
// The fixed trace arrays of MAX_Y and SRS_CLEAN_MAP.
constexpr int32_t kSectionStepSamples = 8192;

void MaxEnvelopeStep(std::string_view line);
void ImageProcessStep(float xMin, float xMax);
// Every complete group of M = NINT(D / X_CELL) traces becomes one trace;
// N_SWEEPS becomes their count and X_CELL M times the old spacing (kept
// when no more than one group fits). M <= 1 writes no traces.
void DecimationStep(std::string_view line);

}  // namespace TraceMath
