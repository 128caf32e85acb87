#include "LegacyShared/AttenuationFit.h"

#include <cmath>

namespace Legacy {

namespace {

// Nearest integer of a single-precision value, halves away from zero; 0 for
// NaN, saturated far beyond any trace.
int64_t nearestSample(float v)
{
    if (std::isnan(v))
        return 0;
    if (!(std::fabs(v) < 1.0e15f))
        return v > 0 ? INT64_C(1000000000000000) : -INT64_C(1000000000000000);
    return std::llround(v);
}

}  // namespace

bool FitAttenuation(int32_t n, int32_t i0, float dt, const double* D, Attenuation& fit)
{
    if (n < 31 || !(dt != 0.0f) || !std::isfinite(dt))
        return false;
    const auto at = [D](int64_t j) { return D[j - 1]; };
    const int64_t j1 = i0 + nearestSample(0.4f / dt);
    const int64_t j2 = i0 + nearestSample(1.2f / dt);
    if (j1 < 1 || j2 > n || j1 > j2)
        return false;

    float floor = 0.0f;
    for (int64_t j = n - 30; j <= n - 10; ++j)
        floor = static_cast<float>(floor + at(j));
    floor /= 21.0f;
    const int64_t jm = (j1 + j2) / 2;
    float pm = 0.0f;
    for (int64_t j = j1; j <= j2; ++j)
        pm = static_cast<float>(pm + at(j));
    pm /= static_cast<float>(j2 - j1 + 1);

    float best = 1e7f;
    float slope = 0.0f;
    float s = 0.0f;
    for (int k = 0; k <= 1000; ++k, s += 0.1f) {
        float e = 0.0f;
        for (int64_t j = j1; j <= j2; ++j) {
            const double d = at(j) - (static_cast<double>(pm) + static_cast<double>(jm - j) * s * dt);
            e = static_cast<float>(e + d * d);
        }
        if (e <= best) {
            best = e;
            slope = s;
        }
    }
    const auto line = [&](int64_t k) { return static_cast<double>(pm) + static_cast<double>(jm - k) * slope * dt; };
    int64_t knee = 1;
    if (line(1) > floor) {
        for (knee = 2; knee < n - 10 && line(knee) > floor; ++knee) {
        }
    }
    fit.slope = slope;
    fit.kneeDepth = static_cast<float>(knee - i0) * dt;
    fit.floor = floor;
    return true;
}

}  // namespace Legacy
