// Resampling copies across tile edges against the same pixels in one tile,
// OpenCV and gdal_translate; the blocked affine copy against one warp of the
// whole buffer; the reduction by two against its formula; the samplers and
// the rectangle helpers.
#include "SpawnTool.h"

#include <PixStore/AffineTransform.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/IppImage.h>
#include <PixStore/PixImage.h>

#include <ImagePrims/Geometry.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Support images have a destroy call of their own, so a unique_ptr with the default delete would
// be wrong for them. unique_ptr does not call this for a null pointer.
struct SupportDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using Support = std::unique_ptr<CPixImage, SupportDeleter>;

// Pixels that differ from their neighbours without being noise.
std::uint8_t resamplePattern(int x, int y, int c)
{
    // Unsigned arithmetic wraps by definition, so large coordinates do no harm here. The ramp
    // gives 0 to 199 and the hash adds 0 to 55, at most 254, so the byte does not wrap.
    const unsigned h = static_cast<unsigned>(x * 73856093u) ^ static_cast<unsigned>(y * 19349663u) ^ (c * 83492791u);
    return static_cast<std::uint8_t>((x * 3 + y * 5 + c * 40) % 200 + (h >> 13) % 56);
}

// Channels are interleaved and rows packed, which is the layout ReadRect and WriteRect are given
// throughout these tests.
std::vector<std::uint8_t> patternPixels(int w, int h, int channels)
{
    std::vector<std::uint8_t> p(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                p[(static_cast<size_t>(y) * w + x) * channels + c] = resamplePattern(x, y, c);
    return p;
}

// A tiled free image of the model's type holding the pixels.
std::unique_ptr<CPixImage> tiledImage(int w, int h, const CPixImage* model, int tile, const std::vector<std::uint8_t>* pixels)
{
    // The model supplies only the pixel type; size and tiles come from the arguments. That is why
    // the tests can use a 1 x 1 image as the model.
    auto image = std::make_unique<CPixImage>(TmplRect<int>(0, 0, w, h), model, tile, tile);
    if (pixels) {
        // WriteRect takes a pointer to non-const data, hence the cast. The row step is in bytes,
        // so it includes the pixel size.
        EXPECT_EQ(image->WriteRect(image->GetImageRect(), const_cast<std::uint8_t*>(pixels->data()),
                                   w * model->GetPixelByteSize(), nullptr),
                  pxs::ePxsOk);
    }
    return image;
}

// The counterpart of tiledImage: the same pixels in a support image, which serves as the reference
// without tile edges. Called with 1 x 1 and no pixels it yields a model for a type.
Support singleImage(int w, int h, pxs::EPixelType type, const std::vector<std::uint8_t>* pixels)
{
    Support image(SImageSupport::CreateSupportImage(w, h, type, nullptr));
    if (pixels) {
        EXPECT_EQ(image->WriteRect(image->GetImageRect(), const_cast<std::uint8_t*>(pixels->data()),
                                   w * image->GetPixelByteSize(), nullptr),
                  pxs::ePxsOk);
    }
    return image;
}

// Copies any image into one packed buffer, so that images with different tiles can be compared
// byte by byte.
std::vector<std::uint8_t> readAll(const CPixImage& image)
{
    std::vector<std::uint8_t> p(static_cast<size_t>(image.GetWidth()) * image.GetHeight() * image.GetPixelByteSize());
    EXPECT_EQ(image.ReadRect(image.GetImageRect(), p.data(), image.GetWidth() * image.GetPixelByteSize(), nullptr),
              pxs::ePxsOk);
    return p;
}

// Counts bytes, not pixels, that differ by more than the tolerance. Bytes that only one buffer has
// count as differences too, so buffers of unequal length do not pass as equal.
size_t countDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance)
            ++n;
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(ImageCopyResize, TilesEqualOneTileAndOpenCv)
{
    struct Case {
        pxs::EPixelType type;
        int channels;
        pxs::EInterpolation interpolation;
        double factor;
    };
    // Covers an exact half, a shrink and an enlargement by factors that are no power of two, and
    // one type with three channels.
    const Case cases[] = {
        {pxs::ePixelGrey8, 1, pxs::eInterLinear, 0.5},  {pxs::ePixelGrey8, 1, pxs::eInterLinear, 0.37},
        {pxs::ePixelGrey8, 1, pxs::eInterLinear, 2.3},  {pxs::ePixelGrey8, 1, pxs::eInterCubic, 0.5},
        {pxs::ePixelGrey8, 1, pxs::eInterCubic, 0.37},  {pxs::ePixelGrey8, 1, pxs::eInterCubic, 2.3},
        {pxs::ePixelRGB8, 3, pxs::eInterLinear, 0.37},  {pxs::ePixelGrey8, 1, pxs::eInterNearest, 2.3},
    };
    const int w = 1000;
    const int h = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " interpolation " << c.interpolation << " factor "
                                        << c.factor);
        const std::vector<std::uint8_t> pixels = patternPixels(w, h, c.channels);
        const Support model = singleImage(1, 1, c.type, nullptr);
        // 1000 x 600 in tiles of 256 makes 4 x 3 tiles, the last column and row only partly
        // filled.
        auto tiled = tiledImage(w, h, model.get(), 256, &pixels);
        const Support single = singleImage(w, h, c.type, &pixels);
        // Rounded, not cut, because a product such as 600 * 0.37 need not come out as exactly 222
        // in floating point.
        const int dw = static_cast<int>(std::lround(w * c.factor));
        const int dh = static_cast<int>(std::lround(h * c.factor));
        auto tiledOut = tiledImage(dw, dh, model.get(), 256, nullptr);
        const Support singleOut = singleImage(dw, dh, c.type, nullptr);
        // Null rectangles stand for the whole images, so the scale follows from the two sizes.
        ASSERT_EQ(SImageSupport::ImageCopyResize(tiled.get(), nullptr, tiledOut.get(), nullptr, c.interpolation,
                                                 nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        ASSERT_EQ(SImageSupport::ImageCopyResize(single.get(), nullptr, singleOut.get(), nullptr, c.interpolation,
                                                 nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> a = readAll(*tiledOut);
        const std::vector<std::uint8_t> b = readAll(*singleOut);
        // No tolerance: a pixel next to a tile edge must use the same neighbours and the same
        // weights as one in the middle of a buffer.
        EXPECT_EQ(countDifferences(a, b, 0), 0u);
        // OpenCV's own resize places pixel centres alike; its weights come
        // from exact positions where ours come from 1/32 steps, so a step
        // between neighbours of d grey levels may differ by d / 32.
        if (c.interpolation == pxs::eInterLinear) {
            // The Mat wraps the pixel buffer without copying it, and resize only reads from it.
            const cv::Mat in(h, w, CV_8UC(c.channels), const_cast<std::uint8_t*>(pixels.data()));
            cv::Mat expected;
            cv::resize(in, expected, cv::Size(dw, dh), 0, 0, cv::INTER_LINEAR);
            // resize allocates the output in one piece without gaps between rows, so the range
            // from datastart to dataend holds exactly the pixels.
            const std::vector<std::uint8_t> cvPixels(expected.datastart, expected.dataend);
            int worst = 0;
            for (size_t i = 0; i < a.size(); ++i)
                worst = std::max(worst, std::abs(int(a[i]) - int(cvPixels[i])));
            // 255 / 32 is 7 in whole numbers, the bound for the largest possible step between
            // neighbours. The next check asks that fewer than one byte in twenty differs by more
            // than 1, so a general shift cannot hide below this bound.
            EXPECT_LE(worst, 255 / 32);
            EXPECT_LT(countDifferences(a, cvPixels, 1), a.size() / 20);
        }
    }
}

// Linear resizes by powers of two, whose pieces may read a source tile in
// place: small tiles of both images, source rectangles off the pixel grid,
// destination rectangles inside the image, against the same copy from the
// source held in one buffer (the whole image, read as it always was).
TEST(ImageCopyResize, PowerOfTwoPiecesEqualOneBuffer)
{
    struct Case {
        double factor;
        TmplRect<double> from;
        TmplRect<int> to;  // inside a 90 x 70 destination, or empty for the whole of one scaled
    };
    // Small and odd, so that tiles of 16 give 5 x 4 tiles with narrow ones at the end.
    const int w = 75;
    const int h = 53;
    const Case cases[] = {
        {0.5, {0, 0, 75, 53}, {}},
        {0.25, {0, 0, 75, 53}, {}},
        {0.5, {3.5, 2, 67.5, 50}, {5, 7, 37, 31}},   // offset on the half-pixel grid
        {2, {8, 8, 40, 40}, {0, 0, 64, 64}},
        {4, {1.25, 3, 21.25, 18}, {2, 1, 82, 61}},
        {1, {4, 4, 70, 50}, {10, 9, 76, 55}},
        {0.5, {0.3, 0, 74.3, 52}, {0, 0, 37, 26}},  // offset off the grid: the border copy
        {0.125, {0, 0, 75, 53}, {}},
    };
    // One, three and four bytes a pixel, with the last as float, so both the byte steps and the
    // arithmetic differ.
    for (const pxs::EPixelType type : {pxs::ePixelGrey8, pxs::ePixelRGB8, pxs::ePixelGrey32F}) {
        const Support model = singleImage(1, 1, type, nullptr);
        const int bytes = model->GetPixelByteSize();
        // Fills the rows as plain bytes, w * bytes of them to a row. That will do for the two
        // 8-bit types; floats are overwritten below.
        std::vector<std::uint8_t> pixels = patternPixels(w * bytes, h, 1);
        // Random bytes read as floats could be NaN, which does not compare or average sensibly, so
        // real values are put in their place. The factor 0.7 makes them fractional, so rounding to
        // whole numbers would be noticed.
        if (type == pxs::ePixelGrey32F)
            for (size_t i = 0; i < pixels.size() / 4; ++i) {
                const float v = static_cast<float>(resamplePattern(static_cast<int>(i % w), static_cast<int>(i / w), 0)) * 0.7f;
                // Copied byte by byte because the buffer is a byte vector; writing through a float
                // pointer would break the aliasing rules.
                std::memcpy(&pixels[i * 4], &v, 4);
            }
        auto tiled = tiledImage(w, h, model.get(), 16, &pixels);
        const Support single = singleImage(w, h, type, &pixels);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " factor " << c.factor << " from " << c.from.x0
                                            << "," << c.from.y0);
            const bool whole = c.to.IsEmpty();
            const int dw = whole ? static_cast<int>(std::lround(w * c.factor)) : 90;
            const int dh = whole ? static_cast<int>(std::lround(h * c.factor)) : 70;
            const TmplRect<int> to = whole ? TmplRect<int>(0, 0, dw, dh) : c.to;
            // Both destinations start from the same bytes, so the pixels outside the rectangle can
            // be compared too and do not depend on what a new image holds.
            std::vector<std::uint8_t> before(static_cast<size_t>(dw) * dh * bytes, 0x5A);
            // Destination tiles of 24 against source tiles of 16, so the edges of the two grids
            // mostly fall in different places and pieces of many sizes arise.
            auto tiledOut = tiledImage(dw, dh, model.get(), 24, &before);
            const Support singleOut = singleImage(dw, dh, type, &before);
            ASSERT_EQ(SImageSupport::ImageCopyResize(tiled.get(), &c.from, tiledOut.get(), &to, pxs::eInterLinear,
                                                     nullptr, nullptr, nullptr),
                      pxs::ePxsOk);
            ASSERT_EQ(SImageSupport::ImageCopyResize(single.get(), &c.from, singleOut.get(), &to, pxs::eInterLinear,
                                                     nullptr, nullptr, nullptr),
                      pxs::ePxsOk);
            EXPECT_EQ(readAll(*tiledOut), readAll(*singleOut));
        }
    }
}

