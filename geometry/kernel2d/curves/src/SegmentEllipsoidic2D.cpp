/*
 * Computes with a geodesic stretch on the ellipsoid, held as two ends, a length, an azimuth at
 * each end and a bounding box. The constructors solve for length and azimuths through the engine
 * and then build the box, which later queries use to reject partners cheaply. Points and crossings
 * are found on the unbounded geodesic through the start and then cut down to the segment with
 * distance tolerances. Many pairings with other kinds of curve are handed to the partner, and its
 * results are swapped back to this segment's side. The engine works in radians while points and
 * lines carry degrees, so conversions surround the engine calls.
 */
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "AuxiliarySphere.h"
#include "CurveSupport.h"
#include "NearestEnds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {

// Radians per degree. The stored azimuths are in radians, those of LineEllipsoidic2D in degrees,
// so values are multiplied or divided by this when they pass between the two.
const double ellSegDegree = M_PI / 180.0;

engine::LLPoint ellSegRadians(const PointEllipsoidic2D& p)
{
  return engine::LLPoint(p.coord());
}

// Brings an azimuth into the range from 0 up to but not including 2 pi. The bounding box code
// compares azimuths with 0 and pi exactly, so due north must have a single form.
double ellSegAzimuth0To2Pi(double azimuth)
{
  // fmod keeps the sign of its argument: -pi/2 stays negative here and becomes 3 pi/2 after the
  // addition below.
  double a = std::fmod(azimuth, 2.0 * M_PI);
  if (a < 0.0)
    a += 2.0 * M_PI;
  // A tiny negative azimuth plus 2 pi can round to exactly 2 pi, which has to become 0.
  if (a >= 2.0 * M_PI)
    a = 0.0;
  return a;
}

double ellSegDistance(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(ellSegRadians(a), ellSegRadians(b), s, a1, a2);
  return s;
}

// Direct problem from p, in degrees (longitude wrapped, latitude checked).
PointEllipsoidic2D ellSegDirect(const PointEllipsoidic2D& p, double distance, double azimuth)
{
  engine::LLPoint end;
  double az2 = 0.0;
  engine::Direct(ellSegRadians(p), distance, azimuth, end, az2);
  return end.toPointEllipsoidic2D();
}

[[noreturn]] void throwEllSegSuperposition()
{
  throw QRN::EXCEPTION::Superposition();
}

// Tells whether a signed distance from the start falls on a stretch of the given length, with the
// tolerance allowed past both ends.
bool ellSegWithin(double d, double length)
{
  const double tol = ellipsoid.tol;
  return d >= -tol && d <= length + tol;
}

// Lets the partner run the search with this segment as argument, then converts the points it
// returns to ellipsoidal ones.
template <class Partner>
std::vector<PointEllipsoidic2D> ellSegDelegatedIntersection(const SegmentEllipsoidic2D& self, const Partner& other,
                                                            bool flag)
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectSegment(self, flag));
}

using EllPair = SegmentEllipsoidic2D::PointPair;

bool ellSegNearPole(const PointEllipsoidic2D& p)
{
  return std::fabs(p.latitude()) > 90.0 - ellipsoid.tol;
}

}  // namespace

// The default is a short stretch of meridian running north from latitude 0 to 0.0009 degrees. Its
// length is written out rather than solved for, and its box is taken straight from the two ends
// without the margin that computeBoundingBox adds.
SegmentEllipsoidic2D::SegmentEllipsoidic2D()
  : m_start(0.0, 0.0), m_length(99.51684823951692), m_end(0.0, 0.0009), m_box(m_start, m_end)
{
}

