// Raster layers end to end: the map stack started over the build's plug-in
// folder, GeoTIFFs written by GDAL read through the GdalLink plug-in and
// drawn by the workspace against gdalwarp of the same view; and the level a
// view reads, counted by a tiled test driver.
#include "BurnKitStarted.h"
#include "FakeLayer.h"
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>
#include <MapImageTesting/FakeGeoTileDriver.h>

#include <BurnKit/Workspace.h>

#include <MapImage/MapImage.h>
#include <PixStore/DriverMgr.h>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace burnkit_test;

namespace {

namespace fs = std::filesystem;

// Easting 500000 is the central meridian of UTM zone 32, 9 degrees east.
constexpr double kOriginX = 500000, kOriginY = 5000000, kPixel = 10;

// Smooth colours, so that neighbouring pyramid levels and kernels agree.
unsigned char EndToEndValue(int x, int y, int band)
{
    // The first three bands swing between 28 and 228, so rounding stays within a byte. The fourth
    // is a ramp that wraps at 256: pixel (10, 5) holds 3 x 10 + 5 = 35.
    const double v[4] = {128 + 100 * std::sin(x / 40.0 + y / 55.0), 128 + 100 * std::cos(x / 63.0 - y / 37.0),
                         128 + 100 * std::sin((x + y) / 90.0), static_cast<double>((x * 3 + y) % 256)};
    return static_cast<unsigned char>(std::lround(v[band]));
}

// A tiled GeoTIFF of w x h pixels of 10 m in UTM 32N, its corner at (500000, 5000000).
void WriteUtmTiff(const std::string& file, int w, int h, int bands)
{
    // The list ends at its first null. With three bands the ALPHA slot itself is that null; with
    // four the last entry ends it.
    const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", bands == 4 ? "ALPHA=YES" : nullptr,
                             nullptr};
    GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(file.c_str(), w, h, bands, GDT_Byte,
                                                                               const_cast<char**>(options));
    // A failed ASSERT leaves only this helper, so the calling test runs on and meets the missing
    // file itself.
    ASSERT_NE(ds, nullptr);
    // The negative row height makes the image north-up: the top of row 3 lies at 5000000 - 30.
    double gt[6] = {kOriginX, kPixel, 0, kOriginY, 0, -kPixel};
    ds->SetGeoTransform(gt);
    OGRSpatialReference srs;
    srs.importFromEPSG(32632);
    ds->SetSpatialRef(&srs);
    std::vector<unsigned char> band(static_cast<std::size_t>(w) * h);
    for (int b = 0; b < bands; ++b) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                band[static_cast<std::size_t>(y) * w + x] = EndToEndValue(x, y, b);
        // GDAL numbers bands from 1, the colour function from 0.
        ASSERT_EQ(ds->GetRasterBand(b + 1)->RasterIO(GF_Write, 0, 0, w, h, band.data(), w, h, GDT_Byte, 0, 0),
                  CE_None);
    }
    // Closing flushes the file, which the callers then read through other datasets and processes.
    GDALClose(ds);
}

// RGBA rows of a dataset of four bands.
std::vector<unsigned char> ReadRgba(GDALDatasetH ds, int w, int h)
{
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    int bands[4] = {1, 2, 3, 4};
    // The spacings 4, w * 4 and 1 interleave the bands: channel c of pixel (x, y) lands at (y * w
    // + x) * 4 + c.
    EXPECT_EQ(GDALDatasetRasterIO(ds, GF_Read, 0, 0, w, h, px.data(), w, h, GDT_Byte, 4, bands, 4, w * 4, 1),
              CE_None);
    return px;
}

// The drawn picture written as a PNG and read back by GDAL.
std::vector<unsigned char> DrawnThroughPng(brn::CWorkspace& ws, const std::string& png)
{
    char* rows = nullptr;
    int w = 0, h = 0;
    EXPECT_EQ(ws.GetDrawnImage(&rows, w, h), brn::eNoError);
    // GDAL's PNG driver can only copy an existing dataset, so the rows go through a MEM dataset
    // first.
    GDALDataset* mem = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", w, h, 4, GDT_Byte, nullptr);
    int bands[4] = {1, 2, 3, 4};
    EXPECT_EQ(mem->RasterIO(GF_Write, 0, 0, w, h, rows, w, h, GDT_Byte, 4, bands, 4, w * 4, 1, nullptr), CE_None);
    // The copy is closed at once so that the PNG is complete on disk before it is opened again.
    GDALClose(GDALCreateCopy(GDALGetDriverByName("PNG"), png.c_str(), mem, FALSE, nullptr, nullptr, nullptr));
    GDALClose(mem);
    GDALDatasetH back = GDALOpen(png.c_str(), GA_ReadOnly);
    EXPECT_NE(back, nullptr) << png;
    std::vector<unsigned char> px;
    // If the PNG can't be opened the result is empty, and the caller's size check stops the test.
    if (back) {
        px = ReadRgba(back, w, h);
        GDALClose(back);
    }
    return px;
}

