// Block filters against OpenCV over the whole image and against sums worked
// out here, hill shading against its formula, the arithmetic, set and pixel
// operations, and the text dump of float images under a comma locale.
#include "SpawnTool.h"

#include <PixStore/FilterKernel.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/IppImage.h>
#include <PixStore/PixImage.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr return a support image through DestroySupportImage, the counterpart of
// CreateSupportImage, also when an ASSERT leaves the test early.
struct FilterSupportDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using Support = std::unique_ptr<CPixImage, FilterSupportDeleter>;

// Returns the whole image as packed rows without padding, so channel c of pixel (x, y) is at (y *
// width + x) * channels + c. T must have the size of one channel: the vector is sized by T but
// ReadRect fills it by the image's pixel size, and a smaller T would be overrun.
template <class T>
std::vector<T> readPixels(const CPixImage& image)
{
    std::vector<T> p(static_cast<size_t>(image.GetWidth()) * image.GetHeight() * image.GetChannelNum());
    EXPECT_EQ(image.ReadRect(image.GetImageRect(), p.data(), image.GetWidth() * image.GetPixelByteSize(), nullptr),
              pxs::ePxsOk);
    return p;
}

// The counterpart of readPixels, with the same packed layout; p must hold the whole image.
// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper, not the
// calling test. The const_cast is there because WriteRect takes a pointer to non-const data.
template <class T>
void writePixels(CPixImage& image, const std::vector<T>& p)
{
    ASSERT_EQ(image.WriteRect(image.GetImageRect(), const_cast<T*>(p.data()), image.GetWidth() * image.GetPixelByteSize(),
                              nullptr),
              pxs::ePxsOk);
}

// The (x * y) % 13 term keeps this from being a plain ramp, which a symmetric blur would leave
// unchanged away from the wraps and edges. Pixel (2, 3) is 22 + 21 + 6 = 49.
std::vector<std::uint8_t> greyPattern(int w, int h)
{
    std::vector<std::uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = static_cast<std::uint8_t>((x * 11 + y * 7 + (x * y) % 13) % 256);
    return p;
}

TEST(BlockFilter, GaussianEqualsWholeImageBlurWithZeroBorder)
{
    const int w = 1000;
    const int h = 600;
    const std::vector<std::uint8_t> pixels = greyPattern(w, h);
    // With 256-pixel tiles this makes 4 x 3 tiles, the last column 232 pixels wide and the last
    // row 88 high. The filter windows therefore cross tile borders and also meet partial tiles.
    CPixImage src(TmplRect<int>(0, 0, w, h), nullptr, 256, 256);
    writePixels(src, pixels);
    for (const auto& [radius, sigma] : {std::pair{2, 1.2}, std::pair{5, 2.5}}) {
        SCOPED_TRACE(radius);
        CPixImage dst(TmplRect<int>(0, 0, w, h), nullptr, 256, 256);
        ASSERT_EQ(SImageSupport::ImageGaussianFilter(&src, &dst, radius, sigma, nullptr, nullptr, nullptr), pxs::ePxsOk);
        const cv::Mat in(h, w, CV_8U, const_cast<std::uint8_t*>(pixels.data()));
        cv::Mat expected;
        // The kernel side is 2 * radius + 1, and a second sigma of 0 makes OpenCV use the first
        // one for both directions. The constant border counts as zeros, which is the edge rule
        // expected of the block filter.
        cv::GaussianBlur(in, expected, cv::Size(2 * radius + 1, 2 * radius + 1), sigma, 0, cv::BORDER_CONSTANT);
        const std::vector<std::uint8_t> got = readPixels<std::uint8_t>(dst);
        // GaussianBlur allocated this matrix itself, so its rows are contiguous and datastart to
        // dataend is exactly w * h bytes.
        EXPECT_EQ(got, std::vector<std::uint8_t>(expected.datastart, expected.dataend));
    }
    // Grey into RGB: refused before any pixel changes.
    Support rgb(SImageSupport::CreateSupportImage(w, h, pxs::ePixelRGB8, nullptr));
    const std::vector<std::uint8_t> before = readPixels<std::uint8_t>(*rgb);
    EXPECT_EQ(SImageSupport::ImageGaussianFilter(&src, rgb.get(), 2, 1.0, nullptr, nullptr, nullptr),
              pxs::ePxsFormatMismatch);
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb), before);
    // An empty crop returns 0 untouched.
    const TmplRect<int> outside(2000, 0, 2010, 10);
    // The crop starts at x = 2000, to the right of the 1000-pixel-wide image, so nothing is left
    // to filter. That counts as success, not as an error.
    EXPECT_EQ(SImageSupport::ImageGaussianFilter(&src, &src, 2, 1.0, &outside, nullptr, nullptr), pxs::ePxsOk);
}

// The convolution of the caller's kernel (coefficient k[r][c], anchor (ax, ay)):
// out(x, y) = sum k[r][c] * in(x + ax - c, y + ay - r), zero outside.
template <class T, class K>
double convolveAt(const std::vector<T>& in, int w, int h, const K* k, int n, int ax, int ay, int x, int y)
{
    double sum = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // The minus signs turn the kernel by 180 degrees, which makes this a convolution and
            // not a correlation. With anchor (0, 1), coefficient k[0][1] reads the pixel at (x -
            // 1, y + 1).
            const int sx = x + ax - c;
            const int sy = y + ay - r;
            // Skipping a coordinate outside the image is the same as adding a zero. The weights
            // are not scaled up to make good for the missing ones, so results fade towards the
            // edges.
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                sum += static_cast<double>(k[r * n + c]) * in[static_cast<size_t>(sy) * w + sx];
        }
    return sum;
}