// Grey halvings on the half-pixel grid average 2 x 2 blocks straight from
// the source tiles; the reference is the fixed-point kernel over the whole
// image in one buffer, as the copy ran before. Odd sizes, one-pixel images,
// tiles of one and odd sizes, offsets that put taps across tile edges and
// on the image's edges (repeated), destination rectangles inside and
// outside the image.
TEST(ImageCopyResize, HalvingEqualsTheKernelOnOneBuffer)
{
    // The two tile sizes are independent, and an empty rectangle selects the plain halving of the
    // whole image.
    struct Case {
        int w, h;
        int srcTile, dstTile;
        TmplRect<double> from;  // empty: the whole source
        TmplRect<int> to;       // inside a 60 x 50 destination; empty: half the source
    };
    const Case cases[] = {
        {64, 48, 16, 16, {}, {}},
        {75, 53, 16, 24, {}, {}},                          // odd sizes: the last column and row repeat
        {75, 53, 7, 5, {}, {}},                            // odd tiles: taps across tile edges
        {1, 1, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},          // factor 1: not a halving
        {2, 2, 1, 1, {}, {}},                              // one-pixel tiles, one output
        {1, 1, 256, 256, {0, 0, 2, 2}, {0, 0, 1, 1}},      // one pixel read past its edge
        {75, 53, 16, 16, {3.5, 2, 67.5, 50}, {5, 7, 37, 31}},
        {75, 53, 16, 16, {1, 0, 75, 52}, {0, 0, 37, 26}},
        {75, 53, 8, 16, {-4.5, -3, 75.5, 53}, {0, 0, 40, 28}},  // outputs before the image's start
        {75, 53, 16, 16, {0, 0, 75, 53}, {-3, -2, 34, 24}},     // destination rectangle off the image
        {75, 53, 16, 16, {0.25, 0, 74.25, 52}, {0, 0, 37, 26}}, // off the half grid: the kernel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " tiles " << c.srcTile << "/" << c.dstTile << " from "
                                        << c.from.x0 << "," << c.from.y0 << " to " << c.to.x0 << "," << c.to.y0);
        // Noise: every rounding case of the 2 x 2 sums occurs.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(c.w) * c.h);
        // A multiplicative hash: bits 24 to 31 of the product become the pixel. It is the same on
        // each run, so a failure can be repeated.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        const Support model = singleImage(1, 1, pxs::ePixelGrey8, nullptr);
        auto tiled = tiledImage(c.w, c.h, model.get(), c.srcTile, &pixels);
        const bool whole = c.to.IsEmpty();
        // Rounded up, so 75 x 53 gives 38 x 27 and the source rectangle below becomes 76 x 54,
        // which keeps the scale at exactly one half.
        const int dw = whole ? (c.w + 1) / 2 : 60;
        const int dh = whole ? (c.h + 1) / 2 : 50;
        // An odd side reads one column or row past the image's end.
        const TmplRect<double> from = c.from.IsEmpty() ? TmplRect<double>(0, 0, 2 * dw, 2 * dh) : c.from;
        const TmplRect<int> to = whole ? TmplRect<int>(0, 0, dw, dh) : c.to;
        // A fill value for the pixels that the destination rectangle leaves out. The reference
        // starts from the same fill, so a write outside the rectangle makes the two differ.
        const std::vector<std::uint8_t> before(static_cast<size_t>(dw) * dh, 0x5A);
        auto out = tiledImage(dw, dh, model.get(), c.dstTile, &before);
        ASSERT_EQ(SImageSupport::ImageCopyResize(tiled.get(), &from, out.get(), &to, pxs::eInterLinear, nullptr, nullptr,
                                                 nullptr),
                  pxs::ePxsOk);

        std::vector<std::uint8_t> expected = before;
        // Destination size over source size: for the rectangle from 3.5 to 67.5 onto 5 to 37 it is
        // 32 / 64 = 0.5.
        const double sx = to.GetWidth() / (from.x1 - from.x0);
        const double sy = to.GetHeight() / (from.y1 - from.y0);
        // The primitive gets the part inside the image, while scale and shift still come from the
        // full rectangle. Clipping (-3, -2, 34, 24) to (0, 0, 34, 24) must not move the picture.
        const TmplRect<int> clipped = to.Intersect(TmplRect<int>(0, 0, dw, dh));
        // The shift is what places the rectangle. For 3.5 to 67.5 onto 5 to 37 it is 5 - 3.5 * 0.5
        // = 3.25, so source 3.5 lands on 1.75 + 3.25 = 5 and 67.5 on 33.75 + 3.25 = 37.
        const ImagePrims::Status status = ImagePrims::resizeSqrPixel(
            ImagePrims::SrcView{pixels.data(), c.w, {c.w, c.h}}, ImagePrims::Rect{0, 0, c.w, c.h},
            ImagePrims::DstView{expected.data(), dw, {dw, dh}},
            ImagePrims::Rect{clipped.x0, clipped.y0, clipped.GetWidth(), clipped.GetHeight()}, sx, sy,
            to.x0 - from.x0 * sx, to.y0 - from.y0 * sy, ImagePrims::InterLinear, {ImagePrims::Depth::U8, 1});
        ASSERT_EQ(status, ImagePrims::StsOk);
        // Exact, and over the whole destination, so both the rounding and the untouched border are
        // checked.
        EXPECT_EQ(readAll(*out), expected);
    }
}

