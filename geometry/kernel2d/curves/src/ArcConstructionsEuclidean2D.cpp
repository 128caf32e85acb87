// The planar arc factories that build arcs from lines and points, and the arc's
// tangency constructions. The orders of the tangency lists are fixed: callers
// pick entries by index.

#include <ShapeKernel/ArcEuclidean2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include "CurveSupport.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

double arcBuildDot(const QRNReal2D& a, const QRNReal2D& b)
{
  // The result is the length of a along b when b has unit length, and its sign tells whether the
  // two point the same way. The factories below use it both as a signed distance and as a
  // direction test.
  return a.x * b.x + a.y * b.y;
}

double arcBuildCross(const QRNReal2D& a, const QRNReal2D& b)
{
  // Positive when b points to the left of a: (1, 0) with (0, 1) gives 1. With a unit vector a the
  // size is the perpendicular distance of b's tip from a, which is why callers compare it with a
  // length tolerance.
  return a.x * b.y - a.y * b.x;
}

// Right-hand and left-hand normals of a direction.
QRNReal2D arcBuildRight(const QRNReal2D& d)
{
  // A direction due north, (0, 1), gives (1, 0), due east.
  return QRNReal2D(d.y, -d.x);
}
QRNReal2D arcBuildLeft(const QRNReal2D& d)
{
  return QRNReal2D(-d.y, d.x);
}

// The one meeting point of two lines; `failure` otherwise.
template <class Failure>
PointEuclidean2D arcBuildMeet(const LineEuclidean2D& a, const LineEuclidean2D& b)
{
  const std::vector<PointEuclidean2D> x = intersect(a, b);
  // Parallel lines have no single meeting point. The exception type is a template argument so that
  // each factory can report the case as invalid or as degenerate.
  if (x.size() != 1)
    throw Failure();
  return x.front();
}

PointEuclidean2D arcBuildMove(const PointEuclidean2D& p, const QRNReal2D& d, double s)
{
  // s is a distance only if d has unit length. A negative s moves the point backwards along d.
  return PointEuclidean2D(p.coord() + d * s);
}

// Side of p relative to a line, with a tie going to `tie`.
int arcBuildSide(const LineEuclidean2D& line, const PointEuclidean2D& p, int tie)
{
  const int s = line.getPointSide(p);
  return s == 0 ? tie : s;
}

// Two lines are anti-parallel when their azimuths differ by 180 degrees; the
// difference is folded so that 359.9999 and 0 count as one direction.
bool arcBuildAntiParallel(const LineEuclidean2D& a, const LineEuclidean2D& b)
{
  // For azimuths 10 and 190 this is 10 - 370 = -360, which the folding below brings to 0, so the
  // lines count as anti-parallel. Azimuths 10 and 10 leave 180 and fail the test.
  double d = a.azimuth() - (b.azimuth() + 180.0);
  d = dropWholeTurns(d, 360.0);
  while (d > 180.0)
    d -= 360.0;
  while (d <= -180.0)
    d += 360.0;
  return std::fabs(d) < tolerance;
}

// The first of `centres` on the left of `axis` first; ties keep the order.
template <class T>
void arcBuildLeftPairFirst(std::vector<T>& items, const std::vector<PointEuclidean2D>& centres,
                           const LineEuclidean2D& axis)
{
  // The items must hold two entries per centre, in the order of the centres. Both entries of a
  // centre move together, so within each pair the clockwise arc stays ahead of the anticlockwise
  // one. With fewer than two centres nothing moves.
  if (centres.size() == 2 && axis.getPointSide(centres[0]) != 1 && axis.getPointSide(centres[1]) == 1) {
    std::swap(items[0], items[2]);
    std::swap(items[1], items[3]);
  }
}

}  // namespace

