// Multi-resolution rasters: upgrades that make levels on demand and write
// only the tiles of the area, level choice among the high-resolution
// levels, reads that fall back tile by tile to coarser levels, the refresh
// that carries detail down, the command grammar and the tile map read back
// by GDAL.
#include <MapImageTesting/GeoStack.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImageRvr.h>
#include <MapImage/GeoRasterSourceRvr.h>

#include <gdal_priv.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

using namespace maptest;
namespace fs = std::filesystem;

namespace {

// Exercises rasters that hold levels finer than the base image, numbered -1, -2, -3 with the pixel
// size halved at each step. A test builds a small saved raster with makeRvr, adds fine levels
// through UpgradeRaster, then checks the outcome through the source object, the tile files on
// disk, or both. With 64-pixel tiles a tile spans 64 m in the base image, 32 m at -1, 16 m at -2
// and 8 m at -3, and the expected tile names, pixels and levels follow from these numbers. The
// upgrade has to come before a negative level is read, because a new raster has none.
const int kRvrUtm = 32632;

// 256 x 256 pixels of 1 m, tiles of 64, map (0, 0) to (256, 256), every
// base tile stored with the value.
SourcePtr makeRvr(const fs::path& dir, unsigned char value)
{
    geoStack();
    const NineValues nine(0, 256, 1);
    // Starts as a failure so that a create which never writes the code is caught by the check for
    // 0.
    pxs::EPxsError error = pxs::ePxsNotFound;
    SourcePtr source(CMapImage::RasterCreateRvr(GeoRect(0, 0, 256, 256), pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                pxs::eRasterPixelIsArea, &kRvrUtm, nine.v,
                                                (dir / "map.rvr").string().c_str(), 64, &error));
    // EXPECT rather than ASSERT, because a gtest ASSERT can't return from a function with a
    // result. A null source therefore reaches the caller, and the tests stop there on their null
    // check of rvr(source).
    EXPECT_EQ(error, 0);
    if (source) {
        // The base image gets its value before the save, so later upgrades have stored pixels to
        // up-sample from.
        fillImage(source->_GetImage(), value);
        EXPECT_EQ(source->Save(nullptr), 0);
    }
    return source;
}

// Borrows the pointer: the SourcePtr keeps ownership and must outlive the result. The answer is
// null both for an empty source and for a source of another kind, so one null check covers a
// failed create and a wrong type.
CGeoRasterSourceRvr* rvr(const SourcePtr& source) { return dynamic_cast<CGeoRasterSourceRvr*>(source.get()); }

// The map area over base pixels (0, 0) to (n, n).
GeoRect cornerArea(int n) { return GeoRect(0, 256 - n, n, 256); }

// Lists the tile files as "folder/file", for example "img_hires_2.tiles/1_0", where the file name
// is column then row. Files whose parent folder does not end in ".tiles" are skipped. The iterator
// throws if map_HIRES does not exist, so call this only after an upgrade has succeeded.
std::set<std::string> hiresTiles(const fs::path& dir)
{
    std::set<std::string> tiles;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "map_HIRES"))
        if (entry.is_regular_file() && entry.path().parent_path().extension() == ".tiles")
            tiles.insert(entry.path().parent_path().filename().string() + "/" + entry.path().filename().string());
    return tiles;
}

// Snapshot of each file's size and write time by path. Comparing two snapshots also reveals files
// added or removed, and the time reveals a tile rewritten with the same bytes, which the size
// alone would miss.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> fileStates(const fs::path& dir)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> states;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            states[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return states;
}

}  // namespace

