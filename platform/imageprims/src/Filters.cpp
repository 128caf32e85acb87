/*
 * Runs small kernels over 8-bit, 16-bit and float images, and thins images with a three-tap
 * vertical filter. The public functions check pointers, layout and values first, then geometry,
 * and allocate their working buffers before the first destination pixel is written. An integer
 * filter has two routes: filterIntegerDirect when the kernel's weights prove that 32-bit sums
 * cannot overflow, otherwise filterSums in doubles followed by filterStoreInteger. Float filtering
 * shares filterSums and skips the divisor. Both decimating functions hand decimateRun a small
 * functor that turns three vertically adjacent samples into one output value.
 */
#include <ImagePrims/Filters.h>

#include "CvViews.h"

#include <opencv2/imgproc.hpp>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace ImagePrims {
namespace {

// Integer quotient rounded half away from zero.
long long filterRoundedQuotient(long long n, long long d)
{
    // Works on magnitudes and puts the sign back last, because integer division truncates toward
    // zero. Adding half the divisor is done at double scale to stay in integers: -7 / 2 gives (14
    // + 2) / 4 = 4, so the answer is -4.
    const bool negative = (n < 0) != (d < 0);
    const unsigned long long an = static_cast<unsigned long long>(n < 0 ? -n : n);
    const unsigned long long ad = static_cast<unsigned long long>(d < 0 ? -d : d);
    const long long q = static_cast<long long>((2 * an + ad) / (2 * ad));
    return negative ? -q : q;
}

// Second half of the double route: divides the sums that filterSums left and stores them. A row is
// handled as cols * channels independent values, so one loop serves every channel count.
template <class T>
void filterStoreInteger(const cv::Mat& sums, cv::Mat& out, int divisor)
{
    for (int j = 0; j < out.rows; ++j) {
        const double* s = sums.ptr<double>(j);
        T* d = out.ptr<T>(j);
        const int n = out.cols * out.channels();
        // llround turns the double back into a whole number first, since the quotient helper takes
        // integers. The cast to int64_t selects OpenCV's 64-bit saturate_cast overload.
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
    // The source area the kernel touches: it starts one anchor before the region and is kernel
    // size - 1 larger. A 10 x 10 region at (5, 5) with a 3 x 3 kernel anchored at (1, 1) needs the
    // 12 x 12 window at (4, 4).
    const Rect window{srcRoi.x - anchor.x, srcRoi.y - anchor.y, srcRoi.width + kernelSize.width - 1,
                      srcRoi.height + kernelSize.height - 1};
    // Negative region sizes are caught indirectly: rectInside refuses a negative dstRoi, and
    // srcRoi must have the same size. The window alone would not show it, as the kernel's extent
    // is already added there.
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(window, src.size) ||
        !rectInside(dstRoi, dst.size) || srcRoi.width != dstRoi.width || srcRoi.height != dstRoi.height ||
        !validStep(src.step, src.size, layout.pixelBytes()) || !validStep(dst.step, dst.size, layout.pixelBytes()))
        return StsBadArg;
    const int type = cvType(layout);
    // out is a header over the caller's memory, not a copy, so whatever the callers store into it
    // lands in the destination.
    out = mat(dst.data, dst.step, dst.size, type)(cvRect(dstRoi));
    // An empty region succeeds with sums left unset, which is why callers test out.empty() before
    // they use sums.
    if (out.empty())
        return StsOk;
    cv::Mat win;
    constMat(src.data, src.step, src.size, type)(cvRect(window)).convertTo(win, CV_64F);
    cv::Mat all;
    // filter2D correlates, so it needs the kernel already rotated. It filters the whole window,
    // including positions where the kernel hangs over the window's edge and reads the constant
    // border.
    cv::filter2D(win, all, CV_64F, rotatedKernel, cv::Point(anchor.x, anchor.y), 0, cv::BORDER_CONSTANT);
    // Cutting at the anchor drops those border positions and keeps the results whose kernel lay
    // wholly inside the window. The view shares ownership of the data in all, so it stays valid
    // after return.
    sums = all(cv::Rect(anchor.x, anchor.y, srcRoi.width, srcRoi.height));
    return StsOk;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Tells filterIntegerDirect that the vector row exists. The target attribute builds that one
// function for AVX2 whatever the general build flags, so it may be called only after
// filterHaveAvx2 has answered true.
#define GPR_FILTER_AVX2 1
// 8-bit rows, eight outputs at a time, for a power-of-two divisor: the sum
// times the divisor's sign, clamped at zero (saturation takes the rest
// below zero), rounded half up by a shift. Answers the outputs done.
__attribute__((target("avx2"))) int filterRowAvx2(const std::uint8_t* const* rows, const int* rotated, Size kernelSize,
                                                  int cn, int n, bool negativeDivisor, int divisorShift,
                                                  std::uint8_t* out)
{
    const __m256i zero = _mm256_setzero_si256();
    // The divisor itself, 2^divisorShift, which is the half to add once the sum has been doubled.
    // With divisor 4 and sum 10: (20 + 4) >> 3 = 3, that is 2.5 rounded up.
    const __m256i half = _mm256_set1_epi32(1 << divisorShift);
    const __m128i shift = _mm_cvtsi32_si128(divisorShift + 1);
    int b = 0;
    // Stops while eight outputs still fit, so the 8-byte loads stay inside the window's row even
    // at the last kernel column. The caller's scalar loop finishes the remaining n % 8 values.
    for (; b + 8 <= n; b += 8) {
        __m256i sum = zero;
        for (int j = 0; j < kernelSize.height; ++j)
            for (int i = 0; i < kernelSize.width; ++i) {
                const int k = rotated[j * kernelSize.width + i];
                if (k == 0)
                    continue;
                // Neighbouring kernel columns are cn bytes apart, so lane b always meets samples
                // of its own channel.
                const __m256i v = _mm256_cvtepu8_epi32(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[j] + b + i * cn)));
                sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(v, _mm256_set1_epi32(k)));
            }
        if (negativeDivisor)
            sum = _mm256_sub_epi32(zero, sum);
        sum = _mm256_max_epi32(sum, zero);
        const __m256i q = _mm256_srl_epi32(_mm256_add_epi32(_mm256_slli_epi32(sum, 1), half), shift);
        const __m256i words = _mm256_packus_epi32(q, q);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        // The pack instructions work within each 128-bit half, so outputs 0 to 3 end up in the
        // first 32-bit element and outputs 4 to 7 in element 4.
        const std::uint32_t lo = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 0));
        const std::uint32_t hi = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 4));
        std::memcpy(out + b, &lo, 4);
        std::memcpy(out + b + 4, &hi, 4);
    }
    return b;
}

