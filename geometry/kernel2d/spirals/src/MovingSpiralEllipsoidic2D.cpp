/*
 * Implements a spiral on the ellipsoid whose radius grows linearly with the angle from its centre
 * line. Every constructor ends in fm_init, which converts degrees to radians, checks the values
 * and then builds the polyline, from which length and box are taken. Point, projection and tangent
 * queries copy the fields into an engine record, let the engine compute and convert the answer
 * back to degrees. Operations that yield another spiral construct a new one, so its values are
 * checked and its polyline built afresh.
 */
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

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

// Each half of the turn is cut into at most 2^17 pieces.
const int kMovingBreakDepth = 17;

// The line and radius of the two-point constructors.
LineEllipsoidic2D movingLineOf(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch)
{
  // Coincident points give no direction for angle zero, so they are refused before a line is asked
  // for.
  if (centre.equals(touch))
    throw QRN::EXCEPTION::DegenerateGeometry();
  return centre.lineTo(touch);
}

}  // namespace

MovingSpiralEllipsoidic2D::MovingSpiralEllipsoidic2D()
{
  fm_init(LineEllipsoidic2D(PointEllipsoidic2D(0.0, 0.0), 90.0), 1.0, 0.1, 0.0, 6.283185307179586);
}

MovingSpiralEllipsoidic2D::MovingSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double radius,
                                                     double ratio, double theta0, double theta1)
{
  fm_init(centreLine, radius, ratio, theta0, theta1);
}

MovingSpiralEllipsoidic2D::MovingSpiralEllipsoidic2D(const PointEllipsoidic2D& centre,
                                                     const PointEllipsoidic2D& touch, double ratio, double theta0,
                                                     double theta1)
{
  fm_init(movingLineOf(centre, touch), centre.distance(touch), ratio, theta0, theta1);
}

MovingSpiralEllipsoidic2D::MovingSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double radius,
                                                     double ratio, double sweep, bool clockWise)
{
  // The two-angle form is reached with theta0 = 0, so radius is the radius at the start. The sign
  // of theta1 carries the direction: a sweep of 90 with clockWise false gives theta1 = -90.
  fm_init(centreLine, radius, ratio, 0.0, clockWise ? sweep : -sweep);
}

MovingSpiralEllipsoidic2D::MovingSpiralEllipsoidic2D(const PointEllipsoidic2D& centre,
                                                     const PointEllipsoidic2D& touch, double ratio, double sweep,
                                                     bool clockWise)
{
  fm_init(movingLineOf(centre, touch), centre.distance(touch), ratio, 0.0, clockWise ? sweep : -sweep);
}