TEST(GeoRasterSourceRvr, UpgradeWritesOnlyTheTilesOfTheArea)
{
    const fs::path dir = stackFolder("rvr-upgrade");
    SourcePtr source = makeRvr(dir, 10);
    ASSERT_NE(rvr(source), nullptr);
    EXPECT_EQ(rvr(source)->GetBestLevelIndex(), 0);
    // The area is 32 m square: one 32 m tile at level -1 and two by two 16 m tiles at level -2.
    // Tiles that merely share an edge with the area are not made. Asking for -2 creates -1 as
    // well.
    EXPECT_EQ(rvr(source)->UpgradeRaster(cornerArea(32), -2, nullptr), 0);
    EXPECT_EQ(hiresTiles(dir), (std::set<std::string>{"img_hires_1.tiles/0_0", "img_hires_2.tiles/0_0",
                                                       "img_hires_2.tiles/0_1", "img_hires_2.tiles/1_0",
                                                       "img_hires_2.tiles/1_1"}));
    const CGeoPixImage* one = source->GetPyramidImageByIndex(-1, nullptr);
    const CGeoPixImage* two = source->GetPyramidImageByIndex(-2, nullptr);
    ASSERT_NE(dynamic_cast<const CGeoPixImageRvr*>(one), nullptr);
    ASSERT_NE(dynamic_cast<const CGeoPixImageRvr*>(two), nullptr);
    // A fine level spans the whole raster, 256 * 2 = 512 pixels a side, although only one of its
    // tiles exists.
    EXPECT_EQ(one->GetImageRect(), TmplRect<int>(0, 0, 512, 512));
    double sx = 0, sy = 0;
    ASSERT_TRUE(two->GetScale(&sx, &sy));
    EXPECT_EQ(sx, 0.25);
    EXPECT_EQ(two->GetBounds(), source->GetBounds());
    // The up-sampled coarser level fills the new tiles.
    EXPECT_EQ(pixelAt(one, 30, 30), 10);
    // Pixel 100 lies in the second tile (64 to 127), so this reads tile 1_1 and not the corner
    // tile.
    EXPECT_EQ(pixelAt(two, 100, 100), 10);

    // A second identical upgrade changes no file.
    const auto before = fileStates(dir);
    EXPECT_EQ(rvr(source)->UpgradeRaster(cornerArea(32), -2, nullptr), 0);
    EXPECT_EQ(fileStates(dir), before);

    // A reopened raster finds its levels again.
    const std::string url = source->GetUrl();
    source.reset();
    pxs::EPxsError error = pxs::ePxsNotFound;
    SourcePtr reopened(CMapImage::RasterOpen(url.c_str(), nullptr, &error, nullptr));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(error, 0);
    ASSERT_NE(rvr(reopened), nullptr);
    EXPECT_EQ(rvr(reopened)->GetBestLevelIndex(), -2);
    EXPECT_EQ(pixelAt(reopened->GetPyramidImageByIndex(-2, nullptr), 100, 100), 10);
}

TEST(GeoRasterSourceRvr, EveryCopyFillsTheHighResolutionLevelsToo)
{
    const fs::path dir = stackFolder("rvr-copies");
    SourcePtr destination = makeRvr(dir, 10);
    ASSERT_NE(rvr(destination), nullptr);
    // 64 m at level -1 is two by two tiles of 32 m, which contain the level pixel (30, 30) that is
    // probed after each copy.
    ASSERT_EQ(rvr(destination)->UpgradeRaster(cornerArea(64), -1, nullptr), 0);
    const CGeoPixImage* finer = destination->GetPyramidImageByIndex(-1, nullptr);
    ASSERT_NE(finer, nullptr);
    // The last two arguments put the corner at (0, 256). The default corner used elsewhere is
    // (1000, 2000), which would leave the two rasters without common ground.
    SourcePtr from = makeRaster((dir / "from.gtr").string(), 256, 256, 1, &kRvrUtm, nullptr, 64, 0, 256);
    ASSERT_TRUE(from);
    fillImage(from->_GetImage(), 50);

    // One bound per channel, passed by address; the raster has a single channel. The value 50 lies
    // inside 40 to 60, so it is copied.
    unsigned char low = 40, high = 60;
    EXPECT_EQ(from->CopyInterval(destination.get(), &low, &high, nullptr, pxs::eInterNearest, nullptr), 0);
    EXPECT_EQ(pixelAt(destination->_GetImage(), 20, 20), 50);
    EXPECT_EQ(pixelAt(finer, 30, 30), 50);

    fillImage(from->_GetImage(), 70);
    // With no alpha raster the source value replaces the old one outright: the result is 70, not a
    // mixture of 50 and 70.
    EXPECT_EQ(from->CopyCompose(destination.get(), nullptr, pxs::eComposeAlpha, nullptr, pxs::eInterNearest, 0.8,
                                nullptr),
              0);
    EXPECT_EQ(pixelAt(destination->_GetImage(), 20, 20), 70);
    EXPECT_EQ(pixelAt(finer, 30, 30), 70);
}

