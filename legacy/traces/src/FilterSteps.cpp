#include "FilterSteps.h"

#include <algorithm>
#include <new>
#include <vector>

#include "LegacyShared/TraceFilters.h"
#include "OutputFile.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

FilterStepValues& filterStepValues()
{
    static FilterStepValues values {};
    return values;
}

void VerticalFilterStep(int32_t kind, std::string_view line, float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    FilterStepValues& v = filterStepValues();
    s.INDEX_Y_OFFSET = std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));

    bool ready = true;
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        float cuts[2];
        ready = ReadNumbers(FromColumn(line, 13 + kind), cuts, 2);
        if (ready) {
            v.LOW_CUT = cuts[0] * 1e6f;
            v.HIGH_CUT = cuts[1] * 1e6f;
        }
        break;
    }
    case 4:
        ready = Legacy::LoadUserFilter(FromColumn(line, 14));
        break;
    case 6:
        ready = ReadNumbers(FromColumn(line, 14), &v.DEWOW_WIDTH, 1);
        if (ready)
            v.DEWOW_HALF = Nint(v.DEWOW_WIDTH * 1e-9f / h.Y_TIME_CELL) / 2;
        break;
    case 3:
    case 5:
        break;
    default:
        ready = false;
    }

    if (!ready) {
        CopyUnchanged();
        return;
    }
    const int32_t iyo = s.INDEX_Y_OFFSET;
    TraceLoop(xMin, xMax, [&](int32_t, float* t, int32_t ns) {
        switch (kind) {
        case 0: Legacy::BandPassTime(v.LOW_CUT, v.HIGH_CUT, h.Y_TIME_CELL, ns, t); break;
        case 1: Legacy::BandPassFreq(v.LOW_CUT, v.HIGH_CUT, h.Y_TIME_CELL, ns, t); break;
        case 2: Legacy::NotchFreq(v.LOW_CUT, v.HIGH_CUT, h.Y_TIME_CELL, ns, t); break;
        case 3: Legacy::EnvelopeFreq(ns, t); break;
        case 4: Legacy::UserFilter(ns, t); break;
        case 5: Legacy::RemoveTraceMean(0, iyo, ns, t); break;
        case 6: Legacy::RemoveTraceMean(v.DEWOW_HALF, iyo, ns, t); break;
        default: break;
        }
    });
}

void HorizontalFilterStep(int32_t kind, std::string_view line, float, float)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    FilterStepValues& v = filterStepValues();
    bool ready = false;
    if (kind == 0) {
        float cuts[2];
        ready = ReadNumbers(FromColumn(line, 13), cuts, 2);
        if (ready) {
            v.LOW_CUT = cuts[0];
            v.HIGH_CUT = cuts[1];
        }
    } else if (kind == 4) {
        ready = Legacy::LoadUserFilter(FromColumn(line, 14));
    }
    s.INDEX_Y_OFFSET = Truncate(h.T_SOIL_SAMPLE / h.Y_TIME_CELL + 1.0f);

    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    if (!ready || nsw == 0 || ns == 0) {
        CopyUnchanged();
        return;
    }
    const std::size_t M = static_cast<std::size_t>(nsw) + 1;
    std::vector<float> block;
    try {
        block.assign(static_cast<std::size_t>(ns) * M, 0.0f);
    } catch (const std::bad_alloc&) {
        // A profile too large to hold is passed on unfiltered.
        CopyUnchanged();
        return;
    }
    std::vector<float> trace(static_cast<std::size_t>(ns));
    std::vector<float> row(2 * M);
    for (int32_t k = 1; k <= nsw; ++k) {
        ReadTrace(k, trace.data());
        std::copy(trace.begin(), trace.end(), block.begin() + static_cast<std::ptrdiff_t>((k - 1) * static_cast<std::size_t>(ns)));
    }
    const auto at = [&](int32_t j, std::size_t k) -> float& {
        return block[(k - 1) * static_cast<std::size_t>(ns) + static_cast<std::size_t>(j - 1)];
    };
    const int32_t L = static_cast<int32_t>(2 * M);
    for (int32_t j = 1; j <= ns; ++j) {
        // The row followed by its mirror image.
        for (std::size_t k = 1; k <= M; ++k) {
            row[k - 1] = at(j, k);
            row[2 * M - k] = at(j, k);
        }
        if (kind == 0) {
            if (j >= s.INDEX_Y_OFFSET)
                Legacy::BandPassSpace(v.LOW_CUT, v.HIGH_CUT, h.X_CELL, L, row.data());
        } else {
            Legacy::UserFilter(static_cast<int32_t>(M), row.data());
        }
        for (std::size_t k = 1; k <= M; ++k)
            at(j, k) = row[k - 1];
    }
    for (int32_t k = 1; k <= nsw; ++k)
        WriteTrace(k, &at(1, static_cast<std::size_t>(k)));
}

}  // namespace TraceMath
