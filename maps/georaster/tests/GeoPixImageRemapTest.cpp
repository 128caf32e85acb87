// The reprojecting remap against GDAL's warper on the same pixels, its
// edge rules and its reads of the source.
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/DriverMgr.h>

#include "GeoTestDriver.h"
#include "RunTool.h"

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using ProjectionPtr = std::unique_ptr<mrc::CProjection>;

struct RemapAccess : CGeoPixImage {
    using CGeoPixImage::DoCopyRemap;
};

pxs::EPxsError doCopyRemap(const CGeoPixImage* source, CGeoPixImage* destination, const TmplRect<int>* rect,
                           pxs::EInterpolation interpolation, TmplRect<int>* outRect, pxs::ProgressCallback progress)
{
    // The remap is protected; the tests reach it as a derived class would,
    // with both images in the point convention as the copies hand them over.
    auto* mutableSource = const_cast<CGeoPixImage*>(source);
    const bool sourcePoints = mutableSource->PixelAreaToPoint();
    const bool destinationPoints = destination->PixelAreaToPoint();
    const pxs::EPxsError result = (source->*(&RemapAccess::DoCopyRemap))(destination, rect, interpolation, nullptr,
                                                                         nullptr, outRect, progress);
    if (sourcePoints)
        mutableSource->PixelPointToArea();
    if (destinationPoints)
        destination->PixelPointToArea();
    return result;
}

// A driver object that records the tile rectangles it is asked to read.
struct ReadLog {
    std::mutex lock;
    std::vector<TmplRect<int>> reads;
    bool fail = false;
};

class CountingGeoDriverObj : public maptest::TestGeoDriverObj {
public:
    CountingGeoDriverObj(pxs_test::RawTileDriver* driver, CPixImage* owner, ReadLog* log)
        : CDriverObj(owner), TestGeoDriverObj(driver, owner), m_log(log)
    {
    }
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override
    {
        {
            std::lock_guard<std::mutex> hold(m_log->lock);
            if (r)
                m_log->reads.push_back(*r);
            if (m_log->fail)
                return pxs::ePxsCannotRead;
        }
        return TestGeoDriverObj::ReadTile(r, buffer, stride);
    }

private:
    ReadLog* m_log;
};

class CountingGeoDriver : public maptest::TestGeoDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int) override
    {
        auto* obj = new CountingGeoDriverObj(this, image, &log);
        static_cast<maptest::GeoTestData&>(*obj) = data;
        return obj;
    }
    ReadLog log;
};

// A ramp up and down (slope 1 across, 3 down) without jumps, so that
// bilinear values of two implementations stay within a level; 1 to 250.
std::uint8_t sourceValue(int x, int y)
{
    const int t = (x + 3 * y) % 500;
    return static_cast<std::uint8_t>(1 + (t < 250 ? t : 499 - t));
}

// A UTM 32N raster of w x h pixels of 30 m, its corner at (500000, 5400000),
// as a raw file for the test driver and as a GeoTIFF tiled 256 for GDAL.
struct UtmRaster {
    maptest::TempFolder temp;
    std::string raw, tiff;
    int w, h;
    std::vector<std::uint8_t> pixels;

