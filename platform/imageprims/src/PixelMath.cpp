/*
 * Compares, combines, rescales and blends pixel buffers that are passed as raw pointers with byte
 * steps. Each public function checks its arguments first and returns a status before it touches a
 * pixel. The arithmetic and the range conversions wrap the buffers in cv::Mat headers, so that
 * OpenCV writes straight into the caller's memory; mathBinary serves calls with two images,
 * mathWithValue those with an image and a constant. Comparison and alpha blending walk the rows
 * themselves, through templates picked by the layout's depth. No state is kept between calls.
 */
#include <ImagePrims/Pixels.h>

#include "CvViews.h"

#include <cmath>
#include <cstdint>

namespace ImagePrims {
namespace {

// With float data a NaN on either side makes all five comparisons false, so such a pixel gets 0 in
// the mask.
template <class T>
bool mathCompare(T a, T b, CompareOp op)
{
    switch (op) {
    case CompareOp::Less: return a < b;
    case CompareOp::LessEq: return a <= b;
    case CompareOp::Eq: return a == b;
    case CompareOp::GreaterEq: return a >= b;
    case CompareOp::Greater: return a > b;
    }
    return false;
}

// A pixel passes only if all its channels pass, and the channel loop stops at the first that
// fails. With LessEq and value (10, 25, 30), the pixel (10, 20, 30) gives 255; with Less it gives
// 0, since 10 < 10 already fails.
template <class T>
void mathCompareRun(const void* src, int srcStep, int channels, const void* value, std::uint8_t* mask,
                    int maskStep, Size size, CompareOp op)
{
    const T* v = static_cast<const T*>(value);
    for (int j = 0; j < size.height; ++j) {
        // Steps count bytes, so the row offset is added before the cast to T. Widening j first
        // keeps the product from overflowing int on large buffers.
        const T* s = reinterpret_cast<const T*>(static_cast<const std::uint8_t*>(src) + static_cast<size_t>(j) * srcStep);
        std::uint8_t* m = mask + static_cast<size_t>(j) * maskStep;
        for (int i = 0; i < size.width; ++i, s += channels) {
            bool all = true;
            for (int c = 0; c < channels && all; ++c)
                all = mathCompare(s[c], v[c], op);
            m[i] = all ? 255 : 0;
        }
    }
}

// Reads one element per channel from value, in the layout's own depth. A cv::Scalar holds four
// doubles, so channels must not exceed four; unused ones stay 0.
cv::Scalar mathScalarOf(const void* value, Layout layout)
{
    cv::Scalar s;
    for (int c = 0; c < layout.channels; ++c) {
        switch (layout.depth) {
        case Depth::U8: s[c] = static_cast<const std::uint8_t*>(value)[c]; break;
        case Depth::S16: s[c] = static_cast<const std::int16_t*>(value)[c]; break;
        case Depth::F32: s[c] = static_cast<const float*>(value)[c]; break;
        }
    }
    return s;
}

// Two sources and a destination of one layout and region.
template <class Op>
Status mathBinary(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size,
                  Layout layout, Op op)
{
    using namespace detail;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    // The list is built in full before the loop, and its order decides which status is returned
    // when several operands fail: a, then b, then dst.
    for (Status s : {checkOperand(a, aStep, size, layout.pixelBytes()), checkOperand(b, bStep, size, layout.pixelBytes()),
                     checkOperand(dst, dstStep, size, layout.pixelBytes())})
        if (s != StsOk)
            return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        // The header must match the sources in size and type. OpenCV then keeps this buffer; on a
        // mismatch it would allocate another, and the caller's dst would stay unwritten.
        cv::Mat out = mat(dst, dstStep, size, type);
        op(constMat(a, aStep, size, type), constMat(b, bStep, size, type), out);
        return StsOk;
    });
}

template <class Op>
Status mathWithValue(const void* src, int srcStep, const void* value, void* dst, int dstStep, Size size,
                     Layout layout, Op op)
{
    using namespace detail;
    // The constant is no image and so is not covered by the operand checks below; mathScalarOf
    // would read through it unchecked.
    if (!value)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, layout.pixelBytes()),
                     checkOperand(dst, dstStep, size, layout.pixelBytes())})
        if (s != StsOk)
            return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        cv::Mat out = mat(dst, dstStep, size, type);
        op(constMat(src, srcStep, size, type), mathScalarOf(value, layout), out);
        return StsOk;
    });
}

