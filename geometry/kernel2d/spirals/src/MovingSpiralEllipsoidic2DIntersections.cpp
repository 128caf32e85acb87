// The moving spiral's intersections on the ellipsoid: the engine meets the whole
// other curve; only the points on both bounded curves are kept.

#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "EllipsoidicSpiralUnits.h"
#include "SegLocusRecord.h"

namespace QRN {
namespace ShapeKernel {

using details::spiralUnits::kDeg;
using details::spiralUnits::kTwoPi;
using details::spiralUnits::toDegrees;
using details::spiralUnits::toRadians;

namespace {

namespace E = EllipsoidicEngine;


// Runs one engine intersection and filters its result. The callback gets the engine's record of
// the spiral and returns points in the engine's own form. Those points may lie beyond the ends of
// either curve, so a point is kept when both contains tests accept it, in the order in which the
// engine gave it. No duplicates are removed here.
template <class Other, class Call>
std::vector<PointEllipsoidic2D> movingKeptOnBoth(const MovingSpiralEllipsoidic2D& spiral, const Other& other,
                                           const Call& call)
{
  std::vector<PointEllipsoidic2D> out;
  // The boxes are compared before the record is filled, so a pair that fails this test costs no
  // engine call and gives an empty result. It also means that an exception thrown inside the
  // callback, such as Superposition, can arise only after the boxes have passed.
  if (!other.getBoundingBox().overlaps(spiral.getBoundingBox(), -1.0))
    return out;
  E::MovingSpiral record;
  spiral.fm_fillStructure(&record, 0);
  for (const E::LLPoint& x : call(record)) {
    // The conversion has to come before the tests, because both public curves take points in
    // degrees while the engine answers in radians.
    const PointEllipsoidic2D p = toDegrees(x);
    if (other.contains(p) && spiral.contains(p))
      out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& other,
                                                                           bool) const
{
  // The engine wants a start and a direction, so Inverse is used for the azimuth at the start
  // point. The length d and the far azimuth az2 are dropped: the segment's end is not passed on,
  // and other.contains later removes the points beyond it.
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    double d = 0.0;
    double az = 0.0;
    double az2 = 0.0;
    const E::LLPoint start = toRadians(other.startPoint());
    E::Inverse(start, toRadians(other.endPoint()), d, az, az2);
    return E::movingSpiralIntersectGeodesic(start, az, M);
  });
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& other, bool) const
{
  // The arc reaches the engine as a full circle, by centre and radius. Its angular limits are
  // applied afterwards by other.contains. The radius is a length, so unlike the centre it needs no
  // conversion.
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    return E::movingSpiralIntersectArc(M, toRadians(other.centerPoint()), other.radius());
  });
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& other,
                                                                              bool) const
{
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    E::WindSpiral W;
    other.fm_fillStructure(&W, 0, true);
    return E::movingSpiralIntersectWindSpiral(M, W);
  });
}

std::vector<PointEllipsoidic2D>
MovingSpiralEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool) const
{
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    E::MovingSpiral N;
    other.fm_fillStructure(&N, 0);
    // This test must precede the intersection: two spirals that share a stretch have no finite
    // list of common points, so the caller gets an exception instead of an arbitrary selection.
    if (E::movingSpiralsSuperpose(M, N))
      throw QRN::EXCEPTION::Superposition();
    return E::movingSpiralIntersectMovingSpiral(M, N);
  });
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& other,
                                                                            bool) const
{
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    return E::movingSpiralIntersectSegLocus(M, details::SegLocusRecord::of(other, 0));
  });
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& other,
                                                                            bool) const
{
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    E::ArcLocus L;
    other.fillStructure(&L, 0);
    return E::movingSpiralIntersectArcLocus(M, L);
  });
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                             bool) const
{
  return movingKeptOnBoth(*this, other, [&](const E::MovingSpiral& M) {
    // A rhumb line holds one azimuth along its whole length, so the tangent at parameter 0
    // describes it fully. The factor kDeg turns that azimuth into the radians the engine expects.
    return E::movingSpiralIntersectRhumbLine(toRadians(other.startPoint()), other.tangent(0.0).azimuth() * kDeg, M);
  });
}

// The line has no ends, so neither a box test nor a containment test on the line is made; the
// spiral's own contains is the single filter.
std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  std::vector<PointEllipsoidic2D> out;
  for (const E::LLPoint& x : E::movingSpiralIntersectGeodesic(toRadians(line.origin()), line.azimuth() * kDeg, record)) {
    const PointEllipsoidic2D p = toDegrees(x);
    if (contains(p))
      out.push_back(p);
  }
  return out;
}

// Counts crossings instead of returning them. It queries the engine with the complete line through
// the ray's origin, then leaves out what lies behind the origin or off the bounded spiral.
int MovingSpiralEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  int count = 0;
  for (const E::LLPoint& x : E::movingSpiralIntersectGeodesic(toRadians(ray.origin()), ray.azimuth() * kDeg, record)) {
    const PointEllipsoidic2D p = toDegrees(x);
    // The bound is slightly negative so that a crossing at the origin itself, whose parameter may
    // come out as a tiny negative number through rounding, is still counted.
    if (ray.parameterAt(p) > -ellipsoid.tol && contains(p))
      ++count;
  }
  return count;
}

}  // namespace ShapeKernel
}  // namespace QRN
