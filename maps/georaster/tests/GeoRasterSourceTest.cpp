// Georeferenced raster sources under a started MapImage: the pyramid's
// georeference, level choice, indices and DEM steps, shifts, copies with
// and without a locked pyramid, opening with and without projection, the
// option text and the create operations' names and rectangles.
#include <MapImageTesting/GeoStack.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImageRvr.h>
#include <MapImage/GeoRasterSourceRvr.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace maptest;

namespace {

// Checks georeferenced rasters whose levels are coarser than the base image: index 0 is the base,
// and 1 to 3 double the pixel size at each step. Sources come from makeRaster, with the corner at
// map (1000, 2000), or from savedPyramid when the levels have to come back from disk. Changes are
// then observed at the same ground position in the base image and in level 1, where a base pixel
// (10, 10) is level pixel (5, 5). The last tests need no pixels: they check the option text, the
// pixel rectangles and the file names that creation derives from its arguments.
const int kUtm32 = 32632;

// Gives -1, which no level has as a scale, when the image is null, has no scale or has different
// scales in x and y. Callers can therefore compare the result directly without checking the image
// first. The exact comparison works because the test scales are powers of two.
double levelScale(const CGeoPixImage* image)
{
    double sx = 0, sy = 0;
    return image && image->GetScale(&sx, &sy) && sx == sy ? sx : -1;
}

// A null with the type of a map rectangle, for calls where a bare nullptr would not say which kind
// of area is left out. It stands for the whole raster.
const GeoRect* noArea() { return nullptr; }

// A saved raster with a three-level pyramid of the value, reopened.
SourcePtr savedPyramid(const std::string& name, unsigned char value, double scale = 2)
{
    const std::string file = (stackFolder(name) / (name + ".gtr")).string();
    {
        // The inner block destroys the first source before the file is opened again, so the
        // pyramid that the tests see was read from disk. The order inside matters as well: fill,
        // then build the levels from the filled base, then save.
        SourcePtr made = makeRaster(file, 512, 512, scale, &kUtm32);
        fillImage(made->_GetImage(), value);
        made->UpdatePyramid(noArea(), nullptr);
        made->Save(nullptr);
    }
    pxs::EPxsError error = pxs::ePxsNotFound;
    SourcePtr opened(CMapImage::RasterOpen(file.c_str(), nullptr, &error, nullptr));
    // The opened source is returned even when this check fails, so callers test it for null before
    // use.
    EXPECT_EQ(error, 0);
    return opened;
}

}  // namespace

TEST(GeoRasterSource, OpenedLevelsCarryTheBaseGeoreference)
{
    SourcePtr source = savedPyramid("levels", 40);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->_GetPyrCount(false), 3);
    const CGeoPixImage* base = source->GetGeoImage();
    ASSERT_NE(base->GetProjection(), nullptr);
    int code = 0;
    EXPECT_EQ(source->GetProjectionCode(code), 0);
    EXPECT_EQ(code, kUtm32);
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        pxs::EPxsError error = pxs::ePxsNotFound;
        const CGeoPixImage* level = source->GetPyramidImageByIndex(index, &error);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(error, 0);
        // The base has 2 m pixels, so the levels have 4, 8 and 16 m.
        EXPECT_EQ(levelScale(level), 2.0 * (1 << index));
        ASSERT_NE(level->GetProjection(), nullptr);
        // Each level holds a projection object of its own that is equal to the base's; it does not
        // share the pointer.
        EXPECT_NE(level->GetProjection(), base->GetProjection());
        EXPECT_TRUE(level->GetProjection()->IsTheSame(base->GetProjection()));
        EXPECT_EQ(level->GetRasterType(), pxs::eRasterPixelIsArea);
        // Only the north-west corner is compared, the point from which the levels are laid out.
        EXPECT_EQ(level->GetBounds().x0, base->GetBounds().x0);
        EXPECT_EQ(level->GetBounds().y1, base->GetBounds().y1);
        EXPECT_EQ(pixelAt(level, 3, 3), 40);
    }
}

