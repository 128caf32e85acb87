// The arc factories of the ellipsoidal metric and the arc's tangency
// constructions; the tangency lists come in fixed orders that callers index into.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "GeodesicPoints.h"
#include "SegLocusRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// Builds ellipsoidal arcs from points, lines and loci, and finds the points, segments and arcs
// tangent to an existing arc. Simple factories pass straight to a constructor; the others let the
// engine find a centre and touch points, then build the arc from these. Public azimuths and sweeps
// are in degrees and the engine works in radians, so values are converted on the way in and out. A
// positive sweep is clockwise, and a point side of 1 means left of the line. Factories whose
// search fails throw instead of returning an empty arc.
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

// The order (radius, sense, line) selects the circle constructor. In the (line, radius, sweep)
// order the bool could convert to a sweep of 0 or 1 degree.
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

// The centre is sought on the normal at the tangent's origin, equally far from that origin and the
// end, which makes the arc leave along the tangent.
ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& tangent, const PointEllipsoidic2D& end)
{
  const int side = tangent.getPointSide(end);
  // An end on the tangent line itself would need an infinite radius.
  if (side == 0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  const LineEllipsoidic2D normal = tangent.rotate(90.0);
  const EllipsoidicEngine::LLPoint c = EllipsoidicEngine::FindArcCenterOnLineFromPoint(
    EllipsoidicEngine::LLPoint(normal.origin().coord()), normal.azimuth() * M_PI / 180.0,
    EllipsoidicEngine::LLPoint(end.coord()));
  const PointEllipsoidic2D centre(EllipsoidicEngine::wrapToRange(c.lon * 180.0 / M_PI, -180.0, 180.0),
                                  EllipsoidicEngine::checkLatitude(c.lat * 180.0 / M_PI));
  // An end on the left (side 1) is reached by a counter-clockwise turn, one on the right by a
  // clockwise turn.
  return ArcEllipsoidic2D(centre, tangent.origin(), end, side != 1);
}

namespace {

namespace E = EllipsoidicEngine;
using details::geodesicRadians;

double factoryRadians(double degrees)
{
  return degrees * M_PI / 180.0;
}

// The engine's turning code: -1 clockwise (centre on the right), +1 otherwise.
int factoryTurning(bool clockWise)
{
  return clockWise ? -1 : 1;
}

// The circle tangent to `tangentLine` and touching the geodesic `normal` at its
// origin, its centre on `normal`: the engine searches along the bisector of the
// two lines' directions.
bool factoryCentreOnNormal(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second,
                           const LineEllipsoidic2D& normal, const LineEllipsoidic2D& tangentLine, E::LLPoint& centre,
                           E::LLPoint& touch)
{
  // The second line is reversed so that half the angle leads to the bisector through the corner
  // and the centre. With azimuths 90 and 180 the reversed line points to 0, the angle is -90 and
  // the bisector is 90 - 45 = 45; without the reversal it would be 135, square to the one wanted.
  const double between = first.angleBetween(second.rotate(180.0));
  const double bisector = first.azimuth() + between / 2.0;
  // The radius is only an output the engine requires; callers build the arc from the centre and
  // the touch points.
  double radius = 0.0;
  return E::FindCenterOnGeodesic(factoryRadians(bisector), geodesicRadians(normal.origin()),
                                 factoryRadians(normal.azimuth()), geodesicRadians(tangentLine.origin()),
                                 factoryRadians(tangentLine.azimuth()), centre, radius, touch);
}

}  // namespace

ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second, double radius,
                         bool clockWise)
{
  E::LLPoint centre, t1, t2;
  if (!E::TangentArcToTwoGeodesics(geodesicRadians(first.origin()), factoryRadians(first.azimuth()),
                                   geodesicRadians(second.origin()), factoryRadians(second.azimuth()), radius,
                                   factoryTurning(clockWise), centre, t1, t2))
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEllipsoidic2D(centre.toPointEllipsoidic2D(), t1.toPointEllipsoidic2D(), t2.toPointEllipsoidic2D(),
                          clockWise);
}

