#include "FixedGaussian.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define GPR_GAUSSIAN_AVX2 1
#endif

#include <cmath>
#include <cstring>

namespace {

#ifdef GPR_GAUSSIAN_AVX2
__attribute__((target("avx2"))) inline __m256i wide(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The same exact sums sixteen values at a time, for processors with AVX2.
// N > 0 fixes the tap count at compile time (the common small radii, whose
// loops then unroll with the weights in registers); 0 takes n.
template <int N>
__attribute__((target("avx2"))) int rowAvx2(const std::uint16_t* taps, int n, const std::uint8_t* in, int count,
                                            int channels, std::uint16_t* out)
{
    int b = 0;
    if (N > 0) {
        // The taps are symmetric: the pixel pairs one tap weighs are added
        // first. Sums wrap in 16 bits, and the exact total fits them.
        constexpr int R = N / 2;
        // Weights broadcast once: the stores may alias the taps, so read in
        // the loop they were loaded and broadcast again for every group.
        __m256i weights[R + 1];
        for (int i = 0; i <= R; ++i)
            weights[i] = _mm256_set1_epi16(static_cast<short>(taps[i]));
        for (; b + 32 <= count; b += 32) {
            const std::uint8_t* p = in + b;
            const __m256i wc = weights[R];
            __m256i lo = _mm256_mullo_epi16(wide(p + R * channels), wc);
            __m256i hi = _mm256_mullo_epi16(wide(p + R * channels + 16), wc);
#pragma GCC unroll 16
            for (int i = 0; i < R; ++i) {
                const __m256i w = weights[i];
                const std::uint8_t* l = p + i * channels;
                const std::uint8_t* r = p + (N - 1 - i) * channels;
                lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_add_epi16(wide(l), wide(r)), w));
                hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_add_epi16(wide(l + 16), wide(r + 16)), w));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b), lo);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b + 16), hi);
        }
        return b;
    }
    for (; b + 32 <= count; b += 32) {
        __m256i lo = _mm256_setzero_si256();
        __m256i hi = _mm256_setzero_si256();
        for (int i = 0; i < n; ++i) {
            const __m256i w = _mm256_set1_epi16(static_cast<short>(taps[i]));
            const std::uint8_t* p = in + b + i * channels;
            const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            const __m256i c = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
            lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(a, w));
            hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(c, w));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b), lo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b + 16), hi);
    }
    return b;
}

// A column group's sixteen sums as bytes, rounded from 16 fractional bits.
// The unpacks' order, per 128-bit lane, is undone by the packs.
__attribute__((target("avx2"))) inline void storeColumnGroup(__m256i lo, __m256i hi, std::uint8_t* out)
{
    lo = _mm256_srli_epi32(lo, 16);
    hi = _mm256_srli_epi32(hi, 16);
    const __m256i words = _mm256_packus_epi32(lo, hi);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
}

template <int N>
__attribute__((target("avx2"))) int columnAvx2(const std::uint16_t* taps, int n, const std::uint16_t* const* rows,
                                               int count, std::uint8_t* out)
{
    // Row-pass values less 2^15 fit signed words, so two taps go through
    // one multiply-add; the taps sum to 256, so 2^15 * 256 puts it back.
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i back = _mm256_set1_epi32((1 << 15) * 256 + (1 << 15));
    const __m256i zero = _mm256_setzero_si256();
    int b = 0;
    if (N > 0) {
        // Row pointers and weight pairs taken once: the stores may alias
        // them, so read in the loop they were loaded again for every group.
        constexpr int P = (N + 1) / 2;
        const std::uint16_t* at[N];
        __m256i weights[P];
        for (int i = 0; i < N; ++i)
            at[i] = rows[i];
        for (int k = 0; k < P; ++k)
            weights[k] = _mm256_set1_epi32(static_cast<int>(
                taps[2 * k] | (2 * k + 1 < N ? static_cast<unsigned>(taps[2 * k + 1]) << 16 : 0u)));
        for (; b + 16 <= count; b += 16) {
            __m256i lo = back;
            __m256i hi = back;
#pragma GCC unroll 16
            for (int k = 0; k < P; ++k) {
                const __m256i h0 =
                    _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at[2 * k] + b)), bias);
                const __m256i h1 =
                    2 * k + 1 < N
                        ? _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at[2 * k + 1] + b)), bias)
                        : zero;
                lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), weights[k]));
                hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), weights[k]));
            }
            storeColumnGroup(lo, hi, out + b);
        }
        return b;
    }
    for (; b + 16 <= count; b += 16) {
        __m256i lo = back;
        __m256i hi = back;
        int i = 0;
        for (; i + 2 <= n; i += 2) {
            const __m256i w = _mm256_set1_epi32(static_cast<int>(taps[i] | (static_cast<unsigned>(taps[i + 1]) << 16)));
            const __m256i h0 =
                _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[i] + b)), bias);
            const __m256i h1 =
                _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[i + 1] + b)), bias);
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), w));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), w));
        }
        if (i < n) {
            const __m256i w = _mm256_set1_epi32(static_cast<int>(taps[i]));
            const __m256i h = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[i] + b)), bias);
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(h, zero), w));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(h, zero), w));
        }
        storeColumnGroup(lo, hi, out + b);
    }
    return b;
}

