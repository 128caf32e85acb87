/*
 * Models the planar counterpart: a straight curve whose distance from a nominal segment changes
 * linearly, positive to the right of travel. It keeps the nominal ends, the start distance and the
 * splay in degrees, and derives the end distance and both locus ends from them on each call. The
 * box is the one derived value it stores, so the constructors compute it last. As the locus is
 * straight, most questions come down to the line between its ends; crossings with curves are left
 * to the partner class.
 */
#include <ShapeKernel/SegLocusEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "CurveSupport.h"
#include "NominalFromLocusEnds.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

const double planarLocusPi = 3.141592653589793;

double planarLocusDistance(const QRNReal2D& a, const QRNReal2D& b)
{
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The single meeting point of the line S'E' with another straight piece from
// `start` towards `end`, both within their lengths; collinear overlapping pieces
// are a Superposition.
std::vector<PointEuclidean2D> planarLocusChordCrossing(const PointEuclidean2D& s0, const PointEuclidean2D& s1,
                                                       const PointEuclidean2D& start, const PointEuclidean2D& end)
{
  const double lengthV = s0.distance(s1);
  const double lengthW = start.distance(end);
  const double tol = tolerance;
  if (lengthV <= tol || lengthW <= tol)
    return {};
  const LineEuclidean2D mine(s0, s1);
  const LineEuclidean2D other(start, end);
  double tOther = 0.0, tMine = 0.0;
  PointEuclidean2D x;
  // A return of 0 means parallel lines. a and b are then the positions of the other piece along
  // this one. With a length of 10, a piece from 12 to 15 gives no crossing, while one from 8 to 15
  // throws; so does one that just touches at 10.
  if (intersectLinesEuclidean(other, mine, tOther, tMine, x) == 0) {
    double a = 0.0, b = 0.0;
    if (isOnLineEuclidean(mine, start, a) && isOnLineEuclidean(mine, end, b) &&
        std::max(a, b) > -tol && std::min(a, b) < lengthV + tol)
      throw QRN::EXCEPTION::Superposition();
    return {};
  }
  if (tMine < -tol || tMine > lengthV + tol || tOther < -tol || tOther > lengthW + tol)
    return {};
  return {x};
}

template <class Partner>
std::vector<PointEuclidean2D> planarLocusDelegated(const SegLocusEuclidean2D& self, const Partner& other, bool flag)
{
  // The partner must solve the case itself, as a call back to the locus would not end.
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectSegLocus(self, flag));
}

}  // namespace

// The normal of this nominal is (0, -1), so the default locus runs from (0, -1) to (1, -1).
SegLocusEuclidean2D::SegLocusEuclidean2D()
  : m_nominalStart(0.0, 0.0), m_nominalEnd(1.0, 0.0), m_splay(0.0), m_distStart(1.0)
{
  computeBox();
}

SegLocusEuclidean2D::SegLocusEuclidean2D(const PointEuclidean2D& start, double distStart,
                                         const PointEuclidean2D& end, double distEnd)
  : m_nominalStart(start), m_nominalEnd(end), m_distStart(distStart)
{
  const double L = start.distance(end);
  if (!(L >= tolerance))
    details::throwInvalidGeometry();
  // The end distance is kept as an angle: from 2 to 6 over a length of 4 gives atan(1) = 45
  // degrees. distEndPoint() turns it back, so it can differ from distEnd by rounding.
  m_splay = std::atan((distEnd - distStart) / L) * 180.0 / planarLocusPi;
  computeBox();
}

SegLocusEuclidean2D::SegLocusEuclidean2D(const PointEuclidean2D& start, double distStart, double splay,
                                         const PointEuclidean2D& end)
  : m_nominalStart(start), m_nominalEnd(end), m_splay(splay), m_distStart(distStart)
{
  // Near 90 degrees the tangent and the cosine used for the end distance and the length become
  // unusable. The negated test refuses NaN as well.
  if (!(std::fabs(splay) <= 90.0 - tolerance))
    details::throwInvalidGeometry();
  if (!(start.distance(end) >= tolerance))
    details::throwInvalidGeometry();
  computeBox();
}

