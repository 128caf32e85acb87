/*
 * Models a curve on the ellipsoid whose distance from a nominal geodesic changes linearly along
 * it, positive to the right of travel. The constructors settle the nominal first, then the two
 * locus ends, and finish with sample(), which needs both to fill the box and the length. Engine
 * queries pack the members into a record through fillStructure(), work in radians and come back to
 * degrees. Lines, segments, arcs and other loci are intersected here, while the remaining curve
 * types do it themselves; the nearest points build on these intersections. Parameters are shares
 * of the nominal length, not of the locus length.
 */
#include <ShapeKernel/SegLocusEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "CurveSupport.h"
#include "NominalFromLocusEnds.h"
#include "GeodesicPoints.h"
#include "HandleSupport.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace {

namespace ellLocusEngine = EllipsoidicEngine;
using ellLocusEngine::LLPoint;

const double ellLocusDegree = M_PI / 180.0;

// Goes from the engine's radians to the degrees of the point class. A walk across the antimeridian
// can end beyond the range, so the longitude is wrapped: 181 becomes -179.
PointEllipsoidic2D ellLocusDegrees(const LLPoint& p)
{
  return PointEllipsoidic2D(ellLocusEngine::wrapToRange(p.lon / ellLocusDegree, -180.0, 180.0),
                            ellLocusEngine::checkLatitude(p.lat / ellLocusDegree));
}

// The azimuth on arrival differs in general from the one at departure, since a geodesic turns
// against the meridians. Callers that go on from the new point ask for it through `forward`.
LLPoint ellLocusWalk(const LLPoint& from, double s, double azimuth, double* forward = nullptr)
{
  LLPoint to;
  double az = 0.0;
  ellLocusEngine::Direct(from, s, azimuth, to, az);
  if (forward)
    *forward = az;
  return to;
}

double ellLocusAzimuth(double radians) { return ellLocusEngine::wrapToRange(radians, 0.0, 2.0 * M_PI); }

// The partner does the work and self is its argument. Its intersectSegLocus must therefore solve
// the case itself; handing it back would make the two call each other without end.
template <class Partner>
std::vector<PointEllipsoidic2D> ellLocusDelegated(const SegLocusEllipsoidic2D& self, const Partner& other, bool flag)
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectSegLocus(self, flag));
}

}  // namespace

// The default nominal runs 9260 to the east from the equator, and the locus starts half a degree
// to the south, on its right. The distance is measured from these points and used at both ends, so
// the splay is zero.
SegLocusEllipsoidic2D::SegLocusEllipsoidic2D()
  : m_nominalStart(0.0, 0.0), m_startAzimuth(M_PI / 2.0), m_nominalLength(9260.0), m_start(0.0, -0.5)
{
  double forward = 0.0;
  const LLPoint start = details::geodesicRadians(m_nominalStart);
  m_nominalEnd = ellLocusDegrees(ellLocusWalk(start, m_nominalLength, m_startAzimuth, &forward));
  m_endBackAzimuth = ellLocusAzimuth(forward + M_PI);
  double towardsLocus = 0.0, unused = 0.0;
  ellLocusEngine::Inverse(start, details::geodesicRadians(m_start), m_distStart, towardsLocus, unused);
  m_distEnd = m_distStart;
  m_end = ellLocusDegrees(ellLocusWalk(details::geodesicRadians(m_nominalEnd), m_distEnd, towardsLocus));
  sample();
}

// Equal ends are refused first, as they give no azimuth. The order of the calls matters:
// setLocusEnds() reads the azimuths found by setNominalFromEnds(), and sample() reads the results
// of both.
SegLocusEllipsoidic2D::SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double distStart,
                                             const PointEllipsoidic2D& end, double distEnd)
  : m_nominalStart(start), m_nominalEnd(end), m_distStart(distStart), m_distEnd(distEnd)
{
  if (start.equals(end))
    throw QRN::EXCEPTION::DegenerateGeometry();
  setNominalFromEnds();
  setLocusEnds();
  sample();
}

// splay is the angle in degrees between locus and nominal. The negated comparison refuses NaN
// together with angles of 90 degrees and more.
SegLocusEllipsoidic2D::SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double distStart, double splay,
                                             const PointEllipsoidic2D& end)
  : m_nominalStart(start), m_nominalEnd(end), m_distStart(distStart)
{
  if (!(std::fabs(splay) < 90.0))
    details::throwInvalidGeometry();
  // Equal points leave no nominal direction: nothing sensible to sample.
  if (start.equals(end))
    throw QRN::EXCEPTION::DegenerateGeometry();
  setNominalFromEnds();
  // Needs the nominal length found just above. With a length of 1000 and a start distance of 200,
  // a splay of 45 gives 1200 at the end and -45 gives -800, which is on the left.
  const double rise = std::tan(std::fabs(splay) * ellLocusDegree) * m_nominalLength;
  m_distEnd = splay >= 0.0 ? distStart + rise : distStart - rise;
  setLocusEnds();
  sample();
}