// gdalwarp of the file into EPSG:4326 over the bounds, w x h, cubic, with an alpha band.
std::vector<unsigned char> GdalWarpCubic(const std::string& file, const GeoRect& b, int w, int h)
{
    // The -te option wants the lower y first, whichever way round the bounds hold it. to_string
    // keeps six decimals, an error of at most 0.0000005 degrees against view pixels of about
    // 0.00028.
    const std::string te[4] = {std::to_string(b.x0), std::to_string(std::min(b.y0, b.y1)), std::to_string(b.x1),
                               std::to_string(std::max(b.y0, b.y1))};
    const std::string ts[2] = {std::to_string(w), std::to_string(h)};
    // The added alpha band is what makes the three-band input come out with the four bands
    // ReadRgba asks for. The MEM format needs no file name, hence the empty one in the call.
    const char* argv[] = {"-t_srs", "EPSG:4326", "-te", te[0].c_str(), te[1].c_str(), te[2].c_str(), te[3].c_str(),
                          "-ts", ts[0].c_str(), ts[1].c_str(), "-r", "cubic", "-dstalpha", "-of", "MEM", nullptr};
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(const_cast<char**>(argv), nullptr);
    GDALDatasetH in = GDALOpen(file.c_str(), GA_ReadOnly);
    int usageError = 0;
    GDALDatasetH out = GDALWarp("", nullptr, 1, &in, options, &usageError);
    GDALWarpAppOptionsFree(options);
    std::vector<unsigned char> px;
    EXPECT_NE(out, nullptr);
    if (out) {
        px = ReadRgba(out, w, h);
        GDALClose(out);
    }
    GDALClose(in);
    return px;
}

class RasterEndToEndTest : public BurnKitStarted {
protected:
    RasterEndToEndTest() : BurnKitStarted("burnkit-e2e-") {}
};

