// Copies, set, compare, AND, scaling, arithmetic, constant-alpha "over",
// 3 x 3 matrices and threads, on odd-sized regions inside larger buffers.
#include <ImagePrims/ImagePrims.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace ImagePrims;

constexpr Layout kGrey{Depth::U8, 1};
constexpr Layout kRgb{Depth::U8, 3};

TEST(Arithmetic, SaturatingResultsInPlaceAndOut)
{
    struct Case {
        const char* name;
        // One signature fits add, sub and mul, which lets the table drive all three. Steps are in
        // bytes, and the sizes passed below are in pixels.
        Status (*op)(const void*, int, const void*, int, void*, int, Size, Layout);
        int a, b, want;
    };
    // sub is b - a: the first operand is subtracted from the second.
    const Case cases[] = {
        {"b - a saturates at 0", sub, 10, 3, 0},
        {"b - a", sub, 3, 10, 7},
        {"a + b saturates at 255", add, 200, 100, 255},
        {"a + b", add, 20, 30, 50},
        {"a * b saturates at 255", mul, 20, 20, 255},
        {"a * b", mul, 7, 9, 63},
    };
    const Size size{5, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows are 7 bytes long but the operation covers 5, so the last two of each row show
        // whether it stays within its width.
        std::vector<std::uint8_t> a(7 * 3, std::uint8_t(c.a)), b(7 * 3, std::uint8_t(c.b)), d(7 * 3, 77);
        ASSERT_EQ(StsOk, c.op(a.data(), 7, b.data(), 7, d.data(), 7, size, kGrey));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(x < 5 ? c.want : 77, d[static_cast<size_t>(y) * 7 + x]);
        // In place: the result over the first operand.
        ASSERT_EQ(StsOk, c.op(a.data(), 7, b.data(), 7, a.data(), 7, size, kGrey));
        EXPECT_EQ(c.want, a[0]);
        // Byte 5 is the first one past the region in row 0 and must still hold the operand.
        EXPECT_EQ(c.a, a[5]);
    }
    // 16-bit and float.
    std::int16_t sa[3] = {30000, -30000, 5}, sb[3] = {-30000, 30000, 7}, sd[3] = {};
    // Both ends of the 16-bit range: -30000 - 30000 = -60000 is held at -32768, and 60000 at
    // 32767. The third pair, 7 - 5 = 2, confirms the order of the operands.
    ASSERT_EQ(StsOk, sub(sa, 6, sb, 6, sd, 6, {3, 1}, {Depth::S16, 1}));
    EXPECT_EQ(-32768, sd[0]);
    EXPECT_EQ(32767, sd[1]);
    EXPECT_EQ(2, sd[2]);
    float fa[3] = {1.5f, -2, 0}, fb[3] = {0.25f, 4, 3}, fd[3] = {};
    ASSERT_EQ(StsOk, mul(fa, 12, fb, 12, fd, 12, {3, 1}, {Depth::F32, 1}));
    EXPECT_FLOAT_EQ(0.375f, fd[0]);
    EXPECT_FLOAT_EQ(-8, fd[1]);
    const float minusOne = -1;
    // The constant is passed by pointer, with one value per channel.
    ASSERT_EQ(StsOk, mulC(fb, 12, &minusOne, fd, 12, {3, 1}, {Depth::F32, 1}));
    EXPECT_FLOAT_EQ(-4, fd[1]);
    // Constant per channel.
    std::uint8_t rgb[6] = {10, 20, 30, 1, 2, 3};
    const std::uint8_t value[3] = {5, 25, 1};
    // Here the constant is subtracted from the image, the image being the first argument, unlike
    // sub. Channel by channel: 10 - 5 = 5, 20 - 25 is held at 0, 30 - 1 = 29; the second pixel
    // gives 0, 0 and 3 - 1 = 2.
    ASSERT_EQ(StsOk, subC(rgb, 6, value, rgb, 6, {2, 1}, kRgb));
    EXPECT_EQ((std::vector<std::uint8_t>{5, 0, 29, 0, 0, 2}), std::vector<std::uint8_t>(rgb, rgb + 6));
    // Layouts outside the list write nothing.
    std::vector<std::uint8_t> a(64, 1), d(64, 77);
    EXPECT_EQ(StsUnsupported, add(a.data(), 12, a.data(), 12, d.data(), 12, {2, 2}, {Depth::S16, 3}));
    EXPECT_EQ(StsUnsupported, add(a.data(), 12, a.data(), 12, d.data(), 12, {2, 2}, {Depth::U8, 2}));
    EXPECT_EQ(StsNullPtr, add(nullptr, 12, a.data(), 12, d.data(), 12, {2, 2}, kGrey));
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](std::uint8_t v) { return v == 77; }));
}

