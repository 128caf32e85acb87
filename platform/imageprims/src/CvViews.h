#pragma once
// OpenCV headers over the caller's buffers, layout checks and the guard
// that keeps exceptions inside the library.

#include <ImagePrims/Types.h>

#include <opencv2/core.hpp>

#include <new>

namespace ImagePrims {
namespace detail {

inline int cvDepth(Depth depth)
{
    switch (depth) {
    case Depth::U8: return CV_8U;
    case Depth::S16: return CV_16S;
    case Depth::F32: return CV_32F;
    }
    return -1;
}

inline bool validDepth(Depth depth)
{
    return depth == Depth::U8 || depth == Depth::S16 || depth == Depth::F32;
}

// 8-bit with 1, 3 or 4 channels, 16-bit and float with one.
inline bool isCommonLayout(Layout layout)
{
    if (!validDepth(layout.depth))
        return false;
    if (layout.depth == Depth::U8)
        return layout.channels == 1 || layout.channels == 3 || layout.channels == 4;
    return layout.channels == 1;
}

inline int cvType(Layout layout) { return CV_MAKETYPE(cvDepth(layout.depth), layout.channels); }

inline bool validSize(Size size) { return size.width >= 0 && size.height >= 0; }

inline bool isEmpty(Size size) { return size.width == 0 || size.height == 0; }

inline bool rectInside(Rect r, Size bounds)
{
    return r.width >= 0 && r.height >= 0 && r.x >= 0 && r.y >= 0 &&
           static_cast<long long>(r.x) + r.width <= bounds.width &&
           static_cast<long long>(r.y) + r.height <= bounds.height;
}

// A step must hold a row of the region's pixels.
inline bool validStep(int step, Size size, int pixelBytes)
{
    return size.height <= 1 || static_cast<long long>(step) >= static_cast<long long>(size.width) * pixelBytes;
}

// One operand of a per-pixel primitive: its pointer and step for the region.
inline Status checkOperand(const void* data, int step, Size size, int pixelBytes)
{
    if (!data)
        return StsNullPtr;
    if (!validSize(size) || !validStep(step, size, pixelBytes))
        return StsBadArg;
    return StsOk;
}

inline cv::Mat constMat(const void* data, int step, Size size, int type)
{
    return cv::Mat(size.height, size.width, type, const_cast<void*>(data), static_cast<size_t>(step));
}

inline cv::Mat mat(void* data, int step, Size size, int type)
{
    return cv::Mat(size.height, size.width, type, data, static_cast<size_t>(step));
}

inline cv::Rect cvRect(Rect r) { return cv::Rect(r.x, r.y, r.width, r.height); }

template <class Fn>
Status guarded(Fn&& fn)
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return StsNoMem;
    } catch (...) {
        return StsBadArg;
    }
}

}  // namespace detail
}  // namespace ImagePrims