// Both renderers get the same file, view and size, and are compared pixel by pixel. Alpha must be
// equal and each colour within 2, for 99 percent of the 786432 pixels, which leaves room for 7865
// that differ.
TEST_F(RasterEndToEndTest, CubicViewInAnotherProjectionMatchesGdalwarp)
{
    const int w = 2000, h = 1500;
    const std::string tiff = File("ortho.tif");
    WriteUtmTiff(tiff, w, h, 3);
    // The view's pixels are about 22 m wide against 10 m in the file, so the stored level of
    // factor 2, with 20 m pixels, is the close match. The tool changes the file in place and has
    // to finish before the layer opens it.
    ASSERT_EQ(TestSupport::RunTool({"gdaladdo", "-q", "-r", "average", tiff, "2", "4", "8"}).status, 0);

    // The raster's corners in longitude and latitude, the view a little wider.
    OGRSpatialReference utm, wgs;
    utm.importFromEPSG(32632);
    wgs.importFromEPSG(4326);
    // GDAL 3 would otherwise give EPSG:4326 coordinates latitude first, and cx and cy would change
    // meaning.
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    wgs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformation* toWgs = OGRCreateCoordinateTransformation(&utm, &wgs);
    ASSERT_NE(toWgs, nullptr);
    // Clockwise from the upper left; Transform overwrites both arrays, so from then on they hold
    // degrees.
    double cx[4] = {kOriginX, kOriginX + w * kPixel, kOriginX + w * kPixel, kOriginX};
    double cy[4] = {kOriginY, kOriginY, kOriginY - h * kPixel, kOriginY - h * kPixel};
    ASSERT_TRUE(toWgs->Transform(4, cx, cy));
    OGRCoordinateTransformation::DestroyCT(toWgs);
    // UTM grid lines do not run along meridians and parallels, so the extremes are taken over all
    // four corners.
    const double lon0 = *std::min_element(cx, cx + 4), lon1 = *std::max_element(cx, cx + 4);
    const double lat0 = *std::min_element(cy, cy + 4), lat1 = *std::max_element(cy, cy + 4);
    // The margin of 6 percent on each side guarantees pixels outside the raster, which the leak
    // count and the upper limit on the footprint depend on.
    const double mx = (lon1 - lon0) * 0.06, my = (lat1 - lat0) * 0.06;

    const int W = 1024, H = 768;
    brn::CWorkspace ws;
    ASSERT_EQ(ws.ResizeImg(W, H), brn::eNoError);
    ASSERT_EQ(ws.SetProjectionCode(4326), brn::eNoError);
    ASSERT_EQ(ws.SetBounds(GeoRect(lon0 - mx, lat0 - my, lon1 + mx, lat1 + my)), brn::eNoError);
    GeoRect view;
    // gdalwarp is given the bounds the workspace really holds: they can differ from those asked
    // for when their proportions do not fit the image.
    ASSERT_EQ(ws.GetCurrentBounds(&view), brn::eNoError);
    std::string id;
    ASSERT_EQ(ws.CreateLayer(tiff.c_str(), id), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    const std::vector<unsigned char> ours = DrawnThroughPng(ws, File("view.png"));
    const std::vector<unsigned char> gdal = GdalWarpCubic(tiff, view, W, H);
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(W) * H * 4);
    ASSERT_EQ(gdal.size(), ours.size());

    long agree = 0, footprint = 0, leaked = 0;
    for (std::size_t p = 0; p < ours.size(); p += 4) {
        const unsigned char* a = &ours[p];
        const unsigned char* b = &gdal[p];
        footprint += b[3] != 0;
        // Outside the raster only alpha decides; colours under zero alpha are not compared.
        if (b[3] == 0) {
            // Outside the footprint the picture stays transparent.
            leaked += a[3] != 0;
            agree += a[3] == 0;
            continue;
        }
        bool close = a[3] == b[3];
        for (int c = 0; c < 3; ++c)
            close = close && std::abs(int(a[c]) - int(b[c])) <= 2;
        agree += close;
    }
    // Two blank pictures would agree perfectly. These limits demand that the raster covers more
    // than half of the view but not all of it.
    EXPECT_GT(footprint, static_cast<long>(W) * H / 2);
    EXPECT_LT(footprint, static_cast<long>(W) * H);
    // Checked apart from the total, since a few leaked pixels would disappear in the 1 percent
    // allowed below.
    EXPECT_EQ(leaked, 0);
    EXPECT_GE(agree, static_cast<long>(0.99 * W * H)) << agree << " of " << W * H;
}

TEST_F(RasterEndToEndTest, CoverageAlphaOfRgbAndAlphaOfRgbaThroughThePlugIn)
{
    // 50 x 50 pixels in the left half of a 100 x 50 view of the raster's own grid.
    brn::CWorkspace ws;
    // The view is 1000 x 500 m on 100 x 50 pixels, so one picture pixel is exactly one 10 m file
    // pixel and values can be compared without tolerance.
    ASSERT_EQ(ws.ResizeImg(100, 50), brn::eNoError);
    ASSERT_EQ(ws.SetProjectionCode(32632), brn::eNoError);
    ASSERT_EQ(ws.SetBounds(GeoRect(kOriginX, kOriginY - 500, kOriginX + 1000, kOriginY)), brn::eNoError);
    // Both rasters go through the same workspace; each layer is destroyed at the end of its pass,
    // so the next picture shows one raster alone.
    for (const int bands : {3, 4}) {
        SCOPED_TRACE(bands);
        const std::string tiff = File(bands == 3 ? "rgb.tif" : "rgba.tif");
        WriteUtmTiff(tiff, 50, 50, bands);
        std::string id;
        ASSERT_EQ(ws.CreateLayer(tiff.c_str(), id), brn::eNoError);
        ASSERT_EQ(ws.Draw(), brn::eNoError);
        int wrong = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                // The packed pixel carries alpha in its top byte.
                const std::uint32_t got = DrawnPixel(ws, x, y);
                const int alpha = static_cast<int>(got >> 24);
                // RGB gets its coverage from the remap (without its rim), RGBA keeps its own alpha.
                const bool inside = x < 50 && (bands == 4 || !OnUndrawnRim(x, y, 50, 50));
                // In these 50 x 50 pixels the fourth band peaks at 3 x 49 + 49 = 196, so an
                // expected 255 occurs for RGB alone and the colour comparison below applies to
                // that pass.
                const int want = !inside ? 0 : bands == 3 ? 255 : EndToEndValue(x, y, 3);
                wrong += alpha != want;
                // Where it is opaque the colours are the file's.
                if (inside && want == 255)
                    wrong += got != Rgba(EndToEndValue(x, y, 0), EndToEndValue(x, y, 1), EndToEndValue(x, y, 2), 255);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(ws.DestroyLayer(id), brn::eNoError);
    }
}