// Compares each segment with those already kept, so the first of equal segments survives and the
// remaining order is unchanged, which matters to callers that pick by index. The cost grows with
// the square of the count, which suits the short lists built here.
void removeDuplicateSegments(std::vector<SegmentEuclidean2D>& segments)
{
  std::vector<SegmentEuclidean2D> kept;
  for (const SegmentEuclidean2D& s : segments) {
    bool seen = false;
    for (const SegmentEuclidean2D& k : kept)
      seen = seen || details::curvesEqual(k, s);
    if (!seen)
      kept.push_back(s);
  }
  segments.swap(kept);
}

void removeDuplicateSegments(std::vector<SegmentEllipsoidic2D>& segments)
{
  std::vector<SegmentEllipsoidic2D> kept;
  for (const SegmentEllipsoidic2D& s : segments) {
    bool seen = false;
    for (const SegmentEllipsoidic2D& k : kept)
      seen = seen || details::curvesEqual(k, s);
    if (!seen)
      kept.push_back(s);
  }
  segments.swap(kept);
}

// The line starts at the centre and points at the start of the arc; it is not the tangent. For an
// arc that leaves along a line, see makeArcAtTangent.
ArcEuclidean2D makeArc(const LineEuclidean2D& line, double radius, double sweepDegrees)
{
  return ArcEuclidean2D(line, radius, sweepDegrees);
}

ArcEuclidean2D makeArc(const PointEuclidean2D& start, const PointEuclidean2D& middle, const PointEuclidean2D& end)
{
  return ArcEuclidean2D(start, middle, end);
}

ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start, const PointEuclidean2D& end,
                       bool clockWise)
{
  return ArcEuclidean2D(center, start, end, clockWise);
}

// The sign of the radius selects the side on which the centre lies, while clockWise selects the
// direction of travel. The two are independent, so the same ends and size allow four different
// arcs.
ArcEuclidean2D makeArc(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius, bool clockWise)
{
  return ArcEuclidean2D(p1, p2, signedRadius, clockWise);
}

ArcEuclidean2D makeCircle(const PointEuclidean2D& center, double radius, bool clockWise)
{
  return ArcEuclidean2D(center, radius, clockWise);
}

