// Vector layers drawn through the workspace, against GDAL's rasterizer on
// the same grid.
#include "FakeLayer.h"

#include <BurnKit/VectorLayer.h>
#include <BurnKit/VectorRenderer.h>
#include <BurnKit/Workspace.h>
#include <MapImage/LinearTransform.h>
#include <TestSupport/TempFolder.h>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace burnkit_test;

namespace {

// A shapefile of the given WKT geometries; epsg 0 writes no ".prj".
std::string WriteShapefile(const std::filesystem::path& folder, const std::string& name,
                           const std::vector<std::string>& wkts, OGRwkbGeometryType type, int epsg)
{
    // Drivers have to be registered before one can be looked up by name; repeating the call does
    // no harm.
    GDALAllRegister();
    const std::string file = (folder / (name + ".shp")).string();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
    // A vector dataset has no pixels, hence the zero sizes and the unknown type.
    GDALDataset* ds = driver->Create(file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRSpatialReference srs;
    if (epsg)
        srs.importFromEPSG(epsg);
    OGRLayer* layer = ds->CreateLayer(name.c_str(), epsg ? &srs : nullptr, type, nullptr);
    for (const std::string& wkt : wkts) {
        OGRGeometry* g = nullptr;
        OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &g);
        OGRFeature* f = OGRFeature::CreateFeature(layer->GetLayerDefn());
        // The feature takes over the geometry, so destroying the feature below frees both and g
        // must not be freed here.
        f->SetGeometryDirectly(g);
        EXPECT_EQ(layer->CreateFeature(f), OGRERR_NONE);
        OGRFeature::DestroyFeature(f);
    }
    // The shapefile is complete on disk only after this, and callers open it by name right away.
    GDALClose(ds);
    return file;
}

// GDAL's rasterization of the geometries (in the view's coordinates) on a
// grid of w x h pixels whose upper-left corner is (x0, y1), pixel s.
std::vector<unsigned char> Rasterize(const std::vector<std::string>& wkts, int w, int h, double x0, double y1,
                                     double s, int sourceEpsg = 0)
{
    GDALAllRegister();
    GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDataset* ds = mem->Create("", w, h, 1, GDT_Byte, nullptr);
    // The negative row height puts row 0 at the top edge y1, matching the row order of the drawn
    // picture.
    double gt[6] = {x0, s, 0, y1, 0, -s};
    ds->SetGeoTransform(gt);
    std::vector<OGRGeometryH> geometries;
    OGRSpatialReference from, to;
    // Keeps longitude in x on both sides, as in the grid; EPSG:4326 would otherwise put latitude
    // first.
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to.importFromEPSG(4326);
    if (sourceEpsg)
        from.importFromEPSG(sourceEpsg);
    for (const std::string& wkt : wkts) {
        OGRGeometry* g = nullptr;
        OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &g);
        // With code 0 the coordinates are taken as the view's own. Any other code is converted to
        // EPSG:4326, so such a reference fits geographic views only.
        if (sourceEpsg) {
            g->assignSpatialReference(&from);
            g->transformTo(&to);
        }
        geometries.push_back(OGRGeometry::ToHandle(g));
    }
    int band = 1;
    const std::vector<double> burn(geometries.size(), 1.0);  // one value per geometry
    // No options are given, so GDAL's default applies: a polygon burns the pixels whose centres it
    // contains. The others keep the 0 that a new MEM band starts with.
    GDALRasterizeGeometries(ds, 1, &band, static_cast<int>(geometries.size()), geometries.data(), nullptr, nullptr,
                            burn.data(), nullptr, nullptr, nullptr);
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h);
    EXPECT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, out.data(), w, h, GDT_Byte, 0, 0), CE_None);
    // Nothing else took over these geometries, so they are freed by hand.
    for (OGRGeometryH g : geometries)
        OGRGeometryFactory::destroyGeometry(OGRGeometry::FromHandle(g));
    GDALClose(ds);
    return out;
}

// Intersection over union of the painted pixels: with 98 painted in both and 100 in either, the
// result is 0.98. Colour plays no part, only whether alpha is non-zero. The reference must have
// the size of the drawn image, since both are walked with one index.
double IoU(brn::CWorkspace& ws, const std::vector<unsigned char>& reference)
{
    char* rows = nullptr;
    int w = 0, h = 0;
    ws.GetDrawnImage(&rows, w, h);
    long both = 0, either = 0;
    for (int i = 0; i < w * h; ++i) {
        const bool drawn = static_cast<unsigned char>(rows[i * 4 + 3]) != 0;
        const bool burnt = reference[static_cast<std::size_t>(i)] != 0;
        both += drawn && burnt;
        either += drawn || burnt;
    }
    // Two blank pictures give 0 rather than a perfect match, so a draw that paints nothing fails
    // the threshold.
    return either ? static_cast<double>(both) / either : 0;
}

