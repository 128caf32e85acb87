#pragma once
// Pieces of the resampling kernels that resize and remap share.

#include <opencv2/core.hpp>

#include <type_traits>

namespace ImagePrims {
namespace detail {

// A kernel's sum stored in the channel type: rounded and saturated for
// integers, as it is for floats.
template <class T>
T saturateTo(double v)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(v);
    else
        return cv::saturate_cast<T>(v);
}

// Cubic B-spline (B = 1, C = 0) weights of the taps k - 1 .. k + 2 around
// a position k + t, t in [0, 1).
inline void bsplineWeights(double t, double w[4])
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double s = 1 - t;
    w[0] = s * s * s / 6;
    w[1] = (3 * t3 - 6 * t2 + 4) / 6;
    w[2] = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6;
    w[3] = t3 / 6;
}

}  // namespace detail
}  // namespace ImagePrims
