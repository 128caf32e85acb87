// Boxes in both metrics (also across the 180th meridian), the box handle's shared
// changes, and the box widening of the geodesy engine.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Settings.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace QRN::ShapeKernel;

namespace {

BoxEllipsoidic2D ellBox(double lon, double lat, double halfLon, double halfLat)
{
  BoxEllipsoidic2D b;
  b.setParameters(QRNReal2D(lon, lat), QRNReal2D(halfLon, halfLat));
  return b;
}

// Metres of one degree of latitude on the mean sphere.
double metresPerDegree()
{
  return M_PI / 180.0 * ellipsoid.r;
}

}  // namespace

TEST(PlanarBoxes, Cases)
{
  BoxEuclidean2D empty;
  EXPECT_TRUE(empty.empty());
  BoxEuclidean2D grown = empty;
  grown.extend(QRNReal2D(3, 4));
  EXPECT_FALSE(grown.empty());
  EXPECT_EQ(grown.m_min.x, 3.0);
  EXPECT_EQ(grown.m_max.y, 4.0);
  BoxEuclidean2D b(PointEuclidean2D(5, 1), PointEuclidean2D(2, 7));
  EXPECT_EQ(b.m_min.x, 2.0);
  EXPECT_EQ(b.m_min.y, 1.0);
  EXPECT_EQ(b.m_max.x, 5.0);
  EXPECT_EQ(b.m_max.y, 7.0);
  EXPECT_EQ(b.corner(1).x(), 5.0);
  EXPECT_EQ(b.corner(1).y(), 1.0);
  EXPECT_EQ(b.corner(2).x(), 2.0);
  EXPECT_EQ(b.corner(2).y(), 7.0);
  const BoxEuclidean2D before = b;
  b.extend(BoxEuclidean2D());
  EXPECT_EQ(b.m_min.x, before.m_min.x);
  EXPECT_EQ(b.m_max.y, before.m_max.y);

  const BoxEuclidean2D unit(QRNReal2D(0, 0), QRNReal2D(1, 1));
  EXPECT_TRUE(unit.overlaps(BoxEuclidean2D(QRNReal2D(1 + 1.5e-6, 0), QRNReal2D(2, 1)), -1));
  EXPECT_FALSE(unit.overlaps(BoxEuclidean2D(QRNReal2D(1 + 2.5e-6, 0), QRNReal2D(2, 1)), -1));
  EXPECT_FALSE(unit.contains(QRNReal2D(1 + 1.5e-6, 0.5), -1));
  EXPECT_TRUE(unit.contains(QRNReal2D(1 + 0.5e-6, 0.5), -1));
  EXPECT_EQ(unit.approximatedDistance(QRNReal2D(4, 5)), 5.0);
  EXPECT_EQ(unit.approximatedDistance(QRNReal2D(0.5, 0.5)), 0.0);
  BoxEuclidean2D fat = unit;
  fat.fatten(-0.6);
  EXPECT_TRUE(fat.empty());
  EXPECT_EQ(unit.pointFromOrigin(0.25, 0.5).y(), 0.5);
  EXPECT_FALSE(BoxEuclidean2D(QRNReal2D(0, NAN)).finite());
}

