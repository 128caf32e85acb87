#pragma once
// 8-bit linear and bicubic resampling at positions that split by axis,
// giving the bytes OpenCV's fixed-point remap gives for the same 1/32
// positions (remapFixedPointSeparable) without a map entry per pixel.
//
// The remap weighs the taps with a 15-bit table indexed by the fractions
// (fx, fy). For linear its entries are exactly 32 (32 - fy) (32 - fx) and
// its neighbours, but for (0, 0), whose (32767, 0, 0, 1) gives the same
// byte as (32768, 0, 0, 0) on 8-bit values; so linear splits into a
// horizontal sum H = (32 - fx) p0 + fx p1 per source row and a vertical
// ((32 - fy) H0 + fy H1 + 512) >> 10. The bicubic entries are rounded
// products and do not split: that kernel sums the 16 taps with the table
// built as OpenCV builds it. Edges repeat (each tap index clamped), as the
// remap's replicated border does.

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ImagePrims {
namespace detail {

inline int clampTap(int k, int n) { return k < 0 ? 0 : (k >= n ? n - 1 : k); }

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GPR_RESIZE_SHUFFLE 1
inline bool resizeHaveSsse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}
#endif

// Outputs whose taps all lie in 16 bytes from a base: one load, one byte
// shuffle into tap pairs and one multiply-add per group, the shuffle and
// the weights worked out once for every row. A group that does not fit
// (or would read past the row) is summed one output at a time.
struct ResizePairPlan {
    int group = 0;               // outputs per group
    std::vector<int> base;       // per group: first element read, or -1
    std::vector<std::uint8_t> shuffle;  // per group: 16 byte indices
    std::vector<std::int8_t> weights;   // per group: 16 signed byte weights (bytes plan)
    std::vector<size_t> unplanned;      // the groups that did not fit
};

// Byte rows (the horizontal sums of an enlargement): 8 outputs per group,
// each output's two taps side by side for a multiply-add of bytes.
inline ResizePairPlan resizeBytePlan(const std::vector<int>& left, const std::vector<int>& right,
                                     const std::vector<std::int16_t>& fraction, int rowBytes)
{
    ResizePairPlan plan;
    plan.group = 8;
    const size_t n = left.size();
    const size_t groups = n / 8;
    plan.base.assign(groups, -1);
    plan.shuffle.assign(groups * 16, 0);
    plan.weights.assign(groups * 16, 0);
    for (size_t g = 0; g < groups; ++g) {
        // At the row's end the 16 bytes end with it.
        const int b = std::min(left[g * 8], rowBytes - 16);
        bool fits = b >= 0;
        for (size_t a = 0; fits && a < 8; ++a) {
            const int l = left[g * 8 + a] - b;
            const int r = right[g * 8 + a] - b;
            fits = l >= 0 && l < 16 && r >= 0 && r < 16;
            if (fits) {
                plan.shuffle[g * 16 + 2 * a] = static_cast<std::uint8_t>(l);
                plan.shuffle[g * 16 + 2 * a + 1] = static_cast<std::uint8_t>(r);
                plan.weights[g * 16 + 2 * a] = static_cast<std::int8_t>(cv::INTER_TAB_SIZE - fraction[g * 8 + a]);
                plan.weights[g * 16 + 2 * a + 1] = static_cast<std::int8_t>(fraction[g * 8 + a]);
            }
        }
        if (fits)
            plan.base[g] = b;
        else
            plan.unplanned.push_back(g);
    }
    return plan;
}

// 16-bit rows (the blend of a reduction): 4 outputs per group, the pairs of
// 16-bit taps arranged for a multiply-add of words.
inline ResizePairPlan resizeWordPlan(const std::vector<int>& left, const std::vector<int>& right, int rowWords)
{
    ResizePairPlan plan;
    plan.group = 4;
    const size_t n = left.size();
    const size_t groups = n / 4;
    plan.base.assign(groups, -1);
    plan.shuffle.assign(groups * 16, 0);
    for (size_t g = 0; g < groups; ++g) {
        const int b = std::min(left[g * 4], rowWords - 8);
        bool fits = b >= 0;
        for (size_t a = 0; fits && a < 4; ++a) {
            const int l = left[g * 4 + a] - b;
            const int r = right[g * 4 + a] - b;
            fits = l >= 0 && l < 8 && r >= 0 && r < 8;
            if (fits) {
                std::uint8_t* c = &plan.shuffle[g * 16 + 4 * a];
                c[0] = static_cast<std::uint8_t>(2 * l);
                c[1] = static_cast<std::uint8_t>(2 * l + 1);
                c[2] = static_cast<std::uint8_t>(2 * r);
                c[3] = static_cast<std::uint8_t>(2 * r + 1);
            }
        }
        if (fits)
            plan.base[g] = b;
        else
            plan.unplanned.push_back(g);
    }
    return plan;
}

#ifdef GPR_RESIZE_SHUFFLE
// h[k] = (32 - f) p[left] + f p[right] for the planned groups; answers
// nothing, leaving the unplanned groups and the tail to the caller.
__attribute__((target("ssse3"))) inline void resizeByteGroups(const std::uint8_t* p, const ResizePairPlan& plan,
                                                              std::int16_t* h)
{
    const size_t groups = plan.base.size();
    for (size_t g = 0; g < groups; ++g) {
        const int b = plan.base[g];
        if (b < 0)
            continue;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b));
        const __m128i pairs =
            _mm_shuffle_epi8(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[g * 16])));
        const __m128i sums =
            _mm_maddubs_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.weights[g * 16])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h + g * 8), sums);
    }
}

