// The GDAL raster driver on fixtures made with GDAL and its tools.
#include "GdalLink.h"
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Owns the temporary folder, so paths returned by Make are good only while the fixture object
// lives.
struct GdalFixtures {
    TestSupport::TempFolder temp;

    // Registration has to come before Make, which looks up the GTiff driver by name and uses the
    // result at once.
    GdalFixtures() { GDALAllRegister(); }

    // A tiled GeoTIFF of w x h, `bands` bands of the type, pixels from f.
    std::string Make(const std::string& name, int w, int h, int bands, GDALDataType type,
                     double (*f)(int x, int y, int b), const GDALColorTable* table = nullptr,
                     const double* geotransform = nullptr)
    {
        const std::string path = temp.path() + "/" + name;
        // The block sides differ, which lets the tests tell tile width from tile height.
        const char* options[] = {"TILED=YES", "BLOCKXSIZE=64", "BLOCKYSIZE=32", nullptr};
        GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), w, h, bands, type,
                                                                                   const_cast<char**>(options));
        for (int b = 1; b <= bands; ++b) {
            std::vector<double> v(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    v[static_cast<std::size_t>(y) * w + x] = f(x, y, b);
            // Values are handed over as doubles and RasterIO converts them to the band's type, so
            // one kind of pixel function serves byte, integer and float files. The zero spacings
            // mean tightly packed data.
            ds->GetRasterBand(b)->RasterIO(GF_Write, 0, 0, w, h, v.data(), w, h, GDT_Float64, 0, 0);
            if (table && b == 1)
                ds->GetRasterBand(1)->SetColorTable(const_cast<GDALColorTable*>(table));
        }
        // North-up default: the top left corner is at (100, 500) and pixels are 2 units wide. The
        // last term is negative because y falls as the row number grows.
        const double north[6] = {100, 2, 0, 500, 0, -2};
        ds->SetGeoTransform(const_cast<double*>(geotransform ? geotransform : north));
        OGRSpatialReference srs;
        srs.importFromEPSG(32632);
        ds->SetSpatialRef(&srs);
        // Closing writes out what GDAL still holds in its cache, so the path is handed on only
        // after this.
        GDALClose(ds);
        return path;
    }
};

// The band takes part in the sum, so mixed-up bands show; the modulo keeps the value in a byte.
// Pixel (1, 2) of band 3 gives 3 + 10 + 120 = 133.
double ramp(int x, int y, int b) { return (x * 3 + y * 5 + b * 40) % 256; }
// Yields only 0 to 3, the palette indexes that the test gives colours to.
double small(int x, int, int) { return x % 4; }
// Fractions and negative values, such as 0.25 - 1.5 = -1.25 at (1, 1), would not survive a detour
// through integers.
double floats(int x, int y, int) { return x * 0.25 - y * 1.5; }

// Gives the expected bytes for a tile by cutting the window with gdal_translate, independently of
// the driver under test. The same output file is reused by each call, so the pixels are copied out
// before returning; the result is empty if GDAL cannot open that file.
std::vector<unsigned char> srcwin(const GdalFixtures& f, const std::string& file, int x, int y, int w, int h,
                                  int pixelBytes)
{
    const std::string out = f.temp.path() + "/srcwin.tif";
    TestSupport::RunTool({"gdal_translate", "-q", "-srcwin", std::to_string(x), std::to_string(y), std::to_string(w),
                      std::to_string(h), file, out});
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(out.c_str(), GA_ReadOnly));
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * pixelBytes);
    if (!ds)
        return {};
    const int bands = ds->GetRasterCount();
    // pixelBytes spans all bands: 4 / 4 = 1 byte a sample for RGBA, 4 / 1 = 4 for a single float
    // band.
    const int size = pixelBytes / bands;
    ds->RasterIO(GF_Read, 0, 0, w, h, px.data(), w, h, ds->GetRasterBand(1)->GetRasterDataType(), bands, nullptr,
                 pixelBytes, static_cast<GSpacing>(w) * pixelBytes, size);
    GDALClose(ds);
    return px;
}

}  // namespace