// The azimuth comes in degrees and is kept in radians. split() builds its pieces through this
// constructor and relies on DegenerateGeometry for a length below the tolerance.
SegLocusEllipsoidic2D::SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double length, double azimuth,
                                             double distStart, double distEnd)
  : m_nominalStart(start), m_startAzimuth(ellLocusAzimuth(azimuth * ellLocusDegree)), m_nominalLength(length),
    m_distStart(distStart), m_distEnd(distEnd)
{
  // A nominal without length has no direction and divides every parameter by zero.
  if (!(length >= ellipsoid.tol))
    throw QRN::EXCEPTION::DegenerateGeometry();
  double forward = 0.0;
  m_nominalEnd = ellLocusDegrees(ellLocusWalk(details::geodesicRadians(start), length, m_startAzimuth, &forward));
  m_endBackAzimuth = ellLocusAzimuth(forward + M_PI);
  setLocusEnds();
  sample();
}

// The locus ends are given and kept as they are, so setLocusEnds() is not called. The segment
// lends its line and not its ends: the nominal runs between the feet of q1 and q2.
SegLocusEllipsoidic2D::SegLocusEllipsoidic2D(const SegmentEllipsoidic2D& nominal, const PointEllipsoidic2D& q1,
                                             const PointEllipsoidic2D& q2)
  : m_start(q1), m_end(q2)
{
  const LineEllipsoidic2D k(nominal.startPoint(), nominal.endPoint());
  m_nominalStart = k.projectPoint(q1);
  m_nominalEnd = k.projectPoint(q2);
  // A second line from foot to foot sets the direction of travel, so sides and azimuths hold for
  // this locus even when the feet run against the segment.
  const LineEllipsoidic2D k2(m_nominalStart, m_nominalEnd);
  m_startAzimuth = k2.azimuth() * ellLocusDegree;
  m_nominalLength = std::fabs(k2.parameterAt(m_nominalEnd));
  m_endBackAzimuth = k2.moveTo(m_nominalEnd).rotate(180.0).azimuth() * ellLocusDegree;
  m_distStart = -k2.getPointSide(q1) * q1.distance(m_nominalStart);
  m_distEnd = -k2.getPointSide(q2) * q2.distance(m_nominalEnd);
  sample();
}

void SegLocusEllipsoidic2D::setNominalFromEnds()
{
  double forward = 0.0;
  ellLocusEngine::Inverse(details::geodesicRadians(m_nominalStart), details::geodesicRadians(m_nominalEnd),
                       m_nominalLength, m_startAzimuth, forward);
  m_startAzimuth = ellLocusAzimuth(m_startAzimuth);
  m_endBackAzimuth = ellLocusAzimuth(forward + M_PI);
}

void SegLocusEllipsoidic2D::setLocusEnds()
{
  // Positive distances to the right of travel at both ends.
  m_start = ellLocusDegrees(
    ellLocusWalk(details::geodesicRadians(m_nominalStart), m_distStart, ellLocusAzimuth(m_startAzimuth + M_PI / 2.0)));
  // The back azimuth points against travel, so the right is reached by subtracting a quarter turn.
  // Going east it is 270 degrees, and 270 - 90 = 180 is south, the same side as 90 + 90 at the
  // start.
  m_end = ellLocusDegrees(
    ellLocusWalk(details::geodesicRadians(m_nominalEnd), m_distEnd, ellLocusAzimuth(m_endBackAzimuth - M_PI / 2.0)));
}

// Must run last in a constructor, because the record it fills copies the nominal, the distances
// and the ends. A later change to one of them without a new call would leave a stale box for the
// intersections and a stale length for driftTo().
void SegLocusEllipsoidic2D::sample()
{
  m_box = BoxEllipsoidic2D(m_start, m_end);
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, OpenAtEnd);
  LLPoint previous = record.startPoint;
  m_length = 0.0;
  // The locus can bulge past the box of its two ends, so the samples widen it. The length is the
  // sum of 50 geodesic pieces, which can fall slightly short of the length of a curved locus.
  for (int i = 1; i <= 50; ++i) {
    const LLPoint p = ellLocusEngine::evaluateAtLength(record, i * m_nominalLength / 50.0);
    m_box.extend(ellLocusDegrees(p).coord());
    double s = 0.0, a1 = 0.0, a2 = 0.0;
    ellLocusEngine::Inverse(previous, p, s, a1, a2);
    m_length += s;
    previous = p;
  }
}

