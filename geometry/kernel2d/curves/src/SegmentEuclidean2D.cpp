/*
 * Implements a straight planar segment as two ends plus a bounding box and a length, which the
 * constructors derive once and the queries reuse. Point queries project the offset from the start
 * onto the unit direction; that distance is compared with the tolerance and divided by the length
 * to give a parameter. Pairings with lines, rays and other segments are worked out here, while
 * those with several other curve kinds are handed to the partner, with this segment as its
 * argument. Segment crossings reject on the boxes first, then settle collinear input, and only
 * then cross the carrier lines. An overlap has no finite set of points, so it surfaces as an
 * exception or a flag.
 */
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PlanarPrimitives.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "CurveSupport.h"
#include "NearestEnds.h"

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

// Being noreturn, it lets a caller end a branch with this call and needs no return value after it.
[[noreturn]] void throwPlanarSuperposition()
{
  throw QRN::EXCEPTION::Superposition();
}

// The partner's nearest point to this segment, with the roles exchanged back.
template <class Partner>
PointEuclidean2D planarSwappedNearest(const SegmentEuclidean2D& self, const Partner& other, PointEuclidean2D& out)
{
  // The partner is the receiver of the call, so its out argument is filled with the point on this
  // segment and its return value is the point on the partner. Callers here expect the opposite:
  // their own point returned and the partner's in out.
  PointEuclidean2D mine(0.0, 0.0);
  out = details::resultAs<PointEuclidean2D>(other.nearestPointSegment(self, mine));
  return mine;
}

// Crossing points are the same from either side, so nothing is swapped here and only the result
// type is adapted. The partner has to do the work itself: if its intersectSegment called back into
// the segment, the two would recurse without end.
template <class Partner>
std::vector<PointEuclidean2D> planarDelegatedIntersection(const SegmentEuclidean2D& self, const Partner& other,
                                                          bool flag)
{
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectSegment(self, flag));
}

// Here d is a distance along the carrier, not a parameter from 0 to 1. The range is closed and
// widened by the tolerance at both ends, so touching an end counts as being on the segment.
bool withinSegment(double d, double length)
{
  return d >= -tolerance && d <= length + tolerance;
}

}  // namespace

// The default is the unit segment on the x axis, so even a default object has a direction and a
// length that can be divided by.
SegmentEuclidean2D::SegmentEuclidean2D() : SegmentEuclidean2D(PointEuclidean2D(0, 0), PointEuclidean2D(1, 0), false) {}

// The other constructors all end up here, which keeps m_box and m_length in step with the ends;
// code that changes an end must renew both. Ends (0,0) and (3,4) give length 5. With checked
// false, equal ends are accepted and the length may be zero.
SegmentEuclidean2D::SegmentEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b, bool checked)
  : m_start(a), m_end(b)
{
  if (checked && a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_box.extend(m_start);
  m_box.extend(m_end);
  m_length = m_start.distance(m_end);
}

SegmentEuclidean2D::SegmentEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b)
  : SegmentEuclidean2D(a, b, true)
{
}

// The direction is normalized first, so length is a true distance whatever the scale of the line's
// vector. A negative length runs against the direction, and a length so small that both ends
// compare equal throws.
SegmentEuclidean2D::SegmentEuclidean2D(const LineEuclidean2D& line, const double& length)
  : SegmentEuclidean2D(line.origin(), PointEuclidean2D(line.origin().coord() + line.direction().normalized() * length),
                       true)
{
}