TEST(Compare, EveryOperationAgainstAValue)
{
    // Two values on either side of 5 and 5 itself, so Less and LessEq, or Greater and GreaterEq,
    // differ in the middle element alone.
    const std::uint8_t src[5] = {3, 4, 5, 6, 7};
    const std::uint8_t five = 5;
    struct Case {
        CompareOp op;
        std::uint8_t want[5];
    };
    const Case cases[] = {
        {CompareOp::Less, {255, 255, 0, 0, 0}},      {CompareOp::LessEq, {255, 255, 255, 0, 0}},
        {CompareOp::Eq, {0, 0, 255, 0, 0}},          {CompareOp::GreaterEq, {0, 0, 255, 255, 255}},
        {CompareOp::Greater, {0, 0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // The result is 255 for true and 0 for false, one byte per pixel.
        std::uint8_t mask[5] = {};
        ASSERT_EQ(StsOk, compareC(src, 5, kGrey, &five, mask, 5, {5, 1}, c.op));
        EXPECT_EQ(std::vector<std::uint8_t>(c.want, c.want + 5), std::vector<std::uint8_t>(mask, mask + 5))
            << static_cast<int>(c.op);
    }
    // Several channels: true only where every channel is.
    const std::uint8_t rgb[6] = {5, 6, 7, 5, 1, 7};
    // The first pixel (5, 6, 7) passes in all three channels; the second (5, 1, 7) fails through
    // its middle one, so its mask byte is 0.
    const std::uint8_t low[3] = {5, 5, 5};
    std::uint8_t mask[2] = {};
    ASSERT_EQ(StsOk, compareC(rgb, 6, kRgb, low, mask, 2, {2, 1}, CompareOp::GreaterEq));
    EXPECT_EQ(255, mask[0]);
    EXPECT_EQ(0, mask[1]);
    const float fs[3] = {-1.5f, 0, 2}, zero = 0;
    std::uint8_t fm[3] = {};
    // Zero against zero is not greater, so 2 is the one value that passes.
    ASSERT_EQ(StsOk, compareC(fs, 12, {Depth::F32, 1}, &zero, fm, 3, {3, 1}, CompareOp::Greater));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 255}), std::vector<std::uint8_t>(fm, fm + 3));
    EXPECT_EQ(StsUnsupported, compareC(fs, 12, {Depth::F32, 3}, &zero, fm, 3, {1, 1}, CompareOp::Eq));
    EXPECT_EQ(StsNullPtr, compareC(fs, 12, {Depth::F32, 1}, nullptr, fm, 3, {3, 1}, CompareOp::Eq));

    std::uint8_t x[3] = {0xF0, 0x0F, 0xFF}, y[3] = {0xAA, 0xAA, 0x00};
    // The result goes over the second operand here: 0xF0 & 0xAA = 0xA0, 0x0F & 0xAA = 0x0A and
    // 0xFF & 0x00 = 0.
    ASSERT_EQ(StsOk, bitAnd(x, 3, y, 3, y, 3, {3, 1}, kGrey));
    EXPECT_EQ((std::vector<std::uint8_t>{0xA0, 0x0A, 0x00}), std::vector<std::uint8_t>(y, y + 3));
    EXPECT_EQ(StsUnsupported, bitAnd(fs, 12, fs, 12, fm, 12, {3, 1}, {Depth::F32, 1}));
}

