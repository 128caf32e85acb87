#pragma once
// What the two ellipsoidal spirals (wind and moving) do alike, written once over
// the spiral class: the nearest point towards every kind (a crossing when there is
// one; else the extremal pair, improved from the cached polyline's nearest point
// carried onto the spiral, kept only when strictly nearer), the projections of and
// onto segments and arcs, the parallel and the segments. Each class's members
// forward here.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/CurveOperations.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "EllipsoidicSpiralUnits.h"

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

inline PointEllipsoidic2D spiralNormalised(const Point2D& p)
{
  if (!p.isEllipsoidic())
    throw QRN::EXCEPTION::IncompatibleGeometry();
  const PointEllipsoidic2D& e = p.toEllipsoidic();
  return spiralUnits::toDegrees(spiralUnits::toRadians(e));
}

// Per kind: the spiral's crossings with the other curve, and the cached polyline's
// point nearest to it.
#define SK_SPIRAL_PARTNER(K)                                                                            \
  template <class Spiral>                                                                               \
  std::vector<PointEllipsoidic2D> spiralCrossings(const Spiral& spiral, const K##Ellipsoidic2D& other) \
  {                                                                                                     \
    return spiral.intersect##K(other, false);                                                           \
  }                                                                                                     \
  inline PointEllipsoidic2D polylineNearest(const PolyLineEllipsoidic2D& polyline,                      \
                                            const K##Ellipsoidic2D& other)                              \
  {                                                                                                     \
    PointEllipsoidic2D unused;                                                                          \
    return resultAs<PointEllipsoidic2D>(polyline.nearestPoint##K(other, unused));                       \
  }
SK_CURVE_KINDS(SK_SPIRAL_PARTNER)
#undef SK_SPIRAL_PARTNER

// Towards another spiral the seed comes from that spiral's polyline, except from
// the wind spiral towards a moving spiral, which asks its polyline for the moving
// spiral itself.
template <class Spiral, class Other>
constexpr bool seedFromOthersPolyline =
  (std::is_same_v<Other, WindSpiralEllipsoidic2D> || std::is_same_v<Other, MovingSpiralEllipsoidic2D>)&&!(
    std::is_same_v<Spiral, WindSpiralEllipsoidic2D> && std::is_same_v<Other, MovingSpiralEllipsoidic2D>);

// Where the polyline lacks that pair (NotImplemented), the spiral sample nearest to
// the other curve stands in.
template <class Spiral, class Other>
PointEllipsoidic2D spiralNearest(const Spiral& spiral, const PolyLineEllipsoidic2D& polyline, const Other& other,
                                 PointEllipsoidic2D& onOther)
{
  const std::vector<PointEllipsoidic2D> crossings = spiralCrossings(spiral, other);
  if (!crossings.empty()) {
    onOther = crossings.back();
    return crossings.back();
  }
  const Curve2D mine(spiral);
  const Curve2D theirs(other);
  Point2D partner;
  const Point2D extremal = mine.nearestExtremalPoint(theirs, partner);
  PointEllipsoidic2D seed;
  try {
    if constexpr (seedFromOthersPolyline<Spiral, Other>) {
      PointEllipsoidic2D unused;
      seed = polyline.nearestPointPolyLine(other.getApproximation(), unused);
    } else {
      seed = polylineNearest(polyline, other);
    }
  } catch (const QRN::EXCEPTION::NotImplemented&) {
    constexpr int kSeedSamples = 64;
    seed = spiral.startPoint();
    double best = theirs.distance(Point2D(seed));
    for (int i = 1; i <= kSeedSamples; ++i) {
      const PointEllipsoidic2D q = spiral.evaluateAt(static_cast<double>(i) / kSeedSamples);
      const double d = theirs.distance(Point2D(q));
      if (d < best) {
        best = d;
        seed = q;
      }
    }
  }
  double t = 0.0;
  const Point2D candidate(spiral.nearestPoint(seed, t));
  Point2D refinedPartner;
  const Point2D result = mine.nearestPoint(extremal, partner, {candidate}, theirs, refinedPartner);
  onOther = spiralNormalised(refinedPartner);
  return spiralNormalised(result);
}

using SpiralPointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;

// The projections of the segment's ends, in the spiral's order; a and b get the
// segment ends that project onto the first and the second.
template <class Spiral>
SpiralPointPair spiralProjectSegment(const Spiral& spiral, const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                     PointEllipsoidic2D& b)
{
  double tStart = 0.0;
  double tEnd = 0.0;
  const PointEllipsoidic2D first = spiral.nearestPoint(segment.startPoint(), tStart);
  const PointEllipsoidic2D second = spiral.nearestPoint(segment.endPoint(), tEnd);
  if (tEnd < tStart) {
    a = segment.endPoint();
    b = segment.startPoint();
    return {second, first};
  }
  a = segment.startPoint();
  b = segment.endPoint();
  return {first, second};
}

// projectOnArcGeneric or projectOnSegmentGeneric, with the points normalised.
template <class Spiral, class Other, class Generic>
SpiralPointPair spiralProjectOn(const Spiral& spiral, const Other& other, PointEllipsoidic2D& a, PointEllipsoidic2D& b,
                                const Generic& generic)
{
  Point2D pa(a);
  Point2D pb(b);
  Point2D first;
  Point2D second;
  generic(Curve2D(spiral), Curve2D(other), pa, pb, first, second);
  a = spiralNormalised(pa);
  b = spiralNormalised(pb);
  return {spiralNormalised(first), spiralNormalised(second)};
}

template <class Spiral>
Curve2D spiralParallel(const Spiral& spiral, double distance)
{
  std::vector<PointEllipsoidic2D> offset;
  for (const Point2D& p : Curve2D(spiral).approxByPoints(spiral.getChordApproximationError(100))) {
    if (!p.isEllipsoidic())
      throw QRN::EXCEPTION::IncompatibleGeometry();
    offset.push_back(spiral.tangent(p.toEllipsoidic()).rotate(90.0).pointFromOrigin(distance));
  }
  return Curve2D(PolyLineEllipsoidic2D(offset));
}

template <class Spiral>
std::vector<SegmentEllipsoidic2D> spiralSegmentize(const Spiral& spiral, double maxError)
{
  const std::vector<QRNReal2D> points = spiral.approxBySegment(maxError);
  std::vector<SegmentEllipsoidic2D> out;
  for (std::size_t i = 1; i < points.size(); ++i)
    out.emplace_back(PointEllipsoidic2D(points[i - 1]), PointEllipsoidic2D(points[i]));
  return out;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
