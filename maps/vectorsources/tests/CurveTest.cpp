// The curve lists, their simplification through OGR, and the 2D
// conversions to and from OGR read back as WKT.
#include <FeatureBase/Curve2d.h>
#include <FeatureBase/Curve3d.h>
#include <FeatureBase/OgrUtils.h>

#include "OgrTestSupport.h"

#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vectortest::OgrPtr;
using vectortest::Wkt;

// Copies the curve into a plain vector, so one comparison covers the count, the order and the
// values together.
std::vector<TmplPoint<double>> points(const vgs::CCurve2d& c) { return {c.begin(), c.end()}; }

}  // namespace

TEST(Curves, ListOperations)
{
    EXPECT_EQ(vgs::CCurve2d().size(), 0u);
    vgs::CCurve2d c(3);
    EXPECT_EQ(points(c), (std::vector<TmplPoint<double>>(3, {0, 0})));
    c[1] = {5, 6};
    // Growing keeps what is there and fills up with (0, 0). The later cut to 2 drops points from
    // the back, so (5, 6) at index 1 becomes the last.
    c.resize(5);
    EXPECT_EQ(points(c), (std::vector<TmplPoint<double>>{{0, 0}, {5, 6}, {0, 0}, {0, 0}, {0, 0}}));
    c.resize(2);
    EXPECT_EQ(c.back(), (TmplPoint<double>(5, 6)));

    c = std::vector<TmplPoint<double>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // The arguments are a start index and a count. A count of 0 removes nothing; erase(1, 2) takes
    // indexes 1 and 2, the points at x 2 and 3, and leaves x 1, 4 and 5.
    c.erase(2, 0);
    EXPECT_EQ(c.size(), 5u);
    c.erase(1, 2);
    EXPECT_EQ(points(c), (std::vector<TmplPoint<double>>{{1, 0}, {4, 0}, {5, 0}}));
    c.erase(c.begin());
    c.reverse();
    EXPECT_EQ(points(c), (std::vector<TmplPoint<double>>{{5, 0}, {4, 0}}));
    const std::vector<TmplPoint<double>> more = {{7, 7}, {8, 8}};
    c.insert(c.begin() + 1, more.begin(), more.end());
    EXPECT_EQ(points(c), (std::vector<TmplPoint<double>>{{5, 0}, {7, 7}, {8, 8}, {4, 0}}));
    vgs::CCurve2d none;
    // Popping an empty curve must do nothing, where the same call on a std::vector would be
    // undefined behaviour.
    none.pop_back();
    EXPECT_EQ(none.size(), 0u);

    vgs::CCurve3d d;
    d.push_back({1, 1, 1});
    d.push_back({2, 2, 2});
    d.insert(2u, {3, 3, 3});   // at size(): appended
    d.insert(99u, {4, 4, 4});  // beyond: appended
    d.insert(0u, {0, 0, 0});
    const std::vector<TmplPoint3d<double>>& list = d;
    EXPECT_EQ(list, (std::vector<TmplPoint3d<double>>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}));

    vgs::CCurveSet3d set;
    EXPECT_EQ(set.GetVertexCount(), 0u);
    set.push_back(d);
    set.push_back(vgs::CCurve3d());
    set.push_back(std::vector<TmplPoint3d<double>>(4));
    EXPECT_EQ(set.size(), 3u);
    // 5 points of d, 0 of the empty curve and 4 of the last make 9. The empty curve counts in
    // size() but adds no vertex.
    EXPECT_EQ(set.GetVertexCount(), 9u);
    EXPECT_EQ(set[2][3], (TmplPoint3d<double>(0, 0, 0)));
    set.resize(1);
    EXPECT_EQ(set.GetVertexCount(), 5u);
}

