// The ring tests against their tables and GEOS (through OGR), the OGR
// conversions read back as WKT, and the regularisation of polygon rings.
#include <FeatureBase/OgrUtils.h>

#include "OgrTestSupport.h"

#include <gtest/gtest.h>

#include <ogr_api.h>
#include <ogr_geometry.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using vectortest::FromWkt;
using vectortest::OgrPtr;
using vectortest::Wkt;

TEST(OgrUtils, RingTests)
{
    // The points lie flat as x, y pairs; the calls pass the number of points (5, the first corner
    // repeated to close the ring) and the stride in doubles (2).
    const double square[] = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
    const struct {
        double x, y;
        // The two flags overlap for some border points: (10, 5) on the right edge counts as
        // inside, while (0, 5) on the left edge and the corner (0, 0) do not. PointIsInside alone
        // therefore can't settle a point on the border.
        bool inside, border;
    } cases[] = {
        {5, 5, true, false},  {10, 5, true, true},         {0, 0, false, true},
        {15, 5, false, false}, {5, 10.000001, false, false}, {0, 5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
        EXPECT_EQ(UOgrUtils::PointIsInside(square, 5, 2, c.x, c.y), c.inside);
        EXPECT_EQ(UOgrUtils::PointIsOnBorder(square, 5, 2, c.x, c.y), c.border);
        EXPECT_EQ(UOgrUtils::PointIsInsideOrOnBorder(square, 5, 2, c.x, c.y), c.inside || c.border);
    }
    // An unclosed ring: the missing closing edge is no border.
    EXPECT_FALSE(UOgrUtils::PointIsOnBorder(square, 4, 2, 0, 5));
    // With a count of zero no point is inside, even though (5, 5) lies within the square that the
    // array holds.
    EXPECT_FALSE(UOgrUtils::PointIsInside(square, 0, 2, 5, 5));

    // Signed areas and orientation, through a stride of 3.
    const double ccw[] = {0, 0, 7, 1, 0, 7, 1, 1, 7, 0, 1, 7};
    // The 7 in each third slot would spoil the sums if the stride were ignored.
    const double cw[] = {0, 1, 7, 1, 1, 7, 1, 0, 7, 0, 0, 7};
    const double line[] = {0, 0, 0, 1, 1, 0, 2, 2, 0};
    // The sign is the reverse of the usual shoelace formula: the cross products of ccw add up to 0
    // + 1 + 1 + 0 = 2, half of that is 1, and the expected area is -1.
    EXPECT_EQ(UOgrUtils::CalcCurveArea(ccw, 4, 3), -1);
    EXPECT_EQ(UOgrUtils::GetOrientation(ccw, 4, 3), -1);
    EXPECT_EQ(UOgrUtils::CalcCurveArea(cw, 4, 3), 1);
    EXPECT_EQ(UOgrUtils::GetOrientation(cw, 4, 3), 1);
    EXPECT_EQ(UOgrUtils::CalcCurveArea(line, 3, 3), 0);
    // Points on one line have no orientation, so callers must expect 0 besides 1 and -1.
    EXPECT_EQ(UOgrUtils::GetOrientation(line, 3, 3), 0);
    EXPECT_EQ(UOgrUtils::CalcCurveArea(ccw, 0, 3), 0);
}

TEST(OgrUtils, InsideAgreesWithGeos)
{
    // Random star-shaped rings; points off their border.
    std::mt19937 random(5);
    // Coordinates reach past the largest radius of 100, so points outside the ring come up as well
    // as points inside.
    std::uniform_real_distribution<double> radius(20, 100), coordinate(-110, 110);
    int checked = 0;
    for (int ring = 0; ring < 20; ++ring) {
        const int n = 5 + ring;
        std::vector<double> a;
        auto* r = new OGRLinearRing;
        for (int i = 0; i < n; ++i) {
            // The angle only grows and the radius stays positive, so the ring can't cross itself
            // and GEOS gets a valid polygon.
            const double t = 2 * M_PI * i / n, rho = radius(random);
            a.push_back(rho * std::cos(t));
            a.push_back(rho * std::sin(t));
            r->addPoint(a[2 * i], a[2 * i + 1]);
        }
        // This closes only the OGR ring. The array keeps its n open points, so the comparison also
        // proves that PointIsInside supplies the closing edge itself, unlike PointIsOnBorder.
        r->closeRings();
        OGRPolygon polygon;
        // The polygon takes ownership of the ring, so r must not be deleted here.
        polygon.addRingDirectly(r);
        // The border is measured as a line because the distance from a polygon to a point within
        // it is 0, which would skip all inside points below.
        const OGRLineString border(*polygon.getExteriorRing());
        for (int k = 0; k < 500; ++k) {
            OGRPoint p(coordinate(random), coordinate(random));
            if (border.Distance(&p) < 1e-9)
                continue;
            ASSERT_EQ(UOgrUtils::PointIsInside(a.data(), n, 2, p.getX(), p.getY()), polygon.Contains(&p) != 0)
                << p.getX() << " " << p.getY();
            ++checked;
        }
    }
    // Of 20 * 500 = 10000 points more than 9000 must really be compared, so the skip above can't
    // quietly empty the test.
    EXPECT_GT(checked, 9000);
}

TEST(OgrUtils, ConversionsAndRegularisation)
{
    OgrPtr rect(UOgrUtils::GeoRectToOGRPolygon(GeoRect(1, 2, 3, 5)));
    EXPECT_EQ(Wkt(rect.get()), "POLYGON ((1 2,1 5,3 5,3 2,1 2))");

    // The curves are given open. The polygon conversions repeat the first point, so 4 corners come
    // back as 5 and the hole's 3 as 4.
    const UOgrUtils::Curve3d outer = {{0, 0, 1}, {10, 0, 1}, {10, 10, 2}, {0, 10, 2}};
    const UOgrUtils::CurveSet3d holes = {{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}}};
    OgrPtr polygon(UOgrUtils::CurvesToOGRPolygon(outer, holes, false));
    EXPECT_EQ(Wkt(polygon.get()), "POLYGON Z ((0 0 1,10 0 1,10 10 2,0 10 2,0 0 1),(2 2 0,4 2 0,4 4 0,2 2 0))");
    OgrPtr flat(UOgrUtils::CurvesToOGRPolygon(outer, {}, true));
    EXPECT_EQ(Wkt(flat.get()), "POLYGON ((0 0,10 0,10 10,0 10,0 0))");
    UOgrUtils::Curve3d back;
    UOgrUtils::CurveSet3d backHoles;
    UOgrUtils::OGRPolygonToCurves3D(polygon->toPolygon(), back, backHoles);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[2], (TmplPoint3d<double>(10, 10, 2)));
    ASSERT_EQ(backHoles.size(), 1u);
    EXPECT_EQ(backHoles[0].size(), 4u);
    // Lines are not closed: the same outer curve keeps its 4 points here.
    OgrPtr lines(UOgrUtils::CurveSet3dToOGRMultiLineString({outer, {{1, 1, 1}, {2, 2, 2}}}));
    EXPECT_EQ(Wkt(lines.get()), "MULTILINESTRING Z ((0 0 1,10 0 1,10 10 2,0 10 2),(1 1 1,2 2 2))");
    // Each outer curve is paired with its own set of holes, hence the extra braces around holes.
    OgrPtr multi(UOgrUtils::CurveSet3dToOGRMultiPolygon({outer}, {holes}, false));
    EXPECT_EQ(multi->getGeometryType(), wkbMultiPolygon25D);

    // Two overlapping squares, the first with a hole inside the second:
    // one area, the hole still cut out.
    OgrPtr two = FromWkt("MULTIPOLYGON (((0 0,10 0,10 10,0 10,0 0),(6 6,8 6,8 8,6 8,6 6)),"
                         "((5 5,15 5,15 15,5 15,5 5)))");
    OgrPtr merged(UOgrUtils::RegularizePolygon(two.get()));
    ASSERT_NE(merged, nullptr);
    OgrPtr expected = FromWkt("POLYGON ((0 0,10 0,10 5,15 5,15 15,5 15,5 10,0 10,0 0),(6 6,8 6,8 8,6 8,6 6))");
    // Two squares of 100, less the 5 by 5 overlap counted twice and the 2 by 2 hole, give 171. A
    // plain union would fill the hole, since the second square covers it.
    EXPECT_NEAR(OGR_G_Area(OGRGeometry::ToHandle(merged.get())), 100 + 100 - 25 - 4, 1e-9);
    // An empty symmetric difference proves equal shapes whatever the start point and direction of
    // the rings, which a WKT comparison would not allow.
    OgrPtr difference(merged->SymDifference(expected.get()));
    ASSERT_NE(difference, nullptr);
    EXPECT_NEAR(OGR_G_Area(OGRGeometry::ToHandle(difference.get())), 0, 1e-9);
    OgrPtr line = FromWkt("LINESTRING (0 0,1 1)");
    EXPECT_EQ(UOgrUtils::RegularizePolygon(line.get()), nullptr);
}