TEST(GdalLink, LayoutsAndTiles)
{
    GdalFixtures f;
    CGdalLink driver;
    EXPECT_STREQ(driver.GetType(), "gdal");
    const std::string rgb = f.Make("rgb.tif", 150, 70, 3, GDT_Byte, ramp);
    const std::string rgba = f.Make("rgba.tif", 150, 70, 4, GDT_Byte, ramp);
    const std::string flt = f.Make("dem.tif", 150, 70, 1, GDT_Float32, floats);
    const std::string grey = f.Make("grey.tif", 150, 70, 1, GDT_Byte, ramp);
    const std::string int16 = f.Make("int16.tif", 20, 20, 1, GDT_Int16, ramp);
    const std::string two = f.Make("two.tif", 20, 20, 2, GDT_Byte, ramp);
    GDALColorTable colours(GPI_RGB);
    for (int i = 0; i < 4; ++i) {
        // Entry 2 works out as 20, 22, 198 and 253; its colour is what the palette check below
        // expects.
        const GDALColorEntry e{static_cast<short>(10 * i), static_cast<short>(20 + i), static_cast<short>(200 - i),
                               static_cast<short>(255 - i)};
        colours.SetColorEntry(i, &e);
    }
    const std::string palette = f.Make("palette.tif", 150, 70, 1, GDT_Byte, small, &colours);
    // For the files that are refused, only the name and the answer are compared; their other
    // values are placeholders.
    const struct {
        std::string file;
        pxs::EPxsError answer;
        pxs::EColorModel model;
        int channels;
        pxs::EPixelChannelDepth depth;
        // The palette file stores one index byte a pixel but is delivered as RGBA, hence 4.
        int pixelBytes;  // in the tile
    } cases[] = {
        {rgb, pxs::ePxsOk, pxs::eColorRGB, 3, pxs::ePixelDepth8, 3},
        {rgba, pxs::ePxsOk, pxs::eColorRGBA, 4, pxs::ePixelDepth8, 4},
        {flt, pxs::ePxsOk, pxs::eColorGrey, 1, pxs::ePixelDepth32F, 4},
        {grey, pxs::ePxsOk, pxs::eColorGrey, 1, pxs::ePixelDepth8, 1},
        {palette, pxs::ePxsOk, pxs::eColorRGBA, 4, pxs::ePixelDepth8, 4},
        {int16, pxs::ePxsNoDriver, pxs::eColorGrey, 1, pxs::ePixelDepth8, 0},
        {two, pxs::ePxsNoDriver, pxs::eColorGrey, 1, pxs::ePixelDepth8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // True for the two refused files as well: CanOpen does not promise that the layout is
        // supported, which only GetImageInfo decides.
        EXPECT_TRUE(driver.CanOpen(c.file.c_str()));
        pxs::SImageInfo info;
        int tw = 0, th = 0;
        ASSERT_EQ(driver.GetImageInfo(c.file.c_str(), &info, &tw, &th), c.answer);
        if (c.answer != pxs::ePxsOk)
            continue;
        EXPECT_EQ(info.rect, TmplRect<int>(0, 0, 150, 70));
        EXPECT_EQ(info.colorModel, c.model);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.depth, c.depth);
        EXPECT_EQ(tw, 64);
        EXPECT_EQ(th, 32);
        // Tile (1, 1), and the last tile, which reaches past the raster.
        CGdalLinkObj obj(&driver, nullptr);
        ASSERT_EQ(obj.Open(c.file.c_str()), pxs::ePxsOk);
        const int stride = 64 * c.pixelBytes;
        std::vector<unsigned char> tile(static_cast<std::size_t>(stride) * 32, 0xEE);
        const TmplRect<int> r(64, 32, 128, 64);
        ASSERT_EQ(obj.ReadTile(&r, tile.data(), stride), pxs::ePxsOk);
        // The tile starts at (64, 32), so pixel (70, 40) sits in row 8, column 6, and its index is
        // 70 % 4 = 2. srcwin is no use here, since it would deliver indexes and not colours.
        if (c.file == palette) {
            // Pixel (70, 40) has index 2.
            const std::size_t at = static_cast<std::size_t>(8) * stride + 6 * c.pixelBytes;
            // TIFF palettes have no alpha.
            EXPECT_EQ(std::vector<unsigned char>(tile.begin() + at, tile.begin() + at + 4),
                      (std::vector<unsigned char>{20, 22, 198, 255}));
        } else {
            EXPECT_EQ(tile, srcwin(f, c.file, 64, 32, 64, 32, c.pixelBytes));
        }
        std::vector<unsigned char> last(static_cast<std::size_t>(stride) * 32, 0xEE);
        // Tile (2, 2). The raster ends at 150 x 70, so only 150 - 128 = 22 columns and 70 - 64 = 6
        // rows of it hold pixels.
        const TmplRect<int> edge(128, 64, 192, 96);
        ASSERT_EQ(obj.ReadTile(&edge, last.data(), stride), pxs::ePxsOk);
        const std::vector<unsigned char> part = srcwin(f, c.file, 128, 64, 22, 6, c.pixelBytes);
        // Rows of part are packed at 22 pixels while rows of the tile are a full stride apart, so
        // they can only be compared one by one.
        if (c.file != palette)
            for (int y = 0; y < 6; ++y)
                EXPECT_TRUE(std::equal(part.begin() + y * 22 * c.pixelBytes, part.begin() + (y + 1) * 22 * c.pixelBytes,
                                       last.begin() + y * stride));
        // Row 31 lies below the raster, where the driver must leave the caller's bytes alone.
        EXPECT_EQ(last[31 * stride], 0xEE);
    }
    EXPECT_FALSE(driver.CanOpen("MAP.GBR"));
    EXPECT_FALSE(driver.CanOpen((f.temp.path() + "/a.rvr").c_str()));
    EXPECT_FALSE(driver.CanOpen(".gbr"));  // GDAL decides: no such file
    EXPECT_FALSE(driver.CanOpen(nullptr));
}

