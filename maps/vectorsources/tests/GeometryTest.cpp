// The geometry model: OGR round trips read back as WKT, bounds, members
// handed over, polygon lists, buffers and longest edges, and reprojection
// against cs2cs.
#include <FeatureBase/Geometry.h>
#include <FeatureBase/OgrUtils.h>
#include <Mercaton/Projection.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include "OgrTestSupport.h"

#include <gtest/gtest.h>

#include <ogr_api.h>
#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vectortest::FromWkt;
using vectortest::OgrPtr;
using vectortest::Wkt;

// The C function takes any geometry type, which spares a cast to polygon or multi-polygon. Its
// handle is not const, but computing the area only reads.
double area(const OGRGeometry* g) { return OGR_G_Area(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(g))); }

// A geometry of the model filled from WKT, as a source fills it.
std::unique_ptr<vgs::CGeometry> modelOf(const std::string& text)
{
    OgrPtr g = FromWkt(text);
    if (!g)
        return nullptr;
    // Flattening strips the z flag, so POLYGON and POLYGON Z reach the same case. Without it the
    // 2.5D inputs would fall to the default and give null.
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
        auto p = std::make_unique<vgs::CPoint>();
        // g is destroyed on return while the model is read afterwards, so the model has to copy
        // the coordinates and must not keep OGR pointers. The same holds for the cases below.
        p->SetByOgrPoint(g->toPoint());
        return p;
    }
    case wkbLineString: {
        auto l = std::make_unique<vgs::CLine>();
        l->SetByOgrLine(g->toLineString());
        return l;
    }
    case wkbPolygon: {
        auto p = std::make_unique<vgs::CPolygon>();
        p->SetByOgrPolygon(g->toPolygon());
        return p;
    }
    case wkbMultiPoint: {
        auto m = std::make_unique<vgs::CMultiPoint>();
        m->SetByOgrMultiPoint(g->toMultiPoint());
        return m;
    }
    case wkbMultiLineString: {
        auto m = std::make_unique<vgs::CMultiLine>();
        m->SetByOgrMultiLine(g->toMultiLineString());
        return m;
    }
    case wkbMultiPolygon: {
        auto m = std::make_unique<vgs::CMultiPolygon>();
        m->SetByOgrMultiPolygon(g->toMultiPolygon());
        return m;
    }
    default:
        return nullptr;
    }
}

// The way back from modelOf. GetType decides the static_cast, so a class reporting the wrong type
// would be read as something it is not. Each call returns a new OGR object that the OgrPtr then
// owns.
OgrPtr ogrOf(const vgs::CGeometry& g)
{
    switch (g.GetType()) {
    case vgs::eGeomPoint:
        return OgrPtr(static_cast<const vgs::CPoint&>(g).GetOgrPoint());
    case vgs::eGeomLine:
        return OgrPtr(static_cast<const vgs::CLine&>(g).GetOgrLine());
    case vgs::eGeomPolygon:
        return OgrPtr(static_cast<const vgs::CPolygon&>(g).GetOgrPolygon());
    case vgs::eGeomMultiPoint:
        return OgrPtr(static_cast<const vgs::CMultiPoint&>(g).GetOgrMultiPoint());
    case vgs::eGeomMultiLine:
        return OgrPtr(static_cast<const vgs::CMultiLine&>(g).GetOgrMultiLine());
    case vgs::eGeomMultiPolygon:
        return OgrPtr(static_cast<const vgs::CMultiPolygon&>(g).GetOgrMultiPolygon());
    }
    // Reached for a type that the switch does not list.
    return nullptr;
}

using ProjectionPtr = std::unique_ptr<mrc::CProjection>;

// cs2cs from EPSG:4326 (longitude, latitude) to a projected system.
std::vector<std::pair<double, double>> cs2csFromWgs84(const std::string& to,
                                                      const std::vector<std::pair<double, double>>& lonLat)
{
    std::ostringstream input;
    // 17 significant digits carry a double through text without loss, so the reference starts from
    // the same coordinates as the model.
    input.precision(17);
    // The pairs hold longitude first, but cs2cs expects latitude first for EPSG:4326, so they are
    // swapped on output.
    for (const auto& p : lonLat)
        input << p.second << ' ' << p.first << '\n';
    const auto run = TestSupport::RunTool({"cs2cs", "-f", "%.10f", "EPSG:4326", to}, input.str());
    std::vector<std::pair<double, double>> out;
    std::istringstream lines(run.out);
    std::string line;
    // One output line belongs to one input point, in order, so callers can use the same index on
    // both sides. A point cs2cs cannot convert is printed as "*" and reads as 0 0, which keeps
    // later indexes in step.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double a = 0, b = 0;
        fields >> a >> b;
        out.emplace_back(a, b);
    }
    return out;
}

}  // namespace