// Both passes of a reduction at once for the planned groups: each source
// row's tap pairs summed as the horizontal pass sums them, then the two rows
// weighed as the vertical pass weighs them. The exact sums are those of the
// blend-then-sample order, so the bytes are too.
__attribute__((target("ssse3"))) inline void resizeByteGroupsTwoRows(const std::uint8_t* p0, const std::uint8_t* p1,
                                                                     int fy, const ResizePairPlan& plan,
                                                                     std::uint8_t* o, size_t first = 0)
{
    const size_t groups = plan.base.size();
    const __m128i half = _mm_set1_epi32(512);
    const __m128i wy = _mm_set1_epi32(static_cast<int>(static_cast<unsigned>(cv::INTER_TAB_SIZE - fy) |
                                                       (static_cast<unsigned>(fy) << 16)));
    for (size_t g = first; g < groups; ++g) {
        const int b = plan.base[g];
        if (b < 0)
            continue;
        const __m128i control = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[g * 16]));
        const __m128i wx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.weights[g * 16]));
        const __m128i h0 = _mm_maddubs_epi16(
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + b)), control), wx);
        const __m128i h1 = _mm_maddubs_epi16(
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + b)), control), wx);
        const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(h0, h1), wy), half), 10);
        const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(h0, h1), wy), half), 10);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + g * 8), _mm_packus_epi16(_mm_packs_epi32(lo, hi), lo));
    }
}

// The same two groups at a time, one per 128-bit lane, where AVX2 runs.
__attribute__((target("avx2"))) inline size_t resizeByteGroupsTwoRowsAvx2(const std::uint8_t* p0,
                                                                          const std::uint8_t* p1, int fy,
                                                                          const ResizePairPlan& plan,
                                                                          std::uint8_t* o)
{
    const size_t groups = plan.base.size();
    const __m256i half = _mm256_set1_epi32(512);
    const __m256i wy = _mm256_set1_epi32(static_cast<int>(static_cast<unsigned>(cv::INTER_TAB_SIZE - fy) |
                                                          (static_cast<unsigned>(fy) << 16)));
    size_t g = 0;
    for (; g + 2 <= groups; g += 2) {
        const int b0 = plan.base[g];
        const int b1 = plan.base[g + 1];
        if (b0 < 0 || b1 < 0)
            break;
        // Each lane's group from its own base.
        const __m256i r0 = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + b0))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + b1)), 1);
        const __m256i r1 = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + b0))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + b1)), 1);
        const __m256i control = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&plan.shuffle[g * 16]));
        const __m256i wx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&plan.weights[g * 16]));
        const __m256i h0 = _mm256_maddubs_epi16(_mm256_shuffle_epi8(r0, control), wx);
        const __m256i h1 = _mm256_maddubs_epi16(_mm256_shuffle_epi8(r1, control), wx);
        const __m256i lo =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), wy), half), 10);
        const __m256i hi =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), wy), half), 10);
        const __m256i words = _mm256_packs_epi32(lo, hi);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + g * 8), _mm256_castsi256_si128(bytes));
    }
    return g;
}

