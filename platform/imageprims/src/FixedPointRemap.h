#pragma once
// Resampling through OpenCV's fixed-point remap with positions worked out
// in doubles by the caller. OpenCV's own warp splits every position into a
// per-column and a per-row part and rounds each, so the same output pixel
// can land on another 1/32 step when the region or the buffer origin moves;
// here each position is rounded once, from its exact value, so a piece of a
// tiled image resamples exactly as the whole buffer does.

#include <opencv2/core/hal/intrin.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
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

// Map entry i of a position: the whole pixel (nearest, f null), or the
// whole pixel and the 1/32 fractions as OpenCV's interpolation tables index
// them. Arithmetic shifts and masks keep negative positions right.
inline void storePosition(std::int16_t* p, std::uint16_t* f, int i, double u, double v)
{
    if (!f) {
        p[2 * i] = static_cast<std::int16_t>(remapNearest(u));
        p[2 * i + 1] = static_cast<std::int16_t>(remapNearest(v));
        return;
    }
    const int x = remapFixed(u);
    const int y = remapFixed(v);
    p[2 * i] = static_cast<std::int16_t>(x >> cv::INTER_BITS);
    p[2 * i + 1] = static_cast<std::int16_t>(y >> cv::INTER_BITS);
    f[i] = static_cast<std::uint16_t>((y & (kRemapFraction - 1)) * kRemapFraction + (x & (kRemapFraction - 1)));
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
                storePosition(p, f, i, u, v);
            }
        }
        remapBand(in, out, j0, rows, xy, fractions, cvInterpolation, border);
    }
}

// Pixels of `bytes` bytes: 1, 2, 3 and 4 copied by value, others by memcpy.
template <size_t Bytes>
inline void copyPixel(std::uint8_t* to, const std::uint8_t* from)
{
    if constexpr (Bytes == 1)
        *to = *from;
    else
        std::memcpy(to, from, Bytes);
}

// What the remap does with nearest positions and a transparent border, for
// one row: a pixel whose position lies in the source is copied, any other
// is left as it is.
template <size_t Bytes>
void nearestTransparentRow(const std::uint8_t* base, size_t step, unsigned width, unsigned height, std::uint8_t* to,
                           const std::int16_t* p, int cols)
{
    for (int i = 0; i < cols; ++i) {
        const int x = p[2 * i];
        const int y = p[2 * i + 1];
        if (static_cast<unsigned>(x) < width && static_cast<unsigned>(y) < height)
            copyPixel<Bytes>(to + Bytes * static_cast<size_t>(i),
                             base + static_cast<size_t>(y) * step + static_cast<size_t>(x) * Bytes);
    }
}

inline void nearestTransparentRow(const cv::Mat& in, std::uint8_t* to, const std::int16_t* p, int cols)
{
    const auto width = static_cast<unsigned>(in.cols);
    const auto height = static_cast<unsigned>(in.rows);
    switch (in.elemSize()) {
    case 1: nearestTransparentRow<1>(in.data, in.step, width, height, to, p, cols); break;
    case 3: nearestTransparentRow<3>(in.data, in.step, width, height, to, p, cols); break;
    case 4: nearestTransparentRow<4>(in.data, in.step, width, height, to, p, cols); break;
    default:
        for (int i = 0; i < cols; ++i) {
            const int x = p[2 * i];
            const int y = p[2 * i + 1];
            if (static_cast<unsigned>(x) < width && static_cast<unsigned>(y) < height)
                std::memcpy(to + in.elemSize() * static_cast<size_t>(i), in.ptr<std::uint8_t>(y) + x * in.elemSize(),
                            in.elemSize());
        }
    }
}

// One row of an affine map's positions, u = ((ux[i] + uj) + u0) - ox and
// likewise v, worked out whole: the same additions in the same order, then
// the same clamps and floors as remapFixed and remapNearest.
inline void affineRowExact(std::int16_t* p, std::uint16_t* f, int from, int to, const double* ux, const double* vx,
                           double uj, double vj, double u0, double v0, double ox, double oy)
{
    for (int i = from; i < to; ++i)
        storePosition(p, f, i, ux[i] + uj + u0 - ox, vx[i] + vj + v0 - oy);
}