TEST(BlockFilter, AsymmetricKernelIsAConvolution)
{
    const int w = 300;
    const int h = 200;
    // An asymmetric kernel with an off-centre anchor: a transposed or
    // unturned kernel, or a window cut at the centre, gives other values.
    const float kf[9] = {0.5f, 2.0f, 0.0f, -1.0f, 0.25f, 3.0f, 0.0f, 0.0f, 1.5f};
    const std::int32_t ki[9] = {1, 2, 0, -1, 3, 4, 0, 0, 2};
    const TmplPoint<long> anchor(0, 1);

    // A 1 x 1 image that only carries the pixel format; the tiled images below take their float
    // format from it.
    Support floatModel(SImageSupport::CreateSupportImage(1, 1, pxs::ePixelGrey32F, nullptr));
    CPixImage src(TmplRect<int>(0, 0, w, h), floatModel.get(), 64, 64);
    std::vector<float> pixels(static_cast<size_t>(w) * h);
    // The values run from 0 to 50 in steps of a half and repeat every 101 pixels. As 300 is no
    // multiple of 101, neighbouring rows differ, and a mix-up of rows would show.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<float>((i * 37) % 101) * 0.5f;
    writePixels(src, pixels);
    CLinearFilterKernel kernel(3, sizeof kf, reinterpret_cast<const char*>(kf), 1, &anchor);
    // The general and the kernel-only entry points must both give the same convolution, so they
    // share one expectation. Each pass gets a new destination, so the second can't succeed on
    // pixels left by the first.
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "ImageFilter" : "ImageKernelFilter");
        CPixImage dst(TmplRect<int>(0, 0, w, h), floatModel.get(), 64, 64);
        ASSERT_EQ(general ? SImageSupport::ImageFilter(&src, &dst, &kernel, nullptr, nullptr, nullptr)
                          : SImageSupport::ImageKernelFilter(&src, &dst, &kernel, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<float> got = readPixels<float>(dst);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_NEAR(got[static_cast<size_t>(y) * w + x], convolveAt(pixels, w, h, kf, 3, 0, 1, x, y), 1e-3)
                    << x << "," << y;
    }

    // The integer form with its divisor, rounded half away from zero.
    CPixImage src8(TmplRect<int>(0, 0, w, h), nullptr, 64, 64);
    const std::vector<std::uint8_t> grey = greyPattern(w, h);
    writePixels(src8, grey);
    // The integer coefficients add up to 11 and the divisor is 7, so an even area grows brighter:
    // a flat 200 becomes 2200 / 7 = 314.3 and is clamped to 255.
    CLinearFilterKernel kernel8(3, sizeof ki, reinterpret_cast<const char*>(ki), 7, &anchor);
    CPixImage dst8(TmplRect<int>(0, 0, w, h), nullptr, 64, 64);
    ASSERT_EQ(SImageSupport::ImageFilter(&src8, &dst8, &kernel8, nullptr, nullptr, nullptr), pxs::ePxsOk);
    const std::vector<std::uint8_t> got8 = readPixels<std::uint8_t>(dst8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double q = convolveAt(grey, w, h, ki, 3, 0, 1, x, y) / 7;
            // Adding a half and taking the floor works on the magnitude, so negative quotients
            // mirror positive ones. Clamping comes after rounding: a flat area of 10 gives 110 / 7
            // = 15.7 and so 16, and a negative sum ends at 0.
            const double rounded = q >= 0 ? std::floor(q + 0.5) : -std::floor(-q + 0.5);
            ASSERT_EQ(got8[static_cast<size_t>(y) * w + x], static_cast<int>(std::min(255.0, std::max(0.0, rounded))))
                << x << "," << y;
        }

    // The OpenCV-header form on whole images.
    cv::Mat a(40, 30, CV_32F);
    cv::randu(a, 0, 10);
    cv::Mat b(40, 30, CV_32F, cv::Scalar(0));
    // cvIplImage makes only a header over the same pixels, so the filter writes straight into b.
    // The matrices must stay alive while the headers are in use.
    IplImage ia = cvIplImage(a);
    IplImage ib = cvIplImage(b);
    ASSERT_EQ(SImageSupport::ImageKernelFilter(&ia, &ib, &kernel), pxs::ePxsOk);
    const std::vector<float> av(a.begin<float>(), a.end<float>());
    // OpenCV matrices are given as rows then columns, while convolveAt takes width then height and
    // x then y. That is why at(17, 11) is compared with x = 11, y = 17 in an image 30 wide and 40
    // high.
    EXPECT_NEAR(b.at<float>(17, 11), convolveAt(av, 30, 40, kf, 3, 0, 1, 11, 17), 1e-3);
    cv::Mat c8(40, 30, CV_8U, cv::Scalar(0));
    IplImage ic = cvIplImage(c8);
    EXPECT_EQ(SImageSupport::ImageKernelFilter(&ia, &ic, &kernel), pxs::ePxsFormatMismatch);
}