    UtmRaster(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * w + x] = sourceValue(x, y);
        raw = temp.path() + "/utm.raw";
        tiff = temp.path() + "/utm.tif";
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()),
                                                    static_cast<std::streamsize>(pixels.size()));
        std::ofstream(raw + ".hdr") << "ENVI\nsamples = " << w << "\nlines = " << h
                                    << "\nbands = 1\ndata type = 1\n";
        GDALAllRegister();
        const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", nullptr};
        GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
            tiff.c_str(), w, h, 1, GDT_Byte, const_cast<char**>(options));
        double gt[6] = {500000, 30, 0, 5400000, 0, -30};
        ds->SetGeoTransform(gt);
        OGRSpatialReference srs;
        srs.importFromEPSG(32632);
        ds->SetSpatialRef(&srs);
        if (ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 0, 0) != CE_None)
            ADD_FAILURE() << "GeoTIFF not written";
        GDALClose(ds);
    }

    // GDAL's warp of the GeoTIFF into EPSG:4326 over (lon0, lat0)-(lon1, lat1), W x H pixels.
    std::vector<std::uint8_t> Warp(double lon0, double lat0, double lon1, double lat1, int W, int H,
                                   const char* resampling) const
    {
        const std::string te[4] = {std::to_string(lon0), std::to_string(lat0), std::to_string(lon1),
                                   std::to_string(lat1)};
        const std::string ts[2] = {std::to_string(W), std::to_string(H)};
        const char* argv[] = {"-t_srs", "EPSG:4326", "-te", te[0].c_str(), te[1].c_str(), te[2].c_str(),
                              te[3].c_str(), "-ts", ts[0].c_str(), ts[1].c_str(), "-r", resampling,
                              "-et", "0", "-of", "MEM", nullptr};
        GDALWarpAppOptions* options = GDALWarpAppOptionsNew(const_cast<char**>(argv), nullptr);
        GDALDatasetH in = GDALOpen(tiff.c_str(), GA_ReadOnly);
        int usageError = 0;
        GDALDatasetH out = GDALWarp("", nullptr, 1, &in, options, &usageError);
        GDALWarpAppOptionsFree(options);
        std::vector<std::uint8_t> result(static_cast<std::size_t>(W) * H);
        if (!out) {
            ADD_FAILURE() << "gdalwarp failed";
        } else if (GDALRasterIO(GDALGetRasterBand(out, 1), GF_Read, 0, 0, W, H, result.data(), W, H, GDT_Byte, 0,
                                0) != CE_None) {
            ADD_FAILURE() << "warped pixels not read";
        }
        if (out)
            GDALClose(out);
        GDALClose(in);
        return result;
    }
};

// A grey 8-bit support image in EPSG:4326 over (lon0, lat0)-(lon1, lat1), W x H.
CGeoPixImage* lonLatImage(double lon0, double lat0, double lon1, double lat1, int W, int H)
{
    const ProjectionPtr wgs(mrc::CProjection::CreateFromEpsgCode(4326));
    const double tie[9] = {lon0, lat1, 0, 0, 0, 0, (lon1 - lon0) / W, (lat1 - lat0) / H, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    return SGeoImageSupport::CreateSupportGeoImage(W, H, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                   pxs::eRasterPixelIsArea, *wgs, transform);
}

std::vector<std::uint8_t> readAll(const CGeoPixImage* image)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
    image->ReadRect(image->GetImageRect(), px.data(), image->GetWidth(), nullptr);
    return px;
}

struct LoadedSource {
    CountingGeoDriver driver;
    std::unique_ptr<CGeoPixImage> image;

    explicit LoadedSource(const std::string& raw)
    {
        CDriverMgr::GetInstance()->RegisterDriver(&driver, &driver);
        const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
        std::memcpy(driver.data.tie, tie, sizeof tie);
        const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
        pxs::EPxsError code = pxs::ePxsNotFound;
        image.reset(CGeoPixImage::LoadGeoImage(raw.c_str(), &code, utm.get(), nullptr));
    }
    ~LoadedSource()
    {
        image.reset();
        CDriverMgr::GetInstance()->ForgetModule(&driver);
    }
};

std::vector<double> g_progress;
bool recordProgress(const char* text, double value)
{
    if (text == nullptr)
        g_progress.push_back(value);
    return true;
}

}  // namespace