// Channels are blended alike, so a row is treated as width * channels separate elements. Each
// element is read from both sources before it is written, so dst may be the same buffer as a or b
// if the steps are equal too.
template <class T, class Blend>
void mathAlphaRun(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size,
                  int channels, Blend blend)
{
    for (int j = 0; j < size.height; ++j) {
        const T* pa = reinterpret_cast<const T*>(static_cast<const std::uint8_t*>(a) + static_cast<size_t>(j) * aStep);
        const T* pb = reinterpret_cast<const T*>(static_cast<const std::uint8_t*>(b) + static_cast<size_t>(j) * bStep);
        T* pd = reinterpret_cast<T*>(static_cast<std::uint8_t*>(dst) + static_cast<size_t>(j) * dstStep);
        const int n = size.width * channels;
        for (int i = 0; i < n; ++i)
            pd[i] = blend(pa[i], pb[i]);
    }
}

}  // namespace

Status compareC(const void* src, int srcStep, Layout layout, const void* value, std::uint8_t* mask, int maskStep,
                Size size, CompareOp op)
{
    using namespace detail;
    if (!value)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    // The mask has one byte per pixel whatever the layout, hence the pixel size of 1.
    for (Status s : {checkOperand(src, srcStep, size, layout.pixelBytes()), checkOperand(mask, maskStep, size, 1)})
        if (s != StsOk)
            return s;
    // An enum can hold a number that has no enumerator. Left unchecked, it would fall through
    // mathCompare's switch and yield an all-zero mask with StsOk.
    if (static_cast<int>(op) < 0 || static_cast<int>(op) > 4)
        return StsBadArg;
    switch (layout.depth) {
    case Depth::U8: mathCompareRun<std::uint8_t>(src, srcStep, layout.channels, value, mask, maskStep, size, op); break;
    // Sixteen-bit and float pixels are walked as one channel, so just the first element of value
    // is read.
    case Depth::S16: mathCompareRun<std::int16_t>(src, srcStep, 1, value, mask, maskStep, size, op); break;
    case Depth::F32: mathCompareRun<float>(src, srcStep, 1, value, mask, maskStep, size, op); break;
    }
    return StsOk;
}

Status bitAnd(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size, Layout layout)
{
    if (layout.depth != Depth::U8)
        return StsUnsupported;
    return mathBinary(a, aStep, b, bStep, dst, dstStep, size, layout,
                      [](const cv::Mat& x, const cv::Mat& y, cv::Mat& out) { cv::bitwise_and(x, y, out); });
}

// Integer results saturate instead of wrapping: 200 + 100 in U8 gives 255.
Status add(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size, Layout layout)
{
    return mathBinary(a, aStep, b, bStep, dst, dstStep, size, layout,
                      [](const cv::Mat& x, const cv::Mat& y, cv::Mat& out) { cv::add(x, y, out); });
}

Status mul(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size, Layout layout)
{
    return mathBinary(a, aStep, b, bStep, dst, dstStep, size, layout,
                      [](const cv::Mat& x, const cv::Mat& y, cv::Mat& out) { cv::multiply(x, y, out); });
}

// The operands are swapped on purpose of the contract here: the result is b - a. In U8, a = 10 and
// b = 30 give 20, while a = 30 and b = 10 saturate to 0.
Status sub(const void* a, int aStep, const void* b, int bStep, void* dst, int dstStep, Size size, Layout layout)
{
    return mathBinary(a, aStep, b, bStep, dst, dstStep, size, layout,
                      [](const cv::Mat& x, const cv::Mat& y, cv::Mat& out) { cv::subtract(y, x, out); });
}

// Unlike sub, the first argument is the one subtracted from: the result is src - value.
Status subC(const void* src, int srcStep, const void* value, void* dst, int dstStep, Size size, Layout layout)
{
    return mathWithValue(src, srcStep, value, dst, dstStep, size, layout,
                         [](const cv::Mat& x, const cv::Scalar& v, cv::Mat& out) { cv::subtract(x, v, out); });
}

// The factor has the layout's depth, so U8 and S16 images can be multiplied by whole numbers only.
// In U8, 100 times 3 saturates to 255.
Status mulC(const void* src, int srcStep, const void* value, void* dst, int dstStep, Size size, Layout layout)
{
    return mathWithValue(src, srcStep, value, dst, dstStep, size, layout,
                         [](const cv::Mat& x, const cv::Scalar& v, cv::Mat& out) { cv::multiply(x, v, out); });
}

