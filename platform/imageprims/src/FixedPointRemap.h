#pragma once
// Resampling through OpenCV's fixed-point remap with positions worked out
// in doubles by the caller. OpenCV's own warp splits every position into a
// per-column and a per-row part and rounds each, so the same output pixel
// can land on another 1/32 step when the region or the buffer origin moves;
// here each position is rounded once, from its exact value, so a piece of a
// tiled image resamples exactly as the whole buffer does.

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ImagePrims {
namespace detail {

constexpr int kRemapFraction = cv::INTER_TAB_SIZE;  // steps per pixel (32)

// floor(t) for t well inside int's range. The compiler's own floor costs a
// dozen instructions per position, which showed in every remap.
inline int floorToInt(double t)
{
    const int i = static_cast<int>(t);
    return i - (t < i ? 1 : 0);
}

// A position in 1/32 steps, rounded half up; far positions are held where
// no pixel is (the remap then replicates or skips them).
inline int remapFixed(double u)
{
    const double t = u * kRemapFraction + 0.5;
    constexpr double kLimit = 30000.0 * kRemapFraction;
    if (!(t > -kLimit))
        return static_cast<int>(-kLimit);
    if (!(t < kLimit))
        return static_cast<int>(kLimit);
    return floorToInt(t);
}

// A position this close below a pixel edge counts as on it, so that an edge
// the arithmetic misses by a rounding still belongs to the pixel after it.
constexpr double kRemapEdge = 1e-9;

// The index of the pixel nearest to u (centres on whole numbers), half up.
inline int remapNearest(double u)
{
    const double t = u + 0.5 + kRemapEdge;
    if (!(t > -30000.0))
        return -30000;
    if (!(t < 30000.0))
        return 30000;
    return floorToInt(t);
}

// Rows of output per band of maps.
constexpr int kRemapBand = 32;

// One band's positions: whole pixels (x, y) and, but for nearest, the
// 1/32 fractions as OpenCV's interpolation tables index them.
struct RemapBandMaps {
    RemapBandMaps(int rows, int cols, bool nearest) : xy(rows, cols, CV_16SC2)
    {
        if (!nearest)
            fractions.create(rows, cols, CV_16UC1);
    }
    cv::Mat xy;
    cv::Mat fractions;
};

// Rows j0 to j0 + rows of out through the band's maps (fractions empty for nearest).
inline void remapBand(const cv::Mat& in, cv::Mat& out, int j0, int rows, const cv::Mat& xy, const cv::Mat& fractions,
                      int cvInterpolation, int border)
{
    cv::Mat part = out.rowRange(j0, j0 + rows);
    const cv::Mat maps = xy.rowRange(0, rows);
    if (fractions.empty())
        cv::remap(in, part, maps, cv::noArray(), cvInterpolation, border);
    else
        cv::remap(in, part, maps, fractions.rowRange(0, rows), cvInterpolation, border);
}

// out(i, j) = in(position(i, j)) for out's pixels, in bands of rows.
// position(i, j, u, v) gives the source position of out's pixel (i, j) in
// in's pixel coordinates (centres on whole numbers). cvInterpolation is
// cv::INTER_NEAREST, INTER_LINEAR or INTER_CUBIC.
template <class PositionFn>
void remapFixedPoint(const cv::Mat& in, cv::Mat& out, int cvInterpolation, int border, PositionFn&& position)
{
    const bool nearest = cvInterpolation == cv::INTER_NEAREST;
    RemapBandMaps maps(std::min(kRemapBand, out.rows), out.cols, nearest);
    cv::Mat& xy = maps.xy;
    cv::Mat& fractions = maps.fractions;
    for (int j0 = 0; j0 < out.rows; j0 += kRemapBand) {
        const int rows = std::min(kRemapBand, out.rows - j0);
        for (int j = 0; j < rows; ++j) {
            auto* p = xy.ptr<std::int16_t>(j);
            auto* f = nearest ? nullptr : fractions.ptr<std::uint16_t>(j);
            for (int i = 0; i < out.cols; ++i) {
                double u = 0;
                double v = 0;
                position(i, j0 + j, u, v);
                if (nearest) {
                    p[2 * i] = static_cast<std::int16_t>(remapNearest(u));
                    p[2 * i + 1] = static_cast<std::int16_t>(remapNearest(v));
                } else {
                    const int x = remapFixed(u);
                    const int y = remapFixed(v);
                    // Arithmetic shifts and masks keep negative positions right.
                    p[2 * i] = static_cast<std::int16_t>(x >> cv::INTER_BITS);
                    p[2 * i + 1] = static_cast<std::int16_t>(y >> cv::INTER_BITS);
                    f[i] = static_cast<std::uint16_t>((y & (kRemapFraction - 1)) * kRemapFraction +
                                                      (x & (kRemapFraction - 1)));
                }
            }
        }
        remapBand(in, out, j0, rows, xy, fractions, cvInterpolation, border);
    }
}

// Positions of an affine map, u = ((ux[i] + uy[j]) + u0) - ox and likewise v,
// two at a time: the same additions in the same order, then the same clamps
// and floors as remapFixed and remapNearest (max takes the limit for NaN).
inline void remapFixedPointAffine(const cv::Mat& in, cv::Mat& out, int cvInterpolation, int border,
                                  const std::vector<double>& ux, const std::vector<double>& vx,
                                  const std::vector<double>& uy, const std::vector<double>& vy, double u0, double v0,
                                  double ox, double oy)
{
    const bool nearest = cvInterpolation == cv::INTER_NEAREST;
    RemapBandMaps maps(std::min(kRemapBand, out.rows), out.cols, nearest);
    cv::Mat& xy = maps.xy;
    cv::Mat& fractions = maps.fractions;
    const double scale = nearest ? 1.0 : static_cast<double>(kRemapFraction);
    const double limit = nearest ? 30000.0 : 30000.0 * kRemapFraction;
    for (int j0 = 0; j0 < out.rows; j0 += kRemapBand) {
        const int rows = std::min(kRemapBand, out.rows - j0);
        for (int j = 0; j < rows; ++j) {
            auto* p = xy.ptr<std::int16_t>(j);
            auto* f = nearest ? nullptr : fractions.ptr<std::uint16_t>(j);
            const double uj = uy[static_cast<size_t>(j0 + j)];
            const double vj = vy[static_cast<size_t>(j0 + j)];
            int i = 0;
#if CV_SIMD128_64F
            const cv::v_float64x2 vuj = cv::v_setall_f64(uj);
            const cv::v_float64x2 vvj = cv::v_setall_f64(vj);
            const cv::v_float64x2 vu0 = cv::v_setall_f64(u0);
            const cv::v_float64x2 vv0 = cv::v_setall_f64(v0);
            const cv::v_float64x2 vox = cv::v_setall_f64(ox);
            const cv::v_float64x2 voy = cv::v_setall_f64(oy);
            const cv::v_float64x2 half = cv::v_setall_f64(0.5);
            const cv::v_float64x2 edge = cv::v_setall_f64(kRemapEdge);
            const cv::v_float64x2 vscale = cv::v_setall_f64(scale);
            const cv::v_float64x2 high = cv::v_setall_f64(limit);
            const cv::v_float64x2 low = cv::v_setall_f64(-limit);
            for (; i + 2 <= out.cols; i += 2) {
                cv::v_float64x2 u = cv::v_load(ux.data() + i) + vuj + vu0 - vox;
                cv::v_float64x2 v = cv::v_load(vx.data() + i) + vvj + vv0 - voy;
                if (nearest) {
                    u = u + half + edge;
                    v = v + half + edge;
                } else {
                    u = u * vscale + half;
                    v = v * vscale + half;
                }
                int a[4];
                int b[4];
                cv::v_store(a, cv::v_floor(cv::v_min(cv::v_max(u, low), high)));
                cv::v_store(b, cv::v_floor(cv::v_min(cv::v_max(v, low), high)));
                for (int k = 0; k < 2; ++k) {
                    if (nearest) {
                        p[2 * (i + k)] = static_cast<std::int16_t>(a[k]);
                        p[2 * (i + k) + 1] = static_cast<std::int16_t>(b[k]);
                    } else {
                        p[2 * (i + k)] = static_cast<std::int16_t>(a[k] >> cv::INTER_BITS);
                        p[2 * (i + k) + 1] = static_cast<std::int16_t>(b[k] >> cv::INTER_BITS);
                        f[i + k] = static_cast<std::uint16_t>((b[k] & (kRemapFraction - 1)) * kRemapFraction +
                                                              (a[k] & (kRemapFraction - 1)));
                    }
                }
            }
#endif
            for (; i < out.cols; ++i) {
                const double u = ux[static_cast<size_t>(i)] + uj + u0 - ox;
                const double v = vx[static_cast<size_t>(i)] + vj + v0 - oy;
                if (nearest) {
                    p[2 * i] = static_cast<std::int16_t>(remapNearest(u));
                    p[2 * i + 1] = static_cast<std::int16_t>(remapNearest(v));
                } else {
                    const int x = remapFixed(u);
                    const int y = remapFixed(v);
                    p[2 * i] = static_cast<std::int16_t>(x >> cv::INTER_BITS);
                    p[2 * i + 1] = static_cast<std::int16_t>(y >> cv::INTER_BITS);
                    f[i] = static_cast<std::uint16_t>((y & (kRemapFraction - 1)) * kRemapFraction +
                                                      (x & (kRemapFraction - 1)));
                }
            }
        }
        remapBand(in, out, j0, rows, xy, fractions, cvInterpolation, border);
    }
}

// The same for positions that split by axis (u from the column, v from the
// row), each rounded once per column and per row.
inline void remapFixedPointSeparable(const cv::Mat& in, cv::Mat& out, int cvInterpolation, int border,
                                     const std::vector<double>& us, const std::vector<double>& vs)
{
    const bool nearest = cvInterpolation == cv::INTER_NEAREST;
    std::vector<int> xs(us.size());
    std::vector<int> ys(vs.size());
    for (size_t i = 0; i < us.size(); ++i)
        xs[i] = nearest ? remapNearest(us[i]) : remapFixed(us[i]);
    for (size_t j = 0; j < vs.size(); ++j)
        ys[j] = nearest ? remapNearest(vs[j]) : remapFixed(vs[j]);
    if (nearest && border == cv::BORDER_TRANSPARENT) {
        // What the remap does with these maps: a pixel whose position lies in
        // the source is copied, any other is left as it is.
        const size_t bytes = in.elemSize();
        for (int j = 0; j < out.rows; ++j) {
            const int y = ys[static_cast<size_t>(j)];
            if (y < 0 || y >= in.rows)
                continue;
            const std::uint8_t* from = in.ptr<std::uint8_t>(y);
            std::uint8_t* to = out.ptr<std::uint8_t>(j);
            for (int i = 0; i < out.cols; ++i) {
                const int x = xs[static_cast<size_t>(i)];
                if (x < 0 || x >= in.cols)
                    continue;
                if (bytes == 1)
                    to[i] = from[x];
                else
                    std::memcpy(to + i * bytes, from + x * bytes, bytes);
            }
        }
        return;
    }
    RemapBandMaps maps(std::min(kRemapBand, out.rows), out.cols, nearest);
    cv::Mat& xy = maps.xy;
    cv::Mat& fractions = maps.fractions;
    for (int j0 = 0; j0 < out.rows; j0 += kRemapBand) {
        const int rows = std::min(kRemapBand, out.rows - j0);
        for (int j = 0; j < rows; ++j) {
            auto* p = xy.ptr<std::int16_t>(j);
            const int y = ys[static_cast<size_t>(j0 + j)];
            const auto iy = static_cast<std::int16_t>(nearest ? y : y >> cv::INTER_BITS);
            if (nearest) {
                for (int i = 0; i < out.cols; ++i) {
                    p[2 * i] = static_cast<std::int16_t>(xs[static_cast<size_t>(i)]);
                    p[2 * i + 1] = iy;
                }
                continue;
            }
            auto* f = fractions.ptr<std::uint16_t>(j);
            const int fy = (y & (kRemapFraction - 1)) * kRemapFraction;
            for (int i = 0; i < out.cols; ++i) {
                const int x = xs[static_cast<size_t>(i)];
                p[2 * i] = static_cast<std::int16_t>(x >> cv::INTER_BITS);
                p[2 * i + 1] = iy;
                f[i] = static_cast<std::uint16_t>(fy + (x & (kRemapFraction - 1)));
            }
        }
        remapBand(in, out, j0, rows, xy, fractions, cvInterpolation, border);
    }
}

}  // namespace detail
}  // namespace ImagePrims
