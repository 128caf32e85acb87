// The reprojecting remap against GDAL's warper on the same pixels, its
// edge rules and its reads of the source.
#include <MapImage/GeoImageSupport.h>
#include <PixStore/IppImage.h>
#include <PixStore/ImageSupport.h>
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/DriverMgr.h>

#include <MapImageTesting/FakeGeoTileDriver.h>
#include <MapImageTesting/RemapAgainstGdal.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>
#include <opencv2/core/core_c.h>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using ProjectionPtr = std::unique_ptr<mrc::CProjection>;

// Opens protected members to the tests. CalcRemapTransform and OffsetTransformImage are called
// without an object; DoCopyRemap goes through a member pointer, which works on a plain
// CGeoPixImage.
struct RemapAccess : CGeoPixImage {
    using CGeoPixImage::CalcRemapTransform;
    using CGeoPixImage::DoCopyRemap;
    using CGeoPixImage::OffsetTransformImage;
};

// Calls the remap directly, so it runs even where CopyByPixel would choose another operation, for
// example for two images of one projection and different scales. The constness of the source is
// cast away because changing its convention alters the object, if only for the length of the call.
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
    // Both images are put back before the result is returned, whatever it is, and only if the
    // switch was made here.
    if (sourcePoints)
        mutableSource->PixelPointToArea();
    if (destinationPoints)
        destination->PixelPointToArea();
    return result;
}

// A driver object that records the tile rectangles it is asked to read.
struct ReadLog {
    // Guards the list and the flag while tiles are read. The tests look at them or change them
    // without it, which is possible because they do so only between copies.
    std::mutex lock;
    std::vector<TmplRect<int>> reads;
    // While set, a read is still recorded but then answers with an error instead of pixels.
    bool fail = false;
};

class CountingGeoDriverObj : public maptest::FakeGeoTileDriverObj {
public:
    // CDriverObj is named here although it is not a direct base: as a virtual base it is
    // constructed by the most derived class, not by FakeGeoTileDriverObj.
    CountingGeoDriverObj(maptest::FakeGeoTileDriver* driver, CPixImage* owner, ReadLog* log)
        : CDriverObj(owner), FakeGeoTileDriverObj(driver, owner), m_log(log)
    {
    }
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override
    {
        {
            // The lock is held for the record and the flag only. It is released at the end of the
            // inner block, so the read itself runs outside it.
            std::lock_guard<std::mutex> hold(m_log->lock);
            if (r)
                m_log->reads.push_back(*r);
            if (m_log->fail)
                return pxs::ePxsCannotRead;
        }
        return FakeGeoTileDriverObj::ReadTile(r, buffer, stride);
    }

private:
    // Not owned. It points into the driver, which therefore has to outlive the objects it creates.
    ReadLog* m_log;
};

class CountingGeoDriver : public maptest::FakeGeoTileDriver {
public:
    // The objects of one driver share its log, so a test finds the reads of its source in one
    // list.
    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new CountingGeoDriverObj(this, image, &log); }
    ReadLog log;
};

using remaptest::lonLatImage;
using remaptest::readAll;
using remaptest::sourceValue;
using remaptest::UtmRaster;

// An image read through a registered driver, with that driver's log at hand. The driver is
// declared before the image because the image depends on it until it is destroyed.
struct LoadedSource {
    CountingGeoDriver driver;
    std::unique_ptr<CGeoPixImage> image;

    explicit LoadedSource(const std::string& raw)
    {
        CDriverMgr::GetInstance()->RegisterDriver(&driver, &driver);
        const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
        // The georeference is placed in the driver before the load: upper-left corner (500000,
        // 5400000) and pixels of 30 m, the figures from which the tests work out their views.
        std::memcpy(driver.data.tie, tie, sizeof tie);
        const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
        pxs::EPxsError code = pxs::ePxsNotFound;
        // A failed load leaves the pointer null. The constructor does not report it, so the tests
        // assert on image before they use it.
        image.reset(CGeoPixImage::LoadGeoImage(raw.c_str(), &code, utm.get(), nullptr));
    }
    ~LoadedSource()
    {
        // The image goes first, while its driver is still registered and alive; only then is the
        // driver taken out of the manager.
        image.reset();
        CDriverMgr::GetInstance()->ForgetModule(&driver);
    }
};

