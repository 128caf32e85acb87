// The gain curves: the linear gain of the shared attenuation fit (as the
// trace library's STC_LIN, with the profile in decibels below its maximum),
// the smoothed gain curve of a power profile, and the smoothed gain of a
// block over the shared ApplySmoothGain (as STC_SMOOTH).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Kernel.h"
#include "LegacyShared/AttenuationFit.h"
#include "LegacyShared/SmoothGain.h"
#include "TraceEngine/TraceEngine.h"

using namespace TraceEngine;

namespace {

constexpr int32_t kCoeffProfile = 2048;
constexpr int32_t kMatProfile = 10000;

// The static storage of the linear gains and the last fit.
std::array<double, kCoeffProfile> coeffDecibels {};
std::array<double, kMatProfile> matProfile {};
std::array<double, kMatProfile> matGain {};
Legacy::Attenuation lastFit {};

// The power profile P becomes D(j) = 10 log10(P(j) / Pmax + 1e-16) in
// place and is fitted; then gain(j) = 10^(-(G(j) + dBmax) / 20), G the
// fitted line from the top of the trace (KN = NINT(kneeDepth / dt), i0 not
// added) and the floor below KN + 1. False, gain unchanged, for Pmax <= 0
// or a fit the profile refuses.
bool linearGain(int32_t n, int32_t i0, float dt, double* D, double* gain)
{
    double pmax = 0.0;
    for (int32_t j = 0; j < n; ++j)
        pmax = std::max(pmax, D[j]);
    if (!(pmax > 0.0) || !std::isfinite(pmax))
        return false;
    for (int32_t j = 0; j < n; ++j)
        D[j] = 10.0 * std::log10(D[j] / pmax + 1e-16);
    Legacy::Attenuation fit {};
    if (!Legacy::FitAttenuation(n, i0, dt, D, fit))
        return false;
    lastFit = fit;
    const double dBmax = 10.0 * std::log10(pmax);
    const int64_t kn = Nint(static_cast<double>(fit.kneeDepth / dt));
    for (int64_t j = 1; j <= n; ++j) {
        const double G = j > kn + 1 ? fit.floor : fit.floor + static_cast<double>(kn + 1 - j) * fit.slope * dt;
        gain[j - 1] = std::pow(10.0, -(G + dBmax) / 20.0);
    }
    return true;
}

}  // namespace

