// Resampling by two between float rasters of one projection: point grids,
// and area grids against GDAL's warper.
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <gtest/gtest.h>

#include <TestSupport/GdalGridWarp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A one-channel float raster of w x h (points unless told), pixel (0, 0) at (500000, 5000000).
struct FloatRaster {
    CGeoPixImage* image = nullptr;
    int w, h;

    FloatRaster(int width, int height, double sx, double sy, int epsg = 32632,
                pxs::EPixelChannelDepth depth = pxs::ePixelDepth32F,
                pxs::ERasterPixType type = pxs::eRasterPixelIsPoint)
        : w(width), h(height)
    {
        const std::unique_ptr<mrc::CProjection> projection(mrc::CProjection::CreateFromEpsgCode(epsg));
        const double tie[9] = {500000, 5000000, 0, 0, 0, 0, sx, sy, 1};
        image = SGeoImageSupport::CreateSupportGeoImage(w, h, depth, 1, pxs::eColorGrey, type, *projection,
                                                        CLinearTransform(tie, tie + 3, tie + 6));
    }
    ~FloatRaster() { SGeoImageSupport::DestroySupportGeoImage(image); }

    void Fill(float (*f)(int, int))
    {
        std::vector<float> v(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v[static_cast<std::size_t>(y) * w + x] = f(x, y);
        image->WriteRect(image->GetImageRect(), v.data(), w * 4, nullptr);
    }
    std::vector<float> Pixels() const
    {
        std::vector<float> v(static_cast<std::size_t>(w) * h);
        image->ReadRect(image->GetImageRect(), v.data(), w * 4, nullptr);
        return v;
    }
};

// A plane in map metres from the corner: bilinear doubling keeps it exactly.
float plane(int x, int y) { return static_cast<float>(2 * x + 10 * y); }  // source of scale 2
float minus(int, int) { return -1; }
float waves(int x, int y) { return static_cast<float>(100 * std::sin(x * 0.3) + 40 * std::cos(y * 0.5) + x * 0.1); }

// GDAL's bilinear warp of a float grid of pixel s (corner at the origin)
// onto a grid of pixel s / 2 of w x h, both without CRS.
std::vector<float> gdalBilinearDoubling(const std::vector<float>& coarse, int cw, int ch, double s, int w, int h)
{
    const double inGt[6] = {0, s, 0, 0, 0, -s};
    const double outGt[6] = {0, s / 2, 0, 0, 0, -s / 2};
    return gdalGridWarp(coarse, cw, ch, inGt, w, h, outGt, GRA_Bilinear);
}

}  // namespace

TEST(GeoPixImageResample2, UpSampleFillsTheFinerGrid)
{
    FloatRaster source(20, 15, 2, 2);
    source.Fill(plane);
    FloatRaster destination(39, 29, 1, 1);
    destination.Fill(minus);
    ASSERT_EQ(source.image->UpSample2Bilinear(destination.image, source.image->GetImageRect(), nullptr), pxs::ePxsOk);
    const std::vector<float> px = destination.Pixels();
    // Destination pixel (k, l) lies at (k, l) metres from the corner: the plane is x + 5 y there.
    for (int l = 0; l < 29; ++l)
        for (int k = 0; k < 39; ++k)
            ASSERT_EQ(px[static_cast<std::size_t>(l) * 39 + k], static_cast<float>(k + 5 * l)) << k << " " << l;

    // Wider than one window (1028) and than a tile: every cell is done.
    FloatRaster wide(1100, 3, 2, 2);
    wide.Fill(plane);
    FloatRaster wideOut(2199, 5, 1, 1);
    wideOut.Fill(minus);
    ASSERT_EQ(wide.image->UpSample2Bilinear(wideOut.image, wide.image->GetImageRect(), nullptr), pxs::ePxsOk);
    const std::vector<float> wpx = wideOut.Pixels();
    for (int k = 0; k < 2199; k += 7)
        ASSERT_EQ(wpx[static_cast<std::size_t>(4) * 2199 + k], static_cast<float>(k + 20)) << k;
}