// The remap of a single-tile source into a single-tile destination as it
// ran before wide blocks went in bands of rows: the destination's one block
// through one window, all its positions converted in one call.
void previousSingleTileRemap(const CGeoPixImage* source, CGeoPixImage* destination, pxs::EInterpolation interpolation)
{
    auto* mutableSource = const_cast<CGeoPixImage*>(source);
    const bool sourcePoints = mutableSource->PixelAreaToPoint();
    const bool destinationPoints = destination->PixelAreaToPoint();
    // The number handed to IppImageRemap at the end. An interpolation that is not listed falls
    // through to 1, the same as nearest.
    const int code = interpolation == pxs::eInterLinear         ? 2
                     : interpolation == pxs::eInterCubic        ? 4
                     : interpolation == pxs::eInterCubicBSpline ? 5
                     : interpolation == pxs::eInterSuper        ? 8
                                                                : 1;
    const TmplRect<int> block = destination->GetImageRect();
    GeoRect blockMap;
    ASSERT_EQ(destination->BitmapToProj(block, blockMap), pxs::ePxsOk);
    CGeoImgBuffer window(destination, block.GetWidth() + 8, block.GetHeight() + 8, false);
    // Chosen before SetRect, where it takes effect. The window is later copied back as a whole, so
    // pixels for which the source has no position must already hold the destination's own values.
    window.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    ASSERT_EQ(window.SetRect(blockMap, true), CGeoImgBuffer::eNoError);
    CGeoPixImage* windowImage = window.GetGeoImage();
    // The sizes below come from the window as it was really set up, not from the block, so that
    // maps, points and buffer agree with each other.
    const TmplRect<int> windowRect = windowImage->GetImageRect();
    const int ww = windowRect.GetWidth(), wh = windowRect.GetHeight();
    auto floatMap = [&] { return cvCreateImage(cvSize(ww, wh), IPL_DEPTH_32F, 1); };
    // The first two maps take the x and y positions in the source, the last two the same positions
    // after OffsetTransformImage has applied the limits. Only the last two reach the remap.
    IplImage* maps[4] = {floatMap(), floatMap(), floatMap(), floatMap()};
    std::vector<TmplPoint<double>> points(static_cast<std::size_t>(ww) * wh);
    const TmplRect<int>& own = source->GetImageRect();
    TmplRect<double> bounds;
    TmplRect<int> valid;
    // The negative offsets make positions count from the source's own first column and row. The
    // smaller of y0 and y1 is taken, so the result is the same for a rectangle with its rows in
    // either order.
    RemapAccess::CalcRemapTransform(source, windowImage, windowRect, maps[0], maps[1], bounds, &valid, points.data(),
                                    -own.x0, -std::min(own.y0, own.y1));
    // In the point convention the last position is the centre of the last pixel, hence the 1 less:
    // a source of 700 x 500 allows 0 to 699 and 0 to 499.
    const TmplRect<double> limits(0, 0, own.GetWidth() - 1, own.GetHeight() - 1);
    // If the answer is false, no pixel is drawn and nothing is copied back, so the destination
    // stays as it was.
    if (RemapAccess::OffsetTransformImage(maps[0], maps[1], TmplPoint<double>(0, 0), maps[2], maps[3], &limits)) {
        int stride = 0;
        char* data = source->GetRowDataPtr(&stride);
        int windowStride = 0;
        SImageSupport::GetImageBufferSize(windowImage, &windowStride);
        const TmplRect<int> roi(0, 0, own.GetWidth(), own.GetHeight());
        const TmplRect<int> all(0, 0, ww, wh);
        IppImageRemap(data, stride, source->GetChannelCount(), source->GetDepth(),
                      TmplPoint<long>(own.GetWidth(), own.GetHeight()), &roi, SImageSupport::GetImageBufferPtr(windowImage),
                      windowStride, &all, maps[2]->imageData, maps[2]->widthStep, maps[3]->imageData,
                      maps[3]->widthStep, code);
        // A tolerance of 1.0 is larger than any distance to a whole pixel, so a window on the
        // destination's scale is moved by offset and its values are not interpolated a second
        // time.
        windowImage->CopyByPixel(destination, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
    }
    // Taken by reference, because cvReleaseImage wants the address of the pointer and sets it to
    // null.
    for (IplImage*& m : maps)
        cvReleaseImage(&m);
    if (sourcePoints)
        mutableSource->PixelPointToArea();
    if (destinationPoints)
        destination->PixelPointToArea();
}

// A global, since the callback receives only a text and a number and has no way to reach a test's
// local data. A test has to clear it before the copy it watches.
std::vector<double> g_progress;
// Keeps only the reports that come without a text, so messages do not disturb the order of the
// numbers. It answers true to all of them.
bool recordProgress(const char* text, double value)
{
    if (text == nullptr)
        g_progress.push_back(value);
    return true;
}

}  // namespace