TEST(GdalLink, GeoreferenceLevelsAndDamage)
{
    GdalFixtures f;
    CGdalLink driver;
    const std::string north = f.Make("north.tif", 1000, 60, 1, GDT_Byte, ramp);
    // The 0.5 makes x depend on the row: pixel (0, 10) lies at x = 100 + 10 * 0.5 = 105. A tie
    // point and a scale cannot express that.
    const double rotatedGt[6] = {100, 2, 0.5, 500, 0, -2};
    const std::string rotated = f.Make("rotated.tif", 40, 40, 1, GDT_Byte, ramp, nullptr, rotatedGt);
    CGdalLinkObj obj(&driver, nullptr);
    ASSERT_EQ(obj.Open(north.c_str()), pxs::ePxsOk);
    double map[3], pixel[3], scale[3];
    ASSERT_EQ(obj.GetTiePoint(map, pixel, scale), pxs::ePxsOk);
    EXPECT_EQ(std::vector<double>(map, map + 3), (std::vector<double>{100, 500, 0}));
    EXPECT_EQ(std::vector<double>(pixel, pixel + 3), (std::vector<double>{0, 0, 0}));
    // The row step of -2 comes back as a positive scale; the third axis, which a raster lacks,
    // gets scale 1.
    EXPECT_EQ(std::vector<double>(scale, scale + 3), (std::vector<double>{2, 2, 1}));
    mrc::SProjDefn defn;
    ASSERT_EQ(obj.ReadProjDefn(defn), pxs::ePxsOk);
    // The EPSG code that Make gives to its files.
    EXPECT_EQ(defn.PCS, 32632);
    CGdalLinkObj turned(&driver, nullptr);
    turned.Open(rotated.c_str());
    EXPECT_EQ(turned.GetTiePoint(map, pixel, scale), static_cast<pxs::EPxsError>(37));
    EXPECT_EQ(scale[0], 2);

    // The pixel convention by AREA_OR_POINT.
    const struct {
        const char* value;
        int type;
    } conventions[] = {{nullptr, 1}, {"point", 2}, {"Area", 1}, {"Centre", 0}};
    for (const auto& c : conventions) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        // GeoTIFF keeps only Area and Point; a VRT holds any value.
        std::string file = f.Make("convention.tif", 8, 8, 1, GDT_Byte, ramp);
        if (c.value) {
            file = f.temp.path() + "/convention.vrt";
            // The temporary stream closes at the end of the statement, so the VRT is complete
            // before the driver opens it. Its source is named relative to the VRT and is found
            // beside it.
            std::ofstream(file) << "<VRTDataset rasterXSize=\"8\" rasterYSize=\"8\">\n"
                                   "  <Metadata><MDI key=\"AREA_OR_POINT\">"
                                << c.value
                                << "</MDI></Metadata>\n"
                                   "  <VRTRasterBand dataType=\"Byte\" band=\"1\"><SimpleSource>"
                                   "<SourceFilename relativeToVRT=\"1\">convention.tif</SourceFilename>"
                                   "<SourceBand>1</SourceBand></SimpleSource></VRTRasterBand>\n</VRTDataset>\n";
        }
        CGdalLinkObj o(&driver, nullptr);
        o.Open(file.c_str());
        // Matches none of the expected types, so a result that was not set would show.
        int type = -1;
        ASSERT_EQ(o.GetRasterType(&type), pxs::ePxsOk);
        EXPECT_EQ(type, c.type);
    }

    // Overviews 2 and 3 of a 1000-pixel width: 500 and 334 wide.
    TestSupport::RunTool({"gdaladdo", "-q", north, "2", "3"});
    int count = 0;
    ASSERT_EQ(driver.GetPyramidCount(north.c_str(), &count), pxs::ePxsOk);
    ASSERT_EQ(count, 2);
    double factor = 0;
    TmplRect<int> rect;
    // Levels count from 0 and leave out the full image, so level 1 is the one of factor 3: 1000 /
    // 3 rounds up to 334 and 60 / 3 is 20. With two levels, 2 is the first number out of range.
    ASSERT_EQ(driver.GetPyramidLevelInfo(north.c_str(), 1, &factor, &rect, nullptr, nullptr), pxs::ePxsOk);
    EXPECT_EQ(factor, 3);
    EXPECT_EQ(rect, TmplRect<int>(0, 0, 334, 20));
    EXPECT_EQ(driver.GetPyramidLevelInfo(north.c_str(), 2, &factor, &rect, nullptr, nullptr),
              pxs::ePxsLevelOutOfRange);
    EXPECT_EQ(obj.GetPyramidLevelGeometry(nullptr, 2, &factor, &rect, nullptr, nullptr), pxs::ePxsLevelOutOfRange);
    CGdalLinkObj level(&driver, nullptr);
    ASSERT_EQ(level.OpenPyramidLevel(north.c_str(), 1, 3), pxs::ePxsOk);
    EXPECT_EQ(level.GetImageScale(&factor), pxs::ePxsNotSupported);
    EXPECT_EQ(factor, 3);
    ASSERT_EQ(level.GetLevelTiePoint(1, map, pixel, scale), pxs::ePxsOk);
    // An overview pixel covers three base pixels of 2 units each, 3 * 2 = 6.
    EXPECT_EQ(scale[0], 6);
    std::vector<unsigned char> tile(64 * 32, 0);
    const TmplRect<int> first(0, 0, 64, 32);
    ASSERT_EQ(level.ReadTile(&first, tile.data(), 64), pxs::ePxsOk);
    // The overview's first pixels, as GDAL reads the overview.
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(north.c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr);
    // The overview is only 20 rows high, so the tile's rows 20 to 31 are not compared. Both
    // buffers have rows of 64 bytes, which lets one comparison cover all the rows.
    std::vector<unsigned char> want(64 * 20);
    ds->GetRasterBand(1)->GetOverview(1)->RasterIO(GF_Read, 0, 0, 64, 20, want.data(), 64, 20, GDT_Byte, 0, 0);
    GDALClose(ds);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), tile.begin()));

    // Writing answers 4.
    EXPECT_EQ(obj.WriteTile(&first, tile.data(), 64), pxs::ePxsNotSupported);
    EXPECT_EQ(obj.SetTiePoint(map, pixel, scale, GeoRect()), pxs::ePxsNotSupported);
    EXPECT_FALSE(obj.IsWritable());

    // A truncated file: the tiles it lost answer 8 and the buffer keeps its bytes;
    // a dataset that no longer opens answers 6.
    const std::string damaged = f.Make("damaged.tif", 256, 256, 1, GDT_Byte, ramp);
    const auto size = std::filesystem::file_size(damaged);
    std::filesystem::resize_file(damaged, size / 2);
    CGdalLinkObj broken(&driver, nullptr);
    broken.Open(damaged.c_str());
    std::vector<unsigned char> kept(64 * 32, 0x5A);
    // Column 3, row 7: the last of the 4 x 8 tiles, expected to lie in the half that was cut off.
    const TmplRect<int> lastTile(192, 224, 256, 256);
    EXPECT_EQ(broken.ReadTile(&lastTile, kept.data(), 64), pxs::ePxsBadImageInfo);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](unsigned char v) { return v == 0x5A; }));
    // On Linux, removing a file does not disturb handles already open on it, so the different
    // answer below requires ReadTile to go back to the path.
    std::filesystem::remove(damaged);
    EXPECT_EQ(broken.ReadTile(&lastTile, kept.data(), 64), pxs::ePxsCannotRead);
}