TEST(GeoRasterSource, PyramidWithoutProjectionIsScaledAndAnswers30)
{
    const std::string file = (stackFolder("noproj") / "a.gtr").string();
    pxs::EPxsError error = pxs::ePxsNotFound;
    SourcePtr source = makeRaster(file, 256, 256, 0.5, nullptr, &error);
    EXPECT_EQ(error, 0);
    ASSERT_TRUE(source);
    // The answer 30 reports the absent projection and does not mean that the work was skipped: the
    // levels still have their scales of 1, 2 and 4 afterwards.
    EXPECT_EQ(source->SetupPyramidGeoRef(), 30);
    for (int index = 1; index <= 3; ++index)
        EXPECT_EQ(levelScale(source->GetPyramidImageByIndex(index, nullptr)), 0.5 * (1 << index));
}

TEST(GeoRasterSource, CopyReadsTheLevelThatSuitsTheDestination)
{
    SourcePtr source = savedPyramid("choice", 70, 1);
    ASSERT_TRUE(source);
    // A level is used only when its factor is strictly below the request. The levels have factors
    // 2, 4 and 8, so 4 still reads level 1 and 4.5 is the first here to read level 2. Requests of
    // 1 and less stay on the base image.
    const struct {
        double factor;
        int index;  // 0 the base image
    } cases[] = {{3, 1}, {4, 1}, {4.5, 2}, {1, 0}, {0.5, 0}, {8.01, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(source->GetSuitableImage(c.factor), source->GetPyramidImageByIndex(c.index, nullptr));
    }

    // A destination a hair coarser than level 1: the copy reads only level 1.
    const CGeoPixImage* base = source->GetGeoImage();
    // The first triple is the corner and the last one the scale. At exactly 2 the strict rule
    // would choose the base image; the extra 0.000001 is what brings level 1 into play.
    const double nine[9] = {1000, 2000, 0, 0, 0, 0, 2.000001, 2.000001, 1};
    const CLinearTransform coarse(nine, nine + 3, nine + 6);
    CGeoPixImage* view = SGeoImageSupport::CreateSupportGeoImage(100, 100, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                                 pxs::eRasterPixelIsArea, *base->GetProjection(),
                                                                 coarse);
    ASSERT_NE(view, nullptr);
    // Opening and the checks above may have read from these files, so the counters are cleared
    // right before the copy that is measured.
    geoStack().ClearReads();
    EXPECT_EQ(source->_Copy(view, nullptr, pxs::eInterNearest, nullptr, nullptr, nullptr), 0);
    const std::string url = source->GetUrl();
    EXPECT_EQ(geoStack().ReadsOf(url), 0);
    // File suffixes count from zero while level indices count from one: ".L0" is level 1 and ".L1"
    // is level 2.
    EXPECT_GT(geoStack().ReadsOf(url + ".L0"), 0);
    EXPECT_EQ(geoStack().ReadsOf(url + ".L1"), 0);
    EXPECT_EQ(pixelAt(view, 50, 50), 70);
    SGeoImageSupport::DestroySupportGeoImage(view);
}

TEST(GeoRasterSource, LevelsByIndexAndByDemStep)
{
    const std::string file = (stackFolder("index") / "a.gtr").string();
    SourcePtr source = makeRaster(file, 256, 256, 1, &kUtm32);
    ASSERT_TRUE(source);
    pxs::EPxsError error = pxs::ePxsNotFound;
    EXPECT_EQ(source->GetPyramidImageByIndex(0, &error), source->GetGeoImage());
    EXPECT_EQ(error, 0);
    // This kind of source has no finer levels, so a negative index is refused with 17.
    EXPECT_EQ(source->GetPyramidImageByIndex(-1, &error), nullptr);
    EXPECT_EQ(error, 17);
    // _GetPyramidImage counts from 0 at the first reduced level, so its 1 is index 2 here.
    EXPECT_EQ(source->GetPyramidImageByIndex(2, &error), source->_GetPyramidImage(1, nullptr, nullptr));
    EXPECT_EQ(source->GetPyramidImageByIndex(4, &error), nullptr);
    EXPECT_NE(error, 0);

    // A step slightly under a level's pixel size already counts for that level: 1.9 gives level 1,
    // whose pixels are 2 m. The first output may exceed what the raster has, while the second
    // stops at the coarsest existing level, so 15.2 gives 4 and 3.
    const struct {
        double step;
        int level;
        int clamped;
    } steps[] = {{0.5, 0, 0}, {0.95, 0, 0}, {1.9, 1, 1}, {3.8, 2, 2}, {7.6, 3, 3}, {0, 0, 0}, {15.2, 4, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        int level = -7, clamped = -7;
        EXPECT_EQ(source->GetTargetLevelByDemStep(s.step, level, clamped), 0);
        EXPECT_EQ(level, s.level);
        EXPECT_EQ(clamped, s.clamped);
    }
}

TEST(GeoRasterSource, ShiftMovesBaseAndEveryLevel)
{
    const std::string file = (stackFolder("shift") / "a.gtr").string();
    SourcePtr source = makeRaster(file, 256, 256, 1, &kUtm32);
    ASSERT_TRUE(source);
    // Holds copies, because GetBounds returns a reference and the shift changes the rectangle
    // behind it.
    std::vector<GeoRect> before;
    for (int i = 0; i <= 3; ++i)
        before.push_back(source->GetPyramidImageByIndex(i, nullptr)->GetBounds());
    // The shift is in map units, not pixels, so each level moves by the same 10 and -5 whatever
    // its scale.
    EXPECT_EQ(source->ShiftRaster(10, -5), 0);
    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const GeoRect& now = source->GetPyramidImageByIndex(i, nullptr)->GetBounds();
        EXPECT_DOUBLE_EQ(now.x0, before[i].x0 + 10);
        EXPECT_DOUBLE_EQ(now.x1, before[i].x1 + 10);
        EXPECT_DOUBLE_EQ(now.y0, before[i].y0 - 5);
        EXPECT_DOUBLE_EQ(now.y1, before[i].y1 - 5);
    }
}

TEST(GeoRasterSource, CopyRefreshesUnlockedPyramidsOverTheChangedArea)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        // Each pass has its own folder, so the locked run does not meet the rasters of the
        // unlocked one.
        const auto dir = stackFolder(locked ? "copy-locked" : "copy-open");
        SourcePtr from = makeRaster((dir / "from.gtr").string(), 256, 256, 1, &kUtm32);
        SourcePtr to = makeRaster((dir / "to.gtr").string(), 256, 256, 1, &kUtm32);
        SourcePtr alphaFrom = makeRaster((dir / "alpha-from.gtr").string(), 256, 256, 1, &kUtm32);
        SourcePtr alphaTo = makeRaster((dir / "alpha-to.gtr").string(), 256, 256, 1, &kUtm32);
        ASSERT_TRUE(from && to && alphaFrom && alphaTo);
        // Only the base images of the two sources are filled and their pyramids stay stale. That
        // does no harm, because source and destination have equal scales and the copy reads the
        // base.
        fillImage(from->_GetImage(), 50);
        fillImage(alphaFrom->_GetImage(), 9);
        // The lock belongs to the destination whose levels would be refreshed, and the alpha
        // destination needs a lock of its own. Its base image is still written.
        if (locked) {
            to->LockPyramid();
            alphaTo->LockPyramid();
        }
        // Only the north-west quarter of the map.
        const GeoRect& b = from->GetBounds();
        // The y axis points up, so the north half runs from the middle to y1. In pixels the
        // quarter is columns and rows 0 to 127.
        const GeoRect quarter(b.x0, (b.y0 + b.y1) / 2, (b.x0 + b.x1) / 2, b.y1);
        EXPECT_EQ(from->Copy(to.get(), &quarter, pxs::eInterNearest, alphaFrom.get(), alphaTo.get(), nullptr), 0);
        EXPECT_EQ(pixelAt(to->_GetImage(), 10, 10), 50);
        EXPECT_EQ(pixelAt(to->_GetImage(), 200, 200), 0);
        EXPECT_EQ(pixelAt(alphaTo->_GetImage(), 10, 10), 9);
        const CGeoPixImage* level = to->GetPyramidImageByIndex(1, nullptr);
        const CGeoPixImage* alphaLevel = alphaTo->GetPyramidImageByIndex(1, nullptr);
        // Level pixel (5, 5) covers base pixels 10 and 11, inside the copied quarter. Under the
        // lock it keeps its old 0 although the base beneath it is now 50.
        EXPECT_EQ(pixelAt(level, 5, 5), locked ? 0 : 50);
        EXPECT_EQ(pixelAt(level, 100, 100), 0);
        // The companion's pyramid follows over the same area.
        EXPECT_EQ(pixelAt(alphaLevel, 5, 5), locked ? 0 : 9);
    }
}

