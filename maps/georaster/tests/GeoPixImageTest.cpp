/*
 * Checks CGeoPixImage's conversions between pixels, map coordinates and projections, mainly on
 * small in-memory images whose expected numbers can be worked out by hand. A transform ties pixels
 * to the map, a projection gives the map coordinates their meaning, and either may be absent,
 * which the tests answer with error codes or false. Map y grows upwards while pixel y grows
 * downwards, hence the negative y values throughout. The projection test takes OGR as its
 * reference, and the loading test writes a raw raster to a temporary folder and reads its
 * georeference from a registered fake driver.
 */
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/DriverMgr.h>

#include <MapImageTesting/FakeGeoTileDriver.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <ogr_spatialref.h>

#include <cfloat>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

using ProjectionPtr = std::unique_ptr<mrc::CProjection>;

// A grey 8-bit image over memory, w x h, with a linear georeference.
struct MemoryImage {
    // The image is built on this buffer's address, so the vector is declared first: it is then
    // destroyed after the image, and it must not be resized while the image exists.
    std::vector<std::uint8_t> pixels;
    std::unique_ptr<CGeoPixImage> image;

    MemoryImage(int w, int h, pxs::ERasterPixType type, const double* tie = nullptr)
        : pixels(static_cast<std::size_t>(w) * h)
    {
        // Each pixel holds its row-major index modulo 256, so in an image of up to 256 pixels a
        // value identifies its position.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i);
        image = std::make_unique<CGeoPixImage>(TmplRect<int>(0, 0, w, h), type, pxs::ePixelDepth8, 1,
                                               pxs::eColorGrey, pixels.data(), static_cast<int>(pixels.size()));
        // The nine numbers are three triples: a map point, the pixel point tied to it, and the
        // scale. Without them the image starts with no georeference, which several tests rely on.
        if (tie)
            image->SetTransform(new CLinearTransform(tie, tie + 3, tie + 6));
    }
};

// Writes w * h bytes of value 7 and an ENVI header describing one band of bytes. Both streams are
// temporaries, closed at the end of their statements, so the files are complete on return.
void writeRaw(const std::string& file, int w, int h)
{
    std::ofstream(file, std::ios::binary) << std::string(static_cast<std::size_t>(w) * h, '\x07');
    std::ofstream(file + ".hdr") << "ENVI\nsamples = " << w << "\nlines = " << h << "\nbands = 1\ndata type = 1\n";
}

}  // namespace

TEST(GeoPixImage, RoundingAndPointImages)
{
    MemoryImage area(10, 10, pxs::eRasterPixelIsArea);
    ASSERT_EQ(area.image->SetPixelScale(1, 1), pxs::ePxsOk);  // creates the default georeference
    // Map (x, y) is pixel (x, -y): -0.5 and 0.5 round away from zero.
    TmplRect<int> out;
    ASSERT_EQ(area.image->ProjToBitmap(GeoRect(-0.5, -0.5, 0.5, 0.5), out), pxs::ePxsOk);
    EXPECT_EQ(out.x0, -1);
    EXPECT_EQ(out.y0, -1);
    EXPECT_EQ(out.x1, 1);
    EXPECT_EQ(out.y1, 1);
    // Halves move away from zero on both sides, so -0.5 gives -1 and 2.5 gives 3, where rounding
    // halves to even would give 0 and 2.
    EXPECT_EQ(GeoRoundHalfAway(-0.5), -1);
    EXPECT_EQ(GeoRoundHalfAway(0.49), 0);
    EXPECT_EQ(GeoRoundHalfAway(2.5), 3);

    MemoryImage point(10, 4, pxs::eRasterPixelIsPoint);
    ASSERT_EQ(point.image->SetPixelScale(1, 1), pxs::ePxsOk);
    // Bounds of a point image run from first node to last: 10 columns span 9 units and 4 rows span
    // 3. Converting back to pixels must add the one again, so x1 = 9 becomes the exclusive edge
    // 10.
    const GeoRect& bounds = point.image->GetBounds();
    EXPECT_EQ(bounds.x0, 0);
    EXPECT_EQ(bounds.x1, 9);
    EXPECT_EQ(bounds.y0, -3);
    EXPECT_EQ(bounds.y1, 0);
    ASSERT_EQ(point.image->ProjToBitmap(bounds, out), pxs::ePxsOk);
    EXPECT_EQ(out.x0, 0);
    EXPECT_EQ(out.x1, 10);
    EXPECT_EQ(out.y1, 4);
    GeoRect back;
    ASSERT_EQ(point.image->BitmapToProj(out, back), pxs::ePxsOk);
    EXPECT_EQ(back, bounds);

    // Without a georeference.
    MemoryImage bare(4, 4, pxs::eRasterPixelIsArea);
    double xy[2] = {1, 1};
    EXPECT_EQ(bare.image->BitmapToProj(1, xy, 2), pxs::ePxsNotInitialised);
    EXPECT_EQ(bare.image->UpdateBounds(), pxs::ePxsNotInitialised);
    EXPECT_EQ(bare.image->ProjToBitmap(GeoRect(0, 0, 1, 1), out), pxs::ePxsGeoreferenceFailed);
    // Null outputs are accepted here; the return value alone tells that there is no scale.
    EXPECT_FALSE(bare.image->GetScale(nullptr, nullptr));
}