// The arc runs between the feet of the perpendiculars from the centre to the two lines, since a
// circle about that centre can touch a line only there.
ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second,
                         const PointEllipsoidic2D& centre)
{
  const PointEllipsoidic2D f1 = first.projectPoint(centre);
  const PointEllipsoidic2D f2 = second.projectPoint(centre);
  // The side of the second foot gives the sense: with the first line heading north and the foot to
  // its east, the side is -1 and the arc is clockwise. A foot on the first line gives no sense and
  // throws.
  const int side = first.getPointSide(f2);
  if (side == 0)
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEllipsoidic2D(centre, f1, f2, side == -1);
}

// The start is fixed at the first line's origin, so the centre lies on the normal there and the
// engine supplies the touch point on the second line. Turning from north to east, the first origin
// lies south of the second line, on its right, so the side is -1 and the arc is clockwise.
ArcEllipsoidic2D makeArcFromFirstOrigin(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second)
{
  E::LLPoint centre, touch;
  if (!factoryCentreOnNormal(first, second, first.rotate(90.0), second, centre, touch))
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEllipsoidic2D(centre.toPointEllipsoidic2D(), first.origin(), touch.toPointEllipsoidic2D(),
                          second.getPointSide(first.origin()) < 1);
}

// Mirrors makeArcFromFirstOrigin: the normal stands at the second origin, which becomes the end,
// and the touch point on the first line becomes the start. The lines keep their order in the call
// because the bisector is measured from the first.
ArcEllipsoidic2D makeArcToSecondOrigin(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second)
{
  E::LLPoint centre, touch;
  if (!factoryCentreOnNormal(first, second, second.rotate(90.0), first, centre, touch))
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEllipsoidic2D(centre.toPointEllipsoidic2D(), touch.toPointEllipsoidic2D(), second.origin(),
                          first.getPointSide(second.origin()) < 1);
}

