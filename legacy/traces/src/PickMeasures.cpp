#include "PickMeasures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "MigrationKernels.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

constexpr int32_t kPanelHalf = 64;

// Traces centre - 64 .. centre + 64 side by side; samples 1..ns, anything
// outside reads as 0.
class Panel {
public:
    Panel(int64_t centre, int32_t ns) : centre_(centre), ns_(ns), data_(static_cast<std::size_t>(2 * kPanelHalf + 1) * ns)
    {
        std::vector<float> trace(static_cast<std::size_t>(ns));
        for (int64_t m = -kPanelHalf; m <= kPanelHalf; ++m) {
            const int64_t i = centre + m;
            if (i < 1 || i > state().HEADER.N_SWEEPS)
                continue;
            ReadTrace(static_cast<int32_t>(i), trace.data());
            std::copy(trace.begin(), trace.end(), data_.begin() + (m + kPanelHalf) * ns);
        }
    }
    // Sample s (1-based) of trace i of the file.
    float at(int64_t i, int64_t s) const
    {
        const int64_t m = i - centre_;
        if (m < -kPanelHalf || m > kPanelHalf || s < 1 || s > ns_)
            return 0.0f;
        return data_[static_cast<std::size_t>((m + kPanelHalf) * ns_ + (s - 1))];
    }

private:
    int64_t centre_;
    int64_t ns_;
    std::vector<float> data_;
};

int64_t nearest(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int64_t>(std::round(std::clamp(v, -1.0e15, 1.0e15)));
}

int64_t floorOf(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int64_t>(std::floor(std::clamp(v, -1.0e15, 1.0e15)));
}

}  // namespace

void GroundExtimSteps(int32_t first, int32_t last, float& result)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t ns = StepSamples();
    std::vector<double> P(static_cast<std::size_t>(ns) + 1, 0.0);
    std::vector<float> trace(static_cast<std::size_t>(ns));
    for (int64_t i = std::max(first, 1); i <= std::min(last, h.N_SWEEPS); ++i) {
        ReadTrace(static_cast<int32_t>(i), trace.data());
        for (int32_t j = 1; j <= ns; ++j)
            P[static_cast<std::size_t>(j)] += static_cast<double>(trace[static_cast<std::size_t>(j - 1)]) * trace[static_cast<std::size_t>(j - 1)];
    }
    const int64_t I0 = nearest(static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL) + 1;
    const int64_t D = floorOf(static_cast<double>(I0) + 0.2 / h.Y_CELL);
    s.INDEX_Y_OFFSET = static_cast<int32_t>(std::clamp<int64_t>(I0, INT32_MIN, INT32_MAX));
    const auto six = [&](int64_t from) {
        double sum = 0.0;
        for (int64_t j = from; j <= from + 5; ++j)
            if (j >= 1 && j <= ns)
                sum += P[static_cast<std::size_t>(j)];
        return sum;
    };
    const double top = six(I0);
    const double below = six(D);
    if (top > 0.0 && below > 0.0)
        result = static_cast<float>(10.0 * std::log10(top / below));
}

