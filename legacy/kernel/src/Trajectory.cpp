// The antenna array's channel offsets and the channels' map positions on a
// straight segment of the cart's trajectory.
#include <array>
#include <cmath>
#include <cstring>

#include "TraceEngine/TraceEngine.h"

namespace {

constexpr int32_t kMaxChannels = 128;

struct ArrayConfig {
    int32_t channelCount = 0;
    std::array<float, kMaxChannels> alongOffset {};   // metres along the travel
    std::array<float, kMaxChannels> acrossOffset {};  // metres to its left
    // Each channel's start and end on the last segment.
    std::array<double, kMaxChannels> startX {}, startY {}, endX {}, endY {};
};

ArrayConfig arrayConfig;

}  // namespace

extern "C" {

void SetArrayConfig(const int32_t* n, const float* along, const float* across)
{
    ArrayConfig& a = arrayConfig;
    if (*n < 0 || *n > kMaxChannels)
        return;
    a.channelCount = *n;
    std::memcpy(a.alongOffset.data(), along, static_cast<std::size_t>(*n) * sizeof(float));
    std::memcpy(a.acrossOffset.data(), across, static_cast<std::size_t>(*n) * sizeof(float));
}

void TrjGetUTM(const double* t0, const double* x0, const double* y0, const double* t1, const double* x1,
               const double* y1, const int32_t* n, const int32_t* channel, const double* time, double* xOut,
               double* yOut)
{
    ArrayConfig& a = arrayConfig;
    const double dx = *x1 - *x0;
    const double dy = *y1 - *y0;
    const double L = std::sqrt(dx * dx + dy * dy);
    const double span = *t1 - *t0;
    // A segment without a direction or a duration has no positions, and a
    // channel outside the configuration none either.
    if (!(L != 0.0) || !(span != 0.0))
        return;
    for (int32_t i = 0; i < *n; ++i)
        if (channel[i] < 1 || channel[i] > a.channelCount)
            return;
    const double ux = dx / L;
    const double uy = dy / L;
    for (int32_t c = 0; c < a.channelCount; ++c) {
        const double along = a.alongOffset[static_cast<std::size_t>(c)];
        const double across = a.acrossOffset[static_cast<std::size_t>(c)];
        const auto k = static_cast<std::size_t>(c);
        a.startX[k] = *x0 + ux * along - uy * across;
        a.startY[k] = *y0 + uy * along + ux * across;
        a.endX[k] = a.startX[k] + dx;
        a.endY[k] = a.startY[k] + dy;
    }
    for (int32_t i = 0; i < *n; ++i) {
        const auto k = static_cast<std::size_t>(channel[i] - 1);
        const double f = (time[i] - *t0) / span;
        xOut[i] = (1.0 - f) * a.startX[k] + f * a.endX[k];
        yOut[i] = (1.0 - f) * a.startY[k] + f * a.endY[k];
    }
}

}  // extern "C"