// Ends the arc where its direction of travel is parallel to the line, using a full circle as a
// helper so that the tangency search does not depend on a sweep. A start closer to the centre than
// the tolerance throws.
ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start, bool clockWise,
                         const LineEllipsoidic2D& parallel)
{
  const double d = details::geodesicDistance(centre, start);
  if (d < ellipsoid.tol)
    throw QRN::EXCEPTION::InvalidGeometry();
  const ArcEllipsoidic2D circle(centre, d, clockWise);
  for (const PointEllipsoidic2D& p : circle.tangencyPointsOfParallel(parallel)) {
    // Travel along the line's direction, not against it.
    const double gap = EllipsoidicEngine::angleDifference(factoryRadians(circle.tangent(p).azimuth()),
                                                          factoryRadians(parallel.azimuth()));
    // The gap is already folded into [0, pi], so it needs no absolute value. On a clockwise circle
    // with a northward line, the western point heads north and is taken, while the eastern one
    // heads south and is passed over.
    if (gap < M_PI / 2.0)
      return ArcEllipsoidic2D(centre, start, p, clockWise);
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// The line is first moved to the foot of the point, from which the distance is measured. The sign
// of the radius selects the side, and the engine receives only magnitudes.
ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& line, const PointEllipsoidic2D& point, double distance,
                         double radius, bool clockWise)
{
  LineEllipsoidic2D moved = line.moveTo(line.projectPoint(point));
  bool left = radius > 0.0;
  // Reversing the line also swaps its sides, so the flag flips to keep the arc on the same ground
  // side. With distance -500 and radius 300, left becomes right of the reversed line, which is
  // still left of the original.
  if (distance < 0.0) {
    moved = moved.rotate(180.0);
    left = !left;
  }
  E::LLPoint centre, p1, p2;
  E::FindArcFromLinePointDistanceRadius(geodesicRadians(moved.origin()), factoryRadians(moved.azimuth()), left,
                                        geodesicRadians(point), std::fabs(distance), std::fabs(radius), clockWise,
                                        centre, p1, p2);
  return ArcEllipsoidic2D(centre.toPointEllipsoidic2D(), p1.toPointEllipsoidic2D(), p2.toPointEllipsoidic2D(),
                          clockWise);
}

// The centre lies to the right for a positive sweep and to the left otherwise. With a tangent
// heading north and a sweep of 45 the centre is due east, so the arc starts at the centre's west
// and turns clockwise, leaving northwards.
ArcEllipsoidic2D makeArcAtTangent(const LineEllipsoidic2D& tangent, double radius, double sweepDegrees)
{
  const LineEllipsoidic2D normal = tangent.rotate(sweepDegrees > 0.0 ? 90.0 : -90.0);
  const PointEllipsoidic2D centre = normal.pointFromOrigin(radius);
  return ArcEllipsoidic2D(centre.lineTo(tangent.origin()), radius, sweepDegrees);
}

ArcEllipsoidic2D makeArc(const SegLocusEllipsoidic2D& first, const SegLocusEllipsoidic2D& second, double radius,
                         bool clockWise)
{
  namespace E = EllipsoidicEngine;
  const E::GeoLocus a = details::SegLocusRecord::of(first, SegLocusEllipsoidic2D::OpenAtBothEnds);
  const E::GeoLocus b = details::SegLocusRecord::of(second, SegLocusEllipsoidic2D::OpenAtBothEnds);
  E::LLPoint centre, t1, t2;
  // The turning code matches factoryTurning, and the touch points on the first and second locus
  // become start and end in that order.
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
  // A zero length, or one of whole turns, ends at the start, where the angle could not tell a full
  // circle from nothing; the result is a full circle.
  if (q.equals(start))
    return ArcEllipsoidic2D(r, clockWise, towardsStart);
  // The signed angle is lifted by a turn when its sign disagrees with the length. Three quarters
  // of a clockwise turn measures -90 and becomes 270; lengths beyond one circumference lose their
  // whole turns.
  const double between = towardsStart.angleBetween(centre.lineTo(q));
  // A negative length turns counter-clockwise, as the planar factory does.
  if (clockWise)
    return ArcEllipsoidic2D(towardsStart, r, between <= 0.0 ? between + 360.0 : between);
  return ArcEllipsoidic2D(towardsStart, r, between >= 0.0 ? between - 360.0 : between);
}


// Tangencies. Engine points come back through LLPoint::toPointEllipsoidic2D
// (latitude checked, longitude wrapped into [-180, 180]).

namespace {

// Keeps the engine's order, because tangentTowardsPoint swaps entries by position.
std::vector<PointEllipsoidic2D> tangencyDegrees(const std::vector<E::LLPoint>& points)
{
  std::vector<PointEllipsoidic2D> out;
  out.reserve(points.size());
  for (const E::LLPoint& p : points)
    out.push_back(p.toPointEllipsoidic2D());
  return out;
}

// The angle between two azimuths in degrees, radians in [0, pi].
double tangencyFoldedGap(double azimuthDegrees, double otherDegrees)
{
  return E::angleDifference(azimuthDegrees * M_PI / 180.0, otherDegrees * M_PI / 180.0);
}

bool tangencyFinite(const E::LLPoint& p)
{
  return std::isfinite(p.lon) && std::isfinite(p.lat);
}

// [clockwise, counter-clockwise] per solution, flattened; with exactly two
// solutions the preferred one comes first.
std::vector<ArcEllipsoidic2D> tangencyFlattenPairs(
  std::vector<std::pair<ArcEllipsoidic2D, ArcEllipsoidic2D>>& pairs, std::size_t preferred)
{
  // Solution i fills entries 2i and 2i + 1. For solutions A and B with B preferred, the result is
  // B clockwise, B counter-clockwise, A clockwise, A counter-clockwise.
  if (pairs.size() == 2 && preferred == 1)
    std::swap(pairs[0], pairs[1]);
  std::vector<ArcEllipsoidic2D> arcs;
  for (const auto& pair : pairs) {
    arcs.push_back(pair.first);
    arcs.push_back(pair.second);
  }
  return arcs;
}

}  // namespace

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  std::vector<PointEllipsoidic2D> points =
    tangencyDegrees(E::PointToArcTangents(geodesicRadians(p), geodesicRadians(m_center), m_radius));
  // The engine sees only the centre and radius, so its order ignores the arc's sense; the swap
  // makes the order depend on it.
  if (points.size() == 2 && m_sweepAngle > 0.0)
    std::swap(points[0], points[1]);
  return points;
}

// Only the centre and radius enter the search, so a returned point may lie outside the arc's
// sweep.
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  const double azimuth = line.azimuth() * M_PI / 180.0;
  return tangencyDegrees(E::PointToArcTangentsParallel(azimuth, geodesicRadians(m_center), m_radius));
}

