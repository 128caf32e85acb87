#include "MigrationKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "LegacyShared/TraceFilters.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// SHIFT(n, t) of the 2.5D stack, t from 0.
std::array<std::vector<int32_t>, kMaxNeighbours + 1>& shiftTable()
{
    static std::array<std::vector<int32_t>, kMaxNeighbours + 1> SHIFT;
    return SHIFT;
}

float meanVelocity(double t, bool byDistance, float x)
{
    const RunSettings& r = runSettings();
    const int32_t n = std::clamp(r.N_PROP_VEL, 0, kMaxPropVel);
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t l = 1; l <= n; ++l) {
        if (!(std::fabs(r.PROP_VEL_T[l] - t) <= r.MIGR_TIME_TOL))
            continue;
        if (byDistance && !(std::fabs(x - r.PROP_VEL_X[l]) < r.MIGR_DIST_TOL))
            continue;
        sum += r.PROP_VEL_V[l];
        ++count;
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

float nearestVelocity(double t, float x)
{
    const RunSettings& r = runSettings();
    const int32_t n = std::clamp(r.N_PROP_VEL, 0, kMaxPropVel);
    float best = 1e6f;
    float v = 0.0f;
    for (int32_t l = 1; l <= n; ++l) {
        if (!(std::fabs(r.PROP_VEL_T[l] - t) <= r.MIGR_TIME_TOL))
            continue;
        const float d = std::fabs(x - r.PROP_VEL_X[l]);
        if (d < best) {
            best = d;
            v = r.PROP_VEL_V[l];
        }
    }
    return v;
}

}  // namespace

HyperbolaTable& hyperbola()
{
    static const std::unique_ptr<HyperbolaTable> HYP = std::make_unique<HyperbolaTable>();
    return *HYP;
}

bool addNeighbour(const std::string& name)
{
    RunSettings& r = runSettings();
    if (r.N_NEIGHBOURS < 0 || r.N_NEIGHBOURS >= kMaxNeighbours)
        return false;
    std::vector<float> data(kMaxNeighbourSamples, 0.0f);
    int32_t nSweeps = -1;
    int32_t nSamples = -1;
    float xOffset = 0.0f;
    float lCoord = 0.0f;
    int32_t soil = 1;
    LoadTraceFile(name, nSweeps, nSamples, xOffset, lCoord, soil, data.data(), kMaxNeighbourSamples);
    if (nSweeps < 0 || nSamples < 0
        || static_cast<int64_t>(nSweeps) * static_cast<int64_t>(nSamples) > kMaxNeighbourSamples)
        return false;
    Neighbour& e = r.NEIGHBOUR[static_cast<std::size_t>(++r.N_NEIGHBOURS)];
    std::fill(e.name, e.name + sizeof e.name, ' ');
    std::copy_n(name.data(), std::min(name.size(), sizeof e.name), e.name);
    e.X_OFFSET = xOffset;
    e.L_COORD = lCoord;
    e.N_SWEEPS = nSweeps;
    e.N_SAMPLES = nSamples;
    e.soilIndex = soil;
    data.resize(static_cast<std::size_t>(nSweeps) * static_cast<std::size_t>(nSamples));
    e.samples = std::move(data);
    return true;
}

void resetNeighbours()
{
    RunSettings& r = runSettings();
    for (Neighbour& e : r.NEIGHBOUR)
        e.samples.clear();
    r.N_NEIGHBOURS = 0;
}

int32_t customHalfWidth(float freqMHz, float dx)
{
    const float w = freqMHz <= 350.0f ? 240.0f
                    : freqMHz <= 450.0f ? 200.0f
                    : freqMHz <= 700.0f ? 150.0f
                    : freqMHz <= 1000.0f ? 100.0f
                                         : 50.0f;
    return Truncate(w * 0.866f / 100.0f * 0.5f / dx);
}

void buildVelocityRows(int32_t mode, float x, const HyperbolaFrame& f)
{
    HyperbolaTable& hyp = hyperbola();
    const float propVel = state().HEADER.PROP_VEL;
    const int32_t ns = std::min(f.ns, kMaxMigrationSamples);
    const int32_t i0 = std::clamp(f.i0, 1, kMaxMigrationSamples);
    if (mode != 0)
        hyp.HYP_VEL[i0 - 1] = propVel;
    for (int32_t r = i0; r <= ns; ++r) {
        const double t = static_cast<double>(r - i0) * f.dt;
        float v = propVel;
        if (mode == 1 || mode == 2)
            v = meanVelocity(t, mode == 2, x);
        else if (mode == 3)
            v = nearestVelocity(t, x);
        if (mode != 0 && v < 1.0f)
            v = hyp.HYP_VEL[r - 1];
        hyp.HYP_VEL[r] = v;
    }
    for (int32_t i = 1; i <= ns; ++i)
        buildHyperbola(i, f);
}