// Maps 0 to vMin and 255 to vMax, linearly between. With the range -1 to 1, the byte 51 becomes 51
// * 2 / 255 - 1 = -0.6.
Status scale8uTo32f(const std::uint8_t* src, int srcStep, float* dst, int dstStep, Size size, int channels,
                    float vMin, float vMax)
{
    using namespace detail;
    if (!isCommonLayout({Depth::U8, channels}))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, channels), checkOperand(dst, dstStep, size, channels * 4)})
        if (s != StsOk)
            return s;
    // Written as a negated condition so that NaN limits are refused as well. A strictly positive
    // range also keeps the divisor in scale32fTo8u from being zero.
    if (!(std::isfinite(vMin) && std::isfinite(vMax) && vMax > vMin))
        return StsBadArg;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        cv::Mat out = mat(dst, dstStep, size, CV_32FC(channels));
        // The range is taken in double because the difference of two large floats could overflow
        // to infinity.
        constMat(src, srcStep, size, CV_8UC(channels)).convertTo(out, CV_32F, (double(vMax) - vMin) / 255.0, vMin);
        return StsOk;
    });
}

Status scale32fTo8u(const float* src, int srcStep, std::uint8_t* dst, int dstStep, Size size, int channels,
                    float vMin, float vMax)
{
    using namespace detail;
    if (!isCommonLayout({Depth::U8, channels}))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, channels * 4), checkOperand(dst, dstStep, size, channels)})
        if (s != StsOk)
            return s;
    if (!(std::isfinite(vMin) && std::isfinite(vMax) && vMax > vMin))
        return StsBadArg;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        cv::Mat out = mat(dst, dstStep, size, CV_8UC(channels));
        // With the range -1 to 1, alpha is 127.5 and the offset 127.5, so 0.2 becomes 153. Values
        // outside the range saturate: 3.0 would be 510 and is stored as 255.
        const double alpha = 255.0 / (double(vMax) - vMin);
        constMat(src, srcStep, size, CV_32FC(channels)).convertTo(out, CV_8U, alpha, -vMin * alpha);
        return StsOk;
    });
}

// Lays a over b with one constant alpha for each image: a is weighted by alphaA, b by (1 - alphaA)
// * alphaB, both as fractions of full. The sum is not divided by the combined alpha.
Status alphaCompConstOver(const void* a, int aStep, double alphaA, const void* b, int bStep, double alphaB,
                          void* dst, int dstStep, Size size, Layout layout)
{
    using namespace detail;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    for (Status s : {checkOperand(a, aStep, size, layout.pixelBytes()), checkOperand(b, bStep, size, layout.pixelBytes()),
                     checkOperand(dst, dstStep, size, layout.pixelBytes())})
        if (s != StsOk)
            return s;
    // Alphas are given on the scale of the pixel depth, so full opacity is 255, 32767 or 1.0.
    const double full = layout.depth == Depth::U8 ? 255.0 : layout.depth == Depth::S16 ? 32767.0 : 1.0;
    if (!(alphaA >= 0 && alphaA <= full && alphaB >= 0 && alphaB <= full))
        return StsBadArg;
    switch (layout.depth) {
    case Depth::U8: {
        // Whole alphas, exact integer arithmetic, rounded to the nearest.
        const long long aa = static_cast<long long>(alphaA);
        const long long ab = static_cast<long long>(alphaB);
        mathAlphaRun<std::uint8_t>(a, aStep, b, bStep, dst, dstStep, size, layout.channels,
                                   [=](std::uint8_t x, std::uint8_t y) {
                                       // Both terms carry the factor 255 * 255 = 65025, divided
                                       // out once below. For aa = 128, ab = 255, x = 200, y = 100,
                                       // n is 6528000 + 3238500 = 9766500, which gives 150. The
                                       // weights never add up to more than 65025, so the result
                                       // fits a byte.
                                       const long long n = aa * x * 255 + (255 - aa) * ab * y;
                                       return static_cast<std::uint8_t>((n + 65025 / 2) / 65025);
                                   });
        break;
    }
    case Depth::S16: {
        // Fractions of an alpha step are dropped, as the integer casts do for U8.
        const double fa = std::trunc(alphaA) / full;
        const double fb = std::trunc(alphaB) / full;
        mathAlphaRun<std::int16_t>(a, aStep, b, bStep, dst, dstStep, size, 1, [=](std::int16_t x, std::int16_t y) {
            return cv::saturate_cast<std::int16_t>(std::round(fa * x + (1 - fa) * fb * y));
        });
        break;
    }
    case Depth::F32: {
        const float fa = static_cast<float>(alphaA);
        const float fb = static_cast<float>(alphaB);
        // Float results are neither rounded nor clamped, so values outside 0 to 1 pass through.
        mathAlphaRun<float>(a, aStep, b, bStep, dst, dstStep, size, 1,
                            [=](float x, float y) { return fa * x + (1 - fa) * fb * y; });
        break;
    }
    }
    return StsOk;
}

}  // namespace ImagePrims
