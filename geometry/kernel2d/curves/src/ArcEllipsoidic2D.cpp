/*
 * Represents circular arcs on the ellipsoid by a centre, a geodesic radius, a start azimuth and a
 * signed sweep in radians, positive meaning clockwise. Each constructor sets these values and then
 * calls finish(), which derives the length and the bounding box. Evaluation, projection and
 * splitting go through pointAtAzimuth and its counterparts azimuthOf and parameterAt. The geodesic
 * engine works on whole circles in radians, so results are converted to degrees and, for
 * intersections, filtered to the sweep. Work with most other curve kinds is handed to the other
 * curve, and paired results are exchanged on return.
 */
#include <ShapeKernel/ArcEllipsoidic2D.h>

#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "GeodesicPoints.h"
#include "NearestEnds.h"
#include "RoundPoleBox.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

namespace E = EllipsoidicEngine;

const double kGeoArcTwoPi = 2.0 * M_PI;

void geoArcCheckRadius(double radius)
{
  // Tested before the minimum, otherwise a negative radius would be reported as degenerate instead
  // of invalid.
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry(L"Invalid geometric object: arc radius is negative");
  if (radius < ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry(L"Arc radius is shorter than the minimum allowed");
  if (radius > E::DIST_MAX())
    throw QRN::EXCEPTION::GreaterThanDistMax(L"Arc radius is longer than the maximum allowed by the geodesic model");
}

// Degrees into [-360, 0) or (0, 360], then radians.
double geoArcSweepRad(double sweepDegrees)
{
  if (sweepDegrees == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // Infinity minus 360 is still infinity, so the folding loops below could not bring such a sweep
  // into range.
  if (!std::isfinite(sweepDegrees))
    throw QRN::EXCEPTION::InvalidGeometry();
  sweepDegrees = dropWholeTurns(sweepDegrees, 360.0);
  // The comparison is strict so that exactly 360 stays a whole turn and does not collapse to 0. A
  // sweep of 450 becomes 90.
  while (sweepDegrees > 360.0)
    sweepDegrees -= 360.0;
  while (sweepDegrees < -360.0)
    sweepDegrees += 360.0;
  return sweepDegrees * M_PI / 180.0;
}

E::LLPoint geoArcLL(const PointEllipsoidic2D& p)
{
  return E::LLPoint(p.coord());
}

PointEllipsoidic2D geoArcDegrees(const E::LLPoint& p)
{
  // A result beyond the 180 degree meridian comes back on the other side: longitude 181 becomes
  // -179.
  return PointEllipsoidic2D(E::wrapToRange(p.lon * 180.0 / M_PI, -180.0, 180.0),
                            E::checkLatitude(p.lat * 180.0 / M_PI));
}

// Distance and azimuth at the centre of p.
void geoArcInverse(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& p, double& distance, double& azimuth)
{
  double back = 0.0;
  E::Inverse(geoArcLL(centre), geoArcLL(p), distance, azimuth, back);
}

// Steps 3 and 4 of the arc from centre, start and end: the sweep from the
// difference f of the end and start azimuths.
double geoArcSweepFromDifference(double f, double radius, bool clockWise)
{
  // Multiplying by the radius turns the angle into a length along the arc, so the tolerance means
  // the same distance for small and large arcs.
  const double g = f * radius;
  const double tol = ellipsoid.tol;
  // Coinciding ends could mean no arc or a whole turn, so they are refused; a full circle has its
  // own constructors.
  if (std::fabs(g) < tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // From azimuth 350 to 10 the difference is -340 degrees: clockwise it becomes 20, anticlockwise
  // it stays -340. From 10 to 350 it is 340 clockwise and -20 anticlockwise.
  if (clockWise)
    return g > tol ? f : (g < -tol ? f + kGeoArcTwoPi : kGeoArcTwoPi);
  return g < -tol ? f : (g > tol ? f - kGeoArcTwoPi : -kGeoArcTwoPi);
}

}  // namespace

// The default arc is real geometry, a clockwise half turn from north with radius 1, so finish()
// can derive a length and a box for it as for other arcs.
ArcEllipsoidic2D::ArcEllipsoidic2D()
  : m_center(E::wrapToRange(0.0, -180.0, 180.0), E::checkLatitude(0.0)), m_radius(1.0), m_startAngle(0.0),
    m_sweepAngle(M_PI)
{
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(const PointEllipsoidic2D& centre, double radius, double startDegrees,
                                   double sweepDegrees)
  : m_center(centre)
{
  geoArcCheckRadius(radius);
  m_radius = radius;
  m_startAngle = E::wrapToRange(startDegrees, 0.0, 360.0) * M_PI / 180.0;
  m_sweepAngle = geoArcSweepRad(sweepDegrees);
  finish();
}

// The line starts at the centre and its azimuth points at the start of the arc. A sweep of 360
// here covers the whole circle but does not set m_isCircle.
ArcEllipsoidic2D::ArcEllipsoidic2D(const LineEllipsoidic2D& centreDir, double radius, double sweepDegrees)
  : m_center(centreDir.origin())
{
  geoArcCheckRadius(radius);
  m_radius = radius;
  m_startAngle = centreDir.azimuth() * M_PI / 180.0;
  m_sweepAngle = geoArcSweepRad(sweepDegrees);
  finish();
}

// Takes angles in radians, unlike the constructor that begins with the centre; the argument order
// is what tells them apart. The sweep is stored as given, without folding, which suits callers
// that derive it from an existing arc.
ArcEllipsoidic2D::ArcEllipsoidic2D(double radius, double startRad, double sweepRad, const PointEllipsoidic2D& centre)
  : m_center(centre)
{
  geoArcCheckRadius(radius);
  if (sweepRad == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_radius = radius;
  m_startAngle = startRad;
  m_sweepAngle = sweepRad;
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                   const PointEllipsoidic2D& end, bool clockWise)
  : m_center(centre)
{
  double startAzimuth = 0.0;
  // The start point defines the radius, written straight into the member. The end must then lie at
  // the same distance from the centre within the tolerance, or the three points describe no arc.
  geoArcInverse(centre, start, m_radius, startAzimuth);
  m_startAngle = E::wrapToRange(startAzimuth, 0.0, kGeoArcTwoPi);
  double endDistance = 0.0;
  double endAzimuth = 0.0;
  geoArcInverse(centre, end, endDistance, endAzimuth);
  if (std::fabs(endDistance - m_radius) > ellipsoid.tol)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_sweepAngle = geoArcSweepFromDifference(endAzimuth - m_startAngle, m_radius, clockWise);
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                   const PointEllipsoidic2D& p3)
{
  if (p1.equals(p2) || p2.equals(p3) || p1.equals(p3))
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The centre found is checked against the other two points afterwards: both must lie at the
  // first point's distance, otherwise the input counts as degenerate.
  const E::LLPoint c = E::FindArcCentreFromThreePoints(geoArcLL(p1), geoArcLL(p2), geoArcLL(p3));
  m_center = PointEllipsoidic2D(c.lon * 180.0 / M_PI, c.lat * 180.0 / M_PI);
  double s = 0.0;
  geoArcInverse(m_center, p1, m_radius, s);
  double d2 = 0.0;
  double b = 0.0;
  double d3 = 0.0;
  double e = 0.0;
  geoArcInverse(m_center, p2, d2, b);
  geoArcInverse(m_center, p3, d3, e);
  if (std::fabs(d3 - m_radius) > ellipsoid.tol || std::fabs(d2 - m_radius) > ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // Both azimuths are lifted to lie clockwise of the start, so they can be compared as distances
  // travelled from it.
  while (b < s)
    b += kGeoArcTwoPi;
  while (e < s)
    e += kGeoArcTwoPi;
  const double tol = ellipsoid.tol;
  if (std::fabs((b - s) * m_radius) < tol || std::fabs((e - s) * m_radius) < tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_startAngle = s;
  // If the middle point comes before the end going clockwise, the arc is clockwise, otherwise it
  // goes the other way. With s = 10, b = 50 and e = 100 degrees the sweep is 90; with b = 200 it
  // is 90 - 360 = -270.
  m_sweepAngle = m_radius * (b - e) < tol ? e - s : (e - s) - kGeoArcTwoPi;
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end, double radius,
                                   bool clockWise)
{
  // The centres: the two full circles of |radius| about the ends meet there.
  const double r = std::fabs(radius);
  geoArcCheckRadius(r);
  const std::vector<E::LLPoint> candidates = E::ArcsIntersectionPoint(geoArcLL(start), r, geoArcLL(end), r);
  // A single centre means the chord is a diameter, so the sign of the radius has no side to
  // choose.
  if (candidates.size() == 1) {
    m_center = geoArcDegrees(candidates.front());
  } else if (candidates.size() == 2) {
    const LineEllipsoidic2D chord = start.lineTo(end);
    // Seen from start to end, a positive radius puts the centre on the right of the chord (-1) and
    // a negative one on the left (1). This is independent of clockWise, which decides the way
    // round.
    const int wanted = radius > -ellipsoid.tol ? -1 : 1;
    bool found = false;
    for (const E::LLPoint& c : candidates) {
      const PointEllipsoidic2D p = geoArcDegrees(c);
      if (!found && chord.getPointSide(p) == wanted) {
        m_center = p;
        found = true;
      }
    }
    if (!found)
      throw QRN::EXCEPTION::InvalidGeometry();
  } else {
    throw QRN::EXCEPTION::InvalidGeometry();
  }
  m_radius = r;
  // azimuthOf measures from m_center, so the centre has to be settled before this line.
  m_startAngle = E::wrapToRange(azimuthOf(start), 0.0, kGeoArcTwoPi);
  m_sweepAngle = geoArcSweepFromDifference(azimuthOf(end) - m_startAngle, m_radius, clockWise);
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(const PointEllipsoidic2D& centre, double radius, bool clockWise)
  : m_center(centre)
{
  geoArcCheckRadius(radius);
  m_radius = radius;
  // A circle given without a direction starts and ends due east of its centre.
  m_startAngle = M_PI / 2.0;
  m_sweepAngle = clockWise ? kGeoArcTwoPi : -kGeoArcTwoPi;
  // Marks a closed curve whose start is arbitrary. split() and rotate() treat it differently from
  // an arc that merely sweeps a whole turn.
  m_isCircle = true;
  finish();
}

ArcEllipsoidic2D::ArcEllipsoidic2D(double radius, bool clockWise, const LineEllipsoidic2D& centreDir)
  : m_center(centreDir.origin())
{
  geoArcCheckRadius(radius);
  m_radius = radius;
  m_startAngle = centreDir.azimuth() * M_PI / 180.0;
  m_sweepAngle = clockWise ? kGeoArcTwoPi : -kGeoArcTwoPi;
  m_isCircle = true;
  finish();
}

// Has to run after the centre, radius, start angle and sweep are set, since it derives the length
// and the box from them. An exception from the engine leaves through the constructor, so no arc
// exists without its box.
void ArcEllipsoidic2D::finish()
{
  const E::LLPoint c = geoArcLL(m_center);
  const double end = E::wrapToRange(m_startAngle + m_sweepAngle, 0.0, kGeoArcTwoPi);
  // Once wrapped, the end azimuth of a tiny sweep and that of a whole turn both lie next to the
  // start. The tiny sweep is therefore measured directly as radius times angle.
  if (std::fabs(m_sweepAngle) < ellipsoid.tol3)
    m_length = std::fabs(m_radius * m_sweepAngle);
  else
    m_length = E::ArcLength(c, m_radius, m_startAngle, end, turning());
  // The extremal points are the box: a failure to find them must not shrink it
  // to the ends, so it passes on.
  const std::vector<E::LLPoint> extremes =
    E::ArcExtremalPoint(c, m_radius, m_startAngle, E::wrapTo2Pi(m_startAngle + m_sweepAngle), turning());
  m_boundingBox = BoxEllipsoidic2D(pointAtAzimuth(m_startAngle + m_sweepAngle / 2.0));
  for (const E::LLPoint& p : extremes)
    m_boundingBox.extend(geoArcDegrees(p));
  m_boundingBox.extend(pointAtAzimuth(m_startAngle));
  m_boundingBox.extend(pointAtAzimuth(m_startAngle + m_sweepAngle));
  // A circle round a pole: its longitudes from start to end round the pole.
  for (const double pole : {90.0, -90.0})
    if (m_center.distance(PointEllipsoidic2D(m_center.longitude(), pole)) < m_radius) {
      // An arc built with a sweep of 360 degrees does not carry the circle mark but still runs
      // through all longitudes, so the sweep is tested too.
      const bool whole = m_isCircle || std::fabs(m_sweepAngle) >= kGeoArcTwoPi - ellipsoid.tol3;
      details::widenRoundPole(m_boundingBox, pointAtAzimuth(m_startAngle),
                              pointAtAzimuth(m_startAngle + m_sweepAngle / 2.0),
                              pointAtAzimuth(m_startAngle + m_sweepAngle), whole);
    }
}

// Accepts an azimuth in radians of any size, because it wraps it first; callers may add start and
// sweep without folding. The result lies on the full circle, whether or not the arc covers that
// azimuth.
PointEllipsoidic2D ArcEllipsoidic2D::pointAtAzimuth(double azimuth) const
{
  E::LLPoint out;
  double back = 0.0;
  E::Direct(geoArcLL(m_center), m_radius, E::wrapToRange(azimuth, 0.0, kGeoArcTwoPi), out, back);
  return geoArcDegrees(out);
}

// Gives the direction in radians from the centre to p. The distance is dropped, so p need not lie
// on the circle.
double ArcEllipsoidic2D::azimuthOf(const PointEllipsoidic2D& p) const
{
  double distance = 0.0;
  double azimuth = 0.0;
  geoArcInverse(m_center, p, distance, azimuth);
  return azimuth;
}

double ArcEllipsoidic2D::startAngle() const
{
  return m_startAngle * 180.0 / M_PI;
}

double ArcEllipsoidic2D::sweepAngle() const
{
  return m_sweepAngle * 180.0 / M_PI;
}

LineEllipsoidic2D ArcEllipsoidic2D::centerDir() const
{
  // The stored start angle can lie outside one turn, for instance after split() has reopened a
  // circle, so it is wrapped before it becomes a line azimuth.
  return LineEllipsoidic2D(m_center, E::wrapToRange(m_startAngle * 180.0 / M_PI, 0.0, 360.0));
}

// The parameter runs evenly in azimuth from 0 at the start to 1 at the end. With start 90 and
// sweep -90 degrees, t = 0.5 lies at azimuth 45. Values outside that range continue round the
// circle.
PointEllipsoidic2D ArcEllipsoidic2D::evaluateAt(double t) const
{
  return pointAtAzimuth(m_startAngle + m_sweepAngle * t);
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::specialPointsOnCurve() const
{
  return {startPoint(), endPoint(), midPoint()};
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::specialPoints() const
{
  return {startPoint(), endPoint(), midPoint(), m_center};
}

// The inverse of evaluateAt for points on the arc: the angle from the start in the direction of
// travel, divided by the whole sweep. With start 350 and sweep 40 degrees a point at azimuth 10
// gives 20 / 40 = 0.5. Points off the sweep give values above 1, not negative ones: azimuth 340
// gives 350 / 40 = 8.75.
double ArcEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  // The centre has no azimuth, so no parameter can be given for it.
  if (p.equals(m_center))
    throw QRN::EXCEPTION::InvalidGeometry();
  const double a = azimuthOf(p);
  const double k = m_sweepAngle > 0.0 ? -1.0 : 1.0;
  double full = E::wrapToRange(-k * m_sweepAngle, 0.0, kGeoArcTwoPi);
  // A whole turn wraps to 0, which would make the division below fail, so it is put back to a full
  // circle.
  if (std::fabs(full) < ellipsoid.tol3)
    full = kGeoArcTwoPi;
  double l = E::wrapToRange((m_startAngle - a) * k, 0.0, kGeoArcTwoPi);
  // A point that rounding places a hair before the start would otherwise appear almost a whole
  // turn away. It counts as the start itself.
  if ((l - kGeoArcTwoPi) * m_radius > -ellipsoid.tol)
    l = 0.0;
  return l / full;
}

bool ArcEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  return E::PtIsOnArc(geoArcLL(m_center), m_radius, m_startAngle,
                      E::wrapToRange(m_startAngle + m_sweepAngle, 0.0, kGeoArcTwoPi), turning(), geoArcLL(p),
                      ellipsoid.tol);
}

bool ArcEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  // A quarter point too: the ends and middle of a full circle are only two
  // points, both on every geodesic through its start and centre.
  return line.contains(startPoint()) && line.contains(endPoint()) && line.contains(midPoint()) &&
         line.contains(evaluateAt(0.25));
}

LineEllipsoidic2D ArcEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  const PointEllipsoidic2D f = m_center.lineTo(p).pointFromOrigin(m_radius);
  parameterAt(f);
  // The line from the contact point to the centre, turned by a quarter, gives the direction of
  // travel. North of the centre it points to azimuth 180, and turning by -90 gives 90, east, as a
  // clockwise arc runs there.
  return LineEllipsoidic2D(f, m_center).rotate(m_sweepAngle >= 0.0 ? -90.0 : 90.0);
}

LineEllipsoidic2D ArcEllipsoidic2D::tangent(const double& t) const
{
  return LineEllipsoidic2D(evaluateAt(t), m_center).rotate(m_sweepAngle >= 0.0 ? -90.0 : 90.0);
}

// Projects radially onto the full circle, so the result can lie beyond the ends of the arc, with t
// above 1. nearestPoint limits it to the arc.
PointEllipsoidic2D ArcEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D f = m_center.lineTo(p).pointFromOrigin(m_radius);
  t = parameterAt(f);
  return f;
}

PointEllipsoidic2D ArcEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D f = projectPoint(p, t);
  if (t >= ellipsoid.tol2 && t <= 1.0 - ellipsoid.tol2)
    return f;
  const PointEllipsoidic2D s = startPoint();
  const PointEllipsoidic2D e = endPoint();
  // The parameter cannot tell which end is nearer, because a point just before the start also has
  // a large t. The distances from the projected point to both ends decide instead.
  if (f.distance(s) > f.distance(e)) {
    t = 1.0;
    return e;
  }
  t = 0.0;
  return s;
}

// Turns p about the centre. A positive angle moves it clockwise whichever way the arc runs, and
// the result may lie beyond the ends; only p itself has to be on the arc.
PointEllipsoidic2D ArcEllipsoidic2D::angleDriftTo(const PointEllipsoidic2D& p, double angleDegrees) const
{
  if (!contains(p))
    throw QRN::EXCEPTION::InvalidGeometry();
  return pointAtAzimuth(azimuthOf(p) + angleDegrees * M_PI / 180.0);
}

PointEllipsoidic2D ArcEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  // The angle that belongs to this arc length is found by the engine from the azimuth of p and the
  // arc's turning direction. The check that p lies on the arc follows in angleDriftTo.
  const double angle = E::computeAngleFromDistance(geoArcLL(m_center), m_radius, azimuthOf(p), turning(), distance);
  return angleDriftTo(p, angle * 180.0 / M_PI);
}

ArcEllipsoidic2D ArcEllipsoidic2D::inverse() const
{
  // Starts at the old end and sweeps back: start 30 and sweep 60 degrees become start 90 and sweep
  // -60.
  return ArcEllipsoidic2D(m_radius, E::wrapToRange(m_startAngle + m_sweepAngle, 0.0, kGeoArcTwoPi), -m_sweepAngle,
                          m_center);
}

ArcEllipsoidic2D ArcEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  const PointEllipsoidic2D s = startPoint().rotate(centre, angle);
  const PointEllipsoidic2D e = endPoint().rotate(centre, angle);
  const PointEllipsoidic2D c = m_center.rotate(centre, angle);
  // Without two distinct ends there is no chord to rebuild the arc from, so closed curves are
  // built from the turned centre.
  if (s.equals(e)) {
    if (m_isCircle)
      return ArcEllipsoidic2D(c, m_radius, m_sweepAngle >= 0.0);
    return ArcEllipsoidic2D(c, m_radius, startAngle(), sweepAngle());
  }
  // The constructor from two ends needs the sign of the radius to tell the side of the centre,
  // which is read from the original chord: left gives a negative radius, right a positive one. A
  // centre on the chord, as in a half circle, fits either sign.
  const int side = startPoint().lineTo(endPoint()).getPointSide(m_center);
  const double sign = side == 0 ? 1.0 : -side;
  return ArcEllipsoidic2D(s, e, sign * m_radius, m_sweepAngle >= 0.0);
}

ArcEllipsoidic2D ArcEllipsoidic2D::translate(const LineEllipsoidic2D& line, double distance) const
{
  // Each point travels along its own geodesic, so the distances between the carried points may
  // change slightly on the ellipsoid. The arc is therefore rebuilt from its ends and its radius.
  const auto carried = [&](const PointEllipsoidic2D& x) { return line.moveTo(x).pointFromOrigin(distance); };
  const PointEllipsoidic2D s = carried(startPoint());
  const PointEllipsoidic2D e = carried(endPoint());
  const PointEllipsoidic2D c = carried(m_center);
  if (!s.equals(e)) {
    // Both possible centres are tried, one on each side of the chord. The arc whose centre lies
    // closer to the carried centre is kept.
    const ArcEllipsoidic2D a(s, e, m_radius, m_sweepAngle >= 0.0);
    const ArcEllipsoidic2D b(s, e, -m_radius, m_sweepAngle >= 0.0);
    return c.distance(b.m_center) > c.distance(a.m_center) ? a : b;
  }
  if (m_isCircle)
    return ArcEllipsoidic2D(c, m_radius, m_sweepAngle >= 0.0);
  const LineEllipsoidic2D fromCentre(m_center, E::wrapToRange(startAngle(), 0.0, 360.0));
  return ArcEllipsoidic2D(fromCentre.moveTo(c), m_radius, sweepAngle());
}

Curve2D ArcEllipsoidic2D::parallel(double d) const
{
  // Offset to the right of travel, also for circles: a clockwise circle shrinks.
  const PointEllipsoidic2D q = tangent(0.5).rotate(90.0).pointFromOrigin(d);
  const double l = m_center.distance(q);
  // Refuses an offset that reaches or passes the centre. For a clockwise arc of radius 5, d = 7
  // lands 2 beyond the centre and is rejected, while d = -7 lies 12 away on the outside and is
  // allowed.
  if (std::fabs(d) >= m_radius && l <= std::fabs(d))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (m_isCircle)
    return Curve2D(ArcEllipsoidic2D(m_center, l, m_sweepAngle >= 0.0));
  return Curve2D(
    ArcEllipsoidic2D(LineEllipsoidic2D(m_center, E::wrapToRange(startAngle(), 0.0, 360.0)), l, sweepAngle()));
}

Shape2D ArcEllipsoidic2D::bufferize(double d) const
{
  return bufferizeCurveToShape(Curve2D(*this), Curve2D(inverse()), d);
}

bool ArcEllipsoidic2D::isUnderDist(double t0, double t1, double maxDeviation) const
{
  const PointEllipsoidic2D p0 = evaluateAt(t0);
  const PointEllipsoidic2D p1 = evaluateAt(t1);
  try {
    // The chord's middle on the geodesic: averaged longitudes would put the
    // middle of (179, -179) at 0.
    double chord = 0.0;
    double azimuth = 0.0;
    double back = 0.0;
    E::Inverse(geoArcLL(p0), geoArcLL(p1), chord, azimuth, back);
    E::LLPoint middle;
    E::Direct(geoArcLL(p0), chord / 2.0, azimuth, middle, back);
    const PointEllipsoidic2D m = geoArcDegrees(middle);
    double t = 0.0;
    // Compares the chord with the arc at the middle of the piece, where the gap between them is
    // greatest.
    return m.distance(projectPoint(m, t)) <= maxDeviation;
  } catch (...) {
    // A failed computation counts as too coarse. The caller then halves the piece again, and its
    // depth limit keeps this from going on without end.
    return false;
  }
}

// Recurses into the first half and loops on the second, so parameters are added in ascending
// order. Each finished piece adds just its end, which means the caller has to supply the first
// parameter. At most 19 successive halvings are made, even if the deviation is still too large.
void ArcEllipsoidic2D::breakArc(double t0, double t1, double maxDeviation, std::vector<double>& params,
                                int depth) const
{
  while (depth <= 18 && !isUnderDist(t0, t1, maxDeviation)) {
    const double mid = (t0 + t1) / 2.0;
    ++depth;
    breakArc(t0, mid, maxDeviation, params, depth);
    t0 = mid;
  }
  params.push_back(t1);
}

std::vector<QRNReal2D> ArcEllipsoidic2D::approxBySegment(double maxDeviation) const
{
  std::vector<double> params = {0.0};
  // The arc is split at the middle in either case. A full circle has equal ends, and a single
  // chord between them would have no length. The two halves are alike, so testing the first is
  // enough for the coarse result.
  if (isUnderDist(0.0, 0.5, maxDeviation)) {
    params.push_back(0.5);
    params.push_back(1.0);
  } else {
    breakArc(0.0, 0.5, maxDeviation, params, 0);
    breakArc(0.5, 1.0, maxDeviation, params, 0);
  }
  std::vector<QRNReal2D> points;
  PointEllipsoidic2D last;
  for (double t : params) {
    const PointEllipsoidic2D p = evaluateAt(t);
    // Each point is compared with the last one kept, not with all, so the closing point of a full
    // circle stays in the list.
    if (!points.empty() && p.equals(last))
      continue;
    points.push_back(p.coord());
    last = p;
  }
  return points;
}

std::vector<SegmentEllipsoidic2D> ArcEllipsoidic2D::segmentize(double maxDeviation) const
{
  const std::vector<QRNReal2D> points = approxBySegment(maxDeviation);
  std::vector<SegmentEllipsoidic2D> pieces;
  // Written as i + 1 < size because size - 1 would wrap round for an empty list. Fewer than two
  // points give no segments.
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    pieces.emplace_back(PointEllipsoidic2D(points[i]), PointEllipsoidic2D(points[i + 1]));
  return pieces;
}

double ArcEllipsoidic2D::getChordApproximationError(int pieces) const
{
  // The height of the arc above its chord for equal pieces, by the plane formula. With radius 100,
  // a sweep of 90 degrees and 2 pieces it is 100 * (1 - cos(22.5)) = 7.6. The number of pieces
  // must not be 0, and the result does not drop below the tolerance.
  const double sagitta = m_radius * (1.0 - std::cos(m_sweepAngle / (2.0 * pieces)));
  return sagitta < ellipsoid.tol ? ellipsoid.tol : sagitta;
}

std::vector<ArcEllipsoidic2D> ArcEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  if (m_isCircle) {
    if (points.empty())
      return {*this};
    // A circle has no natural ends, so the first point becomes its start and the whole turn from
    // there is split like an arc. With start 90 degrees, clockwise and t = 0.25, the new start is
    // 180.
    const double t = parameterAt(points.front());
    const double full = m_sweepAngle > 0.0 ? kGeoArcTwoPi : -kGeoArcTwoPi;
    return ArcEllipsoidic2D(m_radius, m_startAngle + t * full, m_sweepAngle, m_center).split(points);
  }
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  // Two pieces need at least three positions along the arc. With fewer there is nothing to cut and
  // the arc is returned unchanged.
  if (cuts.size() < 3)
    return {*this};
  std::vector<ArcEllipsoidic2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    try {
      // Each piece sweeps the difference of two neighbouring parameters, so its end is the next
      // one's start. A sweep of 90 degrees cut at 0, 1/3 and 1 gives 30 and 60. The sign of the
      // sweep carries over and keeps the direction of travel.
      pieces.push_back(ArcEllipsoidic2D(m_radius, E::wrapTo2Pi(m_sweepAngle * cuts[i].t + m_startAngle),
                                        m_sweepAngle * cuts[i + 1].t - m_sweepAngle * cuts[i].t, m_center));
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // Repeated cuts make no piece.
    }
  }
  return pieces;
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::BoundaryEllipsoidic_tangencyPointsOfParallel(
  const LineEllipsoidic2D& line) const
{
  return tangencyPointsOfParallel(line);
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::BoundaryEllipsoidic_tangentTowardsPoint(
  const PointEllipsoidic2D& p) const
{
  return tangentTowardsPoint(p);
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const
{
  return intersectLine(line);
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  std::vector<PointEllipsoidic2D> points;
  // The engine intersects with the whole circle, and contains() then keeps the points within the
  // sweep. Points behind the line's origin are kept too; intersectRay drops those.
  for (const E::LLPoint& c : E::GeodesicArcIntersectionPoint(geoArcLL(line.origin()), line.azimuth() * M_PI / 180.0,
                                                              geoArcLL(m_center), m_radius)) {
    const PointEllipsoidic2D p = geoArcDegrees(c);
    if (contains(p))
      points.push_back(p);
  }
  return points;
}

int ArcEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  int count = 0;
  for (const PointEllipsoidic2D& p : intersectLine(ray)) {
    // The small negative limit lets a ray that starts on the arc count that point as a crossing.
    if (ray.parameterAt(p) > -ellipsoid.tol)
      ++count;
  }
  return count;
}

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& other, bool) const
{
  // Arcs whose boxes are clear of each other are dismissed before the costlier geodesic
  // computation.
  if (!m_boundingBox.overlaps(other.m_boundingBox, -1.0))
    return {};
  std::vector<PointEllipsoidic2D> points;
  for (const E::LLPoint& c :
       E::ArcsIntersectionPoint(geoArcLL(m_center), m_radius, geoArcLL(other.m_center), other.m_radius)) {
    const PointEllipsoidic2D p = geoArcDegrees(c);
    // The candidates come from two whole circles, so a point has to lie within both sweeps.
    if (contains(p) && other.contains(p))
      points.push_back(p);
  }
  return points;
}