void buildHyperbola(int32_t i, const HyperbolaFrame& f)
{
    HyperbolaTable& hyp = hyperbola();
    if (i < 0 || i > kMaxMigrationSamples)
        return;
    const int32_t H = std::clamp(f.h, 0, kMaxMigrationHalfWidth);
    int32_t* row = hyp.time[i] + kMaxMigrationHalfWidth;
    if (i <= f.i0) {
        row[0] = i;
        hyp.HYP_HALF[i] = 0;
        return;
    }
    const double v = hyp.HYP_VEL[i];
    if (!(v > 0.0) || !(f.dt > 0.0f) || !std::isfinite(v)) {
        // No velocity: the sample is copied through.
        row[0] = std::min(i, f.ns);
        hyp.HYP_HALF[i] = 0;
        return;
    }
    const double z = static_cast<double>(i - f.i0) * f.dt * 0.5 * v;
    row[0] = std::min(i, f.ns);
    const int32_t shift = i - row[0];
    for (int32_t j = 1; j <= H; ++j) {
        const double xj = static_cast<double>(j) * f.dx;
        const double samples = 2.0 * std::sqrt(xj * xj + z * z) / v / f.dt;
        const int64_t t = static_cast<int64_t>(f.i0) + Nint(static_cast<float>(samples)) + shift;
        row[j] = static_cast<int32_t>(std::min<int64_t>(t, static_cast<int64_t>(f.ns) + 1));
        row[-j] = row[j];
    }
    int32_t half = 0;
    for (int32_t m = 0; m <= H; ++m) {
        const double angle = std::atan2(static_cast<double>(m) * f.dx, static_cast<double>(row[m] - f.i0) * f.yCell);
        if (angle * kRadToDeg <= 45.0 && row[m] <= f.ns)
            half = m;
    }
    hyp.HYP_HALF[i] = half;
}

void migrateTrace(int32_t kind, int32_t k, int32_t h, int32_t nb, int32_t ns, const float* window, float* out)
{
    const HyperbolaTable& hyp = hyperbola();
    if (nb < 1)
        return;
    ns = std::min(ns, kMaxMigrationSamples);
    const auto slot = [&](int32_t j) {
        const int64_t t = static_cast<int64_t>(k) + nb + j;
        return static_cast<std::size_t>(((t % nb) + nb) % nb);
    };
    for (int32_t i = 1; i <= ns; ++i) {
        // A table left by another geometry never reaches past this window.
        const int32_t hi = std::clamp(std::min(hyp.HYP_HALF[i], h), 0, (nb - 1) / 2);
        double sum = 0.0;
        int32_t count = 0;
        for (int32_t j = -hi; j <= hi; ++j) {
            const int32_t s = hyp.HYP_TIME(i, j);
            if (s < 1 || s > ns)
                continue;
            const float a = window[slot(j) + static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(nb)];
            if (kind == 1)
                sum += a / std::fabs(a + 1e-16f);
            else {
                sum += a;
                if (std::fabs(a) >= 1e-7f)
                    ++count;
            }
        }
        out[i - 1] = kind == 1 ? static_cast<float>(sum / (2 * hi + 1)) : static_cast<float>(sum / std::max(count, 1));
    }
}

void stackNeighbours(int32_t current, float x, int32_t k, float dx, float depthPerSample, int32_t lastSample,
                     int32_t firstSample, float* out)
{
    RunSettings& r = runSettings();
    const int32_t n = std::clamp(r.N_NEIGHBOURS, 0, kMaxNeighbours);
    if (current < 1 || current > n || lastSample < 1)
        return;
    firstSample = std::max(firstSample, 1);
    const int32_t span = lastSample - firstSample;
    if (span < 0)
        return;
    auto& SHIFT = shiftTable();
    const Neighbour& self = r.NEIGHBOUR[static_cast<std::size_t>(current)];
    if (k == 1 || SHIFT[static_cast<std::size_t>(current)].size() != static_cast<std::size_t>(span) + 1) {
        for (int32_t m = 1; m <= n; ++m) {
            const double D = std::fabs(r.NEIGHBOUR[static_cast<std::size_t>(m)].L_COORD - self.L_COORD);
            const double A = depthPerSample;
            std::vector<int32_t>& row = SHIFT[static_cast<std::size_t>(m)];
            row.assign(static_cast<std::size_t>(span) + 1, 0);
            for (int32_t t = 0; t <= span; ++t) {
                const double s = A > 0.0 ? std::sqrt((t * A) * (t * A) + D * D) / A : t;
                row[static_cast<std::size_t>(t)] = std::clamp(Nint(static_cast<float>(s)), 0, lastSample);
            }
        }
    }
    int32_t c = 1;
    for (int32_t j = 1; j <= n; ++j) {
        const Neighbour& e = r.NEIGHBOUR[static_cast<std::size_t>(j)];
        if (j == current || !(r.ALL_NEIGHBOURS || std::fabs(e.X_OFFSET - self.X_OFFSET) <= 0.01f))
            continue;
        ++c;
        if (e.N_SWEEPS < 1 || e.N_SAMPLES < 1)
            continue;
        const int32_t h = std::clamp(Nint((x - e.X_OFFSET) / dx) + 1, 1, e.N_SWEEPS);
        const std::vector<int32_t>& row = SHIFT[static_cast<std::size_t>(j)];
        for (int32_t t = 0; t <= span; ++t) {
            // Stored samples count from 1; a shift of 0 reads the first.
            const int32_t s = std::clamp(row[static_cast<std::size_t>(t)], 1, e.N_SAMPLES);
            const std::size_t at = static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(e.N_SAMPLES)
                                   + static_cast<std::size_t>(s - 1);
            if (at < e.samples.size())
                out[firstSample + t - 1] += e.samples[at];
        }
    }
    const float scale = 1.0f / static_cast<float>(c);
    for (int32_t j = firstSample; j <= lastSample; ++j)
        out[j - 1] *= scale;
    if (r.ENVELOPE)
        Legacy::EnvelopeFreq(lastSample, out);
    if (r.ABSOLUTE)
        for (int32_t j = firstSample; j <= lastSample; ++j)
            out[j - 1] = std::fabs(out[j - 1]);
}

}  // namespace TraceMath
