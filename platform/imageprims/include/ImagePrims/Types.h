#pragma once
// Common types of the image primitives: statuses, pixel layouts, sizes,
// rectangles and buffer views.
//
// Every primitive returns a Status and never throws. On any status other
// than StsOk nothing has been written. Buffers belong to the caller; the
// primitives keep no state between calls.
//
// A buffer is a pointer to its pixel (0, 0), a row step in bytes and, where
// a primitive reads around a region, its size in pixels. Pixel (x, y) starts
// at data + y * step + x * channels * bytesPerChannel. Masks are 8-bit
// one-channel buffers; a mask pixel is "on" when it is not 0.

#include <ImagePrims/ImagePrimsExport.h>

#include <cstdint>

namespace ImagePrims {

using Status = int;

constexpr Status StsOk = 0;
constexpr Status StsBadArg = -5;          // a size, rectangle or value out of range
constexpr Status StsNullPtr = -8;         // a needed pointer is null
constexpr Status StsNoMem = -9;           // a working buffer could not be had
constexpr Status StsUnsupported = -9999;  // a pixel layout the primitive does not handle

// Bytes per channel.
enum class Depth { U8 = 1, S16 = 2, F32 = 4 };

struct Layout {
    Depth depth = Depth::U8;
    int channels = 1;

    int pixelBytes() const { return static_cast<int>(depth) * channels; }
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// A rectangle of pixels: origin and size, in the coordinates of its buffer.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SrcView {
    const void* data = nullptr;
    int step = 0;
    Size size;
};

struct DstView {
    void* data = nullptr;
    int step = 0;
    Size size;
};

// Interpolation codes of the resampling primitives.
enum Interpolation {
    InterNearest = 1,
    InterLinear = 2,
    InterCubic = 4,         // cubic convolution (a = -0.75)
    InterCubicBSpline = 5,  // approximating cubic B-spline (B = 1, C = 0)
    InterSuper = 8          // area average; reductions only
};

// A remap position that has no source: the destination pixel keeps its value.
constexpr float RemapNoSource = 3.4028235e38f;

enum class CompareOp { Less = 0, LessEq = 1, Eq = 2, GreaterEq = 3, Greater = 4 };

}  // namespace ImagePrims