TEST(BlockFilter, UniformNoDataBlockStaysAndRadialKernel)
{
    // Radius 1 gives a 3 x 3 kernel with its centre at index 4. The weights add up to 1 and the
    // centre is strictly the largest.
    CLinearRadialFilterFP cone(1, 0.5f);
    const float* k = cone.GetFloatCoefficients();
    float sum = 0;
    for (int i = 0; i < 9; ++i) {
        sum += k[i];
        if (i != 4) {
            EXPECT_LT(k[i], k[4]);
        }
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(cone.GetVertexValue(), k[4]);
    // The section integral is the sum of the middle row, indices 3 to 5, that is, a cut through
    // the centre of the cone.
    EXPECT_FLOAT_EQ(cone.GetSectionIntegral(), k[3] + k[4] + k[5]);

    Support floatModel(SImageSupport::CreateSupportImage(1, 1, pxs::ePixelGrey32F, nullptr));
    CPixImage elevation(TmplRect<int>(0, 0, 200, 200), floatModel.get(), 64, 64);
    std::vector<float> values(200 * 200, -32767.0f);
    // A measured area in one corner; the rest is no-data.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            values[static_cast<size_t>(y) * 200 + x] = 100.0f + x;
    writePixels(elevation, values);
    // Radius 3 makes a 7 x 7 kernel, so the window of a 64-pixel tile reaches 3 pixels into its
    // neighbours.
    CLinearRadialFilterFP wide(3, 0.2f);
    CPixImage out(TmplRect<int>(0, 0, 200, 200), floatModel.get(), 64, 64);
    ASSERT_EQ(SImageSupport::ImageFilter(&elevation, &out, &wide, nullptr, nullptr, nullptr), pxs::ePxsOk);
    const std::vector<float> got = readPixels<float>(out);
    // Blocks whose window holds only no-data stay exactly -32767 (a float
    // kernel's sum is 1 only within rounding); beyond the edge count zeros.
    EXPECT_EQ(got[static_cast<size_t>(100) * 200 + 150], -32767.0f);
    // Pixel (100, 150) lies in the tile x 64..127, y 128..191, whose window spans x 61..130 and y
    // 125..194. That is inside the image and far from the measured corner, so the whole block is
    // no-data.
    EXPECT_EQ(got[static_cast<size_t>(150) * 200 + 100], -32767.0f);
    // At the image corner less than half of the kernel's weight lies inside the image. The zeros
    // beyond the edge pull the result above half of -32767, so a block at the edge does not keep
    // the no-data value.
    EXPECT_GT(got[static_cast<size_t>(199) * 200 + 199], -32767.0f * 0.5f);
    // The window around (5, 5) covers x 2..8, all measured. The values rise by 1 per column and
    // the kernel is symmetric, so the weighted mean is the centre value 100 + 5.
    EXPECT_NEAR(got[static_cast<size_t>(5) * 200 + 5], 105.0f, 1e-3);
}

TEST(Shading, FollowsItsFormula)
{
    const int w = 23;
    const int h = 17;
    Support elevation(SImageSupport::CreateSupportImage(w, h, pxs::ePixelGrey32F, nullptr));
    std::vector<float> e(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            e[static_cast<size_t>(y) * w + x] = static_cast<float>(std::sin(x * 0.3) * 20 + y * y * 0.4);
    writePixels(*elevation, e);
    // Weights towards the upper left are positive and those opposite are their negatives. They add
    // up to 0, so level ground gives s = 0 whatever its height.
    const float k[3][3] = {{1.0f, 0.7f, 0.0f}, {0.7f, 0.0f, -0.7f}, {0.0f, -0.7f, -1.0f}};
    // Repeats the edge pixels for coordinates outside the image. Taking zeros here, as the block
    // filters do, would make a false cliff along the border.
    auto at = [&](int x, int y) {
        x = std::min(std::max(x, 0), w - 1);
        y = std::min(std::max(y, 0), h - 1);
        return e[static_cast<size_t>(y) * w + x];
    };
    for (const int ambient : {40, 255}) {
        SCOPED_TRACE(ambient);
        // Starting from null lets Shading create the result. The Support below takes it over, so
        // it is freed in each round of the loop.
        CPixImage* out = nullptr;
        ASSERT_TRUE(SImageSupport::Shading(elevation.get(), 2.0, ambient, 1.5, &out));
        Support hold(out);
        const std::vector<std::uint8_t> got = readPixels<std::uint8_t>(*out);
        // Ambient light shrinks the range left for the relief. With ambient 40, g is 215 / 255 =
        // 0.843, and level ground comes out as 0.843 * 127 + 40, about 147.
        const double g = (255.0 - ambient) / 255.0;
        const double f = 1.5 * 255.0 / (2.0 * 2.0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        s += k[j][i] * at(x + i - 1, y + j - 1);
                const double v = std::min(255.0, std::max(0.0, std::round(g * f * s + g * 127 + ambient)));
                // With ambient 255, g is 0 and every pixel must be exactly 255, so no tolerance is
                // given. Otherwise one grey level is allowed for rounding differences.
                ASSERT_NEAR(got[static_cast<size_t>(y) * w + x], v, ambient == 255 ? 0 : 1) << x << "," << y;
            }
    }
    Support small(SImageSupport::CreateSupportImage(5, 5, pxs::ePixelGrey8, nullptr));
    Support scratch(SImageSupport::CreateSupportImage(w, h, pxs::ePixelGrey32F, nullptr));
    // This form writes into images supplied by the caller. The 5 x 5 target does not fit the 23 x
    // 17 elevation, and the call must report that by returning false.
    EXPECT_FALSE(SImageSupport::Shading(elevation.get(), 2.0, 40, 1.0, small.get(), scratch.get()));
}

TEST(PixelArithmetic, Table)
{
    // Makes a 4 x 3 image filled with one value, so a result can be checked against 12 equal
    // bytes.
    auto grey = [](std::uint8_t v) {
        Support s(SImageSupport::CreateSupportImage(4, 3, pxs::ePixelGrey8, nullptr));
        std::vector<std::uint8_t> p(12, v);
        writePixels(*s, p);
        return s;
    };
    struct Case {
        SImageSupport::EMathOperation op;
        std::uint8_t a;
        std::uint8_t b;
        pxs::EPxsError result;
        // The value expected throughout the destination afterwards. The destination starts at 99,
        // so 99 in the last row of the table shows that a refused operation wrote nothing.
        std::uint8_t value;
    };
    const Case cases[] = {
        {SImageSupport::eMathSubtract, 10, 3, pxs::ePxsOk, 0},  // b - a saturates at 0
        {SImageSupport::eMathSubtract, 3, 10, pxs::ePxsOk, 7},
        {SImageSupport::eMathAdd, 200, 100, pxs::ePxsOk, 255},
        {SImageSupport::eMathMultiply, 20, 13, pxs::ePxsOk, 255},
        {SImageSupport::eMathMultiply, 7, 6, pxs::ePxsOk, 42},
        {static_cast<SImageSupport::EMathOperation>(9), 1, 1, pxs::ePxsNotSupported, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << int(c.a) << " " << int(c.b));
        Support a = grey(c.a);
        Support b = grey(c.b);
        Support d = grey(99);
        EXPECT_EQ(SImageSupport::FastImageMathOp(a.get(), b.get(), d.get(), c.op, nullptr, nullptr), c.result);
        EXPECT_EQ(readPixels<std::uint8_t>(*d), std::vector<std::uint8_t>(12, c.value));
    }
    // In place, and kind and type checks before any pixel changes.
    Support a = grey(30);
    Support b = grey(50);
    // The second operand is also the destination. The result is b - a = 50 - 30 = 20, so reading
    // and writing the same image must not disturb the operands.
    ASSERT_EQ(SImageSupport::FastImageMathOp(a.get(), b.get(), b.get(), SImageSupport::eMathSubtract, nullptr, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(readPixels<std::uint8_t>(*b), std::vector<std::uint8_t>(12, 20));
    // Its size and format match the others, so the refusal below comes from its being a tiled
    // image and not a support image.
    CPixImage tiled(TmplRect<int>(0, 0, 4, 3), nullptr, 64, 64);
    EXPECT_EQ(SImageSupport::FastImageMathOp(&tiled, b.get(), a.get(), SImageSupport::eMathAdd, nullptr, nullptr),
              pxs::ePxsBadParameter);
    Support wider(SImageSupport::CreateSupportImage(5, 3, pxs::ePixelGrey8, nullptr));
    EXPECT_EQ(SImageSupport::FastImageMathOp(wider.get(), b.get(), a.get(), SImageSupport::eMathAdd, nullptr, nullptr),
              pxs::ePxsIncompatible);
    Support f(SImageSupport::CreateSupportImage(4, 3, pxs::ePixelGrey32F, nullptr));
    EXPECT_EQ(SImageSupport::FastImageMathOp(a.get(), b.get(), f.get(), SImageSupport::eMathAdd, nullptr, nullptr),
              pxs::ePxsIncompatible);
    // The rectangle ends at x = 6 in an image 4 wide. It is refused as outside and not cut down to
    // the valid part.
    const TmplRect<int> beyond(2, 0, 6, 3);
    EXPECT_EQ(SImageSupport::FastImageMathOp(a.get(), b.get(), a.get(), SImageSupport::eMathAdd, &beyond, &beyond),
              pxs::ePxsOutside);
    // Image a was the destination of three of the refused calls, so still finding 30 everywhere
    // proves that the checks come before the first write.
    EXPECT_EQ(readPixels<std::uint8_t>(*a), std::vector<std::uint8_t>(12, 30));

    // Constant arithmetic: per channel on 8-bit, reverse only on float.
    Support rgb(SImageSupport::CreateSupportImage(3, 2, pxs::ePixelRGB8, nullptr));
    writePixels(*rgb, std::vector<std::uint8_t>(18, 100));
    // One constant for each channel, subtracted from 100: 100 - 10 = 90, 100 - 120 stops at 0, and
    // 100 - 1 = 99. The three different results would expose a constant used for the wrong
    // channel.
    std::uint8_t per[3] = {10, 120, 1};
    ASSERT_EQ(SImageSupport::FastImageMathSOp(rgb.get(), rgb.get(), SImageSupport::eMathSubtractS, per, nullptr, nullptr,
                                              false),
              pxs::ePxsOk);
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb)[0], 90);
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb)[1], 0);
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb)[2], 99);
    EXPECT_EQ(SImageSupport::FastImageMathSOp(rgb.get(), rgb.get(), SImageSupport::eMathSubtractS, per, nullptr, nullptr,
                                              true),
              pxs::ePxsPrimitiveFailed);
    EXPECT_EQ(SImageSupport::FastImageMathSOp(rgb.get(), rgb.get(), static_cast<SImageSupport::EMathOperationS>(2), per,
                                              nullptr, nullptr, false),
              pxs::ePxsNotSupported);
    writePixels(*f, std::vector<float>(12, 2.5f));
    // Reverse order takes the pixel from the constant: 10 - 2.5 = 7.5, where the normal order
    // would give -7.5.
    float ten = 10.0f;
    ASSERT_EQ(SImageSupport::FastImageMathSOp(f.get(), f.get(), SImageSupport::eMathSubtractS, &ten, nullptr, nullptr,
                                              true),
              pxs::ePxsOk);
    EXPECT_EQ(readPixels<float>(*f), std::vector<float>(12, 7.5f));

    // Set: channel 2 of an RGB image, tiled and single-tile; masks.
    Support model(SImageSupport::CreateSupportImage(1, 1, pxs::ePixelRGB8, nullptr));
    CPixImage tiledRgb(TmplRect<int>(0, 0, 70, 40), model.get(), 64, 64);
    writePixels(tiledRgb, std::vector<std::uint8_t>(70 * 40 * 3, 5));
    std::uint8_t nine[3] = {9, 9, 9};
    // Tiles are 64 pixels wide, so x 60..67 lies across the border between two tiles. The right
    // and lower bounds are exclusive.
    TmplRect<int> part(60, 30, 68, 36);
    ASSERT_EQ(SImageSupport::ImageSet(&tiledRgb, nine, pxs::eChannel2, &part, nullptr, nullptr), pxs::ePxsOk);
    const std::vector<std::uint8_t> setPixels = readPixels<std::uint8_t>(tiledRgb);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 70; ++x)
            for (int c = 0; c < 3; ++c) {
                // Channel 2 is index 1, as channels count from 1. The other two channels must keep
                // their 5 even inside the rectangle.
                const bool in = x >= 60 && x < 68 && y >= 30 && y < 36 && c == 1;
                ASSERT_EQ(setPixels[(static_cast<size_t>(y) * 70 + x) * 3 + c], in ? 9 : 5) << x << "," << y << "," << c;
            }
    CPixImage mask(TmplRect<int>(0, 0, 70, 40), nullptr, 64, 64);
    std::vector<std::uint8_t> maskPixels(70 * 40, 0);
    // A single non-zero mask pixel at (65, 35), in the second tile column. Only there may the set
    // below change the image.
    maskPixels[static_cast<size_t>(35) * 70 + 65] = 1;
    writePixels(mask, maskPixels);
    std::uint8_t seven[3] = {7, 7, 7};
    ASSERT_EQ(SImageSupport::ImageSet(&tiledRgb, seven, pxs::eChannelAll, nullptr, &mask, nullptr), pxs::ePxsOk);
    const std::vector<std::uint8_t> maskedSet = readPixels<std::uint8_t>(tiledRgb);
    EXPECT_EQ(maskedSet[(static_cast<size_t>(35) * 70 + 65) * 3], 7);
    // The neighbour (64, 35) lies in the rectangle set earlier, but that changed only its second
    // channel. Its first channel is therefore still 5, and the mask must leave it so.
    EXPECT_EQ(maskedSet[(static_cast<size_t>(35) * 70 + 64) * 3], 5);
    // The mask has the right size but a different tile size, which is enough to be refused. The
    // next check passes an RGB image as the mask and gets a different error.
    CPixImage otherTiles(TmplRect<int>(0, 0, 70, 40), nullptr, 128, 128);
    EXPECT_EQ(SImageSupport::ImageSet(&tiledRgb, seven, pxs::eChannelAll, nullptr, &otherTiles, nullptr),
              pxs::ePxsIncompatible);
    EXPECT_EQ(SImageSupport::ImageSet(&tiledRgb, seven, pxs::eChannelAll, nullptr, &tiledRgb, nullptr),
              pxs::ePxsBadParameter);
    EXPECT_EQ(SImageSupport::FastImageSet(&tiledRgb, seven, nullptr, pxs::eChannelAll, nullptr), pxs::ePxsBadParameter);
    ASSERT_EQ(SImageSupport::FastImageSet(rgb.get(), nine, nullptr, pxs::eChannel3, nullptr), pxs::ePxsOk);
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb)[2], 9);
    // This 0 was left by the subtraction 100 - 120 above, and shows that setting channel 3 did not
    // touch its neighbour.
    EXPECT_EQ(readPixels<std::uint8_t>(*rgb)[1], 0);

    // Pixel access: (5, 2) of a 3-channel image is 3 bytes at 2 x stride + 15.
    Support px(SImageSupport::CreateSupportImage(7, 4, pxs::ePixelRGB8, nullptr));
    int stride = 0;
    // Rows may be padded, so offsets are built from the returned stride and not from 7 * 3 = 21.
    char* data = px->GetRowDataPtr(&stride);
    data[2 * stride + 15] = 1;
    data[2 * stride + 16] = 2;
    data[2 * stride + 17] = 3;
    std::uint8_t value[3] = {0, 0, 0};
    ASSERT_EQ(SImageSupport::FastImageGetPixel(px.get(), 5, 2, value, pxs::eChannelAll), pxs::ePxsOk);
    // Packs the three bytes into decimal digits, 1 + 20 + 300 = 321, so a single comparison checks
    // both values and channel order.
    EXPECT_EQ(value[0] + 10 * value[1] + 100 * value[2], 321);
    std::uint8_t one = 0;
    ASSERT_EQ(SImageSupport::FastImageGetPixel(px.get(), 5, 2, &one, pxs::eChannel3), pxs::ePxsOk);
    EXPECT_EQ(one, 3);
    std::uint8_t put = 44;
    ASSERT_EQ(SImageSupport::FastImageSetPixel(px.get(), 5, 2, &put, pxs::eChannel2), pxs::ePxsOk);
    EXPECT_EQ(data[2 * stride + 16], 44);
    // x = 7 is one past the last column of the 7-pixel-wide image, the smallest x that must be
    // refused.
    EXPECT_EQ(SImageSupport::FastImageSetPixel(px.get(), 7, 0, &put, pxs::eChannel2), pxs::ePxsOutside);
    EXPECT_EQ(SImageSupport::FastImageGetPixel(&tiled, 0, 0, &put, pxs::eChannelAll), pxs::ePxsBadParameter);
    EXPECT_TRUE(SImageSupport::SameSize(a.get(), b.get(), true));
    EXPECT_FALSE(SImageSupport::SameSize(a.get(), wider.get(), false));
}

