#pragma once
// The replaced implementations' rounding of positions, shared by the tests
// that keep them as references: to 1/32 pixel for OpenCV's fixed-point
// remap, or to the nearest pixel, half up, held within +-30000 pixels.
#include <opencv2/imgproc.hpp>

namespace ReferencePositions {

inline int floorOf(double t)
{
    const int i = static_cast<int>(t);
    return i - (t < i ? 1 : 0);
}

inline int fixed(double u)
{
    const double t = u * cv::INTER_TAB_SIZE + 0.5;
    constexpr double kLimit = 30000.0 * cv::INTER_TAB_SIZE;
    if (!(t > -kLimit))
        return static_cast<int>(-kLimit);
    if (!(t < kLimit))
        return static_cast<int>(kLimit);
    return floorOf(t);
}

inline int nearest(double u)
{
    const double t = u + 0.5 + 1e-9;
    if (!(t > -30000.0))
        return -30000;
    if (!(t < 30000.0))
        return 30000;
    return floorOf(t);
}

}  // namespace ReferencePositions
