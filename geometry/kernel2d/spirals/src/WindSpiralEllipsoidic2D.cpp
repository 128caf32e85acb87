/*
 * Builds a wind spiral from a centre, a reference azimuth, a radius, a delay angle and two turn
 * angles, and answers geometric queries on it. Callers pass and read degrees for angles, while the
 * fields and the engine record hold radians. The working constructors check their input, set the
 * fields and end in close(), which derives the polyline, the length and the box from them. Point,
 * tangent and projection queries fill a fresh engine record from the fields, with the curve
 * parameter t running linearly from the first turn angle to the second. Splitting, reversing and
 * moving go through a constructor again, so the checks and the derived data are redone.
 */
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "EllipsoidicSpiralUnits.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

using details::spiralUnits::kDeg;
using details::spiralUnits::kTwoPi;
using details::spiralUnits::toDegrees;
using details::spiralUnits::toRadians;

namespace {

namespace E = EllipsoidicEngine;

// Each half of the turn is cut at most 17 levels deep.
const int kWindBreakDepth = 17;

// Opposite signs are repaired only for an angle that is zero in effect; degrees.
void snapOpposite(double& a0, double& a1, double R)
{
  // A zero angle has no sign to conflict, so a turn from 0 to -90 passes here unchanged.
  if (a0 * a1 >= 0.0)
    return;
  const double tol = ellipsoid.tol;
  const double tol3 = ellipsoid.tol3;
  // A small angle is not enough by itself: at a large radius it can still shift the point
  // noticeably, so the angle times the radius must be below tol as well. The references are
  // changed in place, so callers must derive their fields after this call.
  if (std::fabs(a0) < tol3 && std::fabs(a0) * R < tol)
    a0 = 0.0;
  else if (std::fabs(a1) < tol3 && std::fabs(a1) * R < tol)
    a1 = 0.0;
  else
    throw QRN::EXCEPTION::InvalidGeometry();
}

// Works in degrees. Angles that coincide within tol3 are rejected because later code divides by
// their difference; exactly 360 and -360 are allowed, which makes a full turn possible.
void checkTurnAngles(double theta0, double theta1)
{
  if (std::fabs(theta0 - theta1) <= ellipsoid.tol3)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (theta0 > 360.0 || theta0 < -360.0 || theta1 > 360.0 || theta1 < -360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
}

// +1 when the first non-zero angle is positive (or both are zero).
double referenceSign(double theta0, double theta1)
{
  // A zero start says nothing about the direction of turn, so the end angle decides: 0 to -90
  // gives -1, and so does -90 to 0.
  const double first = theta0 != 0.0 ? theta0 : theta1;
  return first >= 0.0 ? 1.0 : -1.0;
}

}  // namespace

WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D()
{
  // The touch point lies 10 from the centre at azimuth 180, in agreement with the radius and the
  // azimuth of pi.
  m_theta0 = 0.0;
  m_theta1 = 15.0 * kDeg;
  m_center = PointEllipsoidic2D(0.0, 0.0);
  m_center_azimuth = M_PI;
  m_radius = 10.0;
  m_delay = 15.0 * kDeg;
  m_wind_effect_ratio = 10.0 * std::sin(15.0 * kDeg);
  m_touch_point = LineEllipsoidic2D(m_center, 180.0).pointFromOrigin(10.0);
  close();
}

WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double theta0, double theta1,
                                                 double radius, double delay)
{
  // The angles are checked as given, then a sign conflict is repaired, and from there on the
  // repaired values are used.
  checkTurnAngles(theta0, theta1);
  snapOpposite(theta0, theta1, radius);
  if (std::fabs(radius) < ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  const double d = std::fabs(delay) * kDeg;
  if (d >= M_PI / 2.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_theta0 = theta0 * kDeg;
  m_theta1 = theta1 * kDeg;
  m_radius = radius;
  // The ratio is the radius times the sine of the delay without its sign: a radius of 1000 with a
  // delay of 30 degrees gives 500.
  m_wind_effect_ratio = radius * std::sin(d);
  // The sign passed in by the caller is dropped. Positive turn angles, which run clockwise, get a
  // negative delay and negative ones a positive delay, and makeExtendedWindSpiral reads the
  // direction back from that sign.
  m_delay = referenceSign(m_theta0, m_theta1) > 0.0 ? -d : d;
  m_center = centreLine.origin();
  m_center_azimuth = centreLine.azimuth() * kDeg;
  m_touch_point = centreLine.move(radius).origin();
  close();
}

WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                                                 double theta0, double theta1, double delay)
{
  checkTurnAngles(theta0, theta1);
  m_center = centre;
  m_touch_point = touch;
  double azimuthAtTouch = 0.0;
  // Radius and reference azimuth are not given here but measured from the centre to the touch
  // point, so snapOpposite, which needs the radius, has to come after this.
  E::Inverse(toRadians(centre), toRadians(touch), m_radius, m_center_azimuth, azimuthAtTouch);
  // Written as a negated comparison so that a radius that is not a number is rejected too.
  if (!(std::fabs(m_radius) >= ellipsoid.tol))
    throw QRN::EXCEPTION::DegenerateGeometry();
  snapOpposite(theta0, theta1, m_radius);
  const double d = std::fabs(delay) * kDeg;
  if (d >= M_PI / 2.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_theta0 = theta0 * kDeg;
  m_theta1 = theta1 * kDeg;
  m_wind_effect_ratio = m_radius * std::sin(d);
  m_delay = referenceSign(m_theta0, m_theta1) > 0.0 ? -d : d;
  close();
}

// Takes azimuths at the centre instead of turn angles and converts them to turn angles counted
// from the centre line's azimuth, positive for clockwise and negative for counter-clockwise.
WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double startAzimuth,
                                                 double endAzimuth, double radius, double delay,
                                                 bool counterClockWise)
{
  const double tol3 = ellipsoid.tol3;
  // A full turn is not accepted as an azimuth, so north must be given as 0, not 360.
  if (startAzimuth > 360.0 - tol3 || startAzimuth <= -360.0 + tol3)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (endAzimuth > 360.0 - tol3 || endAzimuth < -360.0 + tol3)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (std::fabs(radius) < ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (std::fabs(delay) >= 90.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  // The two azimuths must not have opposite signs unless one of them is zero in effect; -10 and 20
  // are refused, while 350 and 20 are accepted.
  snapOpposite(startAzimuth, endAzimuth, radius);
  const double c = counterClockWise ? 1.0 : -1.0;
  m_center = centreLine.origin();
  m_center_azimuth = centreLine.azimuth() * kDeg;
  m_touch_point = centreLine.move(radius).origin();
  m_radius = radius;
  m_delay = c * std::fabs(delay) * kDeg;
  m_wind_effect_ratio = radius * std::sin(std::fabs(m_delay));
  // The sweep is measured in the direction of turn. Counter-clockwise from 60 to 350 degrees gives
  // 60 - 350 = -290, which the loop below raises to 70; equal azimuths give 0, which becomes a
  // full turn.
  double sweep = c * (startAzimuth - endAzimuth) * kDeg;
  sweep = dropWholeTurns(sweep, kTwoPi);
  while (sweep < tol3)
    sweep += kTwoPi;
  while (sweep > kTwoPi)
    sweep -= kTwoPi;
  // The offset from the centre line to the start, again in the direction of turn. Clockwise with
  // the centre line at 90 and a start at 120 degrees, it is 30.
  double u = c * (m_center_azimuth - startAzimuth * kDeg);
  u = dropWholeTurns(u, kTwoPi);
  while (u < 0.0)
    u += kTwoPi;
  while (u > kTwoPi - tol3)
    u -= kTwoPi;
  // Puts the sign of the direction back: clockwise, an offset of 30 and a sweep of 80 degrees give
  // angles 30 and 110; counter-clockwise they would be -30 and -110.
  m_theta0 = -c * u;
  m_theta1 = -c * (u + sweep);
  // The spiral may not run past one full turn from the centre line: an offset of 300 with a sweep
  // of 80 degrees ends at 380 and is refused.
  if (m_theta0 * m_theta1 < 0.0 || std::fabs(m_theta0) > kTwoPi || std::fabs(m_theta1) > kTwoPi)
    throw QRN::EXCEPTION::InvalidGeometry();
  close();
}

WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D(const PointEllipsoidic2D&, const PointEllipsoidic2D&,
                                                 const LineEllipsoidic2D&, double, bool)
{
  throw QRN::EXCEPTION::NotImplemented(L"WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir");
}

// Must run last in a constructor, since the chord error and the cutting evaluate the spiral from
// the angles, centre, azimuth, radius and delay. The polyline comes first because the length and
// the box are read from it.
void WindSpiralEllipsoidic2D::close()
{
  double e = getChordApproximationError(100);
  if (e < ellipsoid.tol)
    e = ellipsoid.tol;
  fm_createPolyline(e);
  fm_computeLength();
  computeBoundingBox(e);
}

// Copies the fields into the engine's record, angles in radians. The mode becomes the record's
// extent and must be 0, 1 or 2.
void WindSpiralEllipsoidic2D::fm_fillStructure(E::WindSpiral* record, int mode, bool withPolyline) const
{
  if (mode < 0 || mode > 2)
    throw QRN::EXCEPTION::InvalidGeometry();
  record->theta0 = m_theta0;
  record->theta1 = m_theta1;
  record->center = toRadians(m_center);
  record->centerDir = m_center_azimuth;
  record->radius = m_radius;
  record->delayAngle = m_delay;
  record->windEffectRatio = m_wind_effect_ratio;
  record->extent = mode;
  // The test of m_polyline lets the record be filled while the constructor has not built the
  // polyline yet.
  record->hasApproximation = withPolyline && m_polyline;
  record->approximation = record->hasApproximation ? PolyLine2D(*m_polyline) : PolyLine2D();
}

double WindSpiralEllipsoidic2D::theta0() const
{
  return m_theta0 / kDeg;
}

double WindSpiralEllipsoidic2D::theta1() const
{
  return m_theta1 / kDeg;
}

double WindSpiralEllipsoidic2D::delayAngle() const
{
  return m_delay / kDeg;
}

LineEllipsoidic2D WindSpiralEllipsoidic2D::centerDir() const
{
  // The stored azimuth may be negative or beyond a turn, so it is wrapped before it leaves the
  // class.
  return LineEllipsoidic2D(m_center, E::wrapToRange(m_center_azimuth / kDeg, 0.0, 360.0));
}

PolyLineEllipsoidic2D WindSpiralEllipsoidic2D::getApproximation() const
{
  return *m_polyline;
}

PolyLineEllipsoidic2D WindSpiralEllipsoidic2D::approximation() const
{
  return *m_polyline;
}

// The angle is in radians like m_theta0, not in degrees like theta0().
PointEllipsoidic2D WindSpiralEllipsoidic2D::pointAtAngle(double a) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  return toDegrees(E::windSpiralPointAt(record, a));
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::evaluateAt(double t) const
{
  // t is not clamped, so values outside 0 to 1 ask for points beyond the ends. With angles 30 and
  // 110 degrees, t = 0.25 is the angle 50.
  return pointAtAngle(m_theta0 + (m_theta1 - m_theta0) * t);
}

// Estimates how far a chord strays from the curve when the turn is cut into n equal parts; n must
// be positive.
double WindSpiralEllipsoidic2D::getChordApproximationError(int n) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  const E::LLPoint p2 = E::windSpiralPointAt(record, kTwoPi);
  double d = 0.0;
  double az1 = 0.0;
  double az2 = 0.0;
  E::Inverse(toRadians(m_center), p2, d, az1, az2);
  // The radius changes along the turn, so the mean of the start radius and the distance at a turn
  // angle of 2 pi stands for it.
  const double rm = (m_radius + d) / 2.0;
  // The height of a circular arc over its chord. A mean radius of 1000, a half turn and n = 100
  // give 1000 * (1 - cos(pi / 200)), about 0.123.
  const double e = rm * (1.0 - std::cos(std::fabs(m_theta1 - m_theta0) / (2.0 * n)));
  return e < ellipsoid.tol ? ellipsoid.tol : e;
}

// Judges a chord at one place: the spiral's point at the mean angle against the middle of the
// chord in longitude and latitude.
bool WindSpiralEllipsoidic2D::fm_isUnderDist(double a, double b, double maxDistance) const
{
  const double span = m_theta1 - m_theta0;
  // The angles are turned into parameters because evaluateAt expects t; this needs a span other
  // than zero.
  const PointEllipsoidic2D pa = evaluateAt((a - m_theta0) / span);
  const PointEllipsoidic2D pb = evaluateAt((b - m_theta0) / span);
  const PointEllipsoidic2D pm = evaluateAt(((a + b) / 2.0 - m_theta0) / span);
  // The second longitude brought within 180 degrees of the first, so that a chord
  // across the antimeridian keeps its midpoint.
  const double lonB = pa.longitude() + E::wrapTo180(pb.longitude() - pa.longitude());
  // With longitudes 179 and -179 the second becomes 181 and the mean 180, where a plain mean would
  // give 0, on the other side of the globe.
  const E::LLPoint c(E::wrapToRange((pa.longitude() + lonB) / 2.0, -180.0, 180.0) * kDeg,
                     E::checkLatitude((pa.latitude() + pb.latitude()) / 2.0) * kDeg);
  double d = 0.0;
  double az1 = 0.0;
  double az2 = 0.0;
  E::Inverse(c, toRadians(pm), d, az1, az2);
  return d <= maxDistance;
}

// Appends the cut angles after a up to and including b, in order; the caller must have put a in
// the list already, or it is missing.
void WindSpiralEllipsoidic2D::fm_breakSpiral(double a, double b, double maxDistance, std::vector<double>& out,
                                             int depth) const
{
  // The left half is handled by recursion and the right half by the loop, which keeps the angles
  // in order. If 0 to 8 needs pieces of 2, it appends 2, 4, 6, 8. When depth runs out the piece is
  // taken as it is, which bounds the work.
  while (depth > 0 && !fm_isUnderDist(a, b, maxDistance)) {
    --depth;
    const double m = (a + b) / 2.0;
    fm_breakSpiral(a, m, maxDistance, out, depth);
    a = m;
  }
  out.push_back(b);
}

// The list has at least three angles, so the middle of the turn is a cut even on a nearly flat
// spiral.
std::vector<double> WindSpiralEllipsoidic2D::fm_breakInSegment(double maxDistance) const
{
  std::vector<double> out{m_theta0};
  const double mid = (m_theta0 + m_theta1) / 2.0;
  if (fm_isUnderDist(m_theta0, mid, maxDistance)) {
    out.push_back(mid);
    out.push_back(m_theta1);
    return out;
  }
  fm_breakSpiral(m_theta0, mid, maxDistance, out, kWindBreakDepth);
  fm_breakSpiral(mid, m_theta1, maxDistance, out, kWindBreakDepth);
  return out;
}

std::vector<double> WindSpiralEllipsoidic2D::fm_breakInSegment(double a, double b, double maxDistance) const
{
  // The points themselves are dropped; the calls matter for an exception at either end, which then
  // comes before any cutting.
  pointAtAngle(a);
  pointAtAngle(b);
  std::vector<double> out{a};
  if (fm_isUnderDist(a, b, maxDistance)) {
    out.push_back(b);
    return out;
  }
  const double mid = (a + b) / 2.0;
  fm_breakSpiral(a, mid, maxDistance, out, kWindBreakDepth);
  fm_breakSpiral(mid, b, maxDistance, out, kWindBreakDepth);
  return out;
}

std::vector<QRNReal2D> WindSpiralEllipsoidic2D::approxBySegment(double maxDistance) const
{
  std::vector<QRNReal2D> out;
  for (double a : fm_breakInSegment(maxDistance)) {
    const PointEllipsoidic2D p = evaluateAt((a - m_theta0) / (m_theta1 - m_theta0));
    // Neighbouring angles can give points that count as equal; skipping them keeps zero-length
    // segments out of the polyline.
    if (!out.empty() && p.equals(PointEllipsoidic2D(out.back())))
      continue;
    out.push_back(p.coord());
  }
  return out;
}

void WindSpiralEllipsoidic2D::fm_createPolyline(double maxDistance)
{
  std::vector<PointEllipsoidic2D> vertices;
  for (const QRNReal2D& c : approxBySegment(maxDistance))
    vertices.emplace_back(c);
  m_polyline = std::make_shared<const PolyLineEllipsoidic2D>(vertices);
}

void WindSpiralEllipsoidic2D::fm_computeLength()
{
  m_length = m_polyline->length();
}

void WindSpiralEllipsoidic2D::computeBoundingBox(double distance)
{
  m_box = m_polyline->getBoundingBox();
  // The chords cut inside the curve, so the box of the vertices is widened by the chord error to
  // take in the bulges between them.
  E::enlargeBoxEllipsoidic(m_box, distance);
}

double WindSpiralEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  return E::windSpiralParameterAt(toRadians(p), record);
}

bool WindSpiralEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  return E::windSpiralContains(record, toRadians(p), ellipsoid.tol);
}

