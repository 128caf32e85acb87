#pragma once
// The 17 x 17 image filter that IMAGE_PROCESS runs over blocks of the
// section: a weighted sum over the neighbourhood of every sample, divided
// by the divisor (at least 1).
#include <cstdint>

namespace TraceMath {

constexpr int kImageKernelSize = 17;

struct ImageKernelState {
    int32_t IP_KERNEL[kImageKernelSize * kImageKernelSize];  // column-major, (u, v) from 1
    float IP_DIVISOR;
    int32_t IP_RUNS;
};

ImageKernelState& imageKernel();

void setImageProcess(int32_t runs, float divisor, const int32_t* kernel);
// block: nRows x nCols column by column (a column a trace). The linear
// index runs over into the neighbouring column near the first and last
// rows; outside the block the weight meets 0.
void ApplyImageKernel(int32_t nCols, int32_t nRows, float* block);

}  // namespace TraceMath