TEST(ImageCopyResize, IntervalLeavesPixelsWithAnOutsideContribution)
{
    const int w = 600;
    const int h = 400;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h);
    // Values run from 5 to 25, on both sides of the interval 10 to 20, so both kept and skipped
    // pixels occur.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = static_cast<std::uint8_t>(5 + (x * 7 + y * 3 + (x * y) % 5) % 21);
    const Support model = singleImage(1, 1, pxs::ePixelGrey8, nullptr);
    auto src = tiledImage(w, h, model.get(), 256, &pixels);
    auto plain = tiledImage(w / 2, h / 2, model.get(), 128, nullptr);
    auto masked = tiledImage(w / 2, h / 2, model.get(), 128, nullptr);
    // 200 lies far outside what the resize can produce from 5 to 25, so a pixel that was left
    // alone cannot be mistaken for a written one.
    std::vector<std::uint8_t> before(static_cast<size_t>(w / 2) * (h / 2), 200);
    ASSERT_EQ(masked->WriteRect(masked->GetImageRect(), before.data(), w / 2, nullptr), pxs::ePxsOk);
    std::uint8_t low = 10;
    std::uint8_t high = 20;
    // The plain copy is the reference: where the interval lets a pixel through, its value must be
    // the same as without an interval.
    ASSERT_EQ(src->CopyResize(nullptr, plain.get(), nullptr, pxs::eInterLinear, nullptr), pxs::ePxsOk);
    ASSERT_EQ(src->CopyResizeInterval(nullptr, masked.get(), nullptr, &low, &high, pxs::eInterLinear, nullptr),
              pxs::ePxsOk);
    const std::vector<std::uint8_t> all = readAll(*plain);
    const std::vector<std::uint8_t> got = readAll(*masked);
    // At one half every output pixel is the mean of a 2 x 2 block.
    size_t changed = 0;
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            // A single contribution outside the interval is enough to leave the pixel. Both bounds
            // belong to the interval, so 10 and 20 count as inside.
            bool inside = true;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const int v = pixels[static_cast<size_t>(2 * y + j) * w + 2 * x + i];
                    inside = inside && v >= 10 && v <= 20;
                }
            const size_t k = static_cast<size_t>(y) * (w / 2) + x;
            ASSERT_EQ(got[k], inside ? all[k] : 200) << x << "," << y;
            changed += inside;
        }
    // Makes sure that the interval let a good number of the 60000 pixels through; a copy that
    // wrote nothing must not pass.
    EXPECT_GT(changed, 1000u);
}