// The same positions in fixed point, 1/65536 pixel in 32 bits, summed from
// a rounded term per column and one per row: each term lies within half a
// unit of its double, so a sum lies within a unit and a little of the exact
// position (the doubles' own roundings are far below a unit). Only where a
// sum lies within kAffineMargin units of the edge of the step it is floored
// to (a whole pixel for nearest, 1/32 for the others) could the two floors
// differ; those positions are worked out whole. Adds wrap, and the sums
// that are used fit: rows whose positions reach kAffineFixedReach pixels
// are worked out whole.
constexpr double kAffineFixedScale = 65536.0;
constexpr int kAffineFixedPixelShift = 16;
constexpr int kAffineFixedStepShift = 16 - cv::INTER_BITS;
constexpr int kAffineMargin = 4;
constexpr double kAffineFixedReach = 29000.0;
// Terms whose scaled values stay exact to well below a unit.
constexpr double kAffineTermReach = 1073741824.0;  // 2^30 pixels

inline std::int32_t affineFixedTerm(double value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::llround(value * kAffineFixedScale)));
}

#if defined(__SSE2__)
// Eight positions from the fixed terms; false (nothing written) when one
// of them lies too close to the edge of its step.
inline bool affineEightFixed(std::int16_t* p, std::uint16_t* f, const std::int32_t* columnU,
                             const std::int32_t* columnV, __m128i ru, __m128i rv)
{
    const __m128i u0 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columnU)), ru);
    const __m128i u1 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columnU + 4)), ru);
    const __m128i v0 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columnV)), rv);
    const __m128i v1 = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columnV + 4)), rv);
    const int edgeShift = f ? kAffineFixedStepShift : kAffineFixedPixelShift;
    const __m128i mask = _mm_set1_epi32((1 << edgeShift) - 1);
    const __m128i margin = _mm_set1_epi32(kAffineMargin);
    const __m128i width = _mm_set1_epi32(2 * kAffineMargin);
    auto nearEdge = [&](__m128i t) { return _mm_cmplt_epi32(_mm_and_si128(_mm_add_epi32(t, margin), mask), width); };
    const __m128i near =
        _mm_or_si128(_mm_or_si128(nearEdge(u0), nearEdge(u1)), _mm_or_si128(nearEdge(v0), nearEdge(v1)));
    if (_mm_movemask_epi8(near))
        return false;
    const __m128i x = _mm_packs_epi32(_mm_srai_epi32(u0, kAffineFixedPixelShift), _mm_srai_epi32(u1, kAffineFixedPixelShift));
    const __m128i y = _mm_packs_epi32(_mm_srai_epi32(v0, kAffineFixedPixelShift), _mm_srai_epi32(v1, kAffineFixedPixelShift));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(x, y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_unpackhi_epi16(x, y));
    if (f) {
        const __m128i step = _mm_set1_epi32(kRemapFraction - 1);
        auto fraction = [&](__m128i tu, __m128i tv) {
            const __m128i fx = _mm_and_si128(_mm_srai_epi32(tu, kAffineFixedStepShift), step);
            const __m128i fy = _mm_and_si128(_mm_srai_epi32(tv, kAffineFixedStepShift), step);
            return _mm_or_si128(_mm_slli_epi32(fy, cv::INTER_BITS), fx);
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f), _mm_packs_epi32(fraction(u0, v0), fraction(u1, v1)));
    }
    return true;
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define GPR_AFFINE_AVX2 1
inline bool affineHaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// affineEightFixed with 256-bit integers: the same sums, edges and floors.
__attribute__((target("avx2"))) inline bool affineEightFixedAvx2(std::int16_t* p, std::uint16_t* f,
                                                                  const std::int32_t* columnU,
                                                                  const std::int32_t* columnV, std::int32_t ru,
                                                                  std::int32_t rv)
{
    const __m256i u = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columnU)), _mm256_set1_epi32(ru));
    const __m256i v = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columnV)), _mm256_set1_epi32(rv));
    const int edgeShift = f ? kAffineFixedStepShift : kAffineFixedPixelShift;
    const __m256i mask = _mm256_set1_epi32((1 << edgeShift) - 1);
    const __m256i margin = _mm256_set1_epi32(kAffineMargin);
    const __m256i width = _mm256_set1_epi32(2 * kAffineMargin);
    const __m256i nearU = _mm256_cmpgt_epi32(width, _mm256_and_si256(_mm256_add_epi32(u, margin), mask));
    const __m256i nearV = _mm256_cmpgt_epi32(width, _mm256_and_si256(_mm256_add_epi32(v, margin), mask));
    if (!_mm256_testz_si256(_mm256_or_si256(nearU, nearV), _mm256_or_si256(nearU, nearV)))
        return false;
    // Within each 128-bit lane: x0..x3 y0..y3, interleaved into pairs.
    const __m256i packed =
        _mm256_packs_epi32(_mm256_srai_epi32(u, kAffineFixedPixelShift), _mm256_srai_epi32(v, kAffineFixedPixelShift));
    const __m256i pairs = _mm256_shuffle_epi8(
        packed, _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10, 11, 4, 5,
                                 12, 13, 6, 7, 14, 15));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), pairs);
    if (f) {
        const __m256i step = _mm256_set1_epi32(kRemapFraction - 1);
        const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(u, kAffineFixedStepShift), step);
        const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(v, kAffineFixedStepShift), step);
        const __m256i fraction = _mm256_or_si256(_mm256_slli_epi32(fy, cv::INTER_BITS), fx);
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(fraction, fraction), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f), _mm256_castsi256_si128(words));
    }
    return true;
}
#endif