LineEllipsoidic2D WindSpiralEllipsoidic2D::tangent(const double& t) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  // The same linear step from t to a turn angle as in evaluateAt, so the direction belongs to the
  // point returned with it.
  const double az = E::windSpiralTangent(m_theta0 + (m_theta1 - m_theta0) * t, record);
  return LineEllipsoidic2D(evaluateAt(t), E::wrapToRange(az / kDeg, 0.0, 360.0));
}

// The line starts at the projection of p, not at p itself.
LineEllipsoidic2D WindSpiralEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  const PointEllipsoidic2D q = projectPoint(p, t);
  E::WindSpiral record;
  fm_fillStructure(&record, 0, false);
  const double az = E::windSpiralTangent(m_theta0 + (m_theta1 - m_theta0) * t, record);
  return LineEllipsoidic2D(q, E::wrapToRange(az / kDeg, 0.0, 360.0));
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  E::WindSpiral record;
  // Asks for extent 2 where the other queries use 0; the foot can have a parameter outside 0 to 1,
  // which nearestPoint deals with.
  fm_fillStructure(&record, 2, false);
  E::LLPoint foot;
  double azimuth = 0.0;
  double distance = 0.0;
  E::windSpiralProjectPoint(record, toRadians(p), foot, azimuth, distance);
  const PointEllipsoidic2D q = toDegrees(foot);
  // The parameter is recomputed from the foot after its conversion to degrees, so t matches the
  // point that is returned.
  t = parameterAt(q);
  return q;
}