TEST(EllipsoidicBoxes, AcrossTheAntimeridian)
{
  const BoxEllipsoidic2D across(QRNReal2D(170, 0), QRNReal2D(-170, 10));
  EXPECT_EQ(across.m_center.x, -180.0);
  EXPECT_EQ(across.m_center.y, 5.0);
  EXPECT_EQ(across.getSweeps().x, 10.0);
  EXPECT_EQ(across.getSweeps().y, 5.0);
  EXPECT_EQ(across.minCoord().longitude(), 170.0);
  EXPECT_EQ(across.minCoord().latitude(), 0.0);
  EXPECT_EQ(across.maxCoord().longitude(), -170.0);
  EXPECT_EQ(across.maxCoord().latitude(), 10.0);
  EXPECT_GT(across.minCoord().longitude(), across.maxCoord().longitude());

  const BoxEllipsoidic2D plain(QRNReal2D(-180, 0), QRNReal2D(170, 0));
  EXPECT_EQ(plain.m_center.x, -5.0);
  EXPECT_EQ(plain.getSweeps().x, 175.0);

  BoxEllipsoidic2D grown = ellBox(110, 0, 10, 10);
  grown.extend(QRNReal2D(-170, 0));
  EXPECT_NEAR(grown.m_center.x, 145.0, 1e-12);
  EXPECT_NEAR(grown.getSweeps().x, 45.0, 1e-12);
  // A point inside changes nothing.
  BoxEllipsoidic2D same = grown;
  same.extend(QRNReal2D(179, 5));
  EXPECT_EQ(same.m_center.x, grown.m_center.x);

  // Contains and overlaps across 180 (margins: one degree of longitude at the equator).
  const BoxEllipsoidic2D at180 = ellBox(180, 0, 2, 2);
  EXPECT_TRUE(at180.contains(QRNReal2D(-179, 0), -1));
  EXPECT_TRUE(at180.contains(QRNReal2D(178.5, 1), -1));
  EXPECT_FALSE(at180.contains(QRNReal2D(-177.9, 0), -1));
  EXPECT_TRUE(ellBox(179, 0, 1, 1).overlaps(ellBox(-179, 0, 1, 1), -1));
  EXPECT_FALSE(ellBox(179, 0, 0.9, 1).overlaps(ellBox(-179, 0, 0.9, 1), -1));
  // 0.3 degree apart on longitude at latitude 60: 0.3 x cos 60 degrees of arc; a
  // tolerance of a quarter of that in metres (allowance twice it) is not enough,
  // of 0.6 of it is.
  const double gap = 0.3 * std::cos(60.0 * M_PI / 180.0) * metresPerDegree();
  EXPECT_FALSE(ellBox(179, 60, 1, 1).overlaps(ellBox(-178.7, 60, 1, 1), 0.25 * gap));
  EXPECT_TRUE(ellBox(179, 60, 1, 1).overlaps(ellBox(-178.7, 60, 1, 1), 0.6 * gap));

  // The common part across 180: [165, -175] with [178, -174] is [178, -175].
  BoxEllipsoidic2D out;
  ASSERT_TRUE(ellBox(175, 0, 10, 5).intersect(ellBox(-178, 1, 4, 5), out, 1e-9));
  EXPECT_NEAR(out.m_center.x, -178.5, 1e-12);
  EXPECT_NEAR(out.getSweeps().x, 3.5, 1e-12);
  EXPECT_NEAR(out.minCoord().latitude(), -4.0, 1e-12);
  EXPECT_NEAR(out.maxCoord().latitude(), 5.0, 1e-12);
  BoxEllipsoidic2D untouched = ellBox(1, 2, 3, 4);
  EXPECT_FALSE(ellBox(0, 0, 10, 10).intersect(ellBox(90, 0, 10, 10), untouched, 1e-9));
  EXPECT_EQ(untouched.m_center.x, 1.0);
  ASSERT_TRUE(ellBox(20, 30, 1, 2).intersect(ellBox(20, 30, 1, 2), out, 1e-9));
  EXPECT_EQ(out.m_center.y, 30.0);
}

