#include <ImagePrims/Geometry.h>

#include "CvViews.h"
#include "FixedPointRemap.h"
#include "Kernels.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ImagePrims {
namespace {

int warpCvInterpolation(int interpolation)
{
    switch (interpolation) {
    case InterNearest: return cv::INTER_NEAREST;
    case InterLinear: return cv::INTER_LINEAR;
    case InterCubic: return cv::INTER_CUBIC;
    default: return -1;
    }
}

// Away from every source pixel, also for cubic's reach.
constexpr float kWarpOutside = -64.0f;

// A map cell that names no source position.
bool remapNone(float u, float v)
{
    return !std::isfinite(u) || !std::isfinite(v) || u == RemapNoSource || v == RemapNoSource ||
           std::fabs(u) > 1e7f || std::fabs(v) > 1e7f;
}

// The region's maps: positions relative to the source region, row by row.
struct RemapMaps {
    const unsigned char* x;
    const unsigned char* y;
    int xStep;
    int yStep;
    float srcX;
    float srcY;

    bool At(int i, int j, float& u, float& v) const
    {
        u = reinterpret_cast<const float*>(x + static_cast<size_t>(j) * xStep)[i];
        v = reinterpret_cast<const float*>(y + static_cast<size_t>(j) * yStep)[i];
        if (remapNone(u, v))
            return false;
        u -= srcX;
        v -= srcY;
        return true;
    }
};

// B-spline: all sixteen taps must lie in the region, as linear's and
// cubic's must.
template <class T>
void remapBSpline(const cv::Mat& in, cv::Mat& out, const RemapMaps& maps, int channels)
{
    double sums[4];
    for (int j = 0; j < out.rows; ++j) {
        T* row = out.ptr<T>(j);
        for (int i = 0; i < out.cols; ++i) {
            float u = 0, v = 0;
            if (!maps.At(i, j, u, v))
                continue;
            const double bu = std::floor(u), bv = std::floor(v);
            const int k = static_cast<int>(bu), l = static_cast<int>(bv);
            if (k - 1 < 0 || l - 1 < 0 || k + 2 >= in.cols || l + 2 >= in.rows)
                continue;
            double wx[4], wy[4];
            detail::bsplineWeights(u - bu, wx);
            detail::bsplineWeights(v - bv, wy);
            std::fill(sums, sums + channels, 0.0);
            for (int b = 0; b < 4; ++b) {
                const T* src = in.ptr<T>(l - 1 + b) + static_cast<size_t>(k - 1) * channels;
                for (int a = 0; a < 4; ++a) {
                    const double w = wx[a] * wy[b];
                    for (int c = 0; c < channels; ++c)
                        sums[c] += w * src[a * channels + c];
                }
            }
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(i) * channels + c] = detail::saturateTo<T>(sums[c]);
        }
    }
}

// The spacing of the map around (i, j) along one destination axis: central
// where both neighbours have a position, one-sided where one has, else 0.
void remapSpacing(const RemapMaps& maps, int i, int j, int di, int dj, int cols, int rows, float u, float v,
                  double& du, double& dv)
{
    float ua = 0, va = 0, ub = 0, vb = 0;
    const bool before = i - di >= 0 && j - dj >= 0 && maps.At(i - di, j - dj, ua, va);
    const bool after = i + di < cols && j + dj < rows && maps.At(i + di, j + dj, ub, vb);
    du = dv = 0;
    if (before && after) {
        du = (ub - ua) / 2.0;
        dv = (vb - va) / 2.0;
    } else if (after) {
        du = ub - u;
        dv = vb - v;
    } else if (before) {
        du = u - ua;
        dv = v - va;
    }
}

// A footprint reaches at most this far either way, in source pixels.
constexpr double kSuperMaxHalf = 64.0;