// The affine warp's tiles of output: their maps stay in the core's own
// cache, and a turned image's tile reads a compact part of the source, as
// OpenCV's own warp tiles its output.
constexpr int kAffineTileRows = 32;
constexpr int kAffineTileColumns = 128;

// The remap of an affine map's positions (see affineRowExact), tile by tile.
inline void remapFixedPointAffine(const cv::Mat& in, cv::Mat& out, int cvInterpolation, int border,
                                  const std::vector<double>& ux, const std::vector<double>& vx,
                                  const std::vector<double>& uy, const std::vector<double>& vy, double u0, double v0,
                                  double ox, double oy)
{
    const bool nearest = cvInterpolation == cv::INTER_NEAREST;
    // Nearest with a transparent border copies each row as its positions are
    // made: whole rows, which measured faster than tiles.
    const bool nearestHere = nearest && border == cv::BORDER_TRANSPARENT;
    const int tileColumns = nearestHere ? std::max(1, out.cols) : std::min(kAffineTileColumns, std::max(1, out.cols));
    RemapBandMaps maps(std::min(kAffineTileRows, out.rows), tileColumns, nearest);
    cv::Mat& xy = maps.xy;
    cv::Mat& fractions = maps.fractions;
    // Half a step, so that floors of the sums round as the exact positions do.
    const double offset = nearest ? 0.5 * kAffineFixedScale : 0.5 * (kAffineFixedScale / kRemapFraction);
    bool fixedTerms = true;
    for (size_t i = 0; i < ux.size(); ++i)
        fixedTerms = fixedTerms && std::fabs(ux[i]) < kAffineTermReach && std::fabs(vx[i]) < kAffineTermReach;
    std::vector<std::int32_t> termU, termV;
    if (fixedTerms) {
        termU.resize(ux.size());
        termV.resize(vx.size());
        for (size_t i = 0; i < ux.size(); ++i) {
            termU[i] = affineFixedTerm(ux[i]);
            termV[i] = affineFixedTerm(vx[i]);
        }
    }
    const size_t pixelBytes = in.elemSize();
    for (int j0 = 0; j0 < out.rows; j0 += kAffineTileRows) {
        const int rows = std::min(kAffineTileRows, out.rows - j0);
        for (int i0 = 0; i0 < out.cols; i0 += tileColumns) {
            const int cols = std::min(tileColumns, out.cols - i0);
            const double* tux = ux.data() + i0;
            const double* tvx = vx.data() + i0;
            for (int j = 0; j < rows; ++j) {
                auto* p = xy.ptr<std::int16_t>(j);
                auto* f = nearest ? nullptr : fractions.ptr<std::uint16_t>(j);
                const double uj = uy[static_cast<size_t>(j0 + j)];
                const double vj = vy[static_cast<size_t>(j0 + j)];
                int i = 0;
#if defined(__SSE2__)
                // Positions are monotonic along a row, so the tile's ends bound them.
                const double ru = uj + u0 - ox;
                const double rv = vj + v0 - oy;
                const int last = cols - 1;
                const bool fixedRow = fixedTerms && std::fabs(ru) < kAffineTermReach &&
                                      std::fabs(rv) < kAffineTermReach &&
                                      std::fabs(tux[0] + uj + u0 - ox) < kAffineFixedReach &&
                                      std::fabs(tux[last] + uj + u0 - ox) < kAffineFixedReach &&
                                      std::fabs(tvx[0] + vj + v0 - oy) < kAffineFixedReach &&
                                      std::fabs(tvx[last] + vj + v0 - oy) < kAffineFixedReach;
                if (fixedRow) {
                    const std::int32_t fixedU = affineFixedTerm(ru + offset / kAffineFixedScale);
                    const std::int32_t fixedV = affineFixedTerm(rv + offset / kAffineFixedScale);
                    const __m128i rowU = _mm_set1_epi32(fixedU);
                    const __m128i rowV = _mm_set1_epi32(fixedV);
                    const std::int32_t* tu = termU.data() + i0;
                    const std::int32_t* tv = termV.data() + i0;
#if defined(GPR_AFFINE_AVX2)
                    const bool wide = affineHaveAvx2();
#else
                    const bool wide = false;
#endif
                    for (; i + 8 <= cols; i += 8) {
#if defined(GPR_AFFINE_AVX2)
                        if (wide) {
                            if (!affineEightFixedAvx2(p + 2 * i, f ? f + i : nullptr, tu + i, tv + i, fixedU, fixedV))
                                affineRowExact(p, f, i, i + 8, tux, tvx, uj, vj, u0, v0, ox, oy);
                            continue;
                        }
#endif
                        if (!affineEightFixed(p + 2 * i, f ? f + i : nullptr, tu + i, tv + i, rowU, rowV))
                            affineRowExact(p, f, i, i + 8, tux, tvx, uj, vj, u0, v0, ox, oy);
                    }
                }
#endif
                affineRowExact(p, f, i, cols, tux, tvx, uj, vj, u0, v0, ox, oy);
                if (nearestHere)
                    nearestTransparentRow(in, out.ptr<std::uint8_t>(j0 + j) + static_cast<size_t>(i0) * pixelBytes, p,
                                          cols);
            }
            if (nearestHere)
                continue;
            cv::Mat part = out(cv::Rect(i0, j0, cols, rows));
            const cv::Mat tileMaps = xy(cv::Rect(0, 0, cols, rows));
            if (nearest)
                cv::remap(in, part, tileMaps, cv::noArray(), cvInterpolation, border);
            else
                cv::remap(in, part, tileMaps, fractions(cv::Rect(0, 0, cols, rows)), cvInterpolation, border);
        }
    }
}