TEST(SaveFpImageAsText, DecimalPointUnderACommaLocale)
{
    // The process id in the name keeps test runs at the same time from sharing, and deleting, each
    // other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pxs-text-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A German locale of our own, so numbers would print with a comma.
    const bool haveLocale =
        pxs_test::runTool({"localedef", "-i", "de_DE", "-f", "UTF-8", (dir / "de_DE.UTF-8").string()});
    // A null locale only asks for the current one. The name is copied into a string because a
    // later setlocale call may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    if (haveLocale) {
        ::setenv("LOCPATH", dir.string().c_str(), 1);
        // The C library looks for the locale under LOCPATH, so the variable has to be set before
        // this call.
        comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        // A successful setlocale is not enough; what counts is that printf really writes "1,5".
        // Otherwise the check of the saved file would say nothing about commas.
        comma = comma && std::string(text) == "1,5";
    }
    float values[4] = {1.0f, 2.5f, 0.0f, -1.25f};
    cv::Mat m(2, 2, CV_32F, values);
    IplImage header = cvIplImage(m);
    const std::string path = (dir / "grid.txt").string();
    const bool saved = SImageSupport::SaveFpImageAsText(path.c_str(), &header);
    // The locale is restored before the first ASSERT, because a failing ASSERT returns at once and
    // would leave later tests with the comma locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Three decimals for each number, a space after every one, the last included, and a newline
    // after each row.
    EXPECT_EQ(text.str(), "1.000 2.500 \n0.000 -1.250 \n");
    // The directory "none" does not exist, so the file can't be opened, and the function must
    // report that by returning false.
    EXPECT_FALSE(SImageSupport::SaveFpImageAsText((dir / "none" / "x.txt").string().c_str(), &header));
    std::filesystem::remove_all(dir);
    // By this point the file has been compared under whatever locale was active. Skipping last
    // only marks that the comma case was not covered.
    if (!comma)
        GTEST_SKIP() << "no comma-decimal locale could be made; checked in the C locale only";
}