// The azimuths are already in radians, the points are converted. The range test relies on
// BetweenEnds being the smallest value of extent and OpenAtBothEnds the largest.
void SegLocusEllipsoidic2D::fillStructure(EllipsoidicEngine::GeoLocus* record, int extent) const
{
  if (extent < BetweenEnds || extent > OpenAtBothEnds)
    details::throwInvalidGeometry();
  record->start = details::geodesicRadians(m_nominalStart);
  record->end = details::geodesicRadians(m_nominalEnd);
  record->azimuth = m_startAzimuth;
  record->length = m_nominalLength;
  record->backAzimuth = m_endBackAzimuth;
  record->startPoint = details::geodesicRadians(m_start);
  record->endPoint = details::geodesicRadians(m_end);
  record->distStart = m_distStart;
  record->distEnd = m_distEnd;
  record->extent = extent;
}

double SegLocusEllipsoidic2D::splay() const
{
  return std::atan((m_distEnd - m_distStart) / m_nominalLength) / ellLocusDegree;
}

SegmentEllipsoidic2D SegLocusEllipsoidic2D::nominalSegment() const
{
  return SegmentEllipsoidic2D(m_nominalStart, m_nominalEnd);
}

// On a nominal of 1000, t = 0.25 is the locus point abeam of 250, which need not be a quarter of
// the way along the locus. nominalEvaluateAt() differs in the extent of its record.
PointEllipsoidic2D SegLocusEllipsoidic2D::evaluateAt(double t) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, OpenAtEnd);
  return ellLocusDegrees(ellLocusEngine::evaluateAtLength(record, t * m_nominalLength));
}

PointEllipsoidic2D SegLocusEllipsoidic2D::nominalEvaluateAt(double t) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  return ellLocusDegrees(ellLocusEngine::evaluateAtLength(record, t * m_nominalLength));
}

// Gives the signed length along the nominal from its start to the foot of p. A projection the
// engine cannot find ends in GreaterThanDistMax.
double SegLocusEllipsoidic2D::footLength(const PointEllipsoidic2D& p) const
{
  LLPoint foot;
  double towardsFoot = 0.0, distance = 0.0;
  if (!ellLocusEngine::ProjPointOnGeodesic(details::geodesicRadians(m_nominalStart), m_startAzimuth,
                                        details::geodesicRadians(p), foot, towardsFoot, distance))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  const PointEllipsoidic2D f = ellLocusDegrees(foot);
  // The distance has no sign, so it is walked forward once as a trial. Landing on the foot means
  // that it lies ahead; otherwise it lies behind, and a foot 300 behind the start gives -300.
  const double s = details::geodesicDistance(m_nominalStart, f);
  // A foot behind the start is not reached going forward.
  const PointEllipsoidic2D ahead = ellLocusDegrees(ellLocusWalk(details::geodesicRadians(m_nominalStart), s, m_startAzimuth));
  return ahead.equals(f) ? s : -s;
}

// The result is not limited to 0 to 1, and nearestPoint() depends on that to see which end was
// passed. With snapStart a foot within the tolerance of the start counts as exactly 0; without it
// a tiny negative value can remain.
double SegLocusEllipsoidic2D::parameterOf(const PointEllipsoidic2D& p, bool snapStart) const
{
  const double s = footLength(p);
  if (snapStart && std::fabs(s) < ellipsoid.tol)
    return 0.0;
  return s / m_nominalLength;
}

double SegLocusEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const { return parameterOf(p, true); }

double SegLocusEllipsoidic2D::nominalParameterAt(const PointEllipsoidic2D& p) const { return parameterOf(p, false); }

// The intersections use this test to drop candidates that are not on the locus, so a change of its
// tolerance or extent changes their results too.
bool SegLocusEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint foot;
  return ellLocusEngine::PtIsOnLocus(record, details::geodesicRadians(p), ellipsoid.tol, foot);
}

// The line is a geodesic and the locus in general is not. The two could share both ends and part
// between them, hence the test of the middle.
bool SegLocusEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  return line.contains(evaluateAt(0.0)) && line.contains(evaluateAt(0.5)) && line.contains(evaluateAt(1.0));
}