inline bool resizeHaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

// o[k] = ((32 - f) v[left] + f v[right] + 512) >> 10 for the planned groups.
__attribute__((target("ssse3"))) inline void resizeWordGroups(const std::int16_t* v, const ResizePairPlan& plan,
                                                              const std::int16_t* pairWeights, std::uint8_t* o)
{
    const size_t groups = plan.base.size();
    const __m128i half = _mm_set1_epi32(512);
    for (size_t g = 0; g < groups; ++g) {
        const int b = plan.base[g];
        if (b < 0)
            continue;
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + b));
        const __m128i pairs =
            _mm_shuffle_epi8(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[g * 16])));
        const __m128i sums = _mm_srai_epi32(
            _mm_add_epi32(_mm_madd_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairWeights + g * 8))),
                          half),
            10);
        const __m128i narrow = _mm_packus_epi16(_mm_packs_epi32(sums, sums), _mm_setzero_si128());
        const std::uint32_t four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(narrow));
        std::memcpy(o + g * 4, &four, 4);
    }
}
#endif

inline void resizeLinear8u(const cv::Mat& in, cv::Mat& out, const std::vector<int>& xs, const std::vector<int>& ys)
{
    const int cn = in.channels();
    const int n = out.cols * cn;
    constexpr int kFraction = cv::INTER_TAB_SIZE - 1;
    std::vector<int> left(static_cast<size_t>(n));
    std::vector<int> right(static_cast<size_t>(n));
    std::vector<std::int16_t> fraction(static_cast<size_t>(n));
    for (int i = 0; i < out.cols; ++i) {
        const int x = xs[static_cast<size_t>(i)];
        const int l = clampTap(x >> cv::INTER_BITS, in.cols) * cn;
        const int r = clampTap((x >> cv::INTER_BITS) + 1, in.cols) * cn;
        for (int c = 0; c < cn; ++c) {
            const size_t k = static_cast<size_t>(i) * cn + c;
            left[k] = l + c;
            right[k] = r + c;
            fraction[k] = static_cast<std::int16_t>(x & kFraction);
        }
    }
    const bool vertical = ys.size() > 1 && ys.back() - ys.front() >= static_cast<int>(ys.size() - 1) * cv::INTER_TAB_SIZE;
#ifdef GPR_RESIZE_SHUFFLE
    const bool shuffled = resizeHaveSsse3();
    // Enlargements: each source row's sums; reductions to half or more:
    // eight outputs' taps fit in 16 source bytes and both passes run per
    // group, without blending whole rows first.
    const ResizePairPlan bytePlan = shuffled ? resizeBytePlan(left, right, fraction, in.cols * cn) : ResizePairPlan{};
    const bool twoRows = shuffled && vertical && bytePlan.unplanned.empty();
#else
    constexpr bool twoRows = false;
#endif
    // Rows that share no source row (a reduction in y) otherwise blend the two
    // source rows first, over contiguous bytes, and then sample that blend once.
    const bool blended = vertical && !twoRows;
    // Two rows of horizontal sums, each tagged with its source row.
    const size_t sumCount = vertical ? 0 : static_cast<size_t>(n);
    std::array<std::vector<std::int16_t>, 2> sums{std::vector<std::int16_t>(sumCount),
                                                  std::vector<std::int16_t>(sumCount)};
    std::array<int, 2> tag{INT_MIN, INT_MIN};
    auto rowSums = [&](int sy, int keep) -> const std::int16_t* {
        for (size_t s = 0; s < 2; ++s)
            if (tag[s] == sy)
                return sums[s].data();
        const size_t slot = keep == 0 ? 1 : 0;
        const std::uint8_t* p = in.ptr<std::uint8_t>(sy);
        std::int16_t* h = sums[slot].data();
        size_t from = 0;
#ifdef GPR_RESIZE_SHUFFLE
        if (shuffled) {
            resizeByteGroups(p, bytePlan, h);
            from = bytePlan.base.size() * 8;
            for (const size_t g : bytePlan.unplanned)
                    for (size_t k = g * 8; k < g * 8 + 8; ++k) {
                        const int f = fraction[k];
                        h[k] = static_cast<std::int16_t>((cv::INTER_TAB_SIZE - f) * p[left[k]] + f * p[right[k]]);
                    }
        }
#endif
        for (size_t k = from; k < static_cast<size_t>(n); ++k) {
            const int f = fraction[k];
            h[k] = static_cast<std::int16_t>((cv::INTER_TAB_SIZE - f) * p[left[k]] + f * p[right[k]]);
        }
        tag[slot] = sy;
        return h;
    };
    auto slotOf = [&](const std::int16_t* h) { return h == sums[0].data() ? 0 : 1; };
    int low = 0;
    int high = 0;
    if (blended) {
        low = *std::min_element(left.begin(), left.end());
        high = *std::max_element(right.begin(), right.end()) + 1;
    }
    std::vector<std::int16_t> blend(blended ? static_cast<size_t>(high) : 0);
    // Per output: the weights of its two taps side by side.
    std::vector<std::int16_t> pairWeights(blended ? 2 * static_cast<size_t>(n) : 0);
    for (size_t k = 0; k < pairWeights.size() / 2; ++k) {
        pairWeights[2 * k] = static_cast<std::int16_t>(cv::INTER_TAB_SIZE - fraction[k]);
        pairWeights[2 * k + 1] = fraction[k];
    }
#ifdef GPR_RESIZE_SHUFFLE
    const ResizePairPlan wordPlan = shuffled && blended && cn == 1 ? resizeWordPlan(left, right, high) : ResizePairPlan{};
#endif
#if CV_SIMD128
    const cv::v_int32x4 half = cv::v_setall_s32(512);
#endif
    for (int j = 0; vertical && j < out.rows; ++j) {
        const int y = ys[static_cast<size_t>(j)];
        const int fy = y & kFraction;
        const std::uint8_t* p0 = in.ptr<std::uint8_t>(clampTap(y >> cv::INTER_BITS, in.rows));
        const std::uint8_t* p1 = in.ptr<std::uint8_t>(clampTap((y >> cv::INTER_BITS) + 1, in.rows));
#ifdef GPR_RESIZE_SHUFFLE
        if (twoRows) {
            std::uint8_t* o = out.ptr<std::uint8_t>(j);
            const size_t vectored = resizeHaveAvx2() ? resizeByteGroupsTwoRowsAvx2(p0, p1, fy, bytePlan, o) : 0;
            resizeByteGroupsTwoRows(p0, p1, fy, bytePlan, o, vectored);
            for (size_t k = bytePlan.base.size() * 8; k < static_cast<size_t>(n); ++k) {
                const int f = fraction[k];
                const int l = (cv::INTER_TAB_SIZE - fy) * p0[left[k]] + fy * p1[left[k]];
                const int r = (cv::INTER_TAB_SIZE - fy) * p0[right[k]] + fy * p1[right[k]];
                o[k] = static_cast<std::uint8_t>(((cv::INTER_TAB_SIZE - f) * l + f * r + 512) >> 10);
            }
            continue;
        }
#endif
        int x = low;
#if CV_SIMD128
        const cv::v_uint16x8 w0 = cv::v_setall_u16(static_cast<std::uint16_t>(cv::INTER_TAB_SIZE - fy));
        const cv::v_uint16x8 w1 = cv::v_setall_u16(static_cast<std::uint16_t>(fy));
        for (; x + 16 <= high; x += 16) {
            cv::v_uint16x8 a0;
            cv::v_uint16x8 a1;
            cv::v_uint16x8 b0;
            cv::v_uint16x8 b1;
            cv::v_expand(cv::v_load(p0 + x), a0, a1);
            cv::v_expand(cv::v_load(p1 + x), b0, b1);
            cv::v_store(blend.data() + x, cv::v_reinterpret_as_s16(cv::v_mul_wrap(a0, w0) + cv::v_mul_wrap(b0, w1)));
            cv::v_store(blend.data() + x + 8,
                        cv::v_reinterpret_as_s16(cv::v_mul_wrap(a1, w0) + cv::v_mul_wrap(b1, w1)));
        }
#endif
        for (; x < high; ++x)
            blend[static_cast<size_t>(x)] =
                static_cast<std::int16_t>((cv::INTER_TAB_SIZE - fy) * p0[x] + fy * p1[x]);
        std::uint8_t* o = out.ptr<std::uint8_t>(j);
        const std::int16_t* v = blend.data();
        size_t k = 0;
#ifdef GPR_RESIZE_SHUFFLE
        if (shuffled && cn == 1) {
            resizeWordGroups(v, wordPlan, pairWeights.data(), o);
            for (const size_t g : wordPlan.unplanned)
                    for (size_t a = g * 4; a < g * 4 + 4; ++a)
                        o[a] = static_cast<std::uint8_t>(
                            ((cv::INTER_TAB_SIZE - fraction[a]) * v[left[a]] + fraction[a] * v[right[a]] + 512) >> 10);
            k = wordPlan.base.size() * 4;
        }
#endif
#if CV_SIMD128
        // One channel with both taps side by side: each pair in one 32-bit
        // load against its weights, four outputs at a time.
        for (; cn == 1 && k + 4 <= static_cast<size_t>(n); k += 4) {
            if (right[k + 3] - left[k + 3] != 1 || right[k] - left[k] != 1 || right[k + 1] - left[k + 1] != 1 ||
                right[k + 2] - left[k + 2] != 1) {
                for (size_t a = k; a < k + 4; ++a)
                    o[a] = static_cast<std::uint8_t>(
                        ((cv::INTER_TAB_SIZE - fraction[a]) * v[left[a]] + fraction[a] * v[right[a]] + 512) >> 10);
                continue;
            }
            std::uint32_t q[4];
            for (size_t a = 0; a < 4; ++a)
                std::memcpy(&q[a], v + left[k + a], 4);
            const cv::v_int16x8 taps = cv::v_reinterpret_as_s16(cv::v_uint32x4(q[0], q[1], q[2], q[3]));
            const cv::v_int32x4 sum = (cv::v_dotprod(taps, cv::v_load(pairWeights.data() + 2 * k)) + half) >> 10;
            const cv::v_int16x8 packed = cv::v_pack(sum, sum);
            std::uint8_t bytes[16];
            cv::v_pack_u_store(bytes, packed);
            std::memcpy(o + k, bytes, 4);
        }
#endif
        for (; k < static_cast<size_t>(n); ++k) {
            const int f = fraction[k];
            o[k] = static_cast<std::uint8_t>(((cv::INTER_TAB_SIZE - f) * v[left[k]] + f * v[right[k]] + 512) >> 10);
        }
    }
    for (int j = 0; !vertical && j < out.rows; ++j) {
        const int y = ys[static_cast<size_t>(j)];
        const int fy = y & kFraction;
        const std::int16_t* h0 = rowSums(clampTap(y >> cv::INTER_BITS, in.rows), -1);
        const std::int16_t* h1 = fy == 0 ? h0 : rowSums(clampTap((y >> cv::INTER_BITS) + 1, in.rows), slotOf(h0));
        std::uint8_t* o = out.ptr<std::uint8_t>(j);
        int k = 0;
#if CV_SIMD128
        const cv::v_int16x8 w = cv::v_reinterpret_as_s16(
            cv::v_setall_u32(static_cast<unsigned>(cv::INTER_TAB_SIZE - fy) | (static_cast<unsigned>(fy) << 16)));
        const cv::v_int32x4 half = cv::v_setall_s32(512);
        for (; k + 8 <= n; k += 8) {
            cv::v_int16x8 lo;
            cv::v_int16x8 hi;
            cv::v_zip(cv::v_load(h0 + k), cv::v_load(h1 + k), lo, hi);
            const cv::v_int32x4 a = (cv::v_dotprod(lo, w) + half) >> 10;
            const cv::v_int32x4 b = (cv::v_dotprod(hi, w) + half) >> 10;
            cv::v_pack_u_store(o + k, cv::v_pack(a, b));
        }
#endif
        for (; k < n; ++k)
            o[k] = cv::saturate_cast<std::uint8_t>(((cv::INTER_TAB_SIZE - fy) * h0[k] + fy * h1[k] + 512) >> 10);
    }
}