// A square with two holes, and beside it three separate members of one multi-polygon. All of it
// lies inside the 30 x 20 degree view.
const std::vector<std::string> kShapes = {
    "POLYGON ((2 2, 18 2, 18 18, 2 18, 2 2), (4 4, 8 4, 8 8, 4 8, 4 4), (11 11, 15 11, 15 16, 11 16, 11 11))",
    "MULTIPOLYGON (((21 2, 24 2, 24 5, 21 5, 21 2)), ((21 7, 24 7, 22.5 10, 21 7)), ((21 12, 25 12, 25 16, 21 16, "
    "21 12)))",
};

// The overlap with GDAL's burn checks the overall shape; single pixels then check the places where
// a hole could be filled or a member lost without moving the ratio much.
TEST(VectorLayer, FillMatchesGdalAndHolesStayEmpty)
{
    const TestSupport::TempFolder tmp("burnkit-vector");
    const std::string file = WriteShapefile(tmp.dir(), "shapes", kShapes, wkbPolygon, 4326);
    brn::CWorkspace ws;
    ws.ResizeImg(600, 400);
    std::string id;
    ASSERT_EQ(ws.CreateLayer(file.c_str(), id), brn::eNoError);
    EXPECT_EQ(ws.IsVectorLayer(id), brn::eNoError);
    EXPECT_EQ(ws.IsRasterLayer(id), brn::eNotOfThisKind);
    int code = 0;
    EXPECT_EQ(ws.GetLayer(id)->GetProjectionCode(code), brn::eNoError);
    EXPECT_EQ(code, 4326);
    ASSERT_EQ(ws.SetBounds(GeoRect(0, 0, 30, 20)), brn::eNoError);  // pixel 0.05

    // Fill alone (no outline) against GDAL's burn of the same polygons.
    brn::SVectorStyle style;
    // An outline would spread past the polygon edges and into the holes, which GDAL's burn does
    // not do.
    style.lineWidth = 0;
    ASSERT_EQ(ws.SetVectorLayerStyle(id, style), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_GE(IoU(ws, Rasterize(kShapes, 600, 400, 0, 20, 0.05)), 0.98);
    // The holes' centres (6, 6) and (13, 13.5) are empty, the ring between filled.
    EXPECT_EQ(DrawnPixel(ws, 120, 280), 0u);
    // Column = x / 0.05 and row = (20 - y) / 0.05, so (13, 13.5) is pixel (260, 130). In the same
    // way pixel (200, 60) below is (10, 17), above both holes.
    EXPECT_EQ(DrawnPixel(ws, 260, 130), 0u);
    EXPECT_EQ(DrawnPixel(ws, 200, 60), Rgba(0, 200, 0, 255));
    // All three members of the multi-polygon.
    for (const auto& [x, y] : {std::pair{450, 330}, std::pair{450, 230}, std::pair{460, 120}})
        EXPECT_EQ(DrawnPixel(ws, x, y), Rgba(0, 200, 0, 255)) << x << "," << y;
}

TEST(VectorLayer, DefaultStyleColours)
{
    const TestSupport::TempFolder tmp("burnkit-vector");
    // A shapefile holds one kind of geometry, so each kind needs its own file and layer. The three
    // shapes do not overlap, and the drawing order can't affect the colours.
    const std::string polygons =
        WriteShapefile(tmp.dir(), "square", {"POLYGON ((2 2, 18 2, 18 18, 2 18, 2 2))"}, wkbPolygon, 4326);
    const std::string points = WriteShapefile(tmp.dir(), "points", {"POINT (25 10)"}, wkbPoint, 4326);
    const std::string lines = WriteShapefile(tmp.dir(), "lines", {"LINESTRING (21 1, 21 19)"}, wkbLineString, 4326);
    brn::CWorkspace ws;
    ws.ResizeImg(300, 200);
    std::string a, b, c;
    ASSERT_EQ(ws.CreateLayer(polygons.c_str(), a), brn::eNoError);
    ASSERT_EQ(ws.CreateLayer(points.c_str(), b), brn::eNoError);
    ASSERT_EQ(ws.CreateLayer(lines.c_str(), c), brn::eNoError);
    brn::SVectorStyle style;
    // Read before anything is set, so these are the values a new layer starts with.
    ASSERT_EQ(ws.GetVectorLayerStyle(a, style), brn::eNoError);
    EXPECT_EQ(style.lineWidth, 2);
    EXPECT_EQ(style.pointSize, 3);
    EXPECT_EQ(style.showVertices, 0);
    // The top byte is the alpha; the C8 is green at 200.
    EXPECT_EQ(static_cast<std::uint32_t>(style.fillColor), 0xFF00C800u);
    // The image is 300 x 200, so a pixel is 0.1 degrees and x = 2 falls on column 20.
    ASSERT_EQ(ws.SetBounds(GeoRect(0, 0, 30, 20)), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    EXPECT_EQ(DrawnPixel(ws, 100, 100), Rgba(0, 200, 0, 255));  // inside
    EXPECT_EQ(DrawnPixel(ws, 20, 100), Rgba(200, 0, 0, 255));   // on the west edge x = 2
    EXPECT_EQ(DrawnPixel(ws, 250, 100), Rgba(0, 200, 200, 255));  // the point
    // Radius 3 gives 2 x 3 + 1 = 7 pixels, centred on column 250. The range scanned leaves out the
    // line at column 210.
    int pointRow = 0;  // a disc of radius 3: seven pixels across
    for (int x = 240; x < 260; ++x)
        pointRow += DrawnPixel(ws, x, 100) == Rgba(0, 200, 200, 255);
    EXPECT_EQ(pointRow, 7);
    EXPECT_EQ(DrawnPixel(ws, 210, 100), Rgba(200, 0, 0, 255));  // the line x = 21
    // Point (15, 0.5), below the square and clear of the other shapes.
    EXPECT_EQ(DrawnPixel(ws, 150, 195), 0u);
}

TEST(VectorLayer, UtmShapefileInAGeographicView)
{
    const TestSupport::TempFolder tmp("burnkit-vector");
    // A square of 10 km centred on the central meridian, 9 degrees east.
    const std::vector<std::string> square = {
        "POLYGON ((495000 4995000, 505000 4995000, 505000 5005000, 495000 5005000, 495000 4995000))"};
    const std::string file = WriteShapefile(tmp.dir(), "utm", square, wkbPolygon, 32632);
    brn::CWorkspace ws;
    ws.ResizeImg(400, 400);
    std::string id;
    ASSERT_EQ(ws.CreateLayer(file.c_str(), id), brn::eNoError);
    int code = 0;
    ws.GetLayer(id)->GetProjectionCode(code);
    EXPECT_EQ(code, 32632);
    brn::SVectorStyle style;
    style.lineWidth = 0;
    ws.SetVectorLayerStyle(id, style);
    ASSERT_EQ(ws.SetBounds(GeoRect(8.8, 45.0, 9.2, 45.2)), brn::eNoError);  // pixel 0.001 degrees
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    // The bounds set are 0.4 x 0.2 degrees for a square image. Pixels stay square at 0.001 degrees
    // and the upper-left corner is kept, so the grid compared here reaches down to 44.8.
    const std::vector<unsigned char> reference = Rasterize(square, 400, 400, 8.8, 45.2, 0.001, 32632);
    // Burnt pixels hold 1, so the sum is their number. The square should cover about 127 x 90
    // pixels; the check keeps a blank reference from being used.
    long burnt = 0;
    for (unsigned char v : reference)
        burnt += v;
    ASSERT_GT(burnt, 1000);
    EXPECT_GE(IoU(ws, reference), 0.98);

    // A vector layer has no pixel of its own to zoom to.
    GeoRect before, after;
    ws.GetCurrentBounds(&before);
    EXPECT_EQ(ws.ZoomActualPixel(id), brn::eIncompatibleParameter);
    ws.GetCurrentBounds(&after);
    // A refused zoom must leave the view as it was.
    EXPECT_EQ(before, after);
    EXPECT_EQ(ws.ZoomToFit(id), brn::eNoError);
    ws.GetCurrentBounds(&after);
    // The west edge lies 5 km west of 9 degrees, about 0.064 degrees at this latitude.
    EXPECT_NEAR(after.x0, 8.936, 0.01);
}

// Deleting the file makes every new query fail, so a draw that still succeeds can only have used
// the kept picture.
TEST(VectorLayer, KeptPictureOutlivesTheFileUntilTheStyleChanges)
{
    const TestSupport::TempFolder tmp("burnkit-vector");
    const std::string file =
        WriteShapefile(tmp.dir(), "square", {"POLYGON ((2 2, 18 2, 18 18, 2 18, 2 2))"}, wkbPolygon, 4326);
    brn::CWorkspace ws;
    ws.ResizeImg(100, 100);
    std::string id;
    ASSERT_EQ(ws.CreateLayer(file.c_str(), id), brn::eNoError);
    ASSERT_EQ(ws.SetBounds(GeoRect(0, 0, 20, 20)), brn::eNoError);
    ASSERT_EQ(ws.Draw(), brn::eNoError);
    const std::uint32_t inside = DrawnPixel(ws, 50, 50);
    EXPECT_EQ(inside, Rgba(0, 200, 0, 255));

    for (const char* ext : {".shp", ".shx", ".dbf", ".prj"})
        std::filesystem::remove(tmp.dir() / (std::string("square") + ext));
    ASSERT_EQ(ws.Draw(), brn::eNoError);  // reused: no query
    EXPECT_EQ(DrawnPixel(ws, 50, 50), inside);

    // A new style renders anew: the query fails now, and the layer stays
    // invalid so the next draw asks again.
    brn::SVectorStyle style;
    // The colour itself does not matter; setting a style is what drops the kept picture.
    style.fillRed = 255;
    ASSERT_EQ(ws.SetVectorLayerStyle(id, style), brn::eNoError);
    // The code is kept so that the second draw can be compared with it; only its range is fixed
    // here.
    const int failed = ws.Draw();
    EXPECT_GT(failed, 1000);
    EXPECT_LT(failed, 2000);
    // The old picture must not stay visible after a failed query.
    EXPECT_EQ(DrawnPixel(ws, 50, 50), 0u);
    // A layer marked as drawn after the failure would report success here.
    EXPECT_EQ(ws.Draw(), failed);
}

TEST(VectorLayer, WithoutProjectionAndUnreadable)
{
    const TestSupport::TempFolder tmp("burnkit-vector");
    const std::string file = WriteShapefile(tmp.dir(), "bare", {"POINT (1 1)"}, wkbPoint, 0);
    brn::CWorkspace ws;
    std::string id;
    // A warning, not a failure: the layer exists, is counted and can be found by its id, and it
    // becomes usable once a projection is set.
    EXPECT_EQ(ws.CreateLayer(file.c_str(), id), brn::eWarnProjectionMissing);
    EXPECT_EQ(ws.GetLayersCount(), 1);
    EXPECT_NE(brn::CLayerFactory::GetLayer(id), nullptr);
    EXPECT_EQ(ws.LayerHasProjection(id), brn::eNoProjection);
    EXPECT_EQ(ws.SetLayerProjection(id, 4326), brn::eNoError);
    EXPECT_EQ(ws.LayerHasProjection(id), brn::eNoError);

    std::string none;
    // The workspace answers with one general code, while the direct call below passes on a
    // detailed one above 1000 and leaves the pointer null.
    EXPECT_EQ(ws.CreateLayer((tmp.dir() / "missing.shp").string().c_str(), none), brn::eCantCreateLayer);
    brn::CLayer* layer = nullptr;
    EXPECT_GT(brn::CVectorLayer::Create(&layer, (tmp.dir() / "missing.shp").string().c_str()), 1000);
    EXPECT_EQ(layer, nullptr);
}

TEST(VectorRenderer, MarginAndMissingData)
{
    brn::CVectorRenderer renderer;
    brn::SVectorStyle style;
    renderer.SetStyle(&style);
    // This belongs to the default style, with line width 2 and point size 3.
    EXPECT_EQ(renderer.GetMargin(), 4);
    std::unique_ptr<mrc::CProjection> p(mrc::CProjection::CreateFromEpsgCode(4326));
    const CLinearTransform t;
    CGeoImgBuffer picture(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 4, 4, *p, t, false);
    // Only a style has been set, no data, so the renderer refuses although the picture itself is
    // complete.
    EXPECT_EQ(renderer.Renderer(picture), brn::eMissingData);
    // A null geometry is answered with a code instead of being followed.
    EXPECT_EQ(renderer.DrawPolygon(nullptr, picture), brn::eNotOfThisKind);
    EXPECT_EQ(renderer.DrawLine(nullptr, picture), brn::eNotOfThisKind);
}

}  // namespace
