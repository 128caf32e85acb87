/*
 * Finds the sample where the ground surface lies and moves traces so that it falls on the header's
 * surface sample. The estimates store a time in T_SOIL_SAMPLE; soilSample then creates the output
 * again, while soilSampleSrs stops at the header. The profile step follows the surface from trace
 * to trace and shifts each one. The second soil sample takes two runs: the extraction writes an
 * index file and copies the traces, and the later step reads that file in trace order and shifts
 * by it. Sample indexes count from 1, so vectors are read at j - 1.
 */
#include "SoilSteps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CopySteps.h"
#include "Extrema.h"
#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/StartTime.h"
#include "OutputFile.h"
#include "SecondSoilFile.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;

namespace {

std::vector<float> meanTrace()
{
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    std::vector<float> sum(static_cast<std::size_t>(ns), 0.0f), trace(static_cast<std::size_t>(ns));
    for (int32_t i = 1; i <= nsw; ++i) {
        ReadTrace(i, trace.data());
        for (std::size_t j = 0; j < sum.size(); ++j)
            sum[j] += trace[j];
    }
    // Without traces the sum stays zero and the division is skipped.
    if (nsw > 0)
        for (float& v : sum)
            v /= static_cast<float>(nsw);
    return sum;
}

bool manualSoilSample(std::string_view line)
{
    float t = 0.0f;
    if (!ReadNumbers(FromColumn(line, 18), &t, 1))
        return false;
    // The line gives nanoseconds, the header holds seconds.
    state().HEADER.T_SOIL_SAMPLE = t * 1e-9f;
    return true;
}

// The header's surface sample, the fraction dropped.
int32_t surfaceSample()
{
    const HeaderRecord& h = state().HEADER;
    // The added 1 makes the index 1-based: a time of 20.4 cells gives sample 21.
    return Truncate(std::floor(h.T_SOIL_SAMPLE / h.Y_TIME_CELL + 1.0f));
}

// Half a period of the antenna frequency in samples; 0 without a frequency.
int32_t halfPeriod()
{
    const HeaderRecord& h = state().HEADER;
    // Written as a negation so that a NaN frequency also gives 0.
    if (!(h.FREQ_TX > 0.0f))
        return 0;
    // FREQ_TX is scaled by 1e6 to hertz. At 500 and a cell of 1e-10 s, half a period is 1 ns, or
    // 10 samples.
    return std::clamp(Nint(1.0f / (h.Y_TIME_CELL * 2.0f * h.FREQ_TX * 1e6f)), 0, StepSamples());
}

// out(j) = trace(j + e - i0) inside the trace, else 0.
void writeShifted(int32_t k, const std::vector<float>& trace, int64_t shift, std::vector<float>& out)
{
    const int64_t ns = static_cast<int64_t>(trace.size());
    for (int64_t j = 1; j <= ns; ++j) {
        // A shift of 5 puts input sample 25 at output sample 20. The 64-bit sum can't overflow for
        // indexes taken from a file.
        const int64_t from = j + shift;
        out[static_cast<std::size_t>(j - 1)] = from >= 1 && from <= ns ? trace[static_cast<std::size_t>(from - 1)] : 0.0f;
    }
    WriteTrace(k, out.data());
}

std::string labelled(const char* label, const std::string& value)
{
    // Drops the first character of the formatted number, which therefore must not be empty; the
    // label brings its own blank.
    return label + value.substr(1);
}

}  // namespace

bool estimateSoilSample(bool manual, std::string_view line)
{
    if (manual)
        return manualSoilSample(line);
    HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    if (ns < 1 || StepSweeps() < 1)
        return false;
    const std::vector<float> mean = meanTrace();
    const int32_t s = Legacy::findStartSample("POS", 1, ns, mean.data(), ns);
    // Sample 1 is time zero, so s = 41 means 40 cells.
    h.T_SOIL_SAMPLE = static_cast<float>(s - 1) * h.Y_TIME_CELL;
    return true;
}

void soilSample(bool manual, std::string_view line)
{
    // Without a new time the output already carries the header as it was.
    if (estimateSoilSample(manual, line) && RecreateOutputFile() != 0)
        return;
    // Reached with the first output when no time was found, or with the new one when its creation
    // returned 0.
    copyTraces();
}

