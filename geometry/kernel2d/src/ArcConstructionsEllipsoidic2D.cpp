// The arc factories of the ellipsoidal metric that need no tangency search.

#include <ShapeKernel/ArcEllipsoidic2D.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "SegLocusRecord.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& centreDir, double radius, double sweepDegrees)
{
  return ArcEllipsoidic2D(centreDir, radius, sweepDegrees);
}

ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2, const PointEllipsoidic2D& p3)
{
  return ArcEllipsoidic2D(p1, p2, p3);
}

ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                         const PointEllipsoidic2D& end, bool clockWise)
{
  return ArcEllipsoidic2D(centre, start, end, clockWise);
}

ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end, double radius,
                         bool clockWise)
{
  return ArcEllipsoidic2D(start, end, radius, clockWise);
}

ArcEllipsoidic2D makeCircle(const PointEllipsoidic2D& centre, double radius, bool clockWise)
{
  return ArcEllipsoidic2D(centre, radius, clockWise);
}

// The line's origin is the centre. The constructor takes the line last here, which selects the
// full-circle overload instead of the one with a sweep.
ArcEllipsoidic2D makeCircle(const LineEllipsoidic2D& centreDir, double radius, bool clockWise)
{
  return ArcEllipsoidic2D(radius, clockWise, centreDir);
}

ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start, double sweepDegrees)
{
  // Through the line constructor, so that sweeps beyond a full turn are brought
  // back into range like every other sweep in degrees; the start azimuth is the
  // start's own, unwrapped.
  return ArcEllipsoidic2D(centre.lineTo(start), centre.distance(start), sweepDegrees);
}

// The arc leaves the tangent's origin along the tangent and stops at end. Its centre is the point
// of the normal at that origin which is equally far from the origin and from end.
ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& tangent, const PointEllipsoidic2D& end)
{
  const int side = tangent.getPointSide(end);
  // With end on the tangent itself no finite circle fits, so this case is refused before the
  // centre search.
  if (side == 0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The same normal, turned to the right, serves both sides; for an end on the left the centre
  // lies behind the normal's origin.
  const LineEllipsoidic2D normal = tangent.rotate(90.0);
  const EllipsoidicEngine::LLPoint c = EllipsoidicEngine::FindArcCenterOnLineFromPoint(
    EllipsoidicEngine::LLPoint(normal.origin().coord()), normal.azimuth() * M_PI / 180.0,
    EllipsoidicEngine::LLPoint(end.coord()));
  // The engine answers in radians, whereas points are built from degrees.
  const PointEllipsoidic2D centre(EllipsoidicEngine::wrapToRange(c.lon * 180.0 / M_PI, -180.0, 180.0),
                                  EllipsoidicEngine::checkLatitude(c.lat * 180.0 / M_PI));
  // Side 0 is excluded above, so side 1 gives a counter-clockwise arc and the other side a
  // clockwise one.
  return ArcEllipsoidic2D(centre, tangent.origin(), end, side != 1);
}

ArcEllipsoidic2D makeArcAtTangent(const LineEllipsoidic2D& tangent, double radius, double sweepDegrees)
{
  // A positive sweep runs clockwise and has its centre on the right. For a tangent heading north
  // with radius 1000 and sweep 90, the centre lies 1000 to the east and the arc starts on the
  // centre's west side.
  const LineEllipsoidic2D normal = tangent.rotate(sweepDegrees > 0.0 ? 90.0 : -90.0);
  const PointEllipsoidic2D centre = normal.pointFromOrigin(radius);
  // The direction back to the origin is computed afresh, because on an ellipsoid the azimuth
  // changes along a geodesic and adding 180 degrees would not be exact. A radius so small that
  // both points count as equal makes lineTo throw DegenerateGeometry.
  return ArcEllipsoidic2D(centre.lineTo(tangent.origin()), radius, sweepDegrees);
}

ArcEllipsoidic2D makeArc(const SegLocusEllipsoidic2D& first, const SegLocusEllipsoidic2D& second, double radius,
                         bool clockWise)
{
  namespace E = EllipsoidicEngine;
  const E::GeoLocus a = details::SegLocusRecord::of(first, SegLocusEllipsoidic2D::OpenAtBothEnds);
  const E::GeoLocus b = details::SegLocusRecord::of(second, SegLocusEllipsoidic2D::OpenAtBothEnds);
  E::LLPoint centre, t1, t2;
  // The engine takes the turning sense as -1 for clockwise and 1 for counter-clockwise. The arc
  // runs from the contact on the first locus to the contact on the second, so the order of the
  // arguments matters.
  if (!E::TangentArcToTwoLoci(a, b, radius, clockWise ? -1 : 1, centre, t1, t2))
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEllipsoidic2D(centre.toPointEllipsoidic2D(), t1.toPointEllipsoidic2D(), t2.toPointEllipsoidic2D(),
                          clockWise);
}

ArcEllipsoidic2D makeArcByLength(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                 const double& length)
{
  const double r = centre.distance(start);
  const LineEllipsoidic2D towardsStart = centre.lineTo(start);
  const bool clockWise = length >= 0.0;
  // Drifting on the clockwise circle: a negative length goes back, counter-clockwise.
  const PointEllipsoidic2D q = ArcEllipsoidic2D(r, true, towardsStart).driftTo(start, length);
  // A drift that ends on the start again gives the whole circle, since no sweep can be read from
  // two equal directions. A zero length also comes here and counts as clockwise.
  if (q.equals(start))
    return ArcEllipsoidic2D(r, clockWise, towardsStart);
  // The angle alone does not tell the short way from the long one, so the sign of length decides:
  // a clockwise arc with between = -90 gets a sweep of 270, and a counter-clockwise one with +90
  // gets -270.
  const double between = towardsStart.angleBetween(centre.lineTo(q));
  // A negative length turns counter-clockwise, as the planar factory does.
  if (clockWise)
    return ArcEllipsoidic2D(towardsStart, r, between <= 0.0 ? between + 360.0 : between);
  return ArcEllipsoidic2D(towardsStart, r, between >= 0.0 ? between - 360.0 : between);
}

}  // namespace ShapeKernel
}  // namespace QRN