TEST(Geometry, OgrRoundTrips)
{
    // Out through GetOgr... the input again, 2.5D (flat input gets z 0).
    const struct {
        vgs::EGeometryType type;
        const char* in;
        // Null means the output must equal the input text. Only the flat polygon needs its own
        // text, since z 0 is added on the way.
        const char* out;
    } cases[] = {
        {vgs::eGeomPolygon, "POLYGON Z ((0 0 1,10 0 1,10 10 2,0 10 2,0 0 1),(2 2 0,4 2 0,4 4 0,2 2 0))", nullptr},
        {vgs::eGeomPolygon, "POLYGON ((0 0,5 0,5 5,0 0))", "POLYGON Z ((0 0 0,5 0 0,5 5 0,0 0 0))"},
        {vgs::eGeomLine, "LINESTRING Z (1 2 3,4 5 6,7 8 9)", nullptr},
        {vgs::eGeomPoint, "POINT Z (1 2 3)", nullptr},
        {vgs::eGeomMultiPoint, "MULTIPOINT Z ((1 2 3),(4 5 6))", nullptr},
        {vgs::eGeomMultiLine, "MULTILINESTRING Z ((0 0 0,1 1 1),(2 2 2,3 3 3,4 4 4))", nullptr},
        {vgs::eGeomMultiPolygon,
         "MULTIPOLYGON Z (((0 0 0,4 0 0,4 4 0,0 0 0)),((10 10 1,20 10 1,20 20 1,10 10 1),"
         "(12 11 1,13 11 1,13 12 1,12 11 1)))",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto g = modelOf(c.in);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetType(), c.type);
        // Comparing text is stricter than comparing shapes: the order of members and rings, the
        // start points and the z values all have to survive.
        EXPECT_EQ(Wkt(ogrOf(*g).get()), c.out ? c.out : c.in);
    }
}

TEST(Geometry, BoundsAndEmptyGeometries)
{
    vgs::CPoint point;
    // An empty point is marked by NaN coordinates, but its bounds are the default rectangle rather
    // than NaN, and it has no OGR form.
    EXPECT_TRUE(std::isnan(point.GetPoint().x));
    EXPECT_EQ(point.GetBounds(), GeoRect());
    EXPECT_EQ(point.GetOgrPoint(), nullptr);
    OGRPoint at(3, 4, 5);
    // The OGR point lives on the stack, so the model may neither keep its address nor take
    // ownership. Passing null later returns the model to the empty state.
    point.SetByOgrPoint(&at);
    EXPECT_EQ(point.GetBounds(), GeoRect(3, 4, 3, 4));
    point.SetByOgrPoint(nullptr);
    EXPECT_TRUE(std::isnan(point.GetPoint().x));
    EXPECT_EQ(point.GetBounds(), GeoRect());

    // Holes never widen a polygon's bounds; collections take their members'.
    const auto polygon = modelOf("POLYGON ((0 0,10 0,10 10,0 10,0 0),(5 5,50 5,50 50,5 5))");
    EXPECT_EQ(polygon->GetBounds(), GeoRect(0, 0, 10, 10));
    const auto lines = modelOf("MULTILINESTRING ((0 0,1 1),(-5 2,3 9),(2 -1,4 0))");
    // Each side comes from the member reaching furthest: -5 and 9 from the second line, -1 and 4
    // from the third.
    EXPECT_EQ(lines->GetBounds(), GeoRect(-5, -1, 4, 9));
    vgs::CMultiLine none;
    none.SetByOgrMultiLine(nullptr);
    EXPECT_EQ(none.GetBounds(), GeoRect());
    vgs::CLine line;
    line.SetByOgrLine(nullptr);
    EXPECT_EQ(line.GetBounds(), GeoRect());
}

