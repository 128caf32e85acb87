// The Newton searches: a curve or a line onto a surface, and two surfaces
// onto their intersection, on analytic surfaces with known answers.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SurfaceSearchTest, CurveSearchConvergesAndCountsItsDepth)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 1, 1);
  // The vertical segment x = 0.3, y = 0.4 crosses z = u^2 + v^2 at z = 0.25, t = 0.625.
  QRNSegment vertical(&record, QRNReal3D(0.3, 0.4, -1), QRNReal3D(0.3, 0.4, 1));
  ASSERT_TRUE(vertical.init(true));
  double u = 0.2, v = 0.5, t = 0.4;
  ASSERT_TRUE(bowl.refineSearchForCurveIntersection(&vertical, u, v, t, 0, 1, 1e-10, 20));
  EXPECT_NEAR(u, 0.3, 1e-9);
  EXPECT_NEAR(v, 0.4, 1e-9);
  EXPECT_NEAR(t, 0.625, 1e-9);

  // Already within tol: true without moving, also at depth 0; depth -1 is false.
  for (int depth : {0, 5})
  {
    double uu = u, vv = v, tt = t;
    EXPECT_TRUE(bowl.refineSearchForCurveIntersection(&vertical, uu, vv, tt, 0, 1, 1e-6, depth));
    EXPECT_EQ(uu, u);
    EXPECT_EQ(tt, t);
  }
  double uu = u, vv = v, tt = t;
  EXPECT_FALSE(bowl.refineSearchForCurveIntersection(&vertical, uu, vv, tt, 0, 1, 1e-6, -1));

  // Depth 0 from afar: one step, then the next call gives up.
  uu = 0.2, vv = 0.5, tt = 0.4;
  EXPECT_FALSE(bowl.refineSearchForCurveIntersection(&vertical, uu, vv, tt, 0, 1, 1e-10, 0));
  EXPECT_NE(tt, 0.4) << "the step is kept";

  // A step that leaves [tMin, tMax]: false with t past tMax.
  uu = 0.3, vv = 0.4, tt = 0.2;
  EXPECT_FALSE(bowl.refineSearchForCurveIntersection(&vertical, uu, vv, tt, 0, 0.5, 1e-10, 20));
  EXPECT_GT(tt, 0.5);
}

TEST(SurfaceSearchTest, LineSearchConvergesAndRefusesAParallelLine)
{
  QRNSkinParameters record;
  CylinderPatch cylinder(&record, 2.0);
  // The x axis meets the cylinder x^2 + z^2 = 4 at x = 2 (u = pi / 2).
  const QRNReal3D origin(0, 0.5, 0), direction(1, 0, 0);
  double u = 1.2, v = 0.3, t = 1.5;
  ASSERT_TRUE(cylinder.refineSearchForStraightLineIntersection(origin, direction, u, v, t, 1e-12, 20));
  EXPECT_NEAR(u, M_PI / 2, 1e-10);
  EXPECT_NEAR(v, 0.5, 1e-10);
  EXPECT_NEAR(t, 2.0, 1e-10);
  EXPECT_FALSE(cylinder.refineSearchForStraightLineIntersection(origin, direction, u, v, t, 1e-12, -1));

  Paraboloid plane(&record, 0, 0);
  double pu = 0.1, pv = 0.1, pt = 0;
  EXPECT_FALSE(plane.refineSearchForStraightLineIntersection(QRNReal3D(0, 0, 1), QRNReal3D(1, 1, 0), pu, pv, pt,
                                                             1e-9, 20));
  EXPECT_EQ(pu, 0.1) << "the singular Jacobian stops before any step";
}

TEST(SurfaceSearchTest, SurfaceIterationEndsOnBothSurfaces)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 1, 1);
  Paraboloid plane(&record, 0, 0);
  plane.move(QRNReal3D(0, 0, 0.5));
  // The two meet on the circle u^2 + v^2 = 0.5 at height 0.5.
  double uA = 0.6, vA = 0.3, uB = 0.5, vB = 0.4;
  const double gap = surfaceIntersectionIteration(&bowl, &plane, uA, vA, uB, vB, 1e-10);
  EXPECT_LT(gap, 1e-10);
  const QRNReal3D p = bowl.evaluateAt(uA, vA);
  EXPECT_NEAR(p.z, 0.5, 1e-9);
  EXPECT_NEAR(p.x * p.x + p.y * p.y, 0.5, 1e-9);
  EXPECT_LT((plane.evaluateAt(uB, vB) - p).norm(), 1e-9);

  // Within tol already: the gap as a distance, nothing moved.
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  EXPECT_DOUBLE_EQ(surfaceIntersectionIteration(&bowl, &plane, a, b, c, d, 1.0), 0.5);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(c, 0.0);

  // Parallel normals (two planes): the target is the origin, the iteration stops
  // after a step that does not shrink the squared gap by 1.5.
  Paraboloid ground(&record, 0, 0);
  a = 0.3, b = 0.3, c = 0.3, d = 0.3;
  const double parallel = surfaceIntersectionIteration(&ground, &plane, a, b, c, d, 1e-9);
  EXPECT_TRUE(std::isfinite(parallel));
  EXPECT_GE(parallel, 0.5 - 1e-12);

  // Tol 0 with a zero gap, and a NaN start: both end.
  Paraboloid same(&record, 0, 0);
  a = 0.2, b = 0.2, c = 0.2, d = 0.2;
  EXPECT_EQ(surfaceIntersectionIteration(&ground, &same, a, b, c, d, 0.0), 0.0);
  a = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(surfaceIntersectionIteration(&bowl, &plane, a, b, c, d, 1e-9)));
}

TEST(SurfaceSearchTest, TangentPlaneStepMovesToTheTangentPlanesLine)
{
  // Plane z = 0 at (1, 2, 0) and plane x = 3 at (3, 5, 1): the line x = 3, z = 0.
  double duA, dvA, duB, dvB;
  tangentPlaneStep(QRNReal3D(1, 2, 0), QRNReal3D(3, 5, 1), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(0, 1, 0),
                   QRNReal3D(0, 0, 1), duA, dvA, duB, dvB);
  const QRNReal3D XA = QRNReal3D(1, 2, 0) + duA * QRNReal3D(1, 0, 0) + dvA * QRNReal3D(0, 1, 0);
  const QRNReal3D XB = QRNReal3D(3, 5, 1) + duB * QRNReal3D(0, 1, 0) + dvB * QRNReal3D(0, 0, 1);
  EXPECT_NEAR((XA - XB).norm(), 0, 1e-14);
  EXPECT_NEAR(XA.x, 3, 1e-14);
  EXPECT_NEAR(XA.z, 0, 1e-14);
  // PB is 1 off the first plane, PA 2 off the second: y = (2 * 5 + 1 * 2) / 3.
  EXPECT_NEAR(XA.y, 4.0, 1e-14);
}

} // namespace