bool filterHaveAvx2()
{
    // The processor is asked once; later calls read the stored answer.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// The same sums and rounding in 32-bit integers, exact whenever no sum can
// leave the int32 range (bound checked by the caller): no conversion of the
// window to doubles and, for a power-of-two divisor, no division.
template <class T>
void filterIntegerDirect(const cv::Mat& window, cv::Mat& out, const std::vector<int>& rotated, Size kernelSize,
                         int divisor)
{
    const int cn = out.channels();
    const int n = out.cols * cn;
    std::vector<int> acc(static_cast<size_t>(n));
    // Widened before negation, because the most negative int has no positive counterpart in int.
    const unsigned long long ad = static_cast<unsigned long long>(divisor < 0 ? -static_cast<long long>(divisor) : divisor);
    int shift = -1;
    // A power of two has a single bit set, so ad & (ad - 1) is 0: 16 gives shift 4, while 12 & 11
    // = 8 leaves shift at -1, the mark for real division. The loop ends only because the caller
    // has refused a zero divisor.
    if ((ad & (ad - 1)) == 0)
        for (shift = 0; (1ull << shift) != ad; ++shift) {
        }
#ifdef GPR_FILTER_AVX2
    // The vector rows double the sum in 32 bits: room for that and the half.
    long long weight = 0;
    for (const int k : rotated)
        weight += k < 0 ? -static_cast<long long>(k) : k;
    const bool vector = std::is_same_v<T, std::uint8_t> && shift >= 0 && shift < 30 && filterHaveAvx2() &&
                        2 * (weight * 255) + static_cast<long long>(ad) < std::numeric_limits<int>::max();
    std::vector<const std::uint8_t*> rows(static_cast<size_t>(kernelSize.height));
#endif
    for (int y = 0; y < out.rows; ++y) {
        // Index of the first value the scalar code must produce; it stays 0 when the vector row
        // does not run.
        int first = 0;
#ifdef GPR_FILTER_AVX2
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            if (vector) {
                for (int j = 0; j < kernelSize.height; ++j)
                    rows[static_cast<size_t>(j)] = window.ptr<std::uint8_t>(y + j);
                first = filterRowAvx2(rows.data(), rotated.data(), kernelSize, cn, n, divisor < 0, shift,
                                      out.ptr<std::uint8_t>(y));
            }
        }
#endif
        std::fill(acc.begin(), acc.end(), 0);
        for (int j = 0; j < kernelSize.height; ++j) {
            const T* row = window.ptr<T>(y + j);
            for (int i = 0; i < kernelSize.width; ++i) {
                const int k = rotated[static_cast<size_t>(j) * kernelSize.width + i];
                if (k == 0)
                    continue;
                const T* p = row + static_cast<size_t>(i) * cn;
                int* a = acc.data();
                // No partial sum can overflow either: each is bounded by the absolute kernel sum
                // times the widest pixel value, which filter has checked.
                for (int b = first; b < n; ++b)
                    a[b] += k * p[b];
            }
        }
        T* o = out.ptr<T>(y);
        for (int b = first; b < n; ++b) {
            const int v = acc[static_cast<size_t>(b)];
            const bool negative = (v < 0) != (divisor < 0);
            const unsigned long long an = static_cast<unsigned long long>(v < 0 ? -static_cast<long long>(v) : v);
            const unsigned long long num = 2 * an + ad;
            // Both branches compute the same quotient, as shifting by shift + 1 divides by 2 * ad.
            // For v = -10 and divisor 4: num = 24, 24 >> 3 = 3, stored as -3 where the type allows
            // it.
            const long long q = static_cast<long long>(shift >= 0 ? num >> (shift + 1) : num / (2 * ad));
            o[b] = cv::saturate_cast<T>(static_cast<std::int64_t>(negative ? -q : q));
        }
    }
}

