// Raster layers over the tests' rasters in memory: file names, kinds,
// level choice, the coverage alpha of RGB and grey rasters, RGBA alpha,
// elevation and the kept picture.
#include "FakeLayer.h"
#include <BurnKitTesting/MemoryRaster.h>

#include <BurnKit/RasterLayer.h>
#include <BurnKit/RasterOpener.h>
#include <BurnKit/Workspace.h>

#include <MapImage/GeoImgBuffer.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace burnkit_test;

namespace {

// Puts the in-memory opener in place of the current one for the length of a test. The opener is
// global to the program, so the old one is kept and restored for whatever runs next.
class RasterLayerTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = brn::SetRasterOpener(&OpenMemoryRaster); }
    void TearDown() override { brn::SetRasterOpener(m_previous); }
    brn::RasterOpener m_previous = nullptr;
};

// Exposes the level choice.
class LevelProbe : public brn::CRasterLayer {
public:
    explicit LevelProbe(CGeoRasterSource* source) : brn::CRasterLayer(source) {}
    using brn::CRasterLayer::GetScaleAndPyramidLevel;
};

// 50 x 50 pixels of 10 m from (500000, 5000500) in UTM 32N: the left half of
// the tests' 100 x 50 view; pixel (x, y) of each channel c holds
// (x * 5 + y + 60 * c) mod 256.
MemoryRaster* LeftHalf(int channels, pxs::EColorModel model)
{
    auto* raster = new MemoryRaster(32632);
    raster->AddLevel(50, 50, pxs::ePixelDepth8, channels, model, 500000, 5000500, 10);
    // The image was built on these same bytes, so filling them after AddLevel is enough; nothing
    // has to be written back.
    unsigned char* p = raster->Data(0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            for (int c = 0; c < channels; ++c)
                p[(y * 50 + x) * channels + c] = static_cast<unsigned char>((x * 5 + y + 60 * c) % 256);
    return raster;
}

// Repeats the formula of the fill loop in LeftHalf, and the two must change together. Values wrap:
// pixel (49, 49) of channel 0 is 245 + 49 = 294, stored as 38.
unsigned char LeftHalfValue(int x, int y, int c) { return static_cast<unsigned char>((x * 5 + y + 60 * c) % 256); }

// 1000 x 500 m on 100 x 50 pixels is 10 m a pixel with the same corner as LeftHalf, so picture
// pixel (x, y) falls exactly on raster pixel (x, y).
void UtmView(brn::CWorkspace& ws)
{
    ws.ResizeImg(100, 50);
    ASSERT_EQ(ws.SetProjectionCode(32632), brn::eNoError);
    ASSERT_EQ(ws.SetBounds(GeoRect(500000, 5000000, 501000, 5000500)), brn::eNoError);
}

TEST_F(RasterLayerTest, FileNamesAndKinds)
{
    MemoryRasters()["rgb"] = [] { return LeftHalf(3, pxs::eColorRGB); };
    MemoryRasters()["/data/maps/survey.v2.tif"] = [] { return LeftHalf(3, pxs::eColorRGB); };
    // One channel of 32-bit floats is what makes this an elevation raster below; its samples stay
    // zero because only the kind is looked at.
    MemoryRasters()["dem"] = [] {
        auto* r = new MemoryRaster(32632);
        r->AddLevel(4, 4, pxs::ePixelDepth32F, 1, pxs::eColorGrey, 500000, 5000500, 10);
        return r;
    };
    // Vector extensions are refused whatever their case, but only as a whole: ".shpx" is not
    // ".shp". The two names expected to give 2005 do reach OpenMemoryRaster, which finds no "mem:"
    // prefix and reports that no driver fits.
    const struct {
        const char* file;
        int code;
    } cases[] = {
        {"roads.SHP", brn::eNotOfThisKind},
        {"x.Kml", brn::eNotOfThisKind},
        {"a.dxf", brn::eNotOfThisKind},
        {"a.shpx", 2005},  // opened as a raster: no driver takes it
        {".shp", 2005},    // not longer than 4 characters
        {"mem:oom", brn::eOutOfMemory},
        {"mem:rgb", brn::eNoError},
    };
    for (const auto& c : cases) {
        brn::CLayer* layer = nullptr;
        EXPECT_EQ(brn::CRasterLayer::Create(&layer, c.file), c.code) << c.file;
        // A layer comes back exactly when the code is eNoError; on any failure the pointer stays
        // null and there is nothing to destroy.
        EXPECT_EQ(layer != nullptr, c.code == brn::eNoError) << c.file;
        if (layer)
            layer->Destroy();
    }
    // Neither name is registered, so the answer comes from the name alone.
    EXPECT_FALSE(brn::CRasterLayer::CanManage("roads.SHP"));
    EXPECT_TRUE(brn::CRasterLayer::CanManage("roads.shp1"));

    brn::CLayer* layer = nullptr;
    ASSERT_EQ(brn::CRasterLayer::Create(&layer, "mem:/data/maps/survey.v2.tif"), brn::eNoError);
    // The layer's name loses the folders and the last extension only, so the inner dot of
    // "survey.v2" survives.
    EXPECT_EQ(layer->GetName(), "survey.v2");
    EXPECT_EQ(layer->GetLayerType(), brn::eLayerImage);
    EXPECT_EQ(static_cast<brn::CRasterLayer*>(layer)->GetInterpolation(), pxs::eInterCubic);
    layer->Destroy();
    ASSERT_EQ(brn::CRasterLayer::Create(&layer, "mem:dem"), brn::eNoError);
    EXPECT_EQ(layer->GetLayerType(), brn::eLayerElevation);
    // Elevation starts with linear interpolation, where the colour raster above starts with cubic.
    EXPECT_EQ(static_cast<brn::CRasterLayer*>(layer)->GetInterpolation(), pxs::eInterLinear);
    layer->Destroy();
}

// The level taken is the first, from the finest, whose pixel size times 1.4 is above the view's.
// For a view of 2.7 the 1 m level fails with 1.4 and the 2 m level passes with 2.8; for 11.3 the 8
// m level just fails with 11.2.
TEST_F(RasterLayerTest, LevelChoiceByPixelSize)
{
    auto* raster = new MemoryRaster(32632);
    // All levels have 16 x 16 pixels and so cover different areas. That does no harm here, as only
    // their pixel sizes are compared.
    for (double s : {1.0, 2.0, 4.0, 8.0, 16.0})
        raster->AddLevel(16, 16, pxs::ePixelDepth8, 3, pxs::eColorRGB, 500000, 5000500, s);
    LevelProbe layer(new MemorySource(std::unique_ptr<MemoryRaster>(raster)));
    std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const struct {
        double view;
        double level;
    } cases[] = {
        {0.5, 1}, {1, 1}, {1.5, 2}, {2.7, 2}, {2.8, 4},  // 2 x 1.4 = 2.8 is not above 2.8
        {10, 8},                                // 8 x 1.4 > 10: the 8 m level
        {11.3, 16}, {20, 16}, {100, 16},        // nothing coarse enough: the last level
    };
    for (const auto& c : cases) {
        // The nine numbers are the map point, the pixel tied to it and the scale. The buffer is
        // never drawn into; it only carries a grid of the wanted pixel size.
        const double tie[9] = {500000, 5000500, 0, 0, 0, 0, c.view, c.view, 1};
        const CLinearTransform t(tie, tie + 3, tie + 6);
        CGeoImgBuffer stage(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 8, 8, *utm, t, false);
        double wanted = 0;
        CGeoPixImage* level = layer.GetScaleAndPyramidLevel(stage.GetGeoImage(), wanted);
        double sx = 0, sy = 0;
        level->GetScale(&sx, &sy);
        EXPECT_EQ(sx, c.level) << c.view;
        // View and layer share a projection, so the size must come through unchanged, without a
        // tolerance.
        EXPECT_EQ(wanted, c.view);
    }

    // A view in another projection measures its pixel in the layer's.
    std::unique_ptr<mrc::CProjection> geo(mrc::CProjection::CreateFromEpsgCode(4326));
    const double tie[9] = {9.0, 45.14, 0, 0, 0, 0, 0.0001, 0.0001, 1};  // about 8 x 11 m
    const CLinearTransform t(tie, tie + 3, tie + 6);
    CGeoImgBuffer stage(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 8, 8, *geo, t, false);
    double wanted = 0;
    // 4 x 1.4 = 5.6 is below 7.87 and 8 x 1.4 = 11.2 above it, which leads to the 8 m level.
    CGeoPixImage* level = layer.GetScaleAndPyramidLevel(stage.GetGeoImage(), wanted);
    EXPECT_NEAR(wanted, 7.87, 0.05);  // 0.0001 degree of longitude at 45.14 degrees north
    double sx = 0, sy = 0;
    level->GetScale(&sx, &sy);
    EXPECT_EQ(sx, 8.0);
}

// Each raster fills the left half of the view, so every draw checks both the covered pixels and
// the 50 empty columns beside them.
TEST_F(RasterLayerTest, CoverageAlphaOfRgbGreyAndRgba)
{
    MemoryRasters()["left-rgb"] = [] { return LeftHalf(3, pxs::eColorRGB); };
    MemoryRasters()["left-grey"] = [] { return LeftHalf(1, pxs::eColorGrey); };
    MemoryRasters()["left-rgba"] = [] { return LeftHalf(4, pxs::eColorRGBA); };
    for (const char* kind : {"left-rgb", "left-grey", "left-rgba"}) {
        SCOPED_TRACE(kind);
        brn::CWorkspace ws;
        UtmView(ws);
        std::string id;
        ASSERT_EQ(ws.CreateLayer((std::string("mem:") + kind).c_str(), id), brn::eNoError);
        EXPECT_EQ(ws.IsRasterLayer(id), brn::eNoError);
        ASSERT_EQ(ws.Draw(), brn::eNoError);
        long wrong = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t v = DrawnPixel(ws, x, y);
                std::uint32_t expected = 0;
                if (x < 50) {
                    // Where alpha comes from coverage, the rim of the raster stays transparent; a
                    // raster with its own alpha is drawn right up to its edge.
                    if (std::strcmp(kind, "left-rgba") != 0 && OnUndrawnRim(x, y, 50, 50)) {
                        expected = 0;
                    } else if (std::strcmp(kind, "left-rgb") == 0) {
                        expected = Rgba(LeftHalfValue(x, y, 0), LeftHalfValue(x, y, 1), LeftHalfValue(x, y, 2), 255);
                    } else if (std::strcmp(kind, "left-grey") == 0) {
                        // The single channel is repeated in red, green and blue.
                        const int g = LeftHalfValue(x, y, 0);
                        expected = Rgba(g, g, g, 255);
                    } else {
                        // The raster's own alpha; colours composed over transparent black.
                        const int a = LeftHalfValue(x, y, 3);
                        // Products are cut, not rounded. Pixel (10, 10) holds 60, 120, 180 with
                        // alpha 240, which gives 56, 112 and 169; the second was 112.94.
                        const double t = a / 255.0;
                        const auto c = [&](int k) { return static_cast<int>(t * LeftHalfValue(x, y, k)); };
                        // Alpha does reach 0 through the wrap, as at pixel (15, 1) with 75 + 1 +
                        // 180 = 256, and the whole pixel is then zero.
                        expected = a ? Rgba(c(0), c(1), c(2), a) : 0;
                    }
                }
                wrong += v != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RasterLayerTest, KeptPictureIsNotReadAgain)
{
    // Static because the builder stays in the registry after this test ends; a reference to an
    // ordinary local would dangle there.
    static MemoryRaster* opened = nullptr;
    MemoryRasters()["kept"] = [] { return opened = LeftHalf(3, pxs::eColorRGB); };
    brn::CWorkspace ws;
    UtmView(ws);
    std::string id;
    ASSERT_EQ(ws.CreateLayer("mem:kept", id), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    const std::uint32_t before = DrawnPixel(ws, 10, 10);
    // Pixel (10, 10) held 60, 120, 180 before, so a second read of the raster would show up at
    // once.
    std::memset(opened->Data(0), 7, 50 * 50 * 3);  // the raster changes under the layer
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 10, 10), before);
    // The size is the same as before; the call alone is enough to drop the kept picture.
    ws.ResizeImg(100, 50);  // invalidates: read anew
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 10, 10), Rgba(7, 7, 7, 255));
}