// Only the direction is taken from b: a = (0,0), b = (3,4) and length 10 give the end (6,8). The
// delegation is unchecked because the test that matters is between a and b, not between a and the
// computed end.
SegmentEuclidean2D::SegmentEuclidean2D(const PointEuclidean2D& a, const double& length, const PointEuclidean2D& b)
  : SegmentEuclidean2D(a, PointEuclidean2D(a.coord() + (b.coord() - a.coord()).normalized() * length), false)
{
  if (a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
}

// The two-point constructor would throw on equal ends, so the check is switched off here.
// intersectLine has a branch for such a segment and answers with its midpoint.
SegmentEuclidean2D SegmentEuclidean2D::zeroLength(const PointEuclidean2D& p)
{
  return SegmentEuclidean2D(p, p, false);
}

PointEuclidean2D SegmentEuclidean2D::midPoint() const
{
  return PointEuclidean2D((m_start.coord() + m_end.coord()) * 0.5);
}

// The parameter is not clamped: from (0,0) to (10,0), t = 0.25 gives (2.5,0) and t = 1.2 gives
// (12,0), beyond the end.
PointEuclidean2D SegmentEuclidean2D::evaluateAt(double t) const
{
  return PointEuclidean2D(m_start.coord() + (m_end.coord() - m_start.coord()) * t);
}

// The point need not lie on the segment, since its sideways offset drops out of the dot product.
// From (0,0) to (10,0), the point (4,3) gives d = 4 and the parameter 0.4.
double SegmentEuclidean2D::parameterAt(const PointEuclidean2D& p) const
{
  const QRNReal2D u = (m_end.coord() - m_start.coord()).normalized();
  const QRNReal2D w = p.coord() - m_start.coord();
  const double d = w.x * u.x + w.y * u.y;
  // These two tests clamp to 0 and 1 and also snap distances within the tolerance of an end. With
  // a zero length they catch every finite d between them, so the division is not reached.
  if (d < tolerance)
    return 0.0;
  if (d > m_length - tolerance)
    return 1.0;
  return d / m_length;
}

// isOnLineEuclidean answers for the unbounded carrier and leaves the distance along it in d; the
// range test then cuts that down to the segment.
bool SegmentEuclidean2D::contains(const PointEuclidean2D& p) const
{
  double d = 0.0;
  if (!isOnLineEuclidean(p.coord(), m_start.coord(), m_end.coord() - m_start.coord(), d))
    return false;
  return d >= -tolerance && d <= m_length + tolerance;
}

// Combines contains and parameterAt in one pass. t is written only on success, so a caller must
// not read it after false.
bool SegmentEuclidean2D::containsAt(const PointEuclidean2D& p, double& t) const
{
  // As contains (isOnLineEuclidean) and parameterAt measure it, each of which
  // made the direction unit on its own.
  const QRNReal2D w = p.coord() - m_start.coord();
  const QRNReal2D u = (m_end.coord() - m_start.coord()).normalized();
  // The cross product with a unit vector is the perpendicular distance. For u = (1,0) and w =
  // (4,3) it is 4*0 - 3*1 = -3, so the point is 3 away from the carrier.
  if (std::fabs(w.x * u.y - w.y * u.x) > tolerance)
    return false;
  const double d = w.x * u.x + w.y * u.y;
  // Written as a negated range so that a NaN distance, which slips past the previous test, is
  // rejected as well.
  if (!(d >= -tolerance && d <= m_length + tolerance))
    return false;
  t = d < tolerance ? 0.0 : (d > m_length - tolerance ? 1.0 : d / m_length);
  return true;
}

// Testing the ends is enough, because the distance from a line changes linearly along a segment
// and no point between them can stray further. The position along the line plays no part.
bool SegmentEuclidean2D::isLyingOn(const LineEuclidean2D& line) const
{
  // Both ends within the tolerance of the line, as isOnLineEuclidean tests each,
  // the direction made unit once.
  const QRNReal2D o = line.origin().coord(), u = normalized(line.direction());
  // Pointers are listed so that the two points are not copied into the initializer list.
  for (const PointEuclidean2D* p : {&m_start, &m_end}) {
    const QRNReal2D d = p->coord() - o;
    if (std::fabs(d.x * u.y - d.y * u.x) > tolerance)
      return false;
  }
  return true;
}

// Drops p onto the unbounded carrier, so unlike nearestPoint the result may lie outside the
// segment. From (0,0) to (10,0), the point (12,3) gives (12,0) with t = 1.2. The length must not
// be zero, because t is divided by it.
PointEuclidean2D SegmentEuclidean2D::projectPoint(const PointEuclidean2D& p, double& t) const
{
  const LineEuclidean2D carrier(m_start, m_end);
  const QRNReal2D u = carrier.direction();
  const QRNReal2D w = p.coord() - m_start.coord();
  const double d = w.x * u.x + w.y * u.y;
  t = d / m_length;
  return PointEuclidean2D(m_start.coord() + u * d);
}

PointEuclidean2D SegmentEuclidean2D::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  return nearestPointAlong(LineEuclidean2D(m_start, m_end).direction(), p, t);
}