// The block Gaussian as it was before it filtered only the block: each
// destination tile's block with the filter's reach around it, zero outside
// the image, blurred whole with reflected borders, the block cut out.
template <class T>
std::vector<T> previousBlockGaussian(const std::vector<T>& in, int w, int h, int cn, int type, int tile, int radius,
                                     double sigma)
{
    std::vector<T> out(in.size());
    const int r = radius;
    for (int by = 0; by < h; by += tile)
        for (int bx = 0; bx < w; bx += tile) {
            // Blocks at the right and lower edges are cut to the image: a width of 37 with
            // 16-pixel tiles gives blocks of 16, 16 and 5.
            const int bw = std::min(tile, w - bx);
            const int bh = std::min(tile, h - by);
            // The area is the block plus r pixels on each side and starts as zeros. Pixels outside
            // the image are simply not copied below, so they stay zero.
            cv::Mat area(bh + 2 * r, bw + 2 * r, type, cv::Scalar::all(0));
            for (int y = 0; y < area.rows; ++y)
                for (int x = 0; x < area.cols; ++x) {
                    const int sx = bx - r + x;
                    const int sy = by - r + y;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    for (int c = 0; c < cn; ++c)
                        area.ptr<T>(y)[x * cn + c] = in[(static_cast<size_t>(sy) * w + sx) * cn + c];
                }
            cv::Mat blurred;
            // The reflected border cannot reach the kept pixels: the block starts r pixels inside
            // the area and the kernel reaches only r. The border mode therefore affects just the
            // margin that is thrown away.
            cv::GaussianBlur(area, blurred, cv::Size(2 * r + 1, 2 * r + 1), sigma, 0, cv::BORDER_REFLECT_101);
            // Copies the block back without its margin, skipping r rows and r * cn elements. For
            // radius 2 and 3 channels, reading starts at row 2, element 6.
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw * cn; ++x)
                    out[(static_cast<size_t>(by + y) * w + bx) * cn + x] = blurred.ptr<T>(r + y)[r * cn + x];
        }
    return out;
}