SegmentEllipsoidic2D::SegmentEllipsoidic2D(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
  : m_start(a), m_end(b)
{
  // Coincident ends define no direction, so they are refused before the engine is asked for
  // azimuths.
  if (a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
  double az1 = 0.0, az2 = 0.0;
  engine::Inverse(ellSegRadians(a), ellSegRadians(b), m_length, az1, az2);
  m_startAzimuth = ellSegAzimuth0To2Pi(az1);
  m_endAzimuth = ellSegAzimuth0To2Pi(az2);
  // Must come last, because the box depends on both azimuths as well as on the ends.
  computeBoundingBox();
}

SegmentEllipsoidic2D::SegmentEllipsoidic2D(const LineEllipsoidic2D& line, double length)
  : m_start(line.origin()), m_end(line.pointFromOrigin(length))
{
  if (m_start.equals(m_end))
    throw QRN::EXCEPTION::DegenerateGeometry();
  // A negative length runs against the line: the segment keeps a positive length
  // and points from its start towards its end, as the planar twin does.
  const double flip = length < 0.0 ? M_PI : 0.0;
  // With a length of -500 on a line of azimuth 30 degrees, the segment gets length 500 and a start
  // azimuth of 210 degrees.
  m_length = std::fabs(length);
  m_startAzimuth = ellSegAzimuth0To2Pi(line.azimuth() * ellSegDegree + flip);
  m_endAzimuth = ellSegAzimuth0To2Pi(line.move(length).azimuth() * ellSegDegree + flip);
  computeBoundingBox();
}

// Builds the one kind of segment that the constructors refuse. It first makes a valid segment
// towards a helper point and then collapses it onto p, so the azimuths remain those towards the
// helper.
SegmentEllipsoidic2D SegmentEllipsoidic2D::zeroLength(const PointEllipsoidic2D& p)
{
  const bool atOrigin = p.equals(PointEllipsoidic2D(0.0, 0.0));
  // The helper must differ from p, hence the second choice when p itself is at the origin.
  SegmentEllipsoidic2D s(p, atOrigin ? PointEllipsoidic2D(1.0, 1.0) : PointEllipsoidic2D(0.0, 0.0));
  s.m_length = 0.0;
  s.m_end = s.m_start;
  s.m_box = BoxEllipsoidic2D(p);
  return s;
}

// Starts from the box of the two ends and widens it for the places where a geodesic leaves that
// box: a long run in longitude, a passage over a pole, or a turning point in latitude. The
// azimuths must already be normalised.
void SegmentEllipsoidic2D::computeBoundingBox()
{
  m_box = BoxEllipsoidic2D(m_start);
  m_box.extend(m_end);
  // Extending by the meridians -180 and 180 asks for every longitude; the
  // latitudes those extensions bring are kept beside and applied last.
  bool everyLongitude = false;
  // The two limits start inverted, so that they change nothing in the final min and max unless a
  // case below sets them.
  double extraLow = 90.0;
  double extraHigh = -90.0;
  // The long way round in longitude: more than half a turn in the direction
  // of travel. Longitudes are read eastwards from the start, so that a
  // segment across the 180th meridian runs its short way, as the two corners
  // already give it.
  double eastwards = std::fmod(m_end.longitude() - m_start.longitude(), 360.0);
  // From longitude 170 to -170 the difference is -340, which becomes 20 degrees eastwards.
  if (eastwards < 0.0)
    eastwards += 360.0;
  // An azimuth below pi heads east. A westward run from -170 to 170 has 340 degrees eastwards and
  // therefore 20 travelled. Equal longitudes count as 0, not as a full turn.
  const double travelled = m_startAzimuth < M_PI ? eastwards : (eastwards == 0.0 ? 0.0 : 360.0 - eastwards);
  if (m_startAzimuth != 0.0 && m_startAzimuth != M_PI && travelled > 180.0)
    everyLongitude = true;
  // A meridian over a pole.
  if ((m_startAzimuth == 0.0 || m_startAzimuth == M_PI) && m_endAzimuth != m_startAzimuth) {
    // Along a meridian the azimuth changes only when the path crosses a pole, from 0 to pi over
    // the north pole for example. The longitude jumps there, so the box has to reach the pole and
    // take in the full circle of longitudes.
    everyLongitude = true;
    if (m_startAzimuth == 0.0)
      extraHigh = 90.0;
    else
      extraLow = -90.0;
  }
  // A vertex (northernmost or southernmost point) between the ends.
  const auto headsNorth = [](double az) { return az < M_PI / 2.0 || az > 3.0 * M_PI / 2.0; };
  // A path that sets out at 60 degrees and arrives at 120 has climbed to a highest latitude and
  // come down again, so its extreme point lies between the ends and outside their box.
  if (headsNorth(m_startAzimuth) != headsNorth(m_endAzimuth)) {
    if (m_start.latitude() == m_end.latitude()) {
      // With equal end latitudes the path is symmetric, so the vertex is the midpoint and no
      // projection is needed.
      m_box.extend(evaluateAt(0.5));
    } else {
      // Otherwise the vertex is the point of the geodesic closest to the pole it heads for, found
      // by projecting that pole onto it.
      const double poleLatitude = headsNorth(m_startAzimuth) ? 90.0 : -90.0;
      const engine::LLPoint pole(0.0, poleLatitude * ellSegDegree);
      engine::LLPoint foot;
      double azimuthAtPole = 0.0, distance = 0.0;
      if (engine::ProjPointOnGeodesic(ellSegRadians(m_start), m_startAzimuth, pole, foot, azimuthAtPole, distance)) {
        const PointEllipsoidic2D vertex = foot.toPointEllipsoidic2D();
        // The box is about to be replaced by one over the full circle of longitudes, so only the
        // latitude of the vertex is kept.
        if (everyLongitude) {
          extraLow = std::min(extraLow, vertex.latitude());
          extraHigh = std::max(extraHigh, vertex.latitude());
        } else {
          m_box.extend(vertex);
        }
      } else {
        // Without a foot the vertex is unknown, so the box is made larger than needed, up to the
        // pole, rather than risk leaving out part of the segment.
        everyLongitude = true;
        extraLow = std::min(extraLow, poleLatitude);
        extraHigh = std::max(extraHigh, poleLatitude);
      }
    }
  }
  if (everyLongitude) {
    const double lo = std::min(m_box.minCoord().latitude(), extraLow);
    const double hi = std::max(m_box.maxCoord().latitude(), extraHigh);
    // The parameters are a centre and half sizes: latitudes from 40 to 90 give centre 65 and half
    // height 25, with longitude 0 plus or minus 180.
    m_box.setParameters(QRNReal2D(0.0, (lo + hi) / 2.0), QRNReal2D(180.0, (hi - lo) / 2.0));
  }
  const QRNReal2D sweeps = m_box.getSweeps();
  // The margin goes on last, over the final extent. A box that is practically a point in both
  // directions is left without it.
  if (!(sweeps.x < ellipsoid.tol && sweeps.y < ellipsoid.tol))
    engine::enlargeBoxEllipsoidic(m_box, 1000.0 * engine::engineEllipsoid.tol);
}

// Gives the unbounded line that carries the segment, and in originParameter the parameter of the
// segment at that line's origin. Callers that measure along the line must subtract this value.
LineEllipsoidic2D SegmentEllipsoidic2D::getLine(double& originParameter) const
{
  const double startLatitude = std::fabs(m_start.latitude());
  // Azimuths are ill-conditioned close to a pole, so a start at 89 degrees or beyond gives way to
  // the end, provided the end is no nearer to a pole.
  if (startLatitude >= 89.0 && std::fabs(m_end.latitude()) <= startLatitude) {
    originParameter = 1.0;
    return LineEllipsoidic2D(m_end, engine::wrapToRange(m_endAzimuth / ellSegDegree, 0.0, 360.0));
  }
  originParameter = 0.0;
  return LineEllipsoidic2D(m_start, engine::wrapToRange(m_startAzimuth / ellSegDegree, 0.0, 360.0));
}

PointEllipsoidic2D SegmentEllipsoidic2D::evaluateAt(double t) const
{
  double origin = 0.0;
  const LineEllipsoidic2D line = getLine(origin);
  // With t 0.25 and a length of 1000, the distance is 250 from the start, or -750 when the line
  // has its origin at the end.
  return line.pointFromOrigin((t - origin) * m_length);
}

// Projects onto the whole geodesic, so t may be below 0 or above 1; nearestPoint does the
// clamping. Throws when the engine finds no foot.
PointEllipsoidic2D SegmentEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  engine::LLPoint foot;
  double azimuth = 0.0, distance = 0.0;
  if (!engine::ProjPointOnGeodesic(ellSegRadians(m_start), m_startAzimuth, ellSegRadians(p), foot, azimuth, distance))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  const PointEllipsoidic2D footPoint = foot.toPointEllipsoidic2D();
  const double d = ellSegDistance(m_start, footPoint);
  // The distance to the foot has no sign. Going the same distance forwards from the start and
  // comparing shows the side: a foot 300 behind the start of a segment of length 1000 gives t =
  // -0.3.
  const PointEllipsoidic2D ahead = ellSegDirect(m_start, d, m_startAzimuth);
  if (m_length > 0.0)
    t = (footPoint.equals(ahead) ? d : -d) / m_length;
  else
    t = 0.0;
  return footPoint;
}

double SegmentEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  projectPoint(p, t);
  return t;
}