TEST(ImageCopyResize, NearestEqualsGdalTranslate)
{
    const int w = 1000;
    const int h = 600;
    const std::vector<std::uint8_t> pixels = patternPixels(w, h, 1);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pxs-resize-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string tif = (dir / "in.tif").string();
    GDALAllRegister();
    {
        // The block ends the dataset's life, which closes the file and writes it out, before
        // gdal_translate opens it.
        GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
        ASSERT_NE(gtiff, nullptr);
        std::unique_ptr<GDALDataset> ds(gtiff->Create(tif.c_str(), w, h, 1, GDT_Byte, nullptr));
        ASSERT_NE(ds, nullptr);
        ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, const_cast<std::uint8_t*>(pixels.data()), w, h,
                                                 GDT_Byte, 0, 0),
                  CE_None);
    }
    const Support model = singleImage(1, 1, pxs::ePixelGrey8, nullptr);
    auto src = tiledImage(w, h, model.get(), 256, &pixels);
    for (const double factor : {0.37, 2.3, 0.5}) {
        SCOPED_TRACE(factor);
        const int dw = static_cast<int>(std::lround(w * factor));
        const int dh = static_cast<int>(std::lround(h * factor));
        // The width in the name gives each factor a file of its own: out370, out2300 and out500.
        const std::string out = (dir / ("out" + std::to_string(dw) + ".tif")).string();
        // The size is passed in pixels and not as a percentage, so the tool and our copy scale
        // between exactly the same two sizes.
        ASSERT_TRUE(pxs_test::runTool({"gdal_translate", "-q", "-r", "nearest", "-outsize", std::to_string(dw),
                                       std::to_string(dh), tif, out}));
        std::unique_ptr<GDALDataset> ds(GDALDataset::Open(out.c_str(), GDAL_OF_RASTER));
        ASSERT_NE(ds, nullptr);
        std::vector<std::uint8_t> gdal(static_cast<size_t>(dw) * dh);
        ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, dw, dh, gdal.data(), dw, dh, GDT_Byte, 0, 0), CE_None);
        auto dst = tiledImage(dw, dh, model.get(), 256, nullptr);
        ASSERT_EQ(SImageSupport::ImageCopyResize(src.get(), nullptr, dst.get(), nullptr, pxs::eInterNearest, nullptr,
                                                 nullptr, nullptr),
                  pxs::ePxsOk);
        // Nearest copies values without any arithmetic, so no tolerance is due; a difference means
        // that another source pixel was chosen.
        EXPECT_EQ(countDifferences(readAll(*dst), gdal, 0), 0u);
    }
    std::filesystem::remove_all(dir);
}

