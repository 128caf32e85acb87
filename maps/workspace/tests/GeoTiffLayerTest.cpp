// A raster layer over GeoTIFF files written by GDAL, opened through the
// started map stack (the build's plug-in folder) and a GDAL-backed test
// driver registered in process, drawn and checked against GDAL's reading.
#include "BurnKitStarted.h"
#include "FakeLayer.h"
#include <MapImageTesting/FakeGeoTileDriver.h>

#include <BurnKit/RasterLayer.h>
#include <BurnKit/Workspace.h>

#include <PixStore/DriverMgr.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace burnkit_test;

namespace {

namespace fs = std::filesystem;

// bands channels of w x h pixels from (500000, 5000500) in UTM 32N, 10 m;
// byte pixels hold (x * 5 + y + 60 * band) mod 256, float pixels x + y.
void WriteGeoTiff(const std::string& file, int w, int h, int bands, GDALDataType type)
{
    // GDAL finds the driver only after GDALAllRegister, which the fixture's SetUp calls. A failing
    // assert returns from this helper alone, not from the test that called it.
    GDALDriverH gtiff = GDALGetDriverByName("GTiff");
    ASSERT_NE(gtiff, nullptr);
    GDALDatasetH ds = GDALCreate(gtiff, file.c_str(), w, h, bands, type, nullptr);
    ASSERT_NE(ds, nullptr);
    // The negative pixel height makes rows run south from the top edge at 5000500. A file of 50
    // rows thus ends at 5000000.
    double gt[6] = {500000, 10, 0, 5000500, 0, -10};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    GDALSetSpatialRef(ds, srs);
    // GDAL keeps its own copy of the reference system in the dataset, so the handle is released
    // here.
    OSRDestroySpatialReference(srs);
    for (int b = 0; b < bands; ++b) {
        std::vector<float> values(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                values[static_cast<std::size_t>(y) * w + x] =
                    type == GDT_Byte ? static_cast<float>((x * 5 + y + 60 * b) % 256) : static_cast<float>(x + y);
        // GDAL counts bands from 1 and converts the float values to the band's type while writing.
        // Byte values are already reduced to 0..255, so the conversion does not clamp them.
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, w, h, values.data(), w, h, GDT_Float32,
                               0, 0),
                  CE_None);
    }
    // Closing writes out what GDAL still holds in memory. The file is complete for other readers
    // only after this.
    GDALClose(ds);
}

class GeoTiffLayerTest : public BurnKitStarted {
protected:
    GeoTiffLayerTest() : BurnKitStarted("burnkit-tiff-") {}
    void SetUp() override
    {
        BurnKitStarted::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before the driver is registered.
        if (!HasFatalFailure())
            CDriverMgr::GetInstance()->RegisterDriver(nullptr, &m_driver);
    }
    void TearDown() override
    {
        // The driver is a member of the fixture and the manager was given its address. It is taken
        // out before the stack shuts down and before the fixture is destroyed.
        CDriverMgr::GetInstance()->RemoveDriver(&m_driver);
        BurnKitStarted::TearDown();
    }

    maptest::FakeGeoTileDriver m_driver{maptest::geoTiffFormat(), maptest::FakeGeoref::FromGdal};
};

// Three byte bands open as an image layer with interpolation 2, a single float band as elevation
// with interpolation 1. The layer's name is the file name without folder and extension.
TEST_F(GeoTiffLayerTest, KindsAndQueriesOfOpenedFiles)
{
    const std::string rgb = File("ortho.tif"), dem = File("dem.tif");
    WriteGeoTiff(rgb, 50, 50, 3, GDT_Byte);
    WriteGeoTiff(dem, 20, 10, 1, GDT_Float32);
    const struct {
        std::string file;
        brn::ELayerType type;
        int interpolation;
        const char* name;
    } cases[] = {
        {rgb, brn::eLayerImage, 2, "ortho"},
        {dem, brn::eLayerElevation, 1, "dem"},
    };
    for (const auto& c : cases) {
        brn::CLayer* made = nullptr;
        ASSERT_EQ(brn::CRasterLayer::Create(&made, c.file.c_str()), brn::eNoError) << c.file;
        auto* layer = dynamic_cast<brn::CRasterLayer*>(made);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetLayerType(), c.type) << c.file;
        EXPECT_EQ(layer->GetInterpolation(), c.interpolation) << c.file;
        EXPECT_EQ(layer->GetName(), c.name);
        int code = 0;
        EXPECT_EQ(layer->GetProjectionCode(code), brn::eNoError);
        EXPECT_EQ(code, 32632);
        EXPECT_EQ(layer->HasProjection(), brn::eNoError);
        const GeoRect b = layer->GetBounds();
        EXPECT_DOUBLE_EQ(b.x0, 500000);
        EXPECT_DOUBLE_EQ(b.y1, 5000500);
        double r = 0;
        EXPECT_EQ(layer->GetMaxResolution(&r), brn::eNoError);
        EXPECT_DOUBLE_EQ(r, 10);
        // Create hands over a layer that the caller must end through Destroy.
        layer->Destroy();
    }
    // No driver takes the name: the raster library's 5 as 2005.
    brn::CLayer* none = nullptr;
    EXPECT_EQ(brn::CRasterLayer::Create(&none, File("missing.img").c_str()), brn::FromRasterResult(pxs::ePxsNoDriver));
    EXPECT_EQ(none, nullptr);
}

TEST_F(GeoTiffLayerTest, RgbGeoTiffDrawsWhereItLiesAndIsTransparentElsewhere)
{
    const std::string file = File("left.tif");
    WriteGeoTiff(file, 50, 50, 3, GDT_Byte);
    // GDAL's own reading of the file is the reference.
    std::vector<unsigned char> expected(50 * 50 * 3);
    GDALDatasetH ds = GDALOpen(file.c_str(), GA_ReadOnly);
    ASSERT_NE(ds, nullptr);
    // The spacings of 3, 150 and 1 bytes interleave the bands as R, G, B, with rows of 50 * 3
    // bytes. The null band list means the first three bands in order.
    ASSERT_EQ(GDALDatasetRasterIO(ds, GF_Read, 0, 0, 50, 50, expected.data(), 50, 50, GDT_Byte, 3, nullptr, 3,
                                  150, 1),
              CE_None);
    GDALClose(ds);

    brn::CWorkspace ws;
    ws.ResizeImg(100, 50);
    ASSERT_EQ(ws.SetProjectionCode(32632), brn::eNoError);
    // The view is 1000 m by 500 m on 100 x 50 pixels, so one picture pixel is exactly one 10 m
    // raster pixel and colours can be compared without resampling. The raster covers the left 50
    // columns.
    ASSERT_EQ(ws.SetBounds(GeoRect(500000, 5000000, 501000, 5000500)), brn::eNoError);
    std::string id;
    ASSERT_EQ(ws.CreateLayer(file.c_str(), id), brn::eNoError);
    EXPECT_EQ(ws.IsRasterLayer(id), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    int wrong = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const unsigned char* e = &expected[static_cast<std::size_t>(y * 50 + x) * 3];
            // Pixel (2, 2) is the first inside the rim and holds (12, 72, 132) with alpha 255. The
            // rim and the columns from 50 on must be fully transparent.
            const std::uint32_t want = x < 50 && !OnUndrawnRim(x, y, 50, 50) ? Rgba(e[0], e[1], e[2], 255) : 0;
            // DrawnPixel returns 0xDEADBEEF when there is no picture to read. That matches neither
            // 0 nor an opaque colour, so a failed read counts as wrong too.
            wrong += DrawnPixel(ws, x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