// Tests in order of cost: the box, then closeness to the start, then whether p coincides with the
// point at its own distance along the segment, and finally the length.
bool SegmentEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  if (!m_box.contains(p, -1.0))
    return false;
  const double tol = ellipsoid.tol;
  const double d = ellSegDistance(m_start, p);
  if (d <= tol)
    return true;
  // A point behind the start or off to the side has the same distance d as this one but does not
  // coincide with it, so it is rejected here.
  const PointEllipsoidic2D ahead = ellSegDirect(m_start, d, m_startAzimuth);
  if (ellSegDistance(p, ahead) > tol)
    return false;
  return d <= tol + m_length;
}

bool SegmentEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  return line.contains(m_start) && line.contains(m_end);
}

// Clamps the projection to the segment and keeps t in step with the point returned: a foot at t =
// 1.2 gives the end and t = 1. A foot within the tolerance beyond the end is returned unclamped,
// with t slightly above 1.
PointEllipsoidic2D SegmentEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D foot = projectPoint(p, t);
  if (t < ellipsoid.tol2) {
    t = 0.0;
    return m_start;
  }
  if (t - 1.0 > ellipsoid.tol2) {
    t = 1.0;
    return m_end;
  }
  return foot;
}

PointEllipsoidic2D SegmentEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  if (!contains(p))
    throw QRN::EXCEPTION::InvalidGeometry();
  // The direction is taken from p towards the end. At the end itself there is none, so the line
  // back to the start is turned round. The distance is not limited to what remains of the segment.
  const LineEllipsoidic2D line = p.equals(m_end) ? p.lineTo(m_start).rotate(180.0) : p.lineTo(m_end);
  return line.pointFromOrigin(distance);
}

