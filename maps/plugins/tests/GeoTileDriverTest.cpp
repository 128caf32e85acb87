// The georeferenced GBR driver: options, the header's GeoTIFF content as
// listgeo and gdalsrsinfo read it, GeoTIFF tiles and point-raster levels.
#include "GbrTestSupport.h"
#include "GeoTileDriver.h"
#include "ListgeoValues.h"

#include <MapImage/GeoImageSupport.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>

#include <gtest/gtest.h>

#include <memory>

using namespace gbrtest;

namespace {

// A raster in a temporary folder of its own. Members are destroyed in reverse order, so obj goes
// before the driver it was given, and the folder goes last, when nothing uses its files any more.
struct GeoRaster {
    TestSupport::TempFolder temp;
    CGeoTileDriver driver;
    std::unique_ptr<CGeoTileDriverObj> obj;
    std::string name;

    // A null owner gives a raster without a raster type. The single tile value is used for both
    // width and height.
    GeoRaster(CPixImage* owner, int width, int height, int tile)
    {
        name = temp.path() + "/chart.gbr";
        obj = std::make_unique<CGeoTileDriverObj>(&driver, owner);
        const pxs::SImageInfo info = InfoOf(Layouts()[0], width, height);
        // A constructor cannot use the ASSERT macros, which return from the function. The failure
        // is recorded and the test runs on with a raster that may be unusable.
        if (obj->Open(name.c_str()) != pxs::ePxsOk || obj->Create(&info, nullptr, &tile, &tile) != pxs::ePxsOk)
            ADD_FAILURE() << "raster not created";
    }
};

}  // namespace

TEST(GeoTileDriver, Options)
{
    CGeoTileDriver driver;
    // The object is never opened: options are kept in it and need no raster on disk.
    CGeoTileDriverObj obj(&driver, nullptr);
    EXPECT_STREQ(driver.GetType(), "geogbr");
    EXPECT_TRUE(driver.IsGeoDriver());
    EXPECT_STREQ(obj.GetOptions(), "tileFormat=tiff");
    // The rows build on each other, because one object takes them all in order. Quality starts at
    // 80, is set to 60 and survives the refused "png". It is listed only while the tile format is
    // jpeg, and GeoreferencedTiles only while it is on.
    const struct {
        const char* name;
        const char* value;
        const char* options;
    } cases[] = {
        {"TileFormat", "Jpeg", "tileFormat=tiff"},  // the name's case matters
        {"tileFormat", "jpeg", "tileFormat=jpeg\njpegQuality=80"},
        {"JPEGQUALITY", "60", "tileFormat=jpeg\njpegQuality=60"},
        {"tileFormat", "png", "tileFormat=jpeg\njpegQuality=60"},
        {"jpegQuality", "75", "tileFormat=jpeg\njpegQuality=75"},
        {"GeoreferencedTiles", "1", "GeoreferencedTiles=1\ntileFormat=jpeg\njpegQuality=75"},
        {"tileFormat", "TIFF", "GeoreferencedTiles=1\ntileFormat=tiff"},
        {"GeoreferencedTiles", "0", "tileFormat=tiff"},
    };
    for (const auto& c : cases) {
        // An unknown name or value is still answered with ePxsOk and changes nothing; only the
        // option text shows whether it was taken.
        EXPECT_EQ(obj.SetOption(c.name, c.value), pxs::ePxsOk);
        EXPECT_STREQ(obj.GetOptions(), c.options) << c.name << "=" << c.value;
    }
    EXPECT_EQ(obj.SetOption(nullptr, "1"), pxs::ePxsNullText);
    EXPECT_EQ(obj.SetOption("jpegQuality", nullptr), pxs::ePxsNullText);
    // SetOptions takes the form GetOptions returns, one name=value pair to a line.
    EXPECT_EQ(obj.SetOptions("GeoreferencedTiles=1\njpegQuality=5"), pxs::ePxsOk);
    EXPECT_TRUE(obj.GeoreferencedTiles());
}