// Lets a caller with many points work out the direction once. u must be a unit vector from start
// to end, as the dot product is used directly as a distance.
PointEuclidean2D SegmentEuclidean2D::nearestPointAlong(const QRNReal2D& u, const PointEuclidean2D& p, double& t) const
{
  return nearestPointAlong(m_start, m_end, m_length, u, p, t);
}

// Takes the ends, length and direction separately, so it needs no segment object. The length must
// be the distance between the given ends.
PointEuclidean2D SegmentEuclidean2D::nearestPointAlong(const PointEuclidean2D& start, const PointEuclidean2D& end,
                                                       double length, const QRNReal2D& u, const PointEuclidean2D& p,
                                                       double& t)
{
  const QRNReal2D w = p.coord() - start.coord();
  const double d = w.x * u.x + w.y * u.y;
  // Near an end the given point itself is returned, not a computed one, so the result matches that
  // end exactly. From (0,0) to (10,0), the point (12,3) gives (10,0) with t = 1.
  if (d < tolerance) {
    t = 0.0;
    return start;
  }
  if (d > length - tolerance) {
    t = 1.0;
    return end;
  }
  t = d / length;
  return PointEuclidean2D(start.coord() + u * d);
}

// Moves from p towards the end by the given distance, without stopping at the end. On (0,0) to
// (10,0), p = (4,3) and distance 2 give (6,0). A point that projects beyond the end moves back:
// (12,3) starts from (12,0) and reaches (10,0).
PointEuclidean2D SegmentEuclidean2D::driftTo(const PointEuclidean2D& p, double distance) const
{
  double t = 0.0;
  const PointEuclidean2D from = contains(p) ? p : projectPoint(p, t);
  QRNReal2D direction;
  // At the end itself the difference would be zero and have no direction, so the direction from
  // the start is used and the drift carries on past the end.
  if (!from.equals(m_end))
    direction = (m_end.coord() - from.coord()).normalized();
  else
    direction = (from.coord() - m_start.coord()).normalized();
  return PointEuclidean2D(from.coord() + direction * distance);
}

LineEuclidean2D SegmentEuclidean2D::tangent(const double& t) const
{
  const PointEuclidean2D p = evaluateAt(t);
  return LineEuclidean2D(p, PointEuclidean2D(p.coord() + (m_end.coord() - m_start.coord())));
}

// A point off the segment is first dropped onto the carrier, so the tangent passes through its
// projection and not through the point itself.
LineEuclidean2D SegmentEuclidean2D::tangent(const PointEuclidean2D& a) const
{
  double t = 0.0;
  const PointEuclidean2D p = projectPoint(a, t);
  return LineEuclidean2D(p, PointEuclidean2D(p.coord() + (m_end.coord() - m_start.coord())));
}

std::vector<PointEuclidean2D> SegmentEuclidean2D::specialPoints() const
{
  return {m_start, midPoint(), m_end};
}

// Goes through the checked constructor, as rotate and translate do, so a segment with equal ends
// throws DegenerateGeometry.
SegmentEuclidean2D SegmentEuclidean2D::inverse() const
{
  return SegmentEuclidean2D(m_end, m_start);
}

SegmentEuclidean2D SegmentEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  return SegmentEuclidean2D(m_start.rotate(centre, angle), m_end.rotate(centre, angle));
}

SegmentEuclidean2D SegmentEuclidean2D::translate(const LineEuclidean2D& line, double distance) const
{
  return SegmentEuclidean2D(m_start.translate(line, distance), m_end.translate(line, distance));
}