// Turns the kernel by 180 degrees and widens it to double: a row 1, 2, 3 becomes 3, 2, 1.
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

// The anchor must be a cell of the kernel. The size limit also keeps the sum of absolute weights
// in filter within 64 bits: at most 2^24 entries of magnitude 2^31 each.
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
    // Largest sum magnitude: the widest pixel value times the kernel's absolute sum.
    long long weight = 0;
    for (long long i = 0; i < static_cast<long long>(kernelSize.width) * kernelSize.height; ++i)
        weight += kernel[i] < 0 ? -static_cast<long long>(kernel[i]) : kernel[i];
    // 16-bit samples reach -32768, so that magnitude counts, not 32767. The direct route therefore
    // takes weights up to 8421504 for 8-bit and 65535 for 16-bit pixels.
    const long long widest = layout.depth == Depth::U8 ? 255 : 32768;
    if (weight <= std::numeric_limits<int>::max() / widest) {
        const Rect window{srcRoi.x - anchor.x, srcRoi.y - anchor.y, srcRoi.width + kernelSize.width - 1,
                          srcRoi.height + kernelSize.height - 1};
        // Repeats the geometry checks of filterSums, which this route does not call.
        if (!validSize(src.size) || !validSize(dst.size) || !rectInside(window, src.size) ||
            !rectInside(dstRoi, dst.size) || srcRoi.width != dstRoi.width || srcRoi.height != dstRoi.height ||
            !validStep(src.step, src.size, layout.pixelBytes()) || !validStep(dst.step, dst.size, layout.pixelBytes()))
            return StsBadArg;
        return guarded([&] {
            const int type = cvType(layout);
            cv::Mat out = mat(dst.data, dst.step, dst.size, type)(cvRect(dstRoi));
            if (out.empty())
                return StsOk;
            const cv::Mat win = constMat(src.data, src.step, src.size, type)(cvRect(window));
            std::vector<int> rotated(static_cast<size_t>(kernelSize.width) * kernelSize.height);
            for (int j = 0; j < kernelSize.height; ++j)
                for (int i = 0; i < kernelSize.width; ++i)
                    rotated[static_cast<size_t>(j) * kernelSize.width + i] =
                        kernel[static_cast<size_t>(kernelSize.height - 1 - j) * kernelSize.width +
                               (kernelSize.width - 1 - i)];
            if (layout.depth == Depth::U8)
                filterIntegerDirect<std::uint8_t>(win, out, rotated, kernelSize, divisor);
            else
                filterIntegerDirect<std::int16_t>(win, out, rotated, kernelSize, divisor);
            return StsOk;
        });
    }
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
        // out already has the right size and type, so convertTo fills the caller's buffer instead
        // of allocating a new one.
        sums.convertTo(out, CV_32F);
        return StsOk;
    });
}

namespace {

// Shared loop of both decimating filters; T is the sample type and store combines the samples
// above, at and below the chosen row.
template <class T, class Store>
Status decimateRun(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin, int factor, Layout layout, Store store)
{
    using namespace detail;
    // Must precede the divisions by factor below.
    if (factor < 1)
        return StsBadArg;
    // Rounded up, so a partial last step still yields a pixel: width 7 with factor 3 gives 3
    // columns, read from source columns 0, 3 and 6.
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
            // Neighbour rows are clamped to the region, not the buffer, so rows outside srcRoi are
            // not read even where they exist. In a one-row region all three pointers are the same.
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
    // A positive sum is also what the rounding below relies on, as it treats den as positive.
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
                                         // Division truncates toward zero, so a negative num is
                                         // rounded down by hand. With n = -3 and sum = 2: num =
                                         // -4, den = 4, q = -(7 / 4) = -1, which is -1.5 rounded
                                         // half up; saturation then stores 0.
                                         const long long q = num >= 0 ? num / den : -((-num + den - 1) / den);
                                         return cv::saturate_cast<std::uint8_t>(static_cast<std::int64_t>(q));
                                     });
}

Status decimateColumn3_32f(SrcView src, Rect srcRoi, DstView dst, Point dstOrigin, const float taps[3],
                           int factor)
{
    if (!src.data || !dst.data || !taps)
        return StsNullPtr;
    // There is no division by the sum here, so taps that do not add up to 1 change the overall
    // brightness.
    const float t0 = taps[0], t1 = taps[1], t2 = taps[2];
    return decimateRun<float>(src, srcRoi, dst, dstOrigin, factor, {Depth::F32, 1},
                              [=](float a, float b, float c) { return t0 * a + t1 * b + t2 * c; });
}

}  // namespace ImagePrims