TEST(GeoTileDriver, HeaderGeoreference)
{
    GeoRaster raster(nullptr, 600, 400, 256);
    // A header without GeoTIFF tags leaves the caller's arrays.
    double map[3] = {7, 7, 7}, pixel[3] = {7, 7, 7}, scale[3] = {7, 7, 7};
    // Missing tags are not an error: the call succeeds, and the sevens show that it wrote nothing.
    // A caller therefore has to fill the arrays with its own defaults first.
    ASSERT_EQ(raster.obj->GetTiePoint(map, pixel, scale), pxs::ePxsOk);
    EXPECT_EQ(map[0], 7);
    EXPECT_EQ(scale[2], 7);

    const std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(utm.get());
    ASSERT_NE(impl, nullptr);
    ASSERT_EQ(raster.obj->WriteProjDefn(impl->GetProjDefn()), pxs::ePxsOk);
    // Pixel (0, 0) lies at easting 500000 and northing 5400000, and a pixel is 30 units wide and
    // high.
    const double mapTie[3] = {500000, 5400000, 0}, pixelTie[3] = {0, 0, 0}, pixelScale[3] = {30, 30, 0};
    ASSERT_EQ(raster.obj->SetTiePoint(mapTie, pixelTie, pixelScale, GeoRect()), pxs::ePxsOk);
    // The value 2 is the GeoTIFF code that listgeo prints below as RasterPixelIsPoint.
    ASSERT_EQ(raster.obj->SetRasterType(2), pxs::ePxsOk);

    // What the header says, read back by this driver and by the tools.
    ASSERT_EQ(raster.obj->GetTiePoint(map, pixel, scale), pxs::ePxsOk);
    EXPECT_EQ(map[0], 500000);
    EXPECT_EQ(map[1], 5400000);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(scale[0], 30);
    ASSERT_EQ(raster.obj->GetLevelTiePoint(1, map, pixel, scale), pxs::ePxsOk);
    EXPECT_EQ(scale[0], 7.5);
    EXPECT_EQ(scale[1], 30);
    int type = 0;
    ASSERT_EQ(raster.obj->GetRasterType(&type), pxs::ePxsOk);
    EXPECT_EQ(type, 2);
    mrc::SProjDefn defn;
    ASSERT_EQ(raster.obj->ReadProjDefn(defn), pxs::ePxsOk);
    EXPECT_EQ(defn.PCS, 32632);
    EXPECT_EQ(defn.Model, 1);

    const auto listgeo = TestSupport::RunTool({"listgeo", raster.name});
    EXPECT_NE(listgeo.out.find("ProjectedCSTypeGeoKey (Short,1): PCS_WGS84_UTM_zone_32N"), std::string::npos)
        << listgeo.out;
    EXPECT_NE(listgeo.out.find("GTRasterTypeGeoKey (Short,1): RasterPixelIsPoint"), std::string::npos);
    const std::vector<double> tie = listgeoValues(listgeo.out, "ModelTiepointTag");
    // The tag stores the pixel triple before the map triple, the reverse of the argument order of
    // SetTiePoint.
    EXPECT_EQ(tie, (std::vector<double>{0, 0, 0, 500000, 5400000, 0}));
    const auto srs = TestSupport::RunTool({"gdalsrsinfo", "-o", "epsg", raster.name});
    EXPECT_NE(srs.out.find("EPSG:32632"), std::string::npos) << srs.out;
    // The private tags survive the rewritten directory.
    pxs::SImageInfo info;
    int tw = 0, th = 0;
    // A second object reads the size and tile width from the file, so the values cannot come from
    // what the first object remembers.
    CGeoTileDriverObj again(&raster.driver, nullptr);
    ASSERT_EQ(again.Open(raster.name.c_str()), pxs::ePxsOk);
    ASSERT_EQ(again.GetImageInfo(&info, &tw, &th), pxs::ePxsOk);
    EXPECT_EQ(info.rect, TmplRect<int>(0, 0, 600, 400));
    EXPECT_EQ(tw, 256);

    // A header that does not open: 6 for reading.
    CGeoTileDriverObj missing(&raster.driver, nullptr);
    // The result of Open is ignored on purpose: the later calls must report the failure
    // themselves.
    missing.Open((raster.temp.path() + "/none.gbr").c_str());
    EXPECT_EQ(missing.GetTiePoint(map, pixel, scale), pxs::ePxsCannotRead);
    EXPECT_EQ(missing.ReadProjDefn(defn), pxs::ePxsCannotRead);
}