TEST(Curves, SimplifyThroughOgr)
{
    // Collinear points collapse onto their ends; z survives in 3D.
    vgs::CCurve2d flat;
    vgs::CCurve3d high;
    for (int i = 0; i <= 20; ++i) {
        flat.push_back({i * 1.0, i * 2.0});
        high.push_back({i * 1.0, 0, 7});
    }
    ASSERT_TRUE(flat.simplify(0.01));
    EXPECT_EQ(points(flat), (std::vector<TmplPoint<double>>{{0, 0}, {20, 40}}));
    ASSERT_TRUE(high.simplify(0.01));
    const std::vector<TmplPoint3d<double>>& kept = high;
    EXPECT_EQ(kept, (std::vector<TmplPoint3d<double>>{{0, 0, 7}, {20, 0, 7}}));

    // A bend larger than the tolerance stays.
    vgs::CCurve2d bent;
    // (5, 0.001) lies 0.001 off the line from (0, 0) to (10, 0), below the tolerance 0.1, and
    // goes. (10, 0) lies about 7.07 off the line from (0, 0) to (10, 10) and stays.
    bent = std::vector<TmplPoint<double>>{{0, 0}, {5, 0.001}, {10, 0}, {10, 10}};
    ASSERT_TRUE(bent.simplify(0.1));
    EXPECT_EQ(points(bent), (std::vector<TmplPoint<double>>{{0, 0}, {10, 0}, {10, 10}}));
}

TEST(Curves, TwoDimensionalConversions)
{
    const std::vector<TmplPoint<double>> tri = {{0, 0}, {1, 0}, {1, 1}};
    // The three points come in open and the ring is closed by repeating its first point. Reversal
    // happens before closing, so the reversed ring starts and ends at (1, 1).
    OgrPtr reversed(UOgrUtils::Curve2dToOGRLinearRing(tri, true));
    EXPECT_EQ(Wkt(reversed.get()), "LINEARRING (1 1,1 0,0 0,1 1)");
    OgrPtr forward(UOgrUtils::Curve2dToOGRLinearRing(tri, false));
    EXPECT_EQ(Wkt(forward.get()), "LINEARRING (0 0,1 0,1 1,0 0)");
    OgrPtr line(UOgrUtils::Curve2dToOGRLineString(tri));
    EXPECT_EQ(Wkt(line.get()), "LINESTRING (0 0,1 0,1 1)");
    // The flag chooses the dimension here, not the direction: true gives a flat polygon, false a
    // 2.5D one with z 0, both in the order of the input.
    OgrPtr flat(UOgrUtils::Curve2dToOGRPolygon(tri, true));
    EXPECT_EQ(Wkt(flat.get()), "POLYGON ((0 0,1 0,1 1,0 0))");
    OgrPtr raised(UOgrUtils::Curve2dToOGRPolygon(tri, false));
    EXPECT_EQ(Wkt(raised.get()), "POLYGON Z ((0 0 0,1 0 0,1 1 0,0 0 0))");
    EXPECT_EQ(raised->getGeometryType(), wkbPolygon25D);

    // Back from OGR: z dropped in 2D, kept in 3D; one curve per hole.
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt("POLYGON Z ((0 0 1,9 0 2,9 9 3,0 0 1),(1 1 5,2 1 5,2 2 5,1 1 5),"
                                      "(3 3 6,4 3 6,4 4 6,3 3 6))",
                                      nullptr, &g);
    OgrPtr polygon(g);
    ASSERT_NE(polygon, nullptr);
    // The targets start with 7 points and 5 holes, so leftovers would show if the conversion
    // appended instead of replacing.
    vgs::CCurve2d outer(7);
    vgs::CCurveSet2d holes;
    holes.resize(5);
    UOgrUtils::OGRPolygonToCurves2D(polygon->toPolygon(), outer, holes);
    EXPECT_EQ(points(outer), (std::vector<TmplPoint<double>>{{0, 0}, {9, 0}, {9, 9}, {0, 0}}));
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[1][2], (TmplPoint<double>(4, 4)));
    vgs::CCurve3d outer3;
    vgs::CCurveSet3d holes3;
    UOgrUtils::OGRPolygonToCurves3D(polygon->toPolygon(), outer3, holes3);
    EXPECT_EQ(outer3[2], (TmplPoint3d<double>(9, 9, 3)));
    ASSERT_EQ(holes3.size(), 2u);
    EXPECT_EQ(holes3[0][1], (TmplPoint3d<double>(2, 1, 5)));
    vgs::CCurve2d ring;
    // The exterior ring still belongs to the polygon and must not be freed. It goes through the
    // line conversion with its closing point, hence 4 points for a triangle.
    UOgrUtils::OGRLineStringToCurve2D(polygon->toPolygon()->getExteriorRing(), ring);
    EXPECT_EQ(ring.size(), 4u);
}