TEST_F(RasterLayerTest, ResolutionProjectionAndOutside)
{
    MemoryRasters()["plain"] = [] { return LeftHalf(3, pxs::eColorRGB); };
    MemoryRasters()["unprojected"] = [] {
        // With code 0 AddLevel sets no projection, and GetProjectionCode reports that there is
        // none.
        auto* r = new MemoryRaster(0);
        r->AddLevel(4, 4, pxs::ePixelDepth8, 3, pxs::eColorRGB, 0, 4, 1);
        return r;
    };
    MemoryRasters()["deep"] = [] {
        auto* r = new MemoryRaster(32632);
        r->AddLevel(50, 50, pxs::ePixelDepth16, 1, pxs::eColorGrey, 500000, 5000500, 10);
        return r;
    };
    brn::CWorkspace ws;
    UtmView(ws);
    std::string id;
    ASSERT_EQ(ws.CreateLayer("mem:plain", id), brn::eNoError);
    double r = 0;
    EXPECT_EQ(ws.GetLayer(id)->GetMaxResolution(&r), brn::eNoError);
    EXPECT_EQ(r, 10.0);
    // Moves the view off 10 m a pixel first; otherwise ZoomActualPixel would have nothing to
    // restore.
    ws.Zoom(3);
    ASSERT_EQ(ws.ZoomActualPixel(id), brn::eNoError);
    double sx = 0;
    ws.GetResolution(&sx, nullptr);
    EXPECT_DOUBLE_EQ(sx, 10.0);
    ASSERT_EQ(ws.ZoomToFit(id), brn::eNoError);
    GeoRect b;
    ws.GetCurrentBounds(&b);
    // The raster's upper-left corner becomes the corner of the fitted view.
    EXPECT_DOUBLE_EQ(b.x0, 500000);
    EXPECT_DOUBLE_EQ(b.y1, 5000500);

    // Outside the view: nothing drawn, no error.
    ASSERT_EQ(ws.GoTo(600000, 5000000), brn::eNoError);
    EXPECT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 50, 25), 0u);

    // A 16-bit raster has no picture of its own: drawn as nothing.
    std::string deep;
    // Brings the view back over the rasters, so that the 16-bit layer is really asked to draw.
    UtmView(ws);
    ASSERT_EQ(ws.CreateLayer("mem:deep", deep), brn::eNoError);
    EXPECT_EQ(ws.Draw(), brn::eNoError);

    // Without projection: 38, 3001, and 36 when drawn.
    std::string bare;
    // Creation succeeds without a projection; the lack is reported only when the layer is queried,
    // drawn or zoomed to.
    ASSERT_EQ(ws.CreateLayer("mem:unprojected", bare), brn::eNoError);
    EXPECT_EQ(ws.LayerHasProjection(bare), brn::eNoProjection);
    int code = 0;
    EXPECT_EQ(ws.GetLayer(bare)->GetProjectionCode(code), brn::eWarnProjectionMissing);
    // The other two layers have a projection, yet the one without decides the code of the whole
    // draw.
    EXPECT_EQ(ws.Draw(), brn::eInvalidProj);
    EXPECT_EQ(ws.ZoomActualPixel(bare), brn::eInvalidProj);
}

