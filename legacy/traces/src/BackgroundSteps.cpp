/*
 * Subtracts averaged traces from a profile inside a band j1..j2 of 1-based sample numbers. The
 * steps parse their numbers from fixed columns of the line and fall back to CopyUnchanged when
 * these do not parse. They set INDEX_Y_OFFSET from the header's soil time first, because the band
 * limits are counted from it. The two moving-mean steps differ in how they place the band and then
 * share MovingMeanCore, which treats both ends of the profile with blockMean and the middle with a
 * TraceWindow.
 */
#include "BackgroundSteps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "LegacyShared/TraceFilters.h"
#include "OutputFile.h"
#include "SharedState.h"
#include "SoilSteps.h"
#include "StepSupport.h"
#include "TraceAccess.h"
#include "TraceWindow.h"

namespace TraceMath {

namespace {

constexpr int32_t kMaxHalfWidth = 256;

int32_t surfaceIndex()
{
    const HeaderRecord& h = state().HEADER;
    // With T_SOIL_SAMPLE 10 and Y_TIME_CELL 0.4 this is sample 25. A zero or negative soil time
    // gives 1, the first sample; there is no upper limit here, so callers clamp to the sample
    // count.
    return std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));
}

bool inRange(int32_t i, float xMin, float xMax)
{
    const HeaderRecord& h = state().HEADER;
    // Trace 1 lies at X_OFFSET: with X_CELL 0.5 and X_OFFSET 2, trace 3 is at 3.0. Both limits are
    // inclusive.
    const float x = static_cast<float>(i - 1) * h.X_CELL + h.X_OFFSET;
    return xMin <= x && x <= xMax;
}

// One fixed mean of traces first..last off their band, each written.
void blockMean(int32_t first, int32_t last, int32_t j1, int32_t j2, std::vector<float>& trace)
{
    const int32_t ns = static_cast<int32_t>(trace.size());
    std::vector<float> mean(trace.size(), 0.0f);
    const float count = static_cast<float>(last - first + 1);
    for (int32_t i = first; i <= last; ++i) {
        ReadTrace(i, trace.data());
        for (int32_t j = j1; j <= j2 && j <= ns; ++j)
            mean[static_cast<std::size_t>(j - 1)] += trace[static_cast<std::size_t>(j - 1)] / count;
    }
    // A second pass has to read the traces again, since the mean is complete only after the last
    // trace of the block has been added.
    for (int32_t i = first; i <= last; ++i) {
        ReadTrace(i, trace.data());
        for (int32_t j = j1; j <= j2 && j <= ns; ++j)
            trace[static_cast<std::size_t>(j - 1)] -= mean[static_cast<std::size_t>(j - 1)];
        WriteTrace(i, trace.data());
    }
}

}  // namespace

int32_t& meanHalfWidth()
{
    static int32_t half = 0;
    return half;
}

void BackgroundRemovalStep(std::string_view line, float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    float d[2];
    if (!ReadNumbers(FromColumn(line, 9), d, 2)) {
        CopyUnchanged();
        return;
    }
    s.INDEX_Y_OFFSET = surfaceIndex();
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    // Depths count from the surface sample: with the surface at 20 and Y_CELL 0.05, a depth of 1
    // gives sample 40. The clamp to 1..ns keeps j - 1 inside the trace vector.
    int32_t j1 = std::min(ns, std::max(1, s.INDEX_Y_OFFSET + Nint(d[0] / h.Y_CELL)));
    int32_t j2 = std::min(ns, std::max(1, s.INDEX_Y_OFFSET + Nint(d[1] / h.Y_CELL)));
    // An empty or reversed band selects everything from one sample above the surface down to the
    // end.
    if (j1 >= j2) {
        j1 = std::max(1, s.INDEX_Y_OFFSET - 1);
        j2 = ns;
    }
    std::vector<float> trace(static_cast<std::size_t>(ns));
    std::vector<float> mean(trace.size(), 0.0f);
    int32_t count = 0;
    for (int32_t i = 1; i <= nsw; ++i) {
        if (!inRange(i, xMin, xMax))
            continue;
        ReadTrace(i, trace.data());
        for (std::size_t j = 0; j < trace.size(); ++j)
            mean[j] += trace[j];
        ++count;
    }
    // When no trace lies in the range, count is 0; dividing by 1 instead leaves a zero mean, and
    // the traces go out as they were read.
    for (float& m : mean)
        m /= static_cast<float>(std::max(1, count));
    // The range chose which traces form the mean; the subtraction applies to all traces, also
    // those outside xMin..xMax.
    for (int32_t i = 1; i <= nsw; ++i) {
        ReadTrace(i, trace.data());
        for (int32_t j = j1; j <= j2; ++j)
            trace[static_cast<std::size_t>(j - 1)] -= mean[static_cast<std::size_t>(j - 1)];
        WriteTrace(i, trace.data());
    }
}