// Output rows at strides, one dispatch for all: output row y's column pass
// runs over input rows y .. y + n - 1 at rowStride values apart.
template <int N>
__attribute__((target("avx2"))) int columnsAvx2(const std::uint16_t* taps, int n, const std::uint16_t* first,
                                                std::ptrdiff_t rowStride, int count, int rows, std::uint8_t* out,
                                                std::ptrdiff_t outStride)
{
    constexpr int kMost = 2 * 16 + 1;
    const std::uint16_t* at[kMost];
    int b = 0;
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < n; ++i)
            at[i] = first + (y + i) * rowStride;
        b = columnAvx2<N>(taps, n, at, count, out + y * outStride);
    }
    return b;
}

bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// Rows at strides, one dispatch for all: the groups each row's pass covers.
template <int N>
__attribute__((target("avx2"))) int rowsAvx2(const std::uint16_t* taps, int n, const std::uint8_t* in,
                                             std::ptrdiff_t inStride, int count, int rows, int channels,
                                             std::uint16_t* out, std::ptrdiff_t outStride)
{
    int b = 0;
    for (int k = 0; k < rows; ++k)
        b = rowAvx2<N>(taps, n, in + k * inStride, count, channels, out + k * outStride);
    return b;
}

int rowsAvx2Of(const std::uint16_t* taps, int n, const std::uint8_t* in, std::ptrdiff_t inStride, int count,
               int rows, int channels, std::uint16_t* out, std::ptrdiff_t outStride)
{
    switch (n) {
    case 3: return rowsAvx2<3>(taps, n, in, inStride, count, rows, channels, out, outStride);
    case 5: return rowsAvx2<5>(taps, n, in, inStride, count, rows, channels, out, outStride);
    case 7: return rowsAvx2<7>(taps, n, in, inStride, count, rows, channels, out, outStride);
    case 9: return rowsAvx2<9>(taps, n, in, inStride, count, rows, channels, out, outStride);
    case 11: return rowsAvx2<11>(taps, n, in, inStride, count, rows, channels, out, outStride);
    case 13: return rowsAvx2<13>(taps, n, in, inStride, count, rows, channels, out, outStride);
    default: return rowsAvx2<0>(taps, n, in, inStride, count, rows, channels, out, outStride);
    }
}

int columnsAvx2Of(const std::uint16_t* taps, int n, const std::uint16_t* first, std::ptrdiff_t rowStride, int count,
                  int rows, std::uint8_t* out, std::ptrdiff_t outStride)
{
    switch (n) {
    case 3: return columnsAvx2<3>(taps, n, first, rowStride, count, rows, out, outStride);
    case 5: return columnsAvx2<5>(taps, n, first, rowStride, count, rows, out, outStride);
    case 7: return columnsAvx2<7>(taps, n, first, rowStride, count, rows, out, outStride);
    case 9: return columnsAvx2<9>(taps, n, first, rowStride, count, rows, out, outStride);
    case 11: return columnsAvx2<11>(taps, n, first, rowStride, count, rows, out, outStride);
    case 13: return columnsAvx2<13>(taps, n, first, rowStride, count, rows, out, outStride);
    default: return columnsAvx2<0>(taps, n, first, rowStride, count, rows, out, outStride);
    }
}

