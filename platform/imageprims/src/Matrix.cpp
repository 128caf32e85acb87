#include <ImagePrims/Matrix.h>

#include <opencv2/core.hpp>

#include <cmath>

namespace ImagePrims {

Status invert3x3(const double src[9], double dst[9])
{
    if (!src || !dst)
        return StsNullPtr;
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(src[i]))
            return StsBadArg;
    const cv::Matx33d m(src);
    const double det = cv::determinant(m);
    if (det == 0 || !std::isfinite(det))
        return StsBadArg;
    const cv::Matx33d inv = m.inv(cv::DECOMP_LU);
    for (int i = 0; i < 9; ++i)
        dst[i] = inv.val[i];
    return StsOk;
}

Status mul3x3(const double a[9], const double b[9], double dst[9])
{
    if (!a || !b || !dst)
        return StsNullPtr;
    const cv::Matx33d p = cv::Matx33d(a) * cv::Matx33d(b);
    for (int i = 0; i < 9; ++i)
        dst[i] = p.val[i];
    return StsOk;
}

}  // namespace ImagePrims