TEST(GeoRasterSourceRvr, LevelChoiceAmongHighResolutionLevels)
{
    const fs::path dir = stackFolder("rvr-choice");
    SourcePtr source = makeRvr(dir, 10);
    CGeoRasterSourceRvr* multi = rvr(source);
    ASSERT_NE(multi, nullptr);
    double chosen = 0;
    // Before an upgrade the base image is the finest there is, so a request for 0.3 falls back to
    // it and reports its factor of 1.
    EXPECT_EQ(multi->ChooseImageByFactor(0.3, &chosen, nullptr), source->GetGeoImage());
    EXPECT_EQ(chosen, 1);

    ASSERT_EQ(multi->UpgradeRaster(cornerArea(8), -3, nullptr), 0);
    EXPECT_EQ(multi->GetBestLevelIndex(), -3);
    // The choice is the coarsest level whose factor does not exceed the request: 0.9 and 0.5 both
    // give 0.5 (level -1), and 0.3 gives 0.25 (level -2). When none is fine enough the finest is
    // used, so 0.1 gets 0.125 (level -3). Coarser levels take no part here, hence 2 gives the base
    // image.
    const struct {
        double factor;
        int level;
    } cases[] = {{0.9, -1}, {0.5, -1}, {0.3, -2}, {0.1, -3}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(multi->ChooseImageByFactor(c.factor, nullptr, nullptr),
                  multi->GetPyramidImageByIndex(c.level, nullptr));
    }
    // Starts as success this time, since the failing call has to write the code itself.
    pxs::EPxsError error = pxs::ePxsOk;
    EXPECT_EQ(multi->GetPyramidImageByIndex(-4, &error), nullptr);
    EXPECT_EQ(error, 25);

    int level = 7;
    // The third argument limits how fine the answer may be. Level -3 exists here, but a limit of 2
    // yields 2; INT_MIN lifts the limit and yields -3.
    EXPECT_EQ(multi->GetBestLevelInRect(cornerArea(8), level, 2), 0);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(multi->GetBestLevelInRect(cornerArea(8), level, INT_MIN), 0);
    EXPECT_EQ(level, -3);
    // No fine tile was made in this part of the map, so the answer is the base level although the
    // raster as a whole reaches -3.
    EXPECT_EQ(multi->GetBestLevelInRect(GeoRect(200, 10, 250, 50), level, INT_MIN), 0);
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(multi->IsLevelFullyEnabled(cornerArea(4), -3));
    // 128 m at level -1 needs four by four tiles and only the corner one is enabled; partial cover
    // is not enough.
    EXPECT_FALSE(multi->IsLevelFullyEnabled(cornerArea(128), -1));
    // The level passed in is not itself a candidate: -3 covers this square completely, yet the
    // answer is the next coarser level that does.
    EXPECT_EQ(multi->GetHiresImgByFullRect(cornerArea(4), -3), multi->GetPyramidImageByIndex(-2, nullptr));

    // Rounds toward the finer level: 3 lies between the 2 m and 4 m levels and gives 1, while 0.3
    // lies between 0.25 and 0.5 and gives -2. Base pixels are 1 m, so scale and factor are the
    // same number in this table.
    const struct {
        double scale;
        int level;
    } scales[] = {{3, 1}, {4, 2}, {0.3, -2}, {0.5, -1}, {1, 0}};
    for (const auto& s : scales) {
        SCOPED_TRACE(s.scale);
        int found = 99;
        EXPECT_EQ(multi->PixelScaleToLevelIdx(s.scale, found, 0.1), 0);
        EXPECT_EQ(found, s.level);
    }
    int found = 0;
    // Zero and negative scales have no level and are refused with 17.
    EXPECT_EQ(multi->PixelScaleToLevelIdx(0, found, 0.1), 17);
    EXPECT_EQ(multi->PixelScaleToLevelIdx(-1, found, 0.1), 17);
}