// Super-sampling: the area average of the source under the destination
// pixel's footprint, a box of the map's local spacing (at least one pixel)
// centred on the position, as far as it lies in the region. Written when
// the pixel nearest the position lies in the region.
template <class T>
void remapSuper(const cv::Mat& in, cv::Mat& out, const RemapMaps& maps, int channels)
{
    double sums[4];
    std::vector<double> wx, wy;
    for (int j = 0; j < out.rows; ++j) {
        T* row = out.ptr<T>(j);
        for (int i = 0; i < out.cols; ++i) {
            float u = 0, v = 0;
            if (!maps.At(i, j, u, v))
                continue;
            const int nu = detail::remapNearest(u), nv = detail::remapNearest(v);
            if (nu < 0 || nv < 0 || nu >= in.cols || nv >= in.rows)
                continue;
            double dui = 0, dvi = 0, duj = 0, dvj = 0;
            remapSpacing(maps, i, j, 1, 0, out.cols, out.rows, u, v, dui, dvi);
            remapSpacing(maps, i, j, 0, 1, out.cols, out.rows, u, v, duj, dvj);
            const double hx = std::min(kSuperMaxHalf, 0.5 * std::max(1.0, std::fabs(dui) + std::fabs(duj)));
            const double hy = std::min(kSuperMaxHalf, 0.5 * std::max(1.0, std::fabs(dvi) + std::fabs(dvj)));
            // Pixel k covers [k - 0.5, k + 0.5); the box is cut to the region.
            const double ax = std::max(u - hx, -0.5), bx = std::min(u + hx, in.cols - 0.5);
            const double ay = std::max(v - hy, -0.5), by = std::min(v + hy, in.rows - 0.5);
            const int k0 = static_cast<int>(std::floor(ax + 0.5)), k1 = static_cast<int>(std::ceil(bx + 0.5));
            const int l0 = static_cast<int>(std::floor(ay + 0.5)), l1 = static_cast<int>(std::ceil(by + 0.5));
            wx.assign(static_cast<size_t>(k1 - k0), 0.0);
            wy.assign(static_cast<size_t>(l1 - l0), 0.0);
            double total = 0;
            for (int k = k0; k < k1; ++k)
                wx[static_cast<size_t>(k - k0)] = std::max(0.0, std::min(k + 0.5, bx) - std::max(k - 0.5, ax));
            for (int l = l0; l < l1; ++l)
                wy[static_cast<size_t>(l - l0)] = std::max(0.0, std::min(l + 0.5, by) - std::max(l - 0.5, ay));
            std::fill(sums, sums + channels, 0.0);
            for (int l = l0; l < l1; ++l) {
                const double w2 = wy[static_cast<size_t>(l - l0)];
                if (w2 <= 0)
                    continue;
                const T* src = in.ptr<T>(l);
                for (int k = k0; k < k1; ++k) {
                    const double w = w2 * wx[static_cast<size_t>(k - k0)];
                    if (w <= 0)
                        continue;
                    total += w;
                    for (int c = 0; c < channels; ++c)
                        sums[c] += w * src[static_cast<size_t>(k) * channels + c];
                }
            }
            if (total <= 0)
                continue;
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(i) * channels + c] = detail::saturateTo<T>(sums[c] / total);
        }
    }
}

template <class T>
void remapOwnKernel(const cv::Mat& in, cv::Mat& out, const RemapMaps& maps, int interpolation, int channels)
{
    if (interpolation == InterCubicBSpline)
        remapBSpline<T>(in, out, maps, channels);
    else
        remapSuper<T>(in, out, maps, channels);
}

}  // namespace

