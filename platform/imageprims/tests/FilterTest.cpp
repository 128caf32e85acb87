// The fixed-kernel filter and the decimating column filter against sums
// worked out here.
#include <ImagePrims/ImagePrims.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace ImagePrims;

// Rounded half away from zero, as the filter states.
int roundedQuotient(long long n, long long d)
{
    // Negative quotients are mirrored before the floor, since floor(q + 0.5) alone would take -2.5
    // to -2. Here -5 / 2 gives -3 and 5 / 2 gives 3.
    const double q = double(n) / double(d);
    return int(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
}

TEST(Filter, TwoByTwoKernelWithAnchorAndDivisorOnOddSizes)
{
    // A 5 x 3 region at (1, 1) of a 7 x 5 buffer: the border around it is the
    // caller's. Kernel (1, 1, 1, 5) / 8, anchor (1, 1).
    const int bw = 7, bh = 5;
    std::vector<std::uint8_t> src(static_cast<size_t>(bw) * bh);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>((i * 53 + 7) % 256);
    // Takes buffer coordinates, not region coordinates, and widens to 64 bits so the sums below
    // are formed in long long.
    auto s = [&](int x, int y) { return (long long)src[static_cast<size_t>(y) * bw + x]; };
    const std::int32_t k[4] = {1, 1, 1, 5};
    std::vector<std::uint8_t> dst(5 * 3, 0);
    // The region starts at (1, 1) because the anchor makes the kernel reach one column left and
    // one row up; the buffer's first row and column supply those pixels.
    ASSERT_EQ(StsOk, filter({src.data(), bw, {bw, bh}}, {1, 1, 5, 3}, {dst.data(), 5, {5, 3}}, {0, 0, 5, 3}, k,
                            {2, 2}, {1, 1}, 8, {Depth::U8, 1}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Region to buffer coordinates. The kernel is applied rotated, so its last tap, 5,
            // weighs the upper left pixel. For the first output the pixels are 7, 60, 122 and 175:
            // 5 * 7 + 60 + 122 + 175 = 392, and 392 / 8 = 49.
            const int sx = x + 1, sy = y + 1;
            // Σ src(sx + i - 1, sy + j - 1) * k[(1 - j) * 2 + (1 - i)]
            const long long sum = 5 * s(sx - 1, sy - 1) + s(sx, sy - 1) + s(sx - 1, sy) + s(sx, sy);
            EXPECT_EQ(std::min(255, roundedQuotient(sum, 8)), dst[static_cast<size_t>(y) * 5 + x]) << x << "," << y;
        }
}

TEST(Filter, ThreeByThreeOnSixteenBitAndFloat)
{
    const int bw = 9, bh = 9;  // a 7 x 7 region at (1, 1)
    std::vector<std::int16_t> src(static_cast<size_t>(bw) * bh);
    std::vector<float> fsrc(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // The conversion to int comes before the subtraction because i is unsigned; without it
        // values under 1000 would wrap instead of going negative. The samples run from -1000 to
        // 1000.
        src[i] = static_cast<std::int16_t>(int((i * 7919) % 2001) - 1000);
        fsrc[i] = float(src[i]) * 0.5f;
    }
    // Not symmetric, so a kernel applied unrotated shows.
    const std::int32_t k[9] = {1, 2, 0, -3, 4, 1, 0, 2, -1};
    // The same taps as k, so one loop below can work out both expected sums. The float filter
    // takes no divisor, so its sum is compared undivided.
    const float fk[9] = {1, 2, 0, -3, 4, 1, 0, 2, -1};
    std::vector<std::int16_t> dst(49, 0);
    std::vector<float> fdst(49, 0);
    ASSERT_EQ(StsOk, filter({src.data(), bw * 2, {bw, bh}}, {1, 1, 7, 7}, {dst.data(), 14, {7, 7}}, {0, 0, 7, 7}, k,
                            {3, 3}, {1, 1}, 3, {Depth::S16, 1}));
    ASSERT_EQ(StsOk, filter32f({fsrc.data(), bw * 4, {bw, bh}}, {1, 1, 7, 7}, {fdst.data(), 28, {7, 7}},
                               {0, 0, 7, 7}, fk, {3, 3}, {1, 1}));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            long long sum = 0;
            double fsum = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    // The + 1 is the region's offset in the buffer and the - 1 is the anchor; they
                    // are written out separately to show where each comes from.
                    const size_t at = static_cast<size_t>(y + 1 + j - 1) * bw + (x + 1 + i - 1);
                    // Rotated by half a turn: the upper left pixel (i = j = 0) takes k[8] = -1 and
                    // the lower right one takes k[0] = 1.
                    const int kk = k[(2 - j) * 3 + (2 - i)];
                    sum += kk * src[at];
                    fsum += kk * double(fsrc[at]);
                }
            // The taps' magnitudes add up to 14, so the quotient stays within 14 * 1000 / 3, about
            // 4667, and the clamp does not come into play with this data.
            EXPECT_EQ(std::clamp(roundedQuotient(sum, 3), -32768, 32767), dst[static_cast<size_t>(y) * 7 + x]);
            EXPECT_FLOAT_EQ(float(fsum), fdst[static_cast<size_t>(y) * 7 + x]);
        }
}