TEST(GeoRasterSourceRvr, ReadsFallBackAndDetailIsCarriedDown)
{
    const fs::path dir = stackFolder("rvr-detail");
    SourcePtr source = makeRvr(dir, 10);
    CGeoRasterSourceRvr* multi = rvr(source);
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->UpgradeRaster(cornerArea(32), -2, nullptr), 0);
    CGeoPixImage* finest = source->GetPyramidImageByIndex(-2, nullptr);
    // 40 pixels at level -2 are 10 m on the ground, hence 20 pixels at level -1 and 10 base
    // pixels. The checks after the refresh rest on these sizes.
    const TmplRect<int> detail(0, 0, 40, 40);
    fillImage(finest, 222, &detail);
    ASSERT_EQ(finest->SaveToDisk(nullptr, nullptr), 0);

    // A pixel where only level -2 has it.
    unsigned char value = 0;
    double scale = 0;
    // 2.3 m from the corner is pixel 9 of level -2 (2.3 / 0.25 = 9.2), inside the detail. The
    // returned scale tells which level answered: 0.25 here, and 1 further down where only the base
    // image has data.
    EXPECT_EQ(source->GetPixel(2.3, 256 - 2.3, &value, &scale), 0);
    EXPECT_EQ(value, 222);
    EXPECT_EQ(scale, 0.25);
    EXPECT_EQ(source->GetPixel(100.5, 100.5, &value, &scale), 0);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(scale, 1);

    // A copy out of level -2 is complete: enabled tiles as they are, the
    // others from the next level that holds them (here the base image).
    CGeoPixImage* piece = SGeoImageSupport::CreateSupportGeoImage(finest, 256, 64);
    ASSERT_NE(piece, nullptr);
    // The strip crosses four tiles of level -2, of which the first two are enabled. Pixel 10 is
    // detail, pixel 100 is up-sampled fill in the second tile, and pixel 200 is 50 m out, beyond
    // the 32 m that level -1 holds.
    const TmplRect<int> strip(0, 0, 256, 64);
    EXPECT_EQ(finest->Copy(&strip, piece, nullptr, nullptr), 0);
    EXPECT_EQ(pixelAt(piece, 10, 10), 222);
    EXPECT_EQ(pixelAt(piece, 100, 10), 10);
    EXPECT_EQ(pixelAt(piece, 200, 10), 10);
    // Support images go back through DestroySupportGeoImage, whereas the image made by
    // CPixStore::CreateImage below is released with delete. Keep each pair together.
    SGeoImageSupport::DestroySupportGeoImage(piece);

    // An image of the partly enabled kind that belongs to no such raster.
    CPixImage* stray = CPixStore::CreateImage(TmplRect<int>(0, 0, 8, 8), finest, "rvr=enabled", 0, 0);
    ASSERT_NE(dynamic_cast<CGeoPixImageRvr*>(stray), nullptr);
    CGeoPixImage* into = SGeoImageSupport::CreateSupportGeoImage(finest, 8, 8);
    // Filling the gaps needs the raster's other levels, so a copy from an image without an owning
    // raster is refused with 14.
    EXPECT_EQ(stray->Copy(nullptr, into, nullptr, nullptr), 14);
    SGeoImageSupport::DestroySupportGeoImage(into);
    delete stray;

    // The refresh carries the detail down to the base image, over the area only.
    const GeoRect outside(300, 300, 400, 400);
    // An area off the raster counts as success and changes nothing.
    EXPECT_EQ(multi->UpdatePyramid(&outside, nullptr), 0);
    EXPECT_EQ(pixelAt(source->_GetImage(), 2, 2), 10);
    const GeoRect area = cornerArea(32);
    EXPECT_EQ(multi->UpdatePyramid(&area, nullptr), 0);
    EXPECT_EQ(pixelAt(source->GetPyramidImageByIndex(-1, nullptr), 5, 5), 222);
    EXPECT_EQ(pixelAt(source->_GetImage(), 2, 2), 222);
    // Base pixel 30 is inside the refreshed area and under an enabled tile, but past the 10 m of
    // detail, so it takes the up-sampled 10 from above.
    EXPECT_EQ(pixelAt(source->_GetImage(), 30, 30), 10);
    EXPECT_EQ(pixelAt(source->_GetImage(), 200, 200), 10);
    // Over the whole raster only detail that exists goes down: the tiles
    // never enabled do not carry their empty pixels over the base image.
    EXPECT_EQ(multi->UpdatePyramid(static_cast<const GeoRect*>(nullptr), nullptr), 0);
    EXPECT_EQ(pixelAt(source->_GetImage(), 200, 200), 10);
    EXPECT_EQ(pixelAt(source->_GetImage(), 2, 2), 222);
}