Status warpAffineBack(SrcView src, Rect srcRoi, DstView dst, Rect dstRoi, const double coeffs[2][3],
                      int interpolation, Layout layout)
{
    using namespace detail;
    if (!src.data || !dst.data || !coeffs)
        return StsNullPtr;
    const bool supported = layout.depth == Depth::U8 ? isCommonLayout(layout)
                                                     : layout.depth == Depth::F32 && layout.channels == 1;
    if (!supported)
        return StsUnsupported;
    const int flag = warpCvInterpolation(interpolation);
    if (flag < 0)
        return StsBadArg;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(coeffs[r][c]))
                return StsBadArg;
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(srcRoi, src.size) ||
        !rectInside(dstRoi, dst.size) || !validStep(src.step, src.size, layout.pixelBytes()) ||
        !validStep(dst.step, dst.size, layout.pixelBytes()))
        return StsBadArg;
    if (isEmpty({dstRoi.width, dstRoi.height}) || isEmpty({srcRoi.width, srcRoi.height}))
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        const cv::Mat in = constMat(src.data, src.step, src.size, type)(cvRect(srcRoi));
        cv::Mat out = mat(dst.data, dst.step, dst.size, type)(cvRect(dstRoi));
        // From the region's pixels to positions inside the source region,
        // each from its buffer coordinate (see FixedPointRemap.h).
        // The products by column and by row are worked out once; each position
        // still adds them in the order c00 x + c01 y + c02 - origin, so every
        // position rounds as before.
        const double dx = dstRoi.x, dy = dstRoi.y;
        if (coeffs[0][1] == 0 && coeffs[1][0] == 0) {
            // No cross terms: each column's u and each row's v are the same
            // sums as the per-pixel ones (the zero products add nothing), so
            // they are worked out once per column and once per row.
            std::vector<double> us(static_cast<size_t>(out.cols));
            std::vector<double> vs(static_cast<size_t>(out.rows));
            const double uCross = coeffs[0][1] * dy;
            const double vCross = coeffs[1][0] * dx;
            for (int i = 0; i < out.cols; ++i)
                us[static_cast<size_t>(i)] = coeffs[0][0] * (dx + i) + uCross + coeffs[0][2] - srcRoi.x;
            for (int j = 0; j < out.rows; ++j)
                vs[static_cast<size_t>(j)] = vCross + coeffs[1][1] * (dy + j) + coeffs[1][2] - srcRoi.y;
            remapFixedPointSeparable(in, out, flag, cv::BORDER_TRANSPARENT, us, vs);
            return StsOk;
        }
        std::vector<double> ux(static_cast<size_t>(out.cols));
        std::vector<double> vx(static_cast<size_t>(out.cols));
        std::vector<double> uy(static_cast<size_t>(out.rows));
        std::vector<double> vy(static_cast<size_t>(out.rows));
        for (int i = 0; i < out.cols; ++i) {
            const double x = dx + i;
            ux[static_cast<size_t>(i)] = coeffs[0][0] * x;
            vx[static_cast<size_t>(i)] = coeffs[1][0] * x;
        }
        for (int j = 0; j < out.rows; ++j) {
            const double y = dy + j;
            uy[static_cast<size_t>(j)] = coeffs[0][1] * y;
            vy[static_cast<size_t>(j)] = coeffs[1][1] * y;
        }
        const double u0 = coeffs[0][2];
        const double v0 = coeffs[1][2];
        const double ox = srcRoi.x;
        const double oy = srcRoi.y;
        remapFixedPointAffine(in, out, flag, cv::BORDER_TRANSPARENT, ux, vx, uy, vy, u0, v0, ox, oy);
        return StsOk;
    });
}