extern "C" {

void StcLinCoeff(const int32_t* n, const int32_t* i0, const float* dt, const float* p, float* g)
{
    const int32_t len = *n;
    if (len < 1 || len > kCoeffProfile)
        return;
    std::array<double, kCoeffProfile> gain;
    for (int32_t j = 0; j < len; ++j)
        coeffDecibels[static_cast<std::size_t>(j)] = p[j];
    if (!linearGain(len, *i0, *dt, coeffDecibels.data(), gain.data()))
        return;
    for (int32_t j = 0; j < len; ++j)
        g[j] = static_cast<float>(gain[static_cast<std::size_t>(j)]);
}

void StcLinMat(const int32_t* nTraces, const int32_t* nSamples, const int32_t* i0, const float* dt, float* data)
{
    const int32_t nt = *nTraces;
    const int32_t ns = *nSamples;
    if (nt < 1 || ns < 1 || ns > kMatProfile)
        return;
    // P(j): the sum over the traces, not divided by their count.
    double* P = matProfile.data();
    std::fill(P, P + ns, 0.0);
    double S = 0.0;
    for (int32_t k = 0; k < nt; ++k) {
        const float* t = data + static_cast<std::ptrdiff_t>(k) * ns;
        for (int32_t j = 0; j < ns; ++j) {
            const double sq = static_cast<double>(t[j]) * t[j];
            P[j] += sq;
            S += sq;
        }
    }
    if (!linearGain(ns, *i0, *dt, P, matGain.data()))
        return;
    // The norm of the block before the gain.
    const double c = static_cast<double>(ns) * static_cast<double>(nt);
    const double norm = (1.0 / std::sqrt(S / c)) / 3.0;
    for (int32_t k = 0; k < nt; ++k) {
        float* t = data + static_cast<std::ptrdiff_t>(k) * ns;
        for (int32_t j = 0; j < ns; ++j)
            t[j] = static_cast<float>(t[j] * matGain[static_cast<std::size_t>(j)] * norm);
    }
}

void StcSmoothCoeff(const int32_t* n, const int32_t* i0, float* p, float* g)
{
    const int64_t len = *n;
    const int64_t first = *i0;
    if (len < 1 || first < 1 || first > len)
        return;
    for (int64_t i = first; i <= len; ++i)
        p[i - 1] = static_cast<float>(10.0 * std::log10(static_cast<double>(p[i - 1]) + 1e-16));
    for (int64_t j = first; j <= len; ++j) {
        double s = 0.0;
        for (int64_t k = j - 8; k <= j + 8; ++k)
            s += p[std::clamp<int64_t>(k, 1, len) - 1];
        g[j - 1] = static_cast<float>(-s / 17.0);
    }
    // The mean deviation of the profile from its smoothed level in the
    // middle of the trace.
    double r = 0.0;
    for (int64_t j = std::max<int64_t>(len / 2, 1); j <= len / 2 + len / 4; ++j)
        r += static_cast<double>(g[j - 1]) + p[j - 1];
    const double R = 4.0 * r / static_cast<double>(len);
    const double tail = 7.8 * static_cast<double>(len) / 8.0;
    for (int64_t j = first; j <= len; ++j) {
        if (static_cast<double>(j) > tail && j >= 2)
            g[j - 1] = static_cast<float>(0.9 * g[j - 2]);
        else
            g[j - 1] = static_cast<float>(std::min(std::pow(10.0, (g[j - 1] - R) / 20.0), 10000.0));
    }
}

void StcSmoothMat(const float* window, const float*, const float*, const float* dx, const int32_t* nTraces,
                  const int32_t* nSamples, const int32_t* i0, float* data)
{
    guarded([&] {
        const int32_t nt = *nTraces;
        const int32_t ns = *nSamples;
        if (nt < 1 || ns < 1)
            return;
        const auto trace = [&](int64_t t) { return data + (t - 1) * ns; };
        std::vector<float> power(static_cast<std::size_t>(ns));
        if (!(*window > 0.1f)) {
            // Each sample's sum over the traces in trace order, the traces
            // read one after the other; one gain for every trace.
            std::vector<double> sums(static_cast<std::size_t>(ns), 0.0);
            for (int32_t k = 1; k <= nt; ++k) {
                const float* t = trace(k);
                for (int32_t j = 0; j < ns; ++j)
                    sums[static_cast<std::size_t>(j)] += static_cast<double>(t[j]) * t[j];
            }
            for (int32_t j = 0; j < ns; ++j)
                power[static_cast<std::size_t>(j)] = static_cast<float>(sums[static_cast<std::size_t>(j)] / nt);
            const Legacy::SmoothGain gain(ns, *i0, power.data());
            for (int32_t i = 1; i <= nt; ++i)
                gain.apply(trace(i));
            return;
        }
        const float step = *dx;
        if (!(step != 0.0f) || !std::isfinite(step))
            return;
        const int32_t h = std::clamp(Nint(static_cast<double>(std::min(*window, static_cast<float>(nt) * step * 0.5f) / step)),
                                     1, nt);
        const int32_t S = static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(h) + 1, nt));
        // Slot (t mod S) + 1 holds trace t, zeros for a trace outside 1..nTraces.
        std::vector<float> slots(static_cast<std::size_t>(S) * static_cast<std::size_t>(ns), 0.0f);
        const auto load = [&](int64_t t) {
            float* slot = slots.data() + static_cast<std::size_t>(t % S) * static_cast<std::size_t>(ns);
            if (t >= 1 && t <= nt)
                std::copy(trace(t), trace(t) + ns, slot);
            else
                std::fill(slot, slot + ns, 0.0f);
        };
        for (int64_t t = 1; t <= S; ++t)
            load(t);
        // A block narrower than the window (S < 2h + 1) stays whole in the
        // slots, its power the mean over all traces, as the trace library's
        // STC_SMOOTH keeps it: loading trace i + h would evict traces still
        // inside the window (a single trace would be replaced by zeros).
        const bool whole = S < 2 * static_cast<int64_t>(h) + 1;
        std::vector<float> copy(static_cast<std::size_t>(ns));
        for (int64_t i = 1; i <= nt; ++i) {
            std::copy(trace(i), trace(i) + ns, copy.begin());
            if (!whole)
                load(i + h);
            const int64_t count = whole ? S : std::max<int64_t>(std::min<int64_t>(S, S / 2 + nt - i), 1);
            for (int32_t j = 0; j < ns; ++j) {
                double s = 0.0;
                for (int32_t k = 0; k < S; ++k) {
                    const double v = slots[static_cast<std::size_t>(k) * static_cast<std::size_t>(ns) + static_cast<std::size_t>(j)];
                    s += v * v;
                }
                power[static_cast<std::size_t>(j)] = static_cast<float>(s / static_cast<double>(count));
            }
            Legacy::ApplySmoothGain(ns, *i0, copy.data(), power.data());
            std::copy(copy.begin(), copy.end(), trace(i));
        }
    });
}

void computeStcEvi(const int32_t* n, float* a, const float* g, const float* k)
{
    for (int32_t i = 0; i < *n; ++i)
        a[i] = static_cast<float>(static_cast<double>(g[i]) * a[i] * *k);
}

void computeStcEvi2(const void*) {}

}  // extern "C"
