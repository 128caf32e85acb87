// The multi-resolution GBR driver: its name rule against the other two
// drivers, enlarged level rectangles, and high-resolution levels stored in
// map_HIRES beside the header (counted, described, kept whole, copied and
// deleted with the raster).
#include "GbrTestSupport.h"
#include "GeoTileDriverRvr.h"

#include <MapImage/GeoImageSupport.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace gbrtest;
namespace fs = std::filesystem;

namespace {

// A float raster (default pixel 0) bound to name, or to its level when level < 0.
std::unique_ptr<CGeoTileDriverRvrObj> rvrMake(CGeoTileDriverRvr& driver, const std::string& name, int level,
                                              int width, int height)
{
    // The object is made without an image, so it has no raster type. The driver goes in by
    // pointer; the callers declare it before the rasters, so it outlives them.
    auto obj = std::make_unique<CGeoTileDriverRvrObj>(&driver, nullptr);
    // A high-resolution level is bound by its negative number together with its factor, two to the
    // power of that number: -1 gives 0.5 and -2 gives 0.25. Any level from 0 up opens the raster
    // itself.
    const pxs::EPxsError bound =
        level < 0 ? obj->OpenPyramidLevel(name.c_str(), level, std::ldexp(1.0, level)) : obj->Open(name.c_str());
    const pxs::SImageInfo info = InfoOf(Layouts()[2], width, height);
    const int tile = 64;
    // Binding has to come first, and Create is skipped when it failed. Either failure comes back
    // as null, which the callers test before they use the raster.
    if (bound != pxs::ePxsOk || obj->Create(&info, nullptr, &tile, &tile) != pxs::ePxsOk)
        return nullptr;
    return obj;
}

}  // namespace

TEST(GeoTileDriverRvr, NamesOptionAndEnlargedLevels)
{
    CTileDriver plain;
    CGeoTileDriver geo;
    CGeoTileDriverRvr rvr;
    EXPECT_STREQ(rvr.GetType(), "geogbr");
    // The extension counts in upper or lower case, but only at the end of the name:
    // "a/map.rvr.bak" is refused by all three drivers, and "a/map.gbr" is left to the other two.
    const struct {
        const char* name;
        bool rvr;
    } names[] = {{"a/map.RVR", true}, {"a/map.rvr", true}, {"a/map.gbr", false}, {"a/map.rvr.bak", false}};
    for (const auto& n : names) {
        EXPECT_EQ(rvr.CanOpen(n.name), n.rvr) << n.name;
        EXPECT_EQ(plain.CanOpen(n.name), !n.rvr && std::string(n.name).find(".gbr") != std::string::npos) << n.name;
        EXPECT_EQ(geo.CanOpen(n.name), plain.CanOpen(n.name)) << n.name;
    }
    CGeoTileDriverRvrObj untyped(&rvr, nullptr);
    EXPECT_STREQ(untyped.GetOption("rvr"), "enabled");
    EXPECT_EQ(untyped.GetOption("RVR"), nullptr);
    EXPECT_EQ(untyped.GetOption(nullptr), nullptr);

    const TmplRect<int> base(0, 0, 100, 50);
    // The size rule depends on the raster type, which comes from the image. With a null image
    // there is nothing to choose by, so the call fails even for a valid level.
    EXPECT_EQ(untyped.GetPyramidLevelGeometry(&base, -1, nullptr, nullptr, nullptr, nullptr), pxs::ePxsNotInitialised);

    const std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const double tie[9] = {0, 0, 0, 0, 0, 0, 1, 1, 0};
    // Area rasters multiply: level -2 turns 100 x 50 into 400 x 200. Point rasters keep their end
    // pixels and multiply the gaps between them: (100 - 1) * 4 + 1 = 397 and (50 - 1) * 4 + 1 =
    // 197.
    const struct {
        pxs::ERasterPixType type;
        int level;
        TmplRect<int> rect;
        double factor;
    } cases[] = {
        {pxs::eRasterPixelIsArea, -1, TmplRect<int>(0, 0, 200, 100), 0.5},
        {pxs::eRasterPixelIsArea, -2, TmplRect<int>(0, 0, 400, 200), 0.25},
        {pxs::eRasterPixelIsPoint, -1, TmplRect<int>(0, 0, 199, 99), 0.5},
        {pxs::eRasterPixelIsPoint, -2, TmplRect<int>(0, 0, 397, 197), 0.25},
        // Far beyond any stored level: new levels can be built.
        {pxs::eRasterPixelIsArea, -6, TmplRect<int>(0, 0, 6400, 3200), 1.0 / 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.level);
        CGeoPixImage* image = SGeoImageSupport::CreateSupportGeoImage(
            4, 4, pxs::ePixelDepth8, 1, pxs::eColorGrey, c.type, *utm, CLinearTransform(tie, tie + 3, tie + 6));
        CGeoTileDriverRvrObj obj(&rvr, image);
        TmplRect<int> out;
        double factor = 0;
        ASSERT_EQ(obj.GetPyramidLevelGeometry(&base, c.level, &factor, &out, nullptr, nullptr), pxs::ePxsOk);
        EXPECT_EQ(out, c.rect);
        // The factors are powers of two, which a double holds exactly, so no tolerance is needed.
        EXPECT_EQ(factor, c.factor);
        SGeoImageSupport::DestroySupportGeoImage(image);
    }
}