Status remap(SrcView src, Rect srcRoi, const float* xMap, int xMapStep, const float* yMap, int yMapStep,
             DstView dst, Rect dstRoi, int interpolation, Layout layout)
{
    using namespace detail;
    if (!src.data || !dst.data || !xMap || !yMap)
        return StsNullPtr;
    if (!isCommonLayout(layout))
        return StsUnsupported;
    const bool ownKernel = interpolation == InterCubicBSpline || interpolation == InterSuper;
    const int flag = warpCvInterpolation(interpolation);
    if (flag < 0 && !ownKernel)
        return StsBadArg;
    const Size roiSize{dstRoi.width, dstRoi.height};
    if (!validSize(src.size) || !validSize(dst.size) || !rectInside(srcRoi, src.size) ||
        !rectInside(dstRoi, dst.size) || !validStep(src.step, src.size, layout.pixelBytes()) ||
        !validStep(dst.step, dst.size, layout.pixelBytes()) ||
        !validStep(xMapStep, roiSize, sizeof(float)) || !validStep(yMapStep, roiSize, sizeof(float)))
        return StsBadArg;
    if (isEmpty(roiSize) || isEmpty({srcRoi.width, srcRoi.height}))
        return StsOk;
    return guarded([&] {
        const int type = cvType(layout);
        const cv::Mat in = constMat(src.data, src.step, src.size, type)(cvRect(srcRoi));
        cv::Mat out = mat(dst.data, dst.step, dst.size, type)(cvRect(dstRoi));
        if (ownKernel) {
            const RemapMaps maps{static_cast<const unsigned char*>(static_cast<const void*>(xMap)),
                                 static_cast<const unsigned char*>(static_cast<const void*>(yMap)),
                                 xMapStep,
                                 yMapStep,
                                 static_cast<float>(srcRoi.x),
                                 static_cast<float>(srcRoi.y)};
            switch (layout.depth) {
            case Depth::U8: remapOwnKernel<std::uint8_t>(in, out, maps, interpolation, layout.channels); break;
            case Depth::S16: remapOwnKernel<std::int16_t>(in, out, maps, interpolation, layout.channels); break;
            case Depth::F32: remapOwnKernel<float>(in, out, maps, interpolation, layout.channels); break;
            }
            return StsOk;
        }
        cv::Mat mx(roiSize.height, roiSize.width, CV_32F);
        cv::Mat my(roiSize.height, roiSize.width, CV_32F);
        const auto* xBytes = static_cast<const unsigned char*>(static_cast<const void*>(xMap));
        const auto* yBytes = static_cast<const unsigned char*>(static_cast<const void*>(yMap));
        for (int j = 0; j < roiSize.height; ++j) {
            const auto* xr = reinterpret_cast<const float*>(xBytes + static_cast<size_t>(j) * xMapStep);
            const auto* yr = reinterpret_cast<const float*>(yBytes + static_cast<size_t>(j) * yMapStep);
            float* mxr = mx.ptr<float>(j);
            float* myr = my.ptr<float>(j);
            for (int i = 0; i < roiSize.width; ++i) {
                const float u = xr[i];
                const float v = yr[i];
                // Positions outside the region leave their pixel as it is;
                // mark those OpenCV's fixed-point maps could wrap round.
                const bool none = remapNone(u, v);
                mxr[i] = none ? kWarpOutside : u - static_cast<float>(srcRoi.x);
                myr[i] = none ? kWarpOutside : v - static_cast<float>(srcRoi.y);
            }
        }
        cv::remap(in, out, mx, my, flag, cv::BORDER_TRANSPARENT);
        return StsOk;
    });
}

Status getAffineTransform(Rect srcRoi, const double quad[4][2], double coeffs[2][3])
{
    if (!quad || !coeffs)
        return StsNullPtr;
    if (srcRoi.x < 0 || srcRoi.y < 0 || srcRoi.width < 2 || srcRoi.height < 2)
        return StsBadArg;
    const double x0 = srcRoi.x;
    const double y0 = srcRoi.y;
    const double x1 = static_cast<double>(srcRoi.x) + srcRoi.width - 1;
    const double y1 = static_cast<double>(srcRoi.y) + srcRoi.height - 1;
    // The corners (x0, y0) -> q0, (x1, y0) -> q1, (x1, y1) -> q2 fix the map:
    // the x step moves q0 to q1, the y step q1 to q2.
    const double w = x1 - x0;
    const double h = y1 - y0;
    const double a = (quad[1][0] - quad[0][0]) / w;
    const double b = (quad[2][0] - quad[1][0]) / h;
    const double d = (quad[1][1] - quad[0][1]) / w;
    const double e = (quad[2][1] - quad[1][1]) / h;
    coeffs[0][0] = a;
    coeffs[0][1] = b;
    coeffs[0][2] = quad[0][0] - a * x0 - b * y0;
    coeffs[1][0] = d;
    coeffs[1][1] = e;
    coeffs[1][2] = quad[0][1] - d * x0 - e * y0;
    return StsOk;
}

}  // namespace ImagePrims