// Each refused call differs from the accepted one at the end in a single respect, so the status
// can be put down to that one argument.
TEST(Filter, RefusesReachOutsideTheBufferAndOtherLayouts)
{
    std::vector<std::uint8_t> src(7 * 7 * 4, 9), dst(7 * 7 * 4, 77);
    const std::int32_t k[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const SrcView s{src.data(), 7, {7, 7}};
    const DstView d{dst.data(), 7, {7, 7}};
    // The region covers the whole buffer, so a 3 x 3 kernel anchored at its centre would need row
    // and column -1.
    EXPECT_EQ(StsBadArg, filter(s, {0, 0, 7, 7}, d, {0, 0, 7, 7}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    // A zero divisor is refused as a bad argument rather than divided by.
    EXPECT_EQ(StsBadArg, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 0, {Depth::U8, 1}));
    // Source and destination regions must have the same size; here the heights are 5 and 4.
    EXPECT_EQ(StsBadArg, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 4}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    // Float data has its own entry point, filter32f, so this layout is refused here, as is 16-bit
    // with three channels below.
    EXPECT_EQ(StsUnsupported, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::F32, 1}));
    EXPECT_EQ(StsUnsupported, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::S16, 3}));
    EXPECT_EQ(StsNullPtr, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, nullptr, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    // Has to run before the accepted call, which writes into the same dst.
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == 77; }));
    // The whole region with its border inside the buffer is fine.
    EXPECT_EQ(StsOk, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    // Nine taps of 1 over a constant 9 sum to 81, and 81 / 9 gives back 9.
    EXPECT_EQ(9, dst[0]);
}