// Negative offsets are columns outside the source, skipped unless every
// column is inside.
template <size_t Bytes, bool EveryColumn>
void nearestRow(std::uint8_t* to, const std::uint8_t* from, const std::vector<int>& offsets)
{
    const int* o = offsets.data();
    const size_t n = offsets.size();
    for (size_t i = 0; i < n; ++i)
        if (EveryColumn || o[i] >= 0)
            copyPixel<Bytes>(to + i * Bytes, from + o[i]);
}

template <size_t Bytes>
void nearestRow(std::uint8_t* to, const std::uint8_t* from, const std::vector<int>& offsets, bool everyColumn)
{
    if (everyColumn)
        nearestRow<Bytes, true>(to, from, offsets);
    else
        nearestRow<Bytes, false>(to, from, offsets);
}

// What the remap does with nearest positions that split by axis (whole
// pixels, xs per column, ys per row): a position inside the source is
// copied; one outside is clamped to the edge (replicate) or leaves its
// pixel as it is. A row that reads the same source row as the row before,
// with every column written, is a copy of that row.
inline void nearestSeparable(const cv::Mat& in, cv::Mat& out, const std::vector<int>& xs, const std::vector<int>& ys,
                             bool replicate)
{
    const size_t bytes = in.elemSize();
    std::vector<int> offsets(xs.size());
    bool everyColumn = true;
    for (size_t i = 0; i < xs.size(); ++i) {
        int x = xs[i];
        if (replicate)
            x = std::min(std::max(x, 0), in.cols - 1);
        const bool inside = x >= 0 && x < in.cols;
        everyColumn = everyColumn && inside;
        offsets[i] = inside ? static_cast<int>(static_cast<size_t>(x) * bytes) : -1;
    }
    const size_t rowBytes = xs.size() * bytes;
    int lastRow = -1;
    for (int j = 0; j < out.rows; ++j) {
        int y = ys[static_cast<size_t>(j)];
        if (replicate)
            y = std::min(std::max(y, 0), in.rows - 1);
        if (y < 0 || y >= in.rows) {
            lastRow = -1;
            continue;
        }
        std::uint8_t* to = out.ptr<std::uint8_t>(j);
        if (everyColumn && y == lastRow) {
            std::memcpy(to, out.ptr<std::uint8_t>(j - 1), rowBytes);
            continue;
        }
        const std::uint8_t* from = in.ptr<std::uint8_t>(y);
        switch (bytes) {
        case 1: nearestRow<1>(to, from, offsets, everyColumn); break;
        case 2: nearestRow<2>(to, from, offsets, everyColumn); break;
        case 3: nearestRow<3>(to, from, offsets, everyColumn); break;
        case 4: nearestRow<4>(to, from, offsets, everyColumn); break;
        default:
            for (size_t i = 0; i < offsets.size(); ++i)
                if (offsets[i] >= 0)
                    std::memcpy(to + i * bytes, from + offsets[i], bytes);
        }
        lastRow = y;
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
    if (nearest && (border == cv::BORDER_TRANSPARENT || border == cv::BORDER_REPLICATE)) {
        nearestSeparable(in, out, xs, ys, border == cv::BORDER_REPLICATE);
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