template <class T>
void expectBlockGaussianAsBefore(pxs::EPixelChannelDepth depth, int cn, int type)
{
    struct Case {
        int w, h, tile;
    };
    // The sizes cover an image smaller than the kernel, partial tiles on both edges, exact
    // multiples of the tile, and 33 rows over 16-pixel tiles, which leaves a last block one row
    // high. Radius 0 is a 1 x 1 kernel.
    for (const Case& c : {Case{1, 1, 16}, Case{37, 29, 16}, Case{64, 64, 32}, Case{70, 33, 16}})
        for (const auto& [radius, sigma] : {std::pair{0, 0.8}, std::pair{1, 0.6}, std::pair{2, 1.2}, std::pair{5, 2.5}}) {
            SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " tile " << c.tile << " radius " << radius
                                              << " channels " << cn << " depth " << depth);
            std::vector<T> pixels(static_cast<size_t>(c.w) * c.h * cn);
            // Values run from 1 to 250, so they fit each tested type and none is 0. Zeros then
            // enter the sums only from outside the image.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<T>(1 + (i * 37 + (i / 7) * 11) % 250);
            const CPixImage model(TmplRect<int>(0, 0, 1, 1), depth, cn, cn == 3 ? pxs::eColorRGB : pxs::eColorGrey);
            CPixImage src(TmplRect<int>(0, 0, c.w, c.h), &model, c.tile, c.tile);
            CPixImage dst(TmplRect<int>(0, 0, c.w, c.h), &model, c.tile, c.tile);
            writePixels(src, pixels);
            ASSERT_EQ(SImageSupport::ImageGaussianFilter(&src, &dst, radius, sigma, nullptr, nullptr, nullptr),
                      pxs::ePxsOk);
            const std::vector<T> want = previousBlockGaussian(pixels, c.w, c.h, cn, type, c.tile, radius, sigma);
            const std::vector<T> got = readPixels<T>(dst);
            ASSERT_EQ(want.size(), got.size());
            // Compares element by element so that a failure names the first differing index.
            // Floats are compared exactly too, as the two methods should agree to the last bit.
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(want[i], got[i]) << "element " << i;
        }
}

