// Arc loci, geodesic loci and their intersections, checked independently:
// constant-offset loci against circles and offset curves that GeodSolve builds,
// every intersection's offsets measured with GeodSolve -i from the base curves.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>

#include "LociTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace lociTests;

TEST(ArcLocus, ConstantOffsetIsTheCircleOfTheOffsetRadius)
{
  struct Case
  {
    double sweep, offset;
  } cases[] = {{1.5, 300.0}, {1.5, -300.0}, {-2.0, 300.0}, {-2.0, -1200.0}};
  const LLPoint c = lociDeg(10.0, 45.0);
  for (const Case& k : cases) {
    const engine::ArcLocus L = makeArcLocus(c, 20000.0, 0.3, k.sweep, k.offset, k.offset);
    const double rho = k.sweep > 0.0 ? 20000.0 - k.offset : 20000.0 + k.offset;
    for (double f : {0.0, 0.25, 0.6, 1.0}) {
      const LLPoint p = engine::evaluateAtAngle(L, f * k.sweep);
      const LociInverse inv = lociTool(c, p);
      EXPECT_NEAR(inv.distance, rho, 1e-8);
      EXPECT_NEAR(engine::angleDifference(inv.azimuth1, engine::wrapTo2Pi(0.3 + f * k.sweep)), 0.0, 1e-11);
      EXPECT_NEAR(engine::distToLocusAtPoint(L, p), k.offset, 1e-9);
    }
  }
  // The law extrapolates and a zero offset gives the nominal points.
  const engine::ArcLocus V = makeArcLocus(c, 20000.0, 0.3, 1.0, 100.0, 500.0);
  EXPECT_NEAR(engine::distToLocusAtPoint(V, lociWalk(c, 20000.0, 0.55)), 200.0, 1e-6);
  EXPECT_NEAR(engine::distToLocusAtPoint(V, lociWalk(c, 20000.0, 1.8)), 700.0, 1e-6);
  const engine::ArcLocus Z = makeArcLocus(c, 20000.0, 0.3, 1.0, 0.0, 0.0);
  const LLPoint n = lociWalk(c, 20000.0, 0.7);
  EXPECT_EQ(engine::evaluateAtPoint(Z, n).lon, n.lon);
}

TEST(ArcLocus, TangentPointTestAndProjection)
{
  const LLPoint c = lociDeg(-3.0, 52.0);
  for (double sweep : {2.0, -2.0}) {
    const engine::ArcLocus L = makeArcLocus(c, 30000.0, 1.0, sweep, 200.0, 2000.0);
    // The tangent is perpendicular to the way from the point back to the nominal circle,
    // turned by the splay; checked against two nearby locus points.
    const double a = 0.4 * sweep;
    const LLPoint p = engine::evaluateAtAngle(L, a);
    const LLPoint q = engine::evaluateAtAngle(L, a + 1e-6 * sweep);
    LLPoint unused;
    double tau = 0.0, normal = 0.0;
    engine::LocusAzimuthAtAngle(L, engine::wrapTo2Pi(1.0 + a), unused, tau, normal);
    EXPECT_NEAR(engine::angleDifference(tau, lociTool(p, q).azimuth1), 0.0, 1e-4);
    LLPoint foot;
    EXPECT_TRUE(engine::PtIsOnLocus(L, p, 1e-6, foot));
    EXPECT_TRUE(engine::PtIsOnLocus(L, L.endPoint, 1e-6, foot));
    EXPECT_EQ(foot.lon, L.endPoint.lon);
    // The mirror point, at the right distance from the circle on the other side.
    const LLPoint F = lociWalk(c, 30000.0, engine::wrapTo2Pi(1.0 + a));
    const double d = engine::distToLocusAtPoint(L, F);
    const LLPoint mirror = lociWalk(c, sweep > 0.0 ? 30000.0 + d : 30000.0 - d, engine::wrapTo2Pi(1.0 + a));
    EXPECT_FALSE(engine::PtIsOnLocus(L, mirror, 1e-6, foot));
    // Projection: a point 500 m off the locus comes back to a foot where the way to it
    // is perpendicular to the locus.
    const LLPoint off = lociWalk(p, 500.0, normal + 0.3);
    double azimuth = 0.0, distance = 0.0;
    engine::ProjPointOnLocus(L, off, foot, azimuth, distance);
    EXPECT_NEAR(arcLocusToolResidual(L, foot), 0.0, 1e-6);
    engine::LocusAzimuthAtPoint(L, foot, unused, tau, normal);
    const LociInverse back = lociTool(foot, off);
    EXPECT_NEAR(std::cos(engine::angleDifference(tau, back.azimuth1)) * back.distance, 0.0, 1e-5);
    engine::ProjPointOnLocus(L, p, foot, azimuth, distance);
    EXPECT_EQ(distance, 0.0);
  }
}