// Takes angles in degrees, radius in metres and ratio in metres per degree. The checks run on the
// stored radian values and may adjust them, so they must all come before the polyline is built. A
// throw leaves the constructor without an object.
void MovingSpiralEllipsoidic2D::fm_init(const LineEllipsoidic2D& line, double radius, double ratio, double theta0,
                                        double theta1)
{
  // Stored before any check.
  m_theta0 = theta0 * kDeg;
  m_theta1 = theta1 * kDeg;
  m_center = line.origin();
  m_center_azimuth = line.azimuth() * kDeg;
  m_radius = radius;
  // Metres per degree become metres per radian: a ratio of 0.1 is stored as about 5.73, and
  // multiplied by 2 pi it gives a growth of 36 m per full turn.
  m_wind_effect_ratio = ratio / kDeg;
  m_touch_point = line.pointFromOrigin(radius);

  const double tol = ellipsoid.tol;
  const double tol3 = ellipsoid.tol3;
  const double R = m_radius;
  if (R < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (R < tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (R > E::DIST_MAX())
    throw QRN::EXCEPTION::GreaterThanDistMax();
  // The ratio is judged by its growth over a full turn. A shrinkage within tol counts as rounding
  // and is set to zero below, which leaves a circular arc; a larger one is refused.
  if (kTwoPi * m_wind_effect_ratio < -tol)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (m_wind_effect_ratio < 0.0)
    m_wind_effect_ratio = 0.0;
  if (kTwoPi * m_wind_effect_ratio > E::DIST_MAX())
    throw QRN::EXCEPTION::GreaterThanDistMax();
  // Neither angle may pass a full turn from the centre line. An excess within tol3 is snapped to
  // exactly 2 pi with its sign kept; 400 degrees throws.
  for (double* a : {&m_theta0, &m_theta1}) {
    if (std::fabs(*a) > kTwoPi) {
      if (std::fabs(*a) > kTwoPi + tol3)
        throw QRN::EXCEPTION::InvalidGeometry();
      *a = *a > 0.0 ? kTwoPi : -kTwoPi;
    }
  }
  // Both angles must lie on the same side of zero, since the radius grows with the absolute angle.
  // From -30 to 60 degrees throws, whereas -30 to a tiny positive angle within tol3 becomes -30 to
  // 0.
  if (m_theta0 * m_theta1 < 0.0) {
    if (std::fabs(m_theta0) < tol3) {
      if (std::fabs(m_theta1) < tol3)
        throw QRN::EXCEPTION::DegenerateGeometry();
      m_theta0 = 0.0;
    } else if (std::fabs(m_theta1) < tol3) {
      m_theta1 = 0.0;
    } else {
      throw QRN::EXCEPTION::InvalidGeometry();
    }
  }
  // Uses the radius after a full turn, the largest possible, so a sweep is refused only if its arc
  // would be shorter than tol even there. Equal angles always end here.
  if (std::fabs((R + kTwoPi * m_wind_effect_ratio) * (m_theta0 - m_theta1)) < tol)
    throw QRN::EXCEPTION::DegenerateGeometry();

  // The error of a hundred equal chords serves as tolerance for the polyline and as margin for the
  // box. The polyline must come first, because length and box are read from it.
  double e = getChordApproximationError(100);
  if (e < tol)
    e = tol;
  fm_createPolyline(e);
  fm_computeLength();
  computeBoundingBox(e);
}

// Fills the engine's view of this spiral. The polyline pointers are borrowed, so the record must
// not outlive the spiral, and they are still empty while fm_init evaluates the first points. A
// mode outside 0 to 2 throws; projectPoint passes 2, the other queries here pass 0.
void MovingSpiralEllipsoidic2D::fm_fillStructure(E::MovingSpiral* record, int mode) const
{
  record->theta0 = m_theta0;
  record->theta1 = m_theta1;
  record->center = toRadians(m_center);
  record->touchPoint = toRadians(m_touch_point);
  record->centerDir = m_center_azimuth;
  record->radius = m_radius;
  record->windEffectRatio = m_wind_effect_ratio;
  if (mode < 0 || mode > 2)
    throw QRN::EXCEPTION::InvalidGeometry();
  record->extent = mode;
  record->polyline = m_polyline.get();
  record->polylineAngles = m_polyline_angles.get();
}

double MovingSpiralEllipsoidic2D::theta0() const
{
  return m_theta0 / kDeg;
}

double MovingSpiralEllipsoidic2D::theta1() const
{
  return m_theta1 / kDeg;
}

LineEllipsoidic2D MovingSpiralEllipsoidic2D::centerDir() const
{
  return LineEllipsoidic2D(m_center, E::wrapToRange(m_center_azimuth / kDeg, 0.0, 360.0));
}

double MovingSpiralEllipsoidic2D::windEffectRatio() const
{
  return m_wind_effect_ratio * kDeg;
}

PolyLineEllipsoidic2D MovingSpiralEllipsoidic2D::getApproximation() const
{
  return *m_polyline;
}

PolyLineEllipsoidic2D MovingSpiralEllipsoidic2D::approximation() const
{
  return *m_polyline;
}

// Height of the arc over one of n equal chords, from half the chord's angle and the mean of the
// two end radii, never below tol. For a full turn of radius 1000 m with no growth and n = 100, the
// half angle is pi / 100 and the result about 0.49 m. n must not be zero.
double MovingSpiralEllipsoidic2D::getChordApproximationError(int n) const
{
  const double h = std::fabs(m_theta1 - m_theta0) / (2.0 * n);
  const double r = ((m_radius + m_wind_effect_ratio * std::fabs(m_theta0)) +
                    (m_radius + m_wind_effect_ratio * std::fabs(m_theta1))) /
                   2.0;
  const double e = (1.0 - std::cos(h)) * r;
  return e < ellipsoid.tol ? ellipsoid.tol : e;
}

PointEllipsoidic2D MovingSpiralEllipsoidic2D::pointAtAngle(double a) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  return toDegrees(E::movingSpiralPointAt(record, a));
}

PointEllipsoidic2D MovingSpiralEllipsoidic2D::evaluateAt(double t) const
{
  // The parameter is linear in the angle, not in the length: on a spiral from 0 to 180 degrees, t
  // = 0.25 is the point at 45 degrees.
  return pointAtAngle(m_theta0 + (m_theta1 - m_theta0) * t);
}

// Tells whether the chord from a to b stays close to the spiral, by measuring from the mean of the
// end coordinates to the spiral point at the middle angle.
bool MovingSpiralEllipsoidic2D::fm_isUnderDist(double a, double b, double tol) const
{
  const PointEllipsoidic2D pa = pointAtAngle(a);
  const PointEllipsoidic2D pb = pointAtAngle(b);
  const PointEllipsoidic2D pm = pointAtAngle((a + b) / 2.0);
  // The second longitude brought within 180 degrees of the first, so that a chord
  // across the antimeridian keeps its midpoint.
  const double lonB = pa.longitude() + E::wrapTo180(pb.longitude() - pa.longitude());
  // For ends at longitudes 179 and -179, lonB is 181 and the mean 180, where a plain mean would
  // give 0, on the far side of the globe.
  const E::LLPoint m(E::wrapToRange((pa.longitude() + lonB) / 2.0, -180.0, 180.0) * kDeg,
                     E::checkLatitude((pa.latitude() + pb.latitude()) / 2.0) * kDeg);
  double d = 0.0;
  double az1 = 0.0;
  double az2 = 0.0;
  E::Inverse(m, toRadians(pm), d, az1, az2);
  // With the negated test a NaN distance counts as within tolerance and ends the splitting.
  return !(d > tol);
}

// Halves the piece until its chord fits or the depth is used up; at depth zero the piece is
// accepted whatever its error. Only the end b is appended, as the start is already in the list, so
// angles come out in travel order without the shared ones repeated.
void MovingSpiralEllipsoidic2D::fm_breakSpiral(double a, double b, double tol, std::vector<double>& out,
                                               int depth) const
{
  if (depth == 0 || fm_isUnderDist(a, b, tol)) {
    out.push_back(b);
    return;
  }
  const double c = (a + b) / 2.0;
  fm_breakSpiral(a, c, tol, out, depth - 1);
  fm_breakSpiral(c, b, tol, out, depth - 1);
}

// Gives the angles of the vertices, both ends included and never fewer than three. If the first
// half already fits, the second is not tested. Otherwise each half is split on its own, which
// bounds the list at 2 * 2^17 + 1 = 262145 angles even for a zero tolerance.
std::vector<double> MovingSpiralEllipsoidic2D::fm_breakInSegment(double tol) const
{
  std::vector<double> out{m_theta0};
  const double m = (m_theta0 + m_theta1) / 2.0;
  if (fm_isUnderDist(m_theta0, m, tol)) {
    out.push_back(m);
    out.push_back(m_theta1);
    return out;
  }
  fm_breakSpiral(m_theta0, m, tol, out, kMovingBreakDepth);
  fm_breakSpiral(m, m_theta1, tol, out, kMovingBreakDepth);
  return out;
}

// Angles and vertices are parallel lists: a point equal to the one before is skipped in both, so
// entry i of one always belongs to entry i of the other. Dropping it from one list alone would
// pair later vertices with wrong angles.
void MovingSpiralEllipsoidic2D::fm_createPolyline(double tol)
{
  auto angles = std::make_shared<std::vector<double>>();
  std::vector<PointEllipsoidic2D> vertices;
  for (double a : fm_breakInSegment(tol)) {
    const PointEllipsoidic2D p = pointAtAngle(a);
    if (!vertices.empty() && p.equals(vertices.back()))
      continue;
    angles->push_back(a);
    vertices.push_back(p);
  }
  m_polyline = std::make_shared<const PolyLineEllipsoidic2D>(vertices);
  m_polyline_angles = std::move(angles);
}

void MovingSpiralEllipsoidic2D::fm_computeLength()
{
  m_length = m_polyline->length();
}

void MovingSpiralEllipsoidic2D::computeBoundingBox(double tol)
{
  m_box = m_polyline->getBoundingBox();
  // The spiral bows out between the vertices, so the box of the polyline alone could miss parts of
  // it.
  E::enlargeBoxEllipsoidic(m_box, tol);
}

double MovingSpiralEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  return parameterOfAngle(E::movingSpiralParameterAt(record, toRadians(p)));
}