LineEllipsoidic2D SegmentEllipsoidic2D::tangent(const double& t) const
{
  double origin = 0.0;
  // The origin parameter is not needed here, since the line is moved to the point in question
  // anyway.
  return getLine(origin).moveTo(evaluateAt(t));
}

LineEllipsoidic2D SegmentEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double origin = 0.0;
  double t = 0.0;
  return getLine(origin).moveTo(projectPoint(p, t));
}

std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::specialPoints() const
{
  return {m_start, midPoint(), m_end};
}

// Solves the geodesic again from the swapped ends. A segment from zeroLength therefore throws
// here, its ends being equal.
SegmentEllipsoidic2D SegmentEllipsoidic2D::inverse() const
{
  return SegmentEllipsoidic2D(m_end, m_start);
}

// Only the ends are rotated; the geodesic between them is solved afresh.
SegmentEllipsoidic2D SegmentEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  return SegmentEllipsoidic2D(m_start.rotate(centre, angle), m_end.rotate(centre, angle));
}

// Each end moves by the distance along the line carried to that end. The results are joined by a
// new geodesic, whose length need not equal the old one.
SegmentEllipsoidic2D SegmentEllipsoidic2D::translate(const LineEllipsoidic2D& line, double distance) const
{
  return SegmentEllipsoidic2D(line.moveTo(m_start).pointFromOrigin(distance),
                              line.moveTo(m_end).pointFromOrigin(distance));
}

std::vector<SegmentEllipsoidic2D> SegmentEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  // The cuts are taken to include both ends, so up to two of them means no division.
  if (cuts.size() <= 2)
    return {*this};
  std::vector<SegmentEllipsoidic2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Pieces are measured from the start along the original azimuth: cuts at 0, 0.4 and 1 on a
    // length of 1000 give 0 to 400 and 400 to 1000.
    const PointEllipsoidic2D a = ellSegDirect(m_start, cuts[i].t * m_length, m_startAzimuth);
    const PointEllipsoidic2D b = ellSegDirect(m_start, cuts[i + 1].t * m_length, m_startAzimuth);
    // Cuts that fall together are skipped, because the constructor would throw on them.
    if (!a.equals(b))
      pieces.emplace_back(a, b);
  }
  return pieces;
}

// The tolerance has no influence: the segment is represented by its two ends alone.
std::vector<QRNReal2D> SegmentEllipsoidic2D::approxBySegment(double) const
{
  return {m_start.coord(), m_end.coord()};
}

Curve2D SegmentEllipsoidic2D::parallel(double d) const
{
  if (std::fabs(d) < ellipsoid.tol)
    return Curve2D(*this);
  // The offset of a geodesic is not a geodesic: a locus at d on both ends.
  return Curve2D(SegLocusEllipsoidic2D(m_start, d, m_end, d));
}