SegLocusEuclidean2D::SegLocusEuclidean2D(const SegmentEuclidean2D& nominal, const PointEuclidean2D& locusStart,
                                         const PointEuclidean2D& locusEnd)
{
  const LineEuclidean2D k(nominal.startPoint(), nominal.endPoint());
  // The segment lends its line and not its ends. For a nominal along the x axis, the locus ends
  // (0, -2) and (4, -6) give the feet (0, 0) and (4, 0), the distances 2 and 6 and a splay of 45.
  m_nominalStart = k.projectPoint(locusStart);
  m_nominalEnd = k.projectPoint(locusEnd);
  const double L = m_nominalStart.distance(m_nominalEnd);
  // Coinciding feet leave no nominal direction (and no splay).
  if (!(L >= tolerance))
    details::throwInvalidGeometry();
  // Sides against the nominal's own direction, so that the distances keep the
  // class's convention even when the feet run against the segment.
  const LineEuclidean2D nominalLine(m_nominalStart, m_nominalEnd);
  const auto signedDistance = [&](const PointEuclidean2D& q, const PointEuclidean2D& foot) {
    return -nominalLine.getPointSide(q) * q.distance(foot);
  };
  m_distStart = signedDistance(locusStart, m_nominalStart);
  const double distEnd = signedDistance(locusEnd, m_nominalEnd);
  m_splay = std::atan((distEnd - m_distStart) / L) * 180.0 / planarLocusPi;
  computeBox();
}

// Two ends suffice for a straight locus. Both are calculated from the nominal, the start distance
// and the splay, so these must be set before the call.
void SegLocusEuclidean2D::computeBox() { m_box = BoxEuclidean2D(startPoint(), endPoint()); }

double SegLocusEuclidean2D::nominalLength() const { return m_nominalStart.distance(m_nominalEnd); }

double SegLocusEuclidean2D::distEndPoint() const
{
  return m_distStart + nominalLength() * std::tan(m_splay * planarLocusPi / 180.0);
}

SegmentEuclidean2D SegLocusEuclidean2D::nominalSegment() const
{
  return SegmentEuclidean2D(m_nominalStart, m_nominalEnd);
}

// Unit vector to the right of travel: a nominal running along +x gives (0, -1). A nominal without
// length gives the zero vector instead of a division by zero, and the locus ends then fall on the
// nominal ends.
QRNReal2D SegLocusEuclidean2D::normal() const
{
  const double L = nominalLength();
  if (!(L > 1e-16))
    return QRNReal2D(0.0, 0.0);
  const QRNReal2D& a = m_nominalStart.coord();
  const QRNReal2D& b = m_nominalEnd.coord();
  return QRNReal2D((b.y - a.y) / L, -(b.x - a.x) / L);
}

PointEuclidean2D SegLocusEuclidean2D::startPoint() const
{
  const QRNReal2D n = normal();
  return PointEuclidean2D(m_nominalStart.x() + m_distStart * n.x, m_nominalStart.y() + m_distStart * n.y);
}

PointEuclidean2D SegLocusEuclidean2D::endPoint() const
{
  const QRNReal2D n = normal();
  const double d = distEndPoint();
  return PointEuclidean2D(m_nominalEnd.x() + d * n.x, m_nominalEnd.y() + d * n.y);
}

PointEuclidean2D SegLocusEuclidean2D::midPoint() const { return evaluateAt(0.5); }

// The nominal is the projection of the locus, so 4 at 45 degrees gives about 5.66. The limit on
// the splay keeps the cosine above zero.
double SegLocusEuclidean2D::length() const { return nominalLength() / std::cos(m_splay * planarLocusPi / 180.0); }

// A straight curve equals its chord. The tolerance is returned instead of zero, so a caller gets a
// positive value to work with.
double SegLocusEuclidean2D::getChordApproximationError(int) const { return tolerance; }

// The weights give the ends exactly at t = 0 and t = 1. t is not limited, so values outside
// continue the straight line.
PointEuclidean2D SegLocusEuclidean2D::evaluateAt(double t) const
{
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  return PointEuclidean2D((1.0 - t) * s.x() + t * e.x(), (1.0 - t) * s.y() + t * e.y());
}

