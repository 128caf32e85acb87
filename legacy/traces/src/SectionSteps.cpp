/*
 * Runs three steps over the whole section, reading input traces by 1-based number and writing the
 * results as output traces. The envelope step and the image step keep the trace count, while
 * decimation writes fewer traces and then changes the count and spacing in the shared header.
 * Sizes come from StepSamples and StepSweeps, so odd header counts can't give a negative loop or
 * buffer size.
 */
#include "SectionSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ImageKernel.h"
#include "OutputFile.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

void MaxEnvelopeStep(std::string_view line)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    // Stored before the line is read, so the shared index changes even when the traces are only
    // copied.
    s.INDEX_Y_OFFSET = std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));
    float width = 0.0f;
    if (h.N_SAMPLES > kSectionStepSamples || !ReadNumbers(FromColumn(line, 6), &width, 1)) {
        CopyUnchanged();
        return;
    }
    const int32_t ns = StepSamples();
    // A width of 0.5 with Y_CELL 0.1 is 5 samples, half is 2, and the window runs from j - 2 to j
    // + 2. The upper clamp keeps j + half from overflowing.
    const int32_t half = std::clamp(Nint(width / h.Y_CELL) / 2, 0, ns);
    const int32_t iyo = s.INDEX_Y_OFFSET;
    std::vector<float> in(static_cast<std::size_t>(ns));
    std::vector<float> out(in.size());
    for (int32_t i = 1; i <= StepSweeps(); ++i) {
        ReadTrace(i, in.data());
        for (float& v : in)
            v = std::fabs(v);
        for (int32_t j = 1; j <= ns; ++j) {
            if (j < iyo) {
                out[static_cast<std::size_t>(j - 1)] = 0.0f;
                continue;
            }
            // Both ends are cut to the trace, and half is at least 0, so the window holds sample j
            // and is never empty.
            const auto first = in.begin() + (std::max(1, j - half) - 1);
            const auto last = in.begin() + std::min(ns, j + half);
            out[static_cast<std::size_t>(j - 1)] = *std::max_element(first, last);
        }
        WriteTrace(i, out.data());
    }
}

void ImageProcessStep(float, float)
{
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    std::vector<float> block;
    for (int32_t first = 1; first <= nsw; first += kImageBlockTraces) {
        const int32_t count = std::min(kImageBlockTraces, nsw - first + 1);
        // The kernel gets 512 traces each time. With 1100 traces the last block starts at 1025 and
        // holds 76; refilling with zeros keeps traces of the block before out of the rest.
        block.assign(static_cast<std::size_t>(ns) * kImageBlockTraces, 0.0f);
        for (int32_t c = 0; c < count; ++c)
            ReadTrace(first + c, block.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(ns));
        ApplyImageKernel(kImageBlockTraces, ns, block.data());
        for (int32_t c = 0; c < count; ++c)
            WriteTrace(first + c, block.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(ns));
    }
}

void DecimationStep(std::string_view line)
{
    HeaderRecord& h = state().HEADER;
    float length = 0.0f;
    if (!ReadNumbers(FromColumn(line, 14), &length, 1))
        return;
    const int32_t M = Nint(length / h.X_CELL);
    if (M <= 1)
        return;
    if (h.N_SAMPLES > kSectionStepSamples) {
        CopyUnchanged();
        return;
    }
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    std::vector<float> in(static_cast<std::size_t>(ns));
    std::vector<double> sum(in.size());
    std::vector<float> out(in.size());
    // Counts groups and numbers the output traces. With 10 traces and M = 3, groups start at 1, 4
    // and 7, and trace 10 is left over.
    int32_t count = 0;
    // Groups start at 1, 1 + M, ... up to N - M: floor((N - 1) / M) of them,
    // so a group that would end at trace N is dropped with the leftovers.
    for (int64_t k = 1; k <= static_cast<int64_t>(nsw) - M; k += M) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int32_t t = 0; t < M; ++t) {
            ReadTrace(static_cast<int32_t>(k + t), in.data());
            for (std::size_t j = 0; j < in.size(); ++j)
                sum[j] += in[j];
        }
        for (std::size_t j = 0; j < in.size(); ++j)
            out[j] = static_cast<float>(sum[j] / M);
        WriteTrace(++count, out.data());
    }
    h.N_SWEEPS = count;
    // The profile's extent over the new count; without a group the spacing
    // stays (it would divide by zero).
    if (count > 0)
        h.X_CELL = (h.X_END - h.X_OFFSET) / static_cast<float>(count);
}

}  // namespace TraceMath
