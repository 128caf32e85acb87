#include <ImagePrims/Filters.h>

#include "CvViews.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ImagePrims {
namespace {

// Integer quotient rounded half away from zero.
long long filterRoundedQuotient(long long n, long long d)
{
    const bool negative = (n < 0) != (d < 0);
    const unsigned long long an = static_cast<unsigned long long>(n < 0 ? -n : n);
    const unsigned long long ad = static_cast<unsigned long long>(d < 0 ? -d : d);
    const long long q = static_cast<long long>((2 * an + ad) / (2 * ad));
    return negative ? -q : q;
}

template <class T>
void filterStoreInteger(const cv::Mat& sums, cv::Mat& out, int divisor)
{
    for (int j = 0; j < out.rows; ++j) {
        const double* s = sums.ptr<double>(j);
        T* d = out.ptr<T>(j);
        const int n = out.cols * out.channels();
        for (int i = 0; i < n; ++i)
            d[i] = cv::saturate_cast<T>(static_cast<std::int64_t>(filterRoundedQuotient(std::llround(s[i]), divisor)));
    }
}

// The sums of the filter over the region: a convolution, computed in
// doubles (exact for integer kernels), as a correlation of the rotated kernel.
Status filterSums(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi, Size kernelSize, Point anchor,
                  Layout layout, const cv::Mat& rotatedKernel, cv::Mat& sums, cv::Mat& out)
{
    using namespace detail;
    const Rect window{srcRoi.x - anchor.x, srcRoi.y - anchor.y, srcRoi.width + kernelSize.width - 1,
                      srcRoi.height + kernelSize.height - 1};
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(window, src.size) ||
        !rectInside(dstRoi, dst.size) || srcRoi.width != dstRoi.width || srcRoi.height != dstRoi.height ||
        !validStep(src.step, src.size, layout.pixelBytes()) || !validStep(dst.step, dst.size, layout.pixelBytes()))
        return StsBadArg;
    const int type = cvType(layout);
    out = mat(dst.data, dst.step, dst.size, type)(cvRect(dstRoi));
    if (out.empty())
        return StsOk;
    cv::Mat win;
    constMat(src.data, src.step, src.size, type)(cvRect(window)).convertTo(win, CV_64F);
    cv::Mat all;
    cv::filter2D(win, all, CV_64F, rotatedKernel, cv::Point(anchor.x, anchor.y), 0, cv::BORDER_CONSTANT);
    sums = all(cv::Rect(anchor.x, anchor.y, srcRoi.width, srcRoi.height));
    return StsOk;
}

template <class K>
cv::Mat filterRotatedKernel(const K* kernel, Size size)
{
    cv::Mat k(size.height, size.width, CV_64F);
    for (int j = 0; j < size.height; ++j)
        for (int i = 0; i < size.width; ++i)
            k.at<double>(j, i) = static_cast<double>(
                kernel[static_cast<size_t>(size.height - 1 - j) * size.width + (size.width - 1 - i)]);
    return k;
}

bool filterKernelValid(Size kernelSize, Point anchor)
{
    return kernelSize.width >= 1 && kernelSize.height >= 1 && kernelSize.width <= 4096 &&
           kernelSize.height <= 4096 && anchor.x >= 0 && anchor.y >= 0 && anchor.x < kernelSize.width &&
           anchor.y < kernelSize.height;
}

}  // namespace

Status filter(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi, const std::int32_t* kernel,
              Size kernelSize, Point anchor, int divisor, Layout layout)
{
    using namespace detail;
    if (!src.data || !dst.data || !kernel)
        return StsNullPtr;
    const bool supported = layout.depth == Depth::U8 ? isCommonLayout(layout)
                                                     : layout.depth == Depth::S16 && layout.channels == 1;
    if (!supported)
        return StsUnsupported;
    if (!filterKernelValid(kernelSize, anchor) || divisor == 0)
        return StsBadArg;
    return guarded([&] {
        cv::Mat sums, out;
        const Status s = filterSums(src, srcRoi, dst, dstRoi, kernelSize, anchor, layout,
                                    filterRotatedKernel(kernel, kernelSize), sums, out);
        if (s != StsOk || out.empty())
            return s;
        if (layout.depth == Depth::U8)
            filterStoreInteger<std::uint8_t>(sums, out, divisor);
        else
            filterStoreInteger<std::int16_t>(sums, out, divisor);
        return StsOk;
    });
}