std::vector<SegmentEuclidean2D> SegmentEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEuclidean(Curve2D(*this), points);
  // The positions are read as an ordered run that includes both ends. Positions 0, 0.4 and 1 give
  // the pieces 0 to 0.4 and 0.4 to 1, while two or fewer mean there is no inner cut.
  if (cuts.size() <= 2)
    return {*this};
  std::vector<SegmentEuclidean2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const PointEuclidean2D a = evaluateAt(cuts[i].t);
    const PointEuclidean2D b = evaluateAt(cuts[i + 1].t);
    // Two cuts at practically the same place would make a piece with equal ends, on which the
    // checked constructor throws.
    if (!a.equals(b))
      pieces.emplace_back(a, b);
  }
  return pieces;
}

// A straight segment is its own exact approximation, so the argument has no effect.
std::vector<QRNReal2D> SegmentEuclidean2D::approxBySegment(double) const
{
  return {m_start.coord(), m_end.coord()};
}

std::vector<SegmentEuclidean2D> SegmentEuclidean2D::segmentize(double) const
{
  throw QRN::EXCEPTION::GeometricException(L"Feature Not Request.");
}

Curve2D SegmentEuclidean2D::parallel(double d) const
{
  return Curve2D(parallelSegment(d));
}

// A positive d shifts to the right of the travel from start to end, a negative one to the left.
// From (0,0) to (10,0), v = (10,0) turns into right = (0,-1), so d = 2 gives (0,-2) to (10,-2).
SegmentEuclidean2D SegmentEuclidean2D::parallelSegment(double d) const
{
  const QRNReal2D v = m_end.coord() - m_start.coord();
  const QRNReal2D right = QRNReal2D(v.y, -v.x).normalized();
  return SegmentEuclidean2D(PointEuclidean2D(m_start.coord() + right * d), PointEuclidean2D(m_end.coord() + right * d));
}

Shape2D SegmentEuclidean2D::bufferize(double d) const
{
  // The segment and its reverse form a closed path there and back, which is the outline to be
  // widened. The reverse is built unchecked, so this step accepts a zero length segment where
  // inverse would throw.
  return bufferizeToShape({Curve2D(*this), Curve2D(SegmentEuclidean2D(m_end, m_start, false))}, d);
}

int SegmentEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  double alongSegment = 0.0;
  double alongRay = 0.0;
  PointEuclidean2D x;
  if (intersectLinesEuclidean(LineEuclidean2D(m_start, m_end), ray, alongSegment, alongRay, x) == 0)
    return 0;
  // The ray is bounded only at its origin, the segment at both ends. A ray through an end counts
  // as a hit, so two segments sharing that end each report 1.
  return withinSegment(alongSegment, m_length) && alongRay >= -tolerance ? 1 : 0;
}

std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  if (!line.intersect(m_box))
    return {};
  // This has to come before the crossing, since a segment on the line has no single crossing
  // point. Only when its ends coincide is there one point to return; otherwise Superposition is
  // thrown.
  if (isLyingOn(line)) {
    if (!m_start.equals(m_end))
      throwPlanarSuperposition();
    return {midPoint()};
  }
  double alongSegment = 0.0;
  double alongLine = 0.0;
  PointEuclidean2D x;
  if (intersectLinesEuclidean(LineEuclidean2D(m_start, m_end), line, alongSegment, alongLine, x) == 0)
    return {};
  if (!withinSegment(alongSegment, m_length))
    return {};
  return {x};
}

// Throws Superposition on an overlap; crossingsOrOverlap gives the same answer with a flag in
// place of the exception.
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectSegment(const SegmentEuclidean2D& other, bool) const
{
  bool overlapping = false;
  std::vector<PointEuclidean2D> points = crossingsOrOverlap(other, overlapping);
  if (overlapping)
    throwPlanarSuperposition();
  return points;
}

// An empty result means either no contact or an overlap, so the caller has to look at the flag to
// tell them apart.
std::vector<PointEuclidean2D> SegmentEuclidean2D::crossingsOrOverlap(const SegmentEuclidean2D& other,
                                                                    bool& overlapping) const
{
  PointEuclidean2D x;
  if (crossingOrOverlap(other, overlapping, x) == 0)
    return {};
  return {x};
}