// Limits the projection to the spiral between its ends. A foot that equals an end is replaced by
// that end, so t is then exactly 0 or 1 and callers can compare it.
PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D q = projectPoint(p, t);
  const PointEllipsoidic2D start = startPoint();
  if (t < 0.0 || q.equals(start)) {
    t = 0.0;
    return start;
  }
  const PointEllipsoidic2D end = endPoint();
  if (t > 1.0 || q.equals(end)) {
    t = 1.0;
    return end;
  }
  return q;
}

double WindSpiralEllipsoidic2D::curvatureAt(double) const
{
  throw QRN::EXCEPTION::NotImplemented(L"WindSpiralEllipsoidic2D::curvatureAt");
}

std::vector<WindSpiralEllipsoidic2D> WindSpiralEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  // With fewer than three positions there is no cut between the ends, and the spiral comes back
  // whole.
  if (cuts.size() < 3)
    return {*this};
  std::vector<WindSpiralEllipsoidic2D> pieces;
  const double span = m_theta1 - m_theta0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    try {
      // The pieces keep the centre, reference azimuth and radius and differ in their angles, so
      // they lie on the same spiral: 0 to 90 degrees cut at t = 1/3 gives 0 to 30 and 30 to 90.
      pieces.push_back(WindSpiralEllipsoidic2D(centerDir(), (m_theta0 + span * cuts[i].t) / kDeg,
                                               (m_theta0 + span * cuts[i + 1].t) / kDeg, m_radius, delayAngle()));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // Cuts too close together make no piece.
    }
  }
  return pieces;
}

