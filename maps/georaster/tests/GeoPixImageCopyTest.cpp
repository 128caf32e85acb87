/*
 * Runs the copies between georeferenced images on small synthetic rasters whose pixel values
 * follow from their position, so that the expected value of a destination pixel can be worked out
 * by hand. A fixture ties an image to its projection, and formula-made patterns are written into a
 * source, copied and read back. Besides the pixels, the tests check raster type, bounds and
 * transform afterwards, because a copy works on the images themselves in the point convention and
 * has to put them back. Where the protected remap is called directly, the test makes that switch
 * itself, through a guard that must end before the images it refers to.
 */
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Republishes protected members so that the tests can name them. A pointer such as
// &CopyChoice::CopyRemap still has the type of a CGeoPixImage member, so it can be applied to a
// plain CGeoPixImage, and no CopyChoice object is created.
struct CopyChoice : CGeoPixImage {
    using CGeoPixImage::ChooseCopyOperation;
    using CGeoPixImage::CopyRemap;
    using CGeoPixImage::CopyRemapInterval;
};

// An 8-bit grey area image of size x size pixels of scale metres, its
// upper-left corner at (x, y) in the given EPSG projection.
struct GeoImage {
    // The destructor's body destroys the image before this member goes, so the projection outlives
    // the image that was created with it.
    std::unique_ptr<mrc::CProjection> projection;
    CGeoPixImage* image = nullptr;

    GeoImage(double x, double y, double scale = 1, int epsg = 32632, int size = 100,
             pxs::EPixelChannelDepth depth = pxs::ePixelDepth8)
        : projection(mrc::CProjection::CreateFromEpsgCode(epsg))
    {
        // Three triples: the map position of the tie point, the pixel it belongs to and the pixel
        // size. Pixel corner (0, 0) lies at (x, y) and map y falls as rows go down, so the centre
        // of pixel (i, j) is at (x + (i + 0.5) * scale, y - (j + 0.5) * scale).
        const double tie[9] = {x, y, 0, 0, 0, 0, scale, scale, 1};
        const CLinearTransform transform(tie, tie + 3, tie + 6);
        image = SGeoImageSupport::CreateSupportGeoImage(size, size, depth, 1, pxs::eColorGrey,
                                                        pxs::eRasterPixelIsArea, *projection, transform);
    }
    // Writes f(column, row) over the whole image from a packed buffer. The stride is passed as the
    // width, which is the row length in bytes only at one byte a pixel, so this serves the 8-bit
    // images; the float alpha is written separately with its own stride.
    void Fill(unsigned char (*f)(int, int))
    {
        std::vector<unsigned char> px(static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x)
                px[static_cast<std::size_t>(y) * image->GetWidth() + x] = f(x, y);
        image->WriteRect(image->GetImageRect(), px.data(), image->GetWidth(), nullptr);
    }
    ~GeoImage() { SGeoImageSupport::DestroySupportGeoImage(image); }

    // Gives a packed copy with pixel (x, y) at index y * width + x, for one byte a pixel as in
    // Fill. It does not follow later writes, so a test has to call it again after another copy.
    std::vector<unsigned char> Pixels() const
    {
        std::vector<unsigned char> px(static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
        image->ReadRect(image->GetImageRect(), px.data(), image->GetWidth(), nullptr);
        return px;
    }
};

}  // namespace