int columnAvx2Of(const std::uint16_t* taps, int n, const std::uint16_t* const* rows, int count, std::uint8_t* out)
{
    switch (n) {
    case 3: return columnAvx2<3>(taps, n, rows, count, out);
    case 5: return columnAvx2<5>(taps, n, rows, count, out);
    case 7: return columnAvx2<7>(taps, n, rows, count, out);
    case 9: return columnAvx2<9>(taps, n, rows, count, out);
    case 11: return columnAvx2<11>(taps, n, rows, count, out);
    case 13: return columnAvx2<13>(taps, n, rows, count, out);
    default: return columnAvx2<0>(taps, n, rows, count, out);
    }
}
#endif

}  // namespace

CFixedGaussian8u::CFixedGaussian8u(int radius, double sigma)
{
    if (radius < 0 || radius > kMaxRadius)
        return;
    const int n = 2 * radius + 1;
    const cv::Mat k = cv::getGaussianKernel(n, sigma > 0 ? sigma : 0, CV_64F);
    m_taps.assign(static_cast<size_t>(n), 0);
    double error = 0;
    int sum = 0;
    for (int i = 0; i < radius; ++i) {
        const double adjusted = k.at<double>(i) * 256 + error;
        const double rounded = std::nearbyint(adjusted);  // ties to even, as softfloat rounds
        if (!(rounded >= 0 && rounded <= 256))
            return;
        error = adjusted - rounded;
        m_taps[static_cast<size_t>(i)] = m_taps[static_cast<size_t>(n - 1 - i)] = static_cast<std::uint16_t>(rounded);
        sum += static_cast<int>(rounded);
    }
    if (2 * sum > 256)
        return;
    m_taps[static_cast<size_t>(radius)] = static_cast<std::uint16_t>(256 - 2 * sum);
    m_valid = MatchesOpenCv(sigma);
}

void CFixedGaussian8u::Row(const std::uint8_t* in, int count, int channels, std::uint16_t* out) const
{
    Rows(in, 0, count, 1, channels, out, 0);
}

void CFixedGaussian8u::Rows(const std::uint8_t* in, std::ptrdiff_t inStride, int count, int rows, int channels,
                            std::uint16_t* out, std::ptrdiff_t outStride) const
{
    int b = 0;
#ifdef GPR_GAUSSIAN_AVX2
    if (haveAvx2())
        b = rowsAvx2Of(m_taps.data(), static_cast<int>(m_taps.size()), in, inStride, count, rows, channels, out,
                       outStride);
#endif
    if (b < count)
        for (int k = 0; k < rows; ++k)
            RowFrom(b, in + k * inStride, count, channels, out + k * outStride);
}

void CFixedGaussian8u::RowFrom(int b, const std::uint8_t* in, int count, int channels, std::uint16_t* out) const
{
    const int n = static_cast<int>(m_taps.size());
#if CV_SIMD128
    for (; b + 16 <= count; b += 16) {
        cv::v_uint16x8 lo = cv::v_setzero_u16();
        cv::v_uint16x8 hi = cv::v_setzero_u16();
        for (int i = 0; i < n; ++i) {
            const cv::v_uint16x8 w = cv::v_setall_u16(m_taps[static_cast<size_t>(i)]);
            const std::uint8_t* p = in + b + i * channels;
            lo += cv::v_mul_wrap(cv::v_load_expand(p), w);
            hi += cv::v_mul_wrap(cv::v_load_expand(p + 8), w);
        }
        cv::v_store(out + b, lo);
        cv::v_store(out + b + 8, hi);
    }
#endif
    for (; b < count; ++b) {
        unsigned s = 0;
        for (int i = 0; i < n; ++i)
            s += m_taps[static_cast<size_t>(i)] * static_cast<unsigned>(in[b + i * channels]);
        out[b] = static_cast<std::uint16_t>(s);
    }
}