// The parameter is not clamped to the ends, so callers must expect t below 0 or above 1;
// nearestPoint does the clamping.
PointEllipsoidic2D MovingSpiralEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 2);
  E::LLPoint foot;
  double azimuth = 0.0;
  double distance = 0.0;
  double angle = 0.0;
  E::movingSpiralProjectPoint(record, toRadians(p), foot, azimuth, distance, angle);
  t = parameterOfAngle(angle);
  return toDegrees(foot);
}

PointEllipsoidic2D MovingSpiralEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D q = projectPoint(p, t);
  const PointEllipsoidic2D start = evaluateAt(0.0);
  // A foot that equals an end gets exactly 0 or 1 instead of a nearly equal parameter. The start
  // is tested first, so on a closed full turn without growth the shared point reports t = 0.
  if (t < 0.0 || q.equals(start)) {
    t = 0.0;
    return start;
  }
  const PointEllipsoidic2D end = evaluateAt(1.0);
  if (t > 1.0 || q.equals(end)) {
    t = 1.0;
    return end;
  }
  return q;
}

// Any failure, in the engine or in the conversion, reads as not contained, so driftTo reports it
// as InvalidGeometry.
bool MovingSpiralEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  try {
    E::MovingSpiral record;
    fm_fillStructure(&record, 0);
    return E::movingSpiralContains(record, toRadians(p), ellipsoid.tol);
  } catch (...) {
    return false;
  }
}