// The expected result takes columns 0, 2, 4, ... unfiltered and weighs three rows around rows 0,
// 2, 4, ... with 1, 4, 1.
TEST(DecimateColumn, OneFourOneOverSixOnOddSizes)
{
    struct Case {
        const char* name;
        int w, h, channels;
    };
    for (const Case c : {Case{"7x7 grey", 7, 7, 1}, Case{"5x3 rgb", 5, 3, 3}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> src(static_cast<size_t>(c.w) * c.h * c.channels);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<std::uint8_t>((i * 97 + 3) % 256);
        // Halves are rounded up, so the last odd row and column still produce output: 7 gives 4, 5
        // gives 3 and 3 gives 2.
        const int ow = (c.w + 1) / 2, oh = (c.h + 1) / 2;
        std::vector<std::uint8_t> dst(static_cast<size_t>(ow) * oh * c.channels, 0);
        const std::int16_t taps[3] = {1, 4, 1};
        ASSERT_EQ(StsOk, decimateColumn3({src.data(), c.w * c.channels, {c.w, c.h}}, {0, 0, c.w, c.h},
                                         {dst.data(), ow * c.channels, {ow, oh}}, {0, 0}, taps, 2,
                                         {Depth::U8, c.channels}));
        // Rows beyond the image repeat the edge row. Columns need no clamp because both widths are
        // odd: the last column read, 2 * (ow - 1), is exactly w - 1.
        auto s = [&](int x, int y, int ch) {
            y = std::clamp(y, 0, c.h - 1);
            return int(src[(static_cast<size_t>(y) * c.w + x) * c.channels + ch]);
        };
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                for (int ch = 0; ch < c.channels; ++ch) {
                    // At the first grey pixel the row above is row 0 again, so the samples are 3,
                    // 3 and 170 and n = 3 + 12 + 170 = 185.
                    const int n = s(2 * x, 2 * y - 1, ch) + 4 * s(2 * x, 2 * y, ch) + s(2 * x, 2 * y + 1, ch);
                    // n / 6 rounded to nearest with halves up, in integers: n = 185 gives 376 / 12
                    // = 31, and a tie such as n = 9 gives 24 / 12 = 2. The integer taps are thus
                    // divided by their sum.
                    EXPECT_EQ((2 * n + 6) / 12, dst[(static_cast<size_t>(y) * ow + x) * c.channels + ch])
                        << x << "," << y << " channel " << ch;
                }
    }
    // Float taps as they are.
    std::vector<float> f(7 * 7);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = float(i % 11) - 2.0f;
    std::vector<float> fd(16, 0);
    // These taps already sum to about 1, since the float version applies them without dividing.
    const float ft[3] = {1.0f / 6, 4.0f / 6, 1.0f / 6};
    ASSERT_EQ(StsOk, decimateColumn3_32f({f.data(), 28, {7, 7}}, {0, 0, 7, 7}, {fd.data(), 16, {4, 4}}, {0, 0}, ft, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            auto s = [&](int yy) { return f[static_cast<size_t>(std::clamp(yy, 0, 6)) * 7 + 2 * x]; };
            EXPECT_FLOAT_EQ(ft[0] * s(2 * y - 1) + ft[1] * s(2 * y) + ft[2] * s(2 * y + 1), fd[static_cast<size_t>(y) * 4 + x]);
        }
    // 8-bit with four channels is not among its layouts; the output must fit.
    std::vector<std::uint8_t> src(7 * 7 * 4, 5), dst(4 * 4 * 4, 77);
    const std::int16_t taps[3] = {1, 4, 1};
    EXPECT_EQ(StsUnsupported, decimateColumn3({src.data(), 28, {7, 7}}, {0, 0, 7, 7}, {dst.data(), 16, {4, 4}},
                                              {0, 0}, taps, 2, {Depth::U8, 4}));
    // With its origin at column 1, an output four wide would need column 4 of a destination that
    // ends at column 3.
    EXPECT_EQ(StsBadArg, decimateColumn3({src.data(), 7, {7, 7}}, {0, 0, 7, 7}, {dst.data(), 4, {4, 4}}, {1, 0},
                                         taps, 2, {Depth::U8, 1}));
    EXPECT_EQ(StsNullPtr, decimateColumn3({src.data(), 7, {7, 7}}, {0, 0, 7, 7}, {dst.data(), 4, {4, 4}}, {0, 0},
                                          nullptr, 2, {Depth::U8, 1}));
    // Covers the three refused calls above together: none of them may have touched dst.
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == 77; }));
}

