#pragma once
// The ellipsoidal spirals' nearest point towards another curve: a crossing when
// there is one; else the extremal pair, improved from the cached polyline's
// nearest point carried onto the spiral, kept only when strictly nearer.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include "EllipsoidicSpiralUnits.h"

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

// polylineCall gives the polyline's point nearest to the other curve; where the
// polyline lacks that pair, the spiral sample nearest to the other curve stands in.
template <class Spiral, class Other, class PolylineCall>
PointEllipsoidic2D spiralNearest(const Spiral& spiral, const Other& other,
                                 const std::vector<PointEllipsoidic2D>& crossings, const PolylineCall& polylineCall,
                                 PointEllipsoidic2D& onOther)
{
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
    seed = polylineCall();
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

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
