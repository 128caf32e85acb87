#include <ImagePrims/Pixels.h>

#include "CvViews.h"

#include <cstdint>
#include <cstring>

namespace ImagePrims {
namespace {

cv::Scalar copyScalarOf(const void* value, Layout layout)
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

}  // namespace

Status copy(const void* src, int srcStep, void* dst, int dstStep, Size size, Layout layout)
{
    using namespace detail;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, layout.pixelBytes()),
                     checkOperand(dst, dstStep, size, layout.pixelBytes())})
        if (s != StsOk)
            return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        cv::Mat out = mat(dst, dstStep, size, cvType(layout));
        constMat(src, srcStep, size, cvType(layout)).copyTo(out);
        return StsOk;
    });
}

Status copyMasked(const void* src, int srcStep, void* dst, int dstStep, Size size, Layout layout,
                  const std::uint8_t* mask, int maskStep)
{
    using namespace detail;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, layout.pixelBytes()),
                     checkOperand(dst, dstStep, size, layout.pixelBytes()), checkOperand(mask, maskStep, size, 1)})
        if (s != StsOk)
            return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        cv::Mat out = mat(dst, dstStep, size, cvType(layout));
        constMat(src, srcStep, size, cvType(layout)).copyTo(out, constMat(mask, maskStep, size, CV_8U));
        return StsOk;
    });
}

Status copyChannels(const void* src, int srcStep, int srcChannels, int srcFirst, void* dst, int dstStep,
                    int dstChannels, int dstFirst, int count, Size size)
{
    using namespace detail;
    if (!isCommonLayout({Depth::U8, srcChannels}) || !isCommonLayout({Depth::U8, dstChannels}))
        return StsUnsupported;
    for (Status s : {checkOperand(src, srcStep, size, srcChannels), checkOperand(dst, dstStep, size, dstChannels)})
        if (s != StsOk)
            return s;
    if (count < 1 || srcFirst < 0 || dstFirst < 0 || srcFirst + count > srcChannels || dstFirst + count > dstChannels)
        return StsBadArg;
    if (isEmpty(size))
        return StsOk;
    const auto* in = static_cast<const std::uint8_t*>(src);
    auto* out = static_cast<std::uint8_t*>(dst);
    for (int j = 0; j < size.height; ++j) {
        const std::uint8_t* s = in + static_cast<size_t>(j) * srcStep + srcFirst;
        std::uint8_t* d = out + static_cast<size_t>(j) * dstStep + dstFirst;
        for (int i = 0; i < size.width; ++i, s += srcChannels, d += dstChannels)
            std::memcpy(d, s, static_cast<size_t>(count));
    }
    return StsOk;
}

Status set(const void* value, void* dst, int dstStep, Size size, Layout layout)
{
    using namespace detail;
    if (!value)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    if (Status s = checkOperand(dst, dstStep, size, layout.pixelBytes()); s != StsOk)
        return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        mat(dst, dstStep, size, cvType(layout)).setTo(copyScalarOf(value, layout));
        return StsOk;
    });
}

Status setMasked(const void* value, void* dst, int dstStep, Size size, Layout layout, const std::uint8_t* mask,
                 int maskStep)
{
    using namespace detail;
    if (!value)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    for (Status s : {checkOperand(dst, dstStep, size, layout.pixelBytes()), checkOperand(mask, maskStep, size, 1)})
        if (s != StsOk)
            return s;
    if (isEmpty(size))
        return StsOk;
    return guarded([&] {
        mat(dst, dstStep, size, cvType(layout)).setTo(copyScalarOf(value, layout), constMat(mask, maskStep, size, CV_8U));
        return StsOk;
    });
}

Status setChannel(const void* value, void* dst, int dstStep, Size size, Layout layout, int channel)
{
    using namespace detail;
    if (!value)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    if (Status s = checkOperand(dst, dstStep, size, layout.pixelBytes()); s != StsOk)
        return s;
    if (channel < 0 || channel >= layout.channels)
        return StsBadArg;
    const size_t depthBytes = static_cast<size_t>(layout.depth);
    auto* out = static_cast<std::uint8_t*>(dst);
    for (int j = 0; j < size.height; ++j) {
        std::uint8_t* d = out + static_cast<size_t>(j) * dstStep + channel * depthBytes;
        for (int i = 0; i < size.width; ++i, d += layout.pixelBytes())
            std::memcpy(d, value, depthBytes);
    }
    return StsOk;
}

}  // namespace ImagePrims