TEST(Copy, MaskedAndChannelCopies)
{
    // 5 x 3 RGB region.
    std::vector<std::uint8_t> rgb(5 * 3 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> mask(5 * 3, 0);
    // Marks alternate pixels with 1 rather than 255, so a mask byte need not be full to count as
    // set.
    for (size_t i = 0; i < mask.size(); i += 2)
        mask[i] = 1;
    std::vector<std::uint8_t> out(rgb.size(), 77);
    ASSERT_EQ(StsOk, copyMasked(rgb.data(), 15, out.data(), 15, {5, 3}, kRgb, mask.data(), 5));
    // One mask byte decides for all three channels of its pixel; pixels with a zero mask keep the
    // 77.
    for (size_t p = 0; p < 15; ++p)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(mask[p] ? rgb[p * 3 + c] : 77, out[p * 3 + c]);

    // The green channel out into grey, then into the alpha channel of RGBA.
    std::vector<std::uint8_t> grey(15, 0);
    // Each side is given as pointer, step, channel count and first channel; then come the number
    // of channels to copy and the size.
    ASSERT_EQ(StsOk, copyChannels(rgb.data(), 15, 3, 1, grey.data(), 5, 1, 0, 1, {5, 3}));
    for (size_t p = 0; p < 15; ++p)
        EXPECT_EQ(rgb[p * 3 + 1], grey[p]);
    std::vector<std::uint8_t> rgba(15 * 4, 9);
    // Goes before the RGB copy on purpose: the green values placed in channel 3 must survive the
    // copy into channels 0 to 2, which the loop below checks.
    ASSERT_EQ(StsOk, copyChannels(grey.data(), 5, 1, 0, rgba.data(), 20, 4, 3, 1, {5, 3}));
    // RGB into the first three channels, alpha kept.
    ASSERT_EQ(StsOk, copyChannels(rgb.data(), 15, 3, 0, rgba.data(), 20, 4, 0, 3, {5, 3}));
    for (size_t p = 0; p < 15; ++p) {
        EXPECT_EQ(rgb[p * 3], rgba[p * 4]);
        EXPECT_EQ(rgb[p * 3 + 2], rgba[p * 4 + 2]);
        EXPECT_EQ(rgb[p * 3 + 1], rgba[p * 4 + 3]);
    }
    // Two channels starting at 2 would need channel 3 of a three-channel source.
    EXPECT_EQ(StsBadArg, copyChannels(rgb.data(), 15, 3, 2, grey.data(), 5, 1, 0, 2, {5, 3}));
    EXPECT_EQ(StsUnsupported, copyChannels(rgb.data(), 15, 2, 0, grey.data(), 5, 1, 0, 1, {5, 3}));

    std::int16_t s16[3] = {-1, 2, -3}, d16[3] = {};
    ASSERT_EQ(StsOk, copy(s16, 6, d16, 6, {3, 1}, {Depth::S16, 1}));
    EXPECT_EQ(-3, d16[2]);
    EXPECT_EQ(StsUnsupported, copy(s16, 6, d16, 6, {1, 1}, {Depth::S16, 3}));
    EXPECT_EQ(StsNullPtr, copy(nullptr, 6, d16, 6, {3, 1}, {Depth::S16, 1}));
    // A step of 2 bytes is shorter than a row of three 16-bit values, which takes 6.
    EXPECT_EQ(StsBadArg, copy(s16, 2, d16, 6, {3, 2}, {Depth::S16, 1}));
}

TEST(Set, AllChannelsMaskedAndOneChannel)
{
    std::vector<std::uint8_t> img(7 * 3 * 3, 0);
    const std::uint8_t v[3] = {1, 2, 3};
    // Starts one pixel in and covers 5 of the 7 columns, so columns 0 and 6 must stay 0. Byte 5 is
    // the third channel of the first pixel set, and byte 18 is where column 6 begins.
    ASSERT_EQ(StsOk, set(v, img.data() + 3, 21, {5, 3}, kRgb));
    EXPECT_EQ(0, img[0]);
    EXPECT_EQ(3, img[5]);
    EXPECT_EQ(0, img[18]);
    const std::uint8_t nine = 9;
    // Covers the whole image this time but writes channel 1 alone, so the 1 set earlier in channel
    // 0 of column 1 has to remain.
    ASSERT_EQ(StsOk, setChannel(&nine, img.data(), 21, {7, 3}, kRgb, 1));
    for (size_t p = 0; p < 21; ++p)
        EXPECT_EQ(9, img[p * 3 + 1]);
    EXPECT_EQ(1, img[3]);
    // Channels count from 0, so 3 is one past the last in RGB.
    EXPECT_EQ(StsBadArg, setChannel(&nine, img.data(), 21, {7, 3}, kRgb, 3));

    float f[5] = {};
    const std::uint8_t mask[5] = {0, 1, 0, 1, 1};
    const float value = -2.5f;
    ASSERT_EQ(StsOk, setMasked(&value, f, 20, {5, 1}, {Depth::F32, 1}, mask, 5));
    EXPECT_EQ((std::vector<float>{0, -2.5f, 0, -2.5f, -2.5f}), std::vector<float>(f, f + 5));
    EXPECT_EQ(StsUnsupported, set(&value, f, 20, {1, 1}, {Depth::F32, 4}));
    EXPECT_EQ(StsNullPtr, set(nullptr, f, 20, {5, 1}, {Depth::F32, 1}));
}

TEST(Scale, EightBitAndFloatBothWays)
{
    const std::uint8_t in[3] = {0, 51, 255};
    float f[3] = {};
    // The last two arguments are the values that 0 and 255 map to, so 51 becomes 51 / 255 = 0.2.
    ASSERT_EQ(StsOk, scale8uTo32f(in, 3, f, 12, {3, 1}, 1, 0, 1));
    EXPECT_FLOAT_EQ(0, f[0]);
    EXPECT_FLOAT_EQ(0.2f, f[1]);
    EXPECT_FLOAT_EQ(1, f[2]);
    // The outer values lie outside the range 0 to 1 and must be held at 0 and 255; 0.2 has to come
    // back as 51.
    const float back[5] = {-0.5f, 0, 0.2f, 1, 7};
    std::uint8_t out[5] = {};
    ASSERT_EQ(StsOk, scale32fTo8u(back, 20, out, 5, {5, 1}, 1, 0, 1));
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 51, 255, 255}), std::vector<std::uint8_t>(out, out + 5));
    // An empty range, 1 to 1, leaves nothing to divide by and is refused.
    EXPECT_EQ(StsBadArg, scale32fTo8u(back, 20, out, 5, {5, 1}, 1, 1, 1));
    EXPECT_EQ(StsUnsupported, scale32fTo8u(back, 20, out, 5, {1, 1}, 2, 0, 1));
}