namespace {

template <class Partner>
std::vector<PointEllipsoidic2D> geoArcDelegatedIntersection(const ArcEllipsoidic2D& self, const Partner& other,
                                                            bool flag)
{
  // The other curve does the work, with this arc as its argument and the flag passed through. Its
  // intersectArc must not hand the call back to the arc, or the two would call each other without
  // end.
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectArc(self, flag));
}

}  // namespace

std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& other,
                                                                      bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& other, bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                     bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& other,
                                                                       bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEllipsoidic2D> ArcEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other,
                                                                        bool flag) const
{
  return geoArcDelegatedIntersection(*this, other, flag);
}


namespace {

using GeoArcPair = ArcEllipsoidic2D::PointPair;

double geoArcDistance(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return details::geodesicDistance(a, b);
}

// The first point where the geodesic from `centre` towards `towards` meets the
// arc at its radius (the near side); false when it does not.
bool geoArcRadialHit(const ArcEllipsoidic2D& arc, const PointEllipsoidic2D& centre, const PointEllipsoidic2D& towards,
                     PointEllipsoidic2D& hit)
{
  const LineEllipsoidic2D ray(centre, towards);
  for (const PointEllipsoidic2D& p : arc.intersectLine(ray))
    if (std::fabs(ray.parameterAt(p) - arc.radius()) < ellipsoid.tol) {
      hit = p;
      return true;
    }
  return false;
}

// The nearest pair from the four end points (the arc's point first, `out` the
// other's), with its distance.
template <class Other>
PointEllipsoidic2D geoArcNearestOfEnds(const ArcEllipsoidic2D& arc, const Other& other, PointEllipsoidic2D& out,
                                       double& best)
{
  // Even entries are the arc's ends and are projected onto the other curve; odd entries are the
  // other curve's ends and are projected onto the arc. The order of the two callables follows from
  // that.
  const PointEllipsoidic2D candidates[4] = {arc.startPoint(), other.startPoint(), arc.endPoint(), other.endPoint()};
  double t = 0.0;
  const PointEllipsoidic2D mine = details::nearestOfFourEnds(
    candidates, [&](const PointEllipsoidic2D& p) { return other.nearestPoint(p, t); },
    [&](const PointEllipsoidic2D& p) { return arc.nearestPoint(p, t); }, geoArcDistance, out);
  best = geoArcDistance(mine, out);
  return mine;
}

}  // namespace