TEST(GeoRasterSource, IntervalAndComposeCopiesRefreshThePyramid)
{
    const auto dir = stackFolder("interval");
    SourcePtr from = makeRaster((dir / "from.gtr").string(), 256, 256, 1, &kUtm32);
    SourcePtr alpha = makeRaster((dir / "alpha.gtr").string(), 256, 256, 1, &kUtm32);
    SourcePtr to = makeRaster((dir / "to.gtr").string(), 256, 256, 1, &kUtm32);
    ASSERT_TRUE(from && alpha && to);
    // Left half 50 and opaque, right half 200 and transparent.
    const TmplRect<int> left(0, 0, 128, 256), right(128, 0, 256, 256);
    fillImage(from->_GetImage(), 50, &left);
    fillImage(from->_GetImage(), 200, &right);
    fillImage(alpha->_GetImage(), 255, &left);
    fillImage(alpha->_GetImage(), 0, &right);
    // Brings the base and the levels back to 10 before each copy. Without the pyramid refresh, a
    // level could still hold the result of the previous copy and hide a missing update.
    auto reset = [&] {
        fillImage(to->_GetImage(), 10);
        EXPECT_EQ(to->UpdatePyramid(noArea(), nullptr), 0);
    };
    // Probes one pixel in each half, in the base and at the matching place in level 1: base (200,
    // 10) is level (100, 5). The label tells in a failure which copy was under test.
    auto expectTo = [&](int baseLeft, int baseRight, const char* what) {
        SCOPED_TRACE(what);
        const CGeoPixImage* level = to->GetPyramidImageByIndex(1, nullptr);
        EXPECT_EQ(pixelAt(to->_GetImage(), 10, 10), baseLeft);
        EXPECT_EQ(pixelAt(to->_GetImage(), 200, 10), baseRight);
        EXPECT_EQ(pixelAt(level, 5, 5), baseLeft);
        EXPECT_EQ(pixelAt(level, 100, 5), baseRight);
    };

    reset();
    unsigned char low = 40, high = 60;
    EXPECT_EQ(from->CopyInterval(to.get(), &low, &high, noArea(), pxs::eInterNearest, nullptr), 0);
    // 50 lies within 40 to 60 and is copied; 200 does not, so the right half keeps the 10 from the
    // reset.
    expectTo(50, 10, "interval around the left value");
    reset();
    low = 250;
    high = 255;
    EXPECT_EQ(from->CopyInterval(to.get(), &low, &high, noArea(), pxs::eInterNearest, nullptr), 0);
    // An interval that no pixel meets is still a success and leaves the destination as it was.
    expectTo(10, 10, "interval above every value");

    reset();
    EXPECT_EQ(from->CopyCompose(to.get(), noArea(), pxs::eComposeAlpha, alpha.get(), pxs::eInterNearest, 0.8,
                                nullptr),
              0);
    // Where alpha is 255 the source value arrives whole, 50 and not a mixture with the old 10;
    // where alpha is 0 the old value stays.
    expectTo(50, 10, "composed through the alpha raster");
    reset();
    const GeoRect& b = from->GetBounds();
    const GeoRect eastHalf((b.x0 + b.x1) / 2, b.y0, b.x1, b.y1);
    EXPECT_EQ(from->CopyCompose(to.get(), &eastHalf, pxs::eComposeAlpha, nullptr, pxs::eInterNearest, 0.8, nullptr),
              0);
    expectTo(10, 200, "replaced over the east half");
    reset();
    // The value 1 is cast in because the call has to meet a method it does not support. It must
    // refuse before it writes, which the reset value of 10 in base and level confirms.
    EXPECT_EQ(from->CopyCompose(to.get(), noArea(), static_cast<pxs::EComposeMethod>(1), nullptr, pxs::eInterNearest,
                                0.8, nullptr),
              pxs::ePxsBadParameter);
    expectTo(10, 10, "unknown method");
}

