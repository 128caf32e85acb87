#pragma once
// Neighbourhood primitives: fixed-kernel filter and the decimating
// three-tap column filter.

#include <ImagePrims/Types.h>

#include <cstdint>

namespace ImagePrims {

// Fixed-kernel filter (a convolution: the kernel is applied rotated by 180
// degrees). For every pixel (x, y) of dstRoi, with (sx, sy) the matching
// pixel of srcRoi (srcRoi and dstRoi have one size):
//   sum = Σj Σi src(sx + i - anchor.x, sy + j - anchor.y) * k[(kh-1-j)*kw + (kw-1-i)]
// for i < kw, j < kh. Integer kernels (8-bit with 1, 3 or 4 channels, 16-bit
// with one): dst = sum / divisor rounded half away from zero and saturated;
// divisor must not be 0. Every source pixel the kernel reaches must lie in
// the source buffer (else StsBadArg): the caller provides the border.
IMAGEPRIMS_EXPORT Status filter(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi,
                                const std::int32_t* kernel, Size kernelSize, Point anchor,
                                int divisor, Layout layout);
// The same for float images with one channel: dst = sum, no divisor.
IMAGEPRIMS_EXPORT Status filter32f(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi,
                                   const float* kernel, Size kernelSize, Point anchor);

// Decimating column filter: output pixel (x, y), for x < ceil(w / factor) and
// y < ceil(h / factor) of srcRoi's size w x h, is
//   (t0 * s(fx, fy - 1) + t1 * s(fx, fy) + t2 * s(fx, fy + 1)) / (t0 + t1 + t2)
// with s the pixels of srcRoi (rows beyond its edges repeat the edge row),
// written at dstOrigin of dst. 8-bit with 1 or 3 channels (16-bit taps, the
// quotient rounded half up; their sum must be positive).
IMAGEPRIMS_EXPORT Status decimateColumn3(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin,
                                         const std::int16_t taps[3], int factor, Layout layout);
// The same for float images with one channel; the taps are used as they are.
IMAGEPRIMS_EXPORT Status decimateColumn3_32f(SrcView src, Rect srcRoi, DstView dst,
                                             Point dstOrigin, const float taps[3], int factor);

}  // namespace ImagePrims
