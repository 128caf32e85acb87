#include <ImagePrims/Geometry.h>

#include "CvViews.h"
#include "FixedPointRemap.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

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
        const double dx = dstRoi.x, dy = dstRoi.y;
        remapFixedPoint(in, out, flag, cv::BORDER_TRANSPARENT, [&](int i, int j, double& u, double& v) {
            const double x = dx + i;
            const double y = dy + j;
            u = coeffs[0][0] * x + coeffs[0][1] * y + coeffs[0][2] - srcRoi.x;
            v = coeffs[1][0] * x + coeffs[1][1] * y + coeffs[1][2] - srcRoi.y;
        });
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
    const int flag = warpCvInterpolation(interpolation);
    if (flag < 0)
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
                const bool none = !std::isfinite(u) || !std::isfinite(v) || u == RemapNoSource ||
                                  v == RemapNoSource || std::fabs(u) > 1e7f || std::fabs(v) > 1e7f;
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
