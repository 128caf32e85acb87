#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CopyChoice : CGeoPixImage {
    using CGeoPixImage::ChooseCopyOperation;
};

// An 8-bit grey area image of size x size pixels of scale metres, its
// upper-left corner at (x, y) in the given EPSG projection.
struct GeoImage {
    std::unique_ptr<mrc::CProjection> projection;
    CGeoPixImage* image = nullptr;

    GeoImage(double x, double y, double scale = 1, int epsg = 32632, int size = 100)
        : projection(mrc::CProjection::CreateFromEpsgCode(epsg))
    {
        const double tie[9] = {x, y, 0, 0, 0, 0, scale, scale, 1};
        const CLinearTransform transform(tie, tie + 3, tie + 6);
        image = SGeoImageSupport::CreateSupportGeoImage(size, size, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                        pxs::eRasterPixelIsArea, *projection, transform);
    }
    ~GeoImage() { SGeoImageSupport::DestroySupportGeoImage(image); }

    std::vector<unsigned char> Pixels() const
    {
        std::vector<unsigned char> px(static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
        image->ReadRect(image->GetImageRect(), px.data(), image->GetWidth(), nullptr);
        return px;
    }
};

}  // namespace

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
    const TmplRect<int> rect(5, 5, 20, 20);
    EXPECT_EQ(CopyChoice::ChooseCopyOperation(source.image, destination.image, &rect, 0.1),
              CGeoPixImage::eCopyByOffset);
}

TEST(GeoPixImageCopy, CopyByOffsetMovesPixels)
{
    GeoImage source(500000, 5000000);
    std::vector<unsigned char> pattern(100 * 100);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<unsigned char>(i * 7 + i / 100);
    ASSERT_EQ(source.image->WriteRect(source.image->GetImageRect(), pattern.data(), 100, nullptr), pxs::ePxsOk);

    // The destination starts 30 pixels right and 20 down of the source's corner.
    GeoImage destination(500030, 4999980, 1, 32632, 100);
    const TmplRect<int> rect(0, 0, 60, 100);
    ASSERT_EQ(source.image->CopyByPixel(destination.image, &rect, pxs::eInterNearest, 0.1, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    const std::vector<unsigned char> got = destination.Pixels();
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            const bool inside = c < 60 && r < 80;
            const int want = inside ? pattern[static_cast<std::size_t>(r + 20) * 100 + c + 30] : 0;
            ASSERT_EQ(got[static_cast<std::size_t>(r) * 100 + c], want) << c << "," << r;
        }
    EXPECT_EQ(source.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(destination.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(destination.image->GetBounds(), GeoRect(500030, 4999880, 500130, 4999980));

    // A copy that fails (an interval copy that would resample: 10) also
    // gives both their area back.
    GeoImage other(500030, 4999980, 2, 32632, 100);
    unsigned char low = 0, high = 255;
    EXPECT_EQ(source.image->CopyByPixelInterval(other.image, &low, &high, nullptr, pxs::eInterNearest, 0.1, nullptr),
              pxs::ePxsNotApplicable);
    EXPECT_EQ(source.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(other.image->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(source.image->GetBounds(), GeoRect(500000, 4999900, 500100, 5000000));

    // A companion source without companion destination copies the main pair only.
    GeoImage companion(500000, 5000000);
    GeoImage again(500030, 4999980, 1, 32632, 100);
    EXPECT_EQ(source.image->CopyByPixel(again.image, nullptr, pxs::eInterNearest, 0.1, companion.image, nullptr,
                                        nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(again.Pixels()[0], pattern[20 * 100 + 30]);
}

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
