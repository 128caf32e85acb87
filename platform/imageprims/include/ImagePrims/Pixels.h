#pragma once
// Per-pixel primitives over a region of interest: copies, set, compare,
// bitwise AND, scaling between 8-bit and float, arithmetic and constant-alpha
// composition. Every pointer addresses the region's first pixel; steps are
// bytes; a region of zero width or height writes nothing and succeeds.
//
// Unless a function says otherwise the layouts are 8-bit with 1, 3 or 4
// channels, 16-bit signed and float with one channel. Operands may be the
// same buffer (in place) where both have the same layout.

#include <ImagePrims/Types.h>

#include <cstdint>

namespace ImagePrims {

IMAGEPRIMS_EXPORT Status copy(const void* src, int srcStep, void* dst, int dstStep, Size size,
                              Layout layout);
// Copies the pixels whose mask is on.
IMAGEPRIMS_EXPORT Status copyMasked(const void* src, int srcStep, void* dst, int dstStep,
                                    Size size, Layout layout, const std::uint8_t* mask,
                                    int maskStep);
// Copies count channels from channel srcFirst of each source pixel to
// channel dstFirst of each destination pixel (channels count from 0), the
// other destination channels untouched; 8-bit, 1, 3 or 4 channels a side.
IMAGEPRIMS_EXPORT Status copyChannels(const void* src, int srcStep, int srcChannels,
                                      int srcFirst, void* dst, int dstStep, int dstChannels,
                                      int dstFirst, int count, Size size);

// value: one pixel of the layout (a value per channel).
IMAGEPRIMS_EXPORT Status set(const void* value, void* dst, int dstStep, Size size,
                             Layout layout);
IMAGEPRIMS_EXPORT Status setMasked(const void* value, void* dst, int dstStep, Size size,
                                   Layout layout, const std::uint8_t* mask, int maskStep);
// Sets channel `channel` (from 0) of each pixel to the one value given.
IMAGEPRIMS_EXPORT Status setChannel(const void* value, void* dst, int dstStep, Size size,
                                    Layout layout, int channel);

// mask = 255 where the pixel compares true with value (a value per channel;
// a pixel of several channels is true when every channel is), else 0.
IMAGEPRIMS_EXPORT Status compareC(const void* src, int srcStep, Layout layout, const void* value,
                                  std::uint8_t* mask, int maskStep, Size size, CompareOp op);

// dst = a AND b, 8-bit only.
IMAGEPRIMS_EXPORT Status bitAnd(const void* a, int aStep, const void* b, int bStep, void* dst,
                                int dstStep, Size size, Layout layout);

// 8-bit to float: v -> vMin + v * (vMax - vMin) / 255. Float to 8-bit: the
// inverse, rounded to the nearest value and saturated. vMax must exceed vMin.
// 8-bit with 1, 3 or 4 channels and float with as many.
IMAGEPRIMS_EXPORT Status scale8uTo32f(const std::uint8_t* src, int srcStep, float* dst,
                                      int dstStep, Size size, int channels, float vMin,
                                      float vMax);
IMAGEPRIMS_EXPORT Status scale32fTo8u(const float* src, int srcStep, std::uint8_t* dst,
                                      int dstStep, Size size, int channels, float vMin,
                                      float vMax);

// dst = a + b, dst = a * b and dst = b - a (the first operand subtracted
// from the second). Integer results saturate.
IMAGEPRIMS_EXPORT Status add(const void* a, int aStep, const void* b, int bStep, void* dst,
                             int dstStep, Size size, Layout layout);
IMAGEPRIMS_EXPORT Status mul(const void* a, int aStep, const void* b, int bStep, void* dst,
                             int dstStep, Size size, Layout layout);
IMAGEPRIMS_EXPORT Status sub(const void* a, int aStep, const void* b, int bStep, void* dst,
                             int dstStep, Size size, Layout layout);
// dst = src - value and dst = src * value (value: one pixel of the layout).
IMAGEPRIMS_EXPORT Status subC(const void* src, int srcStep, const void* value, void* dst,
                              int dstStep, Size size, Layout layout);
IMAGEPRIMS_EXPORT Status mulC(const void* src, int srcStep, const void* value, void* dst,
                              int dstStep, Size size, Layout layout);

// Constant-alpha "over": dst = αa·a + (1 − αa)·αb·b with the alphas given in
// the depth's units (8-bit 0..255, 16-bit 0..32767, float 0..1) and taken as
// fractions of that full value; integer results rounded to the nearest.
IMAGEPRIMS_EXPORT Status alphaCompConstOver(const void* a, int aStep, double alphaA,
                                            const void* b, int bStep, double alphaB, void* dst,
                                            int dstStep, Size size, Layout layout);

}  // namespace ImagePrims