TEST(GeoPixImageRemap, AgreesWithGdalwarp)
{
    UtmRaster raster(2048, 1536);  // 8 x 6 tiles
    LoadedSource source(raster.raw);
    ASSERT_NE(source.image, nullptr);
    ASSERT_FALSE(source.image->IsSingleTile());
    ASSERT_EQ(source.image->GetTileWidth(), 256);

    const double lon0 = 8.98, lat0 = 48.32, lon1 = 9.85, lat1 = 48.77;
    // Bilinear and B-spline on a grid finer than the source's: GDAL widens
    // their kernels when it reduces. Super-sampling against GDAL's average
    // on a grid about 3.5 times coarser.
    const struct {
        pxs::EInterpolation interpolation;
        const char* gdal;
        int W, H;
        int rim;        // 2 source pixels and the footprint's own pixel, in destination pixels
        int tolerance;  // levels
    } cases[] = {{pxs::eInterNearest, "near", 1600, 1200, 3, 0},
                 {pxs::eInterLinear, "bilinear", 2400, 1900, 4, 1},
                 {pxs::eInterCubicBSpline, "cubicspline", 2400, 1900, 5, 1},
                 {pxs::eInterSuper, "average", 600, 450, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gdal);
        const int W = c.W, H = c.H;
        CGeoPixImage* destination = lonLatImage(lon0, lat0, lon1, lat1, W, H);
        ASSERT_NE(destination, nullptr);
        ASSERT_EQ(source.image->CopyByPixel(destination, nullptr, c.interpolation, 0.1, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        EXPECT_EQ(destination->GetRasterType(), pxs::eRasterPixelIsArea);
        const std::vector<std::uint8_t> ours = readAll(destination);
        const std::vector<std::uint8_t> gdal = raster.Warp(lon0, lat0, lon1, lat1, W, H, c.gdal);
        SGeoImageSupport::DestroySupportGeoImage(destination);

        // Near the footprint's edge (a pixel within the rim of one GDAL left
        // empty, which holds the source's 2-pixel border) the two may differ;
        // elsewhere nearest agrees and the others stay within their tolerance.
        auto nearEdge = [&](int x, int y) {
            for (int j = std::max(0, y - c.rim); j <= std::min(H - 1, y + c.rim); ++j)
                for (int i = std::max(0, x - c.rim); i <= std::min(W - 1, x + c.rim); ++i)
                    if (gdal[static_cast<std::size_t>(j) * W + i] == 0)
                        return true;
            return x < 2 || y < 2 || x >= W - 2 || y >= H - 2;
        };
        long equal = 0, inside = 0, badInside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int a = ours[static_cast<std::size_t>(y) * W + x], b = gdal[static_cast<std::size_t>(y) * W + x];
                equal += std::abs(a - b) <= c.tolerance;
                if (!nearEdge(x, y)) {
                    ++inside;
                    const bool bad = std::abs(a - b) > c.tolerance;
                    badInside += bad;
                    // Float maps put a rare position a hair across a pixel
                    // border from GDAL's double one: then it is the neighbour.
                    EXPECT_LE(std::abs(a - b), 3) << x << " " << y;
                }
            }
        EXPECT_GE(equal, static_cast<long>(0.99 * W * H));
        EXPECT_GT(inside, W * H / 2);
        EXPECT_LE(badInside, inside / 10000);
    }
}

TEST(GeoPixImageRemap, ReadsOnlyTheCellsABlockNeeds)
{
    UtmRaster raster(768, 512);  // 3 x 2 tiles of 256
    LoadedSource source(raster.raw);
    ASSERT_NE(source.image, nullptr);
    // A view inside tile (1, 0), far from its edges: source columns 300..450, rows 50..200.
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const double tie[9] = {500000 + 300 * 30, 5400000 - 50 * 30, 0, 0, 0, 0, 15, 15, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
        300, 300, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm, transform);
    ASSERT_NE(destination, nullptr);
    source.driver.log.reads.clear();
    g_progress.clear();
    TmplRect<int> written(-1, -1, -1, -1);
    EXPECT_EQ(doCopyRemap(source.image.get(), destination, nullptr, pxs::eInterNearest, &written, recordProgress),
              pxs::ePxsOk);
    ASSERT_FALSE(source.driver.log.reads.empty());
    for (const TmplRect<int>& r : source.driver.log.reads)
        EXPECT_TRUE(r.x0 == 256 && r.y0 == 0) << r.x0 << " " << r.y0;
    EXPECT_EQ(written, TmplRect<int>(0, 0, 300, 300));
    // Scale 15 against 30: pixel (i, j) shows source (300 + i / 2, 50 + j / 2).
    const std::vector<std::uint8_t> px = readAll(destination);
    for (int j = 0; j < 300; j += 37)
        for (int i = 0; i < 300; i += 29)
            ASSERT_EQ(px[static_cast<std::size_t>(j) * 300 + i], sourceValue(300 + i / 2, 50 + j / 2)) << i << " " << j;
    // The copy's last report is 0.0, and it comes once.
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.back(), 0.0);
    EXPECT_EQ(std::count(g_progress.begin(), g_progress.end(), 0.0), 1);

    // A block outside the source reads nothing and keeps its pixels; an
    // empty region answers 0 and leaves the output rectangle.
    const double away[9] = {400000, 5400000, 0, 0, 0, 0, 30, 30, 1};
    CGeoPixImage* outside = SGeoImageSupport::CreateSupportGeoImage(
        50, 50, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(away, away + 3, away + 6));
    source.driver.log.reads.clear();
    written = TmplRect<int>(-1, -1, -1, -1);
    EXPECT_EQ(doCopyRemap(source.image.get(), outside, nullptr, pxs::eInterNearest, &written, nullptr), pxs::ePxsOk);
    EXPECT_TRUE(source.driver.log.reads.empty());
    EXPECT_EQ(written, TmplRect<int>());
    const TmplRect<int> empty(10, 10, 10, 40);
    written = TmplRect<int>(-1, -1, -1, -1);
    EXPECT_EQ(doCopyRemap(source.image.get(), destination, &empty, pxs::eInterNearest, &written, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(written, TmplRect<int>(-1, -1, -1, -1));

    // A failing read (tile (0, 1), not read before) is told once the copy is through.
    source.driver.log.fail = true;
    const double lower[9] = {500000 + 50 * 30, 5400000 - 300 * 30, 0, 0, 0, 0, 30, 30, 1};
    CGeoPixImage* again = SGeoImageSupport::CreateSupportGeoImage(
        100, 100, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(lower, lower + 3, lower + 6));
    EXPECT_NE(doCopyRemap(source.image.get(), again, nullptr, pxs::eInterNearest, nullptr, nullptr), pxs::ePxsOk);
    source.driver.log.fail = false;
    SGeoImageSupport::DestroySupportGeoImage(again);
    SGeoImageSupport::DestroySupportGeoImage(outside);
    SGeoImageSupport::DestroySupportGeoImage(destination);
}

TEST(GeoPixImageRemap, SourceEdges)
{
    // A destination of the source's projection and scale moved by a
    // fraction of a pixel; tolerance -1 forces the remap.
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const double sourceTie[9] = {500000, 5000000, 0, 0, 0, 0, 10, 10, 1};
    CGeoPixImage* single = SGeoImageSupport::CreateSupportGeoImage(
        40, 30, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(sourceTie, sourceTie + 3, sourceTie + 6));
    std::vector<std::uint8_t> pattern(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pattern[static_cast<std::size_t>(y) * 40 + x] = sourceValue(x * 9, y * 7);
    ASSERT_EQ(single->WriteRect(single->GetImageRect(), pattern.data(), 40, nullptr), pxs::ePxsOk);

    const struct {
        double shift;  // destination corner left of the source's, in source pixels
        bool drawn;
    } cases[] = {{0.1, true}, {0.19, true}, {0.3, false}, {0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        const double tie[9] = {500000 - c.shift * 10, 5000000, 0, 0, 0, 0, 10, 10, 1};
        CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
            20, 10, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
            CLinearTransform(tie, tie + 3, tie + 6));
        ASSERT_EQ(single->CopyByPixel(destination, nullptr, pxs::eInterNearest, -1, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> px = readAll(destination);
        EXPECT_EQ(px[0], c.drawn ? pattern[0] : 0);
        EXPECT_EQ(px[1], pattern[c.shift < 0.5 ? 1 : 0]);
        SGeoImageSupport::DestroySupportGeoImage(destination);
    }

    // A tiled source: positions within 2 pixels of its edges are drawn by no cell.
    UtmRaster raster(300, 280);
    LoadedSource tiled(raster.raw);
    ASSERT_NE(tiled.image, nullptr);
    const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
    CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
        300, 280, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(tie, tie + 3, tie + 6));
    ASSERT_EQ(tiled.image->CopyByPixel(destination, nullptr, pxs::eInterNearest, -1, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    const std::vector<std::uint8_t> px = readAll(destination);
    for (int x : {0, 1, 2, 255, 256, 297, 298, 299}) {
        SCOPED_TRACE(x);
        const bool drawn = x >= 2 && x <= 297;
        EXPECT_EQ(px[static_cast<std::size_t>(100) * 300 + x], drawn ? sourceValue(x, 100) : 0);
        EXPECT_EQ(px[static_cast<std::size_t>(x < 280 ? x : 100) * 300 + 100],
                  (x < 280 ? (x >= 2 && x <= 277) : true) ? sourceValue(100, x < 280 ? x : 100) : 0);
    }
    SGeoImageSupport::DestroySupportGeoImage(destination);
    SGeoImageSupport::DestroySupportGeoImage(single);
}