TEST(ImageCopyResize, ChecksComeBeforePixels)
{
    const Support grey = singleImage(8, 8, pxs::ePixelGrey8, nullptr);
    const std::vector<std::uint8_t> rgbPixels(8 * 8 * 3, 9);
    const Support rgb = singleImage(8, 8, pxs::ePixelRGB8, &rgbPixels);
    EXPECT_EQ(SImageSupport::ImageCopyResize(grey.get(), nullptr, rgb.get(), nullptr, pxs::eInterLinear, nullptr,
                                             nullptr, nullptr),
              pxs::ePxsFormatMismatch);
    // The refused copy must leave the destination as it was, which holds only if the formats are
    // compared before the first write.
    EXPECT_EQ(readAll(*rgb), rgbPixels);
    EXPECT_EQ(SImageSupport::ImageCopyResize(nullptr, nullptr, rgb.get(), nullptr, pxs::eInterLinear, nullptr,
                                             nullptr, nullptr),
              pxs::ePxsBadParameter);
    // A rectangle without width would give a scale that divides by zero, so it has to be refused.
    const TmplRect<double> flat(0, 0, 0, 8);
    EXPECT_EQ(SImageSupport::ImageCopyResize(rgb.get(), &flat, rgb.get(), nullptr, pxs::eInterLinear, nullptr,
                                             nullptr, nullptr),
              pxs::ePxsBadParameter);
    // A source rectangle reaching past the image reads only the image.
    const Support small = singleImage(4, 4, pxs::ePixelRGB8, nullptr);
    // Cubic has the widest reach of the kernels used here, so it asks for the most pixels beyond
    // the edge. Only the return code is judged.
    const TmplRect<double> wide(-50, -50, 60, 60);
    EXPECT_EQ(SImageSupport::ImageCopyResize(rgb.get(), &wide, small.get(), nullptr, pxs::eInterCubic, nullptr,
                                             nullptr, nullptr),
              pxs::ePxsOk);
    // Larger than the 4 x 4 destination on all sides, so the copy has to clip its writes to the
    // image.
    const TmplRect<int> beyond(-10, -10, 100, 100);
    EXPECT_EQ(SImageSupport::ImageCopyResize(rgb.get(), nullptr, small.get(), &beyond, pxs::eInterLinear, nullptr,
                                             nullptr, nullptr),
              pxs::ePxsOk);
}

// Records the blocks the affine copy asks about.
class BlockRecorder : public CPixImage {
public:
    BlockRecorder(const TmplRect<int>& rect, const CPixImage* model, int tile) : CPixImage(rect, model, tile, tile) {}
    // The copy asks the destination whether a block is worth doing, which makes this a place to
    // watch the blocks from. Answering true means that none is skipped.
    bool HasSomethingEnabled(const TmplRect<int>& rect) const override
    {
        // The longer side, so that a block cut short in one direction at the image's edge still
        // shows the block size.
        sizes.push_back(std::max(rect.GetWidth(), rect.GetHeight()));
        return true;
    }
    // Mutable because the overridden question is const.
    mutable std::vector<int> sizes;
};

// The primitive's warp of one whole buffer into another.
std::vector<std::uint8_t> wholeWarp(const std::vector<std::uint8_t>& src, int sw, int sh, int dw, int dh,
                                    const CAffineTransform& srcToDst, int interpolation)
{
    // Starts at zero, so pixels whose source lies outside the image stay 0 in the reference.
    std::vector<std::uint8_t> out(static_cast<size_t>(dw) * dh, 0);
    // The primitive walks over the destination and needs to know where each pixel comes from, so
    // the source-to-destination transform is inverted first.
    const CAffineTransform back = srcToDst.GetInverse();
    double coeffs[2][3];
    // Takes the two upper rows of the matrix; the third is 0, 0, 1 for an affine transform.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            coeffs[r][c] = back.GetParams()[r][c];
    EXPECT_EQ(ImagePrims::warpAffineBack(ImagePrims::SrcView{src.data(), sw, {sw, sh}}, ImagePrims::Rect{0, 0, sw, sh},
                                         ImagePrims::DstView{out.data(), dw, {dw, dh}}, ImagePrims::Rect{0, 0, dw, dh},
                                         coeffs, interpolation, ImagePrims::Layout{}),
              ImagePrims::StsOk);
    return out;
}