Status filter32f(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi, const float* kernel, Size kernelSize,
                 Point anchor)
{
    using namespace detail;
    if (!src.data || !dst.data || !kernel)
        return StsNullPtr;
    if (!filterKernelValid(kernelSize, anchor))
        return StsBadArg;
    return guarded([&] {
        cv::Mat sums, out;
        const Status s = filterSums(src, srcRoi, dst, dstRoi, kernelSize, anchor, {Depth::F32, 1},
                                    filterRotatedKernel(kernel, kernelSize), sums, out);
        if (s != StsOk || out.empty())
            return s;
        sums.convertTo(out, CV_32F);
        return StsOk;
    });
}

namespace {

template <class T, class Store>
Status decimateRun(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin, int factor, Layout layout, Store store)
{
    using namespace detail;
    if (factor < 1)
        return StsBadArg;
    const Size outSize{(srcRoi.width + factor - 1) / factor, (srcRoi.height + factor - 1) / factor};
    const Rect outRect{dstOrigin.x, dstOrigin.y, outSize.width, outSize.height};
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(srcRoi, src.size) ||
        !rectInside(outRect, dst.size) || !validStep(src.step, src.size, layout.pixelBytes()) ||
        !validStep(dst.step, dst.size, layout.pixelBytes()))
        return StsBadArg;
    if (isEmpty(outSize))
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        const cv::Mat in = constMat(src.data, src.step, src.size, type)(cvRect(srcRoi));
        cv::Mat out = mat(dst.data, dst.step, dst.size, type)(cvRect(outRect));
        const int cn = layout.channels;
        for (int y = 0; y < outSize.height; ++y) {
            const int row = y * factor;
            const T* above = in.ptr<T>(std::max(row - 1, 0));
            const T* centre = in.ptr<T>(row);
            const T* below = in.ptr<T>(std::min(row + 1, in.rows - 1));
            T* o = out.ptr<T>(y);
            for (int x = 0; x < outSize.width; ++x)
                for (int c = 0; c < cn; ++c) {
                    const size_t k = static_cast<size_t>(x) * factor * cn + c;
                    o[static_cast<size_t>(x) * cn + c] = store(above[k], centre[k], below[k]);
                }
        }
        return StsOk;
    });
}

}  // namespace

Status decimateColumn3(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin, const std::int16_t taps[3],
                       int factor, Layout layout)
{
    if (!src.data || !dst.data || !taps)
        return StsNullPtr;
    if (layout.depth != Depth::U8 || (layout.channels != 1 && layout.channels != 3))
        return StsUnsupported;
    const long long sum = static_cast<long long>(taps[0]) + taps[1] + taps[2];
    if (sum <= 0)
        return StsBadArg;
    const long long t0 = taps[0], t1 = taps[1], t2 = taps[2];
    return decimateRun<std::uint8_t>(src, srcRoi, dst, dstOrigin, factor, layout,
                                     [=](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
                                         const long long n = t0 * a + t1 * b + t2 * c;
                                         // Half up: floor((2n + sum) / 2 sum), also for negative n.
                                         const long long num = 2 * n + sum;
                                         const long long den = 2 * sum;
                                         const long long q = num >= 0 ? num / den : -((-num + den - 1) / den);
                                         return cv::saturate_cast<std::uint8_t>(static_cast<std::int64_t>(q));
                                     });
}

Status decimateColumn3_32f(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin, const float taps[3],
                           int factor)
{
    if (!src.data || !dst.data || !taps)
        return StsNullPtr;
    const float t0 = taps[0], t1 = taps[1], t2 = taps[2];
    return decimateRun<float>(src, srcRoi, dst, dstOrigin, factor, {Depth::F32, 1},
                              [=](float a, float b, float c) { return t0 * a + t1 * b + t2 * c; });
}

}  // namespace ImagePrims