// Open at both ends: the foot may lie beyond the locus, and t then falls outside 0 to 1.
// nearestPoint() is the limited form.
PointEllipsoidic2D SegLocusEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, OpenAtBothEnds);
  LLPoint foot;
  double azimuth = 0.0, distance = 0.0;
  ellLocusEngine::ProjPointOnLocus(record, details::geodesicRadians(p), foot, azimuth, distance);
  const PointEllipsoidic2D f = ellLocusDegrees(foot);
  t = parameterAt(f);
  return f;
}

// A foot before the start, or within tol2 of it as a parameter, gives m_start with t exactly 0;
// the end is treated likewise with 1. Callers can thus compare t with the ends.
PointEllipsoidic2D SegLocusEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  double h = 0.0;
  const PointEllipsoidic2D foot = projectPoint(p, h);
  if (h < ellipsoid.tol2) {
    t = 0.0;
    return m_start;
  }
  if (h > 1.0 - ellipsoid.tol2) {
    t = 1.0;
    return m_end;
  }
  t = h;
  return foot;
}

// p may lie beside the locus, as it is projected first. The splay turns the direction away from
// that of the nominal, so the engine is asked for the azimuth along the locus.
LineEllipsoidic2D SegLocusEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  const PointEllipsoidic2D f = projectPoint(p, t);
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint foot;
  double along = 0.0, normal = 0.0;
  ellLocusEngine::LocusAzimuthAtPoint(record, details::geodesicRadians(f), foot, along, normal);
  return LineEllipsoidic2D(f, ellLocusEngine::wrapTo360(along / ellLocusDegree));
}

LineEllipsoidic2D SegLocusEllipsoidic2D::tangent(const double& t) const
{
  const PointEllipsoidic2D f = evaluateAt(t);
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint foot;
  double along = 0.0, normal = 0.0;
  ellLocusEngine::LocusAzimuthAtPoint(record, details::geodesicRadians(f), foot, along, normal);
  return LineEllipsoidic2D(f, ellLocusEngine::wrapTo360(along / ellLocusDegree));
}

PointEllipsoidic2D SegLocusEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double d) const
{
  if (!contains(p))
    details::throwInvalidGeometry();
  // The parameter runs in proportion to the nominal length; d is measured along
  // the locus, whose whole length the parameter covers from 0 to 1.
  const double t = footLength(p) / m_nominalLength;
  // With m_length 1250, a point at t = 0.4 and d = 250 the new parameter is 0.4 + 250 / 1250 =
  // 0.6. A negative d moves towards the start.
  return evaluateAt(t + d / m_length);
}

std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::specialPointsOnCurve() const
{
  return {m_start, midPoint(), m_end};
}

std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::specialPoints() const
{
  std::vector<PointEllipsoidic2D> out = specialPointsOnCurve();
  const std::vector<PointEllipsoidic2D> nominal = nominalSegment().specialPoints();
  out.insert(out.end(), nominal.begin(), nominal.end());
  return out;
}

// Returns the number of crossings, 0 or 1. The crossing must lie on the locus and not behind the
// ray's origin, with tol2 of slack there.
int SegLocusEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint x;
  if (!ellLocusEngine::GeoLocusIntersectionPoint(details::geodesicRadians(ray.origin()), ray.azimuth() * ellLocusDegree,
                                              record, x))
    return 0;
  const PointEllipsoidic2D p = ellLocusDegrees(x);
  return contains(p) && !(ray.parameterAt(p) < -ellipsoid.tol2) ? 1 : 0;
}

std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint x;
  if (!ellLocusEngine::GeoLocusIntersectionPoint(details::geodesicRadians(line.origin()), line.azimuth() * ellLocusDegree,
                                              record, x))
    return {};
  const PointEllipsoidic2D p = ellLocusDegrees(x);
  if (!contains(p))
    return {};
  return {p};
}