// Returns 1 with point written, or 0 with point left as it was. When overlapping is set the return
// value is 0.
int SegmentEuclidean2D::crossingOrOverlap(const SegmentEuclidean2D& other, bool& overlapping,
                                          PointEuclidean2D& point) const
{
  // Reset before the first return, so that a true left over from an earlier call does not survive
  // a rejection by the boxes.
  overlapping = false;
  if (!m_box.overlaps(other.m_box, -1.0))
    return 0;
  if (details::curvesEqual(*this, other)) {
    overlapping = true;
    return 0;
  }
  const PointEuclidean2D& a0 = m_start;
  const PointEuclidean2D& a1 = m_end;
  const PointEuclidean2D& b0 = other.m_start;
  const PointEuclidean2D& b1 = other.m_end;
  // A shared end is the one point unless the segments overlap.
  const auto sharedEnd = [&](const PointEuclidean2D& end) {
    // Reads the flag captured by reference, so collinear has to assign overlapping before it calls
    // this.
    if (overlapping)
      return 0;
    point = end;
    return 1;
  };
  // Collinear: a shared end, an overlap or nothing.
  const auto collinear = [&]() {
    // With a common start, the segments overlap if either far end lies on the other segment. For
    // (0,0)-(5,0), a partner (0,0)-(3,0) overlaps, while (0,0)-(-3,0) only touches at (0,0).
    if (a0.equals(b0)) {
      overlapping = a1.equals(b1) || other.contains(a1) || contains(b1);
      return sharedEnd(a0);
    }
    if (a1.equals(b1)) {
      overlapping = other.contains(a0) || contains(b0);
      return sharedEnd(a1);
    }
    if (a0.equals(b1)) {
      overlapping = b0.equals(a1) || other.contains(a1) || contains(b0);
      return sharedEnd(a0);
    }
    // Segments laid end to end arrive here: (0,0)-(5,0) and (5,0)-(9,0) have neither outer end on
    // the other, so the answer is the single point (5,0).
    if (b0.equals(a1)) {
      overlapping = other.contains(a0) || contains(b1);
      return sharedEnd(a1);
    }
    // Without a shared end an overlap has infinitely many points.
    overlapping = contains(b0) || contains(b1) || other.contains(a0) || other.contains(a1);
    return 0;
  };
  // Each carrier made once, where the tests first ask for it.
  const LineEuclidean2D lineB(b0, b1);
  // Collinearity is asked in both directions because the tolerance test is not symmetric. A very
  // short segment can lie within the tolerance of a long one's carrier while the long one's ends
  // stray far from the short one's carrier.
  if (isLyingOn(lineB))
    return collinear();
  const LineEuclidean2D lineA(a0, a1);
  if (other.isLyingOn(lineA))
    return collinear();
  double alongThis = 0.0;
  double alongOther = 0.0;
  PointEuclidean2D x;
  if (intersectLinesEuclidean(lineA, lineB, alongThis, alongOther, x) == 0)
    return 0;
  // The carriers may cross outside either segment, so both distances must be in range. For
  // (0,0)-(10,0) and (4,-1)-(4,3) they are 4 and 1, which gives the point (4,0).
  if (withinSegment(alongThis, m_length) && withinSegment(alongOther, other.m_length)) {
    point = x;
    return 1;
  }
  return 0;
}

// Works in stages and, unlike intersectSegment, has no throw of its own for an overlap. Shared
// ends may settle the answer, then contained ends are gathered, and a crossing is sought only if
// no point has been found.
std::vector<PointEuclidean2D> SegmentEuclidean2D::getFullIntersection(const SegmentEuclidean2D& other, bool) const
{
  if (!m_box.overlaps(other.m_box, -1.0))
    return {};
  std::vector<PointEuclidean2D> points;
  if (details::segmentSharedEnds(*this, other, points))
    return points;
  details::segmentContainedEnds(*this, other, points);
  if (points.empty()) {
    double alongThis = 0.0;
    double alongOther = 0.0;
    PointEuclidean2D x;
    // The bounds are strict and carry no tolerance, because contact at an end belongs to the two
    // earlier stages. Only a crossing inside both segments is added here.
    if (intersectLinesEuclidean(LineEuclidean2D(m_start, m_end), LineEuclidean2D(other.m_start, other.m_end), alongThis,
                                alongOther, x) == 1 &&
        alongThis > 0.0 && alongThis < m_length && alongOther > 0.0 && alongOther < other.m_length)
      points.push_back(x);
  }
  return points;
}