Shape2D SegmentEllipsoidic2D::bufferize(double d) const
{
  // The segment and its inverse together form a closed path, there and back, which is what gets
  // buffered.
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, d);
}

// Counts crossings with a half-line, as 0 or 1.
int SegmentEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  engine::LLPoint x;
  double toA = 0.0, fromA = 0.0, toB = 0.0, fromB = 0.0;
  if (!engine::GeodesicIntersectionPoint(ellSegRadians(m_start), m_startAzimuth, ellSegRadians(ray.origin()),
                                         ray.azimuth() * ellSegDegree, x, toA, fromA, toB, fromB))
    return 0;
  // Distances are signed, so a negative fromB lies behind the ray's origin. The segment is bounded
  // at both ends, the ray only at its origin.
  return fromB >= -ellipsoid.tol && ellSegWithin(fromA, m_length) ? 1 : 0;
}

std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  // Two curves on the same geodesic have no single crossing, so this case is reported by an
  // exception before the engine is called.
  if (isLyingOn(line))
    throwEllSegSuperposition();
  engine::LLPoint x;
  double toA = 0.0, fromA = 0.0, toB = 0.0, fromB = 0.0;
  if (!engine::GeodesicIntersectionPoint(ellSegRadians(m_start), m_startAzimuth, ellSegRadians(line.origin()),
                                         line.azimuth() * ellSegDegree, x, toA, fromA, toB, fromB))
    return {};
  // The line has no ends, so only the position on the segment is checked.
  if (!ellSegWithin(fromA, m_length))
    return {};
  return {x.toPointEllipsoidic2D()};
}

std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& other, bool) const
{
  return intersectSegmentOnce(other, false);
}

// Returns the single common point, or nothing, and throws Superposition when the segments share a
// stretch. The cheap rejections come first, then the case of a common geodesic, then the general
// crossing. The reversed flag stops the recursion after one exchange of ends.
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectSegmentOnce(const SegmentEllipsoidic2D& other,
                                                                           bool reversed) const
{
  // A start at a pole has no azimuth of its own: reverse that segment, once, when
  // its other end lies off the pole (a pole-to-pole segment goes on as it is).
  if (!reversed) {
    if (ellSegNearPole(other.m_start) && !ellSegNearPole(other.m_end))
      return intersectSegmentOnce(other.inverse(), true);
    if (ellSegNearPole(m_start) && !ellSegNearPole(m_end))
      return inverse().intersectSegmentOnce(other, true);
  }
  if (!m_box.overlaps(other.m_box, -1.0))
    return {};
  if (details::curvesEqual(*this, other))
    throwEllSegSuperposition();
  // Far apart on the auxiliary sphere: nothing to search for.
  if (details::segmentsApart(*this, other, 10.0 * ellipsoid.tol))
    return {};
  const PointEllipsoidic2D& a0 = m_start;
  const PointEllipsoidic2D& a1 = m_end;
  const PointEllipsoidic2D& b0 = other.m_start;
  const PointEllipsoidic2D& b1 = other.m_end;
  const LineEllipsoidic2D l1(a0, m_startAzimuth / ellSegDegree);
  const LineEllipsoidic2D l2(b0, other.m_startAzimuth / ellSegDegree);
  // On a common geodesic, contact at one end is a valid result and a longer overlap is not. With
  // positions along the line, 0 to 10 and 10 to 20 meet at 10, while 0 to 10 and 5 to 15 throw.
  if (isLyingOn(l2) || other.isLyingOn(l1)) {
    if (contains(b0)) {
      if (contains(b1) || (other.contains(a0) && !a0.equals(b0)) || (other.contains(a1) && !a1.equals(b0)))
        throwEllSegSuperposition();
      return {b0};
    }
    if (contains(b1)) {
      if ((other.contains(a0) && !a0.equals(b1)) || (other.contains(a1) && !a1.equals(b1)))
        throwEllSegSuperposition();
      return {b1};
    }
    // Neither end of the other segment lies on this one, so what remains is this segment inside
    // the other: 5 to 6 within 0 to 10 has both ends contained and throws.
    if (other.contains(a0)) {
      if (other.contains(a1) || (contains(b0) && !b0.equals(a0)) || (contains(b1) && !b1.equals(a0)))
        throwEllSegSuperposition();
      return {a0};
    }
    if (other.contains(a1)) {
      if ((contains(b0) && !b0.equals(a1)) || (contains(b1) && !b1.equals(a1)))
        throwEllSegSuperposition();
      return {a1};
    }
    // Same geodesic, but with a gap between the segments.
    return {};
  }
  engine::LLPoint x;
  double toA = 0.0, fromA = 0.0, toB = 0.0, fromB = 0.0;
  if (!engine::GeodesicIntersectionPoint(ellSegRadians(a0), m_startAzimuth, ellSegRadians(b0), other.m_startAzimuth, x,
                                         toA, fromA, toB, fromB))
    return {};
  // The engine crosses the unbounded geodesics, so the point has to lie within both lengths.
  if (ellSegWithin(fromA, m_length) && ellSegWithin(fromB, other.m_length))
    return {x.toPointEllipsoidic2D()};
  return {};
}