// Boxes that do not overlap end the search before the engine call. This is why sample() must cover
// the whole curve: a box too small would lose crossings.
std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& s, bool) const
{
  if (!s.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  LLPoint x;
  if (!ellLocusEngine::GeoLocusIntersectionPoint(details::geodesicRadians(s.startPoint()),
                                              details::geodesicRadians(s.endPoint()), record, x))
    return {};
  const PointEllipsoidic2D p = ellLocusDegrees(x);
  if (contains(p) && s.contains(p))
    return {p};
  return {};
}

std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& arc, bool) const
{
  if (!arc.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  ellLocusEngine::GeoLocus record;
  fillStructure(&record, BetweenEnds);
  std::vector<PointEllipsoidic2D> out;
  // The engine gets the centre and radius but not the ends of the arc, so it can return points
  // elsewhere on the circle; arc.contains() drops those. Several crossings can remain.
  for (const LLPoint& x :
       ellLocusEngine::ArcLocusIntersectionPoint(record, details::geodesicRadians(arc.centerPoint()), arc.radius())) {
    const PointEllipsoidic2D p = ellLocusDegrees(x);
    if (contains(p) && arc.contains(p))
      out.push_back(p);
  }
  return out;
}

std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& o, bool) const
{
  if (!o.m_box.overlaps(m_box, -1.0))
    return {};
  ellLocusEngine::GeoLocus mine, theirs;
  fillStructure(&mine, BetweenEnds);
  o.fillStructure(&theirs, BetweenEnds);
  LLPoint x;
  if (!ellLocusEngine::LociIntersectionPoint(mine, theirs, x))
    return {};
  const PointEllipsoidic2D p = ellLocusDegrees(x);
  if (contains(p) && o.contains(p))
    return {p};
  return {};
}

// Generates the intersections that the partner class solves, with flag passed on unchanged. A
// further curve type needs a line in the list and its own intersectSegLocus().
#define SK_ELL_LOCUS_DELEGATED(K)                                                                          \
  std::vector<PointEllipsoidic2D> SegLocusEllipsoidic2D::intersect##K(const K##Ellipsoidic2D& o, bool flag) \
    const                                                                                                  \
  {                                                                                                        \
    return ellLocusDelegated(*this, o, flag);                                                                 \
  }
SK_ELL_LOCUS_DELEGATED(WindSpiral)
SK_ELL_LOCUS_DELEGATED(ArcLocus)
SK_ELL_LOCUS_DELEGATED(PolyLine)
SK_ELL_LOCUS_DELEGATED(RhumbLine)
SK_ELL_LOCUS_DELEGATED(BufferCurve)
SK_ELL_LOCUS_DELEGATED(MovingSpiral)
#undef SK_ELL_LOCUS_DELEGATED

namespace {

// Steps 2 on of the nearest point to another curve: the extremal pair, a seed on
// the locus chord carried onto the locus, the better of both refined.
template <class Other>
PointEllipsoidic2D ellLocusNearestWithoutCrossing(const SegLocusEllipsoidic2D& self, const Other& other,
                                               PointEllipsoidic2D& q)
{
  const Curve2D mine(self);
  const Curve2D theirs(other);
  Point2D extremalOther;
  const Point2D extremal = mine.nearestExtremalPoint(theirs, extremalOther);
  const SegmentEllipsoidic2D chord(self.startPoint(), self.endPoint());
  PointEllipsoidic2D seed;
  // Both branches leave the point on the chord in seed. Asked from the chord, that point is the
  // return value; asked from the other curve, it comes back through the second parameter and the
  // return value is dropped.
  if constexpr (std::is_same<Other, SegmentEllipsoidic2D>::value) {
    PointEllipsoidic2D onOther;
    seed = chord.nearestPointSegment(other, onOther);
  } else {
    details::resultAs<PointEllipsoidic2D>(other.nearestPointSegment(chord, seed));
  }
  double t = 0.0;
  // The seed lies on the chord and not on the locus, so it is projected before it can serve as a
  // candidate.
  const PointEllipsoidic2D onLocus = self.nearestPoint(seed, t);
  Point2D found;
  const Point2D best = mine.nearestPoint(extremal, extremalOther, {Point2D(onLocus)}, theirs, found);
  const PointEllipsoidic2D b = best.toEllipsoidic();
  const PointEllipsoidic2D f = found.toEllipsoidic();
  q = PointEllipsoidic2D(f.longitude(), f.latitude());
  return PointEllipsoidic2D(b.longitude(), b.latitude());
}

}  // namespace

// Curves that cross are at distance zero, so a crossing answers for both sides and spares the
// search. With several crossings the last in the list is taken.
#define SK_ELL_LOCUS_NEAREST(K)                                                                                   \
  PointEllipsoidic2D SegLocusEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& q) \
    const                                                                                                         \
  {                                                                                                               \
    const std::vector<PointEllipsoidic2D> crossings = intersect##K(o, false);                                     \
    if (!crossings.empty()) {                                                                                     \
      q = crossings.back();                                                                                       \
      return crossings.back();                                                                                    \
    }                                                                                                             \
    return ellLocusNearestWithoutCrossing(*this, o, q);                                                              \
  }