LineEllipsoidic2D MovingSpiralEllipsoidic2D::tangent(const double& t) const
{
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  // The engine wants the angle in radians from the centre line, not the parameter.
  const double theta = m_theta0 + (m_theta1 - m_theta0) * t;
  const double a = E::movingSpiralTangent(theta, record);
  return LineEllipsoidic2D(evaluateAt(t), E::wrapToRange(a / kDeg, 0.0, 360.0));
}

// The point need not lie on the spiral: it is projected first, and the returned line starts at the
// foot.
LineEllipsoidic2D MovingSpiralEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  const PointEllipsoidic2D q = projectPoint(p, t);
  E::MovingSpiral record;
  fm_fillStructure(&record, 0);
  const double a = E::movingSpiralTangent(m_theta0 + (m_theta1 - m_theta0) * t, record);
  return LineEllipsoidic2D(q, E::wrapToRange(a / kDeg, 0.0, 360.0));
}

double MovingSpiralEllipsoidic2D::curvatureAt(double) const
{
  throw QRN::EXCEPTION::NotImplemented(L"MovingSpiralEllipsoidic2D::curvatureAt");
}

// Splits afresh with maxError and leaves the stored polyline as it is. Equal neighbours are
// skipped as in fm_createPolyline.
std::vector<QRNReal2D> MovingSpiralEllipsoidic2D::approxBySegment(double maxError) const
{
  std::vector<QRNReal2D> out;
  for (double a : fm_breakInSegment(maxError)) {
    const PointEllipsoidic2D p = pointAtAngle(a);
    if (!out.empty() && p.equals(PointEllipsoidic2D(out.back())))
      continue;
    out.push_back(p.coord());
  }
  return out;
}

// Each pair of neighbouring cuts bounds one piece; fewer than three cuts leave nothing to divide.
// On a spiral from 0 to 180 degrees, cuts at 0, 0.25 and 1 give 0 to 45 and 45 to 180.
std::vector<MovingSpiralEllipsoidic2D>
MovingSpiralEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  if (cuts.size() < 3)
    return {*this};
  std::vector<MovingSpiralEllipsoidic2D> pieces;
  const double span = m_theta1 - m_theta0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    try {
      // Pieces keep the centre line and m_radius, because that is the radius at angle zero and not
      // at the piece's start. The constructor takes degrees, hence windEffectRatio() and the
      // division by kDeg.
      pieces.push_back(MovingSpiralEllipsoidic2D(centerDir(), m_radius, windEffectRatio(),
                                                 (m_theta0 + span * cuts[i].t) / kDeg,
                                                 (m_theta0 + span * cuts[i + 1].t) / kDeg));
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // Repeated cuts make no piece.
    }
  }
  return pieces;
}

