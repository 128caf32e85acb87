/*
 * Resamples a source image into a destination region, with a separate scale and shift for each
 * axis. resizeSqrPixel checks the arguments, then resizeWrittenSpan finds the destination columns
 * and rows whose centres map into the source region; only those are written. B-spline and
 * super-sampling build lists of weighted source pixels per axis and combine them in
 * resizeSeparable. The other modes compute source positions per axis and hand them to the
 * fixed-point kernels. The source region limits which pixels are written, not which are read:
 * filters may take neighbours from the whole buffer.
 */
#include <ImagePrims/Geometry.h>

#include "CvViews.h"
#include "FixedPointRemap.h"
#include "FixedPointResize.h"
#include "Kernels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ImagePrims {
namespace {

// The destination pixels along one axis whose centres map back into
// [roiBegin, roiEnd) of the source: [first, last).
struct ResizeSpan {
    // The two ends are equal when nothing is to be written.
    int first = 0;
    int last = 0;
};

// With factor 2, shift 0, a source region of 1 to 4 and destination pixels 0 to 9, and kRemapEdge
// left aside, pixel 2 is the first to reach 1 (at 1.25) and pixel 8 the first to reach 4 (at
// 4.25), so the span is [2, 8).
ResizeSpan resizeWrittenSpan(int dstBegin, int dstCount, double factor, double shift, int roiBegin,
                             int roiEnd)
{
    // The position grows with i (each step of the arithmetic is monotonic
    // for a positive factor), so the pixels inside are one run: its ends are
    // found by halving, with the same test at each pixel as a scan.
    auto position = [&](int i) { return (i + 0.5 - shift) / factor + detail::kRemapEdge; };
    // Gives the first pixel whose position reaches the limit, or the end of the destination range
    // if none does.
    auto firstFrom = [&](double limit) {
        int lo = dstBegin;
        int hi = dstBegin + dstCount;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (position(mid) >= limit)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int first = firstFrom(roiBegin);
    const int last = firstFrom(roiEnd);
    // Every empty result is returned as an equal pair, which is what the caller tests for.
    if (first >= last)
        return ResizeSpan{dstBegin, dstBegin};
    return ResizeSpan{first, last};
}

struct ResizeTap {
    int index;
    double weight;
};

// Taps of one output pixel along one axis, source indices clamped to the buffer.
std::vector<std::vector<ResizeTap>> resizeAxisTaps(int first, int last, double factor, double shift,
                                                   int bufferSize, int interpolation)
{
    // Entry n belongs to output pixel first + n.
    std::vector<std::vector<ResizeTap>> taps;
    taps.reserve(static_cast<size_t>(last - first));
    auto clampIndex = [bufferSize](int k) { return std::min(std::max(k, 0), bufferSize - 1); };
    for (int i = first; i < last; ++i) {
        std::vector<ResizeTap> row;
        if (interpolation == InterCubicBSpline) {
            // Position as a pixel index. The four taps run from one pixel before its floor to two
            // after it.
            const double u = (i + 0.5 - shift) / factor - 0.5;
            const double base = std::floor(u);
            const int k = static_cast<int>(base);
            double w[4];
            detail::bsplineWeights(u - base, w);
            for (int a = 0; a < 4; ++a)
                row.push_back({clampIndex(k - 1 + a), w[a]});
        } else {
            // Super-sampling: the source interval the output pixel covers.
            const double a = (i - shift) / factor;
            const double b = (i + 1 - shift) / factor;
            for (int k = static_cast<int>(std::floor(a)); k < b; ++k) {
                const double overlap = std::min<double>(k + 1, b) - std::max<double>(k, a);
                // Clamping can list an edge pixel more than once. Its weights then add up, which
                // repeats the border without changing the total.
                if (overlap > 0)
                    row.push_back({clampIndex(k), overlap / (b - a)});
            }
        }
        taps.push_back(std::move(row));
    }
    return taps;
}

// Each output pixel sums the products of its row and column weights in double and is converted to
// T once, at the end. Output is written while later pixels still read src, so the two must not
// share memory.
template <class T>
void resizeSeparable(const cv::Mat& src, cv::Mat& dst, int x0, int y0,
                     const std::vector<std::vector<ResizeTap>>& xTaps,
                     const std::vector<std::vector<ResizeTap>>& yTaps, int channels)
{
    std::vector<double> sums(static_cast<size_t>(channels));
    for (size_t j = 0; j < yTaps.size(); ++j) {
        // Tap lists count from the start of the span, so x0 and y0 move the output to its place in
        // the full destination.
        T* out = dst.ptr<T>(y0 + static_cast<int>(j)) + static_cast<size_t>(x0) * channels;
        for (size_t i = 0; i < xTaps.size(); ++i) {
            std::fill(sums.begin(), sums.end(), 0.0);
            for (const ResizeTap& ty : yTaps[j]) {
                const T* in = src.ptr<T>(ty.index);
                for (const ResizeTap& tx : xTaps[i]) {
                    const double w = ty.weight * tx.weight;
                    const T* px = in + static_cast<size_t>(tx.index) * channels;
                    for (int c = 0; c < channels; ++c)
                        sums[static_cast<size_t>(c)] += w * px[c];
                }
            }
            for (int c = 0; c < channels; ++c)
                out[i * channels + static_cast<size_t>(c)] = detail::saturateTo<T>(sums[static_cast<size_t>(c)]);
        }
    }
}

}  // namespace

Status resizeSqrPixel(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi, double xFactor,
                      double yFactor, double xShift, double yShift, int interpolation,
                      Layout layout)
{
    using namespace detail;
    if (!src.data || !dst.data)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    if (interpolation != InterNearest && interpolation != InterLinear && interpolation != InterCubic &&
        interpolation != InterCubicBSpline && interpolation != InterSuper)
        return StsBadArg;
    // Factors must be positive: the search in resizeWrittenSpan relies on positions that grow with
    // the pixel index.
    if (!(std::isfinite(xFactor) && std::isfinite(yFactor) && xFactor > 0 && yFactor > 0 &&
          std::isfinite(xShift) && std::isfinite(yShift)))
        return StsBadArg;
    // Super-sampling averages over an interval of 1 / factor source pixels, so enlarging is
    // refused; a factor of exactly 1 is allowed.
    if (interpolation == InterSuper && (xFactor > 1 || yFactor > 1))
        return StsBadArg;
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(srcRoi, src.size) ||
        !rectInside(dstRoi, dst.size) || !validStep(src.step, src.size, layout.pixelBytes()) ||
        !validStep(dst.step, dst.size, layout.pixelBytes()))
        return StsBadArg;
    const ResizeSpan xs = resizeWrittenSpan(dstRoi.x, dstRoi.width, xFactor, xShift, srcRoi.x,
                                            srcRoi.x + srcRoi.width);
    const ResizeSpan ys = resizeWrittenSpan(dstRoi.y, dstRoi.height, yFactor, yShift, srcRoi.y,
                                            srcRoi.y + srcRoi.height);
    // No destination centre falls in the source region, which counts as success and leaves dst as
    // it was.
    if (xs.first == xs.last || ys.first == ys.last)
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        const cv::Mat in = constMat(src.data, src.step, src.size, type);
        cv::Mat out = mat(dst.data, dst.step, dst.size, type);
        if (interpolation == InterCubicBSpline || interpolation == InterSuper) {
            // Taps are clamped to the full buffer size, not to srcRoi, so pixels at the region's
            // edge still use real neighbours beyond it.
            const auto xTaps = resizeAxisTaps(xs.first, xs.last, xFactor, xShift, src.size.width, interpolation);
            const auto yTaps = resizeAxisTaps(ys.first, ys.last, yFactor, yShift, src.size.height, interpolation);
            switch (layout.depth) {
            case Depth::U8: resizeSeparable<std::uint8_t>(in, out, xs.first, ys.first, xTaps, yTaps, layout.channels); break;
            case Depth::S16: resizeSeparable<std::int16_t>(in, out, xs.first, ys.first, xTaps, yTaps, layout.channels); break;
            case Depth::F32: resizeSeparable<float>(in, out, xs.first, ys.first, xTaps, yTaps, layout.channels); break;
            }
            return StsOk;
        }
        // Destination pixel centre X + 0.5 comes from source position
        // (X + 0.5 - shift) / factor, whose pixel index is that less 0.5;
        // each position is rounded once from its buffer coordinate, so that
        // pieces of one image resample exactly as the whole does.
        cv::Mat part = out(cv::Rect(xs.first, ys.first, xs.last - xs.first, ys.last - ys.first));
        std::vector<double> us(static_cast<size_t>(part.cols));
        std::vector<double> vs(static_cast<size_t>(part.rows));
        // With xFactor 2, shift 0 and a span starting at 3, the first position is 3.5 / 2 - 0.5 =
        // 1.25.
        for (int i = 0; i < part.cols; ++i)
            us[static_cast<size_t>(i)] = (xs.first + i + 0.5 - xShift) / xFactor - 0.5;
        for (int j = 0; j < part.rows; ++j)
            vs[static_cast<size_t>(j)] = (ys.first + j + 0.5 - yShift) / yFactor - 0.5;
        if (layout.depth == Depth::U8 && interpolation != InterNearest) {
            // The remap's bytes through kernels that take the positions by axis.
            std::vector<int> xs(us.size());
            std::vector<int> ys(vs.size());
            std::transform(us.begin(), us.end(), xs.begin(), remapFixed);
            std::transform(vs.begin(), vs.end(), ys.begin(), remapFixed);
            if (interpolation == InterLinear)
                resizeLinear8u(in, part, xs, ys);
            else
                resizeCubic8u(in, part, xs, ys);
            return StsOk;
        }
        // Reached by nearest for all depths, and by linear and cubic for S16 and F32.
        const int flag = interpolation == InterNearest ? cv::INTER_NEAREST
                         : interpolation == InterLinear ? cv::INTER_LINEAR
                                                        : cv::INTER_CUBIC;
        // Replicated borders supply the taps that fall outside the source buffer, so every pixel
        // of part gets a value.
        remapFixedPointSeparable(in, part, flag, cv::BORDER_REPLICATE, us, vs);
        return StsOk;
    });
}

}  // namespace ImagePrims