std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectSegLocus(const SegLocusEuclidean2D& locus, bool) const
{
  // The locus is read through its handle: its class lands with the loci.
  const Curve2D handle(locus);
  if (!m_box.overlaps(handle.getBoundingBox().toEuclidean(), -1.0))
    return {};
  // The locus is replaced by the chord between its ends, so the crossing is sought on that
  // straight line. When the carriers give no single crossing the result is empty, and no
  // Superposition is thrown here.
  const PointEuclidean2D c0 = handle.startPoint().toEuclidean();
  const PointEuclidean2D c1 = handle.endPoint().toEuclidean();
  double alongThis = 0.0;
  double alongChord = 0.0;
  PointEuclidean2D x;
  if (intersectLinesEuclidean(LineEuclidean2D(m_start, m_end), LineEuclidean2D(c0, c1), alongThis, alongChord, x) == 0)
    return {};
  if (withinSegment(alongThis, m_length) && withinSegment(alongChord, c0.distance(c1)))
    return {x};
  return {};
}

// This and the intersect methods below hand the pair to the partner's intersectSegment and pass
// the flag on as it is.
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectArc(const ArcEuclidean2D& other, bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectWindSpiral(const WindSpiralEuclidean2D& other,
                                                                      bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                                        bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> SegmentEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other,
                                                                       bool flag) const
{
  return planarDelegatedIntersection(*this, other, flag);
}

// The shared helper takes the metric as a callable, and here it is the plain planar distance
// between two points.
PointEuclidean2D SegmentEuclidean2D::nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::segmentNearestToSegment(
    *this, other, out, [](const PointEuclidean2D& a, const PointEuclidean2D& b) { return a.distance(b); });
}

PointEuclidean2D SegmentEuclidean2D::nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointWindSpiral(const WindSpiralEuclidean2D& other,
                                                            PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointSegLocus(const SegLocusEuclidean2D& other, PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                              PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other,
                                                           PointEuclidean2D& out) const
{
  // The planar rhumb line is a segment: its ends make one.
  const Curve2D handle(other);
  const PointEuclidean2D start = handle.startPoint().toEuclidean();
  const PointEuclidean2D end = handle.endPoint().toEuclidean();
  // This segment stays the receiver, so the points need no swapping. The temporary segment uses
  // the checked constructor and throws if the two ends are equal.
  return nearestPointSegment(SegmentEuclidean2D(start, end), out);
}
PointEuclidean2D SegmentEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other,
                                                             PointEuclidean2D& out) const
{
  return planarSwappedNearest(*this, other, out);
}

std::pair<PointEuclidean2D, PointEuclidean2D> SegmentEuclidean2D::projectSegment(const SegmentEuclidean2D& other,
                                                                                 PointEuclidean2D& out1,
                                                                                 PointEuclidean2D& out2) const
{
  return details::segmentProjectionOfSegment(*this, other, out1, out2);
}

SegmentEuclidean2D makeSegment(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return SegmentEuclidean2D(a, b);
}

// Stricter than the constructor taking the same three values: a length below the tolerance,
// negative ones included, is refused before anything is normalized.
SegmentEuclidean2D makeSegmentByLength(double length, const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  if (length < tolerance || a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
  return SegmentEuclidean2D(a, PointEuclidean2D(a.coord() + (b.coord() - a.coord()).normalized() * length));
}

// Leaves all checking to the constructor, so a negative length is accepted here and runs against
// the line's direction.
SegmentEuclidean2D makeSegmentByLength(const LineEuclidean2D& line, const double& length)
{
  return SegmentEuclidean2D(line, length);
}

}  // namespace ShapeKernel
}  // namespace QRN