TEST(GeoPixImageResample2, RefusalsAndMask)
{
    FloatRaster source(10, 10, 2, 2);
    source.Fill(plane);
    const struct {
        double sx, sy;
        int epsg;
        pxs::EPxsError answer;
    } cases[] = {
        {1.0000001, 1, 32632, static_cast<pxs::EPxsError>(32)},
        {1, 1.0000001, 32632, static_cast<pxs::EPxsError>(32)},
        {1, 1, 32633, static_cast<pxs::EPxsError>(36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sx << " " << c.sy << " " << c.epsg);
        FloatRaster destination(19, 19, c.sx, c.sy, c.epsg);
        destination.Fill(minus);
        EXPECT_EQ(source.image->UpSample2Bilinear(destination.image, source.image->GetImageRect(), nullptr), c.answer);
        EXPECT_EQ(source.image->DwSample2PreserveMax32F(destination.image, destination.image->GetImageRect()),
                  c.answer == 36 ? c.answer : static_cast<pxs::EPxsError>(32));
        const std::vector<float> px = destination.Pixels();
        EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](float v) { return v == -1; }));
    }

    // A mask on the destination's grid: zero over the cell leaves it; a
    // mask of other bounds is refused.
    FloatRaster destination(19, 19, 1, 1);
    destination.Fill(minus);
    FloatRaster mask(19, 19, 1, 1, 32632, pxs::ePixelDepth8);
    std::vector<unsigned char> zeros(19 * 19, 0);
    mask.image->WriteRect(mask.image->GetImageRect(), zeros.data(), 19, nullptr);
    EXPECT_EQ(source.image->UpSample2Bilinear(destination.image, source.image->GetImageRect(), mask.image), pxs::ePxsOk);
    std::vector<float> px = destination.Pixels();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](float v) { return v == -1; }));
    // Set on the left half only.
    std::vector<unsigned char> left(19 * 19, 0);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 10; ++x)
            left[static_cast<std::size_t>(y) * 19 + x] = 1;
    mask.image->WriteRect(mask.image->GetImageRect(), left.data(), 19, nullptr);
    EXPECT_EQ(source.image->UpSample2Bilinear(destination.image, source.image->GetImageRect(), mask.image), pxs::ePxsOk);
    px = destination.Pixels();
    EXPECT_EQ(px[5 * 19 + 3], 3.0f + 25);
    EXPECT_EQ(px[5 * 19 + 12], -1.0f);
    FloatRaster shifted(18, 19, 1, 1);
    EXPECT_EQ(source.image->UpSample2Bilinear(destination.image, source.image->GetImageRect(), shifted.image),
              static_cast<pxs::EPxsError>(32));
}

TEST(GeoPixImageResample2, DownSampleKeepsMaxima)
{
    // A coarse grid already holding the decimated values; a peak between
    // two coarse nodes must survive the halving.
    FloatRaster source(21, 21, 1, 1);
    source.Fill([](int x, int y) { return (x == 7 && y == 4) ? 100.0f : 0.0f; });
    FloatRaster destination(11, 11, 2, 2);
    destination.Fill([](int, int) { return 0.0f; });
    ASSERT_EQ(source.image->DwSample2PreserveMax32F(destination.image, destination.image->GetImageRect()),
              pxs::ePxsOk);
    const std::vector<float> px = destination.Pixels();
    EXPECT_EQ(*std::max_element(px.begin(), px.end()), 100.0f);
    // It lands on one of its two coarse neighbours, (3, 2) or (4, 2).
    EXPECT_EQ(std::max(px[2 * 11 + 3], px[2 * 11 + 4]), 100.0f);
}

TEST(GeoPixImageResample2, AreaGridsAgainstGdalAndTheirMaxima)
{
    // Wider than one window, so that cells meet inside the raster.
    const int cw = 1100, ch = 30, w = 2 * cw, h = 2 * ch;
    FloatRaster coarse(cw, ch, 2, 2, 32632, pxs::ePixelDepth32F, pxs::eRasterPixelIsArea);
    coarse.Fill(waves);
    FloatRaster fine(w, h, 1, 1, 32632, pxs::ePixelDepth32F, pxs::eRasterPixelIsArea);
    fine.Fill(minus);
    ASSERT_EQ(coarse.image->UpSample2Bilinear(fine.image, coarse.image->GetImageRect(), nullptr), pxs::ePxsOk);
    EXPECT_EQ(fine.image->GetRasterType(), pxs::eRasterPixelIsArea);
    const std::vector<float> ours = fine.Pixels();
    const std::vector<float> gdal = gdalBilinearDoubling(coarse.Pixels(), cw, ch, 2, w, h);
    // Away from the edges (where GDAL and the repeated edge pixel differ).
    double worst = 0;
    for (int l = 1; l < h - 1; ++l)
        for (int k = 1; k < w - 1; ++k)
            worst = std::max(worst, std::fabs(double(ours[static_cast<std::size_t>(l) * w + k]) -
                                              gdal[static_cast<std::size_t>(l) * w + k]));
    EXPECT_LT(worst, 1e-3);
    for (int k : {0, w - 1})
        EXPECT_NE(ours[static_cast<std::size_t>(h / 2) * w + k], -1.0f) << k;

    // Halving keeps the largest of the four fine pixels under each coarse one.
    FloatRaster peaks(22, 22, 1, 1, 32632, pxs::ePixelDepth32F, pxs::eRasterPixelIsArea);
    peaks.Fill([](int x, int y) { return (x == 7 && y == 4) ? 100.0f : (x == 12 && y == 13) ? -5.0f : -10.0f; });
    FloatRaster halved(11, 11, 2, 2, 32632, pxs::ePixelDepth32F, pxs::eRasterPixelIsArea);
    halved.Fill(minus);
    ASSERT_EQ(peaks.image->DwSample2PreserveMax32F(halved.image, halved.image->GetImageRect()), pxs::ePxsOk);
    const std::vector<float> px = halved.Pixels();
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 11; ++i) {
            const float want = (i == 3 && j == 2) ? 100.0f : (i == 6 && j == 6) ? -5.0f : -10.0f;
            ASSERT_EQ(px[static_cast<std::size_t>(j) * 11 + i], want) << i << " " << j;
        }
}