TEST(GeoTileDriverRvr, HighResolutionLevelsOnDisk)
{
    TestSupport::TempFolder temp;
    CGeoTileDriverRvr driver;
    const std::string name = temp.path() + "/map.rvr";
    auto map = rvrMake(driver, name, 0, 100, 50);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetHighResFolder(), temp.path() + "/map_HIRES/");
    // Starting at -1 lets a count that was never filled in show up as a failure instead of passing
    // for 0.
    int levels = -1, hires = -1;
    ASSERT_EQ(map->GetStoredPyramidCount(&levels, &hires), pxs::ePxsOk);
    EXPECT_EQ(hires, 0);

    // Both levels are made under the base raster's name while map is still open. The file number
    // is the level without its sign, so -1 becomes img_hires_1.tif.
    auto one = rvrMake(driver, name, -1, 200, 100);
    auto two = rvrMake(driver, name, -2, 400, 200);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(fs::exists(temp.path() + "/map_HIRES/img_hires_1.tif"));
    EXPECT_TRUE(fs::exists(temp.path() + "/map_HIRES/img_hires_2.tif"));
    // The same object that reported no high-resolution levels now reports two, so the count must
    // not be fixed when the raster is opened.
    ASSERT_EQ(map->GetStoredPyramidCount(&levels, &hires), pxs::ePxsOk);
    EXPECT_EQ(levels, 0);
    EXPECT_EQ(hires, 2);
    // The driver's count is of the reduced levels only.
    int fileLevels = -1;
    EXPECT_EQ(driver.GetPyramidCount(name.c_str(), &fileLevels), pxs::ePxsOk);
    EXPECT_EQ(fileLevels, 0);

    double factor = 0;
    TmplRect<int> rect;
    int tw = 0, th = 0;
    ASSERT_EQ(map->GetStoredPyramidLevelInfo(-2, &factor, &rect, &tw, &th), pxs::ePxsOk);
    EXPECT_EQ(rect, TmplRect<int>(0, 0, 400, 200));
    EXPECT_EQ(factor, 0.25);
    EXPECT_EQ(tw, 64);
    // Only -1 and -2 are stored. GetPyramidLevelGeometry can describe levels that do not exist
    // yet, but this call answers for stored ones only.
    EXPECT_EQ(map->GetStoredPyramidLevelInfo(-3, &factor, &rect, &tw, &th), pxs::ePxsLevelOutOfRange);

    // A tile of default pixels is dropped on the base but kept on a
    // high-resolution level.
    const std::vector<float> zeros(64 * 64, 0.0f);
    const TmplRect<int> tile(0, 0, 64, 64);
    // The last argument is the row length in bytes: 64 floats of 4 bytes.
    ASSERT_EQ(map->WriteTile(&tile, zeros.data(), 64 * 4), pxs::ePxsOk);
    ASSERT_EQ(one->WriteTile(&tile, zeros.data(), 64 * 4), pxs::ePxsOk);
    EXPECT_FALSE(map->DoesTileExist(TmplPoint<long>(0, 0)));
    EXPECT_TRUE(one->DoesTileExist(TmplPoint<long>(0, 0)));

    std::vector<std::string> files;
    ASSERT_EQ(map->GetFileList(&files), pxs::ePxsOk);
    ASSERT_FALSE(files.empty());
    // The folder itself is listed, with its trailing slash, and comes last.
    EXPECT_EQ(files.back(), temp.path() + "/map_HIRES/");

    // Copies carry the levels; removing keeps them; destroying deletes them.
    const std::string copy = temp.path() + "/out/copy.rvr";
    // The level folder takes its name from the copy, not from the source: copy.rvr gets
    // copy_HIRES. Nothing here makes the out folder beforehand.
    ASSERT_EQ(driver.CopyFiles(name.c_str(), copy.c_str(), nullptr), pxs::ePxsOk);
    EXPECT_TRUE(fs::exists(temp.path() + "/out/copy_HIRES/img_hires_2.tif"));
    // The level objects are released first, so map is the only one still bound to the raster when
    // its files are removed.
    one.reset();
    two.reset();
    ASSERT_EQ(map->RemoveFiles(), pxs::ePxsOk);
    EXPECT_TRUE(fs::exists(temp.path() + "/map_HIRES/img_hires_1.tif"));
    map.reset();
    ASSERT_EQ(driver.DestroyFiles(copy.c_str(), nullptr), pxs::ePxsOk);
    EXPECT_FALSE(fs::exists(temp.path() + "/out/copy_HIRES"));
    EXPECT_FALSE(fs::exists(copy));
}