WindSpiralEllipsoidic2D WindSpiralEllipsoidic2D::inverse() const
{
  // Swapping the angles leaves their signs alone, so the constructor finds the same delay sign and
  // the curve keeps its shape while running backwards.
  return WindSpiralEllipsoidic2D(centerDir(), theta1(), theta0(), m_radius, delayAngle());
}

WindSpiralEllipsoidic2D WindSpiralEllipsoidic2D::rotate(const PointEllipsoidic2D& pivot, double angle) const
{
  // Turning the centre line is enough, as the constructor derives the touch point from it; the
  // turn angles are relative to that line and stay.
  return WindSpiralEllipsoidic2D(centerDir().rotate(pivot, angle), theta0(), theta1(), m_radius, delayAngle());
}

WindSpiralEllipsoidic2D WindSpiralEllipsoidic2D::translate(const LineEllipsoidic2D& direction, double distance) const
{
  // The direction is first moved to the centre, so the distance is walked from there.
  const PointEllipsoidic2D moved = direction.moveTo(m_center).pointFromOrigin(distance);
  return WindSpiralEllipsoidic2D(centerDir().moveTo(moved), theta0(), theta1(), m_radius, delayAngle());
}

WindSpiralEllipsoidic2D WindSpiralEllipsoidic2D::extend() const
{
  return makeExtendedWindSpiral(*this);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::driftTo(const PointEllipsoidic2D&, double) const
{
  throw QRN::EXCEPTION::NotImplemented(L"WindSpiralEllipsoidic2D::driftTo");
}

WindSpiralEllipsoidic2D makeWindSpiral(const LineEllipsoidic2D& centreLine, double theta0, double theta1,
                                       double radius, double delay)
{
  return WindSpiralEllipsoidic2D(centreLine, theta0, theta1, radius, delay);
}

WindSpiralEllipsoidic2D makeWindSpiral(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                                       double theta0, double theta1, double delay)
{
  return WindSpiralEllipsoidic2D(centre, touch, theta0, theta1, delay);
}

WindSpiralEllipsoidic2D makeWindSpiral(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                                       const LineEllipsoidic2D& finalLine, double delay, bool clockWise)
{
  return WindSpiralEllipsoidic2D(centre, touch, finalLine, delay, clockWise);
}

// Widens the turn to a full one while keeping the direction of travel; a spiral that is already a
// full turn within tol3 is returned unchanged.
WindSpiralEllipsoidic2D makeExtendedWindSpiral(const WindSpiralEllipsoidic2D& spiral)
{
  const double a0 = spiral.theta0();
  const double a1 = spiral.theta1();
  if (std::fabs(a0 - a1) > 360.0 - ellipsoid.tol3)
    return spiral;
  const double d = spiral.delayAngle();
  double first = 0.0;
  double second = 0.0;
  // A negative delay marks positive turn angles: 30 to 110 becomes 0 to 360, and 110 to 30 becomes
  // 360 to 0. With a positive delay, -30 to -100 becomes 0 to -360.
  if (d < 0.0) {
    first = a0 < a1 ? 0.0 : 360.0;
    second = a0 < a1 ? 360.0 : 0.0;
  } else {
    // Negative zeros keep the reference sign of the counter-clockwise turn.
    first = a0 < a1 ? -360.0 : -0.0;
    second = a0 < a1 ? -0.0 : -360.0;
  }
  return WindSpiralEllipsoidic2D(spiral.centerDir(), first, second, spiral.radius(), d);
}

}  // namespace ShapeKernel
}  // namespace QRN
