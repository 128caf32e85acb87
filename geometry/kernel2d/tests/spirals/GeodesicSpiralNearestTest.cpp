// Both spirals on the ellipsoid: the nearest pair towards the arc, the
// polyline, the rhumb line, both spirals and both loci against a brute-force
// least distance that samples both curves, and the tangent segment at a fixed
// angle to a line across the antimeridian, checked by the chained GeodSolve
// problems.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using namespace QRN::ShapeKernel;
using spiralTests::kRad;
using spiralTests::LLPoint;

LLPoint ll(const PointEllipsoidic2D& p)
{
  return LLPoint(p.coord());
}

PointEllipsoidic2D walk(const PointEllipsoidic2D& from, double azimuth, double metres)
{
  return LineEllipsoidic2D(from, azimuth).pointFromOrigin(metres);
}

double lineAngle(double a, double b)
{
  const double d = std::fabs(engine::wrapTo180(a - b));
  return std::fmin(d, 180.0 - d);
}

using Curve = std::function<PointEllipsoidic2D(double)>;

// The other curve of a pair: the member under test, the curve's points (the
// brute force's only use of it) and its containment.
struct Other
{
  std::string name;
  std::function<PointEllipsoidic2D(const WindSpiralEllipsoidic2D&, PointEllipsoidic2D&)> fromWind;
  std::function<PointEllipsoidic2D(const MovingSpiralEllipsoidic2D&, PointEllipsoidic2D&)> fromMoving;
  Curve at;
  std::function<bool(const PointEllipsoidic2D&)> contains;
  double slack;  // metres the answer may exceed the true least distance
};

// The least of f over [lo, hi]: the best of n samples, then golden sections in
// the bracket around it.
template <class F>
double minimise(const F& f, double lo, double hi, int n, double* where = nullptr)
{
  int best = 0;
  double fb = INFINITY;
  for (int i = 0; i <= n; ++i) {
    const double v = f(lo + (hi - lo) * i / n);
    if (v < fb) {
      fb = v;
      best = i;
    }
  }
  double a = lo + (hi - lo) * std::max(best - 1, 0) / n, b = lo + (hi - lo) * std::min(best + 1, n) / n;
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  double c = b - g * (b - a), d = a + g * (b - a), fc = f(c), fd = f(d);
  for (int i = 0; i < 60 && b - a > 1e-12; ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  const double x = fc < fd ? c : d;
  if (where)
    *where = x;
  return std::fmin(fb, std::fmin(fc, fd));
}

// The least geodesic distance between two curves by sampling both (1,000
// spiral points, each against 30 of the other's, both then sectioned down),
// independent of either curve's own projections.
double bruteForceGap(const Curve& spiral, const Curve& other)
{
  const auto toOther = [&](double t) {
    const LLPoint p = ll(spiral(t));
    return minimise([&](double u) { return spiralTests::gap(p, ll(other(u))); }, 0.0, 1.0, 30);
  };
  return minimise(toOther, 0.0, 1.0, 1000);
}

template <class Kind, class WindMember, class MovingMember>
Other other(const std::string& name, const Kind& c, WindMember w, MovingMember m)
{
  return {name,
          [c, w](const WindSpiralEllipsoidic2D& s, PointEllipsoidic2D& q) { return (s.*w)(c, q); },
          [c, m](const MovingSpiralEllipsoidic2D& s, PointEllipsoidic2D& q) { return (s.*m)(c, q); },
          [c](double u) { return c.evaluateAt(u); }, [c](const PointEllipsoidic2D& p) { return c.contains(p); },
          1e-6};
}

// Curves lying 3 to 11 km from a spiral centred at `centre`, none crossing it.
std::vector<Other> othersAround(const PointEllipsoidic2D& centre)
{
  using W = WindSpiralEllipsoidic2D;
  using M = MovingSpiralEllipsoidic2D;
  const PointEllipsoidic2D a = walk(centre, 60.0, 7000.0);
  const PointEllipsoidic2D b = walk(centre, 200.0, 8000.0);
  const PointEllipsoidic2D c = walk(centre, 300.0, 11000.0);
  std::vector<Other> out = {
    other("arc", ArcEllipsoidic2D(LineEllipsoidic2D(a, 200.0), 1500.0, 120.0), &W::nearestPointArc,
          &M::nearestPointArc),
    other("polyline", PolyLineEllipsoidic2D({walk(b, 90.0, -2000.0), b, walk(b, 30.0, 1500.0), walk(b, 100.0, 2500.0)}),
          &W::nearestPointPolyLine, &M::nearestPointPolyLine),
    other("rhumb line", RhumbLineEllipsoidic2D(a, 150.0, 3000.0), &W::nearestPointRhumbLine, &M::nearestPointRhumbLine),
    other("wind spiral", W(LineEllipsoidic2D(c, 45.0), 0.0, 200.0, 900.0, 12.0), &W::nearestPointWindSpiral,
          &M::nearestPointWindSpiral),
    other("moving spiral", M(LineEllipsoidic2D(c, 45.0), 900.0, 4.0, 0.0, 200.0), &W::nearestPointMovingSpiral,
          &M::nearestPointMovingSpiral),
    other("segment locus", SegLocusEllipsoidic2D(walk(centre, 100.0, 8000.0), 3000.0, 20.0, 200.0, 600.0),
          &W::nearestPointSegLocus, &M::nearestPointSegLocus),
    other("arc locus",
          ArcLocusEllipsoidic2D(LineEllipsoidic2D(walk(centre, 250.0, 10000.0), 60.0), 1500.0, 100.0, 100.0, 300.0),
          &W::nearestPointArcLocus, &M::nearestPointArcLocus),
  };
  // The rhumb line's foot of a point is where a rhumb line from the point meets
  // it square, not the geodesic nearest point: a fraction of a millimetre apart
  // at these distances, and the spiral's refinement stops on that foot.
  out[2].slack = 1e-3;
  return out;
}

template <class Spiral, class Member>
void expectNearestPairs(const Spiral& s, const Member& member)
{
  for (const Other& o : othersAround(s.centerPoint())) {
    SCOPED_TRACE(o.name);
    PointEllipsoidic2D onOther;
    const PointEllipsoidic2D mine = member(o)(s, onOther);
    EXPECT_TRUE(s.contains(mine));
    EXPECT_TRUE(o.contains(onOther));
    const double found = spiralTests::gap(ll(mine), ll(onOther));
    const double best = bruteForceGap([&](double t) { return s.evaluateAt(t); }, o.at);
    // Never worse than the least distance, and never below it.
    EXPECT_LE(found, best + o.slack);
    EXPECT_GT(found, best - 1e-6);
  }
}

// A north-south line 6 km east of a centre 0.01 degrees short of the
// antimeridian: the line and the turn's far side lie across it.
LineEllipsoidic2D lineAcross(const PointEllipsoidic2D& centre)
{
  return LineEllipsoidic2D(walk(centre, 90.0, 6000.0), 0.0);
}

template <class Spiral>
void expectFixedAngleSegments(const Spiral& spiral, const std::vector<double>& angles,
                              const std::function<double(const std::vector<PointEllipsoidic2D>&)>& residual)
{
  const LineEllipsoidic2D line = lineAcross(spiral.centerPoint());
  ASSERT_LT(line.origin().longitude(), 0.0);
  for (double angle : angles) {
    SCOPED_TRACE(angle);
    const SegmentEllipsoidic2D s = spiral.tangencySegmentAtFixedAngle(line, angle);
    EXPECT_LT(residual({s.startPoint()}), 1e-6);
    EXPECT_LT(lineAngle(s.tangent(0.0).azimuth(), spiral.tangent(s.startPoint()).azimuth()), 1e-5);
    const auto a = spiralTests::toolInverse(GEODSOLVE_PROGRAM, {{ll(line.origin()), ll(s.endPoint())}}).front();
    EXPECT_LT(a.distance * std::sin(std::fabs(engine::wrapToPi(a.azimuth1 - line.azimuth() * kRad))), 1e-6);
    const double met = lineAngle(s.tangent(1.0).azimuth(), line.moveTo(s.endPoint()).azimuth());
    EXPECT_NEAR(met, std::fmin(angle, 180.0 - angle), 1e-3);
  }
}

WindSpiralEllipsoidic2D windAcross()
{
  return WindSpiralEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(179.99, 10.0), 0.0), 0.0, 300.0, 1500.0, 15.0);
}