MovingSpiralEllipsoidic2D MovingSpiralEllipsoidic2D::inverse() const
{
  // Swapping the angles reverses the travel only; the radius depends on the angle, so the same
  // points are covered.
  return MovingSpiralEllipsoidic2D(centerDir(), m_radius, windEffectRatio(), theta1(), theta0());
}

MovingSpiralEllipsoidic2D MovingSpiralEllipsoidic2D::rotate(const PointEllipsoidic2D& center, double angle) const
{
  // Turning the centre line is enough, since both angles are measured from it.
  return MovingSpiralEllipsoidic2D(centerDir().rotate(center, angle), m_radius, windEffectRatio(), theta0(),
                                   theta1());
}

MovingSpiralEllipsoidic2D MovingSpiralEllipsoidic2D::translate(const LineEllipsoidic2D& direction,
                                                               double distance) const
{
  // The direction is first moved to the spiral's centre, so its own origin does not set where the
  // shift starts.
  const PointEllipsoidic2D moved = direction.moveTo(m_center).pointFromOrigin(distance);
  return MovingSpiralEllipsoidic2D(centerDir().moveTo(moved), m_radius, windEffectRatio(), theta0(), theta1());
}

MovingSpiralEllipsoidic2D MovingSpiralEllipsoidic2D::extend() const
{
  return makeExtendedMovingSpiral(*this);
}

// Distance is measured along the polyline and the result projected back, so its accuracy follows
// the polyline's tolerance. The first nearestPoint is needed because a point on the spiral can lie
// off the chords.
PointEllipsoidic2D MovingSpiralEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  if (!contains(p))
    throw QRN::EXCEPTION::InvalidGeometry();
  double u = 0.0;
  const PointEllipsoidic2D q = m_polyline->nearestPoint(p, u);
  const PointEllipsoidic2D q2 = m_polyline->driftTo(q, distance);
  double t = 0.0;
  return projectPoint(q2, t);
}

MovingSpiralEllipsoidic2D makeMovingSpiral(const LineEllipsoidic2D& centreLine, double radius, double ratio,
                                           double theta0, double theta1)
{
  return MovingSpiralEllipsoidic2D(centreLine, radius, ratio, theta0, theta1);
}

MovingSpiralEllipsoidic2D makeMovingSpiral(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                                           double ratio, double theta0, double theta1)
{
  return MovingSpiralEllipsoidic2D(centre, touch, ratio, theta0, theta1);
}

MovingSpiralEllipsoidic2D makeMovingSpiral(const LineEllipsoidic2D& centreLine, double radius, double ratio,
                                           double sweep, bool clockWise)
{
  return MovingSpiralEllipsoidic2D(centreLine, radius, ratio, sweep, clockWise);
}

MovingSpiralEllipsoidic2D makeMovingSpiral(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                                           double ratio, double sweep, bool clockWise)
{
  return MovingSpiralEllipsoidic2D(centre, touch, ratio, sweep, clockWise);
}

// Widens the sweep to the full turn that fm_init allows, on the same side of zero and with the
// same travel. Equal flags mean travel away from angle zero: with clockWiseExpansion() true,
// clockWise() true gives 0 to 360 and false gives 360 to 0.
MovingSpiralEllipsoidic2D makeExtendedMovingSpiral(const MovingSpiralEllipsoidic2D& spiral)
{
  const double full = spiral.clockWiseExpansion() ? 360.0 : -360.0;
  const bool away = spiral.clockWise() == spiral.clockWiseExpansion();
  return MovingSpiralEllipsoidic2D(spiral.centerDir(), spiral.radius(), spiral.windEffectRatio(),
                                   away ? 0.0 : full, away ? full : 0.0);
}

}  // namespace ShapeKernel
}  // namespace QRN