void MovingMeanCore(int32_t j1, int32_t j2, float width, float xMin, float xMax)
{
    const HeaderRecord& h = state().HEADER;
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    // Half the window in traces: width 1.0 with X_CELL 0.05 spans 20 traces and gives H = 10. The
    // cap bounds the window at 513 slots.
    const int32_t H = std::min(kMaxHalfWidth, Nint(width / h.X_CELL * 0.5f));
    // Stored before the early return, so a step that merely copies also replaces the previous
    // half-width.
    meanHalfWidth() = H;
    j1 = std::max(j1, 1);
    j2 = std::min(j2, ns);
    if (H <= 0 || nsw == 0) {
        CopyUnchanged();
        return;
    }
    TraceWindow window(2 * H + 1, ns);
    std::vector<float> trace(static_cast<std::size_t>(ns));
    // Loads traces 1..H ahead; the main loop then adds trace i + H at each step, so the neighbours
    // after trace i are there before its mean is taken.
    for (int32_t k = 1; k <= H; ++k)
        window.load(k);

    // Head and tail keep to traces 1..N; on a short profile they overlap
    // and the tail's result stands.
    blockMean(1, std::min(H, nsw), j1, j2, trace);
    // With nsw = 100 and H = 10 the head block writes traces 1..10, this loop 11..89 and the tail
    // block 90..100. The strict comparisons before WriteTrace must match the block limits, or a
    // trace would be left out.
    for (int32_t i = 1; i <= nsw; ++i) {
        ReadTrace(i, trace.data());
        window.load(i + H);
        // A middle trace outside the range is written as read. The head and tail blocks do not
        // look at the range.
        if (inRange(i, xMin, xMax))
            Legacy::SubtractNeighbourMean(i, H, window.slots(), ns, j1, j2, window.data(), trace.data());
        if (H < i && i < nsw - H)
            WriteTrace(i, trace.data());
    }
    blockMean(std::max(1, nsw - H), nsw, j1, j2, trace);
}

void MovingMeanStep(std::string_view line, float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    float v[3];
    if (!ReadNumbers(FromColumn(line, 16), v, 3)) {
        CopyUnchanged();
        return;
    }
    s.INDEX_Y_OFFSET = surfaceIndex();
    const int32_t ns = StepSamples();
    const int32_t iyo = s.INDEX_Y_OFFSET;
    // The band starts no higher than the surface, so a negative depth gives iyo itself, and it
    // keeps at least two samples because j2 is at least j1 + 1 when ns allows. For fewer than five
    // samples j1 falls below 1, which MovingMeanCore raises again.
    const int32_t j1 = std::min(ns - 4, std::max(iyo, iyo + Nint(v[1] / h.Y_CELL)));
    const int32_t j2 = std::min(ns, std::max(j1 + 1, iyo + Nint(v[2] / h.Y_CELL)));
    MovingMeanCore(j1, j2, v[0], xMin, xMax);
}

void SoilMovingMeanStep(std::string_view line, float xMin, float xMax)
{
    SharedState& s = state();
    HeaderRecord& h = s.HEADER;
    std::FILE* debug = std::fopen("debug.dat", "w");
    if (!debug)
        return;
    float mode = 0.0f;
    float width = 0.0f;
    if (!ReadNumbers(FromColumn(line, 25), &mode, 1) || !ReadNumbers(FromColumn(line, 27), &width, 1)) {
        std::fclose(debug);
        CopyUnchanged();
        return;
    }
    const int32_t m = Nint(mode);
    // Half a period of the transmitter frequency in samples: FREQ_TX 400 and a cell of 0.25e-9
    // give 1 / (2 * 0.25e-9 * 4e8) = 5.
    const int32_t np = Nint(1.0f / (2.0f * h.Y_TIME_CELL * h.FREQ_TX * 1e6f));
    // Taken from the header before the surface is estimated again, as the starting value for
    // soilSampleSrs. INDEX_Y_OFFSET is computed after the estimate, so the band follows the new
    // surface.
    const int32_t t0 = Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL);
    if (m == 1)
        estimateSoilSample(false, {});
    else
        soilSampleSrs(false, {}, t0, np, m == 2);
    s.INDEX_Y_OFFSET = surfaceIndex();
    const int32_t ns = StepSamples();
    int32_t j1 = 0;
    int32_t j2 = 0;
    // Mode 1 takes the band from the top to half a period below the surface, the other modes from
    // there to the end. With ns = 512, surface 40 and np = 5 that is 1..45 or 45..512.
    if (m == 1) {
        j1 = std::min(1, ns - 4);
        j2 = std::min(ns, std::max(j1 + 1, s.INDEX_Y_OFFSET + np));
    } else {
        j1 = std::min(ns - 4, s.INDEX_Y_OFFSET + np);
        j2 = ns;
    }
    std::fprintf(debug, " SRS_SOIL_SUBRACT_MEAN_X\n X_WND %g\n N_POINTS %d\n J1 %d\n J2 %d\n HEADER.T_SOIL_SAMPLE %g\n INDEX_Y_OFFSET %d\n",
                 static_cast<double>(width), np, j1, j2, static_cast<double>(h.T_SOIL_SAMPLE), s.INDEX_Y_OFFSET);
    std::fclose(debug);
    MovingMeanCore(j1, j2, width, xMin, xMax);
}

}  // namespace TraceMath