void ComputeMaxPowerSteps(float& x, float& t, float& power, float& velocity, int32_t& count)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t ns = StepSamples();
    const double dt = h.Y_TIME_CELL;
    const double dx = h.X_CELL;
    power = 0.0f;
    count = 0;
    if (!(dt > 0.0) || !std::isfinite(dt))
        return;
    const int64_t c = nearest((static_cast<double>(x) - h.X_OFFSET) / dx + 1.0);
    const Panel panel(c, ns);
    const int64_t I0 = std::max<int64_t>(nearest(h.T_SOIL_SAMPLE / dt), 1);
    s.INDEX_Y_OFFSET = static_cast<int32_t>(std::min<int64_t>(I0, INT32_MAX));
    const int64_t s0 = floorOf(static_cast<double>(I0) + t / dt);

    // The strongest sample near the pick; an all-zero window moves nothing.
    float strongest = 0.0f;
    int64_t cStar = 0, dsStar = 0;
    bool found = false;
    for (int64_t i = c - 2; i <= c + 2; ++i)
        for (int64_t ds = -4; ds <= 4; ++ds) {
            const float a = std::fabs(panel.at(i, s0 + ds));
            if (a > strongest) {
                strongest = a;
                cStar = i;
                dsStar = ds;
                found = true;
            }
        }
    if (!found)
        return;
    const int64_t sStar = s0 + dsStar;
    const double z = static_cast<double>(sStar - I0) * dt * 0.5;
    const int64_t k0 = floorOf(std::clamp(static_cast<double>(velocity) * 1e-6 - 40.0, -1.0e9, 1.0e9));
    const float a0 = panel.at(cStar, sStar);
    double best = 0.0;
    float bestVelocity = velocity;
    int32_t bestCount = 0;
    bool added = false;
    for (int64_t k = k0; k <= k0 + 80; ++k) {
        const double vk = static_cast<double>(k) * 1.0e6;
        // A velocity of zero or below draws no hyperbola.
        if (!(vk > 0.0))
            continue;
        double sum = a0;
        int32_t last = 0;
        for (int32_t m = 1; m <= kPanelHalf; ++m) {
            const double offset = m * dx;
            const int64_t tm = I0 + nearest(2.0 * std::sqrt(offset * offset + (vk * z) * (vk * z)) / vk / dt);
            const float a = panel.at(cStar + m, tm);
            if (!(static_cast<double>(a) * a0 > 0.0))
                break;
            sum += a;
            last = m;
        }
        added = added || last > 0;
        if (std::fabs(sum) > best) {
            best = std::fabs(sum);
            bestVelocity = static_cast<float>(vk);
            bestCount = last;
        }
    }
    power = static_cast<float>(best);
    if (!added)
        return;
    velocity = bestVelocity;
    count = bestCount;
    x = static_cast<float>(x + static_cast<double>(cStar - c) * dx);
    t = static_cast<float>(t + static_cast<double>(dsStar) * dt);
}

void ComputeEnergySteps(float position, float time, float& energy)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t ns = StepSamples();
    const int64_t c = nearest((static_cast<double>(position) - h.X_OFFSET) / h.X_CELL);
    const Panel panel(c + 1, ns);
    s.INDEX_Y_OFFSET = static_cast<int32_t>(std::clamp<int64_t>(nearest(h.T_SOIL_SAMPLE / static_cast<double>(h.Y_TIME_CELL)), 1, INT32_MAX));
    const double sample = s.INDEX_Y_OFFSET + static_cast<double>(time) / h.Y_TIME_CELL;
    energy = 0.0f;
    // A point outside the trace or the table has no energy.
    if (!std::isfinite(sample) || sample < 1.0 || sample >= static_cast<double>(std::min(ns, kMaxMigrationSamples)) + 1.0)
        return;
    const int32_t J = static_cast<int32_t>(std::trunc(sample));
    HyperbolaTable& hyp = hyperbola();
    const HyperbolaFrame frame {s.INDEX_Y_OFFSET, std::min(ns, kMaxMigrationSamples), kPanelHalf, h.X_CELL,
                                h.Y_TIME_CELL, h.Y_CELL};
    double best = 0.0;
    for (int k = 0; k < 16; ++k) {
        hyp.HYP_VEL[J] = 5.0e7f + static_cast<float>(k) * 1.0e7f;
        buildHyperbola(J, frame);
        const int32_t K = std::clamp(hyp.HYP_HALF[J], 0, kPanelHalf);
        double sum = 0.0;
        for (int32_t m = -K; m <= K; ++m)
            sum += panel.at(c + 1 + m, hyp.HYP_TIME(J, m));
        best = std::max(best, std::fabs(sum));
    }
    energy = static_cast<float>(best);
}

}  // namespace TraceMath