TEST(EllipsoidicBoxes, TolerancesAndDistances)
{
  EXPECT_TRUE(BoxEllipsoidic2D().empty());
  EXPECT_TRUE(ellBox(3, 4, 1e-7, 1e-7).empty());
  EXPECT_FALSE(ellBox(3, 4, 1e-3, 0).empty());
  EXPECT_THROW(BoxEllipsoidic2D(QRNReal2D(0, 91)), QRN::EXCEPTION::OutofRange);
  // 1.5 tol north of the box is inside the allowance of 2 tol, 2.5 tol is not.
  const BoxEllipsoidic2D box = ellBox(0, 0, 1, 1);
  const double tolDegrees = ellipsoid.tol / metresPerDegree();
  EXPECT_TRUE(box.contains(QRNReal2D(0, 1 + 1.5 * tolDegrees), -1));
  EXPECT_FALSE(box.contains(QRNReal2D(0, 1 + 2.5 * tolDegrees), -1));
  // Half a degree north of the box along the meridian: about 55.6 km.
  EXPECT_NEAR(box.approximatedDistance(QRNReal2D(0, 1.5)), 0.5 * metresPerDegree(), 200.0);
  EXPECT_EQ(box.approximatedDistance(QRNReal2D(0.5, 0.5)), 0.0);
  // Across 180 the nearest edge is the one over the antimeridian.
  EXPECT_NEAR(ellBox(179, 0, 1, 1).approximatedDistance(QRNReal2D(-179.5, 0)), 0.5 * metresPerDegree(), 200.0);
  const PointEllipsoidic2D inside = box.pointFromOrigin(10000.0, 20000.0);
  EXPECT_TRUE(box.contains(inside, -1));
  EXPECT_NEAR(inside.latitude(), -1.0 + 20000.0 / 110574.0, 1e-3);
}

TEST(EllipsoidicBoxes, Enlarge)
{
  BoxEllipsoidic2D tiny = ellBox(5, 5, 1e-8, 1e-8);
  EllipsoidicEngine::enlargeBoxEllipsoidic(tiny, 1000.0);
  EXPECT_EQ(tiny.getSweeps().x, 1e-8);
  BoxEllipsoidic2D polar = ellBox(5, 89, 1, 0.5);
  EllipsoidicEngine::enlargeBoxEllipsoidic(polar, 100000.0);
  EXPECT_EQ(polar.minCoord().longitude(), -180.0);
  EXPECT_EQ(polar.maxCoord().longitude(), 180.0);
  EXPECT_NEAR(polar.maxCoord().latitude(), 90.0, 1e-12);
  BoxEllipsoidic2D south = ellBox(5, -89.5, 1, 0.4);
  EllipsoidicEngine::enlargeBoxEllipsoidic(south, 100000.0);
  EXPECT_NEAR(south.minCoord().latitude(), -90.0, 1e-12);
  BoxEllipsoidic2D ordinary = ellBox(10, 45, 1, 1);
  EllipsoidicEngine::enlargeBoxEllipsoidic(ordinary, 1000.0);
  const double dLat = 1000.0 / ellipsoid.b * 180.0 / M_PI * 1.01;
  EXPECT_NEAR(ordinary.getSweeps().y, 1.0 + dLat, 1e-12);
}

// The union holds both boxes: from their corners alone it lost the longitudes
// of a box over every longitude, and of a union running most of the way round.
TEST(EllipsoidicBoxes, UnionsHoldBothBoxes)
{
  struct Row
  {
    const char* name;
    BoxEllipsoidic2D a, b;
    double west, width;  // the union's longitudes, eastwards from its west edge (degrees)
  };
  const Row rows[] = {
    // The corners of a box over every longitude lie on one meridian.
    {"a box over every longitude", ellBox(-90, -89.99, 45, 0.001), ellBox(0, -89.995, 180, 0.001), -180, 360},
    // 0 to 170 and -170 to -10: the narrower run is from -170 east to 170, 340
    // degrees (from 0 east to -10 it would be 350); the corners gave 0 east to
    // -170, 190 degrees, without the second box.
    {"most of the way round", ellBox(85, 0, 85, 1), ellBox(-90, 0, 80, 1), -170, 340},
    // Across the 180th meridian, as the corners already gave it.
    {"across the 180th meridian", ellBox(175, 0, 4, 1), ellBox(-175, 0, 4, 1), 171, 18},
    {"one inside the other", ellBox(10, 0, 20, 2), ellBox(15, 1, 2, 0.5), -10, 40},
  };
  for (const Row& row : rows) {
    for (const bool swapped : {false, true}) {
      BoxEllipsoidic2D u = swapped ? row.b : row.a;
      u.extend(swapped ? row.a : row.b);
      SCOPED_TRACE(std::string(row.name) + (swapped ? ", swapped" : ""));
      EXPECT_NEAR(2.0 * u.getSweeps().x, row.width, 1e-9);
      if (row.width < 360.0) {
        EXPECT_NEAR(std::remainder(u.center().longitude() - u.getSweeps().x - row.west, 360.0), 0.0, 1e-9);
      }
      for (const BoxEllipsoidic2D* part : {&row.a, &row.b})
        for (int c = 0; c < 4; ++c)
          EXPECT_TRUE(u.contains(part->corner(c), -1.0)) << c;
    }
  }
  // A point beyond a box over every longitude keeps every longitude.
  BoxEllipsoidic2D all = ellBox(0, 10, 180, 1);
  all.extend(QRNReal2D(50, 20));
  EXPECT_EQ(all.getSweeps().x, 180.0);
  EXPECT_NEAR(all.maxCoord().latitude(), 20.0, 1e-12);
}