TEST(AlphaComposition, ConstantOver)
{
    // r = αa a + (1 − αa) αb b, alphas as fractions of the depth's full value.
    struct Case {
        int a, b, alphaA, alphaB;
    };
    // Worked through for {10, 250, 64, 100}: the first image adds 64 / 255 * 10 = 2.51, the second
    // 0.749 * 0.392 * 250 = 73.43, and 75.94 rounds to 76. An alphaA of 0 leaves just the second
    // image, 100.
    const Case cases[] = {{200, 0, 255, 255}, {200, 100, 0, 255}, {200, 100, 128, 255}, {10, 250, 64, 100}, {255, 255, 1, 1}};
    for (const Case& c : cases) {
        std::uint8_t a[5], b[5];
        std::fill(a, a + 5, std::uint8_t(c.a));
        std::fill(b, b + 5, std::uint8_t(c.b));
        // The destination is the first image, so the blend must read a pixel before it overwrites
        // it.
        ASSERT_EQ(StsOk, alphaCompConstOver(a, 5, c.alphaA, b, 5, c.alphaB, a, 5, {5, 1}, kGrey));
        const double fa = c.alphaA / 255.0, fb = c.alphaB / 255.0;
        EXPECT_EQ(int(std::floor(fa * c.a + (1 - fa) * fb * c.b + 0.5)), a[4]) << c.a << " over " << c.b;
    }
    float fa[3] = {1, 2, 3}, fb[3] = {4, 4, 4};
    // Float images take their alphas as fractions from 0 to 1: 0.25 * 1 + 0.75 * 0.5 * 4 = 1.75.
    ASSERT_EQ(StsOk, alphaCompConstOver(fa, 12, 0.25, fb, 12, 0.5, fa, 12, {3, 1}, {Depth::F32, 1}));
    EXPECT_FLOAT_EQ(0.25f + 0.75f * 2, fa[0]);
    std::int16_t sa[1] = {1000}, sb[1] = {-1000};
    // For 16-bit images 32767 is fully opaque, so nothing of the second image shows through.
    ASSERT_EQ(StsOk, alphaCompConstOver(sa, 2, 32767, sb, 2, 32767, sa, 2, {1, 1}, {Depth::S16, 1}));
    EXPECT_EQ(1000, sa[0]);
    EXPECT_EQ(StsBadArg, alphaCompConstOver(fa, 12, 1.5, fb, 12, 0.5, fa, 12, {3, 1}, {Depth::F32, 1}));
    EXPECT_EQ(StsUnsupported, alphaCompConstOver(fa, 12, 0.5, fb, 12, 0.5, fa, 12, {1, 1}, {Depth::S16, 4}));
}