// The integer filter as it was before it summed in integers, kept as the
// reference: the window converted to doubles, OpenCV's correlation with the
// rotated kernel, each sum rounded and divided half away from zero.
template <class T>
std::vector<T> previousIntegerFilter(const std::vector<T>& src, int bw, int bh, int cn, Rect roi,
                                     const std::vector<std::int32_t>& kernel, Size ks, Point anchor, int divisor)
{
    const int type = CV_MAKETYPE(cv::DataType<T>::depth, cn);
    const cv::Mat in(bh, bw, type, const_cast<T*>(src.data()));
    cv::Mat win;
    // The window is the region plus what the kernel reaches: anchor pixels to the left and above,
    // and width and height larger by the kernel size less one. It must lie inside the buffer,
    // which the caller checks. Conversion to double makes it a separate image, so filter2D sees
    // nothing around it.
    in(cv::Rect(roi.x - anchor.x, roi.y - anchor.y, roi.width + ks.width - 1, roi.height + ks.height - 1))
        .convertTo(win, CV_64F);
    cv::Mat rotated(ks.height, ks.width, CV_64F);
    // filter2D correlates, without turning the kernel, so the half turn is done here by reading
    // the taps backwards.
    for (int j = 0; j < ks.height; ++j)
        for (int i = 0; i < ks.width; ++i)
            rotated.at<double>(j, i) = kernel[static_cast<size_t>(ks.height - 1 - j) * ks.width + (ks.width - 1 - i)];
    cv::Mat all;
    cv::filter2D(win, all, CV_64F, rotated, cv::Point(anchor.x, anchor.y), 0, cv::BORDER_CONSTANT);
    // Cuts off the outputs whose kernel reached past the window and took in the zero border. What
    // remains starts at the anchor and has the region's size.
    const cv::Mat sums = all(cv::Rect(anchor.x, anchor.y, roi.width, roi.height));
    std::vector<T> out(static_cast<size_t>(roi.width) * roi.height * cn);
    for (int y = 0; y < roi.height; ++y)
        for (int x = 0; x < roi.width * cn; ++x) {
            // The double sums are whole numbers well below 2^53 for the kernels used here, so
            // rounding recovers the integer itself.
            const long long n = std::llround(sums.ptr<double>(y)[x]);
            // Sign and magnitude are handled apart so that halves move away from zero on both
            // sides. When n is 0 and the divisor negative this is true, but the quotient is 0 and
            // negating it changes nothing.
            const bool negative = (n < 0) != (divisor < 0);
            const unsigned long long an = static_cast<unsigned long long>(n < 0 ? -n : n);
            // Widened before the negation, because the most negative int has no positive
            // counterpart in int.
            const unsigned long long ad = static_cast<unsigned long long>(divisor < 0 ? -(long long)divisor : divisor);
            // Adds half a divisor before dividing, with everything doubled to stay in integers: n
            // = -10 over -4 gives (20 + 4) / 8 = 3 with a positive sign, for 2.5 rounded up.
            const long long q = static_cast<long long>((2 * an + ad) / (2 * ad));
            // Saturates from the full 64-bit quotient; narrowing to int first could wrap a large
            // value back into range.
            out[static_cast<size_t>(y) * roi.width * cn + x] = cv::saturate_cast<T>(static_cast<std::int64_t>(negative ? -q : q));
        }
    return out;
}