PointEllipsoidic2D ArcEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other,
                                                         PointEllipsoidic2D& out) const
{
  const std::vector<PointEllipsoidic2D> crossings = intersectSegment(other, false);
  // Curves that cross are at distance zero, so both results are the same point, the last crossing
  // found.
  if (!crossings.empty()) {
    out = crossings.back();
    return crossings.back();
  }
  double best = 0.0;
  PointEllipsoidic2D mine = geoArcNearestOfEnds(*this, other, out, best);
  // Radially from the centre's foot on the segment (clamped to its ends).
  double s = 0.0;
  PointEllipsoidic2D foot = other.projectPoint(m_center, s);
  // The projection runs along the extended segment, so a foot outside it is replaced by the nearer
  // end.
  if (s < ellipsoid.tol2)
    foot = other.startPoint();
  else if (s - 1.0 > ellipsoid.tol2)
    foot = other.endPoint();
  PointEllipsoidic2D hit;
  // If the closest approach is not at an end, it lies on a normal of the arc, which passes through
  // the centre. The strict comparison keeps the pair from the ends on a tie.
  if (geoArcRadialHit(*this, m_center, foot, hit) && geoArcDistance(hit, foot) < best) {
    mine = hit;
    out = foot;
  }
  return mine;
}

PointEllipsoidic2D ArcEllipsoidic2D::nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  const std::vector<PointEllipsoidic2D> crossings = intersectArc(other, false);
  if (!crossings.empty()) {
    out = crossings.back();
    return crossings.back();
  }
  double best = 0.0;
  PointEllipsoidic2D mine = geoArcNearestOfEnds(*this, other, out, best);
  double t = 0.0;
  // The other arc's point nearest to this centre, seen radially from it.
  const PointEllipsoidic2D m = other.nearestPoint(m_center, t);
  PointEllipsoidic2D hit;
  if (geoArcRadialHit(*this, m_center, m, hit)) {
    const double d = geoArcDistance(hit, m);
    if (d < best) {
      mine = hit;
      out = m;
      // Updated so that the second attempt below competes with this pair and not just with the
      // ends.
      best = d;
    }
  }
  // This arc's point nearest to the other centre, seen radially from there.
  const PointEllipsoidic2D m2 = nearestPoint(other.m_center, t);
  // Here the roles are exchanged: the radial hit lies on the other arc and m2 on this one, so the
  // hit goes to `out`.
  if (geoArcRadialHit(other, other.m_center, m2, hit) && geoArcDistance(hit, m2) < best) {
    mine = m2;
    out = hit;
  }
  return mine;
}