// The driver counts reads by name, and each stored level has its own, so the counts show which
// level a draw touched.
TEST_F(RasterEndToEndTest, TenMetreViewReadsOnlyTheEightMetreLevel)
{
    // A 1 m raster of 1024 x 1024 with stored levels of 2, 4, 8 and 16 m.
    struct Registered {
        maptest::FakeGeoTileDriver driver{maptest::geoTileFormat(), maptest::FakeGeoref::ByName};
        // Registration is tied to the object's lifetime: the driver is removed even when an ASSERT
        // leaves the test early, so no pointer to this local stays with the manager.
        Registered() { CDriverMgr::GetInstance()->RegisterDriver(nullptr, &driver); }
        ~Registered() { CDriverMgr::GetInstance()->RemoveDriver(&driver); }
    } registered;
    maptest::FakeGeoTileDriver* counting = &registered.driver;
    counting->Format().levels = 4;
    const std::string file = File("levels.gtr");
    // Three triples: the map point, the pixel tied to it, and the pixel size of 1 m.
    const double nine[9] = {kOriginX, kOriginY, 0, 0, 0, 0, 1, 1, 1};
    const int utm = 32632;
    pxs::EPxsError error = pxs::ePxsNotFound;
    CGeoRasterSource* made = CMapImage::RasterCreate(TmplRect<int>(0, 0, 1024, 1024), pxs::ePixelGrey8,
                                                     pxs::eRasterPixelIsArea, &utm, nine, 64, file.c_str(), nullptr,
                                                     &error);
    ASSERT_NE(made, nullptr) << error;
    // With one constant value, averaging gives 90 on every level, so the drawn colour does not
    // depend on the level chosen.
    std::vector<unsigned char> grey(1024 * 1024, 90);
    made->_GetImage()->WriteRect(made->_GetImage()->GetImageRect(), grey.data(), 1024, nullptr);
    // The reduced levels are built from the base pixels, so this has to come after WriteRect and
    // before Save.
    EXPECT_EQ(made->UpdatePyramid(static_cast<const GeoRect*>(nullptr), nullptr), pxs::ePxsOk);
    EXPECT_EQ(made->Save(nullptr), pxs::ePxsOk);
    // The names checked below rely on this count: .L0 to .L3 are the levels of 2, 4, 8 and 16 m.
    ASSERT_EQ(made->_GetPyrCount(false), 4);
    // Copied now because the source is closed on the next line.
    const std::string url = made->GetUrl();
    EXPECT_EQ(CMapImage::RasterClose(made, nullptr), pxs::ePxsOk);

    {
        brn::CWorkspace ws;
        ASSERT_EQ(ws.ResizeImg(64, 64), brn::eNoError);
        ASSERT_EQ(ws.SetProjectionCode(32632), brn::eNoError);
        // 640 m over 64 pixels gives 10 m a pixel, and the view lies wholly inside the 1024 m
        // raster.
        ASSERT_EQ(ws.SetBounds(GeoRect(kOriginX + 100, kOriginY - 740, kOriginX + 740, kOriginY - 100)),
                  brn::eNoError);
        std::string id;
        ASSERT_EQ(ws.CreateLayer(file.c_str(), id), brn::eNoError);
        // Drops the reads made while the layer was being opened, so that the counts belong to Draw
        // alone.
        counting->ClearReads();
        ASSERT_EQ(ws.Draw(), brn::eNoError);
        EXPECT_EQ(counting->ReadsOf(url), 0);
        EXPECT_EQ(counting->ReadsOf(url + ".L0"), 0);
        EXPECT_EQ(counting->ReadsOf(url + ".L1"), 0);
        // At a 10 m view the 8 m level is still accepted, as 8 x 1.4 = 11.2 is above 10, while 4 x
        // 1.4 = 5.6 is not.
        EXPECT_GT(counting->ReadsOf(url + ".L2"), 0);
        EXPECT_EQ(counting->ReadsOf(url + ".L3"), 0);
        EXPECT_EQ(DrawnPixel(ws, 32, 32), Rgba(90, 90, 90, 255));
    }
}

}  // namespace