TEST(GeoRasterSource, PixelAtAMapPosition)
{
    const std::string file = (stackFolder("pixel") / "a.gtr").string();
    SourcePtr source = makeRaster(file, 128, 128, 2, &kUtm32);
    ASSERT_TRUE(source);
    const TmplRect<int> corner(0, 0, 10, 10);
    fillImage(source->_GetImage(), 33, &corner);
    unsigned char value = 0;
    double scale = 0;
    // Pixel (2, 3) of a raster whose corner is (1000, 2000) with 2 m pixels.
    EXPECT_EQ(source->GetPixel(1000 + 2 * 2.5, 2000 - 2 * 3.5, &value, &scale), 0);
    EXPECT_EQ(value, 33);
    EXPECT_EQ(scale, 2);
    // The scale output is optional and may be null.
    EXPECT_EQ(source->GetPixel(1000 + 2 * 20.5, 2000 - 2 * 3.5, &value, nullptr), 0);
    EXPECT_EQ(value, 0);
    const pxs::EPxsError outside = source->GetPixel(0, 0, &value, nullptr);
    EXPECT_NE(outside, 0);
    // Map (0, 0) is pixel (-500, 1000): (0 - 1000) / 2 and (2000 - 0) / 2. The source hands on the
    // same error that the image gives for that pixel.
    EXPECT_EQ(outside, source->_GetImage()->GetPixel(-500, 1000, &value));
}