// The other curve's nearestPointArc returns a point on itself and writes the point on this arc
// through the reference. The helper exchanges them, so the caller gets this arc's point as the
// return value. Segment and Arc are written out above and are not generated.
#define SK_GEO_ARC_SWAPPED_NEAREST(K)                                                                          \
  PointEllipsoidic2D ArcEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& other, PointEllipsoidic2D& out) \
    const                                                                                                      \
  {                                                                                                            \
    return details::exchangedNearest(                                                                          \
      [&](PointEllipsoidic2D& mine) { return other.nearestPointArc(*this, mine); }, out);                      \
  }
SK_GEO_ARC_SWAPPED_NEAREST(WindSpiral)
SK_GEO_ARC_SWAPPED_NEAREST(SegLocus)
SK_GEO_ARC_SWAPPED_NEAREST(ArcLocus)
SK_GEO_ARC_SWAPPED_NEAREST(MovingSpiral)
SK_GEO_ARC_SWAPPED_NEAREST(PolyLine)
SK_GEO_ARC_SWAPPED_NEAREST(BufferCurve)
#undef SK_GEO_ARC_SWAPPED_NEAREST

GeoArcPair ArcEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out1,
                                            PointEllipsoidic2D& out2) const
{
  return details::segmentProjectionOfSegment(*this, other, out1, out2);
}

