/*
 * Models a planar spiral whose point is a fixed radius from the centre plus a drift that grows in
 * proportion to the angle turned from the centre direction. Each init function clears the object,
 * fills in angles, centre, radius, delay and drift ratio, and ends with buildPolyline, which
 * derives the polyline, length and box from them. Inside, angles are radians, positive
 * counter-clockwise and counted from the centre direction; the public getters give degrees of the
 * opposite sign. Going from a point back to an angle rests on one relation: the tangent at angle
 * theta is square to the direction theta plus delay, which needs a delay whose sign opposes the
 * turn.
 */
#pragma once
// The bodies of the planar spirals' shared operations; included by the one source
// of each class, which instantiates them for that class.

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PlanarSpiralBody.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace spiral {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDeg = kPi / 180.0;
// Deepest halving of the chord search.
constexpr int kMaxBreakDepth = 18;

// Positive a turns counter-clockwise: (1, 0) turned by kPi / 2 gives (0, 1).
inline QRNReal2D rot(const QRNReal2D& v, double a)
{
  const double c = std::cos(a);
  const double s = std::sin(a);
  return QRNReal2D(v.x * c - v.y * s, v.y * c + v.x * s);
}

inline double dot(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.x + a.y * b.y; }
inline double cross(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.y - a.y * b.x; }

// The callers pass sin(delay) * radius / distance, which leaves the range of asin once a point is
// nearer to the centre than radius * sin(delay). Such a point gets a quarter turn instead of a NaN
// that would spread into the angles.
inline double clampedAsin(double x)
{
  if (x >= 1.0)
    return kPi / 2.0;
  if (x <= -1.0)
    return -kPi / 2.0;
  return std::asin(x);
}

// Only negative angles change: -kPi / 2 becomes 3 * kPi / 2, while a value of kTwoPi or more comes
// back as it is. The loop settles the result, so the function does not depend on where
// dropWholeTurns leaves a negative angle.
inline double wrapPositive(double a)
{
  if (a < 0.0)
    a = dropWholeTurns(a, kTwoPi);
  while (a < 0.0)
    a += kTwoPi;
  return a;
}

// The centre direction of a line given by its azimuth.
inline QRNReal2D directionOfAzimuth(double azimuth)
{
  // Azimuths run clockwise from north in degrees, polar angles counter-clockwise from the x axis:
  // azimuth 0 gives (0, 1) and azimuth 90 gives (1, 0).
  const double g = (90.0 - azimuth) * kDeg;
  return QRNReal2D(std::cos(g), std::sin(g));
}

// The tolerant point equality of the planar kernel, on coordinate pairs.
inline bool samePoint(const QRNReal2D& a, const QRNReal2D& b)
{
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  return std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance && dx * dx + dy * dy < tolerance * tolerance;
}

}  // namespace spiral

template <class D>
PlanarSpiralBody<D>::PlanarSpiralBody()
{
  clear();
}

// The init functions call this before they check their input, so one that throws does not leave
// the former spiral in place; the object must then be initialised again before use.
template <class D>
void PlanarSpiralBody<D>::clear()
{
  m_theta0 = 0.0;
  m_theta1 = 0.0;
  m_center = PointEuclidean2D(0.0, 0.0);
  m_center_dir = QRNReal2D(0.0, 0.0);
  m_radius = 0.0;
  m_wind_effect_ratio = 0.0;
  m_delay = 0.0;
  m_touch_point = PointEuclidean2D(0.0, 0.0);
  m_length = 0.0;
  m_box = BoxEuclidean2D();
  m_polyline = PolyLineEuclidean2D();
}

// The minus sign turns the internal counter-clockwise angle into a clockwise public one: an
// m_theta0 of -kPi / 2 is reported as 90.
template <class D>
double PlanarSpiralBody<D>::theta0() const
{
  return -m_theta0 / spiral::kDeg;
}
template <class D>
double PlanarSpiralBody<D>::theta1() const
{
  return -m_theta1 / spiral::kDeg;
}
template <class D>
double PlanarSpiralBody<D>::delayAngle() const
{
  return -m_delay / spiral::kDeg;
}
template <class D>
LineEuclidean2D PlanarSpiralBody<D>::centerDir() const
{
  return LineEuclidean2D(m_center, PointEuclidean2D(m_center.coord() + m_center_dir));
}

// A start on the centre direction has angle zero and no side of its own, so the end angle decides.
// Two zero angles give 1. The result is meaningful only after both angles are set.
template <class D>
double PlanarSpiralBody<D>::sign() const
{
  const double r = m_theta0 != 0.0 ? m_theta0 : m_theta1;
  return r >= 0.0 ? 1.0 : -1.0;
}