TEST_F(RasterLayerTest, ElevationLayerThroughTheWorkspace)
{
    MemoryRasters()["flat"] = [] {
        auto* r = new MemoryRaster(32632);
        r->AddLevel(50, 50, pxs::ePixelDepth32F, 1, pxs::eColorGrey, 500000, 5000500, 10);
        // The level's bytes are viewed as floats, one for each of the 2500 samples.
        auto* h = reinterpret_cast<float*>(r->Data(0));
        for (int i = 0; i < 50 * 50; ++i)
            h[i] = 50.0f;
        // Row 10, column 20, which the view shows at pixel (20, 10).
        h[10 * 50 + 20] = -32767.0f;  // one sample without data
        return r;
    };
    brn::CWorkspace ws;
    UtmView(ws);
    std::string id;
    ASSERT_EQ(ws.CreateLayer("mem:flat", id), brn::eNoError);
    // The shaded colours are cut, not rounded: 200 x 167 / 255 = 130.98 gives 130, and 100 x 167 /
    // 255 = 65.49 gives 65.
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    // Flat ground: shade 167; (0, 200, 100) x 167 / 255.
    EXPECT_EQ(DrawnPixel(ws, 30, 30), Rgba(0, 130, 65, 255));
    EXPECT_EQ(DrawnPixel(ws, 20, 10), 0u);  // no data
    // Column 75 lies 750 m from the left edge, and the raster is 500 m wide.
    EXPECT_EQ(DrawnPixel(ws, 75, 25), 0u);  // outside the raster
}

}  // namespace