GeoArcPair ArcEllipsoidic2D::projectArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out1,
                                        PointEllipsoidic2D& out2) const
{
  // The other circle's points whose geodesic through this centre touches it
  // bound its shadow on this arc.
  std::vector<PointEllipsoidic2D> touches;
  // Seen from this centre, the other arc covers the range of azimuths between its two tangent
  // geodesics. There are no such tangents if the centre lies inside the other circle; that case,
  // like a failed computation, goes to the generic projection.
  try {
    touches = other.tangentTowardsPoint(m_center);
  } catch (...) {
    touches.clear();
  }
  if (touches.size() < 2) {
    Point2D a, b, first, second;
    projectOnArcGeneric(Curve2D(other), Curve2D(*this), a, b, first, second);
    out1 = first.toEllipsoidic();
    out2 = second.toEllipsoidic();
    return {a.toEllipsoidic(), b.toEllipsoidic()};
  }
  struct Bound
  {
    double t;
    PointEllipsoidic2D onOther;
    PointEllipsoidic2D onThis;
  };
  std::vector<Bound> bounds;
  for (PointEllipsoidic2D p : touches) {
    double t = 0.0;
    // The contact is found on the full circle and may lie outside the other arc's sweep. The
    // nearest point that belongs to the arc then takes its place.
    if (!other.contains(p))
      p = other.nearestPoint(p, t);
    const PointEllipsoidic2D q = nearestPoint(p, t);
    bounds.push_back({t, p, q});
  }
  // Orders the bounds along this arc, so the first result is the one nearer its start and each
  // stays paired with its point on the other arc. Equal parameters keep the order of the tangent
  // points.
  std::stable_sort(bounds.begin(), bounds.end(), [](const Bound& x, const Bound& y) { return x.t < y.t; });
  out1 = bounds.front().onOther;
  out2 = bounds.back().onOther;
  return {bounds.front().onThis, bounds.back().onThis};
}