// Widening keeps the box on its own side of the meridians: rebuilt from its
// widened corners, a box a little over half the longitudes round (the box of a
// geodesic passing close by a pole) took the other, narrower side.
TEST(EllipsoidicBoxes, WideningKeepsTheSide)
{
  BoxEllipsoidic2D nearlyHalf = ellBox(-161.834, -89.9988, 90.05, 0.0006);
  EllipsoidicEngine::enlargeBoxEllipsoidic(nearlyHalf, 1e-3);
  EXPECT_NEAR(nearlyHalf.center().longitude(), -161.834, 1e-9);
  EXPECT_GT(nearlyHalf.getSweeps().x, 90.05);
  EXPECT_TRUE(nearlyHalf.contains(QRNReal2D(-161.9, -89.999), -1.0));
  EXPECT_FALSE(nearlyHalf.contains(QRNReal2D(18.0, -89.999), -1.0));
  // Up to the 180th meridian and across it.
  BoxEllipsoidic2D atTheMeridian = ellBox(175, 0, 5, 1);
  EllipsoidicEngine::enlargeBoxEllipsoidic(atTheMeridian, 1000.0);
  EXPECT_TRUE(atTheMeridian.contains(QRNReal2D(-179.995, 0.0), -1.0));
}

TEST(BoxHandles, SharedChangesAndIndependentResults)
{
  const Box2D none;
  EXPECT_FALSE(none.isValid());
  EXPECT_THROW(none.center(), QRN::EXCEPTION::InvalidGeometry);
  EXPECT_THROW(none.toEuclidean(), QRN::EXCEPTION::IncompatibleGeometry);

  Box2D b(BoxEuclidean2D(QRNReal2D(0, 0), QRNReal2D(1, 1)));
  Box2D c = b;
  Box2D result = c.extend(Point2D(PointEuclidean2D(5, 5)));
  EXPECT_EQ(b.maxCoord().coord().x, 5.0);  // the copy shares the changed box
  result.fatten(1.0);
  EXPECT_EQ(b.maxCoord().coord().x, 5.0);  // the returned handle is its own copy
  EXPECT_EQ(result.maxCoord().coord().x, 6.0);
  EXPECT_THROW(b.extend(Point2D(PointEllipsoidic2D(1, 1))), QRN::EXCEPTION::IncompatibleGeometry);
  EXPECT_THROW(b.overlaps(Box2D(BoxEllipsoidic2D()), -1), QRN::EXCEPTION::IncompatibleGeometry);

  const Box2D ell = makeBoundingBox(Point2D(PointEllipsoidic2D(170, 0)), Point2D(PointEllipsoidic2D(-170, 10)));
  EXPECT_TRUE(ell.isEllipsoidic());
  EXPECT_EQ(ell.center().coord().x, -180.0);
  EXPECT_TRUE(makeBoundingBox(Point2D(PointEuclidean2D(1, 2))).isEuclidean());
}