// Looks for ends in common first, then, unless flag is set, for ends of one segment lying on the
// other. The general search runs only when these yield nothing, so a contact already found never
// reaches the Superposition exceptions in intersectSegment.
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::getFullIntersection(const SegmentEllipsoidic2D& other,
                                                                          bool flag) const
{
  if (!m_box.overlaps(other.m_box, -1.0) || details::segmentsApart(*this, other, 10.0 * ellipsoid.tol))
    return {};
  std::vector<PointEllipsoidic2D> points;
  if (details::segmentSharedEnds(*this, other, points))
    return points;
  if (!flag)
    details::segmentContainedEnds(*this, other, points);
  if (points.empty())
    for (const PointEllipsoidic2D& p : intersectSegment(other, false))
      points.push_back(p);
  return points;
}

// Crosses the geodesic with the full circle and keeps the points that lie on both the segment and
// the swept part of the arc. A contact at an end that this misses is looked for afterwards.
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& arcClass, bool) const
{
  // The arc is read through its handle: its class lands with the arcs.
  const Arc2D arc = Curve2D(arcClass).toArc();
  if (!m_box.overlaps(arc.getBoundingBox().toEllipsoidic(), -1.0))
    return {};
  const engine::LLPoint centre = ellSegRadians(arc.centerPoint().toEllipsoidic());
  const double radius = arc.radius();
  const double startAngle = engine::wrapTo360(arc.startAngle()) * ellSegDegree;
  // A start of 350 and a sweep of 40 degrees give an end of 30. The wrapped angles alone do not
  // say which way the arc runs, so the direction is passed along with them.
  const double endAngle = engine::wrapTo360(arc.startAngle() + arc.sweepAngle()) * ellSegDegree;
  const int direction = arc.clockWise() ? -1 : 1;
  std::vector<PointEllipsoidic2D> points;
  for (const engine::LLPoint& c :
       engine::GeodesicArcIntersectionPoint(ellSegRadians(m_start), m_startAzimuth, centre, radius)) {
    if (engine::PtIsOnGeodesic(ellSegRadians(m_start), m_length, m_startAzimuth, c, 0, ellipsoid.tol) &&
        engine::PtIsOnArc(centre, radius, startAngle, endAngle, direction, c, ellipsoid.tol))
      points.push_back(c.toPointEllipsoidic2D());
  }
  if (!points.empty())
    return points;
  const Point2D arcStart = arc.startPoint();
  const Point2D arcEnd = arc.endPoint();
  // Reached only without a regular crossing. The first end found on the other curve is returned,
  // so this part gives at most one point even if several ends touch.
  if (contains(arcStart.toEllipsoidic()))
    return {arcStart.toEllipsoidic()};
  if (contains(arcEnd.toEllipsoidic()))
    return {arcEnd.toEllipsoidic()};
  if (arc.contains(Point2D(m_start)))
    return {m_start};
  if (arc.contains(Point2D(m_end)))
    return {m_end};
  return {};
}

