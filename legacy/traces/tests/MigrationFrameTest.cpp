// The migration frame's half-width and rebuild schedule, and the kernels'
// rows where a toy would write the textbook form.
#include <gtest/gtest.h>

#include <vector>

#include "BackgroundSteps.h"
#include "MigrationKernels.h"
#include "MigrationSteps.h"
#include "RunSettings.h"
#include "SharedState.h"

using namespace TraceMath;

TEST(MigrationFrame, HalfWidthsAndSlots)
{
    const struct {
        int32_t halfWidth;
        int32_t freqMode;
        float freqMHz;
        float dx;
        int32_t slots;
    } cases[] = {
        {0, 0, 400.0f, 0.02f, 65},   // 0 becomes 32
        {300, 0, 400.0f, 0.02f, 513},  // capped to 256
        {-5, 0, 400.0f, 0.02f, 65},
        {7, -1, 400.0f, 0.02f, 87},  // trunc(200 x 0.866 / 100 x 0.5 / 0.02) = 43
        {7, -1, 1200.0f, 1.0f, 65},  // the frequency rule gives 0
        {7, 0, 400.0f, 0.02f, 15},
    };
    for (const auto& c : cases) {
        runSettings().MIGR_HALF_WIDTH = c.halfWidth;
        runSettings().MIGR_FREQ_MODE = c.freqMode;
        state().HEADER.FREQ_TX = c.freqMHz;
        state().HEADER.X_CELL = c.dx;
        EXPECT_EQ(2 * migrationHalfWidth() + 1, c.slots) << c.halfWidth << " " << c.freqMode;
        EXPECT_EQ(2 * runSettings().MIGR_HALF_WIDTH + 1, c.slots);
    }
    runSettings().MIGR_FREQ_MODE = 0;
}

TEST(MigrationFrame, MovingMeanKeepsItsOwnHalfWidth)
{
    // A moving mean earlier in the chain must not become the aperture.
    runSettings().MIGR_HALF_WIDTH = 10;
    runSettings().MIGR_FREQ_MODE = 0;
    state().HEADER.X_CELL = 0.5f;
    state().HEADER.N_SWEEPS = 0;
    MovingMeanCore(1, 4, 3.0f, 0.0f, 1.0f);
    EXPECT_EQ(meanHalfWidth(), 3);
    EXPECT_EQ(migrationHalfWidth(), 10);
}

TEST(MigrationFrame, RebuildScheduleAdvancesOneStepPerTrace)
{
    const auto rebuilds = [](float step, float dx, int n) {
        RebuildSchedule schedule(0.0f, step);
        std::vector<int> at;
        for (int i = 1; i <= n; ++i)
            if (schedule.passes(static_cast<float>(i - 1) * dx))
                at.push_back(i);
        return at;
    };
    EXPECT_EQ(rebuilds(1.0f, 0.25f, 16), (std::vector<int> {1, 2, 6, 10, 14}));
    EXPECT_EQ(rebuilds(0.1f, 0.25f, 6), (std::vector<int> {1, 2, 3, 4, 5, 6}));
}

TEST(MigrationKernels, VelocityRowsFallBackToTheRowAbove)
{
    state().HEADER.PROP_VEL = 1.2e8f;
    RunSettings& r = runSettings();
    r.N_PROP_VEL = 0;
    const HyperbolaFrame frame {5, 40, 4, 0.05f, 1e-10f, 0.006f};
    buildVelocityRows(1, 0.0f, frame);
    for (int i = 5; i <= 40; ++i)
        EXPECT_FLOAT_EQ(hyperbola().HYP_VEL[i], 1.2e8f) << i;
    // One entry at 2 ns within 0.55 ns: rows 20..30 take it, the rows below
    // keep it, the rows above take PROP_VEL from above the surface.
    r.N_PROP_VEL = 1;
    r.PROP_VEL_X[1] = 0.0f;
    r.PROP_VEL_T[1] = 2e-9f;
    r.PROP_VEL_V[1] = 0.9e8f;
    r.MIGR_TIME_TOL = 0.55e-9f;
    buildVelocityRows(1, 0.0f, frame);
    EXPECT_FLOAT_EQ(hyperbola().HYP_VEL[19], 1.2e8f);
    EXPECT_FLOAT_EQ(hyperbola().HYP_VEL[20], 0.9e8f);
    EXPECT_FLOAT_EQ(hyperbola().HYP_VEL[40], 0.9e8f);
    // Above the surface nothing is summed.
    EXPECT_EQ(hyperbola().HYP_HALF[5], 0);
    EXPECT_EQ(hyperbola().HYP_TIME(5, 0), 5);
    r.N_PROP_VEL = 0;
}

TEST(MigrationKernels, PatternOfZerosIsZeroAndTheRingSlotWraps)
{
    state().HEADER.PROP_VEL = 1e8f;
    runSettings().N_PROP_VEL = 0;
    const int32_t ns = 30;
    const int32_t h = 2;
    const int32_t nb = 2 * h + 1;
    const HyperbolaFrame frame {1, ns, h, 0.01f, 1e-10f, 0.005f};
    buildVelocityRows(0, 0.0f, frame);
    std::vector<float> ring(static_cast<std::size_t>(nb * ns), 0.0f);
    std::vector<float> out(ns, 7.0f);
    migrateTrace(1, 9, h, nb, ns, ring.data(), out.data());
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    // Trace 9 + j in slot ((9 + 5 + j) mod 5) + 1; only trace 10 carries a
    // value, at every sample: the output is its mean over the non-zero terms.
    for (int32_t s = 0; s < ns; ++s)
        ring[static_cast<std::size_t>((9 + nb + 1) % nb + s * nb)] = 2.0f;
    migrateTrace(0, 9, h, nb, ns, ring.data(), out.data());
    EXPECT_FLOAT_EQ(out[0], 0.0f);  // the surface sample sums itself only
    EXPECT_FLOAT_EQ(out[ns - 1], 2.0f);
}