template <class D>
double PlanarSpiralBody<D>::publicAngleOf(double t) const
{
  return -angleOf(t) / spiral::kDeg;
}

template <class D>
void PlanarSpiralBody<D>::initDefault()
{
  clear();
  const double a = 0.2617993877991494;
  m_theta1 = a;
  m_center_dir = QRNReal2D(-1.0, 0.0);
  m_delay = a;
  m_radius = 1.0;
  m_wind_effect_ratio = std::sin(a);
  m_touch_point = PointEuclidean2D(-1.0, 0.0);
  buildPolyline();
}

namespace spiral {

// A turn may not pass through the centre direction: a start or end within the
// tolerance of it (as an arc length) is taken as on it.
inline void snapSigns(double& a, double& b, double radius)
{
  // A zero on either side makes the product zero, so a turn that starts or ends exactly on the
  // centre direction passes unchanged.
  if (a * b < 0.0) {
    if (std::fabs(a) * radius < tolerance)
      a = 0.0;
    else if (std::fabs(b) * radius < tolerance)
      b = 0.0;
    else
      throw QRN::EXCEPTION::InvalidGeometry();
  }
}

}  // namespace spiral

// Takes public angles in degrees. With theta0 = 0, theta1 = 90 and delay = 15, the internal end
// angle is -kPi / 2, the sign is -1 and the internal delay is +15 degrees in radians.
template <class D>
void PlanarSpiralBody<D>::initMain(const LineEuclidean2D& line, double theta0, double theta1, double radius,
                                   double delay)
{
  clear();
  if (std::fabs(theta0 - theta1) <= tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (theta0 > 360.0 || theta0 < -360.0 || theta1 > 360.0 || theta1 < -360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  // Must come before the angles are stored: sign() looks at one angle only and relies on both
  // lying on the same side of the centre direction.
  spiral::snapSigns(theta0, theta1, radius);
  if (std::fabs(radius) < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_theta0 = -theta0 * spiral::kDeg;
  m_theta1 = -theta1 * spiral::kDeg;
  // Only the size of the given delay counts; its sign is set against the turn. With that sign the
  // drift cancels the radius's component along the delayed direction, which the tangent and
  // projection formulas depend on. It needs m_theta0 and m_theta1, hence the order.
  m_delay = -sign() * std::fabs(delay) * spiral::kDeg;
  m_center = line.origin();
  m_center_dir = spiral::directionOfAzimuth(line.azimuth());
  m_radius = radius;
  m_wind_effect_ratio = radius * std::sin(std::fabs(m_delay));
  m_touch_point = line.move(radius).origin();
  buildPolyline();
}

// The start and end are given as azimuths and turned into angles from the line's own azimuth. For
// a clockwise turn with line azimuth 350, a1 = 10 and a2 = 50, b comes to 20 degrees and sweep to
// 40, so the internal angles are -20 and -60 degrees.
template <class D>
void PlanarSpiralBody<D>::initAzimuths(const LineEuclidean2D& line, double a1, double a2, double radius, double delay,
                                       bool clockWise)
{
  clear();
  const double tol = tolerance;
  if (!(tol - 360.0 < a1 && a1 <= 360.0 - tol) || !(tol - 360.0 <= a2 && a2 <= 360.0 - tol))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (std::fabs(radius) < tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_center = line.origin();
  const double azimuth = line.azimuth();
  m_center_dir = spiral::directionOfAzimuth(azimuth);
  const double e = clockWise ? 1.0 : -1.0;
  m_delay = e * std::fabs(delay) * spiral::kDeg;
  m_radius = radius;
  m_wind_effect_ratio = radius * std::sin(std::fabs(m_delay));
  spiral::snapSigns(a1, a2, radius);
  m_touch_point = line.move(radius).origin();
  // Measured in the direction of the turn, so azimuths 10 to 350 sweep 340 degrees clockwise but
  // 20 counter-clockwise. Equal azimuths leave a sweep of zero, which the first loop raises to a
  // full turn.
  double sweep = e * (a2 - a1) * spiral::kDeg;
  sweep = dropWholeTurns(sweep, spiral::kTwoPi);
  while (sweep < tol)
    sweep += spiral::kTwoPi;
  while (sweep > spiral::kTwoPi)
    sweep -= spiral::kTwoPi;
  double b = e * (a1 - azimuth) * spiral::kDeg;
  b = dropWholeTurns(b, spiral::kTwoPi);
  while (b < 0.0)
    b += spiral::kTwoPi;
  while (b > spiral::kTwoPi - tol)
    b -= spiral::kTwoPi;
  m_theta0 = -e * b;
  m_theta1 = -e * (b + sweep);
  // The turn may not reach further than one revolution from the centre direction. With line
  // azimuth 0, a clockwise turn from 300 to 100 has b = 300 and sweep = 160; its end would be at
  // 460 degrees and is refused.
  if (m_theta0 * m_theta1 < 0.0 || std::fabs(m_theta1) > spiral::kTwoPi || std::fabs(m_theta0) > spiral::kTwoPi)
    throw QRN::EXCEPTION::InvalidGeometry();
  buildPolyline();
}

// Does what initMain does, with the radius and the centre direction taken from two points. The
// points are references read after clear(), so they must not refer to this object's own centre or
// touch point.
template <class D>
void PlanarSpiralBody<D>::initCentreTouchAngles(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                double theta0, double theta1, double delay)
{
  clear();
  if (std::fabs(theta0 - theta1) <= tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (theta0 > 360.0 || theta0 < -360.0 || theta1 > 360.0 || theta1 < -360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  const double radius = centre.distance(touch);
  // Coincident points give no centre direction, so this check has to come before the azimuth is
  // taken.
  if (radius < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  spiral::snapSigns(theta0, theta1, radius);
  m_touch_point = touch;
  m_radius = radius;
  m_theta0 = -theta0 * spiral::kDeg;
  m_theta1 = -theta1 * spiral::kDeg;
  m_delay = -sign() * std::fabs(delay) * spiral::kDeg;
  m_center = centre;
  m_center_dir = spiral::directionOfAzimuth(LineEuclidean2D(centre, touch).azimuth());
  m_wind_effect_ratio = radius * std::sin(std::fabs(m_delay));
  buildPolyline();
}

// Starts at the touch point and turns until the tangent runs along the final line; only that
// line's direction is used, not its position.
template <class D>
void PlanarSpiralBody<D>::initFinalLine(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                        const LineEuclidean2D& finalLine, double delay, bool clockWise)
{
  clear();
  m_theta0 = 0.0;
  m_center = centre;
  m_touch_point = touch;
  const QRNReal2D v = touch.coord() - centre.coord();
  m_radius = v.norm();
  if (m_radius < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_center_dir = v / m_radius;
  const QRNReal2D w = spiral::directionOfAzimuth(finalLine.azimuth());
  // A quarter turn from the direction of travel gives the delayed radius direction at the end;
  // taking the delay off it below gives the end angle. With the centre direction east, a clockwise
  // delay of 15 and a final azimuth of 180, r points east and m_theta1 becomes -15 degrees.
  const QRNReal2D r = spiral::rot(w, clockWise ? spiral::kPi / 2.0 : -spiral::kPi / 2.0);
  m_delay = (clockWise ? 1.0 : -1.0) * std::fabs(delay) * spiral::kDeg;
  m_theta1 = polarAngleOf(spiral::rot(r, -m_delay)) - polarAngleOf(m_center_dir);
  // The end angle is brought to the side the turn runs to, negative for clockwise and positive for
  // counter-clockwise, so that sign() agrees with the delay already set.
  if (clockWise) {
    if (m_theta1 > 0.0)
      m_theta1 = dropWholeTurns(m_theta1, spiral::kTwoPi);
    while (m_theta1 > 0.0)
      m_theta1 -= spiral::kTwoPi;
  } else {
    if (m_theta1 < 0.0)
      m_theta1 = dropWholeTurns(m_theta1, spiral::kTwoPi);
    while (m_theta1 < 0.0)
      m_theta1 += spiral::kTwoPi;
  }
  // A line already met at the touch point leaves no turn: every parameter
  // conversion would divide by zero.
  if (std::fabs(m_theta1) * m_radius < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_wind_effect_ratio = m_radius * std::sin(std::fabs(m_delay));
  buildPolyline();
}

// Starts at the touch point and ends where the normal of the curve passes through the given end.
// The radius and delay alone fix the drift, so the spiral passes through that end only if it lies
// on the curve they define.
template <class D>
void PlanarSpiralBody<D>::initEndPoint(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                       const PointEuclidean2D& end, double delay, bool clockWise)
{
  clear();
  m_center = centre;
  m_touch_point = touch;
  const QRNReal2D v = touch.coord() - centre.coord();
  m_radius = v.norm();
  const double d = end.distance(centre);
  // A touch point or an end at the centre leaves no radius or no direction.
  if (m_radius < tolerance || d < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_center_dir = v.normalized();
  const double e = clockWise ? 1.0 : -1.0;
  m_delay = e * std::fabs(delay) * spiral::kDeg;
  m_wind_effect_ratio = m_radius * std::sin(std::fabs(m_delay));
  const double c = spiral::wrapPositive((polarAngleOf(m_center_dir) - polarAngleOf(end.coord() - centre.coord())) * e);
  // The angle at the end point between the line to the centre and the drift direction, by the law
  // of sines in the triangle of centre, nominal point and end.
  const double o = spiral::clampedAsin(std::sin(m_delay) * m_radius / d);
  // The end's polar angle is corrected for the drift. Clockwise with delay 30, an end 90 degrees
  // round at twice the radius has o = 14.5, so b = -(30 + 90 - 14.5) = -105.5 degrees: the nominal
  // radius has turned further than the end point shows.
  double b = (m_delay + e * c - o) * (-e);
  b = dropWholeTurns(b, spiral::kTwoPi);
  while (b > spiral::kTwoPi)
    b -= spiral::kTwoPi;
  while (b < -spiral::kTwoPi)
    b += spiral::kTwoPi;
  m_theta0 = 0.0;
  m_theta1 = e * b;
  if (std::fabs(m_theta1) * m_radius < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  buildPolyline();
}

// Must be the last step of each init function, because the error bound and the approximation
// evaluate the curve from the angles, radius, delay and drift ratio.
template <class D>
void PlanarSpiralBody<D>::buildPolyline()
{
  const std::vector<QRNReal2D> pts = approxBySegment(getChordApproximationError(100));
  std::vector<PointEuclidean2D> points;
  points.reserve(pts.size());
  for (const QRNReal2D& p : pts)
    points.emplace_back(p);
  m_polyline = PolyLineEuclidean2D(points);
  computeLength();
  const BoxEuclidean2D box = m_polyline.getBoundingBox();
  const double margin = 2.0 * tolerance;
  // The margin keeps points that equal an extreme vertex within the tolerance inside the box.
  m_box = BoxEuclidean2D(box.minCoord().coord() - QRNReal2D(margin, margin),
                         box.maxCoord().coord() + QRNReal2D(margin, margin));
}

// The length is that of the chords, so it depends on the error chosen in buildPolyline.
template <class D>
void PlanarSpiralBody<D>::computeLength()
{
  m_length = m_polyline.length();
}

// A parameter outside 0 to 1 is accepted and continues the spiral beyond its ends; parameterAt and
// the projections use this to look at other turns.
template <class D>
PointEuclidean2D PlanarSpiralBody<D>::evaluateAt(double t) const
{
  const double s = sign();
  double theta = angleOf(t);
  // The drift formula holds on one side of the centre direction only. An angle on the other side
  // is taken as zero, which gives the point at the nominal radius on the centre direction.
  if ((s > 0.0 && theta < 0.0) || (s < 0.0 && theta > 0.0))
    theta = 0.0;
  // The drift adds to the radius along the delayed direction. With radius 1000 and delay 30 the
  // ratio is 500, so after a quarter turn the drift is 500 * 1.5708 = 785.4.
  const QRNReal2D p = m_center.coord() + spiral::rot(m_center_dir, theta) * m_radius +
                      spiral::rot(m_center_dir, theta + m_delay) * (m_wind_effect_ratio * std::fabs(theta));
  return PointEuclidean2D(p);
}

// Takes an internal angle in radians, not a parameter; f is the advance from the start, counted in
// the direction of the turn.
template <class D>
PointEuclidean2D PlanarSpiralBody<D>::evaluateAtSweepAngle(double a) const
{
  const double s = sign();
  double f = s * (a - m_theta0);
  f = dropWholeTurns(f, spiral::kTwoPi);
  // The two loops keep the angle reached, m_theta0 + s * f, within one full turn of the centre
  // direction on either side.
  while (f > spiral::kTwoPi - s * m_theta0)
    f -= spiral::kTwoPi;
  while (f < -spiral::kTwoPi - s * m_theta0)
    f += spiral::kTwoPi;
  return evaluateAt(f / (s * (m_theta1 - m_theta0)));
}

// The argument is an internal angle, so callers pass t through angleOf first. The result stands at
// a quarter turn to the delayed radius direction, on the side given by sense().
template <class D>
QRNReal2D PlanarSpiralBody<D>::derivativeAtTime(double theta) const
{
  const double b = theta + sense() * spiral::kPi / 2.0;
  return spiral::rot(m_center_dir, b + m_delay) * (m_radius * std::cos(m_delay) + m_wind_effect_ratio * std::fabs(b));
}

template <class D>
QRNReal2D PlanarSpiralBody<D>::secondDerivativeAtTime(double theta) const
{
  // The angle itself, in either sense: mirrored by the sense, a clockwise turn
  // would bend the wrong way.
  const double x = theta;
  const double a = x + m_delay;
  return spiral::rot(m_center_dir, a) * -(m_radius * std::cos(m_delay) + m_wind_effect_ratio * std::fabs(x)) +
         spiral::rot(m_center_dir, a + spiral::kPi / 2.0) * (sign() * m_wind_effect_ratio);
}

template <class D>
double PlanarSpiralBody<D>::curvatureAt(double t) const
{
  const double theta = angleOf(t);
  const QRNReal2D d1 = derivativeAtTime(theta);
  const QRNReal2D d2 = secondDerivativeAtTime(theta);
  const double s = d1.norm();
  return std::fabs(spiral::cross(d1, d2)) / (s * s * s);
}

// The height of the arc over its chord when the turn is cut into n equal parts, so n must be
// positive. With no delay, radius 1000, half a turn and n = 100, w is 0.0157 and the error 0.123.
// The tolerance is the lower bound, which keeps the chord search from chasing smaller errors.
template <class D>
double PlanarSpiralBody<D>::getChordApproximationError(int n) const
{
  const double r1 = m_center.distance(evaluateAtSweepAngle(0.0));
  // The mean radius needs a second sample: the drifted radius a turn of the
  // spiral's own size away from the nominal circle.
  const double r2 = m_radius + m_wind_effect_ratio * std::fabs(m_theta1);
  const double w = std::fabs(m_theta0 - m_theta1) / (2.0 * n);
  const double err = (r1 + r2) / 2.0 * (1.0 - std::cos(w));
  return err < tolerance ? tolerance : err;
}

// Measures how far the point at the middle angle lies from the line through the chord's ends.
// Coincident ends give no normal, so the distance counts as zero and the answer is true.
template <class D>
bool PlanarSpiralBody<D>::isUnderDist(double a, double b, double maxError) const
{
  const QRNReal2D p = evaluateAt(parameterOfAngle(a)).coord();
  const QRNReal2D q = evaluateAt(parameterOfAngle(b)).coord();
  const QRNReal2D m = evaluateAt(parameterOfAngle((a + b) / 2.0)).coord();
  const QRNReal2D chord = q - p;
  const double len = chord.norm();
  const QRNReal2D n = len > 1e-16 ? QRNReal2D(-chord.y, chord.x) / len : QRNReal2D(0.0, 0.0);
  return std::fabs(spiral::dot(n, m - p)) <= maxError;
}

// Appends the angles after a up to and including b, in order; a itself must already be in the
// list. If a single halving is enough, the inner call appends the middle and this call appends b.
template <class D>
void PlanarSpiralBody<D>::breakSpiral(double a, double b, double maxError, std::vector<double>& out, int depth) const
{
  if (depth <= spiral::kMaxBreakDepth) {
    double c = a;
    while (!isUnderDist(c, b, maxError)) {
      const double m = (c + b) / 2.0;
      // Counted for each pass of the loop as well as each nested call, so both the recursion and
      // the loop end even when the error is never met.
      ++depth;
      breakSpiral(c, m, maxError, out, depth);
      c = m;
      if (depth > spiral::kMaxBreakDepth)
        break;
    }
  }
  out.push_back(b);
}

template <class D>
std::vector<double> PlanarSpiralBody<D>::breakInSegment(double maxError) const
{
  std::vector<double> out{m_theta0};
  const double m = (m_theta0 + m_theta1) / 2.0;
  // The middle angle is kept on either path, so the result has at least three angles.
  if (isUnderDist(m_theta0, m, maxError)) {
    out.push_back(m);
    out.push_back(m_theta1);
  } else {
    breakSpiral(m_theta0, m, maxError, out, 0);
    breakSpiral(m, m_theta1, maxError, out, 0);
  }
  return out;
}

template <class D>
std::vector<double> PlanarSpiralBody<D>::breakInSegment(double from, double to, double maxError) const
{
  std::vector<double> out{from};
  if (isUnderDist(from, to, maxError)) {
    out.push_back(to);
  } else {
    const double m = (from + to) / 2.0;
    breakSpiral(from, m, maxError, out, 0);
    breakSpiral(m, to, maxError, out, 0);
  }
  return out;
}

template <class D>
std::vector<QRNReal2D> PlanarSpiralBody<D>::approxBySegment(double maxError) const
{
  std::vector<QRNReal2D> out;
  for (const double a : breakInSegment(maxError)) {
    const QRNReal2D p = evaluateAt(parameterOfAngle(a)).coord();
    // Neighbouring angles can give the same point within the tolerance; dropping the repeat avoids
    // chords of no length in the polyline and in segmentize.
    if (out.empty() || !PointEuclidean2D(p).equals(PointEuclidean2D(out.back())))
      out.push_back(p);
  }
  return out;
}

template <class D>
std::vector<PointEuclidean2D> PlanarSpiralBody<D>::approxBySegmentPoint(double from, double to, double maxError) const
{
  std::vector<PointEuclidean2D> out;
  for (const double a : breakInSegment(from, to, maxError)) {
    const PointEuclidean2D p = evaluateAt(parameterOfAngle(a));
    if (out.empty() || !p.equals(out.back()))
      out.push_back(p);
  }
  return out;
}

template <class D>
std::vector<SegmentEuclidean2D> PlanarSpiralBody<D>::segmentize(double maxError) const
{
  const std::vector<QRNReal2D> pts = approxBySegment(maxError);
  std::vector<SegmentEuclidean2D> out;
  // Written as i + 1 < size so that an empty list does not wrap round the unsigned subtraction.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    out.emplace_back(PointEuclidean2D(pts[i]), PointEuclidean2D(pts[i + 1]));
  return out;
}

template <class D>
std::vector<PointEuclidean2D> PlanarSpiralBody<D>::specialPointsOnCurve() const
{
  return {startPoint(), midPoint(), endPoint()};
}

template <class D>
std::vector<PointEuclidean2D> PlanarSpiralBody<D>::specialPoints() const
{
  return {startPoint(), midPoint(), endPoint(), m_center};
}

// Finds the angle from the point's direction and distance, then the turn on which the curve has
// that distance. It throws for the centre and for points off the curve. The result may lie outside
// 0 to 1, which the caller has to check.
template <class D>
double PlanarSpiralBody<D>::parameterAt(const PointEuclidean2D& p) const
{
  const double tol = tolerance;
  const QRNReal2D v = p.coord() - m_center.coord();
  const double d = v.norm();
  if (d < tol)
    throw QRN::EXCEPTION::InvalidGeometry();
  const double g = sign();
  const double span = g * (m_theta1 - m_theta0);
  const double m = spiral::wrapPositive((polarAngleOf(v) - polarAngleOf(m_center_dir)) * g);
  const double beta = g * m;
  const double o = spiral::clampedAsin(std::sin(m_delay) * m_radius / d);
  // The advance from the start in the direction of the turn, with the drift correction o taken
  // into account; it does not yet say which turn the point is on.
  double a = (m_theta0 - beta + m_delay - o) * (-g);
  // A point at the start has an advance of about zero and is moved on by a full turn here; the
  // search below comes back to it with n = -1.
  if (a < tol) {
    a = dropWholeTurns(a, spiral::kTwoPi);
    do
      a += spiral::kTwoPi;
    while (a < tol);
  }
  const QRNReal2D dir = d > 1e-16 ? v / d : QRNReal2D(0.0, 0.0);
  if (m_wind_effect_ratio * spiral::kTwoPi < tol) {
    // Without drift every turn runs through the same points, so the turn search
    // cannot tell them apart: the first turn from the start is the point's.
    if (a - spiral::kTwoPi >= -tol)
      a = dropWholeTurns(a, spiral::kTwoPi);
    while (a - spiral::kTwoPi >= -tol)
      a -= spiral::kTwoPi;
    const double t = a / span;
    // The distance along the point's own direction is compared, since the direction alone fits any
    // distance from the centre.
    const double rho = spiral::dot(evaluateAt(t).coord() - m_center.coord(), dir);
    if (std::fabs(rho - d) > tol)
      throw QRN::EXCEPTION::InvalidGeometry();
    return t;
  }
  const QRNReal2D start = evaluateAt(0.0).coord();
  int n = 0;
  int lastMove = 0;
  while (true) {
    const double t = (a + spiral::kTwoPi * n) / span;
    const QRNReal2D q = evaluateAt(t).coord();
    // Before the start there may be nothing but the clamped touch point; reaching the start while
    // searching backwards for a different point means there is no match.
    if (spiral::samePoint(q, start) && !spiral::samePoint(p.coord(), q) && n < 0)
      throw QRN::EXCEPTION::InvalidGeometry();
    const double rho = spiral::dot(q - m_center.coord(), dir);
    // With drift, each further turn lies further out, so too small a distance moves on a turn and
    // too large a distance moves back. Having to reverse means the point lies between two
    // neighbouring turns and not on the curve.
    if (rho < d - tol) {
      if (lastMove < 0)
        throw QRN::EXCEPTION::InvalidGeometry();
      lastMove = 1;
      ++n;
    } else if (rho > d + tol) {
      if (lastMove > 0)
        throw QRN::EXCEPTION::InvalidGeometry();
      lastMove = -1;
      --n;
    } else {
      return t;
    }
    // Bounds the search for points far outside the spiral.
    if (std::abs(n) >= 20)
      throw QRN::EXCEPTION::InvalidGeometry();
  }
}

template <class D>
bool PlanarSpiralBody<D>::contains(const PointEuclidean2D& p) const
{
  const double tol = tolerance;
  double t = 0.0;
  try {
    t = parameterAt(p);
  } catch (const QRN::EXCEPTION::Exception&) {
    return false;
  }
  // A parameter just outside the range is accepted only if the point equals the end concerned.
  if (t < -tol || t > 1.0 + tol)
    return false;
  if (t < 0.0)
    return startPoint().equals(p);
  if (t > 1.0)
    return endPoint().equals(p);
  return true;
}

// The point must lie on the spiral or its continuation; parameterAt throws otherwise. The line
// starts at p and not at the evaluated point.
template <class D>
LineEuclidean2D PlanarSpiralBody<D>::tangent(const PointEuclidean2D& p) const
{
  const QRNReal2D d = derivativeAtTime(angleOf(parameterAt(p)));
  return LineEuclidean2D(p, PointEuclidean2D(p.coord() + d));
}

template <class D>
LineEuclidean2D PlanarSpiralBody<D>::tangent(const double& t) const
{
  const QRNReal2D d = derivativeAtTime(angleOf(t));
  const PointEuclidean2D q = evaluateAt(t);
  return LineEuclidean2D(q, PointEuclidean2D(q.coord() + d));
}

// Gives the foot of the normal through p, not limited to the spiral's ends: t may be below 0 or
// above 1. The centre has no direction and throws.
template <class D>
PointEuclidean2D PlanarSpiralBody<D>::projectPoint(const PointEuclidean2D& p, double& t) const
{
  const QRNReal2D v = p.coord() - m_center.coord();
  const double rho = v.norm();
  if (rho < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  const double s = sign();
  const double m = spiral::wrapPositive(s * (polarAngleOf(v) - polarAngleOf(m_center_dir)));
  // The normal at the foot runs along the delayed direction and passes the centre at radius *
  // sin(delay); with the distance of p this gives the angle between the two directions without
  // iteration.
  const double o = spiral::clampedAsin(m_radius * std::sin(m_delay) / rho);
  double a = m + s * (o - m_delay - m_theta0);
  a = dropWholeTurns(a, spiral::kTwoPi);
  // Keeps the foot within one full turn of the centre direction on either side, as
  // evaluateAtSweepAngle does.
  while (a > spiral::kTwoPi - s * m_theta0)
    a -= spiral::kTwoPi;
  while (a < -spiral::kTwoPi - s * m_theta0)
    a += spiral::kTwoPi;
  t = a / (s * (m_theta1 - m_theta0));
  return evaluateAt(t);
}

template <class D>
PointEuclidean2D PlanarSpiralBody<D>::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  const PointEuclidean2D q = projectPoint(p, t);
  // A foot beyond the ends, or with t below the tolerance, is replaced by an end point, and t
  // becomes exactly 0 or 1. On equal distances the start is chosen.
  if (tolerance <= t && t <= 1.0 + tolerance)
    return q;
  t = q.distance(endPoint()) < q.distance(startPoint()) ? 1.0 : 0.0;
  return evaluateAt(t);
}

// Returns two points, one for each direction of travel along the line. They may lie on the
// continuation of the spiral, since the angles are not compared with its ends.
template <class D>
std::vector<PointEuclidean2D> PlanarSpiralBody<D>::tangencyPointsOfParallel(const LineEuclidean2D& line) const
{
  const bool cw = theta0() < theta1();
  std::vector<PointEuclidean2D> out;
  for (const double turn : {90.0, -90.0}) {
    // The normal of the line is the delayed radius direction at the tangency; the second rotation
    // takes the delay off to get the angle itself.
    const LineEuclidean2D n = line.rotate(turn).rotate(-delayAngle());
    double a = polarAngleOf(n.direction()) - polarAngleOf(m_center_dir);
    // Puts the angle on the side the spiral turns to; on the other side evaluateAt would give the
    // touch point instead.
    if (cw) {
      if (a > 0.0)
        a = dropWholeTurns(a, spiral::kTwoPi);
      while (a > 0.0)
        a -= spiral::kTwoPi;
    } else {
      if (a < 0.0)
        a = dropWholeTurns(a, spiral::kTwoPi);
      while (a < 0.0)
        a += spiral::kTwoPi;
    }
    out.push_back(evaluateAt(parameterOfAngle(a)));
  }
  return out;
}

template <class D>
LineEuclidean2D PlanarSpiralBody<D>::tangencyLineOfParallel(const LineEuclidean2D& line) const
{
  for (const PointEuclidean2D& p : tangencyPointsOfParallel(line)) {
    const LineEuclidean2D t = tangent(p);
    // Of the two parallel tangents, the one running the same way as the line is wanted.
    if (spiral::dot(t.direction(), line.direction()) > 0.0)
      return t;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// Looks for a tangent that meets the line at the given angle to either side, and returns the
// segment from the tangency point to the meeting point.
template <class D>
SegmentEuclidean2D PlanarSpiralBody<D>::tangencySegmentAtFixedAngle(const LineEuclidean2D& line, double angle) const
{
  const LineEuclidean2D l1 = line.rotate(angle);
  const LineEuclidean2D l2 = line.rotate(-angle);
  const std::vector<PointEuclidean2D> p1 = tangencyPointsOfParallel(l1);
  const std::vector<PointEuclidean2D> p2 = tangencyPointsOfParallel(l2);
  if (p1.size() != 2 || p2.size() != 2)
    throw QRN::EXCEPTION::InvalidGeometry();
  // The order matters: the first candidate that fits is returned, even if a later one would fit
  // too.
  for (const PointEuclidean2D& c : {p1[0], p1[1], p2[0], p2[1]}) {
    const LineEuclidean2D t = tangent(c);
    const std::vector<PointEuclidean2D> x = t.intersect(line);
    // A tangent without exactly one meeting point ends the search with an exception; the remaining
    // candidates are not tried.
    if (x.size() != 1)
      throw QRN::EXCEPTION::DegenerateGeometry();
    // The line must be met ahead of the tangency point, and the tangent must run forward along it.
    if (spiral::dot(x[0].coord() - c.coord(), t.direction()) >= 0.0 &&
        spiral::dot(t.direction(), line.direction()) > 0.0)
      return SegmentEuclidean2D(c, x[0]);
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

template <class D>
double PlanarSpiralBody<D>::nominalAngle(const PointEuclidean2D& x) const
{
  const QRNReal2D v = x.coord() - m_center.coord();
  const double d = v.norm();
  if (d < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  const double s = sign();
  const double f = spiral::wrapPositive((polarAngleOf(v) - polarAngleOf(m_center_dir)) * s);
  const double o = spiral::clampedAsin(std::sin(m_delay) * m_radius / d);
  return m_delay + s * f - o;
}

// The size is the distance to the projected point, and the sign tells the side: positive to the
// left of the derivative's direction, negative to the right.
template <class D>
double PlanarSpiralBody<D>::signedDistance(const PointEuclidean2D& x) const
{
  const double tol = tolerance;
  double t = 0.0;
  PointEuclidean2D q = projectPoint(x, t);
  double dist = q.distance(x);
  const double a = std::fabs(nominalAngle(x));
  auto tryPoint = [&](const PointEuclidean2D& c) {
    const double dc = c.distance(x);
    if (dc < dist) {
      dist = dc;
      q = c;
    }
  };
  // At the centre direction the angle jumps by a full turn, so the projection may land on the
  // neighbouring turn. The point at the other end of the jump is tried too and taken only if it is
  // nearer.
  if (a < 0.1 * tol)
    tryPoint(evaluateAtSweepAngle(spiral::kTwoPi));
  if (std::fabs(a - spiral::kTwoPi) < 0.1 * tol)
    tryPoint(evaluateAtSweepAngle(0.0));
  // Uses q as tryPoint may have replaced it; the parameter is worked out anew because t still
  // belongs to the first projection.
  const QRNReal2D d = derivativeAtTime(angleOf(parameterAt(q)));
  const QRNReal2D u = d.normalized();
  const double g = spiral::cross(u, x.coord() - q.coord());
  // Points within the tolerance of the tangent line count as the right-hand side, so a point on
  // the curve never gives a positive distance.
  return (std::fabs(g) < tol || g <= 0.0) ? -dist : dist;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