// The table shows which property counts first. Another projection gives a remap whatever the
// tolerance, another scale in the same projection gives resampling, and only when both agree does
// the fraction of the offset matter: 0.3 is too much for a tolerance of 0.1 but passes at 0.3 and
// 0.5. A tolerance of -1 can be met by no offset, so it gives the remap even at offset 0.
TEST(GeoPixImageCopy, ChooseCopyOperation)
{
    GeoImage source(500000, 5000000);
    const struct {
        double dx;  // destination corner offset, in source pixels
        double scale;
        int epsg;
        double tolerance;
        int answer;
    } cases[] = {
        {10, 1, 32632, 0.1, CGeoPixImage::eCopyByOffset},  {10, 1, 32632, 0.5, CGeoPixImage::eCopyByOffset},
        {0.3, 1, 32632, 0.1, CGeoPixImage::eCopyResample}, {0.3, 1, 32632, 0.5, CGeoPixImage::eCopyByOffset},
        {0.3, 1, 32632, 0.3, CGeoPixImage::eCopyByOffset},  // equality passes
        {0, 1, 32632, -1, CGeoPixImage::eCopyRemap},        {10, 2, 32632, 0.5, CGeoPixImage::eCopyResample},
        {10, 1, 32633, 0.1, CGeoPixImage::eCopyRemap},      {10, 1, 32633, 0.5, CGeoPixImage::eCopyRemap},
        {0, 1, 32633, -1, CGeoPixImage::eCopyRemap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << " " << c.scale << " " << c.epsg << " " << c.tolerance);
        GeoImage destination(500000 + c.dx, 5000000, c.scale, c.epsg, 50);
        EXPECT_EQ(CopyChoice::ChooseCopyOperation(source.image, destination.image, nullptr, c.tolerance), c.answer);
    }
    // A rectangle whose corners fall on whole pixels decides alone.
    GeoImage destination(500010, 5000000, 1, 32632, 50);
    // Columns and rows 5 to 19 of the destination. Its corner is 10 pixels to the right, so the
    // rectangle starts at source column 15, a whole pixel, and even the strict tolerance of 0.1 is
    // met.
    const TmplRect<int> rect(5, 5, 20, 20);
    EXPECT_EQ(CopyChoice::ChooseCopyOperation(source.image, destination.image, &rect, 0.1),
              CGeoPixImage::eCopyByOffset);
}

