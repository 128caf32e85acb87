// The built plug-ins under the georeferenced library, in a program of its
// own: the entry loads build/bin/drivers, each plug-in registers its
// georeferenced drivers, and rasters open through them end to end — a
// GeoTIFF written by GDAL through GdalLink (with and without a CRS), a GBR
// copy of it through geogbr, whose header listgeo reads, and a tiled
// GeoTIFF remapped into EPSG:4326 as GDAL warps it.
#include "ListgeoValues.h"
#include <MapImageTesting/RemapAgainstGdal.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <MapImage/GeoPixImage.h>
#include <MapImage/GeoRasterSource.h>
#include <MapImage/GeoRasterSourceRvr.h>
#include <MapImage/MapImage.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kDrivers = std::string(GPR_TEST_BINARY_DIR) + "/../../../bin/drivers";

std::vector<std::string> stackDriverTypes()
{
    std::vector<std::string> types;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (int i = 0; i < registry->GetDriverCount(); ++i)
        types.push_back(registry->GetDriverByIdx(i)->GetType());
    return types;
}

std::string stackDriverOf(const CGeoRasterSource* source)
{
    CDriverObj* obj = source->GetGeoImage()->GetDriverObj();
    return obj ? obj->GetDriver()->GetType() : std::string();
}

float stackValue(int x, int y) { return x * 0.5f - y * 2.0f; }

// A Float32 GeoTIFF in UTM 32N (or without CRS), 10 m pixels, top-left (500000, 5400000).
std::string stackWriteGeoTiff(const std::string& path, int w, int h, bool withCrs = true)
{
    GDALAllRegister();
    const char* options[] = {"TILED=YES", "BLOCKXSIZE=64", "BLOCKYSIZE=64", nullptr};
    GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), w, h, 1, GDT_Float32,
                                                                               const_cast<char**>(options));
    std::vector<float> v(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[static_cast<std::size_t>(y) * w + x] = stackValue(x, y);
    EXPECT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, v.data(), w, h, GDT_Float32, 0, 0), CE_None);
    double transform[6] = {500000, 10, 0, 5400000, 0, -10};
    ds->SetGeoTransform(transform);
    if (withCrs) {
        OGRSpatialReference srs;
        srs.importFromEPSG(32632);
        ds->SetSpatialRef(&srs);
    }
    GDALClose(ds);
    return path;
}

// The source's pixels at the centres of a few pixels, against the values written.
void stackExpectPixels(const CGeoRasterSource* source, int w, int h)
{
    const int points[][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {70, 65}, {w / 2, h / 3}};
    for (const auto& p : points) {
        float pixel = -1e9f;
        const double x = 500000 + 10.0 * p[0] + 5, y = 5400000 - 10.0 * p[1] - 5;
        ASSERT_EQ(source->GetPixel(x, y, &pixel, nullptr), pxs::ePxsOk) << p[0] << "," << p[1];
        EXPECT_EQ(pixel, stackValue(p[0], p[1])) << p[0] << "," << p[1];
    }
}

void stackExpectGeoreference(const CGeoRasterSource* source, int w, int h)
{
    int code = 0;
    ASSERT_EQ(source->GetProjectionCode(code), pxs::ePxsOk);
    EXPECT_EQ(code, 32632);
    const GeoRect& b = source->GetBounds();
    EXPECT_DOUBLE_EQ(b.x0, 500000);
    EXPECT_DOUBLE_EQ(b.x1, 500000 + 10.0 * w);
    EXPECT_DOUBLE_EQ(std::min(b.y0, b.y1), 5400000 - 10.0 * h);
    EXPECT_DOUBLE_EQ(std::max(b.y0, b.y1), 5400000);
}