void soilSampleSrs(bool manual, std::string_view line, int32_t start, int32_t offset, bool keepPeak)
{
    if (manual) {
        // The result is ignored: a line without a number leaves the header's time as it was.
        manualSoilSample(line);
        return;
    }
    HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    if (ns < 1 || StepSweeps() < 1)
        return;
    const std::vector<float> mean = meanTrace();
    // Added in 64 bits and then clamped, so the search starts inside the trace for any start and
    // offset.
    const int32_t from = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(start) + offset, 1, ns));
    int32_t s = from;
    ExtremumSearch(from, s, ns, mean.data(), 1, halfPeriod());
    if (!keepPeak) {
        // Walks on while neighbouring samples share a sign; a zero sample ends the lobe too. If it
        // stops at 30, s becomes 32 and the stored time is 31 cells.
        while (s < ns && mean[static_cast<std::size_t>(s - 1)] * mean[static_cast<std::size_t>(s)] > 0.0f)
            ++s;
        s = std::max(s + 2, 1);
    }
    h.T_SOIL_SAMPLE = static_cast<float>(s - 1) * h.Y_TIME_CELL;
}

void profileSoilSample(bool manual, std::string_view line)
{
    const HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    const int32_t i0 = surfaceSample();
    // Any value but 0 keeps the tracked sample itself; 0 walks on to the sign change after it.
    int32_t flag = 1;
    float tau = 0.0f;
    if (manual) {
        if (!ReadNumbers(FromColumn(line, 28), &tau, 1)) {
            CopyUnchanged();
            return;
        }
        const std::string_view flagField = FromColumn(line, 26).substr(0, 2);
        // A field that can't be read counts as 0 and so selects the walk.
        if (!FF::fixedInteger(flagField, flag))
            flag = 0;
    }
    TextFile file(kSoilProfileFile, "w");
    if (!file.valid())
        return;

    std::vector<float> trace(static_cast<std::size_t>(ns)), out(static_cast<std::size_t>(ns));
    ReadTrace(1, trace.data());
    int64_t t = i0;
    float timeStart = tau;
    if (manual) {
        // The time on the line counts from the surface sample: with i0 = 20, 1.5 ns at a cell of
        // 1e-10 s starts at sample 35.
        t = static_cast<int64_t>(i0) + Nint(tau * 1e-9f / h.Y_TIME_CELL);
    } else {
        // Starting from zero, only negative samples qualify, and the first of equal minima wins.
        // If there are none, t stays at the surface sample.
        float lowest = 0.0f;
        for (int64_t j = std::max(i0, 1); j <= ns; ++j) {
            if (trace[static_cast<std::size_t>(j - 1)] < lowest) {
                lowest = trace[static_cast<std::size_t>(j - 1)];
                t = j;
            }
        }
    }
    // The start stays inside the trace, whatever the line or header say.
    t = std::clamp<int64_t>(t, 1, std::max(ns, 1));
    if (!manual)
        timeStart = static_cast<float>(t) * h.Y_TIME_CELL;
    // Taken once from the first trace and used for all of them; a zero sample counts as positive.
    const int32_t sign = ns > 0 && trace[static_cast<std::size_t>(t - 1)] < 0.0f ? -1 : 1;
    const int32_t width = halfPeriod();

    file.writeLine(labelled("HEADER.T_SOIL_SAMPLE ", FF::real(h.T_SOIL_SAMPLE)));
    file.writeLine(labelled("INDEX_Y_OFFSET ", FF::integer(i0)));
    file.writeLine(labelled("TIME_START ", FF::real(timeStart)));
    file.writeLine(labelled("INDEX_MAX ", FF::integer(static_cast<int32_t>(t))));
    file.writeLine(labelled("SIGN ", FF::integer(sign)));
    file.writeLine(labelled("SWEEP(INDEX_MAX) ", FF::real(ns > 0 ? trace[static_cast<std::size_t>(t - 1)] : 0.0f)));
    file.writeLine(labelled("N_POINTS ", FF::integer(width)));

    // Carried through the loop, so each trace's search starts where the one before ended. The
    // traces must therefore be taken in order.
    int32_t tracked = static_cast<int32_t>(t);
    const int32_t walk = Nint(static_cast<float>(width) / 2.0f);
    for (int32_t k = 1; k <= nsw; ++k) {
        ReadTrace(k, trace.data());
        tracked = Legacy::trackPhaseSignChange(tracked, trace.data(), ns, sign, width);
        int64_t e = tracked;
        if (flag == 0) {
            int64_t p = tracked;
            bool changed = false;
            // The bound p < ns keeps the read of the next sample inside the trace.
            for (int32_t step = 0; step < walk && p >= 1 && p < ns; ++step) {
                if (!(trace[static_cast<std::size_t>(p - 1)] * trace[static_cast<std::size_t>(p)] > 0.0f)) {
                    changed = true;
                    break;
                }
                ++p;
            }
            // Without a sign change within the walk the tracked sample is used, not the place
            // where the walk stopped.
            e = changed ? p + 2 : tracked;
        }
        writeShifted(k, trace, e - i0, out);
    }
}