TEST(ImageCopyAffine, BlocksRestartsAndTheWholeWarp)
{
    const Support model = singleImage(1, 1, pxs::ePixelGrey8, nullptr);
    {
        // 30 degrees about the centre, block size 0 on 256-pixel tiles.
        const int w = 1000;
        const int h = 600;
        const std::vector<std::uint8_t> pixels = patternPixels(w, h, 1);
        auto src = tiledImage(w, h, model.get(), 256, &pixels);
        const double a = 30.0 * M_PI / 180.0;
        // The last column keeps the centre (500, 300) in place: for x, 500 cos a - 300 sin a + 500
        // - 500 cos a + 300 sin a = 500. Without it the image would turn about its corner and
        // mostly leave the destination.
        const double m[3][3] = {{std::cos(a), -std::sin(a), 500 - 500 * std::cos(a) + 300 * std::sin(a)},
                                {std::sin(a), std::cos(a), 300 - 500 * std::sin(a) - 300 * std::cos(a)},
                                {0, 0, 1}};
        const CAffineTransform turn(static_cast<const double(*)[3]>(m));
        for (const pxs::EInterpolation interpolation : {pxs::eInterLinear, pxs::eInterNearest, pxs::eInterCubic}) {
            // A new destination for each interpolation, so neither the pixels nor the recorded
            // sizes carry over.
            BlockRecorder dst(TmplRect<int>(0, 0, w, h), model.get(), 256);
            ASSERT_EQ(SImageSupport::ImageCopyAffine(src.get(), &dst, nullptr, turn, interpolation, 0, nullptr),
                      pxs::ePxsOk);
            ASSERT_FALSE(dst.sizes.empty());
            // Block size 0 leaves the choice to the copy, and no block may be larger than the tile
            // of 256.
            EXPECT_EQ(*std::max_element(dst.sizes.begin(), dst.sizes.end()), 256);
            // The library and the primitives have enumerations of their own, so the codes are
            // translated by name and not cast.
            const int code = interpolation == pxs::eInterLinear    ? ImagePrims::InterLinear
                             : interpolation == pxs::eInterNearest ? ImagePrims::InterNearest
                                                                   : ImagePrims::InterCubic;
            EXPECT_EQ(countDifferences(readAll(dst), wholeWarp(pixels, w, h, w, h, turn, code), 0), 0u)
                << "interpolation " << interpolation;
        }
    }
    {
        // A shrink by 16: 256 blocks read 4096 source pixels, 128 still more
        // than 2048, so the copy restarts twice.
        const int w = 4400;
        // Scaled down, the source covers 275 x 5 of the 300 x 10 destination, so the part without
        // a source is compared as well.
        const int h = 80;
        const std::vector<std::uint8_t> pixels = patternPixels(w, h, 1);
        auto src = tiledImage(w, h, model.get(), 256, &pixels);
        const double m[3][3] = {{1.0 / 16, 0, 0}, {0, 1.0 / 16, 0}, {0, 0, 1}};
        const CAffineTransform shrink(static_cast<const double(*)[3]>(m));
        BlockRecorder dst(TmplRect<int>(0, 0, 300, 10), model.get(), 256);
        ASSERT_EQ(SImageSupport::ImageCopyAffine(src.get(), &dst, nullptr, shrink, pxs::eInterLinear, 0, nullptr),
                  pxs::ePxsOk);
        // The record keeps the blocks of the abandoned passes too: the first entry is from the try
        // with 256, and an entry of 128 further on shows the second try.
        EXPECT_EQ(dst.sizes.front(), 256);
        EXPECT_NE(std::find(dst.sizes.begin(), dst.sizes.end(), 128), dst.sizes.end());
        // Blocks of 64 cover 300 x 10 in one row of five, four of 64 and one of 44, so the last
        // five entries are the whole final pass.
        EXPECT_EQ(*std::max_element(dst.sizes.end() - 5, dst.sizes.end()), 64);
        // The passes that were given up must leave nothing behind: the result equals a single
        // warp.
        EXPECT_EQ(countDifferences(readAll(dst), wholeWarp(pixels, w, h, 300, 10, shrink, ImagePrims::InterLinear), 0),
                  0u);
    }
    {
        // Block size 1: each pixel from a window of 1 + 2w source pixels.
        const std::vector<std::uint8_t> pixels = patternPixels(20, 20, 1);
        auto src = tiledImage(20, 20, model.get(), 64, &pixels);
        auto dst = tiledImage(20, 20, model.get(), 64, nullptr);
        // Moves the image right by 3 and down by 2, so destination (x, y) shows source (x - 3, y -
        // 2), and the loop below starts at the first pixel that has a source.
        const CAffineTransform shift(3.0, 2.0);
        ASSERT_EQ(SImageSupport::ImageCopyAffine(src.get(), dst.get(), nullptr, shift, pxs::eInterNearest, 1, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> got = readAll(*dst);
        for (int y = 2; y < 20; ++y)
            for (int x = 3; x < 20; ++x)
                ASSERT_EQ(got[static_cast<size_t>(y) * 20 + x], pixels[static_cast<size_t>(y - 2) * 20 + x - 3]);
        // Its source would be (-3, -2), outside the image, so it keeps the 0 of a new image.
        EXPECT_EQ(got[0], 0);
    }
}

// One channel of one output pixel, worked out from the packed source without regard to tiles.
// Channels must not mix, so c stays the same for all four samples.
std::uint8_t pyrExpected(const std::vector<std::uint8_t>& p, int w, int h, int x, int y, int channels, int c)
{
    // Repeats the last column and row. The lower side needs no clamp, as the coordinates asked for
    // are not negative.
    auto at = [&](int px, int py) {
        px = std::min(px, w - 1);
        py = std::min(py, h - 1);
        return int(p[(static_cast<size_t>(py) * w + px) * channels + c]);
    };
    const int sum = 5 * at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
    return static_cast<std::uint8_t>((sum + 4) / 8);
}

TEST(PyrDown, WeightedAcrossTileEdgesOnOddSizes)
{
    const int w = 1001;
    const int h = 667;
    for (const auto& [type, channels] : {std::pair{pxs::ePixelGrey8, 1}, std::pair{pxs::ePixelRGB8, 3}}) {
        SCOPED_TRACE(channels);
        const std::vector<std::uint8_t> pixels = patternPixels(w, h, channels);
        const Support model = singleImage(1, 1, type, nullptr);
        auto src = tiledImage(w, h, model.get(), 256, &pixels);
        const int dw = (w + 1) / 2;
        const int dh = (h + 1) / 2;
        // Destination tiles of another size, so tile edges do not line up.
        auto dst = tiledImage(dw, dh, model.get(), 64, nullptr);
        // One column and row past the odd-sized image, which makes 1002 x 668 exactly twice 501 x
        // 334; the missing samples repeat the edge.
        const TmplRect<int> from(0, 0, w + 1, h + 1);
        const TmplRect<int> to(0, 0, dw, dh);
        ASSERT_EQ(SImageSupport::PyrDown(src.get(), &from, dst.get(), &to, pxs::ePyrWeighted, 2, nullptr), pxs::ePxsOk);
        const std::vector<std::uint8_t> got = readAll(*dst);
        // Counts the wrong bytes and checks once, so a general error gives one failure and not
        // hundreds of thousands.
        size_t wrong = 0;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int c = 0; c < channels; ++c)
                    if (got[(static_cast<size_t>(y) * dw + x) * channels + c] != pyrExpected(pixels, w, h, x, y, channels, c))
                        ++wrong;
        EXPECT_EQ(wrong, 0u);

        // The nearest form takes the upper left pixel of each 2 x 2 block unchanged, so output (x,
        // y) is source (2x, 2y).
        auto nearest = tiledImage(dw, dh, model.get(), 64, nullptr);
        ASSERT_EQ(SImageSupport::PyrDown(src.get(), &from, nearest.get(), &to, pxs::ePyrNearest, 2, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> picked = readAll(*nearest);
        // A sparse sample of the first channel. The steps 37 and 13 are no multiples of the tile
        // size, so the positions within the tiles vary.
        for (int y = 0; y < dh; y += 37)
            for (int x = 0; x < dw; x += 13)
                ASSERT_EQ(picked[(static_cast<size_t>(y) * dw + x) * channels],
                          pixels[(static_cast<size_t>(2 * y) * w + 2 * x) * channels]);
    }
    const Support a = singleImage(8, 8, pxs::ePixelGrey8, nullptr);
    const Support b = singleImage(4, 4, pxs::ePixelGrey8, nullptr);
    // The reduction works by two; another factor is a bad parameter, while an unknown algorithm
    // below is reported as not supported.
    EXPECT_EQ(SImageSupport::PyrDown(a.get(), nullptr, b.get(), nullptr, pxs::ePyrWeighted, 3, nullptr),
              pxs::ePxsBadParameter);
    EXPECT_EQ(SImageSupport::PyrDown(a.get(), nullptr, b.get(), nullptr, static_cast<pxs::EPyramidAlgorithm>(5), 2,
                                     nullptr),
              pxs::ePxsNotSupported);
    EXPECT_EQ(SImageSupport::PyrDown(a.get(), nullptr, b.get(), nullptr, pxs::ePyrColumn, 2, nullptr), pxs::ePxsOk);
}

// Wraps a float vector in the old OpenCV image header without copying, so results can be read
// straight from data. image points into this very object, so it must not be copied or moved.
struct FloatImage {
    FloatImage(int w, int h, std::vector<float> values) : data(std::move(values))
    {
        // cvMat takes rows before columns, and the header refers to the vector's memory, so data
        // must not be resized afterwards.
        header = cvMat(h, w, CV_32F, data.data());
        image = cvGetImage(&header, &storage);
    }
    std::vector<float> data;
    CvMat header;
    IplImage storage;
    IplImage* image;
};

TEST(Samplers, SizesDoublingAndExtremes)
{
    // The values are 2(x + y). Output (x, y) lies at source (x / 2, y / 2), so bilinear doubling
    // must give exactly x + y, as the loop checks.
    FloatImage src(3, 3, {0, 2, 4, 2, 4, 6, 4, 6, 8});
    FloatImage up(5, 5, std::vector<float>(25, -1));
    // Doubling 3 samples gives 2 * 3 - 1 = 5, since new ones arise only between old ones. 6 x 6 is
    // therefore refused, and its fill of -1 must survive.
    FloatImage wrong(6, 6, std::vector<float>(36, -1));
    EXPECT_FALSE(SImageSupport::UpSample2Bilinear32F(src.image, wrong.image, nullptr));
    EXPECT_EQ(wrong.data, std::vector<float>(36, -1));
    ASSERT_TRUE(SImageSupport::UpSample2Bilinear32F(src.image, up.image, nullptr));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_FLOAT_EQ(up.data[static_cast<size_t>(y) * 5 + x], x + y) << x << "," << y;

    // Taking every second sample would give 0 and 1 and lose the peak of 9 between them. The peak
    // takes the place of the larger of the two, the 1.
    FloatImage row(3, 1, {0, 9, 1});
    FloatImage half(2, 1, {-1, -1});
    ASSERT_TRUE(SImageSupport::DwSample2PreserveExtremes32F(row.image, half.image, nullptr));
    EXPECT_EQ(half.data, (std::vector<float>{0, 9}));
    // Plain halving would give 5 and 1 here and lose the -3.
    FloatImage pit(3, 1, {5, -3, 1});
    ASSERT_TRUE(SImageSupport::DwSample2PreserveExtremes32F(pit.image, half.image, nullptr));
    // The pit replaces the smaller neighbour, as the current pixel is greater.
    EXPECT_EQ(half.data, (std::vector<float>{5, -3}));
    // The maximum-preserving form corrects a reduced image in place.
    FloatImage grid(3, 3, {1, 1, 1, 1, 7, 1, 1, 1, 1});
    // The peak of 7 lies between all four reduced pixels. It replaces the largest of them, the 2,
    // and the three others stay at 1.
    FloatImage reduced(2, 2, {1, 1, 1, 2});
    ASSERT_TRUE(SImageSupport::DwSample2PreserveMax32F(grid.image, reduced.image, nullptr));
    EXPECT_EQ(reduced.data, (std::vector<float>{1, 1, 1, 7}));
    EXPECT_FALSE(SImageSupport::DwSample2PreserveMax32F(grid.image, wrong.image, nullptr));
}

TEST(ToolkitGeometry, CropRectsAndAffineCoefficients)
{
    const Support a = singleImage(100, 100, pxs::ePixelGrey8, nullptr);
    const Support b = singleImage(80, 80, pxs::ePixelGrey8, nullptr);
    // Both rectangles lose the same strips. The 10 columns left of image a go from both, then the
    // 20 columns of rb beyond b's width of 80 go from both, which leaves 70 x 50 in each.
    TmplRect<int> ra(-10, 0, 90, 50);
    TmplRect<int> rb(0, 0, 100, 50);
    ASSERT_TRUE(SImageSupport::CropRects(a.get(), b.get(), ra, rb));
    EXPECT_EQ(ra, TmplRect<int>(0, 0, 70, 50));
    EXPECT_EQ(rb, TmplRect<int>(10, 0, 80, 50));
    // Wholly outside the image, so nothing is left to copy.
    TmplRect<int> off(200, 0, 210, 10);
    TmplRect<int> same(0, 0, 10, 10);
    EXPECT_FALSE(SImageSupport::CropRects(a.get(), b.get(), off, same));
    // One column wider than its partner: rectangles of different size have no pixel-to-pixel match
    // and are refused.
    TmplRect<int> other(0, 0, 11, 10);
    TmplRect<int> r(0, 0, 10, 10);
    EXPECT_FALSE(SImageSupport::CropRects(a.get(), b.get(), r, other));

    double c[2][3];
    // The source counts to its last pixel, 10 and 20, and the destination to its right and lower
    // bound, 120 and 220. That gives scales of 20 / 10 = 2 in x and 20 / 20 = 1 in y.
    ASSERT_TRUE(SImageSupport::GetAffineTransform(TmplRect<int>(0, 0, 11, 21), TmplRect<int>(100, 200, 120, 220), c));
    // (0, 0) -> (100, 200), (10, 0) -> (120, 200), (10, 20) -> (120, 220).
    EXPECT_DOUBLE_EQ(c[0][0] * 10 + c[0][2], 120);
    EXPECT_DOUBLE_EQ(c[0][2], 100);
    EXPECT_DOUBLE_EQ(c[1][1] * 20 + c[1][2], 220);
    EXPECT_DOUBLE_EQ(c[0][1], 0);
}

}  // namespace

namespace {

TEST(IppImageRemap, ShiftMapNullRectAndLayouts)
{
    std::vector<std::uint8_t> src(8 * 6);
    // Each pixel holds its own index, y * 8 + x, so a wrong value tells which source pixel was
    // read.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> dst(8 * 6, 0);
    // The maps have one entry for each pixel of the destination rectangle, 4 x 3, and not for each
    // pixel of the image.
    std::vector<float> xs(4 * 3);
    std::vector<float> ys(4 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Entries count from the rectangle's corner and name absolute source positions: the
            // last one, (3, 2), points to (6, 4), still inside the 8 x 6 source.
            xs[static_cast<size_t>(y) * 4 + x] = static_cast<float>(x + 3);
            ys[static_cast<size_t>(y) * 4 + x] = static_cast<float>(y + 2);
        }
    // Pixel (0, 2) takes no source.
    xs[8] = ImagePrims::RemapNoSource;
    const TmplPoint<long> size(8, 6);
    const TmplRect<int> roi(0, 0, 8, 6);
    const TmplRect<int> to(1, 1, 5, 4);
    auto* xm = reinterpret_cast<char*>(xs.data());
    auto* ym = reinterpret_cast<char*>(ys.data());
    auto* s = reinterpret_cast<char*>(src.data());
    auto* d = reinterpret_cast<char*>(dst.data());
    // Steps are in bytes: 8 for a row of pixels and 16 for a map row of four floats.
    ASSERT_EQ(IppImageRemap(s, 8, 1, pxs::ePixelDepth8, size, &roi, d, 8, &to, xm, 16, ym, 16, ImagePrims::InterNearest),
              ImagePrims::StsOk);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst[static_cast<size_t>(y + 1) * 8 + x + 1], (x == 0 && y == 2) ? 0 : src[static_cast<size_t>(y + 2) * 8 + x + 3]);
    // The rectangle starts at (1, 1), so the corner of the image must stay as it was.
    EXPECT_EQ(dst[0], 0);
    // Without a source rectangle the call is refused and does not fall back to the whole image.
    EXPECT_EQ(IppImageRemap(s, 8, 1, pxs::ePixelDepth8, size, nullptr, d, 8, &to, xm, 16, ym, 16, 1), ImagePrims::StsBadArg);
    // The depth and the channel count are judged together: three channels of 16 bits are a layout
    // the remap does not offer.
    EXPECT_EQ(IppImageRemap(s, 8, 3, pxs::ePixelDepth16, size, &roi, d, 8, &to, xm, 16, ym, 16, 1),
              ImagePrims::StsUnsupported);
}

}  // namespace