TEST(GeoRasterSourceRvr, CommandGrammar)
{
    const fs::path dir = stackFolder("rvr-commands");
    SourcePtr source = makeRvr(dir, 10);
    ASSERT_NE(rvr(source), nullptr);
    // Rows run in order on one raster and depend on each other: GetHiresLevel answers 2 because
    // the row before it upgraded to level -2. Command names match in any case. CanExecute answers
    // 0 for known and unknown names alike and puts the verdict in the result.
    const struct {
        const char* command;
        int answer;
        int result;  // -5: left alone
        const char* printed;
    } cases[] = {
        {nullptr, 15, -5, ""},
        {"", 15, -5, ""},
        {"   ", 15, -5, ""},
        {"UpgradeRaster 0 0 100 100", 15, -5, "Parameters georect bounds and level index needed.\n"},
        {"upgraderaster 0 200 16 256 -2", 0, 0, ""},
        {"GetHiresLevel", 0, 2, ""},
        {"BuildTileMap", 15, -5, "Missing filename\n"},
        {"CanExecute buildtilemap", 0, 1, ""},
        {"CanExecute GETHIRESLEVEL", 0, 1, ""},
        {"CanExecute Explode", 0, 0, ""},
        {"CanExecute", 15, -5, ""},
        {"Explode 1 2", 10, 1, "Command not found.\n"},
    };
    for (const auto& c : cases) {
        // A null const char* can't be turned into a string, so the null command gets a label of
        // its own.
        SCOPED_TRACE(c.command ? c.command : "null");
        // A value that no command returns, so a result the command left untouched can be told from
        // one it wrote.
        int result = -5;
        // While capture is on, a gtest failure message also lands in the captured text, so a wrong
        // answer can make the comparison of the printed text fail too.
        testing::internal::CaptureStdout();
        EXPECT_EQ(source->Execute(c.command, &result, nullptr), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(result, c.result);
    }
}

TEST(GeoRasterSourceRvr, TileMapShowsHowDeepTheDetailGoes)
{
    const fs::path dir = stackFolder("rvr-tilemap");
    SourcePtr source = makeRvr(dir, 10);
    ASSERT_NE(rvr(source), nullptr);
    ASSERT_EQ(rvr(source)->UpgradeRaster(cornerArea(8), -2, nullptr), 0);
    const std::string map = (dir / "depth.raw").string();
    int result = -1;
    EXPECT_EQ(source->Execute(("BuildTileMap " + map).c_str(), &result, nullptr), 0);
    EXPECT_EQ(result, 0);

    GDALAllRegister();
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(map.c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr);
    // One map pixel per tile of the finest level: 256 m / 16 m = 16.
    ASSERT_EQ(ds->GetRasterXSize(), 16);
    ASSERT_EQ(ds->GetRasterYSize(), 16);
    // Filled with -1, which the map does not contain, so a cell that was not read shows up.
    std::vector<float> depth(16 * 16, -1);
    ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, 16, 16, depth.data(), 16, 16, GDT_Float32, 0, 0), CE_None);
    GDALClose(ds);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each level of depth counts 100. The 8 m area enabled one 16 m tile at -2, which is
            // one cell of 200, and one 32 m tile at -1, which is two by two cells of 100 with the
            // deeper cell on top.
            const float expected = x == 0 && y == 0 ? 200.f : x < 2 && y < 2 ? 100.f : 0.f;
            EXPECT_EQ(depth[y * 16 + x], expected) << x << ", " << y;
        }

    // Refused: a target outside the raster's folder, and a file that is not a tile map.
    const fs::path other = stackFolder("rvr-tilemap-elsewhere");
    EXPECT_EQ(source->Execute(("BuildTileMap " + (other / "depth.raw").string()).c_str(), &result, nullptr), 7);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(fs::exists(other / "depth.raw"));
    const fs::path picture = dir / "picture.raw";
    // A valid 2 x 2 ENVI picture with three byte bands, so 12 bytes of data. Both streams are
    // temporaries that close at the end of their statement, which puts the bytes on disk before
    // the command runs.
    std::ofstream(picture.string() + ".hdr") << "ENVI\nsamples = 2\nlines = 2\nbands = 3\ndata type = 1\n";
    std::ofstream(picture.string()) << "abcdefghijkl";
    EXPECT_EQ(source->Execute(("BuildTileMap " + picture.string()).c_str(), &result, nullptr), 7);
    std::ifstream kept(picture.string());
    std::string bytes;
    kept >> bytes;
    EXPECT_EQ(bytes, "abcdefghijkl");
}

