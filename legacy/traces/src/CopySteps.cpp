/*
 * Copies traces from the input to the output, averaging blocks when the run settings ask for
 * compression. Both entry points use copyRange; partialCopy first clips its two positions to the
 * profile, turns them into trace numbers and corrects the output's header. Its trace count for the
 * header is rounded up in the same way as the groups in copyRange, and the two must stay equal.
 */
#include "CopySteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"
#include "OutputFile.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

// Factors of zero or below count as 1, which also keeps them from being used as divisors.
int32_t atLeastOne(int32_t f)
{
    return f < 1 ? 1 : f;
}

// Copies input traces first..last to output traces 1.., each output trace
// the mean of COMPRESS_X traces by COMPRESS_Y samples; returns the number
// of output traces written.
int32_t copyRange(int32_t first, int32_t last)
{
    const HeaderRecord& h = state().HEADER;
    const RunSettings& r = runSettings();
    const int32_t cx = atLeastOne(r.COMPRESS_X);
    const int32_t cy = atLeastOne(r.COMPRESS_Y);
    const int32_t ns = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    if (last < first)
        return 0;
    std::vector<float> trace(static_cast<std::size_t>(ns));
    // Without compression the samples are passed on unaveraged; output numbering restarts at 1, so
    // for first = 5 trace 5 becomes trace 1.
    if (cx == 1 && cy == 1) {
        for (int32_t k = first; k <= last; ++k) {
            ReadTrace(k, trace.data());
            WriteTrace(k - first + 1, trace.data());
        }
        return last - first + 1;
    }
    const int64_t count = static_cast<int64_t>(last) - first + 1;
    // Rounded up so that leftover traces get a group of their own: 10 traces with cx = 4 make 3
    // groups.
    const int32_t groups = static_cast<int32_t>((count + cx - 1) / cx);
    // The weight is fixed for a full block. In the example above the last group has 2 traces of 4,
    // so its mean comes out at half strength.
    const double w = 1.0 / (static_cast<double>(cx) * cy);
    std::vector<double> sum(static_cast<std::size_t>(ns));
    // Rounded down, unlike the groups: 10 samples with cy = 4 give 2 output samples, and the last
    // 2 are not used.
    std::vector<float> out(static_cast<std::size_t>(ns / cy));
    for (int32_t g = 1; g <= groups; ++g) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int32_t t = 0; t < cx; ++t) {
            const int64_t k = first + static_cast<int64_t>(g - 1) * cx + t;
            // Traces past the range read as zeros, as past the file's end.
            if (k > last) {
                continue;
            }
            ReadTrace(static_cast<int32_t>(k), trace.data());
            for (int32_t j = 0; j < ns; ++j)
                sum[static_cast<std::size_t>(j)] += trace[static_cast<std::size_t>(j)];
        }
        for (std::size_t m = 0; m < out.size(); ++m) {
            double block = 0.0;
            for (int32_t j = 0; j < cy; ++j)
                block += sum[m * static_cast<std::size_t>(cy) + static_cast<std::size_t>(j)];
            out[m] = static_cast<float>(w * block);
        }
        WriteTrace(g, out.data());
    }
    return groups;
}

}  // namespace

void copyTraces()
{
    copyRange(1, state().HEADER.N_SWEEPS);
}

void partialCopy(std::string_view arguments)
{
    const HeaderRecord& h = state().HEADER;
    const RunSettings& r = runSettings();
    // Positions missing from the line stay at 0 and are then clipped to the profile like any
    // others.
    float x[2] = {0.0f, 0.0f};
    Legacy::FreeFormat::readReals(arguments, x, 2);
    float xa = x[0];
    float xb = x[1];
    if (xa < h.X_OFFSET)
        xa = h.X_OFFSET;
    if (xb > h.X_END)
        xb = h.X_END;
    // Trace counts beyond 32 bits cannot be in a file.
    const auto count = [](double v) { return std::clamp<int64_t>(Legacy::SampleCoding::nearest(v), INT32_MIN, INT32_MAX); };
    const int64_t n = count((static_cast<double>(xb) - xa) / h.X_CELL);
    const int32_t cy = atLeastOne(r.COMPRESS_Y);
    const float mid = AntennaMidpoint();
    // Spans of 10 cells or fewer count as empty, and so do reversed positions, which make n
    // negative.
    if (n <= 10) {
        // Nothing is copied: the header says so.
        RewriteMainHeader(0, h.N_SAMPLES / cy);
        return;
    }
    // Both end traces are included, so n cells give n + 1 traces: with X_OFFSET 0 and X_CELL 0.05,
    // positions 1 to 2 give n = 20, f = 21 and l = 41, which is 21 traces. The upper limit keeps l
    // within the input.
    const int64_t f = std::max<int64_t>(count((static_cast<double>(xa) - h.X_OFFSET) / h.X_CELL) + 1, 1);
    const int64_t l = std::min<int64_t>(f + n, h.N_SWEEPS);
    const int32_t cx = atLeastOne(r.COMPRESS_X);
    const int64_t traces = std::max<int64_t>(l - f + 1, 0);
    const int32_t written = static_cast<int32_t>((traces + cx - 1) / cx);
    // The header is settled before the first trace is written, and a failure of either rewrite
    // leaves the traces uncopied. The start position passed on is the clipped one, less the
    // antenna midpoint.
    if (!RewritePosition(xa - mid) || !RewriteMainHeader(written, h.N_SAMPLES / cy))
        return;
    if (traces > 0)
        copyRange(static_cast<int32_t>(f), static_cast<int32_t>(l));
}

}  // namespace TraceMath