// One source goes through a copy by offset, a resampling interval copy, a copy that fails and a
// copy with a companion. The steps build on each other: a source left in the wrong convention by
// one of them would shift the pixels of the next.
TEST(GeoPixImageCopy, CopyByOffsetMovesPixels)
{
    GeoImage source(500000, 5000000);
    std::vector<unsigned char> pattern(100 * 100);
    // One step to the right changes the value by 7 and one step down by 701, which is 189 modulo
    // 256, so a copy that is off by one column or one row cannot match.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i * 7 + i / 100);
    ASSERT_EQ(source.image->WriteRect(source.image->GetImageRect(), pattern.data(), 100, nullptr), pxs::ePxsOk);

    // The destination starts 30 pixels right and 20 down of the source's corner.
    GeoImage destination(500030, 4999980, 1, 32632, 100);
    // In destination pixels, with the right and bottom limits excluded: columns 0 to 59 and rows 0
    // to 99.
    const TmplRect<int> rect(0, 0, 60, 100);
    ASSERT_EQ(source.image->CopyByPixel(destination.image, &rect, pxs::eInterNearest, 0.1, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    const std::vector<unsigned char> got = destination.Pixels();
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            // Two different limits meet here. Columns stop at 60 because of the rectangle,
            // although the source reaches to column 69 of the destination; rows stop at 80 because
            // destination row 80 would need source row 100, which does not exist.
            const bool inside = c < 60 && r < 80;
            // Destination pixel (0, 0) takes source pixel (30, 20), index 2030, whose value is
            // 2030 * 7 + 20 = 14230, or 150 modulo 256. Pixels that the copy does not reach keep
            // the 0 of the new image.
            const int want = inside ? pattern[static_cast<std::size_t>(r + 20) * 100 + c + 30] : 0;
            ASSERT_EQ(got[static_cast<std::size_t>(r) * 100 + c], want) << c << "," << r;
        }
    EXPECT_EQ(source.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(destination.image->GetRasterType(), pxs::eRasterPixelIsArea);
    // 100 pixels of 1 m from the corner. A conversion to points that was not undone would show
    // here as a shift of half a pixel.
    EXPECT_EQ(destination.image->GetBounds(), GeoRect(500030, 4999880, 500130, 4999980));

    // An interval copy into a coarser grid of the projection resamples:
    // the centre of destination pixel (10, 10) of 2 m lies on the corner of
    // source pixels 50 and 51, rows 40 and 41 (nearest takes one of them).
    GeoImage other(500030, 4999980, 2, 32632, 100);
    // One byte for each bound, as the images have one 8-bit channel; 0 to 255 lets every value
    // through, so the interval itself leaves nothing out.
    unsigned char low = 0, high = 255;
    EXPECT_EQ(source.image->CopyByPixelInterval(other.image, &low, &high, nullptr, pxs::eInterNearest, 0.1, nullptr),
              pxs::ePxsOk);
    const std::vector<unsigned char> coarse = other.Pixels();
    // The centre of pixel (10, 10) is 21 m right of and below the corner, at (500051, 4999959).
    // That is 51 m and 41 m from the source's corner, exactly where four source pixels meet, so
    // the test accepts whichever of them rounding picks.
    const int at = coarse[static_cast<std::size_t>(10) * 100 + 10];
    EXPECT_TRUE(at == pattern[40 * 100 + 50] || at == pattern[40 * 100 + 51] || at == pattern[41 * 100 + 50] ||
                at == pattern[41 * 100 + 51])
        << at;
    EXPECT_EQ(other.image->GetRasterType(), pxs::eRasterPixelIsArea);
    // A copy that fails also gives both their area back.
    GeoImage wide(500030, 4999980, 1, 32632, 100, pxs::ePixelDepth16);
    // The destination differs from the source in depth, 16 bits against 8, and the call has to
    // report an error. The checks that follow matter because an early return must not skip the way
    // back to the area convention.
    EXPECT_NE(source.image->CopyByPixelInterval(wide.image, &low, &high, nullptr, pxs::eInterNearest, 0.1, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(source.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(wide.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(source.image->GetBounds(), GeoRect(500000, 4999900, 500100, 5000000));

    // A companion source without companion destination copies the main pair only.
    GeoImage companion(500000, 5000000);
    GeoImage again(500030, 4999980, 1, 32632, 100);
    EXPECT_EQ(source.image->CopyByPixel(again.image, nullptr, pxs::eInterNearest, 0.1, companion.image, nullptr,
                                        nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(again.Pixels()[0], pattern[20 * 100 + 30]);
}

// Asks for equal projection and equal scale only. The offset plays no part, not even a fraction
// such as 1/3 of a pixel, which is where this answer differs from the choice of a copy by offset.
TEST(GeoPixImageCopy, CopyOneToOne)
{
    GeoImage source(500000, 5000000);
    const struct {
        double dx;
        double scale;
        int epsg;
        bool answer;
    } cases[] = {{1.0 / 3, 1, 32632, true}, {10, 1, 32632, true}, {0, 2, 32632, false}, {0, 1, 32633, false}};
    for (const auto& c : cases) {
        GeoImage other(500000 + c.dx, 5000000, c.scale, c.epsg, 50);
        EXPECT_EQ(source.image->IsCopyOneToOne(other.image), c.answer) << c.dx << " " << c.scale << " " << c.epsg;
    }
}

namespace {
// Gives values from 1 to 250, never 0, so a drawn pixel differs from one of a new image. Where x +
// 2 * y stays below 250 it is a plane, which lets a test predict interpolated values too.
unsigned char copyPattern(int x, int y) { return static_cast<unsigned char>(1 + (x + 2 * y) % 250); }
// The mark for untouched pixels. Pattern values in the source areas that the remap and compose
// tests draw start at 51, so a 9 there means that nothing was written.
unsigned char copyNine(int, int) { return 9; }

// The tile-array remap takes its images in the point convention, as the
// copies hand them over.
struct CopyPointConventionForTest {
    CGeoPixImage* a;
    CGeoPixImage* b;
    // Whether this object made the switch. An image that was in the point convention already is
    // left in it.
    bool switchedA, switchedB;
    CopyPointConventionForTest(CGeoPixImage* first, CGeoPixImage* second)
        : a(first), b(second), switchedA(first->PixelAreaToPoint()), switchedB(second->PixelAreaToPoint())
    {
    }
    // Undoes the switches when the scope ends, also when a failed ASSERT leaves the test early.
    // The object must be declared after the images, so that it is destroyed while they still
    // exist.
    ~CopyPointConventionForTest()
    {
        if (switchedA)
            a->PixelPointToArea();
        if (switchedB)
            b->PixelPointToArea();
    }
};
}  // namespace

TEST(GeoPixImageCopy, TileArrayRemap)
{
    // Scale 1 onto a grid of 0.5 m: the pixel map is affine, so the corner
    // approximation is exact; pixel (i, j) shows source (10 + i / 2, 20 + j / 2).
    GeoImage source(500000, 5000000);
    source.Fill(copyPattern);
    const struct {
        int mode;
        pxs::EInterpolation interpolation;
    } cases[] = {{0, pxs::eInterNearest}, {1, pxs::eInterNearest}, {0, pxs::eInterCubic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.interpolation);
        GeoImage destination(500010, 4999980, 0.5, 32632, 60);
        destination.Fill(copyNine);
        // Made anew in each pass and ended with it, before the destination is destroyed. The
        // source therefore returns to the area convention between passes.
        CopyPointConventionForTest points(source.image, destination.image);
        ASSERT_EQ((source.image->*(&CopyChoice::CopyRemap))(destination.image, nullptr, c.interpolation,
                                                          static_cast<CGeoPixImage::ERemapMode>(c.mode), nullptr,
                                                          nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<unsigned char> px = destination.Pixels();
        // For nearest, integer division gives the pair: the centres of destination pixels 0 and 1
        // lie 0.25 and 0.75 m from the corner, both inside source column 10. For cubic, the centre
        // of pixel 30 lies 15.25 m in, at 25.25 from the source's corner and so at 24.75 counted
        // from pixel centres; the value is 1 + 24.75 + 69.5 = 95.25.
        if (c.interpolation == pxs::eInterNearest) {
            for (int j = 0; j < 60; ++j)
                for (int i = 0; i < 60; ++i)
                    ASSERT_EQ(px[static_cast<std::size_t>(j) * 60 + i], copyPattern(10 + i / 2, 20 + j / 2))
                        << i << " " << j;
        } else {
            // Cubic on a plane gives the plane back: centre (30, 30) lies at
            // source (24.75, 34.75).
            EXPECT_NEAR(px[30 * 60 + 30], 1 + 24.75 + 2 * 34.75, 1);
        }
    }

    // An interval whose low bound is above every value changes nothing;
    // one that holds every value writes them.
    GeoImage destination(500010, 4999980, 0.5, 32632, 60);
    destination.Fill(copyNine);
    // The 60 pixels of 0.5 m cover source columns 10 to 39 and rows 20 to 49, whose values run
    // from 51 to 138, so a low bound of 250 shuts them all out.
    unsigned char low = 250, high = 255;
    // The guards in the loop have put the source back to area, so it is switched again here, this
    // time until the end of the test.
    CopyPointConventionForTest points(source.image, destination.image);
    EXPECT_EQ((source.image->*(&CopyChoice::CopyRemapInterval))(destination.image, nullptr, &low, &high,
                                                                pxs::eInterNearest, CGeoPixImage::eRemapApproxCorners,
                                                                nullptr),
              pxs::ePxsOk);
    std::vector<unsigned char> px = destination.Pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](unsigned char v) { return v == 9; }));
    low = 0;
    EXPECT_EQ((source.image->*(&CopyChoice::CopyRemapInterval))(destination.image, nullptr, &low, &high,
                                                                pxs::eInterNearest, CGeoPixImage::eRemapApproxCorners,
                                                                nullptr),
              pxs::ePxsOk);
    px = destination.Pixels();
    EXPECT_EQ(px[0], copyPattern(10, 20));
    // A destination wholly outside the source stays as it was.
    GeoImage away(400000, 5000000, 0.5, 32632, 20);
    away.Fill(copyNine);
    // The destination lies 100 km to the west. Having nothing to copy counts as success, not as an
    // error, and the fill value has to survive.
    EXPECT_EQ((source.image->*(&CopyChoice::CopyRemap))(away.image, nullptr, pxs::eInterNearest,
                                                      CGeoPixImage::eRemapApproxCorners, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    px = away.Pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](unsigned char v) { return v == 9; }));
}

// Refused arguments come first, then composing without an alpha, then with a constant one. The
// destination is one source pixel per pixel with its corner 10 columns right and 20 rows down, so
// pixel (i, j) lies on source (10 + i, 20 + j).
TEST(GeoPixImageCopy, CopyCompose)
{
    GeoImage source(500000, 5000000);
    source.Fill(copyPattern);
    GeoImage destination(500010, 4999980, 1, 32632, 50);
    destination.Fill(copyNine);
    // Method 1, and an alpha into a 16-bit destination: 17, nothing written.
    GeoImage alpha(500010, 4999980, 1, 32632, 50, pxs::ePixelDepth32F);
    GeoImage wide(500010, 4999980, 1, 32632, 50, pxs::ePixelDepth16);
    EXPECT_EQ(source.image->CopyCompose(destination.image, nullptr, static_cast<pxs::EComposeMethod>(1), nullptr,
                                        pxs::eInterNearest, 0.1, nullptr),
              pxs::ePxsBadParameter);
    EXPECT_EQ(source.image->CopyCompose(wide.image, nullptr, pxs::eComposeAlpha, alpha.image, pxs::eInterNearest, 0.1,
                                        nullptr),
              pxs::ePxsBadParameter);
    std::vector<unsigned char> px = destination.Pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](unsigned char v) { return v == 9; }));

    // Without alpha the source replaces the destination inside rect only.
    const TmplRect<int> rect(5, 5, 25, 15);
    EXPECT_EQ(source.image->CopyCompose(destination.image, &rect, pxs::eComposeAlpha, nullptr, pxs::eInterNearest, 0.1,
                                        nullptr),
              pxs::ePxsOk);
    px = destination.Pixels();
    for (int j = 0; j < 50; ++j)
        for (int i = 0; i < 50; ++i) {
            // The rectangle's right and bottom limits are excluded: columns 5 to 24 and rows 5 to
            // 14 take the source, and the pixels around them must still hold 9.
            const bool in = i >= 5 && i < 25 && j >= 5 && j < 15;
            ASSERT_EQ(px[static_cast<std::size_t>(j) * 50 + i], in ? copyPattern(10 + i, 20 + j) : 9) << i << " " << j;
        }
    // A float alpha of 0.5 everywhere: halfway between source and destination.
    std::vector<float> half(50 * 50, 0.5f);
    // The stride counts bytes, not pixels: 50 floats of 4 bytes are 200 bytes a row.
    alpha.image->WriteRect(alpha.image->GetImageRect(), half.data(), 50 * 4, nullptr);
    // The previous copy left source values inside its rectangle, so the background is made uniform
    // again before blending.
    destination.Fill(copyNine);
    EXPECT_EQ(source.image->CopyCompose(destination.image, nullptr, pxs::eComposeAlpha, alpha.image,
                                        pxs::eInterNearest, 0.1, nullptr),
              pxs::ePxsOk);
    px = destination.Pixels();
    // Pixel (4, 3) lies on source (14, 23), whose value is 1 + 14 + 46 = 61; halfway to 9 that is
    // 35. The margin of 1 leaves the rounding open.
    EXPECT_NEAR(px[3 * 50 + 4], (copyPattern(14, 23) + 9) / 2.0, 1);
    EXPECT_EQ(source.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(destination.image->GetRasterType(), pxs::eRasterPixelIsArea);
}

// Warps the source by pairs of points, given first in pixels and then in map coordinates. After
// the good calls, and for the bounds after the refused ones too, the source must have the
// georeference it started with.
TEST(GeoPixImageCopy, ControlPointWarp)
{
    GeoImage source(500000, 5000000);
    source.Fill(copyPattern);
    const GeoRect bounds = source.image->GetBounds();
    // A copy is needed, since comparing the image's transform with a pointer to itself would pass
    // even if the warp had changed it.
    std::unique_ptr<CPixCoordTransform> before(source.image->GetTransform()->CreateCopy());
    const TmplRect<int> all(0, 0, 60, 60);

    // One pair: a shift by 3 pixels to the right and 2 down.
    {
        GeoImage destination(500000, 5000000, 1, 32632, 60);
        destination.Fill(copyNine);
        const double sx[] = {10}, sy[] = {10};
        double dx[] = {13}, dy[] = {12};
        ASSERT_TRUE(source.image->PerformTransformImg(*destination.image, all, sx, sy, dx, dy, 1, 1));
        const std::vector<unsigned char> px = destination.Pixels();
        // The pair sends source (10, 10) to (13, 12), so the way back subtracts 3 and 2:
        // destination (30, 20) shows source (27, 18), with the value 1 + 27 + 36 = 64.
        EXPECT_EQ(px[20 * 60 + 30], copyPattern(27, 18));
        EXPECT_EQ(px[0], 9);  // comes from (-3, -2): outside the source
    }
    EXPECT_EQ(source.image->GetBounds(), bounds);
    EXPECT_TRUE(source.image->GetTransform()->IsSameTransform(before.get()));
    // Transforms can be linked through this pointer; a warp must leave no extra one hanging on the
    // source.
    EXPECT_EQ(source.image->GetTransform()->m_pNext, nullptr);

    // Three pairs of one affine map (scale 2 and a shift), in map
    // coordinates: destination pixel (i, j) shows source ((i - 20) / 2 + 10, (j - 20) / 2 + 10).
    {
        GeoImage destination(600000, 4000000, 1, 32632, 60);
        destination.Fill(copyNine);
        // In pixels from each image's corner the pairs are (10, 10) to (20, 20), (30, 10) to (60,
        // 20) and (10, 30) to (20, 60). A distance of 20 becomes 40, hence the scale of 2.
        const double sx[] = {500010, 500030, 500010}, sy[] = {4999990, 4999990, 4999970};
        const double dx[] = {600020, 600060, 600020}, dy[] = {3999980, 3999980, 3999940};
        const std::vector<double> keep(dx, dx + 3);
        ASSERT_TRUE(source.image->PerformTransformWrld(*destination.image, all, sx, sy, dx, dy, 3, 1));
        EXPECT_EQ(std::vector<double>(dx, dx + 3), keep);
        const std::vector<unsigned char> px = destination.Pixels();
        // Only even pixels are compared, where (i - 20) / 2 is whole, also below 20: pixel (0, 0)
        // shows source (0, 0) and pixel (40, 30) shows source (20, 15).
        for (int j = 0; j < 60; j += 2)
            for (int i = 0; i < 60; i += 2)
                ASSERT_EQ(px[static_cast<std::size_t>(j) * 60 + i], copyPattern((i - 20) / 2 + 10, (j - 20) / 2 + 10))
                    << i << " " << j;
    }
    EXPECT_EQ(source.image->GetBounds(), bounds);
    EXPECT_TRUE(source.image->GetTransform()->IsSameTransform(before.get()));

    // Repeated source points: false, the destination untouched; no pairs: false.
    GeoImage destination(500000, 5000000, 1, 32632, 60);
    destination.Fill(copyNine);
    // The first two pairs share the source point (10, 10) but aim at (12, 10) and (14, 11), so no
    // affine map can satisfy them.
    const double sx[] = {10, 10, 30}, sy[] = {10, 10, 40};
    double dx[] = {12, 14, 30}, dy[] = {10, 11, 44};
    EXPECT_FALSE(source.image->PerformTransformImg(*destination.image, all, sx, sy, dx, dy, 3, 1));
    EXPECT_FALSE(source.image->PerformTransformImg(*destination.image, all, sx, sy, dx, dy, 0, 1));
    const std::vector<unsigned char> px = destination.Pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](unsigned char v) { return v == 9; }));
    EXPECT_EQ(source.image->GetBounds(), bounds);
    CGeoPixImage* bare = SGeoImageSupport::CreateSupportGeoImage(source.image, 4, 4);
    // The detached transform belongs to the caller, who deletes it. A second call finds none and
    // answers null, and the image must still be destroyed properly without a transform.
    delete bare->DetachFirstTransform();
    EXPECT_EQ(bare->DetachFirstTransform(), nullptr);
    SGeoImageSupport::DestroySupportGeoImage(bare);
}