void CFixedGaussian8u::Column(const std::uint16_t* const* rows, int count, std::uint8_t* out) const
{
    int b = 0;
#ifdef GPR_GAUSSIAN_AVX2
    if (haveAvx2())
        b = columnAvx2Of(m_taps.data(), static_cast<int>(m_taps.size()), rows, count, out);
#endif
    ColumnFrom(b, rows, count, out);
}

void CFixedGaussian8u::Columns(const std::uint16_t* first, std::ptrdiff_t rowStride, int count, int rows,
                               std::uint8_t* out, std::ptrdiff_t outStride) const
{
    const int n = static_cast<int>(m_taps.size());
    int b = 0;
#ifdef GPR_GAUSSIAN_AVX2
    if (haveAvx2())
        b = columnsAvx2Of(m_taps.data(), n, first, rowStride, count, rows, out, outStride);
#endif
    if (b >= count)
        return;
    std::vector<const std::uint16_t*> window(static_cast<size_t>(n));
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < n; ++i)
            window[static_cast<size_t>(i)] = first + (y + i) * rowStride;
        ColumnFrom(b, window.data(), count, out + y * outStride);
    }
}

void CFixedGaussian8u::ColumnFrom(int b, const std::uint16_t* const* rows, int count, std::uint8_t* out) const
{
    const int n = static_cast<int>(m_taps.size());
#if CV_SIMD128
    const cv::v_uint32x4 half = cv::v_setall_u32(1u << 15);
    for (; b + 8 <= count; b += 8) {
        cv::v_uint32x4 lo = cv::v_setzero_u32();
        cv::v_uint32x4 hi = cv::v_setzero_u32();
        for (int i = 0; i < n; ++i) {
            cv::v_uint32x4 a;
            cv::v_uint32x4 c;
            cv::v_mul_expand(cv::v_load(rows[i] + b), cv::v_setall_u16(m_taps[static_cast<size_t>(i)]), a, c);
            lo += a;
            hi += c;
        }
        cv::v_pack_store(out + b, cv::v_pack((lo + half) >> 16, (hi + half) >> 16));
    }
#endif
    for (; b < count; ++b) {
        std::uint32_t s = 0;
        for (int i = 0; i < n; ++i)
            s += static_cast<std::uint32_t>(m_taps[static_cast<size_t>(i)]) * rows[i][b];
        const std::uint32_t v = (s + (1u << 15)) >> 16;
        out[b] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
}

bool CFixedGaussian8u::MatchesOpenCv(double sigma) const
{
    // A probe with every byte value and sharp edges, zero outside.
    const int r = Radius();
    const int w = 2 * r + 37;
    const int h = 2 * r + 29;
    cv::Mat probe(h, w, CV_8U);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            probe.at<std::uint8_t>(y, x) =
                static_cast<std::uint8_t>(((x * 73 + y * 151) ^ (x * y * 29)) % 7 == 0 ? 255 : (x * 97 + y * 61) % 256);
    cv::Mat want;
    cv::GaussianBlur(probe, want, cv::Size(2 * r + 1, 2 * r + 1), sigma, 0, cv::BORDER_CONSTANT);
    cv::Mat padded;
    cv::copyMakeBorder(probe, padded, r, r, r, r, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    std::vector<std::uint16_t> rows(static_cast<size_t>(padded.rows) * w);
    for (int y = 0; y < padded.rows; ++y)
        Row(padded.ptr<std::uint8_t>(y), w, 1, rows.data() + static_cast<size_t>(y) * w);
    std::vector<const std::uint16_t*> window(m_taps.size());
    std::vector<std::uint8_t> got(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < window.size(); ++i)
            window[i] = rows.data() + (static_cast<size_t>(y) + i) * w;
        Column(window.data(), w, got.data());
        if (std::memcmp(got.data(), want.ptr<std::uint8_t>(y), static_cast<size_t>(w)) != 0)
            return false;
    }
    return true;
}