TEST(BlockFilter, GaussianGivesTheBytesOfTheWholeWindowBlur)
{
    // The three descriptions of the format must agree: the C++ type, the image depth with its
    // channel count, and the OpenCV type. A mismatch would make the reference read pixels wrongly.
    expectBlockGaussianAsBefore<std::uint8_t>(pxs::ePixelDepth8, 1, CV_8UC1);
    expectBlockGaussianAsBefore<std::uint8_t>(pxs::ePixelDepth8, 3, CV_8UC3);
    expectBlockGaussianAsBefore<std::int16_t>(pxs::ePixelDepth16, 1, CV_16SC1);
    expectBlockGaussianAsBefore<float>(pxs::ePixelDepth32F, 1, CV_32FC1);
}

// The 8-bit Gaussian over any kernel OpenCV builds (its own sigma for 0 or
// less, tiny and wide sigmas, wide radii), one and three channels, a source
// rectangle placed at an offset in a destination of other tiles: the bytes
// of cv::GaussianBlur over the whole image with zeros outside, cut out.
TEST(BlockFilter, EightBitGaussianGivesOpenCvBytesForEveryKernel)
{
    struct Case {
        int radius;
        double sigma;
    };
    // With 16-pixel tiles, radius 16 reaches to the far edge of the neighbouring tile and radius
    // 17 one pixel into the tile beyond it. Both are needed to test reads that go further than the
    // direct neighbours.
    const Case cases[] = {{0, 1.0}, {1, 0.0}, {2, -1.0}, {3, 0.0}, {2, 0.1},  {4, 1.7},
                          {6, 20.0}, {9, 3.3}, {16, 5.0}, {17, 6.0}, {3, 1e-9}};
    const int w = 83;
    const int h = 57;
    for (const int cn : {1, 3}) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * cn);
        // Every eleventh element is 255 among varied values, which gives sharp jumps where a small
        // error in a weight or in rounding changes a byte.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i % 11 == 0 ? 255 : (i * 89 + (i / 13) * 7) % 256);
        const CPixImage model(TmplRect<int>(0, 0, 1, 1), pxs::ePixelDepth8, cn,
                              cn == 3 ? pxs::eColorRGB : pxs::eColorGrey);
        CPixImage src(TmplRect<int>(0, 0, w, h), &model, 16, 16);
        writePixels(src, pixels);
        const cv::Mat in(h, w, CV_MAKETYPE(CV_8U, cn), pixels.data());
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " sigma " << c.sigma << " channels " << cn);
            cv::Mat blurred;
            cv::GaussianBlur(in, blurred, cv::Size(2 * c.radius + 1, 2 * c.radius + 1), c.sigma, 0,
                             cv::BORDER_CONSTANT);
            // The whole image, then a part of it moved to (9, 4) of a 32-pixel-tiled image.
            CPixImage whole(TmplRect<int>(0, 0, w, h), &model, 16, 16);
            ASSERT_EQ(SImageSupport::ImageGaussianFilter(&src, &whole, c.radius, c.sigma, nullptr, nullptr, nullptr),
                      pxs::ePxsOk);
            EXPECT_EQ(readPixels<std::uint8_t>(whole), std::vector<std::uint8_t>(blurred.datastart, blurred.dataend));

            const int dw = 70;
            const int dh = 50;
            // The destination starts at 77, so a byte written outside the target rectangle shows
            // up as a difference.
            std::vector<std::uint8_t> before(static_cast<size_t>(dw) * dh * cn, 77);
            CPixImage part(TmplRect<int>(0, 0, dw, dh), &model, 32, 32);
            writePixels(part, before);
            // The part is 61 x 43 pixels. Placed at (9, 4), it covers x 9..69 and y 4..46 of the
            // 70 x 50 image, which ends exactly at the right edge and leaves rows 47 to 49 at 77.
            const TmplRect<int> from(5, 7, 66, 50);
            const TmplPoint<long> to(9, 4);
            ASSERT_EQ(SImageSupport::ImageGaussianFilter(&src, &part, c.radius, c.sigma, &from, &to, nullptr),
                      pxs::ePxsOk);
            // The expected pixels are cut from the blur of the whole image. The rectangle thus
            // limits which pixels are written, not which are read: near its edges the filter must
            // still use source pixels outside it.
            std::vector<std::uint8_t> want = before;
            for (int y = from.y0; y < from.y1; ++y)
                for (int x = from.x0; x < from.x1; ++x) {
                    const int tx = x - from.x0 + 9;
                    const int ty = y - from.y0 + 4;
                    if (tx >= dw || ty >= dh)
                        continue;
                    for (int k = 0; k < cn; ++k)
                        want[(static_cast<size_t>(ty) * dw + tx) * cn + k] = blurred.ptr<std::uint8_t>(y)[x * cn + k];
                }
            EXPECT_EQ(readPixels<std::uint8_t>(part), want);
        }
    }
}