MovingSpiralEllipsoidic2D movingAcross()
{
  return MovingSpiralEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(179.99, 10.0), 0.0), 1500.0, 5.0, 0.0, 300.0);
}

}  // namespace

TEST(GeodesicSpiralNearest, WindSpiralTowardsEveryKind)
{
  const WindSpiralEllipsoidic2D s(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 0.0, 300.0, 1000.0, 15.0);
  expectNearestPairs(s, [](const Other& o) { return o.fromWind; });
}

TEST(GeodesicSpiralNearest, MovingSpiralTowardsEveryKind)
{
  const MovingSpiralEllipsoidic2D s(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 1000.0, 5.0, 0.0, 300.0);
  expectNearestPairs(s, [](const Other& o) { return o.fromMoving; });
}

TEST(GeodesicSpiralNearest, AcrossTheAntimeridian)
{
  const WindSpiralEllipsoidic2D w = windAcross();
  const MovingSpiralEllipsoidic2D m = movingAcross();
  expectNearestPairs(w, [](const Other& o) { return o.fromWind; });
  expectNearestPairs(m, [](const Other& o) { return o.fromMoving; });
}

TEST(GeodesicSpiralFixedAngle, AcrossTheAntimeridian)
{
  const WindSpiralEllipsoidic2D w = windAcross();
  engine::WindSpiral W;
  w.fm_fillStructure(&W, 0, false);
  expectFixedAngleSegments(w, {60.0, 90.0}, [&](const std::vector<PointEllipsoidic2D>& points) {
    std::vector<LLPoint> v;
    for (const PointEllipsoidic2D& p : points)
      v.push_back(ll(p));
    return spiralTests::windChainResidual(W, v);
  });
  const MovingSpiralEllipsoidic2D m = movingAcross();
  engine::MovingSpiral M;
  m.fm_fillStructure(&M, 0);
  expectFixedAngleSegments(m, {120.0, 135.0}, [&](const std::vector<PointEllipsoidic2D>& points) {
    std::vector<LLPoint> v;
    for (const PointEllipsoidic2D& p : points)
      v.push_back(ll(p));
    return spiralTests::movingChainResidual(M, v);
  });
}