TEST(GeoRasterSource, OpeningWithoutProjectionNeedsADefaultCode)
{
    const std::string file = (stackFolder("open") / "a.gtr").string();
    {
        SourcePtr made = makeRaster(file, 64, 64, 1, nullptr);
        ASSERT_TRUE(made);
        fillImage(made->_GetImage(), 5);
        made->Save(nullptr);
    }
    const int wgs84 = 4326, rejected = 123456;
    // The default code is passed by address, and null means that there is none. A file without
    // projection then answers 30, a usable code is adopted by the opened raster, and a rejected
    // one gives a different error from a lacking one.
    const struct {
        const int* code;
        pxs::EPxsError error;
        int epsg;
    } cases[] = {{nullptr, static_cast<pxs::EPxsError>(30), 0}, {&wgs84, pxs::ePxsOk, 4326}, {&rejected, pxs::ePxsNotApplicable, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epsg);
        pxs::EPxsError error = pxs::ePxsNotFound;
        SourcePtr source(CMapImage::RasterOpen(file.c_str(), c.code, &error, nullptr));
        EXPECT_EQ(error, c.error);
        // A source comes back exactly when the error is 0, never along with an error.
        EXPECT_EQ(source != nullptr, c.error == 0);
        if (source) {
            int code = 0;
            EXPECT_EQ(source->GetProjectionCode(code), 0);
            EXPECT_EQ(code, c.epsg);
            EXPECT_EQ(pixelAt(source->_GetImage(), 1, 1), 5);
        }
    }
    // The files are still there after the refused opens.
    EXPECT_TRUE(std::filesystem::exists(file + ".hdr"));
}

