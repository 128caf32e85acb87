#include "MigrationSteps.h"

#include <algorithm>
#include <vector>

#include "MigrationKernels.h"
#include "OutputFile.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"
#include "TraceWindow.h"

namespace TraceMath {

namespace {

constexpr int32_t kDefaultHalfWidth = 32;

int32_t surfaceIndex()
{
    const HeaderRecord& h = state().HEADER;
    return std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));
}

}  // namespace

int32_t migrationHalfWidth()
{
    RunSettings& r = runSettings();
    const HeaderRecord& h = state().HEADER;
    if (r.MIGR_FREQ_MODE % 2 != 0)
        r.MIGR_HALF_WIDTH = customHalfWidth(h.FREQ_TX, h.X_CELL);
    int32_t H = r.MIGR_HALF_WIDTH;
    // A negative aperture has no traces either.
    if (H <= 0)
        H = kDefaultHalfWidth;
    H = std::min(H, kMaxMigrationHalfWidth);
    r.MIGR_HALF_WIDTH = H;
    return H;
}

void MigrationStep(int32_t mode, float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const RunSettings& r = runSettings();
    const int32_t H = migrationHalfWidth();
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    const int32_t velMode = r.MIGR_VEL_MODE;
    s.INDEX_Y_OFFSET = surfaceIndex();
    if (h.N_SAMPLES > kMaxMigrationSamples || velMode < 0 || velMode > 3) {
        CopyUnchanged();
        return;
    }
    TraceWindow window(2 * H + 1, ns);
    for (int32_t k = 1; k <= H; ++k)
        window.load(k);
    const HyperbolaFrame frame {s.INDEX_Y_OFFSET, ns, H, h.X_CELL, h.Y_TIME_CELL, h.Y_CELL};
    if (velMode <= 1)
        buildVelocityRows(velMode, h.X_OFFSET, frame);
    RebuildSchedule schedule(h.X_OFFSET, r.MIGR_STEP);
    std::vector<float> trace(static_cast<std::size_t>(ns));
    for (int32_t i = 1; i <= nsw; ++i) {
        const float x = static_cast<float>(i - 1) * h.X_CELL + h.X_OFFSET;
        if (schedule.passes(x) && velMode >= 2)
            buildVelocityRows(velMode, x, frame);
        ReadTrace(i, trace.data());
        window.load(i + H);
        if (xMin <= x && x <= xMax)
            migrateTrace(mode, i, H, window.slots(), ns, window.data(), trace.data());
        WriteTrace(i, trace.data());
    }
}

void Migration25DStep(int32_t n)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const RunSettings& r = runSettings();
    s.INDEX_Y_OFFSET = surfaceIndex();
    const float cell = r.N_PROP_VEL == 0 || h.PROP_VEL == 0.0f ? h.Y_CELL : h.Y_CELL * r.PROP_VEL_V[1] / h.PROP_VEL;
    const int32_t iyo = s.INDEX_Y_OFFSET;
    const int32_t ns = StepSamples();
    std::vector<float> trace(static_cast<std::size_t>(ns));
    // Every trace, whatever the range.
    for (int32_t i = 1; i <= StepSweeps(); ++i) {
        const float x = static_cast<float>(i - 1) * h.X_CELL + h.X_OFFSET;
        ReadTrace(i, trace.data());
        stackNeighbours(n, x, i, h.X_CELL, cell, ns, iyo, trace.data());
        WriteTrace(i, trace.data());
    }
}

}  // namespace TraceMath