TEST(GeoLocus, ConstantOffsetMatchesGeodSolveOffsetCurve)
{
  const LLPoint a = lociDeg(20.0, -33.0);
  for (double offset : {750.0, -750.0, 0.0}) {
    const engine::GeoLocus G = makeGeoLocus(a, 0.8, 400000.0, offset, offset);
    for (double s : {0.0, 1000.0, 150000.0, 400000.0, -20000.0}) {
      double forward = 0.0, unused = 0.0;
      const LLPoint n = lociToolDirect(a, 0.8, s, forward);
      const LLPoint expected = offset == 0.0 ? n : lociToolDirect(n, forward + M_PI / 2.0, offset, unused);
      EXPECT_LT(lociTool(engine::evaluateAtLength(G, s), expected).distance, 1e-7) << offset << " " << s;
    }
  }
}

TEST(GeoLocus, PointTestProjectionAndTangent)
{
  const engine::GeoLocus G = makeGeoLocus(lociDeg(5.0, 40.0), 1.2, 200000.0, 500.0, 3000.0);
  const LLPoint p = engine::evaluateAtLength(G, 80000.0);
  LLPoint foot;
  EXPECT_TRUE(engine::PtIsOnLocus(G, p, 1e-6, foot));
  EXPECT_NEAR(geoLocusToolResidual(G, p), 0.0, 1e-7);
  // The same distance on the left is not on the locus; beyond the end only with extent 1.
  LLPoint F;
  double az = 0.0, e = 0.0;
  engine::ProjPointOnGeodesic(G.start, G.azimuth, p, F, az, e);
  EXPECT_FALSE(engine::PtIsOnLocus(G, lociWalk(F, e, az), 1e-6, foot));
  const LLPoint beyond = engine::evaluateAtLength(G, 250000.0);
  EXPECT_FALSE(engine::PtIsOnLocus(G, beyond, 1e-6, foot));
  const engine::GeoLocus G1 = makeGeoLocus(lociDeg(5.0, 40.0), 1.2, 200000.0, 500.0, 3000.0, 1);
  EXPECT_TRUE(engine::PtIsOnLocus(G1, beyond, 1e-6, foot));
  // Projection of a point 2 km off.
  LLPoint unused;
  double tau = 0.0, normal = 0.0;
  engine::LocusAzimuthAtPoint(G, p, unused, tau, normal);
  const LLPoint off = lociWalk(p, 2000.0, normal + 2.9);
  double azimuth = 0.0, distance = 0.0;
  engine::ProjPointOnLocus(G, off, foot, azimuth, distance);
  EXPECT_NEAR(geoLocusToolResidual(G, foot), 0.0, 1e-6);
  engine::LocusAzimuthAtPoint(G, foot, unused, tau, normal);
  const LociInverse back = lociTool(foot, off);
  EXPECT_NEAR(std::cos(engine::angleDifference(tau, back.azimuth1)) * back.distance, 0.0, 1e-5);
  EXPECT_NEAR(back.distance, distance, 1e-6);
  engine::ProjPointOnLocus(G, p, foot, azimuth, distance);
  EXPECT_LT(distance, 1e-6);
}