TEST(Matrix, InverseAndProduct)
{
    // Row by row, a scale by 2 and 4 with a shift of 3 and -1. The inverse therefore scales by 0.5
    // and 0.25 and shifts by -3 / 2 = -1.5 and 1 / 4 = 0.25.
    const double m[9] = {2, 0, 3, 0, 4, -1, 0, 0, 1};
    double inv[9];
    ASSERT_EQ(StsOk, invert3x3(m, inv));
    double p[9];
    ASSERT_EQ(StsOk, mul3x3(m, inv, p));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(i % 4 == 0 ? 1.0 : 0.0, p[i], 1e-15) << i;
    EXPECT_DOUBLE_EQ(0.5, inv[0]);
    EXPECT_DOUBLE_EQ(-1.5, inv[2]);
    EXPECT_DOUBLE_EQ(0.25, inv[5]);
    // In place.
    double a[9] = {1, 2, 0, 3, 4, 0, 0, 0, 1};
    const double b[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    // The factor b swaps the first two columns. The output overlays the first factor, so results
    // cannot be stored as they are formed: writing 2 into a[0] too early would make the next
    // element 2 instead of 1.
    ASSERT_EQ(StsOk, mul3x3(a, b, a));
    EXPECT_EQ((std::vector<double>{2, 1, 0, 4, 3, 0, 0, 0, 1}), std::vector<double>(a, a + 9));
    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0. The inversion
    // must report that and leave its output as it was.
    const double singular[9] = {1, 2, 0, 2, 4, 0, 0, 0, 1};
    double untouched[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(StsBadArg, invert3x3(singular, untouched));
    EXPECT_EQ(7, untouched[0]);
    EXPECT_EQ(StsNullPtr, invert3x3(nullptr, untouched));
}

TEST(Threads, CoresAndOneThread)
{
    EXPECT_GE(getNumCores(), 1);
    ASSERT_EQ(StsOk, setNumThreads(1));
    EXPECT_EQ(1, getNumThreads());
    // At least one thread is required, so zero is refused as a bad argument.
    EXPECT_EQ(StsBadArg, setNumThreads(0));
}

}  // namespace