TEST(GeoPixImage, BoundsInAnotherProjection)
{
    MemoryImage image(8, 8, pxs::eRasterPixelIsArea);
    image.image->SetProjection(mrc::CProjection::CreateFromEpsgCode(4326));
    // The same projection: bit for bit unchanged.
    GeoRect same(1.0 / 3, 2.0 / 7, 10.1, 20.3);
    // Thirds and sevenths have no exact binary form, so even a tiny change from a needless round
    // trip would show in the byte comparison.
    const GeoRect before = same;
    ProjectionPtr copy(image.image->GetProjection()->CreateCopy());
    EXPECT_EQ(image.image->ProjToProj(copy.get(), same), pxs::ePxsOk);
    EXPECT_EQ(std::memcmp(&same, &before, sizeof same), 0);

    // A wide rectangle into a conic projection: OGR's bounds with 511 points
    // between corners are the same 512 samples an edge.
    const char* lcc = "+proj=lcc +lat_0=45 +lon_0=10 +lat_1=35 +lat_2=55 +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs "
                      "+type=crs";
    ProjectionPtr conic(mrc::CProjection::CreateFromString(lcc));
    GeoRect wide(-20, 30, 40, 60);
    ASSERT_EQ(image.image->ProjToProj(conic.get(), wide), pxs::ePxsOk);
    OGRSpatialReference from, to;
    from.importFromEPSG(4326);
    // EPSG:4326 officially puts latitude first. The traditional order makes x the longitude, as in
    // the rectangle, and has to be set before the transformation is created.
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.SetFromUserInput(lcc);
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> ct(OGRCreateCoordinateTransformation(&from, &to));
    double x0, y0, x1, y1;
    ASSERT_TRUE(ct->TransformBounds(-20, 30, 40, 60, &x0, &y0, &x1, &y1, 511));
    EXPECT_NEAR(wide.x0, x0, 1e-6);
    EXPECT_NEAR(wide.y0, y0, 1e-6);
    EXPECT_NEAR(wide.x1, x1, 1e-6);
    EXPECT_NEAR(wide.y1, y1, 1e-6);
    // Parallels are arcs round the pole: the bottom edge bulges south of
    // its corners, at the central meridian.
    double cx[2] = {-20, 40}, cy[2] = {30, 30};
    // The central meridian, 10, lies midway between -20 and 40, so the arc's lowest point is far
    // from both corners. Projecting only the corners would miss more than 100 km of the extent.
    ASSERT_TRUE(image.image->GetProjection()->ProjToProj(*conic, cx, cy, 2, 1));
    EXPECT_LT(wide.y0, std::min(cy[0], cy[1]) - 100000);

    MemoryImage none(4, 4, pxs::eRasterPixelIsArea);
    EXPECT_EQ(none.image->ProjToProj(conic.get(), wide), pxs::ePxsNotInitialised);
}