TEST(LocusIntersections, GeodesicLociAndGeodesics)
{
  const engine::GeoLocus G1 = makeGeoLocus(lociDeg(0.0, 0.0), M_PI / 2.0, 300000.0, 1000.0, 5000.0);
  const engine::GeoLocus G2 = makeGeoLocus(lociDeg(1.3, -1.0), 0.1, 300000.0, -2000.0, 800.0);
  LLPoint X;
  ASSERT_TRUE(engine::LociIntersectionPoint(G1, G2, X));
  EXPECT_NEAR(geoLocusToolResidual(G1, X), 0.0, 1e-7);
  EXPECT_NEAR(geoLocusToolResidual(G2, X), 0.0, 1e-7);
  // A geodesic across the locus, with its start 1 km from the crossing and far.
  for (double back : {1000.0, 90000.0}) {
    const LLPoint P = lociWalk(lociDeg(1.0, 0.0), -back, 0.05);
    ASSERT_TRUE(engine::GeoLocusIntersectionPoint(P, 0.05, G1, X));
    EXPECT_NEAR(geoLocusToolResidual(G1, X), 0.0, 1e-7);
    EXPECT_TRUE(engine::PtIsOnGeodesic(P, 0.05, X, 2, 1e-6));
  }
  // Parallel loci: false.
  const engine::GeoLocus G3 = makeGeoLocus(lociDeg(0.0, 0.0), M_PI / 2.0, 300000.0, -700.0, -700.0);
  const engine::GeoLocus G4 = makeGeoLocus(lociDeg(0.5, 0.0), M_PI / 2.0, 200000.0, 300.0, 300.0);
  EXPECT_FALSE(engine::LociIntersectionPoint(G3, G4, X));
  // A circle round a point beside the locus: two crossings, touching, too small.
  const LLPoint C = lociWalk(engine::evaluateAtLength(G1, 150000.0), 4000.0, 0.0);
  const std::vector<LLPoint> two = engine::ArcLocusIntersectionPoint(G1, C, 10000.0);
  ASSERT_EQ(two.size(), 2u);
  for (const LLPoint& p : two) {
    EXPECT_NEAR(lociTool(C, p).distance, 10000.0, 1e-7);
    EXPECT_NEAR(geoLocusToolResidual(G1, p), 0.0, 1e-7);
  }
  LLPoint Y;
  double az = 0.0, p = 0.0;
  engine::ProjPointOnLocus(G1, C, Y, az, p);
  EXPECT_EQ(engine::ArcLocusIntersectionPoint(G1, C, p).size(), 1u);
  EXPECT_TRUE(engine::ArcLocusIntersectionPoint(G1, C, p - 10.0).empty());
}