TEST(BlockFilter, EightBitGaussianOnOneTileGridGivesOpenCvBytes)
{
    // Source and destination on one tile grid, where the row pass reads the
    // source tiles in place: whole images and parts, partial edge tiles,
    // reaches from neighbouring tiles and strips, shifted and negative
    // origins, one-row images, and the widest reach a group can stitch.
    struct Case {
        int w, h, cn, tile, radius;
        double sigma;
        int x0, y0;              // the source's origin
        TmplRect<int> from;      // source part filtered; empty: the whole image
        int sx, sy;              // destination image and position shifted by this
    };
    // Default-constructed and empty, this marks the cases that filter the whole image. Those keep
    // sx and sy at 0, because they pass null instead of a target position.
    const TmplRect<int> whole;
    // Sizes such as 320 x 192 fill the 64-pixel tiles exactly, while 300 x 200 leaves partial
    // ones. 4224 pixels make a row of 66 tiles. The shifts are multiples of the tile size, which
    // keeps both images on one grid.
    const Case cases[] = {
        {320, 192, 1, 64, 2, 1.0, 0, 0, whole, 0, 0},
        {300, 200, 3, 64, 2, 1.0, 0, 0, whole, 0, 0},
        {256, 130, 4, 64, 8, 3.0, 0, 0, whole, 0, 0},
        {320, 192, 1, 64, 0, 1.0, 0, 0, whole, 0, 0},
        {320, 192, 1, 64, 16, 5.0, 0, 0, whole, 0, 0},
        {320, 192, 1, 64, 17, 6.0, 0, 0, whole, 0, 0},
        {300, 200, 3, 64, 11, 4.0, 0, 0, whole, 0, 0},
        {320, 256, 1, 64, 3, 0.0, 0, 0, TmplRect<int>(64, 64, 256, 192), 0, 0},
        {320, 256, 3, 64, 3, 0.0, -64, -128, TmplRect<int>(0, -64, 192, 64), 128, 64},
        {320, 256, 1, 64, 2, 1.0, 0, 0, TmplRect<int>(0, 0, 320, 64), 64, 0},
        {384, 256, 3, 128, 2, 1.0, 0, 0, whole, 0, 0},
        {256, 1, 1, 64, 2, 1.0, 0, 0, whole, 0, 0},
        {4224, 70, 1, 64, 2, 1.0, 0, 0, whole, 0, 0},
        {320, 256, 1, 64, 2, 1.0, 0, 0, TmplRect<int>(10, 10, 200, 100), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " channels " << c.cn << " tile " << c.tile
                                          << " radius " << c.radius << " origin " << c.x0 << "," << c.y0 << " from "
                                          << c.from.x0 << "," << c.from.y0 << "-" << c.from.x1 << "," << c.from.y1);
        const pxs::EColorModel color = c.cn == 1 ? pxs::eColorGrey : c.cn == 3 ? pxs::eColorRGB : pxs::eColorRGBA;
        const CPixImage model(TmplRect<int>(0, 0, 1, 1), pxs::ePixelDepth8, c.cn, color);
        std::vector<std::uint8_t> pixels(static_cast<size_t>(c.w) * c.h * c.cn);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i % 11 == 0 ? 255 : (i * 89 + (i / 13) * 7) % 256);
        CPixImage src(TmplRect<int>(c.x0, c.y0, c.x0 + c.w, c.y0 + c.h), &model, c.tile, c.tile);
        writePixels(src, pixels);
        // The destination rectangle and the target position move by the same shift. A filtered
        // pixel therefore has the same offset within both images, and the expected buffer can be
        // indexed by source position.
        CPixImage dst(TmplRect<int>(c.x0 + c.sx, c.y0 + c.sy, c.x0 + c.sx + c.w, c.y0 + c.sy + c.h), &model, c.tile,
                      c.tile);
        const std::vector<std::uint8_t> before(pixels.size(), 77);
        writePixels(dst, before);
        const bool all = c.from.IsEmpty();
        const TmplRect<int> from = all ? src.GetImageRect() : c.from;
        const TmplPoint<long> to(from.x0 + c.sx, from.y0 + c.sy);
        ASSERT_EQ(SImageSupport::ImageGaussianFilter(&src, &dst, c.radius, c.sigma, all ? nullptr : &from,
                                                     all ? nullptr : &to, nullptr),
                  pxs::ePxsOk);

        const cv::Mat in(c.h, c.w, CV_MAKETYPE(CV_8U, c.cn), pixels.data());
        cv::Mat blurred;
        cv::GaussianBlur(in, blurred, cv::Size(2 * c.radius + 1, 2 * c.radius + 1), c.sigma, 0, cv::BORDER_CONSTANT);
        std::vector<std::uint8_t> want = before;
        // Subtracting the origin turns image coordinates into buffer positions, which start at 0.
        // With the origin at (-64, -128), pixel (0, -64) is column 64, row 64, both in the OpenCV
        // result and in the expected buffer.
        for (int y = from.y0; y < from.y1; ++y)
            for (int x = from.x0; x < from.x1; ++x)
                for (int k = 0; k < c.cn; ++k)
                    want[(static_cast<size_t>(y - c.y0) * c.w + (x - c.x0)) * c.cn + k] =
                        blurred.ptr<std::uint8_t>(y - c.y0)[(x - c.x0) * c.cn + k];
        EXPECT_EQ(readPixels<std::uint8_t>(dst), want);
    }
}

}  // namespace