// OpenCV's 15-bit bicubic remap table, entry fy * 32 + fx, taps row-major.
inline const std::vector<std::int16_t>& bicubicTable()
{
    static const std::vector<std::int16_t> table = [] {
        constexpr int size = cv::INTER_TAB_SIZE;
        constexpr int scale = 1 << 15;
        float oneD[size][4];
        for (int i = 0; i < size; ++i) {
            const float x = i * (1.f / size);
            const float A = -0.75f;
            float* c = oneD[i];
            c[0] = ((A * (x + 1) - 5 * A) * (x + 1) + 8 * A) * (x + 1) - 4 * A;
            c[1] = ((A + 2) * x - (A + 3)) * x * x + 1;
            c[2] = ((A + 2) * (1 - x) - (A + 3)) * (1 - x) * (1 - x) + 1;
            c[3] = 1.f - c[0] - c[1] - c[2];
        }
        std::vector<std::int16_t> t(static_cast<size_t>(size) * size * 16);
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) {
                std::int16_t* e = &t[(static_cast<size_t>(i) * size + j) * 16];
                int sum = 0;
                for (int k1 = 0; k1 < 4; ++k1)
                    for (int k2 = 0; k2 < 4; ++k2) {
                        const float v = oneD[i][k1] * oneD[j][k2];
                        e[k1 * 4 + k2] = cv::saturate_cast<std::int16_t>(v * scale);
                        sum += e[k1 * 4 + k2];
                    }
                if (sum == scale)
                    continue;
                // The rounding error goes to the largest (or smallest) of the centre four.
                int big = 2 * 4 + 2;
                int small = big;
                for (int k1 = 2; k1 < 4; ++k1)
                    for (int k2 = 2; k2 < 4; ++k2) {
                        const int k = k1 * 4 + k2;
                        if (e[k] < e[small])
                            small = k;
                        else if (e[k] > e[big])
                            big = k;
                    }
                const int diff = sum - scale;
                if (diff < 0)
                    e[big] = static_cast<std::int16_t>(e[big] - diff);
                else
                    e[small] = static_cast<std::int16_t>(e[small] - diff);
            }
        return t;
    }();
    return table;
}