// Describes the locus to the engine by its nominal geodesic and the offsets at both ends, and
// accepts the crossing only if both curves contain it.
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& locusClass,
                                                                        bool) const
{
  const SegLocus2D locus = Curve2D(locusClass).toSegLocus();
  if (!m_box.overlaps(locus.getBoundingBox().toEllipsoidic(), -1.0))
    return {};
  engine::GeoLocus record;
  record.start = ellSegRadians(locus.nominalStartPoint().toEllipsoidic());
  record.end = ellSegRadians(locus.nominalEndPoint().toEllipsoidic());
  double az2 = 0.0;
  engine::Inverse(record.start, record.end, record.length, record.azimuth, az2);
  // The engine returns the azimuth at the far end in the direction of travel; adding pi turns it
  // back towards the start.
  record.backAzimuth = engine::wrapTo2Pi(az2 + M_PI);
  record.startPoint = ellSegRadians(locus.startPoint().toEllipsoidic());
  record.endPoint = ellSegRadians(locus.endPoint().toEllipsoidic());
  record.distStart = locus.distStartPoint();
  record.distEnd = locus.distEndPoint();
  record.extent = 0;
  engine::LLPoint x;
  if (!engine::GeoLocusIntersectionPoint(ellSegRadians(m_start), ellSegRadians(m_end), record, x))
    return {};
  const PointEllipsoidic2D p = x.toPointEllipsoidic2D();
  // The point is tested against both curves, so a solution beyond an end of either one is dropped.
  if (contains(p) && locus.contains(Point2D(p)))
    return {p};
  return {};
}

std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& o,
                                                                          bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& o, bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& o,
                                                                            bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& o, bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& o,
                                                                         bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}
std::vector<PointEllipsoidic2D> SegmentEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& o,
                                                                           bool flag) const
{
  return ellSegDelegatedIntersection(*this, o, flag);
}

PointEllipsoidic2D SegmentEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other,
                                                             PointEllipsoidic2D& out) const
{
  // The distance function is passed in so that the shared algorithm measures along the ellipsoid.
  return details::segmentNearestToSegment(*this, other, out, ellSegDistance);
}

// The partner does the work and writes this segment's point into mine. The exchange then returns
// that point to the caller and puts the partner's into out.
#define SK_ELL_SEGMENT_SWAPPED_NEAREST(K)                                                                          \
  PointEllipsoidic2D SegmentEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& other, PointEllipsoidic2D& out) \
    const                                                                                                          \
  {                                                                                                                \
    return details::exchangedNearest(                                                                              \
      [&](PointEllipsoidic2D& mine) { return other.nearestPointSegment(*this, mine); }, out);                      \
  }
SK_ELL_SEGMENT_SWAPPED_NEAREST(Arc)
SK_ELL_SEGMENT_SWAPPED_NEAREST(WindSpiral)
SK_ELL_SEGMENT_SWAPPED_NEAREST(SegLocus)
SK_ELL_SEGMENT_SWAPPED_NEAREST(ArcLocus)
SK_ELL_SEGMENT_SWAPPED_NEAREST(MovingSpiral)
SK_ELL_SEGMENT_SWAPPED_NEAREST(PolyLine)
SK_ELL_SEGMENT_SWAPPED_NEAREST(RhumbLine)
SK_ELL_SEGMENT_SWAPPED_NEAREST(BufferCurve)
#undef SK_ELL_SEGMENT_SWAPPED_NEAREST

EllPair SegmentEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out1,
                                             PointEllipsoidic2D& out2) const
{
  return details::segmentProjectionOfSegment(*this, other, out1, out2);
}

// Finds the two places that bound the arc's projection on the geodesic, returns the points on the
// segment in order of their parameter, and writes the matching arc points to out1 and out2.
EllPair SegmentEllipsoidic2D::projectArc(const ArcEllipsoidic2D& arcClass, PointEllipsoidic2D& out1,
                                         PointEllipsoidic2D& out2) const
{
  const Arc2D arc = Curve2D(arcClass).toArc();
  std::vector<engine::LLPoint> onLine, onCircle;
  engine::ProjArcOnGeodesic(ellSegRadians(m_start), m_startAzimuth, ellSegRadians(arc.centerPoint().toEllipsoidic()),
                            arc.radius(), onLine, onCircle);
  struct Bound
  {
    double t;
    PointEllipsoidic2D onSegment;
    PointEllipsoidic2D onArc;
  };
  std::vector<Bound> bounds;
  for (std::size_t i = 0; i < onLine.size() && i < onCircle.size(); ++i) {
    const PointEllipsoidic2D a = onLine[i].toPointEllipsoidic2D();
    const PointEllipsoidic2D b = onCircle[i].toPointEllipsoidic2D();
    // The engine works with the full circle. A bound outside the arc is replaced by the arc's
    // nearest point, which is projected again so that the pair still belongs together.
    if (arc.contains(Point2D(b))) {
      bounds.push_back({parameterAt(a), a, b});
    } else {
      double ignored = 0.0;
      const PointEllipsoidic2D bNear = arc.nearestPoint(Point2D(b), ignored).toEllipsoidic();
      double t = 0.0;
      const PointEllipsoidic2D aNear = projectPoint(bNear, t);
      bounds.push_back({t, aNear, bNear});
    }
  }
  // The order has to be settled before the clamping below, where both points may end up on the
  // same end of the segment.
  std::stable_sort(bounds.begin(), bounds.end(), [](const Bound& x, const Bound& y) { return x.t < y.t; });
  // The results need exactly two bounds; fewer or more count as failure.
  if (bounds.size() != 2)
    throw QRN::EXCEPTION::GeometricException(L"SegmentEllipsoidic2D::projectArc::Failed.");
  for (Bound& bound : bounds)
    if (!contains(bound.onSegment)) {
      double t = 0.0;
      // Only the point on the segment is pulled back to an end. The arc point stays as found.
      bound.onSegment = nearestPoint(bound.onSegment, t);
    }
  out1 = bounds[0].onArc;
  out2 = bounds[1].onArc;
  return {bounds[0].onSegment, bounds[1].onSegment};
}