// A multi-resolution raster made, reopened through the rvr driver and
// upgraded: its first high-resolution level is a GBR raster of twice the
// size whose header GDAL reads in the same CRS.
void stackCheckRvr(const std::string& folder)
{
    const std::string file = folder + "/survey.rvr";
    const double nine[9] = {500000, 5400000, 0, 0, 0, 0, 10, 10, 1};
    const int utm = 32632;
    pxs::EPxsError error = pxs::ePxsOk;
    CGeoRasterSource* made =
        CMapImage::RasterCreateRvr(GeoRect(500000, 5396800, 503200, 5400000), pxs::ePixelDepth32F, 1,
                                   pxs::eColorGrey, pxs::eRasterPixelIsArea, &utm, nine, file.c_str(), 64, &error);
    ASSERT_NE(made, nullptr) << error;
    EXPECT_EQ(made->Save(nullptr), pxs::ePxsOk);
    EXPECT_EQ(CMapImage::RasterClose(made, nullptr), pxs::ePxsOk);

    CGeoRasterSource* opened = CMapImage::RasterOpen(file.c_str(), nullptr, &error, nullptr);
    ASSERT_NE(opened, nullptr) << error;
    auto* rvr = dynamic_cast<CGeoRasterSourceRvr*>(opened);
    ASSERT_NE(rvr, nullptr);
    CDriverObj* obj = opened->GetGeoImage()->GetDriverObj();
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(obj->GetOption("rvr"), "enabled");
    EXPECT_EQ(rvr->UpgradeRaster(GeoRect(500000, 5399360, 500640, 5400000), -1, nullptr), pxs::ePxsOk);
    EXPECT_EQ(rvr->GetHiresCount(), 1);
    double factor = 0;
    TmplRect<int> rect;
    ASSERT_EQ(obj->GetStoredPyramidLevelInfo(-1, &factor, &rect, nullptr, nullptr), pxs::ePxsOk);
    EXPECT_EQ(rect, TmplRect<int>(0, 0, 640, 640));
    EXPECT_EQ(factor, 0.5);
    EXPECT_EQ(CMapImage::RasterClose(opened, nullptr), pxs::ePxsOk);

    const std::string level = folder + "/survey_HIRES/img_hires_1.tif";
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(level.c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr) << level;
    const OGRSpatialReference* srs = ds->GetSpatialRef();
    ASSERT_NE(srs, nullptr);
    EXPECT_STREQ(srs->GetAuthorityCode(nullptr), "32632");
    GDALClose(ds);
}