TEST(MapImageOptions, RasterTypeLines)
{
    // Only ePixelIsArea, in any case, gives the area type; other non-empty values give the point
    // type, even one with a trailing blank, because values are not trimmed. An empty value or a
    // line without "=" leaves the type unset. When a key is repeated the last line wins.
    const struct {
        const char* text;
        pxs::ERasterPixType type;
    } cases[] = {
        {nullptr, pxs::eRasterTypeUnset},
        {"rasterType=epixelisarea", pxs::eRasterPixelIsArea},
        {"rasterType=", pxs::eRasterTypeUnset},
        {"rasterType", pxs::eRasterTypeUnset},
        {"rasterType=Centre", pxs::eRasterPixelIsPoint},
        {"a=1\nrasterType=ePixelIsArea\nrasterType=ePixelIsPoint", pxs::eRasterPixelIsPoint},
        {"rasterType=ePixelIsArea \n", pxs::eRasterPixelIsPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(CMapImage::RasterTypeOf(CMapImage::ReadOptions(c.text)), c.type);
    }
    // A line is split at its first "=", so a value may contain more of them.
    EXPECT_EQ(CMapImage::ReadOptions("k=a=b").at("k"), "a=b");
    // The type line goes in front of the existing text. An unset type is written as ePixelIsPoint,
    // so writing and reading back does not return unset.
    EXPECT_EQ(CMapImage::RasterTypeOptionText(pxs::eRasterPixelIsArea, "x=1"), "rasterType=ePixelIsArea\nx=1");
    EXPECT_EQ(CMapImage::RasterTypeOptionText(pxs::eRasterTypeUnset, nullptr), "rasterType=ePixelIsPoint\n");

    // The factory builds the kind the options name.
    geoStack();
    CPixImage* area = CPixStore::CreateImage(TmplRect<int>(0, 0, 8, 8), pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                             "rasterType=epixelisarea");
    ASSERT_NE(dynamic_cast<CGeoPixImage*>(area), nullptr);
    EXPECT_EQ(static_cast<CGeoPixImage*>(area)->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_EQ(dynamic_cast<CGeoPixImageRvr*>(area), nullptr);
    // The second form takes an existing image as its model. The text names only the partly enabled
    // kind, and the raster type comes from the model.
    CPixImage* partly = CPixStore::CreateImage(TmplRect<int>(0, 0, 8, 8), area, "rvr=Enabled", 0, 0);
    ASSERT_NE(dynamic_cast<CGeoPixImageRvr*>(partly), nullptr);
    EXPECT_EQ(static_cast<CGeoPixImage*>(partly)->GetRasterType(), pxs::eRasterPixelIsArea);
    delete partly;
    delete area;
}

TEST(MapImageCreate, PixelRectanglesOfMapBounds)
{
    // Without a transform a map unit is a pixel and y is turned over. Edges move outward to whole
    // pixels: -2.5 becomes -3 and 10.5 becomes 11. The point type adds one more column and row,
    // hence 12, while bounds on whole pixels stay as they are.
    const struct {
        GeoRect bounds;
        pxs::ERasterPixType type;
        TmplRect<int> rect;
    } cases[] = {
        {GeoRect(-2.5, -10.5, 10.5, 2.5), pxs::eRasterPixelIsArea, TmplRect<int>(-3, -3, 11, 11)},
        {GeoRect(-2.5, -10.5, 10.5, 2.5), pxs::eRasterPixelIsPoint, TmplRect<int>(-3, -3, 12, 12)},
        {GeoRect(0, -4, 4, 0), pxs::eRasterPixelIsArea, TmplRect<int>(0, 0, 4, 4)},
    };
    for (const auto& c : cases) {
        TmplRect<int> rect;
        ASSERT_TRUE(CMapImage::PixelRectOfBounds(c.bounds, nullptr, c.type, rect));
        EXPECT_EQ(rect, c.rect);
    }
    // Through a transform: 1000, 2000 top left, 2 m pixels.
    const NineValues nine(1000, 2000, 2);
    TmplRect<int> rect;
    // 200 m in each direction divided by 2 m pixels gives 100 by 100.
    ASSERT_TRUE(CMapImage::PixelRectOfBounds(GeoRect(1000, 1800, 1200, 2000), nine.v, pxs::eRasterPixelIsArea, rect));
    EXPECT_EQ(rect, TmplRect<int>(0, 0, 100, 100));
}

TEST(MapImageCreate, NamesTypesAndFailures)
{
    geoStack();
    const auto dir = stackFolder("create");
    const NineValues nine(0, 64, 1);
    const GeoRect bounds(0, 0, 64, 64);
    // Another extension is replaced by .rvr, a lacking one is added, and .rvr in any case is kept
    // as written. The first two rows lead to the same file, so the second also shows that creating
    // over an existing raster succeeds.
    const struct {
        const char* name;
        const char* made;
    } names[] = {{"survey.tif", "survey.rvr"}, {"survey", "survey.rvr"}, {"survey.RVR", "survey.RVR"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const std::string file = (dir / n.name).string();
        pxs::EPxsError error = pxs::ePxsNotFound;
        SourcePtr source(CMapImage::RasterCreateRvr(bounds, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                    pxs::eRasterPixelIsArea, &kUtm32, nine.v, file.c_str(), 32,
                                                    &error));
        EXPECT_EQ(error, 0);
        ASSERT_TRUE(source);
        EXPECT_EQ(std::string(source->GetUrl()), (dir / n.made).string());
        EXPECT_NE(dynamic_cast<CGeoRasterSourceRvr*>(source.get()), nullptr);
        EXPECT_EQ(*source->GetImageRect(), TmplRect<int>(0, 0, 64, 64));
    }
    pxs::EPxsError error = pxs::ePxsOk;
    // A null file name is refused with 15, and no source is returned.
    EXPECT_EQ(CMapImage::RasterCreateRvr(bounds, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea,
                                         nullptr, nine.v, nullptr, 32, &error),
              nullptr);
    EXPECT_EQ(error, 15);
    // 7 is forced into the pixel type as a value that creation does not accept; the answer is 17.
    EXPECT_EQ(CMapImage::RasterCreate(bounds, static_cast<pxs::EPixelType>(7), pxs::eRasterPixelIsArea, nullptr,
                                      nine.v, 32, (dir / "bad.gtr").string().c_str(), nullptr, &error),
              nullptr);
    EXPECT_EQ(error, 17);

    // Shaped like a model: its type, projection and transform.
    SourcePtr model = makeRaster((dir / "model.gtr").string(), 64, 64, 1, &kUtm32);
    // The bounds start at the model's corner (1000, 2000), and with its 1 m pixels they become 20
    // columns and 40 rows. The error variable still holds 17 from the refused call, so the 0
    // checked below was written by this one.
    SourcePtr like(CMapImage::RasterCreate(model.get(), GeoRect(1000, 1960, 1020, 2000), nullptr, nullptr, 0,
                                           (dir / "like.gtr").string().c_str(), nullptr, &error));
    ASSERT_TRUE(like);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(*like->GetImageRect(), TmplRect<int>(0, 0, 20, 40));
    int code = 0;
    EXPECT_EQ(like->GetProjectionCode(code), 0);
    EXPECT_EQ(code, kUtm32);
    EXPECT_EQ(like->GetBounds(), GeoRect(1000, 1960, 1020, 2000));
}