SK_ELL_LOCUS_NEAREST(Segment)
SK_ELL_LOCUS_NEAREST(Arc)
SK_ELL_LOCUS_NEAREST(WindSpiral)
SK_ELL_LOCUS_NEAREST(SegLocus)
SK_ELL_LOCUS_NEAREST(ArcLocus)
SK_ELL_LOCUS_NEAREST(MovingSpiral)
SK_ELL_LOCUS_NEAREST(PolyLine)
SK_ELL_LOCUS_NEAREST(RhumbLine)
SK_ELL_LOCUS_NEAREST(BufferCurve)
#undef SK_ELL_LOCUS_NEAREST

SegLocusEllipsoidic2D::PointPair SegLocusEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& s,
                                                                       PointEllipsoidic2D& a,
                                                                       PointEllipsoidic2D& b) const
{
  // The pairs come back in the order of the locus. With t1 = 0.8 and t2 = 0.3, a is the end of s
  // and the point at 0.3 is returned first, so a and b keep matching the pair.
  double t1 = 0.0, t2 = 0.0;
  const PointEllipsoidic2D x1 = nearestPoint(s.startPoint(), t1);
  const PointEllipsoidic2D x2 = nearestPoint(s.endPoint(), t2);
  if (t2 < t1) {
    a = s.endPoint();
    b = s.startPoint();
    return {x2, x1};
  }
  a = s.startPoint();
  b = s.endPoint();
  return {x1, x2};
}

SegLocusEllipsoidic2D::PointPair SegLocusEllipsoidic2D::projectOnSegment(const SegmentEllipsoidic2D& s,
                                                                         PointEllipsoidic2D& a,
                                                                         PointEllipsoidic2D& b) const
{
  // The roles are the reverse of projectSegment(): a and b receive points of the segment, and the
  // returned pair holds the matching points of the locus.
  Point2D onSegment1, onSegment2, mine1, mine2;
  projectOnSegmentGeneric(Curve2D(*this), Curve2D(s), onSegment1, onSegment2, mine1, mine2);
  a = onSegment1.toEllipsoidic();
  b = onSegment2.toEllipsoidic();
  return {mine1.toEllipsoidic(), mine2.toEllipsoidic()};
}

SegLocusEllipsoidic2D::PointPair SegLocusEllipsoidic2D::projectOnArc(const ArcEllipsoidic2D& arc,
                                                                     PointEllipsoidic2D& a,
                                                                     PointEllipsoidic2D& b) const
{
  Point2D onArc1, onArc2, mine1, mine2;
  projectOnArcGeneric(Curve2D(*this), Curve2D(arc), onArc1, onArc2, mine1, mine2);
  a = onArc1.toEllipsoidic();
  b = onArc2.toEllipsoidic();
  return {mine1.toEllipsoidic(), mine2.toEllipsoidic()};
}

SegLocusEllipsoidic2D SegLocusEllipsoidic2D::inverse() const
{
  // Travelling back swaps right and left, so the distances change sign as well as places: 200 to
  // 500 becomes -500 to -200. The splay stays the same.
  return SegLocusEllipsoidic2D(m_nominalEnd, -m_distEnd, m_nominalStart, -m_distStart);
}

// A turn on the ellipsoid is no rigid motion, so nominal ends turned along would not in general
// keep their distances to the turned locus. The locus ends are turned instead, and a nominal is
// sought that fits them.
SegLocusEllipsoidic2D SegLocusEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  return makeSegLocusWithoutNominal(m_start.rotate(centre, angle), m_end.rotate(centre, angle), m_distStart,
                                    m_distEnd);
}

SegLocusEllipsoidic2D SegLocusEllipsoidic2D::translate(const LineEllipsoidic2D& line, double d) const
{
  return makeSegLocusWithoutNominal(line.moveTo(m_start).pointFromOrigin(d), line.moveTo(m_end).pointFromOrigin(d),
                                    m_distStart, m_distEnd);
}