TEST(GeoPixImage, EditingAndHalfPixels)
{
    MemoryImage bare(4, 4, pxs::eRasterPixelIsArea);
    EXPECT_EQ(bare.image->ShiftImage(1, 1), pxs::ePxsNotApplicable);
    EXPECT_EQ(bare.image->SetPixelScale(2, 0), pxs::ePxsGeoreferenceFailed);
    // This first valid scale creates the linear georeference that the next calls edit; before it,
    // even a shift was refused.
    EXPECT_EQ(bare.image->SetPixelScale(2, 3), pxs::ePxsOk);
    EXPECT_EQ(bare.image->SetTiePoint(100, 200), pxs::ePxsOk);
    EXPECT_EQ(bare.image->SetBitmapTiePoint(1, 1), pxs::ePxsOk);
    EXPECT_EQ(bare.image->ShiftImage(10, -10), pxs::ePxsOk);
    // Pixel (1, 1) at (110, 190); the image from x 108 to 116, y 181 to 193.
    const GeoRect& b = bare.image->GetBounds();
    // Pixel (1, 1) is one pixel from the top left corner, so the left edge is 110 - 2 = 108 and
    // the top is 190 + 3 = 193. Four pixels each way add 8 to x and take 12 from y.
    EXPECT_EQ(b, GeoRect(108, 181, 116, 193));

    // A chained transform blocks the editors but not the shift.
    auto* chained = new CLinearTransform;
    chained->m_pNext = new CAffineTransform(1.0, 1.0);
    MemoryImage chain(4, 4, pxs::eRasterPixelIsArea);
    chain.image->SetTransform(chained);
    EXPECT_EQ(chain.image->SetPixelScale(1, 1), pxs::ePxsNotApplicable);
    EXPECT_EQ(chain.image->SetTiePoint(1, 1), pxs::ePxsNotApplicable);
    EXPECT_EQ(chain.image->ShiftImage(1, 1), pxs::ePxsOk);
    // Not a linear transform at all.
    MemoryImage affine(4, 4, pxs::eRasterPixelIsArea);
    affine.image->SetTransform(new CAffineTransform(5.0, 5.0));
    EXPECT_EQ(affine.image->SetPixelScale(1, 1), pxs::ePxsNotApplicable);

    const double tie[9] = {500, 800, 0, 0, 0, 0, 2, 4, 1};
    MemoryImage half(6, 6, pxs::eRasterPixelIsArea, tie);
    EXPECT_FALSE(half.image->PixelPointToArea());
    // The tie moves half a pixel, from corner to centre: 500 + 2 / 2 = 501 and 800 - 4 / 2 = 798.
    // The reverse conversion undoes this exactly, and either one returns false when the image
    // already has the requested type.
    ASSERT_TRUE(half.image->PixelAreaToPoint());
    EXPECT_EQ(half.image->GetRasterType(), pxs::eRasterPixelIsPoint);
    double map[3], pixel[3];
    half.image->GetTiePoints(map, pixel);
    EXPECT_EQ(map[0], 501);
    EXPECT_EQ(map[1], 798);
    EXPECT_FALSE(half.image->PixelAreaToPoint());
    ASSERT_TRUE(half.image->PixelPointToArea());
    half.image->GetTiePoints(map, pixel);
    EXPECT_EQ(map[0], 500);
    EXPECT_EQ(map[1], 800);
    EXPECT_EQ(half.image->GetRasterType(), pxs::eRasterPixelIsArea);
}