#ifdef GPR_RESIZE_SHUFFLE
// One-channel bicubic, four outputs per group: per source row one 16-byte
// load shuffled into the four outputs' four taps, multiply-added with their
// table weights for that row (laid out per group once for each row
// fraction), the four rows' sums added.
struct CubicGroupPlan {
    std::vector<int> base;              // per group: first byte read, or -1
    std::vector<std::uint8_t> shuffle;  // per group: 16 byte indices
    std::vector<size_t> unplanned;
};

inline CubicGroupPlan cubicGroupPlan(const std::vector<std::array<int, 4>>& taps, int rowBytes)
{
    CubicGroupPlan plan;
    const size_t groups = taps.size() / 4;
    plan.base.assign(groups, -1);
    plan.shuffle.assign(groups * 16, 0);
    for (size_t g = 0; g < groups; ++g) {
        const int b = std::min(taps[g * 4][0], rowBytes - 16);
        bool fits = b >= 0;
        for (size_t a = 0; fits && a < 4; ++a)
            for (size_t k = 0; fits && k < 4; ++k) {
                const int d = taps[g * 4 + a][k] - b;
                fits = d >= 0 && d < 16;
                if (fits)
                    plan.shuffle[g * 16 + a * 4 + k] = static_cast<std::uint8_t>(d);
            }
        if (fits)
            plan.base[g] = b;
        else
            plan.unplanned.push_back(g);
    }
    return plan;
}