double SegLocusEuclidean2D::parameterAt(const PointEuclidean2D& p) const
{
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  const double vx = e.x() - s.x(), vy = e.y() - s.y();
  // Share of the projection on the locus. From (0, -2) to (4, -6), the point (4, -2) gives 16 / 32
  // = 0.5. Points beyond an end are set to 0 or 1, and so are shares within the tolerance of them.
  const double t = ((p.x() - s.x()) * vx + (p.y() - s.y()) * vy) / (vx * vx + vy * vy);
  if (t < tolerance)
    return 0.0;
  if (t > 1.0 - tolerance)
    return 1.0;
  return t;
}

// Refuses parameters outside 0 to 1, unlike evaluateAt(). The point returned lies on the locus,
// not on the nominal.
PointEuclidean2D SegLocusEuclidean2D::nominalEvaluateAt(double t) const
{
  if (t < -tolerance || t > 1.0 + tolerance)
    details::throwInvalidGeometry();
  return evaluateAt(t);
}

// Projects on the nominal where parameterAt() projects on the locus. The two agree for a point of
// the locus but differ in general for one beside it.
double SegLocusEuclidean2D::nominalParameterAt(const PointEuclidean2D& p) const
{
  const double L = nominalLength();
  const QRNReal2D& a = m_nominalStart.coord();
  const QRNReal2D& b = m_nominalEnd.coord();
  const double r = ((p.x() - a.x) * (b.x - a.x) + (p.y() - a.y) * (b.y - a.y)) / (L * L);
  if (r < tolerance)
    return 0.0;
  if (r > 1.0 - tolerance)
    return 1.0;
  return r;
}

bool SegLocusEuclidean2D::contains(const PointEuclidean2D& p) const
{
  double s = 0.0;
  const PointEuclidean2D a = startPoint();
  const PointEuclidean2D b = endPoint();
  if (!isOnLineEuclidean(LineEuclidean2D(a, b), p, s))
    return false;
  return s >= -tolerance && s <= planarLocusDistance(a.coord(), b.coord()) + tolerance;
}

// Both curves are straight, so two shared points are enough; no test of the middle is needed.
bool SegLocusEuclidean2D::isLyingOn(const LineEuclidean2D& line) const
{
  double s = 0.0;
  return isOnLineEuclidean(line, startPoint(), s) && isOnLineEuclidean(line, endPoint(), s);
}

// The foot lies on the unlimited line and can be beyond an end, while t is limited by
// parameterAt(). A t of 1 can thus come with a foot past the end; nearestPoint() then puts the end
// in its place.
PointEuclidean2D SegLocusEuclidean2D::projectPoint(const PointEuclidean2D& p, double& t) const
{
  const PointEuclidean2D foot = LineEuclidean2D(startPoint(), endPoint()).projectPoint(p);
  t = parameterAt(foot);
  return foot;
}

PointEuclidean2D SegLocusEuclidean2D::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  double g = 0.0;
  const PointEuclidean2D foot = projectPoint(p, g);
  t = g;
  if (g < tolerance) {
    t = 0.0;
    return startPoint();
  }
  if (g > 1.0 - tolerance) {
    t = 1.0;
    return endPoint();
  }
  return foot;
}

LineEuclidean2D SegLocusEuclidean2D::tangent(const PointEuclidean2D& p) const
{
  double t = 0.0;
  return LineEuclidean2D(startPoint(), endPoint()).moveTo(projectPoint(p, t));
}

LineEuclidean2D SegLocusEuclidean2D::tangent(const double& t) const
{
  return LineEuclidean2D(startPoint(), endPoint()).moveTo(evaluateAt(t));
}

PointEuclidean2D SegLocusEuclidean2D::driftTo(const PointEuclidean2D& p, double d) const
{
  double t = 0.0;
  // A point off the locus is projected instead of refused. From (0, -2) on the way to (4, -6), a d
  // of sqrt(2) leads to (1, -3).
  const PointEuclidean2D q = contains(p) ? p : projectPoint(p, t);
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  // At E' the direction is that of the whole locus; elsewhere towards E'.
  const double dx = e.x() - q.x(), dy = e.y() - q.y();
  const bool atEnd = std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance && dx * dx + dy * dy < tolerance * tolerance;
  // Close to the end the line towards it has no reliable direction. The line back to the start,
  // turned round, gives the same direction of travel.
  const QRNReal2D w = atEnd ? LineEuclidean2D(q, s).rotate(-180.0).direction() : LineEuclidean2D(q, e).direction();
  return PointEuclidean2D(q.x() + d * w.x, q.y() + d * w.y);
}