TEST(GeoPixImage, ComparisonsAlignmentAndValues)
{
    const double a[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
    const double b[9] = {0, 0, 0, 0, 0, 0, 2, 2, 1};
    MemoryImage fine(16, 16, pxs::eRasterPixelIsArea, a), coarse(8, 8, pxs::eRasterPixelIsArea, b);
    fine.image->SetProjection(mrc::CProjection::CreateFromEpsgCode(32632));
    coarse.image->SetProjection(mrc::CProjection::CreateFromEpsgCode(32632));
    // Two fine pixels per coarse pixel.
    EXPECT_NEAR(coarse.image->CalcApproxResizeFactor(fine.image.get(), nullptr), 2.0, 1e-9);
    // The factor is this image's pixel size over the argument's, here 1 / 2, so swapping the two
    // images gives the reciprocal.
    EXPECT_NEAR(fine.image->CalcApproxResizeFactor(coarse.image.get(), nullptr), 0.5, 1e-9);
    EXPECT_FALSE(fine.image->IsOneToOne(coarse.image.get()));
    MemoryImage twin(16, 16, pxs::eRasterPixelIsArea, a);
    twin.image->SetProjection(mrc::CProjection::CreateFromEpsgCode(32632));
    EXPECT_TRUE(fine.image->IsOneToOne(twin.image.get()));
    EXPECT_TRUE(fine.image->SameProjection(coarse.image.get()));

    double x = 3, y = 5;
    // The coordinates are replaced in place, by way of the map: coarse (3, 5) is map (6, -10),
    // which is fine (6, 10).
    ASSERT_EQ(coarse.image->PixelToPixel(fine.image.get(), 1, &x, &y, 1), pxs::ePxsOk);
    EXPECT_NEAR(x, 6, 1e-6);
    EXPECT_NEAR(y, 10, 1e-6);
    TmplRect<int> r;
    ASSERT_EQ(coarse.image->PixelToPixel(fine.image.get(), TmplRect<int>(1, 1, 3, 4), r), pxs::ePxsOk);
    EXPECT_EQ(r, TmplRect<int>(2, 2, 6, 8));

    TmplPoint<double> p(2.6, -3.4);
    // The point snaps to the grid of 2-unit pixels. Merely dropping the fraction of -3.4 / 2 would
    // give -2 instead of -4.
    coarse.image->AlignToPixel(p);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -4);

    // Values at map points: pixel (3, 2) of the fine image holds 2 * 16 + 3.
    EXPECT_EQ(fine.image->GetPixel32F(3.5, -2.5), 35.0f);
    // Map (-1, 1) falls at pixel (-1, -1), outside the image, and such a point reads as -FLT_MAX.
    EXPECT_EQ(fine.image->GetPixel32F(-1, 1), -FLT_MAX);
    EXPECT_FALSE(fine.image->GetProjectionString().empty());
    EXPECT_NE(fine.image->GetProjectionString().find("32632"), std::string::npos);

    CGeoImageRectizer cells;
    EXPECT_FALSE(cells.Init(nullptr, nullptr, 1, 1));
    // A zero third argument falls back to the tile width for the cells, and a null second one
    // makes the work area the whole image.
    ASSERT_TRUE(cells.Init(fine.image.get(), nullptr, 0, 4));
    EXPECT_EQ(cells.m_cellWidth, fine.image->GetTileWidth());
    EXPECT_EQ(cells.m_work, fine.image->GetBounds());
}

TEST(GeoPixImage, LoadingWithSideFiles)
{
    TestSupport::TempFolder temp;
    maptest::FakeGeoTileDriver driver;
    // The manager is a shared singleton while the driver is local to this test, hence the
    // ForgetModule call at the end.
    CDriverMgr::GetInstance()->RegisterDriver(&driver, &driver);
    const std::string raster = temp.path() + "/chart.raw";
    writeRaw(raster, 20, 10);
    const double tie[9] = {1000, 2000, 0, 0, 0, 0, 5, 5, 1};
    std::memcpy(driver.data.tie, tie, sizeof tie);
    const ProjectionPtr caller(mrc::CProjection::CreateFromEpsgCode(3857));

    // No side file, no inner definition: the caller's projection, copied.
    pxs::EPxsError code = pxs::ePxsNotFound;
    std::unique_ptr<CGeoPixImage> image(CGeoPixImage::LoadGeoImage(raster.c_str(), &code, caller.get(), nullptr));
    ASSERT_NE(image, nullptr);
    // The code started as ePxsNotFound, so ePxsOk can only have been written by the load.
    EXPECT_EQ(code, pxs::ePxsOk);
    ASSERT_NE(image->GetProjection(), nullptr);
    EXPECT_NE(image->GetProjection(), caller.get());
    EXPECT_TRUE(image->GetProjection()->IsTheSame(caller.get()));
    // 20 x 10 pixels of 5 units from the tie (1000, 2000) reach 100 to the right and 50 down.
    EXPECT_EQ(image->GetBounds(), GeoRect(1000, 1950, 1100, 2000));
    // Without a caller projection: none, and still no error.
    image.reset(CGeoPixImage::LoadGeoImage(raster.c_str(), &code, nullptr, nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(code, pxs::ePxsOk);
    EXPECT_EQ(image->GetProjection(), nullptr);

    // A side file wins.
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    // The side file shares the raster's base name, with .prj in place of .raw. It stays on disk
    // for the last load too, which therefore fails for want of a tie and not of a projection.
    ASSERT_TRUE(utm->WriteOnPrj((temp.path() + "/chart.prj").c_str()));
    image.reset(CGeoPixImage::LoadGeoImage(raster.c_str(), &code, caller.get(), nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetProjection()->IsTheSame(utm.get()));

    // No linear georeference: 29 and nothing.
    driver.data.hasTie = false;
    image.reset(CGeoPixImage::LoadGeoImage(raster.c_str(), &code, caller.get(), nullptr));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(code, pxs::ePxsNoGeoreference);
    CDriverMgr::GetInstance()->ForgetModule(&driver);
}