// A GeoTIFF without CRS opens only with a default EPSG code that the
// projection library accepts.
void stackCheckDefaultCodes(const std::string& folder)
{
    const std::string tiff = stackWriteGeoTiff(folder + "/nocrs.tif", 64, 64, false);
    const int wgs84 = 4326, rejected = 999999;
    const struct {
        const char* name;
        const int* code;
        pxs::EPxsError error;
        int epsg;  // 0: no source
    } cases[] = {{"none", nullptr, static_cast<pxs::EPxsError>(30), 0},
                 {"4326", &wgs84, pxs::ePxsOk, 4326},
                 {"rejected", &rejected, pxs::ePxsNotApplicable, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pxs::EPxsError error = pxs::ePxsNotFound;
        CGeoRasterSource* source = CMapImage::RasterOpen(tiff.c_str(), c.code, &error, nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(source != nullptr, c.epsg != 0);
        if (source) {
            int code = 0;
            EXPECT_EQ(source->GetProjectionCode(code), pxs::ePxsOk);
            EXPECT_EQ(code, c.epsg);
            EXPECT_EQ(stackDriverOf(source), "gdal");
            EXPECT_EQ(CMapImage::RasterClose(source, nullptr), pxs::ePxsOk);
        }
    }
}

// A UTM 32N GeoTIFF tiled 256, read through GdalLink and remapped into
// EPSG:4326 pictures, against GDALWarp of the same file (nearest, and
// bilinear on a grid finer than the source's, where GDAL does not widen it).
void stackCheckRemapAgainstGdalwarp()
{
    // As large as the remap's own test: the undrawn band along the source's
    // edges is a smaller share of the picture the larger the source.
    const remaptest::UtmRaster raster(2048, 1536);  // 8 x 6 tiles
    pxs::EPxsError error = pxs::ePxsOk;
    CGeoRasterSource* source = CMapImage::RasterOpen(raster.tiff.c_str(), nullptr, &error, nullptr);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(stackDriverOf(source), "gdal");
    const CGeoPixImage* image = source->GetGeoImage();
    EXPECT_FALSE(image->IsSingleTile());
    EXPECT_EQ(image->GetTileWidth(), 256);

    const double lon0 = 8.98, lat0 = 48.32, lon1 = 9.85, lat1 = 48.77;
    const struct {
        pxs::EInterpolation interpolation;
        const char* gdal;
        int W, H;
        int rim, tolerance;
    } cases[] = {{pxs::eInterNearest, "near", 1600, 1200, 3, 0}, {pxs::eInterLinear, "bilinear", 2400, 1900, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gdal);
        CGeoPixImage* destination = remaptest::lonLatImage(lon0, lat0, lon1, lat1, c.W, c.H);
        ASSERT_NE(destination, nullptr);
        EXPECT_EQ(image->CopyByPixel(destination, nullptr, c.interpolation, 0.1, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> ours = remaptest::readAll(destination);
        SGeoImageSupport::DestroySupportGeoImage(destination);
        remaptest::ExpectAgreement(ours, raster.Warp(lon0, lat0, lon1, lat1, c.W, c.H, c.gdal), c.W, c.H, c.rim,
                                   c.tolerance);
    }
    EXPECT_EQ(CMapImage::RasterClose(source, nullptr), pxs::ePxsOk);
}

}  // namespace

TEST(PluginStack, PluginsRegisterTheirGeoreferencedDriversAndRastersOpenThroughThem)
{
    TestSupport::TempFolder temp;
    const std::string cache = temp.path() + "/cache";
    ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
    const char* folders[] = {kDrivers.c_str(), nullptr};
    ASSERT_EQ(CMapImage::InitMapImage("/usr/share/gdal", cache.c_str(), 64, 32, nullptr, folders), pxs::ePxsOk);

    // The plain "gbr" driver left the registry but keeps the disk cache.
    // The multi-resolution "geogbr" (".rvr") stays after the order file's two.
    EXPECT_EQ(stackDriverTypes(), (std::vector<std::string>{"geogbr", "gdal", "geogbr"}));
    ASSERT_NE(CPixStore::GetCacheDriver(), nullptr);
    EXPECT_STREQ(CPixStore::GetCacheDriver()->GetType(), "gbr");

    const int w = 300, h = 200;
    const std::string tiff = stackWriteGeoTiff(temp.path() + "/utm.tif", w, h);
    pxs::EPxsError error = pxs::ePxsOk;
    CGeoRasterSource* source = CMapImage::RasterOpen(tiff.c_str(), nullptr, &error, nullptr);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(error, pxs::ePxsOk);
    EXPECT_EQ(stackDriverOf(source), "gdal");
    stackExpectGeoreference(source, w, h);
    stackExpectPixels(source, w, h);

    // A GBR copy opens through geogbr with the same georeference and pixels;
    // GDAL reads its header as the same CRS.
    const std::string gbr = temp.path() + "/copy.gbr";
    CGeoRasterSource* copy = CMapImage::RasterCopyCreate(source, gbr.c_str(), nullptr, &error, nullptr, 64);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(error, pxs::ePxsOk);
    EXPECT_EQ(stackDriverOf(copy), "geogbr");
    EXPECT_EQ(copy->Save(nullptr), pxs::ePxsOk);
    EXPECT_EQ(CMapImage::RasterClose(copy, nullptr), pxs::ePxsOk);
    EXPECT_EQ(CMapImage::RasterClose(source, nullptr), pxs::ePxsOk);
    const TestSupport::ToolResult srs = TestSupport::RunTool({"gdalsrsinfo", "-o", "epsg", gbr});
    EXPECT_EQ(srs.status, 0);
    EXPECT_NE(srs.out.find("32632"), std::string::npos) << srs.out;
    const TestSupport::ToolResult listgeo = TestSupport::RunTool({"listgeo", gbr});
    EXPECT_EQ(gbrtest::listgeoValues(listgeo.out, "ModelTiepointTag"),
              (std::vector<double>{0, 0, 0, 500000, 5400000, 0}))
        << listgeo.out;
    // The image's scale triple as it stands, its third value 1.
    EXPECT_EQ(gbrtest::listgeoValues(listgeo.out, "ModelPixelScaleTag"), (std::vector<double>{10, 10, 1}))
        << listgeo.out;

    CGeoRasterSource* reopened = CMapImage::RasterOpen(gbr.c_str(), nullptr, &error, nullptr);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(stackDriverOf(reopened), "geogbr");
    stackExpectGeoreference(reopened, w, h);
    stackExpectPixels(reopened, w, h);
    EXPECT_EQ(CMapImage::RasterClose(reopened, nullptr), pxs::ePxsOk);

    stackCheckRvr(temp.path());
    stackCheckDefaultCodes(temp.path());
    stackCheckRemapAgainstGdalwarp();

    EXPECT_EQ(CMapImage::ShutdownMapImage(), pxs::ePxsOk);
}