TEST(GeoTileDriver, GeoreferencedTilesAndPointLevels)
{
    const std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const double tie[9] = {0, 0, 0, 0, 0, 0, 0.25, 0.25, 0};
    // The image only supplies the georeference, 0.25 units a pixel from the origin; its 16 x 16
    // size has nothing to do with the 4096 x 2048 raster below.
    CGeoPixImage* owner = SGeoImageSupport::CreateSupportGeoImage(
        16, 16, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(tie, tie + 3, tie + 6));
    ASSERT_NE(owner, nullptr);
    GeoRaster raster(owner, 4096, 2048, 1024);
    // The option is set after Create but before the first WriteTile, which is early enough for the
    // tiles written from here on.
    ASSERT_EQ(raster.obj->SetOption("GeoreferencedTiles", "1"), pxs::ePxsOk);
    // Tiles (2, 1) and (3, 1).
    std::vector<std::uint8_t> pixels(2048 * 1024, 0);
    // Only the left half, tile (2, 1), is filled, with values from 1 to 200 and so never 0. The
    // right half, tile (3, 1), stays at 0. Rows are 2048 bytes apart because the buffer spans both
    // tiles.
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels[static_cast<std::size_t>(y) * 2048 + x] = static_cast<std::uint8_t>(1 + (x + y) % 200);
    const TmplRect<int> rect(2048, 1024, 4096, 2048);
    ASSERT_EQ(raster.obj->WriteTile(&rect, pixels.data(), 2048), pxs::ePxsOk);
    const std::string tile = raster.obj->GetTilePath(2, 1);
    const auto listgeo = TestSupport::RunTool({"listgeo", tile});
    // Tile (2, 1) starts at pixel (2048, 1024). At 0.25 units a pixel that is 512 to the east and
    // 256 to the south, hence the negative northing.
    EXPECT_EQ(listgeoValues(listgeo.out, "ModelTiepointTag"), (std::vector<double>{0, 0, 0, 512, -256, 0}))
        << listgeo.out;
    EXPECT_EQ(listgeoValues(listgeo.out, "ModelPixelScaleTag"), (std::vector<double>{0.25, 0.25, 0}));
    EXPECT_NE(listgeo.out.find("PCS_WGS84_UTM_zone_32N"), std::string::npos);
    // The tile's pixels are the written ones.
    int bands = 0;
    const std::vector<std::uint8_t> read = ReadWithGdal(tile, Layouts()[0], bands);
    ASSERT_EQ(read.size(), 1024u * 1024u);
    // Column 7 of row 5 holds 1 + 12 = 13. The row lengths differ because the file holds one tile
    // and the buffer two.
    EXPECT_EQ(read[5 * 1024 + 7], pixels[5 * 2048 + 7]);
    SGeoImageSupport::DestroySupportGeoImage(owner);

    // Levels by raster type: point rasters keep their end pixels, area
    // rasters divide; no type at all is 14.
    const struct {
        pxs::ERasterPixType type;
        int level;
        TmplRect<int> rect;
        double factor;
    } cases[] = {
        {pxs::eRasterPixelIsPoint, 0, TmplRect<int>(0, 0, 501, 251), 2},
        {pxs::eRasterPixelIsPoint, 1, TmplRect<int>(0, 0, 251, 126), 4},
        {pxs::eRasterPixelIsArea, 0, TmplRect<int>(0, 0, 500, 250), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.level);
        CGeoPixImage* image = SGeoImageSupport::CreateSupportGeoImage(
            4, 4, pxs::ePixelDepth8, 1, pxs::eColorGrey, c.type, *utm, CLinearTransform(tie, tie + 3, tie + 6));
        GeoRaster levels(image, 1001, 501, 256);
        const TmplRect<int> full(0, 0, 1001, 501);
        TmplRect<int> out;
        double factor = 0;
        ASSERT_EQ(levels.obj->GetPyramidLevelGeometry(&full, c.level, &factor, &out, nullptr, nullptr), pxs::ePxsOk);
        EXPECT_EQ(out, c.rect);
        EXPECT_EQ(factor, c.factor);
        // Level 9 would reduce by 1024, more than the raster's 1001 columns, and is refused for
        // both raster types.
        EXPECT_EQ(levels.obj->GetPyramidLevelGeometry(&full, 9, &factor, &out, nullptr, nullptr),
                  pxs::ePxsLevelOutOfRange);
        SGeoImageSupport::DestroySupportGeoImage(image);
    }
    GeoRaster untyped(nullptr, 1001, 501, 256);
    const TmplRect<int> full(0, 0, 1001, 501);
    // All outputs are null here, so the error can only come from the missing raster type.
    EXPECT_EQ(untyped.obj->GetPyramidLevelGeometry(&full, 0, nullptr, nullptr, nullptr, nullptr),
              pxs::ePxsNotInitialised);
}