// The source has several tiles, so this covers the remap cell by cell, including the seams between
// tiles. GDAL warps the same pixels onto the same grid and serves as the reference.
TEST(GeoPixImageRemap, AgreesWithGdalwarp)
{
    UtmRaster raster(2048, 1536);  // 8 x 6 tiles
    LoadedSource source(raster.raw);
    ASSERT_NE(source.image, nullptr);
    ASSERT_FALSE(source.image->IsSingleTile());
    ASSERT_EQ(source.image->GetTileWidth(), 256);

    // The source spans about 9.0 to 9.83 E and 48.34 to 48.75 N, so the view reaches a little past
    // it on all four sides and the comparison takes in the source's edges.
    const double lon0 = 8.98, lat0 = 48.32, lon1 = 9.85, lat1 = 48.77;
    // Bilinear and B-spline on a grid finer than the source's: GDAL widens
    // their kernels when it reduces. Super-sampling against GDAL's average
    // on a grid about 3.5 times coarser.
    const struct {
        // The 0.87 degrees of longitude are about 64 km at this latitude. 2400 columns are then
        // about 27 m wide, finer than the source's 30 m, and 600 columns about 107 m, some 3.5
        // source pixels.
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
        // The projections differ, so the copy takes the remap although the tolerance of 0.1 is not
        // negative.
        ASSERT_EQ(source.image->CopyByPixel(destination, nullptr, c.interpolation, 0.1, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        EXPECT_EQ(destination->GetRasterType(), pxs::eRasterPixelIsArea);
        const std::vector<std::uint8_t> ours = readAll(destination);
        const std::vector<std::uint8_t> gdal = raster.Warp(lon0, lat0, lon1, lat1, W, H, c.gdal);
        SGeoImageSupport::DestroySupportGeoImage(destination);

        // Nearest has a tolerance of 0 and must match exactly away from the rim; the interpolating
        // methods may differ by one level.
        remaptest::ExpectAgreement(ours, gdal, W, H, c.rim, c.tolerance);
    }
}

TEST(GeoPixImageRemap, ReadsOnlyTheCellsABlockNeeds)
{
    UtmRaster raster(768, 512);  // 3 x 2 tiles of 256
    LoadedSource source(raster.raw);
    ASSERT_NE(source.image, nullptr);
    // A view inside tile (1, 0), far from its edges: source columns 300..450, rows 50..200.
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    // The corner is (509000, 5398500), and 300 pixels of 15 m cover 150 source pixels. The tile
    // holds columns 256 to 511 and rows 0 to 255, so at least 44 pixels lie between the view and
    // its nearest edge, and no neighbouring tile is needed.
    const double tie[9] = {500000 + 300 * 30, 5400000 - 50 * 30, 0, 0, 0, 0, 15, 15, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
        300, 300, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm, transform);
    ASSERT_NE(destination, nullptr);
    // Loading may have read tiles already; only the reads of the copy are to be judged.
    source.driver.log.reads.clear();
    g_progress.clear();
    // A value that no copy would produce, so that a rectangle that was set can be told from one
    // that was left alone.
    TmplRect<int> written(-1, -1, -1, -1);
    EXPECT_EQ(doCopyRemap(source.image.get(), destination, nullptr, pxs::eInterNearest, &written, recordProgress),
              pxs::ePxsOk);
    ASSERT_FALSE(source.driver.log.reads.empty());
    // Tile (1, 0) starts at column 256 and row 0. A read that starts anywhere else would mean a
    // cell the view does not touch.
    for (const TmplRect<int>& r : source.driver.log.reads)
        EXPECT_TRUE(r.x0 == 256 && r.y0 == 0) << r.x0 << " " << r.y0;
    EXPECT_EQ(written, TmplRect<int>(0, 0, 300, 300));
    // Scale 15 against 30: pixel (i, j) shows source (300 + i / 2, 50 + j / 2).
    const std::vector<std::uint8_t> px = readAll(destination);
    // Odd steps visit odd and even pixels alike, so both halves of a source pixel are checked:
    // destination (29, 37) shows source (314, 68).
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
    // Unlike the empty region below, a region without any source pixel does set the output
    // rectangle, namely to an empty one.
    EXPECT_EQ(written, TmplRect<int>());
    // Its left and right limits are equal, so it has 30 rows but no columns.
    const TmplRect<int> empty(10, 10, 10, 40);
    written = TmplRect<int>(-1, -1, -1, -1);
    EXPECT_EQ(doCopyRemap(source.image.get(), destination, &empty, pxs::eInterNearest, &written, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(written, TmplRect<int>(-1, -1, -1, -1));

    // A failing read (tile (0, 1), not read before) is told once the copy is through.
    source.driver.log.fail = true;
    // The corner lies at source column 50 and row 300. The 100 x 100 view thus stays in columns 50
    // to 149 and rows 300 to 399, inside tile (0, 1). A tile already read might be served without
    // a new read, and then no failure would occur.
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

// Looks at the rim of the source, first for one held in a single tile, then for a tiled one. The
// two have different rules: the first still draws a position slightly outside, the second leaves
// out a border of 2 pixels.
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
        // A shift of 0.3 puts the corner 3 m to the left, so the first destination pixel asks for
        // source position -0.3.
        const double tie[9] = {500000 - c.shift * 10, 5000000, 0, 0, 0, 0, 10, 10, 1};
        CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
            20, 10, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
            CLinearTransform(tie, tie + 3, tie + 6));
        ASSERT_EQ(single->CopyByPixel(destination, nullptr, pxs::eInterNearest, -1, nullptr, nullptr, nullptr),
                  pxs::ePxsOk);
        const std::vector<std::uint8_t> px = readAll(destination);
        // Positions -0.1 and -0.19 still take the first source pixel, while -0.3 is too far out
        // and leaves the 0 of the new image.
        EXPECT_EQ(px[0], c.drawn ? pattern[0] : 0);
        // One pixel further on, the position is 0.7 to 1.0 for these shifts, which is nearest to
        // source pixel 1.
        EXPECT_EQ(px[1], pattern[c.shift < 0.5 ? 1 : 0]);
        SGeoImageSupport::DestroySupportGeoImage(destination);
    }

    // A tiled source: positions within 2 pixels of its edges are drawn by no cell.
    UtmRaster raster(300, 280);
    LoadedSource tiled(raster.raw);
    ASSERT_NE(tiled.image, nullptr);
    // The same corner and scale as the loaded source, so destination pixel (x, y) shows source
    // pixel (x, y) and only the edge rule decides what is drawn.
    const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
    CGeoPixImage* destination = SGeoImageSupport::CreateSupportGeoImage(
        300, 280, pxs::ePixelDepth8, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, *utm,
        CLinearTransform(tie, tie + 3, tie + 6));
    ASSERT_EQ(tiled.image->CopyByPixel(destination, nullptr, pxs::eInterNearest, -1, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    const std::vector<std::uint8_t> px = readAll(destination);
    // Both sides of each limit, 1 and 2, 297 and 298, and both sides of the seam between tiles at
    // 255 and 256, where no gap may appear.
    for (int x : {0, 1, 2, 255, 256, 297, 298, 299}) {
        SCOPED_TRACE(x);
        const bool drawn = x >= 2 && x <= 297;
        EXPECT_EQ(px[static_cast<std::size_t>(100) * 300 + x], drawn ? sourceValue(x, 100) : 0);
        // The same check down column 100, with x used as the row. The source has 280 rows, so rows
        // 2 to 277 are drawn; values past the last row fall back to row 100, which is drawn.
        EXPECT_EQ(px[static_cast<std::size_t>(x < 280 ? x : 100) * 300 + 100],
                  (x < 280 ? (x >= 2 && x <= 277) : true) ? sourceValue(100, x < 280 ? x : 100) : 0);
    }
    SGeoImageSupport::DestroySupportGeoImage(destination);
    SGeoImageSupport::DestroySupportGeoImage(single);
}

// A wide single-tile block is remapped in bands of rows, each pixel as the
// whole block in one window gave it: every interpolation, a destination
// whose height is no multiple of the band, the source's edges inside it.
TEST(GeoPixImageRemap, BandsOfAWideBlockEqualTheWholeWindow)
{
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    const int sw = 700, sh = 500;
    const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
    CGeoPixImage* source = SGeoImageSupport::CreateSupportGeoImage(sw, sh, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                                   pxs::eRasterPixelIsArea, *utm,
                                                                   CLinearTransform(tie, tie + 3, tie + 6));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->IsSingleTile());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sw) * sh);
    // Scatters the values like noise: pixels 0, 1 and 2 get 0, 158 and 60. With neighbours this
    // different, even a small error in a position changes the result, which a smooth pattern could
    // hide.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    ASSERT_EQ(source->WriteRect(source->GetImageRect(), pixels.data(), sw, nullptr), pxs::ePxsOk);
    // A little more than the source's footprint (about 8.98 to 9.27 E, 48.6 to 48.75 N).
    const double lon0 = 8.97, lat0 = 48.6, lon1 = 9.29, lat1 = 48.76;
    // A band takes 65536 / 1100 = 59 rows. 517 is 8 * 59 + 45, so there are eight full bands and a
    // last one of 45 rows.
    const int W = 1100, H = 517;  // 59 rows a band
    for (const pxs::EInterpolation interpolation : {pxs::eInterNearest, pxs::eInterLinear, pxs::eInterCubic,
                                                     pxs::eInterCubicBSpline, pxs::eInterSuper}) {
        SCOPED_TRACE(testing::Message() << "interpolation " << interpolation);
        CGeoPixImage* banded = lonLatImage(lon0, lat0, lon1, lat1, W, H);
        CGeoPixImage* whole = lonLatImage(lon0, lat0, lon1, lat1, W, H);
        ASSERT_TRUE(banded && whole);
        ASSERT_TRUE(banded->IsSingleTile());
        // Both destinations start from the same fill, so pixels outside the source must agree as
        // well, which shows that the bands leave them untouched.
        std::vector<std::uint8_t> before(static_cast<std::size_t>(W) * H, 7);
        ASSERT_EQ(banded->WriteRect(banded->GetImageRect(), before.data(), W, nullptr), pxs::ePxsOk);
        ASSERT_EQ(whole->WriteRect(whole->GetImageRect(), before.data(), W, nullptr), pxs::ePxsOk);
        TmplRect<int> written;
        ASSERT_EQ(doCopyRemap(source, banded, nullptr, interpolation, &written, nullptr), pxs::ePxsOk);
        // The reference for the comparison below: the same source and grid, converted in a single
        // window.
        previousSingleTileRemap(source, whole, interpolation);
        const std::vector<std::uint8_t> got = readAll(banded);
        EXPECT_EQ(got, readAll(whole));
        // Without this check the two would also agree if neither had drawn anything.
        EXPECT_NE(got, before);
        // Written: every column and row that took a position, in rows of several bands.
        EXPECT_GT(written.GetHeight(), 2 * (65536 / W));
        EXPECT_GT(written.GetWidth(), W / 2);
        SGeoImageSupport::DestroySupportGeoImage(banded);
        SGeoImageSupport::DestroySupportGeoImage(whole);
    }
    SGeoImageSupport::DestroySupportGeoImage(source);
}