template <class T>
void expectIntegerFilterAsBefore(Depth depth, int cn)
{
    // The taps are in the order handed to filter, row by row and not rotated, so k must hold
    // size.width * size.height of them.
    struct Kernel {
        std::vector<std::int32_t> k;
        Size size;
        Point anchor;
        int divisor;
    };
    // About 2^29: times a sample of 255 it passes 2^36, far outside 32 bits, yet products and sums
    // remain exact in the reference's doubles.
    const int big = std::numeric_limits<int>::max() / 4;
    const Kernel kernels[] = {
        {{1, 1, 1, 5}, {2, 2}, {1, 1}, 8},                         // the pyramid's weighted 2 x 2
        {{1, 2, 1, 2, 4, 2, 1, 2, 1}, {3, 3}, {1, 1}, 16},         // power-of-two divisor
        {{-1, 0, 1, -2, 0, 2, -1, 0, 1}, {3, 3}, {0, 2}, 1},       // negative taps, corner anchor
        {{3, -7, 11, 5, 2, -1}, {3, 2}, {2, 0}, -4},               // negative divisor
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 3}, {1, 1}, 9},          // other divisors divide
        {{7}, {1, 1}, {0, 0}, 3},
        {{big, -big, 1, 2}, {2, 2}, {0, 0}, 1024},                 // sums beyond 32 bits
        {{1000000, 3, -1000000, 5}, {2, 2}, {1, 0}, 65536},        // beyond the vector rows' room
    };
    struct Region {
        int bw, bh;
        Rect roi;
    };
    // Region widths of 1, 16, 37 and 65 try single pixels, a round width and widths that leave a
    // remainder after blocks of pixels.
    const Region regions[] = {{1, 1, {0, 0, 1, 1}}, {3, 3, {1, 1, 1, 1}}, {41, 23, {2, 2, 37, 19}},
                              {70, 9, {2, 3, 65, 4}}, {20, 20, {3, 3, 16, 14}}};
    // A fixed seed repeats the same data on each run. The generator is not restarted between
    // cases, so they get different pixels.
    std::mt19937 random(7);
    for (const Kernel& k : kernels)
        for (const Region& r : regions) {
            // Skips pairs whose window would leave the buffer, which filter refuses. In the 20 x
            // 20 buffer the centred 3 x 3 kernel just fits, 3 + 16 + 3 - 1 - 1 = 20, while the one
            // anchored at column 0 needs 21 and is skipped. The 1 x 1 buffer is left with the 1 x
            // 1 kernel.
            if (r.roi.x < k.anchor.x || r.roi.y < k.anchor.y ||
                r.roi.x + r.roi.width + k.size.width - 1 - k.anchor.x > r.bw ||
                r.roi.y + r.roi.height + k.size.height - 1 - k.anchor.y > r.bh)
                continue;
            SCOPED_TRACE(::testing::Message() << "kernel " << k.size.width << "x" << k.size.height << " divisor "
                                              << k.divisor << " buffer " << r.bw << "x" << r.bh << " channels " << cn);
            std::vector<T> src(static_cast<size_t>(r.bw) * r.bh * cn);
            for (T& v : src)
                v = static_cast<T>(depth == Depth::U8 ? random() % 256 : static_cast<int>(random() % 65536) - 32768);
            // Extremes too: saturation both ways.
            src[0] = std::numeric_limits<T>::max();
            // In a buffer of one sample this overwrites the maximum set just before.
            src[src.size() - 1] = std::numeric_limits<T>::min();
            // Six spare bytes end each row, so a row that runs on is caught. An even number also
            // keeps the 16-bit rows aligned for the typed reads below.
            const int step = r.roi.width * cn * static_cast<int>(sizeof(T)) + 6;
            std::vector<std::uint8_t> dst(static_cast<size_t>(step) * r.roi.height, 0xA5);
            ASSERT_EQ(StsOk, filter({src.data(), r.bw * cn * static_cast<int>(sizeof(T)), {r.bw, r.bh}}, r.roi,
                                    {dst.data(), step, {r.roi.width, r.roi.height}},
                                    {0, 0, r.roi.width, r.roi.height}, k.k.data(), k.size, k.anchor, k.divisor,
                                    {depth, cn}));
            // The reference is packed, without padding, which is why the two sides are indexed
            // with different row lengths.
            const std::vector<T> want = previousIntegerFilter(src, r.bw, r.bh, cn, r.roi, k.k, k.size, k.anchor,
                                                              k.divisor);
            for (int y = 0; y < r.roi.height; ++y) {
                const T* row = reinterpret_cast<const T*>(dst.data() + static_cast<size_t>(y) * step);
                for (int x = 0; x < r.roi.width * cn; ++x)
                    ASSERT_EQ(row[x], want[static_cast<size_t>(y) * r.roi.width * cn + x]) << "at " << x << ", " << y;
                // The row's padding is not written.
                for (int pad = r.roi.width * cn * static_cast<int>(sizeof(T)); pad < step; ++pad)
                    ASSERT_EQ(dst[static_cast<size_t>(y) * step + pad], 0xA5);
            }
        }
}

TEST(Filter, IntegerSumsGiveThePreviousBytes)
{
    // 16-bit runs with one channel only, as the three-channel layout is refused by filter.
    for (const int cn : {1, 3, 4})
        expectIntegerFilterAsBefore<std::uint8_t>(Depth::U8, cn);
    expectIntegerFilterAsBefore<std::int16_t>(Depth::S16, 1);
}

}  // namespace