std::vector<SegLocusEllipsoidic2D> SegLocusEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  // The cuts include both ends of the locus, so fewer than three means that no point divides it.
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  if (cuts.size() < 3)
    return {*this};
  const LLPoint start = details::geodesicRadians(m_nominalStart);
  std::vector<SegLocusEllipsoidic2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double sa = cuts[i].t * m_nominalLength;
    const double sb = cuts[i + 1].t * m_nominalLength;
    // Cuts closer than the tolerance along the nominal make no piece.
    if (!(sb - sa >= ellipsoid.tol))
      continue;
    double forward = 0.0;
    // The geodesic has turned since the start, so the direction of the piece is the arrival
    // azimuth at the cut and not m_startAzimuth.
    const PointEllipsoidic2D q = ellLocusDegrees(ellLocusWalk(start, sa, m_startAzimuth, &forward));
    // Linear along the nominal, so neighbouring pieces meet and keep the splay. With 100 to 300
    // over 1000 and a cut at t = 0.25 they run 100 to 150 and 150 to 300.
    const double da = m_distStart + (m_distEnd - m_distStart) * sa / m_nominalLength;
    const double db = m_distStart + (m_distEnd - m_distStart) * sb / m_nominalLength;
    try {
      pieces.emplace_back(q, sb - sa, forward / ellLocusDegree, da, db);
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // Only a piece without length; every other failure is real.
    }
  }
  return pieces;
}

// Compares one point, the locus at the middle parameter, with the middle of the chord. Equal ends
// give no chord, so the distance to the end is tested instead.
bool SegLocusEllipsoidic2D::isUnderDist(double a, double b, double maxDeviation) const
{
  const PointEllipsoidic2D pa = evaluateAt(a);
  const PointEllipsoidic2D pb = evaluateAt(b);
  const PointEllipsoidic2D pm = evaluateAt(0.5 * (a + b));
  if (pa.equals(pb))
    return details::geodesicDistance(pm, pa) <= maxDeviation;
  const SegmentEllipsoidic2D chord(pa, pb);
  double u = 0.0;
  const PointEllipsoidic2D c = chord.getLine(u).pointFromOrigin((0.5 - u) * chord.length());
  return details::geodesicDistance(pm, c) <= maxDeviation;
}

// The recursion takes the left half and the loop goes on with the right, which keeps the list
// rising. b is added and a is not, as it is already listed. One halving of 0 to 1 adds 0.5 and
// then 1.
void SegLocusEllipsoidic2D::breakLocus(double a, double b, double maxDeviation, std::vector<double>& list,
                                       int level) const
{
  // level grows with each halving on the way down, so a stretch is halved 19 times at most, to a
  // share of 1/524288, even when the deviation is not met.
  while (level <= 18 && !isUnderDist(a, b, maxDeviation)) {
    const double m = 0.5 * (a + b);
    ++level;
    breakLocus(a, m, maxDeviation, list, level);
    a = m;
  }
  list.push_back(b);
}

std::vector<double> SegLocusEllipsoidic2D::breakInSegment(double maxDeviation) const
{
  std::vector<double> list{0.0};
  breakLocus(0.0, 1.0, maxDeviation, list, 0);
  return list;
}

std::vector<QRNReal2D> SegLocusEllipsoidic2D::approxBySegment(double maxDeviation) const
{
  std::vector<QRNReal2D> out;
  PointEllipsoidic2D last;
  for (const double t : breakInSegment(maxDeviation)) {
    const PointEllipsoidic2D p = evaluateAt(t);
    // Points equal to the last one kept are dropped, so segmentize() gets no segment without
    // length. A very short locus can shrink to one point and then gives no segment.
    if (out.empty() || !p.equals(last)) {
      out.push_back(p.coord());
      last = p;
    }
  }
  return out;
}

std::vector<SegmentEllipsoidic2D> SegLocusEllipsoidic2D::segmentize(double maxDeviation) const
{
  const std::vector<QRNReal2D> points = approxBySegment(maxDeviation);
  std::vector<SegmentEllipsoidic2D> out;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    out.emplace_back(PointEllipsoidic2D(points[i]), PointEllipsoidic2D(points[i + 1]));
  return out;
}

// Judges n equal shares by the first one alone. An n below 1 counts as 1.
double SegLocusEllipsoidic2D::getChordApproximationError(int n) const
{
  const double c = 1.0 / std::max(n, 1);
  try {
    const PointEllipsoidic2D p = evaluateAt(c);
    const SegmentEllipsoidic2D chord(m_start, p);
    const PointEllipsoidic2D m = evaluateAt(0.5 * c);
    double t = 0.0;
    const double e = details::geodesicDistance(m, chord.projectPoint(m, t));
    // With the middle on the chord within the tolerance, the distance to the chord's own middle is
    // given instead, which shows a shift along the chord.
    return e < ellipsoid.tol ? details::geodesicDistance(m, chord.midPoint()) : e;
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    // A chord without length: the locus is too short to be told from one.
    return m_length / 2.0;
  }
}