// The weights of one row fraction: per group, per source row, the four
// outputs' four taps (64 words a group).
inline void cubicGroupWeights(const std::int16_t* rowTable, const std::vector<int>& fx, size_t groups,
                              std::vector<std::int16_t>& weights)
{
    // The shuffled bytes split into even and odd ones (taps 0 and 2, taps 1
    // and 3 of each output): eight words of each, the weights in that order.
    weights.assign(groups * 64, 0);
    for (size_t g = 0; g < groups; ++g)
        for (size_t r = 0; r < 4; ++r)
            for (size_t a = 0; a < 4; ++a) {
                const std::int16_t* e = rowTable + static_cast<size_t>(fx[g * 4 + a]) * 16 + r * 4;
                std::int16_t* even = &weights[g * 64 + r * 16];
                std::int16_t* odd = even + 8;
                even[2 * a] = e[0];
                even[2 * a + 1] = e[2];
                odd[2 * a] = e[1];
                odd[2 * a + 1] = e[3];
            }
}

__attribute__((target("ssse3"))) inline void cubicGroups(const std::uint8_t* const rows[4], const CubicGroupPlan& plan,
                                                         const std::int16_t* weights, std::uint8_t* o)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << 14);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const size_t groups = plan.base.size();
    for (size_t g = 0; g < groups; ++g) {
        const int b = plan.base[g];
        if (b < 0)
            continue;
        const __m128i control = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffle[g * 16]));
        const std::int16_t* w = weights + g * 64;
        __m128i evens = zero;  // per output: taps 0 and 2 of every row
        __m128i odds = zero;   // per output: taps 1 and 3
        for (int r = 0; r < 4; ++r) {
            const __m128i bytes =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + b)), control);
            evens = _mm_add_epi32(evens, _mm_madd_epi16(_mm_and_si128(bytes, lowBytes),
                                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + r * 16))));
            odds = _mm_add_epi32(odds, _mm_madd_epi16(_mm_srli_epi16(bytes, 8),
                                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + r * 16 + 8))));
        }
        const __m128i sums = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(evens, odds), round), 15);
        const __m128i narrow = _mm_packus_epi16(_mm_packs_epi32(sums, sums), zero);
        const std::uint32_t four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(narrow));
        std::memcpy(o + g * 4, &four, 4);
    }
}
#endif