// The partner projects itself onto this segment, and the exchange returns the segment's points
// while a and b receive the partner's.
#define SK_ELL_SEGMENT_SWAPPED_PROJECT(K)                                                                           \
  EllPair SegmentEllipsoidic2D::project##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) \
    const                                                                                                           \
  {                                                                                                                 \
    return details::exchangedProjection(                                                                            \
      [&](PointEllipsoidic2D& m1, PointEllipsoidic2D& m2) { return o.projectOnSegment(*this, m1, m2); }, a, b);     \
  }
SK_ELL_SEGMENT_SWAPPED_PROJECT(WindSpiral)
SK_ELL_SEGMENT_SWAPPED_PROJECT(SegLocus)
SK_ELL_SEGMENT_SWAPPED_PROJECT(ArcLocus)
SK_ELL_SEGMENT_SWAPPED_PROJECT(MovingSpiral)
SK_ELL_SEGMENT_SWAPPED_PROJECT(PolyLine)
#undef SK_ELL_SEGMENT_SWAPPED_PROJECT

EllPair SegmentEllipsoidic2D::projectBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a,
                                                 PointEllipsoidic2D& b) const
{
  // Uses the same partner call as projectOnBufferCurve, so both give the same points for a buffer
  // curve.
  return details::exchangedProjection(
    [&](PointEllipsoidic2D& m1, PointEllipsoidic2D& m2) { return o.projectSegment(*this, m1, m2); }, a, b);
}

// Projecting this segment onto a partner is the partner's projectSegment seen from the other side,
// so once again only the two pairs of points are exchanged.
#define SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(K)                                                                          \
  EllPair SegmentEllipsoidic2D::projectOn##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) \
    const                                                                                                             \
  {                                                                                                                   \
    return details::exchangedProjection(                                                                              \
      [&](PointEllipsoidic2D& m1, PointEllipsoidic2D& m2) { return o.projectSegment(*this, m1, m2); }, a, b);         \
  }
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(Arc)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(Segment)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(WindSpiral)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(SegLocus)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(ArcLocus)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(MovingSpiral)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(PolyLine)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(RhumbLine)
SK_ELL_SEGMENT_SWAPPED_PROJECT_ON(BufferCurve)
#undef SK_ELL_SEGMENT_SWAPPED_PROJECT_ON

SegmentEllipsoidic2D makeSegment(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return SegmentEllipsoidic2D(a, b);
}

// Starts at a and heads for b, which gives only the direction: the result may stop short of b or
// run past it.
SegmentEllipsoidic2D makeSegmentByLength(double length, const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  // A negative length is refused here as well, unlike in the overload that takes a line.
  if (length < ellipsoid.tol || a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
  double s = 0.0, az1 = 0.0, az2 = 0.0;
  engine::Inverse(ellSegRadians(a), ellSegRadians(b), s, az1, az2);
  return SegmentEllipsoidic2D(a, ellSegDirect(a, length, az1));
}

// A negative length is allowed and gives a segment that runs against the line.
SegmentEllipsoidic2D makeSegmentByLength(const LineEllipsoidic2D& line, const double& length)
{
  return SegmentEllipsoidic2D(line, length);
}

}  // namespace ShapeKernel
}  // namespace QRN