LineEllipsoidic2D ArcEllipsoidic2D::tangencyLineOfParallel(const LineEllipsoidic2D& line) const
{
  for (const PointEllipsoidic2D& p : tangencyPointsOfParallel(line)) {
    const LineEllipsoidic2D t = tangent(p);
    double d = E::wrapToRange(std::fabs(t.azimuth() - line.azimuth()), 0.0, 360.0);
    // Folds the difference so that north is no barrier: azimuths 355 and 5 differ by 350, which
    // becomes 10 and is accepted. The opposite tangent, near 180, is rejected.
    if (d > 180.0)
      d = 360.0 - d;
    if (d < 15.0)
      return t;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

SegmentEllipsoidic2D ArcEllipsoidic2D::tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line,
                                                                   double angleDegrees) const
{
  const double angle = angleDegrees * M_PI / 180.0;
  for (const E::TgSegAtFixAng& record : E::PointsToArcTangentsAtFixedAngle(
         geodesicRadians(line.origin()), line.azimuth() * M_PI / 180.0, geodesicRadians(m_center), m_radius, angle)) {
    const PointEllipsoidic2D b = record.linePoint.toPointEllipsoidic2D();
    const PointEllipsoidic2D a = record.arcPoint.toPointEllipsoidic2D();
    // Coincident points define no direction for the checks below.
    if (a.equals(b))
      continue;
    // Leaving the arc forwards.
    if (tangencyFoldedGap(LineEllipsoidic2D(a, b).azimuth(), tangent(a).azimuth()) > M_PI / 2.0)
      continue;
    double distance = 0.0, azimuthAtA = 0.0, azimuthAtB = 0.0;
    E::Inverse(geodesicRadians(a), geodesicRadians(b), distance, azimuthAtA, azimuthAtB);
    // The meeting angle against the wanted one, both radians: the bound is a
    // quarter of pi, not that many degrees.
    const double meeting = E::angleDifference(azimuthAtB, line.moveTo(b).azimuth() * M_PI / 180.0);
    // The line is moved to b so that both azimuths are taken at the same place. For a wanted 45
    // degrees, a meeting angle of 80 passes (0.61 < 0.79) and one of 100 does not. The first
    // record that passes is returned.
    if (std::fabs(meeting - angle) < M_PI / 4.0)
      return SegmentEllipsoidic2D(a, b);
  }
  throw QRN::EXCEPTION::DegenerateGeometry();
}

std::vector<SegmentEllipsoidic2D> ArcEllipsoidic2D::tangencySegmentsTowardsArc(const ArcEllipsoidic2D& other) const
{
  std::vector<SegmentEllipsoidic2D> segments;
  for (const E::TgBetArcs& record :
       E::TangentsBetweenArcs(geodesicRadians(m_center), m_radius, geodesicRadians(other.m_center), other.m_radius)) {
    // Must come before the conversion to points, which checks the latitude.
    if (!tangencyFinite(record.firstPoint) || !tangencyFinite(record.secondPoint))
      continue;
    const PointEllipsoidic2D a = record.firstPoint.toPointEllipsoidic2D();
    const PointEllipsoidic2D b = record.secondPoint.toPointEllipsoidic2D();
    const double dA = std::fabs(E::wrapTo180(LineEllipsoidic2D(a, b).azimuth() - tangent(a).azimuth()));
    const double dB = std::fabs(E::wrapTo180(LineEllipsoidic2D(b, a).azimuth() - other.tangent(b).azimuth()));
    // Here a to b follows this arc's travel and, as b to a opposes the other's tangent, joins the
    // other arc forwards too. Such outbound segments go to the front and returning ones, from the
    // other arc to this, to the back; mixed cases are dropped.
    if (dA < 1.0 && dB > 179.0)
      segments.insert(segments.begin(), SegmentEllipsoidic2D(a, b));
    else if (dB < 1.0 && dA > 179.0)
      segments.push_back(SegmentEllipsoidic2D(b, a));
  }
  removeDuplicateSegments(segments);
  return segments;
}

std::vector<ArcEllipsoidic2D> ArcEllipsoidic2D::tangencyArcsTowardsArc(const ArcEllipsoidic2D& other,
                                                                       double radius) const
{
  const LineEllipsoidic2D axis = m_center.lineTo(other.m_center);
  std::vector<std::pair<ArcEllipsoidic2D, ArcEllipsoidic2D>> pairs;
  std::size_t left = 0;
  for (const E::ArcTgArcs& record : E::TangentArcBetweenTwoArcs(geodesicRadians(m_center), m_radius,
                                                                geodesicRadians(other.m_center), other.m_radius,
                                                                std::fabs(radius))) {
    const PointEllipsoidic2D t1 = pointAtAzimuth(record.firstAzimuth);
    const PointEllipsoidic2D t2 = other.pointAtAzimuth(record.secondAzimuth);
    const int side = axis.getPointSide(record.center.toPointEllipsoidic2D());
    // Remembers the solution whose centre is left of the axis between the arcs, so that its pair
    // comes first.
    if (side == 1)
      left = pairs.size();
    // The sign tells the constructor which side the centre is on: radius 500 becomes -500 for a
    // centre on the left and stays 500 on the right.
    const double signedRadius = -side * radius;
    pairs.emplace_back(ArcEllipsoidic2D(t1, t2, signedRadius, true), ArcEllipsoidic2D(t1, t2, signedRadius, false));
  }
  return tangencyFlattenPairs(pairs, left);
}

std::vector<ArcEllipsoidic2D> ArcEllipsoidic2D::externalArcsTowardsArc(const ArcEllipsoidic2D& other,
                                                                       double radius) const
{
  // The new circle encloses both arcs, so its centre lies at the radius minus each arc's own. For
  // radius 1000 and arcs of 200 and 300, it is where circles of 800 and 700 cross.
  const ArcEllipsoidic2D aboutThis(m_center, radius - m_radius, m_sweepAngle >= 0.0);
  const ArcEllipsoidic2D aboutOther(other.m_center, radius - other.m_radius, other.m_sweepAngle >= 0.0);
  const LineEllipsoidic2D axis = m_center.lineTo(other.m_center);
  // The touch point: where the ray from k through the arc's centre leaves the arc.
  const auto touch = [radius](const ArcEllipsoidic2D& arc, const PointEllipsoidic2D& k) {
    // The line from k crosses the 200 circle at 600 and at 1000; only the far crossing matches the
    // radius and is the touch point.
    for (const PointEllipsoidic2D& p : arc.intersectLine(k.lineTo(arc.m_center)))
      if (std::fabs(details::geodesicDistance(k, p) - radius) < ellipsoid.tol)
        return p;
    throw QRN::EXCEPTION::GeometricException(L"ArcEllipsoidic2D::externalArcsTowardsArc failed");
  };
  std::vector<std::pair<ArcEllipsoidic2D, ArcEllipsoidic2D>> pairs;
  std::size_t left = 0;
  for (const PointEllipsoidic2D& k : aboutThis.intersectArc(aboutOther, false)) {
    if (axis.getPointSide(k) == 1)
      left = pairs.size();
    const PointEllipsoidic2D t1 = touch(*this, k);
    const PointEllipsoidic2D t2 = touch(other, k);
    pairs.emplace_back(ArcEllipsoidic2D(k, t1, t2, true), ArcEllipsoidic2D(k, t1, t2, false));
  }
  return tangencyFlattenPairs(pairs, left);
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::arcTangentTowardsPoint(const PointEllipsoidic2D& p,
                                                                         double radius) const
{
  const std::vector<E::ArcTowPt> records =
    E::ArcTangentTowardsPoint(geodesicRadians(m_center), m_radius, geodesicRadians(p), radius);
  // One entry per record: a single solution cannot go to an entry 1 that does not exist.
  std::vector<PointEllipsoidic2D> points(records.size(), PointEllipsoidic2D(0.0, 0.0));
  for (const E::ArcTowPt& record : records) {
    const PointEllipsoidic2D t = pointAtAzimuth(record.azimuth);
    const PointEllipsoidic2D k = record.center.toPointEllipsoidic2D();
    const double between = LineEllipsoidic2D(k, t).angleBetween(LineEllipsoidic2D(k, p));
    // Seen from the new centre, the sign of the angle from the touch point to p selects the entry,
    // with the rule reversed by the arc's sense. An angle of 40 goes to entry 1 on a clockwise arc
    // and to entry 0 otherwise.
    const bool second = m_sweepAngle > 0.0 ? between >= 0.0 : between < 0.0;
    points[second ? std::min<std::size_t>(1, points.size() - 1) : 0] = t;
  }
  return points;
}

}  // namespace ShapeKernel
}  // namespace QRN