std::vector<PointEuclidean2D> SegLocusEuclidean2D::specialPointsOnCurve() const
{
  return {startPoint(), midPoint(), endPoint()};
}

std::vector<PointEuclidean2D> SegLocusEuclidean2D::specialPoints() const
{
  std::vector<PointEuclidean2D> out = specialPointsOnCurve();
  const std::vector<PointEuclidean2D> nominal = nominalSegment().specialPoints();
  out.insert(out.end(), nominal.begin(), nominal.end());
  return out;
}

int SegLocusEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  double tRay = 0.0, tMine = 0.0;
  PointEuclidean2D x;
  // A ray parallel to the locus counts as no crossing, even when it runs along it. Otherwise the
  // crossing must lie within the locus and not behind the ray's origin.
  if (intersectLinesEuclidean(ray, LineEuclidean2D(s, e), tRay, tMine, x) == 0)
    return 0;
  const double lengthV = s.distance(e);
  return tMine >= -tolerance && tMine <= lengthV + tolerance && tRay >= -tolerance ? 1 : 0;
}

std::vector<PointEuclidean2D> SegLocusEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  double tLine = 0.0, tMine = 0.0;
  PointEuclidean2D x;
  // A line that contains the whole locus gives an empty result here, whereas an overlapping
  // segment throws Superposition.
  if (intersectLinesEuclidean(line, LineEuclidean2D(s, e), tLine, tMine, x) == 0)
    return {};
  if (tMine < -tolerance || tMine > s.distance(e) + tolerance)
    return {};
  return {x};
}

std::vector<PointEuclidean2D> SegLocusEuclidean2D::intersectSegment(const SegmentEuclidean2D& s, bool) const
{
  // The box test comes first, so pieces with boxes apart are not checked for superposition either.
  if (!s.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  return planarLocusChordCrossing(startPoint(), endPoint(), s.startPoint(), s.endPoint());
}

std::vector<PointEuclidean2D> SegLocusEuclidean2D::intersectSegLocus(const SegLocusEuclidean2D& o, bool) const
{
  if (!o.m_box.overlaps(m_box, -1.0))
    return {};
  return planarLocusChordCrossing(startPoint(), endPoint(), o.startPoint(), o.endPoint());
}

// Arcs are in this list too; segments and other loci are straight and are solved here.
#define SK_PLANAR_LOCUS_DELEGATED(K)                                                                   \
  std::vector<PointEuclidean2D> SegLocusEuclidean2D::intersect##K(const K##Euclidean2D& o, bool flag) \
    const                                                                                              \
  {                                                                                                    \
    return planarLocusDelegated(*this, o, flag);                                                       \
  }
SK_PLANAR_LOCUS_DELEGATED(Arc)
SK_PLANAR_LOCUS_DELEGATED(WindSpiral)
SK_PLANAR_LOCUS_DELEGATED(ArcLocus)
SK_PLANAR_LOCUS_DELEGATED(PolyLine)
SK_PLANAR_LOCUS_DELEGATED(RhumbLine)
SK_PLANAR_LOCUS_DELEGATED(BufferCurve)
SK_PLANAR_LOCUS_DELEGATED(MovingSpiral)
#undef SK_PLANAR_LOCUS_DELEGATED

SegLocusEuclidean2D::PointPair SegLocusEuclidean2D::projectSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a,
                                                                   PointEuclidean2D& b) const
{
  double t1 = 0.0, t2 = 0.0;
  const PointEuclidean2D x1 = nearestPoint(s.startPoint(), t1);
  const PointEuclidean2D x2 = nearestPoint(s.endPoint(), t2);
  // The order follows the locus, and a and b are swapped together with the pair. When both ends of
  // s fall on the same end of the locus, t1 equals t2 and the order of s is kept.
  if (t2 < t1) {
    a = s.endPoint();
    b = s.startPoint();
    return {x2, x1};
  }
  a = s.startPoint();
  b = s.endPoint();
  return {x1, x2};
}