TEST(LocusIntersections, ArcLociWithGeodesicsCirclesAndEachOther)
{
  const LLPoint c = lociDeg(8.0, 47.0);
  const engine::ArcLocus L = makeArcLocus(c, 30000.0, 0.0, 3.0, 500.0, 4000.0);
  // A geodesic through the centre crosses the locus once each side of it.
  const LLPoint P = lociWalk(c, -60000.0, 1.0);
  std::vector<LLPoint> xs = engine::GeoLocusIntersectionPoint(P, 1.0, L);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_NEAR(arcLocusToolResidual(L, xs[0]), 0.0, 1e-7);
  const std::vector<LLPoint> both = engine::GeoLocusIntersectionPoint(lociWalk(c, -60000.0, 0.8), 0.8, L);
  ASSERT_EQ(both.size(), 1u);
  // A grazing geodesic: tangent to the locus at turned angle 1.5.
  const LLPoint g = engine::evaluateAtAngle(L, 1.5);
  LLPoint unused;
  double tau = 0.0, normal = 0.0;
  engine::LocusAzimuthAtPoint(L, g, unused, tau, normal);
  const LLPoint G0 = lociWalk(g, -40000.0, tau);
  double fwd = 0.0;
  lociWalk(g, -40000.0, tau, &fwd);
  std::vector<LLPoint> graze = engine::GeoLocusIntersectionPoint(G0, fwd, L);
  ASSERT_FALSE(graze.empty());
  for (const LLPoint& x : graze)
    EXPECT_NEAR(arcLocusToolResidual(L, x), 0.0, 1e-7);
  // A geodesic through the locus's end point returns it when ahead, not when behind.
  const double toEnd = lociTool(c, L.endPoint).azimuth1;
  const LLPoint behindEnd = lociWalk(L.endPoint, -50000.0, toEnd + 0.4);
  double endward = 0.0;
  lociWalk(L.endPoint, -50000.0, toEnd + 0.4, &endward);
  bool endFound = false;
  for (const LLPoint& x : engine::GeoLocusIntersectionPoint(behindEnd, endward, L)) {
    endFound = endFound || lociTool(x, L.endPoint).distance < 1e-6;
    EXPECT_NEAR(arcLocusToolResidual(L, x), 0.0, 1e-7);
  }
  EXPECT_TRUE(endFound);
  // A circle crossing the locus twice.
  const LLPoint C2 = lociWalk(c, 30000.0, 1.2);
  const std::vector<LLPoint> cc = engine::ArcLocusIntersectionPoint(L, C2, 8000.0);
  ASSERT_EQ(cc.size(), 2u);
  for (const LLPoint& x : cc) {
    EXPECT_NEAR(lociTool(C2, x).distance, 8000.0, 1e-7);
    EXPECT_NEAR(arcLocusToolResidual(L, x), 0.0, 1e-7);
  }
  // Two arc loci crossing twice (both offsets varying, the second one outside its circle).
  const engine::ArcLocus K = makeArcLocus(c, 30000.0, 5.28, 3.0, 500.0, 4000.0);
  const engine::ArcLocus M = makeArcLocus(lociWalk(c, 15000.0, 0.6), 25000.0, 5.8, -3.9, -300.0, 900.0);
  const std::vector<LLPoint> ll = engine::LociIntersectionPoint(K, M);
  ASSERT_EQ(ll.size(), 2u);
  for (const LLPoint& x : ll) {
    EXPECT_NEAR(arcLocusToolResidual(K, x), 0.0, 1e-7);
    EXPECT_NEAR(arcLocusToolResidual(M, x), 0.0, 1e-7);
  }
  // A geodesic locus against the arc locus.
  const engine::GeoLocus G = makeGeoLocus(lociWalk(c, 45000.0, 4.0), 0.9, 80000.0, 200.0, 1500.0);
  const std::vector<LLPoint> gl = engine::LociIntersectionPoint(G, L);
  ASSERT_FALSE(gl.empty());
  for (const LLPoint& x : gl) {
    EXPECT_NEAR(arcLocusToolResidual(L, x), 0.0, 1e-7);
    EXPECT_NEAR(geoLocusToolResidual(G, x), 0.0, 1e-7);
  }
}

TEST(LocusIntersections, TangentArcToTwoLoci)
{
  const engine::GeoLocus G1 = makeGeoLocus(lociDeg(0.0, 10.0), M_PI / 2.0, 200000.0, 500.0, 1500.0);
  const LLPoint X = lociWalk(lociDeg(0.0, 10.0), 260000.0, M_PI / 2.0);
  const engine::GeoLocus G2 = makeGeoLocus(lociWalk(X, -200000.0, 0.3), 0.3, 200000.0, 400.0, 400.0);
  for (int side : {1, -1}) {
    LLPoint centre, T1, T2;
    ASSERT_TRUE(engine::TangentArcToTwoLoci(G1, G2, 15000.0, side, centre, T1, T2)) << side;
    for (auto pair : {std::make_pair(&G1, T1), std::make_pair(&G2, T2)}) {
      EXPECT_NEAR(geoLocusToolResidual(*pair.first, pair.second), 0.0, 1e-6);
      EXPECT_NEAR(lociTool(centre, pair.second).distance, 15000.0, 1e-6);
      LLPoint unused;
      double tau = 0.0, normal = 0.0;
      engine::LocusAzimuthAtPoint(*pair.first, pair.second, unused, tau, normal);
      // The arc's tangent at T is perpendicular to the way to the centre.
      EXPECT_NEAR(std::cos(engine::angleDifference(tau, lociTool(pair.second, centre).azimuth1)), 0.0, 1e-6);
    }
  }
  const engine::ArcLocus L = makeArcLocus(lociDeg(0.0, 0.0), 1000.0, 0.0, 1.0, 0.0, 0.0);
  LLPoint a, b, c;
  EXPECT_THROW(engine::TangentArcToTwoLoci(G1, L, 100.0, 1, a, b, c), QRN::EXCEPTION::NotImplemented);
}
