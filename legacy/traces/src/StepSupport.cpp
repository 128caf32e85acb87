/*
 * Gives the steps their rounding, their line parsing and the loop that carries traces from input
 * to output. Counts come from the shared header through StepSamples and StepSweeps, which bound
 * them before they size a buffer or end a loop.
 */
#include "StepSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "OutputFile.h"
#include "SharedState.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

int32_t saturate(double v)
{
    // NaN passes through clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

int32_t Nint(float v)
{
    return saturate(std::round(static_cast<double>(v)));
}

int32_t Truncate(float v)
{
    return saturate(std::trunc(static_cast<double>(v)));
}

std::string_view FromColumn(std::string_view line, int column)
{
    const std::size_t at = static_cast<std::size_t>(std::max(column, 1) - 1);
    return at < line.size() ? line.substr(at) : std::string_view();
}

bool ReadNumbers(std::string_view text, float* out, int count)
{
    // Items the parser leaves unset stay NaN and fail the finite test below, so its return value
    // isn't needed.
    for (int k = 0; k < count; ++k)
        out[k] = std::numeric_limits<float>::quiet_NaN();
    Legacy::FreeFormat::readReals(text, out, count);
    return std::all_of(out, out + count, [](float v) { return std::isfinite(v); });
}

int32_t StepSamples()
{
    return std::clamp(state().HEADER.N_SAMPLES, 0, kMaxSamples);
}

int32_t StepSweeps()
{
    return std::max(state().HEADER.N_SWEEPS, 0);
}

void TraceLoop(float xMin, float xMax, const std::function<void(int32_t i, float* trace, int32_t ns)>& filter)
{
    const HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    std::vector<float> trace(static_cast<std::size_t>(ns));
    for (int32_t i = 1; i <= StepSweeps(); ++i) {
        ReadTrace(i, trace.data());
        // Trace 1 lies at X_OFFSET; with X_CELL 0.5 and offset 2, trace 3 is at 3.
        const float x = static_cast<float>(i - 1) * h.X_CELL + h.X_OFFSET;
        if (xMin <= x && x <= xMax)
            filter(i, trace.data(), ns);
        WriteTrace(i, trace.data());
    }
}

void CopyUnchanged()
{
    // The range from 1 to 0 is empty, so no trace reaches the filter.
    TraceLoop(1.0f, 0.0f, [](int32_t, float*, int32_t) {});
}

}  // namespace TraceMath