SegLocusEuclidean2D::PointPair SegLocusEuclidean2D::projectOnSegment(const SegmentEuclidean2D& s,
                                                                     PointEuclidean2D& a, PointEuclidean2D& b) const
{
  Point2D onSegment1, onSegment2, mine1, mine2;
  projectOnSegmentGeneric(Curve2D(*this), Curve2D(s), onSegment1, onSegment2, mine1, mine2);
  a = onSegment1.toEuclidean();
  b = onSegment2.toEuclidean();
  return {mine1.toEuclidean(), mine2.toEuclidean()};
}

SegLocusEuclidean2D::PointPair SegLocusEuclidean2D::projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a,
                                                                 PointEuclidean2D& b) const
{
  Point2D onArc1, onArc2, mine1, mine2;
  projectOnArcGeneric(Curve2D(*this), Curve2D(arc), onArc1, onArc2, mine1, mine2);
  a = onArc1.toEuclidean();
  b = onArc2.toEuclidean();
  return {mine1.toEuclidean(), mine2.toEuclidean()};
}

SegLocusEuclidean2D SegLocusEuclidean2D::inverse() const
{
  // Right and left change places on the way back. Distances of 2 and 6 become -6 and -2, so the
  // rise over the length, and with it the splay, stays the same.
  return SegLocusEuclidean2D(m_nominalEnd, -distEndPoint(), m_nominalStart, -m_distStart);
}

SegLocusEuclidean2D SegLocusEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  // A turn in the plane is rigid, so the distances are kept and turning the nominal ends is
  // enough; no new nominal has to be sought.
  return SegLocusEuclidean2D(m_nominalStart.rotate(centre, angle), m_distStart, m_nominalEnd.rotate(centre, angle),
                             distEndPoint());
}

SegLocusEuclidean2D SegLocusEuclidean2D::translate(const LineEuclidean2D& line, double d) const
{
  // The direction of the line counts and its position does not. It is scaled by d as it stands, so
  // it has to be a unit vector.
  const QRNReal2D& u = line.direction();
  const auto moved = [&](const PointEuclidean2D& p) { return PointEuclidean2D(p.x() + d * u.x, p.y() + d * u.y); };
  return SegLocusEuclidean2D(moved(m_nominalStart), m_distStart, moved(m_nominalEnd), distEndPoint());
}

std::vector<SegLocusEuclidean2D> SegLocusEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEuclidean(Curve2D(*this), points);
  if (cuts.size() < 3)
    return {*this};
  const double L = nominalLength();
  const QRNReal2D& a = m_nominalStart.coord();
  const QRNReal2D& b = m_nominalEnd.coord();
  const QRNReal2D u((b.x - a.x) / L, (b.y - a.y) / L);
  const double slope = std::tan(m_splay * planarLocusPi / 180.0);
  std::vector<SegLocusEuclidean2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    // The distance rises linearly, so a point of the locus has the same share on the nominal as on
    // the locus. The limits of nominalParameterAt() keep rounded cuts from leaving the nominal.
    const double ta = nominalParameterAt(cuts[i].point.toEuclidean());
    const double tb = nominalParameterAt(cuts[i + 1].point.toEuclidean());
    const PointEuclidean2D qa(a.x + u.x * L * ta, a.y + u.y * L * ta);
    const PointEuclidean2D qb(a.x + u.x * L * tb, a.y + u.y * L * tb);
    try {
      // The splay is handed on, so the new start distance is what remains to be found. With a
      // start distance of 2 at 45 degrees, a cut at a quarter of a nominal of 4 starts its piece
      // at 2 + 1 = 3.
      pieces.emplace_back(qa, m_distStart + qa.distance(m_nominalStart) * slope, m_splay, qb);
    } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      // A piece shorter than the tolerance is left out; other failures are real.
    }
  }
  return pieces;
}

// The two ends are an exact picture of a straight locus, whatever deviation is asked for.
std::vector<QRNReal2D> SegLocusEuclidean2D::approxBySegment(double) const
{
  return {startPoint().coord(), endPoint().coord()};
}

std::vector<SegmentEuclidean2D> SegLocusEuclidean2D::segmentize(double) const
{
  return {SegmentEuclidean2D(startPoint(), endPoint())};
}

