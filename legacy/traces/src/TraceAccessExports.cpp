// Exports that read traces of the current file.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Guarded.h"
#include "SharedState.h"
#include "TraceAccess.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

namespace {

// ReadTrace writes exactly this many values, so the trace buffers below are sized by it.
int32_t samples()
{
    return std::clamp(state().HEADER.N_SAMPLES, 0, kMaxSamples);
}

// Adds v(j)^p to sum(j) for j = 1..min(n, N_SAMPLES) over trace i.
void accumulate(int32_t i, std::vector<float>& trace, float* sum, int32_t n, bool squared)
{
    // A trace outside the file reads as zeros and so adds nothing to the sum.
    ReadTrace(i, trace.data());
    const int32_t m = std::min(n, samples());
    for (int32_t j = 0; j < m; ++j)
        sum[j] += squared ? trace[j] * trace[j] : trace[j];
}

// A count of 0 divides by 1, so sums over no traces stay 0 instead of turning into NaN.
void divide(float* sum, int32_t n, int32_t k)
{
    const float d = static_cast<float>(std::max(k, 1));
    for (int32_t j = 0; j < n; ++j)
        sum[j] /= d;
}

}  // namespace

extern "C" {

void OpenFile(const char* name, int32_t length)
{
    guarded([&] { OpenFileSteps(name, length); });
}

// The upper limit for the trace number is the caller's traceLimit, not the header's sweep count.
void GetValueFromFile(const int32_t* trace, const int32_t* traceLimit, const int32_t* sample, float* value)
{
    guarded([&] { *value = ReadTraceValue(*trace, *traceLimit, *sample); });
}

// Mean square per sample over the traces whose position lies in xMin..xMax, both ends included.
// Entries of power past the trace length stay 0.
void GetPowerFromFile(const float* xMin, const float* xMax, float* power, const int32_t* n)
{
    guarded([&] {
        const int32_t count = std::max(*n, 0);
        std::fill(power, power + count, 0.0f);
        const HeaderRecord& h = state().HEADER;
        std::vector<float> trace(static_cast<std::size_t>(samples()));
        int32_t k = 0;
        for (int32_t i = 1; i <= h.N_SWEEPS; ++i) {
            // With an offset of 10 and a cell of 0.5, trace 5 lies at 12.
            const float x = h.X_OFFSET + static_cast<float>(i - 1) * h.X_CELL;
            // The negated form also skips a trace whose position or limits are NaN.
            if (!(*xMin <= x && x <= *xMax))
                continue;
            ++k;
            accumulate(i, trace, power, count, true);
        }
        divide(power, count, k);
    });
}

// As GetPowerFromFile, but the traces are chosen by number.
void GetPowerFromFile1(const int32_t* firstTrace, const int32_t* lastTrace, float* power, const int32_t* n)
{
    guarded([&] {
        const int32_t count = std::max(*n, 0);
        std::fill(power, power + count, 0.0f);
        const HeaderRecord& h = state().HEADER;
        std::vector<float> trace(static_cast<std::size_t>(samples()));
        int32_t k = 0;
        // The 64-bit counter lets the loop end even when lastTrace is the largest 32-bit value.
        for (int64_t i = *firstTrace; i <= *lastTrace; ++i) {
            // Traces outside the file are left out of k too, so they do not lower the mean.
            if (i < 1 || i > h.N_SWEEPS)
                continue;
            ++k;
            accumulate(static_cast<int32_t>(i), trace, power, count, true);
        }
        divide(power, count, k);
    });
}

// Mean of the samples themselves, sign included, over the requested traces.
void GetMeanSweepFromFile(const int32_t* firstTrace, const int32_t* lastTrace, float* mean, const int32_t* n)
{
    guarded([&] {
        const int32_t count = std::max(*n, 0);
        std::fill(mean, mean + count, 0.0f);
        std::vector<float> trace(static_cast<std::size_t>(samples()));
        int32_t k = 0;
        for (int64_t i = *firstTrace; i <= *lastTrace; ++i) {
            // Counts each requested trace, inside the file or not: for 0..3 the sum is divided by
            // 4 although trace 0 adds only zeros.
            ++k;
            accumulate(static_cast<int32_t>(i), trace, mean, count, false);
        }
        divide(mean, count, k);
    });
}

// Fills data trace by trace with the samples of one trace adjacent. With 100 samples per trace,
// the sixth sample of the third trace has d = 206 and lands in data[205].
void GetDataFromFile(const int32_t* firstTrace, const int32_t* traceCount, const int32_t* traceStep,
                     const int32_t* firstSample, const int32_t* sampleCount, const int32_t* sampleStep, float* rms,
                     const int32_t* n, float* data)
{
    guarded([&] {
        const int32_t count = std::max(*n, 0);
        std::fill(data, data + count, 0.0f);
        *rms = 0.0f;
        const int32_t nSweeps = state().HEADER.N_SWEEPS;
        double sum = 0.0;
        int64_t d = 1;
        for (int32_t m = 0; m < *traceCount; ++m) {
            const int64_t t = *firstTrace + static_cast<int64_t>(m) * *traceStep;
            const int32_t trace = static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
            // The altitude shift moves the start sample of the whole trace; samples it pushes out
            // of range read as 0.
            int64_t s = *firstSample + static_cast<int64_t>(AltitudeShift(trace));
            for (int32_t c = 0; c < *sampleCount; ++c) {
                // Places past n are neither read nor added to the sum, but d and s still advance.
                if (d >= 1 && d <= count) {
                    const int32_t sample = static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
                    const float v = ReadTraceValue(trace, nSweeps, sample);
                    data[d - 1] = v;
                    sum += static_cast<double>(v) * v;
                }
                ++d;
                s += *sampleStep;
            }
        }
        // Multiplied in double, since the product of two 32-bit counts can exceed 32 bits. The
        // root below divides by at least 1.
        const double c = static_cast<double>(*traceCount) * *sampleCount;
        *rms = static_cast<float>(std::sqrt(sum / std::max(c, 1.0)));
    });
}

// Gives one value per trace from the squared samples in a window below the soil, and a root mean
// square of these values in total. The result is stored under the trace number, so trace 10 goes
// to values[9] whatever firstTrace is.
void GetLayerFromFile(const int32_t* firstTrace, const int32_t* traceCount, const int32_t* traceStep,
                      const int32_t* firstSample, const int32_t* window, const void* /*unused*/, float* total,
                      const int32_t* n, float* values)
{
    guarded([&] {
        const int32_t count = std::max(*n, 0);
        std::fill(values, values + count, 0.0f);
        *total = 0.0f;
        const HeaderRecord& h = state().HEADER;
        // A soil time of 30 with a cell of 0.5 and firstSample = 4 starts at sample 64.
        const double start = static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL + *firstSample;
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined. A zero time cell gives a non-finite start and falls back to 0.
        const int64_t S = std::isfinite(start) ? static_cast<int64_t>(std::clamp(std::trunc(start), -1.0e9, 1.0e9)) : 0;
        const int64_t last = *firstTrace + (static_cast<int64_t>(*traceCount) - 1) * *traceStep;
        double sumTotal = 0.0;
        // Bounded by 1 and count so that i - 1 stays inside values.
        for (int64_t i = std::max<int64_t>(*firstTrace, 1); i <= last && i <= count; ++i) {
            double e = 0.0;
            for (int64_t j = S; j <= S + *window; ++j) {
                const float v = ReadTraceValue(static_cast<int32_t>(i), h.N_SWEEPS,
                                               static_cast<int32_t>(std::clamp<int64_t>(j, INT32_MIN, INT32_MAX)));
                e += static_cast<double>(v) * v;
            }
            const float value = static_cast<float>(std::sqrt(e)) / static_cast<float>(*window);
            values[i - 1] = value;
            sumTotal += static_cast<double>(value) * value;
        }
        *total = static_cast<float>(std::sqrt(sumTotal / static_cast<float>(*traceCount)));
    });
}

// Replaces the table that AltitudeShift reads. The sweeps must be in ascending order, as the
// lookup searches for the pair of neighbours around a trace.
void SetAltitude(const int32_t* count, const int32_t* sweeps, const int32_t* shifts)
{
    guarded([&] {
        // The table keeps its first 513 entries; more would run past it.
        TraceAccessState& a = traceAccess();
        // The caller's arrays count from 0 and the table from 1.
        a.ALT_COUNT = std::clamp(*count, 0, kMaxAltitudeEntries);
        for (int32_t k = 1; k <= a.ALT_COUNT; ++k) {
            a.ALT_SWEEP[k] = sweeps[k - 1];
            a.ALT_SHIFT[k] = shifts[k - 1];
        }
    });
}

// Emptying the count is enough: AltitudeShift returns 0 for fewer than two entries and does not
// look at the old ones.
void ResetAltitude()
{
    traceAccess().ALT_COUNT = 0;
}

void ActiveDebug()
{
    traceAccess().DEBUG_ON = true;
}

void CloseFile()
{
    guarded([] { CloseTraceFile(); });
}

void Close17()
{
    guarded([] { state().units.close(17); });
}

// Lists the traces whose second prefix byte is 7, by their number after the H record. The list has
// no size argument, so the caller must provide room for as many entries as there may be marked
// traces.
void GetGPSSweep(int32_t* count, int32_t* sweeps)
{
    guarded([&] {
        *count = 0;
        const SharedState& s = state();
        const Legacy::UnitFile* file = s.units.get(s.FILE_UNIT);
        if (!file)
            return;
        unsigned char prefix[4];
        // Runs until a read fails, so the end of the file decides and not N_SWEEPS.
        for (int64_t r = 1; file->read(static_cast<int64_t>(s.REC_INDEX) + r, prefix, 4); ++r) {
            if (prefix[1] == 7) {
                sweeps[*count] = static_cast<int32_t>(r);
                *count += 1;
            }
        }
    });
}

}  // extern "C"