TEST(GeoRasterSourceRvr, PolygonUpgradeEnablesOnlyTheTilesItOverlaps)
{
    const fs::path dir = stackFolder("rvr-polygon");
    SourcePtr source = makeRvr(dir, 10);
    CGeoRasterSourceRvr* multi = rvr(source);
    ASSERT_NE(multi, nullptr);
    // A thin triangle along the diagonal from the north-west corner.
    const double triangle[] = {2, 254, 0, 126, 130, 0, 4, 254, 0};
    // The arguments after the points are the number of points and the doubles per point. Two
    // points enclose no area and are refused with 15, and the level query below confirms that
    // nothing was enabled.
    EXPECT_EQ(multi->UpgradeRaster(triangle, 2, 3, -1, nullptr), 15);
    int level = 9;
    EXPECT_EQ(multi->GetBestLevelInPolygon(triangle, 3, 3, level, nullptr), 0);
    EXPECT_EQ(level, 0);
    ASSERT_EQ(multi->UpgradeRaster(triangle, 3, 3, -1, nullptr), 0);

    // The tiles of level -1 (32 m squares from the corner (0, 256)) that the
    // triangle covers with an area, by OGR.
    OGRLinearRing ring;
    for (int i = 0; i < 3; ++i)
        ring.addPoint(triangle[3 * i], triangle[3 * i + 1]);
    ring.closeRings();
    OGRPolygon polygon;
    polygon.addRing(&ring);
    std::set<std::string> expected;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            OGRLinearRing square;
            const double x0 = column * 32.0, y1 = 256 - row * 32.0;
            square.addPoint(x0, y1);
            square.addPoint(x0 + 32, y1);
            square.addPoint(x0 + 32, y1 - 32);
            square.addPoint(x0, y1 - 32);
            square.closeRings();
            OGRPolygon tile;
            tile.addRing(&square);
            // Intersection returns a new geometry that the caller owns.
            std::unique_ptr<OGRGeometry> common(polygon.Intersection(&tile));
            const OGRwkbGeometryType type = common ? wkbFlatten(common->getGeometryType()) : wkbUnknown;
            // A tile met only at a corner or along an edge yields a point or a line. Those are
            // sorted out by type before the area is asked for, since OGR measures areas of
            // surfaces only.
            const bool surface = type == wkbPolygon || type == wkbMultiPolygon || type == wkbGeometryCollection;
            if (surface && !common->IsEmpty() && OGR_G_Area(OGRGeometry::ToHandle(common.get())) > 0)
                expected.insert("img_hires_1.tiles/" + std::to_string(column) + "_" + std::to_string(row));
        }
    EXPECT_EQ(hiresTiles(dir), expected);
    // The triangle's bounding box covers four by four tiles, so 16 would mean that the box was
    // used instead of the shape. The four diagonal tiles are the least possible. The right-hand
    // side also leans into the neighbour on the right: at 32 m down it is at x = 33.5, just past
    // the tile border at 32.
    EXPECT_LT(expected.size(), 16u);
    EXPECT_GE(expected.size(), 4u);
    EXPECT_EQ(multi->GetBestLevelInPolygon(triangle, 3, 3, level, nullptr), 0);
    EXPECT_EQ(level, -1);
    // Two doubles per point here, without the height, so the stride argument changes from 3 to 2.
    const double elsewhere[] = {200, 10, 250, 10, 250, 50};
    EXPECT_EQ(multi->GetBestLevelInPolygon(elsewhere, 3, 2, level, nullptr), 0);
    EXPECT_EQ(level, 0);
}