Curve2D SegLocusEllipsoidic2D::parallel(double d) const
{
  const double e = std::max(getChordApproximationError(50), 1e-6);
  std::vector<Point2D> offsets;
  // The result is a polyline through the offset points, not a locus. The lower bound of 1e-6 keeps
  // the spacing tolerance above zero.
  for (const Point2D& q : Curve2D(*this).approxByPoints(e))
    offsets.push_back(Point2D(tangent(q.toEllipsoidic()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

Shape2D SegLocusEllipsoidic2D::bufferize(double d) const
{
  // The locus and its inverse run out and back, and so close a path round a curve that is open by
  // itself.
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, d);
}

SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2, double d1, double d2)
{
  return SegLocusEllipsoidic2D(p1, d1, p2, d2);
}

// Has a name of its own because two points and two numbers would have the same signature as the
// overload with two distances.
SegLocusEllipsoidic2D makeSegLocusBySplay(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2, double d1,
                                          double splay)
{
  return SegLocusEllipsoidic2D(p1, d1, splay, p2);
}

SegLocusEllipsoidic2D makeSegLocus(const SegmentEllipsoidic2D& s, double d1, double d2)
{
  return SegLocusEllipsoidic2D(s.startPoint(), d1, s.endPoint(), d2);
}

SegLocusEllipsoidic2D makeSegLocus(const SegmentEllipsoidic2D& s, const PointEllipsoidic2D& q1,
                                   const PointEllipsoidic2D& q2)
{
  return SegLocusEllipsoidic2D(s, q1, q2);
}

// Cuts or prolongs the locus given by p1, p2, d1 and d2. With 100 to 300 over 1000, points at 500
// and 1500 get the distances 200 and 400. They keep their side as long as q2 lies farther along
// than q1.
SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2, double d1, double d2,
                                   const PointEllipsoidic2D& q1, const PointEllipsoidic2D& q2)
{
  const LineEllipsoidic2D k(p1, p2);
  if (!k.contains(q1) || !k.contains(q2))
    details::throwInvalidGeometry();
  const double length = p1.distance(p2);
  const auto distanceAt = [&](const PointEllipsoidic2D& q) { return d1 + (d2 - d1) * k.parameterAt(q) / length; };
  return SegLocusEllipsoidic2D(q1, distanceAt(q1), q2, distanceAt(q2));
}

// q1 and q2 lend their side and distance. The constructor lays the ends off at right angles to the
// nominal, so a point that is not abeam of its nominal end does not become the locus end.
SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                   const PointEllipsoidic2D& q1, const PointEllipsoidic2D& q2)
{
  const LineEllipsoidic2D k(p1, p2);
  return SegLocusEllipsoidic2D(p1, -k.getPointSide(q1) * p1.distance(q1), p2, -k.getPointSide(q2) * p2.distance(q2));
}

// The distance changes by tan(splay) per unit of length, so going from 100 to 400 at 45 degrees
// takes 300. That length is laid off from the line's origin, so the splay comes out as given when
// p is that origin.
SegLocusEllipsoidic2D makeSegLocus(const LineEllipsoidic2D& line, double d1, double splay, const PointEllipsoidic2D& p,
                                   double d2)
{
  const double slope = std::tan(splay * ellLocusDegree);
  // Without a change of distance per length there is no end to find.
  if (!(std::fabs(slope) > 0.0) || !std::isfinite(slope))
    details::throwInvalidGeometry();
  const double lk = (d2 - d1) / slope;
  const PointEllipsoidic2D e = line.pointFromOrigin(lk);
  // A negative length makes the nominal run against the line, which swaps right and left. Both
  // distances change sign to keep the locus on its side.
  const double sign = lk > 0.0 ? 1.0 : -1.0;
  return SegLocusEllipsoidic2D(p, sign * d1, e, sign * d2);
}

SegLocusEllipsoidic2D makeSegLocusWithoutNominal(const PointEllipsoidic2D& q1, const PointEllipsoidic2D& q2,
                                                 const double& d1, const double& d2)
{
  // The distances of the new locus are measured from the nominal found here to q1 and q2; d1 and
  // d2 serve the search and are not passed on.
  const std::pair<PointEllipsoidic2D, PointEllipsoidic2D> n = details::nominalFromLocusEnds<ArcEllipsoidic2D>(
    q1, q2, d1, d2, L"SegLocusEllipsoidic2D: makeSegLocusWithoutNominal failed");
  return makeSegLocus(n.first, n.second, q1, q2);
}

}  // namespace ShapeKernel
}  // namespace QRN