TEST(GdalLink, PluginRegistersNothingOutsideTheGeoreferencedLibrary)
{
    const std::string plugin = std::string(GPR_TEST_BINARY_DIR) + "/../../../bin/drivers/GdalLinkDriver.so";
    // RTLD_NOW resolves the plugin's functions at load time, so a missing one fails here with a
    // message and not in the middle of a later call.
    void* module = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    // dlsym returns an untyped pointer, so nothing checks the signature: the cast must match what
    // the plugin really exports.
    auto reg = reinterpret_cast<pxs::PluginRegisterEntry>(::dlsym(module, "KxSdkDriverRegisterPlugin"));
    auto unreg = reinterpret_cast<pxs::PluginUnregisterEntry>(::dlsym(module, "KxSdkDriverUnregisterPlugin"));
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(unreg, nullptr);
    EXPECT_NE(::dlsym(module, "KxSdkMapImageDriverPlugin"), nullptr);
    // Taken after dlopen, so the comparison measures what the register call itself adds.
    const int before = CDriverMgr::GetInstance()->GetDriverCount();
    // Registering nothing still counts as success and answers 0.
    EXPECT_EQ(reg(module), 0);
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverCount(), before);
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverByType("gdal"), nullptr);
    // Has to run before dlclose, which may unmap the code that unreg points to.
    EXPECT_EQ(unreg(module), 0);
    ::dlclose(module);
}
