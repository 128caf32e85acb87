#pragma once
// 3 x 3 double matrices, row-major.

#include <ImagePrims/Types.h>

namespace ImagePrims {

// dst = inverse of src; StsBadArg (dst untouched) when src is singular or
// holds a value that is not finite. dst may be src.
IMAGEPRIMS_EXPORT Status invert3x3(const double src[9], double dst[9]);
// dst = a x b; dst may be a or b.
IMAGEPRIMS_EXPORT Status mul3x3(const double a[9], const double b[9], double dst[9]);

}  // namespace ImagePrims