Curve2D SegLocusEuclidean2D::parallel(double d) const
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(*this).approxByPoints(tolerance))
    offsets.push_back(Point2D(tangent(q.toEuclidean()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

Shape2D SegLocusEuclidean2D::bufferize(double d) const
{
  // Out along the locus and back along its inverse makes a closed path of an open curve.
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, d);
}

SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double d1, double d2)
{
  return SegLocusEuclidean2D(p1, d1, p2, d2);
}

SegLocusEuclidean2D makeSegLocusBySplay(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double d1,
                                        double splay)
{
  return SegLocusEuclidean2D(p1, d1, splay, p2);
}

SegLocusEuclidean2D makeSegLocus(const SegmentEuclidean2D& s, double d1, double d2)
{
  return SegLocusEuclidean2D(s.startPoint(), d1, s.endPoint(), d2);
}

SegLocusEuclidean2D makeSegLocus(const SegmentEuclidean2D& s, const PointEuclidean2D& q1, const PointEuclidean2D& q2)
{
  return SegLocusEuclidean2D(s, q1, q2);
}

// q1 and q2 must lie on the nominal line but may be outside p1 to p2. With distances of 2 to 6
// over 4, points at 1 and 6 get 3 and 8.
SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double d1, double d2,
                                 const PointEuclidean2D& q1, const PointEuclidean2D& q2)
{
  const LineEuclidean2D k(p1, p2);
  double s1 = 0.0, s2 = 0.0;
  if (!isOnLineEuclidean(k, q1, s1) || !isOnLineEuclidean(k, q2, s2))
    details::throwInvalidGeometry();
  const double L = p1.distance(p2);
  return SegLocusEuclidean2D(q1, d1 + (d2 - d1) * s1 / L, q2, d1 + (d2 - d1) * s2 / L);
}

SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2, const PointEuclidean2D& q1,
                                 const PointEuclidean2D& q2)
{
  const LineEuclidean2D k(p1, p2);
  // Each locus end on the right-hand perpendicular at its nominal end.
  if (std::fabs(k.angleBetween(LineEuclidean2D(p1, q1)) - 90.0) > tolerance)
    details::throwInvalidGeometry();
  // The line is moved to p2 first, so that the angle is measured at the end where the second
  // distance is laid off.
  if (std::fabs(k.moveTo(p2).angleBetween(LineEuclidean2D(p2, q2)) - 90.0) > tolerance)
    details::throwInvalidGeometry();
  return SegLocusEuclidean2D(p1, -k.getPointSide(q1) * p1.distance(q1), p2, -k.getPointSide(q2) * p2.distance(q2));
}

SegLocusEuclidean2D makeSegLocus(const LineEuclidean2D& line, double d1, double splay, const PointEuclidean2D& p,
                                 double d2)
{
  const double slope = std::tan(splay * planarLocusPi / 180.0);
  // Without a change of distance per length there is no end to find.
  if (!(std::fabs(slope) > 0.0) || !std::isfinite(slope))
    details::throwInvalidGeometry();
  // Length over which the distance goes from d1 to d2. It is laid off from the line's origin while
  // the nominal starts at p, so the splay is met when the two coincide.
  const double lk = (d2 - d1) / slope;
  const PointEuclidean2D e = line.pointFromOrigin(lk);
  // From 6 to 2 at 45 degrees the length is -4 and the nominal runs against the line. The
  // distances become -6 and -2: the locus keeps its side, and the splay is 45 again.
  const double sign = lk > 0.0 ? 1.0 : -1.0;
  return SegLocusEuclidean2D(p, sign * d1, e, sign * d2);
}

SegLocusEuclidean2D makeSegLocusWithoutNominal(const PointEuclidean2D& q1, const PointEuclidean2D& q2, const double& d1,
                                               const double& d2)
{
  // The search yields the two nominal ends. d1 and d2 are then used as given, where the
  // ellipsoidic version measures its distances anew.
  const std::pair<PointEuclidean2D, PointEuclidean2D> n = details::nominalFromLocusEnds<ArcEuclidean2D>(
    q1, q2, d1, d2, L"SegLocusEuclidean2D: makeSegLocusWithoutNominal failed");
  return SegLocusEuclidean2D(n.first, d1, n.second, d2);
}

}  // namespace ShapeKernel
}  // namespace QRN