// Projecting this arc with a given curve is the same relation as that curve's projectOnArc seen
// from the other side. The helper exchanges results and references, so the returned pair belongs
// to this arc.
#define SK_GEO_ARC_SWAPPED_PROJECT(K)                                                                          \
  GeoArcPair ArcEllipsoidic2D::project##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) \
    const                                                                                                      \
  {                                                                                                            \
    return details::exchangedProjection(                                                                       \
      [&](PointEllipsoidic2D& m1, PointEllipsoidic2D& m2) { return o.projectOnArc(*this, m1, m2); }, a, b);    \
  }
// The projectOn group that follows is built on the other curve's projectArc instead, and it
// includes Arc and Segment because those have no hand-written version of it here.
SK_GEO_ARC_SWAPPED_PROJECT(WindSpiral)
SK_GEO_ARC_SWAPPED_PROJECT(SegLocus)
SK_GEO_ARC_SWAPPED_PROJECT(ArcLocus)
SK_GEO_ARC_SWAPPED_PROJECT(MovingSpiral)
SK_GEO_ARC_SWAPPED_PROJECT(PolyLine)
SK_GEO_ARC_SWAPPED_PROJECT(BufferCurve)
#undef SK_GEO_ARC_SWAPPED_PROJECT

#define SK_GEO_ARC_SWAPPED_PROJECT_ON(K)                                                                          \
  GeoArcPair ArcEllipsoidic2D::projectOn##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) \
    const                                                                                                         \
  {                                                                                                               \
    return details::exchangedProjection(                                                                          \
      [&](PointEllipsoidic2D& m1, PointEllipsoidic2D& m2) { return o.projectArc(*this, m1, m2); }, a, b);         \
  }
SK_GEO_ARC_SWAPPED_PROJECT_ON(Arc)
SK_GEO_ARC_SWAPPED_PROJECT_ON(Segment)
SK_GEO_ARC_SWAPPED_PROJECT_ON(WindSpiral)
SK_GEO_ARC_SWAPPED_PROJECT_ON(SegLocus)
SK_GEO_ARC_SWAPPED_PROJECT_ON(ArcLocus)
SK_GEO_ARC_SWAPPED_PROJECT_ON(MovingSpiral)
SK_GEO_ARC_SWAPPED_PROJECT_ON(PolyLine)
SK_GEO_ARC_SWAPPED_PROJECT_ON(BufferCurve)
#undef SK_GEO_ARC_SWAPPED_PROJECT_ON

}  // namespace ShapeKernel
}  // namespace QRN