TEST(Geometry, MembersHandedOverAndPolygonLists)
{
    auto g = modelOf("MULTILINESTRING ((0 0,1 1),(-5 2,3 9),(2 -1,4 0))");
    auto* lines = static_cast<vgs::CMultiLine*>(g.get());
    // The address is kept to show later that the same object moves down to index 0 and is not
    // copied.
    const vgs::CLine* second = lines->GetLine(1);
    // Index 3 equals the count and is just out of range: both calls give null, and the count shows
    // that nothing was removed.
    EXPECT_EQ(lines->GetLine(3), nullptr);
    EXPECT_EQ(lines->StealLine(3), nullptr);
    EXPECT_EQ(lines->GetLineCount(), 3);
    // Stealing hands the line to the caller, who must delete it, and closes the gap in the list.
    std::unique_ptr<vgs::CLine> first(lines->StealLine(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCurve().front(), (TmplPoint3d<double>(0, 0, 0)));
    EXPECT_EQ(lines->GetLineCount(), 2);
    EXPECT_EQ(lines->GetLine(0), second);
    // Bounds stay until recomputed.
    EXPECT_EQ(lines->GetBounds(), GeoRect(-5, -1, 4, 9));
    lines->CalcBounds();
    // The stolen line (0 0,1 1) touched no side of the box, so the recomputed bounds come out the
    // same.
    EXPECT_EQ(lines->GetBounds(), GeoRect(-5, -1, 4, 9));

    // The filter index reaches every member.
    auto m = modelOf("MULTIPOLYGON (((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)),((9 9,8 9,8 8,9 9)))");
    m->SetFilterIdx(4);
    auto* polygons = static_cast<vgs::CMultiPolygon*>(m.get());
    for (int i = 0; i < polygons->GetPolygonCount(); ++i)
        EXPECT_EQ(polygons->GetPolygon(static_cast<unsigned>(i))->GetFilterIdx(), 4);

    // A polygon list takes a multi-polygon apart, in order; a line stays
    // the caller's.
    const vgs::CPolygon* members[] = {polygons->GetPolygon(0), polygons->GetPolygon(1), polygons->GetPolygon(2)};
    vgs::CPolygonArray list;
    // The list now owns the polygons themselves, not copies, which is why their addresses were
    // noted beforehand. The multi-polygon has been given away, so neither m nor polygons may be
    // used after this.
    EXPECT_TRUE(list.push_back(m.release()));
    ASSERT_EQ(list.size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(list[i], members[i]);
    auto single = modelOf("POLYGON ((0 0,1 0,1 1,0 0))");
    EXPECT_TRUE(list.push_back(single.release()));
    // A refused geometry is not taken over, so first keeps its line and passes it with get()
    // instead of release().
    EXPECT_FALSE(list.push_back(first.get()));
    EXPECT_FALSE(list.push_back(nullptr));
    EXPECT_EQ(list.size(), 4u);

    // The plain list holds anything, null too, and can let go.
    vgs::CGeometryArray array;
    EXPECT_TRUE(array.push_back(nullptr));
    // For a moment both first and the array hold this line. ReleaseGeometries must empty the array
    // without deleting anything, or the line would be freed twice.
    EXPECT_TRUE(array.push_back(first.get()));
    EXPECT_EQ(array.size(), 2u);
    array.ReleaseGeometries();
    EXPECT_EQ(array.size(), 0u);
}

TEST(Geometry, BufferAndLongestEdge)
{
    // A hole of three points is left out; the one ring buffered gives one
    // member, whose bounds the collection takes.
    auto g = modelOf("POLYGON ((0 0,100 0,100 100,0 100,0 0),(10 10,20 10,10 10),(40 40,60 40,60 60,40 60,40 40))");
    const auto* polygon = static_cast<vgs::CPolygon*>(g.get());
    // The arguments are the distance and the number of segments per quarter circle, as in OGR's
    // own Buffer below. The result is new and belongs to the caller.
    std::unique_ptr<vgs::CMultiPolygon> buffer(polygon->GetBuffer(2, 8));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetPolygonCount(), 1);
    // The hole from 40 to 60 shrinks by 2 on each side to 42 to 58 and survives; the degenerate
    // one was dropped before buffering.
    EXPECT_EQ(buffer->GetPolygon(0)->GetHoles().size(), 1u);
    EXPECT_EQ(buffer->GetBounds(), buffer->GetPolygon(0)->GetBounds());
    EXPECT_NEAR(buffer->GetBounds().x0, -2, 1e-9);
    OgrPtr kept = FromWkt("POLYGON ((0 0,100 0,100 100,0 100,0 0),(40 40,60 40,60 60,40 60,40 40))");
    // The reference is the same polygon written without the degenerate hole and buffered by OGR
    // directly. Comparing areas avoids depending on where a ring starts.
    OgrPtr expected(kept->Buffer(2, 8));
    OgrPtr got(buffer->GetOgrMultiPolygon());
    EXPECT_NEAR(area(got.get()), area(expected.get()), 1e-6);

    // A hole of repeated points is degenerate too; two rings apart give two.
    auto apart = modelOf("POLYGON ((0 0,10 0,10 10,0 10,0 0),(2 2,2 2,3 3,3 3,2 2))");
    // A negative distance shrinks the 10 by 10 square to 8 by 8. The hole has five points but only
    // two distinct ones, (2, 2) and (3, 3), so it encloses nothing.
    std::unique_ptr<vgs::CMultiPolygon> grown(static_cast<vgs::CPolygon*>(apart.get())->GetBuffer(-1, 4));
    ASSERT_EQ(grown->GetPolygonCount(), 1);
    EXPECT_TRUE(grown->GetPolygon(0)->GetHoles().empty());
    auto dumbbell = modelOf("POLYGON ((0 0,10 0,10 4,20 4,20 0,30 0,30 10,20 10,20 6,10 6,10 10,0 10,0 0))");
    // The bar between the two blocks runs from y 4 to 6. Moving both its edges inward by 1.5 uses
    // up its height of 2, so the bar vanishes and the blocks are left as separate members.
    std::unique_ptr<vgs::CMultiPolygon> split(static_cast<vgs::CPolygon*>(dumbbell.get())->GetBuffer(-1.5, 4));
    EXPECT_EQ(split->GetPolygonCount(), 2);

    // An outer ring OGR cannot take: an empty result, bounds 0.
    auto broken = modelOf("POLYGON ((5 5))");
    std::unique_ptr<vgs::CMultiPolygon> none(static_cast<vgs::CPolygon*>(broken.get())->GetBuffer(1, 8));
    // The failure shows as a collection without members, not as null, so callers have to check the
    // count.
    EXPECT_EQ(none->GetPolygonCount(), 0);
    EXPECT_EQ(none->GetBounds(), GeoRect());

    // The bottom edge comes before the equally long top edge.
    auto rect = modelOf("POLYGON ((0 0,10 0,10 2,0 2,0 0))");
    // The result is the edge as a vector, end minus start, not a position. Of the edges with
    // lengths 10, 2, 10 and 2 the first wins; the top edge would have given (-10, 0).
    const TmplPoint<double> edge = static_cast<vgs::CPolygon*>(rect.get())->FindMaxLenSegment(1e-6);
    EXPECT_EQ(edge, (TmplPoint<double>(10, 0)));
    auto slanted = modelOf("POLYGON ((0 0,3 4,3 10,0 0))");
    // The edges are (3, 4), (0, 6) and (-3, -10), with lengths 5, 6 and about 10.44, so the
    // closing edge wins. A polygon without points gives the zero vector.
    EXPECT_EQ(static_cast<vgs::CPolygon*>(slanted.get())->FindMaxLenSegment(0), (TmplPoint<double>(-3, -10)));
    EXPECT_EQ(vgs::CPolygon().FindMaxLenSegment(1), (TmplPoint<double>(0, 0)));
}

TEST(Geometry, ReprojectAgainstCs2cs)
{
    const ProjectionPtr wgs84(mrc::CProjection::CreateFromEpsgCode(4326));
    const ProjectionPtr utm(mrc::CProjection::CreateFromEpsgCode(32632));
    ASSERT_TRUE(wgs84 && utm);

    // The middle line has a point beyond the pole: false, but the third
    // line is still converted and the bounds follow every member.
    auto g = modelOf("MULTILINESTRING Z ((9 45 1,9.5 45.5 2),(9 95 3,10 46 4),(8 44 5,8.5 44.25 6))");
    auto* lines = static_cast<vgs::CMultiLine*>(g.get());
    EXPECT_FALSE(lines->Reproject(wgs84.get(), utm.get()));
    // Holds only the five points that can be converted, so its indexes skip the point at latitude
    // 95.
    const auto expected = cs2csFromWgs84("EPSG:32632", {{9, 45}, {9.5, 45.5}, {10, 46}, {8, 44}, {8.5, 44.25}});
    ASSERT_EQ(expected.size(), 5u);
    const struct {
        unsigned line, point, reference;
        double z;
    } converted[] = {{0, 0, 0, 1}, {0, 1, 1, 2}, {1, 1, 2, 4}, {2, 0, 3, 5}, {2, 1, 4, 6}};
    // Starts inside out, so the first member's bounds replace all four values in the loop below.
    GeoRect reach(1e300, 1e300, -1e300, -1e300);
    for (const auto& c : converted) {
        const TmplPoint3d<double>& p = lines->GetLine(c.line)->GetCurve()[c.point];
        EXPECT_NEAR(p.x, expected[c.reference].first, 1e-3) << c.line << " " << c.point;
        EXPECT_NEAR(p.y, expected[c.reference].second, 1e-3) << c.line << " " << c.point;
        // Height passes through unchanged, so it is compared exactly.
        EXPECT_EQ(p.z, c.z);
    }
    // The failed point is left marked with HUGE_VAL, the value PROJ uses for an error, and not
    // with its old degrees.
    EXPECT_EQ(lines->GetLine(1)->GetCurve()[0].x, HUGE_VAL);
    for (unsigned i = 0; i < 3; ++i) {
        const GeoRect& b = lines->GetLine(i)->GetBounds();
        reach = GeoRect(std::min(reach.x0, b.x0), std::min(reach.y0, b.y0), std::max(reach.x1, b.x1),
                        std::max(reach.y1, b.y1));
    }
    EXPECT_EQ(lines->GetBounds(), reach);
    EXPECT_NEAR(lines->GetLine(2)->GetBounds().x0, expected[3].first, 1e-3);

    // A polygon with holes, its rings each converted; an empty point is
    // refused untouched; empty lines and rings need no projection.
    auto polygon = modelOf("POLYGON ((9 45,10 45,10 46,9 45),(9.2 45.1,9.3 45.1,9.3 45.2,9.2 45.1))");
    vgs::CGeometryArray array;
    array.push_back(polygon.release());
    // The empty line has nothing to convert and must not turn the result for the whole array to
    // false. The array owns both entries.
    array.push_back(new vgs::CLine);
    EXPECT_TRUE(array.Reproject(wgs84.get(), utm.get()));
    const auto* p = static_cast<vgs::CPolygon*>(array[0]);
    const auto ring = cs2csFromWgs84("EPSG:32632", {{10, 46}, {9.3, 45.2}});
    ASSERT_EQ(ring.size(), 2u);
    // Reference 0 is (10, 46), point 2 of the outer ring; reference 1 is (9.3, 45.2), point 2 of
    // the hole. Together they show that both kinds of ring are converted.
    EXPECT_NEAR(p->GetExternalCurve()[2].x, ring[0].first, 1e-3);
    EXPECT_NEAR(p->GetHoles()[0][2].y, ring[1].second, 1e-3);
    EXPECT_NEAR(p->GetBounds().y1, ring[0].second, 1e-3);
    vgs::CPoint empty;
    EXPECT_FALSE(empty.Reproject(wgs84.get(), utm.get()));
    EXPECT_TRUE(std::isnan(empty.GetPoint().x));
    EXPECT_TRUE(vgs::CLine().Reproject(wgs84.get(), utm.get()));
    // Holes without an outer ring stay as they are.
    OGRPolygon holesOnly;
    // The first ring added becomes the exterior one, so this empty ring takes that place and the
    // next one counts as a hole. Adding directly passes ownership, so neither ring is deleted
    // here.
    holesOnly.addRingDirectly(new OGRLinearRing);
    auto* hole = new OGRLinearRing;
    hole->addPoint(9, 45);
    hole->addPoint(9.1, 45);
    hole->addPoint(9, 45.1);
    hole->closeRings();
    holesOnly.addRingDirectly(hole);
    vgs::CPolygon bare;
    bare.SetByOgrPolygon(&holesOnly);
    ASSERT_EQ(bare.GetHoles().size(), 1u);
    // Having no outer ring is not a failure. The result is true, and the hole still holds 9.1
    // degrees where a conversion would have given metres.
    EXPECT_TRUE(bare.Reproject(wgs84.get(), utm.get()));
    EXPECT_EQ(bare.GetHoles()[0][1].x, 9.1);

    // Between one projection and its copy nothing is touched.
    const ProjectionPtr same(wgs84->CreateCopy());
    vgs::CGeometryArray untouched;
    untouched.push_back(modelOf("LINESTRING (0.1 0.2,0.3 0.4)").release());
    // The copy is another object, so the two are recognised as the same system by content and not
    // by address. The exact comparison matters: a trip through the projection could change the
    // last digits of 0.3.
    EXPECT_TRUE(untouched.Reproject(wgs84.get(), same.get()));
    EXPECT_EQ(static_cast<vgs::CLine*>(untouched[0])->GetCurve()[1].x, 0.3);
}

TEST(Geometry, RegularizeAgainstUnionAndDifference)
{
    // Outer rings merged by union, every hole then cut out by difference.
    const struct {
        const char* in;
        // Holes are cut after all outer rings are merged, so a hole also cuts a neighbour that
        // covers it. In the first case the squares overlap by 25 and the hole takes 4: 100 + 100 -
        // 25 - 4 = 171. In the second, the hole at 12 to 13 lies outside its own ring, which ends
        // at 11, and still cuts the square from 10 to 14.
        std::vector<const char*> outers, holes;
    } cases[] = {
        {"MULTIPOLYGON (((0 0,10 0,10 10,0 10,0 0),(6 6,8 6,8 8,6 8,6 6)),((5 5,15 5,15 15,5 15,5 5)))",
         {"POLYGON ((0 0,10 0,10 10,0 10,0 0))", "POLYGON ((5 5,15 5,15 15,5 15,5 5))"},
         {"POLYGON ((6 6,8 6,8 8,6 8,6 6))"}},
        {"MULTIPOLYGON (((0 0,4 0,4 4,0 4,0 0)),((10 0,14 0,14 4,10 4,10 0)),"
         "((3 1,11 1,11 3,3 3,3 1),(12 1.5,13 1.5,13 2.5,12 2.5,12 1.5),(1 1,2 1,2 2,1 2,1 1)))",
         {"POLYGON ((0 0,4 0,4 4,0 4,0 0))", "POLYGON ((10 0,14 0,14 4,10 4,10 0))",
          "POLYGON ((3 1,11 1,11 3,3 3,3 1))"},
         {"POLYGON ((12 1.5,13 1.5,13 2.5,12 2.5,12 1.5))", "POLYGON ((1 1,2 1,2 2,1 2,1 1))"}},
        {"POLYGON ((0 0,9 0,9 9,0 9,0 0),(1 1,3 1,3 3,1 3,1 1))",
         {"POLYGON ((0 0,9 0,9 9,0 9,0 0))"},
         {"POLYGON ((1 1,3 1,3 3,1 3,1 1))"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        OgrPtr in = FromWkt(c.in);
        // The input is only lent and stays with in; the result is a new geometry that got must
        // free.
        OgrPtr got(UOgrUtils::RegularizePolygon(in.get()));
        ASSERT_NE(got, nullptr);
        // The first outer ring is the seed, so the union loop starts at 1. Each step builds its
        // result from the old geometry before reset frees it.
        OgrPtr expected = FromWkt(c.outers[0]);
        for (std::size_t i = 1; i < c.outers.size(); ++i)
            expected.reset(expected->Union(FromWkt(c.outers[i]).get()));
        for (const char* hole : c.holes)
            expected.reset(expected->Difference(FromWkt(hole).get()));
        ASSERT_NE(expected, nullptr);
        EXPECT_NEAR(area(got.get()), area(expected.get()), 1e-9);
        // Equal areas could still belong to different shapes. The area covered by exactly one of
        // the two must also be 0, which holds whatever the order of rings and points.
        OgrPtr apart(got->SymDifference(expected.get()));
        ASSERT_NE(apart, nullptr);
        EXPECT_NEAR(area(apart.get()), 0, 1e-9);
    }
}