ArcEuclidean2D makeCircle(const LineEuclidean2D& line, double radius, bool clockWise)
{
  // The changed argument order picks the circle constructor. In the order line, radius, clockWise
  // the bool could convert to a double and be read as a sweep of 1 or 0 degrees.
  return ArcEuclidean2D(radius, clockWise, line);
}

ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start, double sweepDegrees)
{
  const double r = start.distance(center);
  // With the start on the centre there is no direction from which to take the start azimuth.
  if (r < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  // The polar angle runs anticlockwise from east and the azimuth clockwise from north, hence 90
  // minus the angle. A start due east has polar angle 0 and azimuth 90; a start due north has 90
  // and 0.
  const double f = polarAngleOf(start.coord() - center.coord());
  return ArcEuclidean2D(LineEuclidean2D(center, 90.0 - f * 180.0 / M_PI), r, sweepDegrees);
}

ArcEuclidean2D makeArcByLength(const PointEuclidean2D& center, const PointEuclidean2D& start, const double& length)
{
  const double r = center.distance(start);
  // Checked here as well because the division by r happens before makeArc makes its own check.
  if (r < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  // Length over radius is the sweep in radians. With r = 2 and a length of pi the sweep is pi / 2,
  // or 90 degrees. A negative length gives a negative, that is anticlockwise, sweep.
  return makeArc(center, start, length / r * 180.0 / M_PI);
}

// The line touches the arc at its start and gives the direction of travel there. The centre lies
// one radius to the right for a clockwise sweep and to the left otherwise. From (0, 0) heading
// north with radius 5 and sweep 90, the centre is (5, 0) and the arc ends at (5, 5).
ArcEuclidean2D makeArcAtTangent(const LineEuclidean2D& line, double radius, double sweepDegrees)
{
  const QRNReal2D d = line.direction();
  const QRNReal2D n = sweepDegrees > 0.0 ? arcBuildRight(d) : arcBuildLeft(d);
  const PointEuclidean2D centre = arcBuildMove(line.origin(), n, radius);
  return ArcEuclidean2D(centre.lineTo(line.origin()), radius, sweepDegrees);
}

// The arc leaves the line's origin along the line and ends at the given point. Its centre is where
// the normal at the origin meets the perpendicular bisector of the chord. From (0, 0) heading
// north to (4, 4) the two meet at (4, 0); the end lies on the right, so the arc is clockwise.
ArcEuclidean2D makeArc(const LineEuclidean2D& line, const PointEuclidean2D& end)
{
  const double c = arcBuildCross(line.direction(), end.coord() - line.origin().coord());
  // An end on the line itself makes the normal and the bisector parallel, and no circle of finite
  // radius fits.
  if (std::fabs(c) < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  const PointEuclidean2D mid((line.origin().coord() + end.coord()) * 0.5);
  const LineEuclidean2D bisector = mid.lineTo(end).rotate(90.0);
  const PointEuclidean2D centre = arcBuildMeet<QRN::EXCEPTION::DegenerateGeometry>(line.rotate(90.0), bisector);
  return ArcEuclidean2D(centre, line.origin(), end, !(c > 0.0));
}

// Rounds the corner of two lines: the arc starts on l1, ends on l2 and follows both directions.
// Parallel lines have no corner and are refused by the first step.
ArcEuclidean2D makeArc(const LineEuclidean2D& l1, const LineEuclidean2D& l2, double radius, bool clockWise)
{
  const PointEuclidean2D v = arcBuildMeet<QRN::EXCEPTION::InvalidGeometry>(l1, l2);
  const double theta = std::fabs(l1.angleBetween(l2)) * M_PI / 180.0;
  // The distance from the corner to each contact point. Lines at 90 degrees with radius 10 give 10
  // / tan(45 degrees) = 10.
  const double d = radius / std::tan((M_PI - theta) / 2.0);
  const QRNReal2D d1 = l1.direction();
  const QRNReal2D d2 = l2.direction();
  PointEuclidean2D t1 = arcBuildMove(v, d1, -d);
  PointEuclidean2D t2 = arcBuildMove(v, d2, d);
  const int s = l1.moveTo(t1).getPointSide(t2);
  // The first choice touches l1 before the corner and l2 after it, the short way round. If that
  // turns against the requested sense, the contacts move to the other side of the corner. With l1
  // north, l2 east and an anticlockwise arc this gives a 270 degree loop that still leaves along
  // l1 and arrives along l2.
  if ((clockWise && s > 0) || (!clockWise && s < 0)) {
    t1 = arcBuildMove(v, d1, d);
    t2 = arcBuildMove(v, d2, -d);
  }
  const LineEuclidean2D n1 = l1.moveTo(t1).rotate(90.0);
  const LineEuclidean2D n2 = l2.moveTo(t2).rotate(90.0);
  const PointEuclidean2D centre = arcBuildMeet<QRN::EXCEPTION::InvalidGeometry>(n1, n2);
  return ArcEuclidean2D(centre, t1, t2, clockWise);
}

ArcEuclidean2D makeArc(const SegLocusEuclidean2D& s1, const SegLocusEuclidean2D& s2, double radius, bool clockWise)
{
  // The loci are read through their handles: only their end points count here.
  const Curve2D h1(s1);
  const Curve2D h2(s2);
  // Each locus is replaced by the straight line from its start to its end. The order of the ends
  // matters, because the corner arc follows the directions of the lines.
  const LineEuclidean2D l1(h1.startPoint().toEuclidean(), h1.endPoint().toEuclidean());
  const LineEuclidean2D l2(h2.startPoint().toEuclidean(), h2.endPoint().toEuclidean());
  return makeArc(l1, l2, radius, clockWise);
}

// The arc runs between the feet of the perpendiculars from the centre, starting on l1. It turns
// anticlockwise if the foot on l2 lies to the left of l1 and clockwise if it lies to the right; a
// foot on l1 itself leaves the sense undecided and is refused.
ArcEuclidean2D makeArc(const LineEuclidean2D& l1, const LineEuclidean2D& l2, const PointEuclidean2D& center)
{
  const PointEuclidean2D f1 = l1.projectPoint(center);
  const PointEuclidean2D f2 = l2.projectPoint(center);
  const double m = arcBuildCross(l1.direction(), f2.coord() - l1.origin().coord());
  if (std::fabs(m) < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  return ArcEuclidean2D(center, f1, f2, !(m > 0.0));
}

// Starts at the origin of l1, tangent to it, and ends tangent to l2 at a point that follows from
// the construction; the radius is a result, not an input. Tangent lengths from the meeting point
// are equal, so the end lies as far from it as the origin does.
ArcEuclidean2D makeArcFromFirstOrigin(const LineEuclidean2D& l1, const LineEuclidean2D& l2)
{
  const PointEuclidean2D o1 = l1.origin();
  const std::vector<PointEuclidean2D> meet = intersect(l1, l2);
  if (meet.empty()) {
    double s = 0.0;
    // Parallel lines can be joined only by a half circle, which needs opposite directions and a
    // gap between them. With l1 north through (0, 0) and l2 south along x = 6 the arc runs
    // clockwise from (0, 0) to (6, 0) about (3, 0).
    if (!arcBuildAntiParallel(l1, l2) || isOnLineEuclidean(l1, l2.origin(), s))
      throw QRN::EXCEPTION::InvalidGeometry();
    const PointEuclidean2D i = arcBuildMeet<QRN::EXCEPTION::InvalidGeometry>(l1.rotate(90.0), l2);
    const PointEuclidean2D mid((o1.coord() + i.coord()) * 0.5);
    return ArcEuclidean2D(mid, o1, i, l1.getPointSide(i) != 1);
  }
  const PointEuclidean2D v = meet.front();
  // Signed distance from the origin to the meeting point, positive if that point lies ahead. The
  // sign turns the rays a and b so that a points from the meeting point to the start and b to the
  // end of the arc.
  const double d = arcBuildDot(v.coord() - o1.coord(), l1.direction());
  const LineEuclidean2D a = d > 0.0 ? LineEuclidean2D(v, l1.azimuth() + 180.0) : LineEuclidean2D(v, l1.azimuth());
  const LineEuclidean2D b = d > 0.0 ? LineEuclidean2D(v, l2.azimuth()) : LineEuclidean2D(v, l2.azimuth() + 180.0);
  const double h = a.angleBetween(b) / 2.0;
  const LineEuclidean2D bisector = a.rotate(h);
  // The centre lies on the bisector of the two rays. With l1 north from (0, 0) and l2 east through
  // (0, 10), h is 45 degrees in size, the distance is 10 / cos(45) = 14.14 and the centre is (10,
  // 0).
  const PointEuclidean2D centre = arcBuildMove(v, bisector.direction(), std::fabs(d) / cosDeg(h));
  const PointEuclidean2D t2 = arcBuildMove(v, l2.direction(), d);
  const int u = l2.moveTo(t2).getPointSide(o1);
  return ArcEuclidean2D(centre, o1, t2, u != 1);
}

// The counterpart of makeArcFromFirstOrigin: here the end is fixed at the origin of l2 and the
// start on l1 is computed.
ArcEuclidean2D makeArcToSecondOrigin(const LineEuclidean2D& l1, const LineEuclidean2D& l2)
{
  const PointEuclidean2D o2 = l2.origin();
  const std::vector<PointEuclidean2D> meet = intersect(l1, l2);
  if (meet.empty()) {
    double s = 0.0;
    if (!arcBuildAntiParallel(l2, l1) || isOnLineEuclidean(l2, l1.origin(), s))
      throw QRN::EXCEPTION::InvalidGeometry();
    const PointEuclidean2D i = arcBuildMeet<QRN::EXCEPTION::InvalidGeometry>(l2.rotate(90.0), l1);
    const PointEuclidean2D mid((o2.coord() + i.coord()) * 0.5);
    return ArcEuclidean2D(mid, i, o2, l2.getPointSide(i) != 1);
  }
  const PointEuclidean2D v = meet.front();
  // Negative when the end lies beyond the meeting point, and t1 then falls before that point on
  // l1. With l1 north along x = 0 and l2 east from (10, 10), d is -10, the arc starts at (0, 0)
  // and its centre is (10, 0).
  const double d = arcBuildDot(v.coord() - o2.coord(), l2.direction());
  const LineEuclidean2D a = d < 0.0 ? LineEuclidean2D(v, l2.azimuth()) : LineEuclidean2D(v, l2.azimuth() + 180.0);
  const LineEuclidean2D b = d < 0.0 ? LineEuclidean2D(v, l1.azimuth() + 180.0) : LineEuclidean2D(v, l1.azimuth());
  const double h = a.angleBetween(b) / 2.0;
  const LineEuclidean2D bisector = a.rotate(h);
  const PointEuclidean2D centre = arcBuildMove(v, bisector.direction(), std::fabs(d) / cosDeg(h));
  const PointEuclidean2D t1 = arcBuildMove(v, l1.direction(), d);
  const int u = l1.moveTo(t1).getPointSide(o2);
  return ArcEuclidean2D(centre, t1, o2, u != 1);
}

// The arc runs from the start until its travel points along the given direction. Clockwise about
// (0, 0) and heading south, it ends at the easternmost point.
ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start, bool clockWise,
                       const LineEuclidean2D& direction)
{
  const double d = center.distance(start);
  if (d < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  const ArcEuclidean2D k(center, d, clockWise);
  for (const PointEuclidean2D& p : k.tangencyPointsOfParallel(direction)) {
    // The circle is parallel to the direction at two opposite points, and it travels with the
    // direction at one and against it at the other. The sign of the dot product picks the first
    // kind.
    if (arcBuildDot(k.tangent(p).direction(), direction.direction()) > 0.0)
      return ArcEuclidean2D(center, start, p, clockWise);
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// The arc has radius |d|, ends tangent to the line and starts where a tangent of length |a| from p
// touches its circle. A positive d puts the centre to the right of the line; the sign of a says
// whether it lies ahead of the foot of p or behind it.
ArcEuclidean2D makeArc(const LineEuclidean2D& line, const PointEuclidean2D& p, double a, double d, bool clockWise)
{
  const QRNReal2D dir = line.direction();
  const PointEuclidean2D f = line.projectPoint(p);
  const PointEuclidean2D g = arcBuildMove(f, arcBuildRight(dir), d);
  const double e = p.distance(g);
  const double sigma = a < 0.0 ? -1.0 : 1.0;
  // Chosen so that the squared distance from p to the centre is d * d + a * a, which makes the two
  // circles below cross at right angles. With d = 3, a = 2 and p one unit to the right of the
  // line, e is 2, the radicand 9 and the centre 3 further along; 9 + 4 = 13 = 3 * 3 + 2 * 2.
  const double radicand = d * d + a * a - e * e;
  // No centre on the parallel sees p at the right distance.
  if (radicand < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  const PointEuclidean2D q = arcBuildMove(g, dir, sigma * std::sqrt(radicand));
  const PointEuclidean2D t = line.projectPoint(q);
  const ArcEuclidean2D k1(q, std::fabs(d), clockWise);
  const ArcEuclidean2D k2(p, std::fabs(a), clockWise);
  std::vector<PointEuclidean2D> cuts = k1.intersectArc(k2, false);
  cuts.push_back(t);
  // The circle is cut at its crossings with k2 and at t. The piece that ends at t is the wanted
  // one in the requested sense of travel.
  for (const ArcEuclidean2D& piece : k1.split(cuts)) {
    if (piece.endPoint().equals(t))
      return piece;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

std::vector<PointEuclidean2D> ArcEuclidean2D::tangentTowardsPoint(const PointEuclidean2D& p) const
{
  const QRNReal2D v = p.coord() - m_center.coord();
  const double a = v.norm();
  if (a > m_radius + tolerance) {
    // The angle at the centre between p and a contact point. With radius 3 and p at distance 5 it
    // is acos(0.6), about 53.13 degrees. The points lie on the full circle; the sweep is not
    // consulted.
    const double c = EllipsoidicEngine::safeAcos(m_radius / a);
    const QRNReal2D w = v * (m_radius / a);
    const PointEuclidean2D plus(m_center.coord() + rotateVector(w, c));
    const PointEuclidean2D minus(m_center.coord() + rotateVector(w, -c));
    // The order changes with the sense of travel, so an index has the same meaning relative to
    // travel on clockwise and anticlockwise arcs.
    if (m_sweepRad > 0.0)
      return {minus, plus};
    return {plus, minus};
  }
  // A point on the circle within the tolerance is its own contact point. A point further inside
  // has no tangent, and the list is empty.
  if (a > m_radius - tolerance)
    return {p};
  return {};
}

std::vector<PointEuclidean2D> ArcEuclidean2D::tangencyPointsOfParallel(const LineEuclidean2D& line) const
{
  const QRNReal2D d = line.direction();
  const QRNReal2D n = m_sweepRad > 0.0 ? arcBuildRight(d) : arcBuildLeft(d);
  // At the first point the travel opposes the line, at the second it follows it. For a clockwise
  // arc and a line heading north these are the east and the west point of the circle.
  return {arcBuildMove(m_center, n, m_radius), arcBuildMove(m_center, n, -m_radius)};
}

LineEuclidean2D ArcEuclidean2D::tangencyLineOfParallel(const LineEuclidean2D& line) const
{
  for (const PointEuclidean2D& p : tangencyPointsOfParallel(line)) {
    const LineEuclidean2D t = tangent(p);
    if (arcBuildDot(t.direction(), line.direction()) > 0.0)
      return t;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

SegmentEuclidean2D ArcEuclidean2D::tangencySegmentAtFixedAngle(const LineEuclidean2D& line, double angleDegrees) const
{
  // A line can be met at the given angle from either side, so both turned directions are tried,
  // the positive one first, and the first segment that passes the tests is returned.
  const LineEuclidean2D turned[2] = {line.rotate(angleDegrees), line.rotate(-angleDegrees)};
  for (const LineEuclidean2D& li : turned) {
    const std::vector<PointEuclidean2D> candidates = tangencyPointsOfParallel(li);
    if (candidates.size() != 2)
      throw QRN::EXCEPTION::InvalidGeometry();
    for (const PointEuclidean2D& p : candidates) {
      // If the turned line is parallel to the given one, as with an angle of 0, they do not meet
      // and the exception ends the whole search.
      const PointEuclidean2D i = arcBuildMeet<QRN::EXCEPTION::DegenerateGeometry>(li.moveTo(p), line);
      const QRNReal2D towards = (i.coord() - p.coord()).normalized();
      // The segment must leave the arc in its direction of travel and meet the line at no more
      // than the requested angle. For 30 degrees the heading at 30 passes, while its reverse at
      // 150 is rejected.
      if (arcBuildDot(tangent(p).direction(), towards) >= 0.0 &&
          std::fabs(signedAngleBetween(line.direction(), towards)) - std::fabs(angleDegrees) * M_PI / 180.0 <
            tolerance)
        return SegmentEuclidean2D(p, i);
    }
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// Arcs of the same sense are joined by the outer common tangents, arcs of opposite sense by the
// inner ones. The first segment runs from this arc to the other, the second back from the other to
// this one.
std::vector<SegmentEuclidean2D> ArcEuclidean2D::tangencySegmentsTowardsArc(const ArcEuclidean2D& other) const
{
  const PointEuclidean2D& c1 = m_center;
  const PointEuclidean2D& c2 = other.m_center;
  const double r1 = m_radius;
  const double r2 = other.m_radius;
  const LineEuclidean2D l12(c1, c2);
  const LineEuclidean2D l21(c2, c1);
  const bool sameSense = (m_sweepRad > 0.0) == (other.m_sweepRad > 0.0);
  std::vector<PointEuclidean2D> t1;
  std::vector<PointEuclidean2D> t2;
  // Outer tangents of equal circles are parallel to the line of centres and have no common point
  // on it, so the contacts are set off directly along the normal.
  if (sameSense && std::fabs(r1 - r2) < tolerance) {
    const QRNReal2D d = l12.direction();
    const QRNReal2D n = m_sweepRad > 0.0 ? arcBuildRight(d) : arcBuildLeft(d);
    t1 = {arcBuildMove(c1, n, r1), arcBuildMove(c1, n, -r1)};
    t2 = {arcBuildMove(c2, n, r2), arcBuildMove(c2, n, -r2)};
  } else {
    // The construction points sit on the normal of the centre line, so they
    // never fall on it whatever its direction.
    const QRNReal2D u = arcBuildLeft(l12.direction());
    const PointEuclidean2D x1 = arcBuildMove(c1, u, r1);
    const PointEuclidean2D y2 = arcBuildMove(c2, u, sameSense ? r2 : -r2);
    if (x1.equals(y2))
      throw QRN::EXCEPTION::InvalidGeometry();
    // The common tangents meet on the line of centres at h, found by similar triangles. With radii
    // 3 and 1 and centres 8 apart, h lies 12 from the first centre for the outer tangents and 6
    // for the inner ones.
    const PointEuclidean2D h = arcBuildMeet<QRN::EXCEPTION::InvalidGeometry>(l12, LineEuclidean2D(x1, y2));
    const auto thales = [&h](const PointEuclidean2D& c) {
      const PointEuclidean2D mid((c.coord() + h.coord()) * 0.5);
      return ArcEuclidean2D(mid, mid.distance(c), false);
    };
    // A circle with the centre and h as diameter sees that diameter under a right angle from each
    // of its points, so its crossings with the arc's circle are the contact points. Fewer than two
    // crossings mean that no such pair of tangents exists.
    t1 = ArcEuclidean2D(c1, r1, false).intersectArc(thales(c1), false);
    t2 = ArcEuclidean2D(c2, r2, false).intersectArc(thales(c2), false);
    if (t1.size() != 2 || t2.size() != 2)
      throw QRN::EXCEPTION::InvalidGeometry();
    // The intersection order is not relied on: the points are sorted by their side of the line of
    // centres, so that both lists pair up. The second line runs backwards, hence the opposite sign
    // for the other arc.
    const int want1 = m_sweepRad > 0.0 ? -1 : 1;
    if (l12.getPointSide(t1[0]) != want1 && l12.getPointSide(t1[1]) == want1)
      std::swap(t1[0], t1[1]);
    const int want2 = other.m_sweepRad > 0.0 ? 1 : -1;
    if (l21.getPointSide(t2[0]) != want2 && l21.getPointSide(t2[1]) == want2)
      std::swap(t2[0], t2[1]);
  }
  std::vector<SegmentEuclidean2D> segments = {SegmentEuclidean2D(t1[0], t2[0]), SegmentEuclidean2D(t2[1], t1[1])};
  removeDuplicateSegments(segments);
  return segments;
}

// Arcs of radius x that touch both circles from outside have their centres at x plus each radius
// from the two centres. Each centre gives a clockwise and then an anticlockwise arc, so there are
// up to four; circles out of reach give an empty list.
std::vector<ArcEuclidean2D> ArcEuclidean2D::tangencyArcsTowardsArc(const ArcEuclidean2D& other, double x) const
{
  const ArcEuclidean2D k1(m_center, x + m_radius, clockWise());
  const ArcEuclidean2D k2(other.m_center, x + other.m_radius, other.clockWise());
  const std::vector<PointEuclidean2D> centres = k1.intersectArc(k2, false);
  const LineEuclidean2D axis(m_center, other.m_center);
  std::vector<ArcEuclidean2D> arcs;
  for (const PointEuclidean2D& q : centres) {
    double t = 0.0;
    const PointEuclidean2D a = projectPoint(q, t);
    const PointEuclidean2D b = other.projectPoint(q, t);
    // A centre on the line of centres takes the first of the stated order (left).
    const double d = -arcBuildSide(axis, q, 1) * x;
    arcs.push_back(ArcEuclidean2D(a, b, d, true));
    arcs.push_back(ArcEuclidean2D(a, b, d, false));
  }
  arcBuildLeftPairFirst(arcs, centres, axis);
  return arcs;
}

// Here the connecting circle surrounds both arcs' circles, so its centre lies at x minus each
// radius from theirs, which is positive only if x exceeds both radii.
std::vector<ArcEuclidean2D> ArcEuclidean2D::externalArcsTowardsArc(const ArcEuclidean2D& other, double x) const
{
  const ArcEuclidean2D k1(m_center, x - m_radius, clockWise());
  const ArcEuclidean2D k2(other.m_center, x - other.m_radius, other.clockWise());
  const std::vector<PointEuclidean2D> centres = k1.intersectArc(k2, false);
  const LineEuclidean2D axis(m_center, other.m_center);
  const auto touching = [x](const ArcEuclidean2D& arc, const PointEuclidean2D& p) {
    for (const PointEuclidean2D& q : arc.intersectLine(LineEuclidean2D(p, arc.centerPoint()))) {
      // The line through both centres cuts the circle twice, and the contact is the far cut. With
      // radius 3 and x = 10 the centres are 7 apart and the cuts lie at 4 and 10; the one at 10 is
      // taken.
      if (std::fabs(q.distance(p) - x) < tolerance)
        return q;
    }
    throw QRN::EXCEPTION::GeometricException();
  };
  std::vector<ArcEuclidean2D> arcs;
  for (const PointEuclidean2D& p : centres) {
    const PointEuclidean2D q1 = touching(*this, p);
    const PointEuclidean2D q2 = touching(other, p);
    arcs.push_back(ArcEuclidean2D(p, q1, q2, true));
    arcs.push_back(ArcEuclidean2D(p, q1, q2, false));
  }
  arcBuildLeftPairFirst(arcs, centres, axis);
  return arcs;
}

// Finds where arcs of radius x through p touch this circle from outside. Their centres lie x from
// p and x plus the radius from this centre. Two centres give a list ordered by sense of travel,
// one gives a single point, none an empty list.
std::vector<PointEuclidean2D> ArcEuclidean2D::arcTangentTowardsPoint(const PointEuclidean2D& p, double x) const
{
  const ArcEuclidean2D k1(m_center, m_radius + x, clockWise());
  const ArcEuclidean2D k2(p, x, clockWise());
  const std::vector<PointEuclidean2D> centres = k1.intersectArc(k2, false);
  std::vector<PointEuclidean2D> touching;
  double t = 0.0;
  if (centres.size() == 1) {
    touching.push_back(projectPoint(centres.front(), t));
    return touching;
  }
  if (centres.size() != 2)
    return touching;
  touching.resize(2);
  bool taken[2] = {false, false};
  for (const PointEuclidean2D& q : centres) {
    const PointEuclidean2D tp = projectPoint(q, t);
    const double beta = q.lineTo(tp).angleBetween(q.lineTo(p));
    // The sign of the angle from the contact to p, seen from the connecting centre, tells the two
    // solutions apart. Slot 1 is the one that turns with this arc's sweep.
    int slot = ((m_sweepRad > 0.0 && beta >= 0.0) || (m_sweepRad <= 0.0 && beta < 0.0)) ? 1 : 0;
    // Both on one side can only come from rounding: the free slot takes it.
    if (taken[slot])
      slot = 1 - slot;
    touching[slot] = tp;
    taken[slot] = true;
  }
  return touching;
}

}  // namespace ShapeKernel
}  // namespace QRN
