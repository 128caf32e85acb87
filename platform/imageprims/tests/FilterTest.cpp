// The fixed-kernel filter and the decimating column filter against sums
// worked out here.
#include <ImagePrims/ImagePrims.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace ImagePrims;

// Rounded half away from zero, as the filter states.
int roundedQuotient(long long n, long long d)
{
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
    auto s = [&](int x, int y) { return (long long)src[static_cast<size_t>(y) * bw + x]; };
    const std::int32_t k[4] = {1, 1, 1, 5};
    std::vector<std::uint8_t> dst(5 * 3, 0);
    ASSERT_EQ(StsOk, filter({src.data(), bw, {bw, bh}}, {1, 1, 5, 3}, {dst.data(), 5, {5, 3}}, {0, 0, 5, 3}, k,
                            {2, 2}, {1, 1}, 8, {Depth::U8, 1}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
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
        src[i] = static_cast<std::int16_t>(int((i * 7919) % 2001) - 1000);
        fsrc[i] = float(src[i]) * 0.5f;
    }
    // Not symmetric, so a kernel applied unrotated shows.
    const std::int32_t k[9] = {1, 2, 0, -3, 4, 1, 0, 2, -1};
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
                    const size_t at = static_cast<size_t>(y + 1 + j - 1) * bw + (x + 1 + i - 1);
                    const int kk = k[(2 - j) * 3 + (2 - i)];
                    sum += kk * src[at];
                    fsum += kk * double(fsrc[at]);
                }
            EXPECT_EQ(std::clamp(roundedQuotient(sum, 3), -32768, 32767), dst[static_cast<size_t>(y) * 7 + x]);
            EXPECT_FLOAT_EQ(float(fsum), fdst[static_cast<size_t>(y) * 7 + x]);
        }
}

TEST(Filter, RefusesReachOutsideTheBufferAndOtherLayouts)
{
    std::vector<std::uint8_t> src(7 * 7 * 4, 9), dst(7 * 7 * 4, 77);
    const std::int32_t k[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const SrcView s{src.data(), 7, {7, 7}};
    const DstView d{dst.data(), 7, {7, 7}};
    EXPECT_EQ(StsBadArg, filter(s, {0, 0, 7, 7}, d, {0, 0, 7, 7}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    EXPECT_EQ(StsBadArg, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 0, {Depth::U8, 1}));
    EXPECT_EQ(StsBadArg, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 4}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    EXPECT_EQ(StsUnsupported, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::F32, 1}));
    EXPECT_EQ(StsUnsupported, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::S16, 3}));
    EXPECT_EQ(StsNullPtr, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, nullptr, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == 77; }));
    // The whole region with its border inside the buffer is fine.
    EXPECT_EQ(StsOk, filter(s, {1, 1, 5, 5}, d, {0, 0, 5, 5}, k, {3, 3}, {1, 1}, 9, {Depth::U8, 1}));
    EXPECT_EQ(9, dst[0]);
}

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
        const int ow = (c.w + 1) / 2, oh = (c.h + 1) / 2;
        std::vector<std::uint8_t> dst(static_cast<size_t>(ow) * oh * c.channels, 0);
        const std::int16_t taps[3] = {1, 4, 1};
        ASSERT_EQ(StsOk, decimateColumn3({src.data(), c.w * c.channels, {c.w, c.h}}, {0, 0, c.w, c.h},
                                         {dst.data(), ow * c.channels, {ow, oh}}, {0, 0}, taps, 2,
                                         {Depth::U8, c.channels}));
        auto s = [&](int x, int y, int ch) {
            y = std::clamp(y, 0, c.h - 1);
            return int(src[(static_cast<size_t>(y) * c.w + x) * c.channels + ch]);
        };
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                for (int ch = 0; ch < c.channels; ++ch) {
                    const int n = s(2 * x, 2 * y - 1, ch) + 4 * s(2 * x, 2 * y, ch) + s(2 * x, 2 * y + 1, ch);
                    EXPECT_EQ((2 * n + 6) / 12, dst[(static_cast<size_t>(y) * ow + x) * c.channels + ch])
                        << x << "," << y << " channel " << ch;
                }
    }
    // Float taps as they are.
    std::vector<float> f(7 * 7);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = float(i % 11) - 2.0f;
    std::vector<float> fd(16, 0);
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
    EXPECT_EQ(StsBadArg, decimateColumn3({src.data(), 7, {7, 7}}, {0, 0, 7, 7}, {dst.data(), 4, {4, 4}}, {1, 0},
                                         taps, 2, {Depth::U8, 1}));
    EXPECT_EQ(StsNullPtr, decimateColumn3({src.data(), 7, {7, 7}}, {0, 0, 7, 7}, {dst.data(), 4, {4, 4}}, {0, 0},
                                          nullptr, 2, {Depth::U8, 1}));
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == 77; }));
}

}  // namespace
