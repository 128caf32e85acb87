#pragma once
// Resampling primitives: resize with square-pixel geometry, backward affine
// warp and remap through coordinate maps.
//
// Layouts: 8-bit with 1, 3 or 4 channels, 16-bit signed and float with one
// channel (the warp: 8-bit with 1, 3 or 4 channels and float with one).

#include <ImagePrims/Types.h>

namespace ImagePrims {

// Resize: in continuous coordinates, where pixel i covers [i, i + 1),
//   destination x = xFactor * source x + xShift, likewise y.
// Every pixel of dstRoi whose centre maps back into srcRoi is written; the
// others keep their values. Interpolation may read source pixels around
// srcRoi inside the source buffer; beyond the buffer's edge the edge pixels
// repeat. Factors must be positive and finite. Super-sampling needs factors
// of at most 1.
IMAGEPRIMS_EXPORT Status resizeSqrPixel(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi,
                                        double xFactor, double yFactor, double xShift,
                                        double yShift, int interpolation, Layout layout);

// Backward affine warp: coeffs map destination pixel positions to source
// positions, both in their buffers' coordinates with pixel centres on whole
// numbers: u = c[0][0] x + c[0][1] y + c[0][2], v = c[1][0] x + c[1][1] y + c[1][2].
// A pixel of dstRoi is written only when every source pixel its
// interpolation reads lies in srcRoi. Nearest, linear and cubic.
IMAGEPRIMS_EXPORT Status warpAffineBack(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi,
                                        const double coeffs[2][3], int interpolation,
                                        Layout layout);

// Remap: dst(x, y) = src(xMap(x, y), yMap(x, y)) for the pixels of dstRoi; the
// maps are float buffers of dstRoi's size (steps in bytes) holding source
// buffer positions (pixel centres on whole numbers). A position equal to
// RemapNoSource, not finite, or whose interpolation would read outside
// srcRoi leaves its pixel unchanged. Nearest, linear, cubic and cubic
// B-spline (its 4 x 4 taps inside srcRoi). Super-sampling averages the
// source pixels under the destination pixel's footprint: a box as wide
// and tall as the map's spacing to the neighbouring cells (at least one
// pixel, at most 128) centred on the position, cut to srcRoi; it writes
// every position whose nearest pixel lies in srcRoi.
IMAGEPRIMS_EXPORT Status remap(SrcView src, Rect srcRoi, const float* xMap, int xMapStep,
                               const float* yMap, int yMapStep, DstView dst, Rect dstRoi,
                               int interpolation, Layout layout);

// The affine coefficients that take the rectangle's corner pixels
// (x, y), (x + w - 1, y), (x + w - 1, y + h - 1) onto quad[0], quad[1],
// quad[2] (quad[3] is the fourth corner of a parallelogram and is not read).
// The rectangle needs x, y >= 0 and at least two pixels each way (else
// StsBadArg, coeffs untouched).
IMAGEPRIMS_EXPORT Status getAffineTransform(Rect srcRoi, const double quad[4][2],
                                            double coeffs[2][3]);

}  // namespace ImagePrims