inline void resizeCubic8u(const cv::Mat& in, cv::Mat& out, const std::vector<int>& xs, const std::vector<int>& ys)
{
    const int cn = in.channels();
    constexpr int kFraction = cv::INTER_TAB_SIZE - 1;
    const std::int16_t* table = bicubicTable().data();
    // Per column: four tap offsets and the fraction.
    std::vector<std::array<int, 4>> taps(static_cast<size_t>(out.cols));
    std::vector<int> fx(static_cast<size_t>(out.cols));
    for (int i = 0; i < out.cols; ++i) {
        const int x = xs[static_cast<size_t>(i)];
        for (int a = 0; a < 4; ++a)
            taps[static_cast<size_t>(i)][static_cast<size_t>(a)] = clampTap((x >> cv::INTER_BITS) - 1 + a, in.cols) * cn;
        fx[static_cast<size_t>(i)] = x & kFraction;
    }
#ifdef GPR_RESIZE_SHUFFLE
    const bool grouped = cn == 1 && resizeHaveSsse3();
    const CubicGroupPlan plan = grouped ? cubicGroupPlan(taps, in.cols) : CubicGroupPlan{};
    // Group weights by row fraction, made when a row first needs them.
    std::array<std::vector<std::int16_t>, cv::INTER_TAB_SIZE> groupWeights;
#endif
    for (int j = 0; j < out.rows; ++j) {
        const int y = ys[static_cast<size_t>(j)];
        const std::uint8_t* r[4];
        for (int a = 0; a < 4; ++a)
            r[a] = in.ptr<std::uint8_t>(clampTap((y >> cv::INTER_BITS) - 1 + a, in.rows));
        const std::int16_t* rowTable = table + static_cast<size_t>(y & kFraction) * cv::INTER_TAB_SIZE * 16;
        std::uint8_t* o = out.ptr<std::uint8_t>(j);
        int start = 0;
        std::vector<char> done;
#ifdef GPR_RESIZE_SHUFFLE
        if (grouped && !plan.base.empty()) {
            std::vector<std::int16_t>& w = groupWeights[static_cast<size_t>(y & kFraction)];
            if (w.empty())
                cubicGroupWeights(rowTable, fx, plan.base.size(), w);
            cubicGroups(r, plan, w.data(), o);
            if (plan.unplanned.empty()) {
                start = static_cast<int>(plan.base.size() * 4);
            } else {
                done.assign(static_cast<size_t>(out.cols), 0);
                for (size_t g = 0; g < plan.base.size(); ++g)
                    if (plan.base[g] >= 0)
                        std::fill(done.begin() + static_cast<std::ptrdiff_t>(g * 4),
                                  done.begin() + static_cast<std::ptrdiff_t>(g * 4 + 4), 1);
            }
        }
#endif
#if CV_SIMD128
        // Four rows of four neighbouring bytes against the 16 weights: lane
        // sums of one output. Each row goes through a register: a store and
        // a wide reload would stall on forwarding.
        auto block = [&](int i) {
            const std::int16_t* w = rowTable + static_cast<size_t>(fx[static_cast<size_t>(i)]) * 16;
            const int t0 = taps[static_cast<size_t>(i)][0];
            std::uint32_t q0;
            std::uint32_t q1;
            std::uint32_t q2;
            std::uint32_t q3;
            std::memcpy(&q0, r[0] + t0, 4);
            std::memcpy(&q1, r[1] + t0, 4);
            std::memcpy(&q2, r[2] + t0, 4);
            std::memcpy(&q3, r[3] + t0, 4);
            const cv::v_uint32x4 lo(q0, q1, 0, 0);
            const cv::v_uint32x4 hi(q2, q3, 0, 0);
            const cv::v_uint8x16 bytes = cv::v_reinterpret_as_u8(cv::v_combine_low(lo, hi));
            cv::v_uint16x8 top;
            cv::v_uint16x8 bottom;
            cv::v_expand(bytes, top, bottom);
            return cv::v_dotprod(cv::v_reinterpret_as_s16(top), cv::v_load(w)) +
                   cv::v_dotprod(cv::v_reinterpret_as_s16(bottom), cv::v_load(w + 8));
        };
        auto side = [&](int i) {
            const std::array<int, 4>& t = taps[static_cast<size_t>(i)];
            return t[3] - t[0] == 3;
        };
        const cv::v_int32x4 round = cv::v_setall_s32(1 << 14);
#endif
        for (int i = start; i < out.cols; ++i) {
            if (!done.empty() && done[static_cast<size_t>(i)])
                continue;
            const std::int16_t* w = rowTable + static_cast<size_t>(fx[static_cast<size_t>(i)]) * 16;
            const std::array<int, 4>& t = taps[static_cast<size_t>(i)];
#if CV_SIMD128
            if (cn == 1 && i + 4 <= out.cols && side(i) && side(i + 1) && side(i + 2) && side(i + 3)) {
                // Four outputs: their lane sums transposed and added.
                cv::v_int32x4 a = block(i);
                cv::v_int32x4 b = block(i + 1);
                cv::v_int32x4 c = block(i + 2);
                cv::v_int32x4 d = block(i + 3);
                cv::v_int32x4 ta;
                cv::v_int32x4 tb;
                cv::v_int32x4 tc;
                cv::v_int32x4 td;
                cv::v_transpose4x4(a, b, c, d, ta, tb, tc, td);
                const cv::v_int32x4 sums = (ta + tb + tc + td + round) >> 15;
                const cv::v_int16x8 narrow = cv::v_pack(sums, sums);
                std::uint8_t bytes[8];
                cv::v_pack_u_store(bytes, narrow);
                std::memcpy(o + i, bytes, 4);
                i += 3;
                continue;
            }
            if (cn == 1 && side(i)) {
                o[i] = cv::saturate_cast<std::uint8_t>((cv::v_reduce_sum(block(i)) + (1 << 14)) >> 15);
                continue;
            }
#endif
            for (int c = 0; c < cn; ++c) {
                int sum = 0;
                for (int a = 0; a < 4; ++a) {
                    const std::uint8_t* p = r[a] + c;
                    sum += w[a * 4 + 0] * p[t[0]] + w[a * 4 + 1] * p[t[1]] + w[a * 4 + 2] * p[t[2]] +
                           w[a * 4 + 3] * p[t[3]];
                }
                o[static_cast<size_t>(i) * cn + c] = cv::saturate_cast<std::uint8_t>((sum + (1 << 14)) >> 15);
            }
        }
    }
}

}  // namespace detail
}  // namespace ImagePrims