void secondSoilSampleExtract()
{
    const HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    // Starts 0.56 ns after the surface time: with 2 ns and a cell of 1e-10 s this is sample 26.
    const int64_t i1 = Truncate(std::floor((h.T_SOIL_SAMPLE + 5.6e-10f) / h.Y_TIME_CELL + 1.0f));
    // The distance over which the fall is measured, 2 samples at a cell of 1e-10 s. If it rounds
    // to 0, each difference is 0 and the search keeps i1.
    const int64_t J = Nint(2.2e-10f / h.Y_TIME_CELL);
    TextFile file(kSecondSoilFile, "w");
    std::vector<float> trace(static_cast<std::size_t>(ns)), S(static_cast<std::size_t>(ns));
    const auto at = [&](int64_t j) { return S[static_cast<std::size_t>(j - 1)]; };
    const auto inside = [ns](int64_t j) { return j >= 1 && j <= ns; };
    for (int32_t L = 1; L <= nsw; ++L) {
        std::fill(S.begin(), S.end(), 0.0f);
        // Sums up to seven traces centred on L, fewer at the section's ends. The sum isn't
        // divided, as only signs and relative sizes matter below.
        for (int32_t k = std::max(L - 3, 1); k <= std::min(L + 3, nsw); ++k) {
            ReadTrace(k, trace.data());
            for (std::size_t j = 0; j < S.size(); ++j)
                S[j] += trace[j];
        }
        int64_t O = i1;
        float best = 0.0f;
        for (int64_t k = 0; k <= 50; ++k) {
            if (!inside(i1 + k) || !inside(i1 + k + J))
                continue;
            const float d = at(i1 + k) - at(i1 + k + J);
            // Keeps the steepest fall, the earliest of equal ones; without a fall O stays at i1.
            if (d > best) {
                best = d;
                O = i1 + k;
            }
        }
        while (inside(O) && at(O) > 0.0f)
            ++O;
        // Back from the first sample that isn't positive, or from just past the trace, to the one
        // before it.
        O -= 1;
        if (file.valid())
            file.writeLine(FF::integer(L) + FF::integer(static_cast<int32_t>(std::clamp<int64_t>(O, INT32_MIN, INT32_MAX))));
        // The buffer holds the last neighbour by now, so the trace itself is read again before it
        // is copied out.
        ReadTrace(L, trace.data());
        WriteTrace(L, trace.data());
    }
}

void secondSoilSampleApply()
{
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    const int32_t i0 = surfaceSample();
    TextFile file(kSecondSoilFile, "r");
    if (!file.valid())
        return;
    std::vector<float> trace(static_cast<std::size_t>(ns)), out(static_cast<std::size_t>(ns));
    for (int32_t L = 1; L <= nsw; ++L) {
        int32_t number = 0, O = 0;
        // Lines are matched to traces by their order, not by the number they hold. The first bad
        // or absent line ends the step, and later traces aren't written.
        if (!readSecondSoilLine(file, number, O))
            return;
        ReadTrace(L, trace.data());
        writeShifted(L, trace, static_cast<int64_t>(O) - i0, out);
    }
}

}  // namespace TraceMath
