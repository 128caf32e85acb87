/*
 * Models a curve that runs beside a nominal circular arc, its radius being the nominal radius plus
 * or minus a distance that changes linearly with the turned angle. Public angles are degrees,
 * clockwise positive, while the members hold radians, counter-clockwise positive. The constructors
 * set centre, radius, angles and distances, then call complete(), which caches a chord polyline,
 * its vertex parameters, a padded box and the length. Where an intersection is computed here, that
 * polyline gives the rough crossings, a secant search on computeErrorAtPoint() refines them, and
 * contains() drops what lies off the curve's extent. Other partners do the work themselves and
 * their results are passed on.
 */
#include <ShapeKernel/ArcLocusEuclidean2D.h>

#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "ArcLocusCommon.h"
#include "CurveSupport.h"
#include "PolyLineChain.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

const double kLocusPi = 3.141592653589793;
const double kLocusTwoPi = 2.0 * kLocusPi;
// Sweeps within this of a whole turn are whole turns.
const double kFullTurnMargin = 1e-8;

// Takes a mathematical angle in radians, counter-clockwise from the x axis, not an azimuth: 0
// gives (1, 0).
QRNReal2D locusUnit(double a)
{
  return QRNReal2D(std::cos(a), std::sin(a));
}

// Positive when v points to the left of u, so u = (1, 0) and v = (0, 2) give 2. The line
// intersection takes its sign change from this.
double locusCross(const QRNReal2D& u, const QRNReal2D& v)
{
  return u.x * v.y - u.y * v.x;
}

// Regula falsi (Illinois) for a root of f between a and b, f(a) and f(b) of
// opposite signs.
template <class F>
double locusBracketedRoot(const F& f, double a, double b, double fa, double fb, double zero)
{
  double x = a;
  int lastSide = 0;
  for (int i = 0; i < 200; ++i) {
    x = (a * fb - b * fa) / (fb - fa);
    // The interpolated x must fall strictly between the ends. If rounding puts it on or outside
    // them, or the division gives NaN, the negated test picks the midpoint. The ends may come in
    // either order, hence min and max.
    if (!(x > std::min(a, b) && x < std::max(a, b)))
      x = 0.5 * (a + b);
    const double fx = f(x);
    // A NaN from f also ends the search, because the comparison is negated.
    if (!(std::fabs(fx) > zero) || std::fabs(b - a) < 1e-15)
      return x;
    if ((fx < 0.0) == (fa < 0.0)) {
      // When the same end moves twice running, the value kept at the other end is halved, which
      // pulls the next x towards that end instead of letting it stay put. For x*x - 2 on [0, 2]
      // the first x is 1 and the second 4/3, both with negative values, so fb drops from 2 to 1.
      a = x;
      fa = fx;
      if (lastSide == -1)
        fb *= 0.5;
      lastSide = -1;
    } else {
      b = x;
      fb = fx;
      if (lastSide == 1)
        fa *= 0.5;
      lastSide = 1;
    }
  }
  // After 200 rounds the last x is returned with no sign of failure, so the callers refine and
  // test the point afterwards.
  return x;
}

// The least value of f over [a, b] by golden sections; x receives where.
template <class F>
double locusMinimum(const F& f, double a, double b, double& x)
{
  // Since g * g = 1 - g, the inner point that survives a step is already in the right place for
  // the next one, and each round costs one call of f. The result is the true minimum only if f
  // falls and then rises over [a, b]; 80 rounds shrink the interval by a factor of about 2e-17.
  const double g = 0.6180339887498949;
  double c = b - g * (b - a);
  double d = a + g * (b - a);
  double fc = f(c);
  double fd = f(d);
  for (int i = 0; i < 80 && std::fabs(b - a) > 1e-14; ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  x = fc < fd ? c : d;
  return std::min(fc, fd);
}

// Leaves the work to the partner's own intersectArcLocus(). That method must not hand the call
// back to this class, or the two would call each other without end.
template <class Partner>
std::vector<PointEuclidean2D> locusDelegated(const ArcLocusEuclidean2D& self, const Partner& other, bool flag)
{
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectArcLocus(self, flag));
}

// The partner returns the point on itself and writes the point on this locus into its output
// argument. Here the roles are exchanged: the point on this locus is returned and the partner's
// goes to out.
template <class Partner>
PointEuclidean2D locusSwappedNearest(const ArcLocusEuclidean2D& self, const Partner& other, PointEuclidean2D& out)
{
  PointEuclidean2D mine(0.0, 0.0);
  out = details::resultAs<PointEuclidean2D>(other.nearestPointArcLocus(self, mine));
  return mine;
}

// Filters without reordering, so the points stay in the order in which they were found.
std::vector<PointEuclidean2D> locusKeep(const std::vector<PointEuclidean2D>& points,
                                        const std::function<bool(const PointEuclidean2D&)>& keep)
{
  std::vector<PointEuclidean2D> out;
  for (const PointEuclidean2D& p : points)
    if (keep(p))
      out.push_back(p);
  return out;
}

}  // namespace

// The members are set directly in radians here, so the positive sweep is a counter-clockwise
// quarter turn: the nominal arc runs from (1.5, 0) to (0, 1.5).
ArcLocusEuclidean2D::ArcLocusEuclidean2D()
  : m_center(0.0, 0.0), m_radius(1.5), m_startRad(0.0), m_sweep(kLocusPi / 2.0), m_distStart(1.0), m_distEnd(1.0)
{
  setEnds();
  complete();
}

ArcLocusEuclidean2D::ArcLocusEuclidean2D(const LineEuclidean2D& line, double radius, double sweep, double distStart,
                                         double distEnd)
  : ArcLocusEuclidean2D(line.origin(), radius, line.azimuth(), sweep, distStart, distEnd)
{
}

// Azimuths count clockwise from north and the members counter-clockwise from east, hence 90 minus
// the azimuth and the negated sweep. Start azimuth 90 with sweep 90 gives m_startRad = 0 and
// m_sweep = -pi/2, a quarter turn from east to south.
ArcLocusEuclidean2D::ArcLocusEuclidean2D(const PointEuclidean2D& centre, double radius, double startAzimuth,
                                         double sweep, double distStart, double distEnd)
  : m_center(centre),
    m_radius(radius),
    m_startRad((90.0 - startAzimuth) * kLocusPi / 180.0),
    m_sweep(-(sweep * kLocusPi / 180.0)),
    m_distStart(distStart),
    m_distEnd(distEnd)
{
  // Neither end may fall beyond the centre: the radius there must be zero or more. The negated
  // comparison turns NaN input away as well.
  const double sg = sense();
  if (!(m_radius + sg * m_distStart >= 0.0) || !(m_radius + sg * m_distEnd >= 0.0))
    details::throwInvalidGeometry();
  setEnds();
  complete();
}

ArcLocusEuclidean2D::ArcLocusEuclidean2D(double radius, double sweep, const LineEuclidean2D& line, double distStart,
                                         double splay)
  : m_center(line.origin()),
    m_radius(radius),
    m_startRad((90.0 - line.azimuth()) * kLocusPi / 180.0),
    m_sweep(-(sweep * kLocusPi / 180.0)),
    m_distStart(distStart)
{
  // At 90 degrees the tangent has no finite value, so the splay must stay strictly inside that
  // range; NaN fails the test too.
  if (!(std::fabs(splay) < 90.0))
    details::throwInvalidGeometry();
  // A zero sweep takes the clockwise radius here.
  const double r0 = m_sweep > 0.0 ? m_radius + m_distStart : m_radius - m_distStart;
  // The end distance follows from the splay at the start radius, and splay() inverts this formula.
  // Radius 1000, sweep 90, distStart 100 and splay 15 give r0 = 900, m_sweep = -1.5708 and a
  // change of about -378.8. So m_distEnd is -278.8 and the end radius 1278.8: a positive splay
  // widens the curve for either turning sense.
  m_distEnd = m_distStart + m_sweep * std::tan(splay * kLocusPi / 180.0) * r0;
  const double r1 = m_sweep > 0.0 ? m_radius + m_distEnd : m_radius - m_distEnd;
  if (!(r0 >= 0.0) || !(r1 >= 0.0))
    details::throwInvalidGeometry();
  setEnds();
  complete();
}

// Fits a locus between two given points beside an arc. m_start and m_end keep those points exactly
// as passed, so setEnds() is not called.
ArcLocusEuclidean2D::ArcLocusEuclidean2D(const ArcEuclidean2D& arc, const PointEuclidean2D& start,
                                         const PointEuclidean2D& end)
  : m_center(arc.centerPoint()), m_start(start), m_end(end)
{
  double t = 0.0;
  const PointEuclidean2D q0 = arc.projectPoint(start, t);
  const PointEuclidean2D q1 = arc.projectPoint(end, t);
  // The nominal arc runs between the feet of the two points and takes its turning sense from arc.
  // Its sweep may therefore differ from that of arc.
  const ArcEuclidean2D nominal(m_center, q0, q1, arc.sweepRad() <= 0.0);
  m_radius = nominal.radius();
  m_startRad = (90.0 - nominal.startAngle()) * kLocusPi / 180.0;
  m_sweep = -(nominal.sweepAngle() * kLocusPi / 180.0);
  // The distances are unsigned up to here; comparing each point's distance from the centre with
  // the radius gives the sign. Turning clockwise at radius 1000, a start 950 from the centre keeps
  // +50 and one at 1030 gets -30, so that radius minus distance gives back 950 and 1030.
  m_distStart = start.distance(q0);
  m_distEnd = end.distance(q1);
  const double r0 = start.distance(m_center);
  const double r1 = end.distance(m_center);
  // Outside the nominal circle is right of travel when turning counter-clockwise.
  if (nominal.sweepAngle() > 0.0) {
    if (r0 >= m_radius)
      m_distStart = -m_distStart;
    if (r1 >= m_radius)
      m_distEnd = -m_distEnd;
  } else {
    if (r0 < m_radius)
      m_distStart = -m_distStart;
    if (r1 < m_radius)
      m_distEnd = -m_distEnd;
  }
  complete();
}

void ArcLocusEuclidean2D::setEnds()
{
  m_start = PointEuclidean2D(m_center.coord() + locusUnit(m_startRad) * (m_radius + sense() * m_distStart));
  m_end = PointEuclidean2D(m_center.coord() + locusUnit(m_startRad + m_sweep) * (m_radius + sense() * m_distEnd));
}

// The step has the tolerance of the ellipsoid as its floor, so a tiny or very short locus is not
// broken into needlessly fine chords.
double ArcLocusEuclidean2D::chordStep() const
{
  return std::max(getChordApproximationError(100), ellipsoid.tol);
}

// Must run after centre, radius, angles and distances are set, because it evaluates the locus. A
// zero sweep fails here: all parameters then give the same point, fewer than two vertices remain,
// and the constructor throws.
void ArcLocusEuclidean2D::complete()
{
  const double step = chordStep();
  std::vector<PointEuclidean2D> vertices;
  std::vector<double> params;
  for (const double t : breakInSegment(step)) {
    const PointEuclidean2D p = evaluateAt(t);
    if (!vertices.empty() && p.equals(vertices.back()))
      continue;
    // Vertices and parameters are stored together, and a skipped duplicate is left out of both.
    // rootsAlongLocus() reads m_vertexParams by vertex number and would search the wrong stretch
    // if the two lists went out of step.
    vertices.push_back(p);
    params.push_back(t);
  }
  // A locus within the tolerance of one point has no chord.
  if (vertices.size() < 2)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_polyline = PolyLineEuclidean2D(vertices);
  m_vertexParams = std::move(params);
  const BoxEuclidean2D box = m_polyline.getBoundingBox();
  // Chords cut across the bulge of the curve, so the box of the vertices can be smaller than the
  // locus. The margin of two steps keeps the early box tests in the intersection methods from
  // turning away a real crossing.
  m_box = BoxEuclidean2D(QRNReal2D(box.minCoord().x() - 2.0 * step, box.minCoord().y() - 2.0 * step),
                         QRNReal2D(box.maxCoord().x() + 2.0 * step, box.maxCoord().y() + 2.0 * step));
  m_length = m_polyline.length();
}

double ArcLocusEuclidean2D::nominalStartAngle() const
{
  return normalizeAngle(kLocusPi / 2.0 - m_startRad) * 180.0 / kLocusPi;
}

double ArcLocusEuclidean2D::nominalSweepAngle() const { return -(m_sweep * 180.0 / kLocusPi); }

double ArcLocusEuclidean2D::splay() const
{
  // Equal distances return early, which leaves the division for loci whose radius really changes.
  // The signed sweep in the divisor makes the result the splay that the splay constructor takes.
  if (m_distStart == m_distEnd)
    return 0.0;
  const double r0 = m_radius + sense() * m_distStart;
  return std::atan((m_distEnd - m_distStart) / (r0 * m_sweep)) * 180.0 / kLocusPi;
}

double ArcLocusEuclidean2D::nominalLength() const { return std::fabs(m_sweep) * m_radius; }

PointEuclidean2D ArcLocusEuclidean2D::nominalStartPoint() const { return nominalEvaluateAt(0.0); }

PointEuclidean2D ArcLocusEuclidean2D::nominalEndPoint() const { return nominalEvaluateAt(1.0); }

PointEuclidean2D ArcLocusEuclidean2D::nominalEvaluateAt(double t) const
{
  return PointEuclidean2D(m_center.coord() + locusUnit(m_startRad + t * m_sweep) * m_radius);
}

double ArcLocusEuclidean2D::nominalParameterAt(const PointEuclidean2D& p) const
{
  return nominalArc().parameterAt(p);
}

ArcEuclidean2D ArcLocusEuclidean2D::nominalArc() const
{
  return ArcEuclidean2D(LineEuclidean2D(m_center, nominalStartAngle()), m_radius, nominalSweepAngle());
}

// The angle a is measured from the start and carries the sign of m_sweep. Distances 1 and 3 over a
// sweep of -pi/2 give 2 at a = -pi/4. Beyond the sweep the same straight rule goes on, which the
// searches rely on when they step past an end.
double ArcLocusEuclidean2D::distToLocusAtAngle(double a) const
{
  if (m_sweep == 0.0)
    return m_distStart;
  return m_distStart + (m_distEnd - m_distStart) * a / m_sweep;
}

// The angle is not limited to the sweep, so this also gives points on the continuation of the
// curve. Callers that need a point of the locus itself check with contains().
PointEuclidean2D ArcLocusEuclidean2D::evaluateAtAngle(double a) const
{
  const double r = m_radius + sense() * distToLocusAtAngle(a);
  return PointEuclidean2D(m_center.coord() + locusUnit(normalizeAngle(m_startRad + a)) * r);
}

PointEuclidean2D ArcLocusEuclidean2D::endPoint() const { return evaluateAtAngle(m_sweep); }

PointEuclidean2D ArcLocusEuclidean2D::midPoint() const { return evaluateAtAngle(m_sweep / 2.0); }

PointEuclidean2D ArcLocusEuclidean2D::evaluateAt(double t) const { return evaluateAtAngle(t * m_sweep); }

// Takes the reciprocal of the distance from the centre at t, so the value is positive for both
// turning senses while that distance is positive. The rate at which the radius changes does not
// enter.
double ArcLocusEuclidean2D::curvatureAt(double t) const
{
  const double k = m_sweep > 0.0 ? 1.0 : -1.0;
  return 1.0 / (m_radius + k * (m_distStart + t * (m_distEnd - m_distStart)));
}

// Measures in the direction of travel, so the result is unsigned for both turning senses. Callers
// put the sign back before they pass it to evaluateAtAngle().
double ArcLocusEuclidean2D::angleFromStart(double g) const
{
  return m_sweep > 0.0 ? normalizeAngle(g - m_startRad) : normalizeAngle(m_startRad - g);
}

// Returns the unsigned sweep in radians, not a ratio. A whole turn wraps to nearly 0, which would
// make parameterAt() divide by almost nothing, so values under the margin come back as a full
// turn.
double ArcLocusEuclidean2D::sweepFraction() const
{
  double f = normalizeAngle(std::fabs(m_sweep));
  if (f < kFullTurnMargin)
    f = kLocusTwoPi;
  return f;
}

// Unlike turnedOf(), this gives a signed angle and does not pull directions just before the start
// back to it. The seam test in computeErrorAtPoint() needs that raw angle, near a full turn on one
// side of the seam and near 0 on the other.
double ArcLocusEuclidean2D::computeSweepAngleAtPoint(const PointEuclidean2D& p) const
{
  if (p.x() == m_center.x() && p.y() == m_center.y())
    details::throwInvalidGeometry();
  const double e = angleFromStart(polarAngleOf(p.coord() - m_center.coord()));
  return m_sweep > 0.0 ? e : -e;
}

// The turned angle (unsigned, in the turning sense) of p's direction. A direction
// a rounding before the start counts as the start; on a whole turn the direction
// of the start is also that of the end, and the locus point nearer to p decides.
double ArcLocusEuclidean2D::turnedOf(const PointEuclidean2D& p) const
{
  if (p.x() == m_center.x() && p.y() == m_center.y())
    details::throwInvalidGeometry();
  double e = angleFromStart(polarAngleOf(p.coord() - m_center.coord()));
  // An angle just short of a full turn becomes slightly negative instead of landing far past the
  // end. Without this, a start point off by a rounding would get a parameter well above 0.
  if (e > kLocusTwoPi - tolerance)
    e -= kLocusTwoPi;
  // Example: a counter-clockwise whole turn with radius 1000 and distances 0 to 100 passes the
  // start direction at radius 1000 and again at 1100. A point there at 1090 is nearer the second
  // pass, so it gets a full turn rather than 0. The test stops at half a turn because the doubt
  // exists just around the seam.
  if (std::fabs(m_sweep) >= kLocusTwoPi - kFullTurnMargin && e < kLocusPi) {
    const double sg = m_sweep > 0.0 ? 1.0 : -1.0;
    const double later = e + kLocusTwoPi;
    if (evaluateAtAngle(sg * later).distance(p) < evaluateAtAngle(sg * e).distance(p))
      e = later;
  }
  return e;
}

// The turned angle is unsigned, while distToLocusAtAngle() divides by the signed sweep. The factor
// gives both the same sign.
double ArcLocusEuclidean2D::distToLocusAtPoint(const PointEuclidean2D& p) const
{
  return distToLocusAtAngle((m_sweep > 0.0 ? 1.0 : -1.0) * turnedOf(p));
}

// The result is not clamped: a direction past the end gives more than 1, and one a rounding before
// the start gives slightly less than 0. The centre has no direction and throws.
double ArcLocusEuclidean2D::parameterAt(const PointEuclidean2D& p) const
{
  if (p.equals(m_center))
    details::throwInvalidGeometry();
  return turnedOf(p) / sweepFraction();
}

bool ArcLocusEuclidean2D::contains(const PointEuclidean2D& p) const
{
  // The radial test uses the distance that belongs to p's own direction, extrapolated if that
  // direction is past the end. The angle test then removes such points. No lower limit is needed,
  // because turnedOf() goes below 0 by no more than the tolerance.
  const double e = turnedOf(p);
  const double a = m_sweep > 0.0 ? e : -e;
  const double expected = m_radius + sense() * distToLocusAtAngle(a);
  if (std::fabs(p.distance(m_center) - expected) > tolerance)
    return false;
  return e <= sweepFraction() + tolerance;
}

// Start, middle and end are tested. With the two ends alone, a bent curve would pass for the line
// through its ends.
bool ArcLocusEuclidean2D::isLyingOn(const LineEuclidean2D& line) const
{
  double s = 0.0;
  return isOnLineEuclidean(line, m_start, s) && isOnLineEuclidean(line, evaluateAtAngle(m_sweep), s) &&
         isOnLineEuclidean(line, evaluateAtAngle(m_sweep / 2.0), s);
}

// Moves a point radially from the nominal circle to the locus. Where the distance is about zero p
// itself is returned, so p has to lie on the nominal circle for the result to be on the locus;
// projectPoint() prepares such a point.
PointEuclidean2D ArcLocusEuclidean2D::evaluateAtPoint(const PointEuclidean2D& p) const
{
  const double a = computeSweepAngleAtPoint(p);
  const double d = distToLocusAtAngle(a);
  if (std::fabs(d) < tolerance)
    return p;
  return PointEuclidean2D(m_center.coord() +
                          locusUnit(polarAngleOf(p.coord() - m_center.coord())) * (m_radius + sense() * d));
}

// Returns radians counter-clockwise from the x axis, which tangent() converts to an azimuth. The
// heading is a right angle from the radius, less the tilt caused by the changing radius. On a
// counter-clockwise locus with equal distances, a point east of the centre gives pi/2, which is
// north, and tangent() makes it azimuth 0.
double ArcLocusEuclidean2D::LocusAzimuthAtPoint(const PointEuclidean2D& p) const
{
  const double sg = sense();
  const double g = polarAngleOf(p.coord() - m_center.coord());
  const double d = distToLocusAtPoint(p);
  const double r = m_radius + sg * d;
  const double tilt = m_distEnd == m_distStart ? 0.0 : std::atan((m_distEnd - m_distStart) / (r * m_sweep));
  return normalizeAngle(g + sg * kLocusPi / 2.0 - sg * tilt);
}

LineEuclidean2D ArcLocusEuclidean2D::tangent(const double& t) const
{
  const PointEuclidean2D q = evaluateAt(t);
  return LineEuclidean2D(q, 90.0 - LocusAzimuthAtPoint(q) * 180.0 / kLocusPi);
}

// p need not lie on the locus; it is projected first, so the line starts at the foot and not at p.
LineEuclidean2D ArcLocusEuclidean2D::tangent(const PointEuclidean2D& p) const
{
  double t = 0.0;
  const PointEuclidean2D q = projectPoint(p, t);
  return LineEuclidean2D(q, 90.0 - LocusAzimuthAtPoint(q) * 180.0 / kLocusPi);
}

PointEuclidean2D ArcLocusEuclidean2D::projectPoint(const PointEuclidean2D& p, double& t) const
{
  // A point already on the locus within the tolerance comes back unchanged, not moved onto the
  // exact curve. computeErrorAtPoint() depends on knowing this. The centre throws here, through
  // turnedOf().
  if (contains(p)) {
    t = parameterAt(p);
    return p;
  }
  const double g = polarAngleOf(p.coord() - m_center.coord());
  const PointEuclidean2D n(m_center.coord() + locusUnit(g) * m_radius);
  const PointEuclidean2D q0 = evaluateAtPoint(n);
  // With equal distances the curve is a circle about the same centre, so the radial point is the
  // exact foot and no search is needed.
  if (std::fabs(m_distStart - m_distEnd) < tolerance) {
    t = parameterAt(q0);
    return q0;
  }
  // Secant on the turned angle u until p - q is perpendicular to the locus at q.
  const double sg = m_sweep > 0.0 ? 1.0 : -1.0;
  const bool wholeTurn = std::fabs(m_sweep) >= kLocusTwoPi - kFullTurnMargin;
  // Angles stay in the turn centred on the locus's middle, so that a point just
  // before the start does not jump past the end; a whole turn is not wrapped.
  const double low = wholeTurn ? 0.0 : std::fabs(m_sweep) / 2.0 - kLocusPi;
  const auto reduce = [&](double u) {
    if (wholeTurn)
      return u;
    return low + normalizeAngle(u - low);
  };
  // Length of p - q along the tangent at q. It is zero when p is square to the curve and changes
  // sign as q passes the foot, which the secant steps need.
  const auto residual = [&](const PointEuclidean2D& q) {
    const double dir = LocusAzimuthAtPoint(q);
    const double towards = polarAngleOf(p.coord() - q.coord());
    double theta = std::fmod(std::fabs(dir - towards), kLocusTwoPi);
    if (theta > kLocusPi)
      theta = kLocusTwoPi - theta;
    return p.distance(q) * std::cos(theta);
  };
  // On a whole turn the direction of p meets the locus twice; start from the
  // nearer of the two.
  double u0 = wholeTurn ? turnedOf(p) : reduce(turnedOf(q0));
  const PointEuclidean2D first = wholeTurn ? evaluateAtAngle(sg * u0) : q0;
  double f0 = residual(first);
  double u1 = reduce(1.01 * u0);
  // From the start direction a proportional step does not move.
  if (std::fabs(u1 - u0) < 1e-9)
    u1 = u0 + 0.001;
  PointEuclidean2D q = first;
  for (int steps = 0;;) {
    q = evaluateAtAngle(sg * u1);
    const double f1 = residual(q);
    // Equal residuals would divide by zero, so the search steps back to the earlier angle instead.
    const double next = f1 != f0 ? reduce(u0 - f0 * (u1 - u0) / (f1 - f0)) : u0;
    u0 = u1;
    f0 = f1;
    u1 = next;
    // The limit stops a search that jumps between angles without settling.
    // ArcLociIntersectionPoint() catches this exception for single vertices; elsewhere in the
    // intersections it goes up to the caller.
    if (++steps >= 100)
      throw QRN::EXCEPTION::ConvergenceError();
    if (std::fabs(f1) <= tolerance)
      break;
  }
  // The foot may lie on the continuation of the curve, so t can be below 0 or above 1.
  // nearestPoint() is the variant that stays within the ends.
  t = parameterAt(q);
  return q;
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  double s = 0.0;
  const PointEuclidean2D q = projectPoint(p, s);
  // The foot counts if it lies clearly inside the locus. Otherwise the nearer end is taken, and
  // the start wins when both are equally far.
  if (s >= tolerance && s <= 1.0 - tolerance) {
    t = s;
    return q;
  }
  const PointEuclidean2D e = endPoint();
  if (m_start.distance(p) > e.distance(p)) {
    t = 1.0;
    return e;
  }
  t = 0.0;
  return m_start;
}

PointEuclidean2D ArcLocusEuclidean2D::angleDriftTo(const PointEuclidean2D& p, double angle) const
{
  // The angle from the start is signed here and wrapped into the turn centred on the middle of the
  // sweep. For a sweep of +90 degrees a point 10 degrees before the start gives -10, so the
  // distance is extrapolated back from the start and not forward past the end. The given angle is
  // in radians, counter-clockwise positive.
  const double low = m_sweep / 2.0 - kLocusPi;
  double b = polarAngleOf(p.coord() - m_center.coord()) - m_startRad;
  b = low + normalizeAngle(b - low);
  // On a whole turn the start direction is also the end's: keep p's own turn.
  if (std::fabs(m_sweep) >= kLocusTwoPi - kFullTurnMargin && p.distance(m_center) > 0.0)
    b = (m_sweep > 0.0 ? 1.0 : -1.0) * turnedOf(p);
  return evaluateAtAngle(b + angle);
}

double ArcLocusEuclidean2D::getChordApproximationError(int n) const
{
  const double rbar =
    0.5 * (m_center.distance(evaluateAtAngle(0.01)) + m_center.distance(evaluateAtAngle(kLocusTwoPi - 0.01)));
  // Height of the arc over one of n equal chords. A mean radius of 1000, a quarter turn and n =
  // 100 give 1000 * (1 - cos(0.00785)), about 0.031. The tolerance is the floor, so the
  // subdivision is never asked for an error of zero.
  const double e = rbar * (1.0 - std::cos(std::fabs(m_sweep) / (2.0 * n)));
  return e < tolerance ? tolerance : e;
}

// The chord between parameters a and b is good enough if its middle is within maxError of the
// locus point in the same direction from the centre. This measures along the radius, which avoids
// a full projection for each chord.
bool ArcLocusEuclidean2D::isUnderDist(double a, double b, double maxError) const
{
  const QRNReal2D pa = evaluateAt(a).coord();
  const QRNReal2D pb = evaluateAt(b).coord();
  const PointEuclidean2D m((pa.x + pb.x) * 0.5, (pa.y + pb.y) * 0.5);
  // A chord through the centre has no direction of its middle: not good enough.
  if (m.equals(m_center))
    return false;
  const PointEuclidean2D c = evaluateAt(parameterAt(m));
  return m.distance(c) <= maxError;
}

std::vector<double> ArcLocusEuclidean2D::breakInSegment(double maxError) const
{
  return details::locusChordParams([this](double a, double b, double m) { return isUnderDist(a, b, m); }, maxError);
}

std::vector<QRNReal2D> ArcLocusEuclidean2D::approxBySegment(double maxError) const
{
  return details::locusChordPoints(*this, breakInSegment(maxError));
}

std::vector<SegmentEuclidean2D> ArcLocusEuclidean2D::segmentize(double maxError) const
{
  return details::locusChordSegments<SegmentEuclidean2D, PointEuclidean2D>(approxBySegment(maxError));
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::specialPointsOnCurve() const
{
  return {m_start, midPoint(), endPoint()};
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::specialPoints() const
{
  return details::locusSpecialPoints(*this);
}

// The distances at the cuts are interpolated, so the piece lies on the same curve: distances 0 to
// 100 cut at 0.25 and 0.75 give 25 and 75. ta must be less than tb, since a negative difference
// would turn the sweep round and lay the distances off on the other side.
ArcLocusEuclidean2D ArcLocusEuclidean2D::piece(double ta, double tb) const
{
  const double startAzimuth = 90.0 - normalizeAngle(m_startRad + ta * m_sweep) * 180.0 / kLocusPi;
  return ArcLocusEuclidean2D(m_center, m_radius, startAzimuth, -((tb - ta) * m_sweep * 180.0 / kLocusPi),
                             m_distStart + (m_distEnd - m_distStart) * ta,
                             m_distStart + (m_distEnd - m_distStart) * tb);
}

std::vector<ArcLocusEuclidean2D> ArcLocusEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEuclidean(Curve2D(*this), points);
  return details::locusPieces(*this, cuts);
}

// Reversing the travel swaps left and right, so the distances change sign as well as places.
// Radius 1000 with +50 counter-clockwise and with -50 clockwise are both 1050 from the centre.
// m_sweep goes in without a minus, because the constructor negates it.
ArcLocusEuclidean2D ArcLocusEuclidean2D::inverse() const
{
  const double startAzimuth = normalizeAngle(kLocusPi / 2.0 - (m_startRad + m_sweep)) * 180.0 / kLocusPi;
  return ArcLocusEuclidean2D(m_center, m_radius, startAzimuth, m_sweep * 180.0 / kLocusPi, -m_distEnd,
                             -m_distStart);
}

// The new start azimuth is read from the rotated nominal start point and not computed from the
// angle. The direction in which angle counts is thus decided by the point's rotate() alone.
ArcLocusEuclidean2D ArcLocusEuclidean2D::rotate(const PointEuclidean2D& pivot, double angle) const
{
  const PointEuclidean2D c = m_center.rotate(pivot, angle);
  const PointEuclidean2D n = nominalStartPoint().rotate(pivot, angle);
  return ArcLocusEuclidean2D(c, m_radius, 90.0 - polarAngleOf(n.coord() - c.coord()) * 180.0 / kLocusPi,
                             nominalSweepAngle(), m_distStart, m_distEnd);
}

// A shift changes no direction, so just the centre moves; the constructor recomputes the ends and
// the cached polyline.
ArcLocusEuclidean2D ArcLocusEuclidean2D::translate(const LineEuclidean2D& line, double distance) const
{
  const PointEuclidean2D c(m_center.coord() + line.direction() * distance);
  return ArcLocusEuclidean2D(c, m_radius, 90.0 - m_startRad * 180.0 / kLocusPi, nominalSweepAngle(), m_distStart,
                             m_distEnd);
}

ArcLocusEuclidean2D ArcLocusEuclidean2D::makeExtendedArcLocus() const
{
  return ShapeKernel::makeExtendedArcLocus(*this);
}

LineEuclidean2D ArcLocusEuclidean2D::tangencyLineOfParallel(const LineEuclidean2D&) const
{
  details::throwNotImplementedOperation(className(), L"tangencyPointsOfParallel");
}

// Signed distance from the locus: positive to the left of travel, negative to the right. A point
// within the tolerance of the tangent line gets the negative sign. The refinement and the search
// for crossings between two loci look for its zero.
double ArcLocusEuclidean2D::computeErrorAtPoint(const PointEuclidean2D& p) const
{
  double t = 0.0;
  PointEuclidean2D q = projectPoint(p, t);
  const double dx = q.x() - p.x();
  const double dy = q.y() - p.y();
  // projectPoint() hands p itself back when it is within the tolerance, which would make the error
  // exactly zero. Evaluating at t gives the real remaining distance, and the refinement needs it
  // to get down to a tenth of the tolerance.
  if (std::fabs(dx) <= tolerance && std::fabs(dy) <= tolerance && dx * dx + dy * dy < tolerance * tolerance)
    q = evaluateAt(t);
  double dist = q.distance(p);
  // The seam of a whole turn: the start direction is also the end's.
  const double a = std::fabs(computeSweepAngleAtPoint(p));
  const double full = (m_sweep > 0.0 ? 1.0 : -1.0) * kLocusTwoPi;
  const PointEuclidean2D other =
    a < 0.1 * tolerance ? evaluateAtAngle(full)
                        : (std::fabs(a - kLocusTwoPi) < 0.1 * tolerance ? evaluateAtAngle(0.0) : q);
  if (other.distance(p) < dist) {
    q = other;
    dist = q.distance(p);
  }
  // The side is judged at q after the seam has been settled. Using the tangent at the other end of
  // the turn could flip the sign.
  const LineEuclidean2D L = tangent(q);
  const QRNReal2D& o = L.origin().coord();
  const QRNReal2D& u = L.direction();
  const double c = (p.y() - o.y) * u.x - (p.x() - o.x) * u.y;
  return std::fabs(c) < tolerance || c <= 0.0 ? -dist : dist;
}

// Secant search along the line on the signed distance to the locus. q is overwritten from the
// first step on, also when the search fails, so callers use it only when the result is true.
bool ArcLocusEuclidean2D::refineLineArcLocusIntersectionPoint(const LineEuclidean2D& line, PointEuclidean2D& q) const
{
  const double zero = 0.1 * tolerance;
  double e0 = computeErrorAtPoint(q);
  if (std::fabs(e0) < zero)
    return true;
  const QRNReal2D& o = line.origin().coord();
  const QRNReal2D& u = line.direction();
  double u0 = (q.x() - o.x) * u.x + (q.y() - o.y) * u.y;
  // The second position is slightly further along the line: 100 gives 100.1. Near the line's
  // origin such a step is too small to change the error, so a fixed one is added.
  double u1 = 1.001 * u0;
  if (std::fabs(u1 - u0) < zero)
    u1 += 0.001;
  q = PointEuclidean2D(o + u * u1);
  double e1 = computeErrorAtPoint(q);
  // Equal errors fall back to the earlier position to avoid dividing by zero. A NaN error ends the
  // loop at once and makes the final test false.
  for (int steps = 0; std::fabs(e1) > zero && steps < 100; ++steps) {
    const double next = e1 != e0 ? u0 - e0 * (u1 - u0) / (e1 - e0) : u0;
    q = PointEuclidean2D(o + u * next);
    const double e = computeErrorAtPoint(q);
    u0 = u1;
    e0 = e1;
    u1 = next;
    e1 = e;
  }
  return std::fabs(e1) <= zero;
}

// The same secant search, run on the parameter of the other curve. The parameter is not limited,
// so q may end up beyond that curve's ends; callers filter the results with contains().
bool ArcLocusEuclidean2D::refineCurveArcLocusIntersectionPoint(const Curve2D& curve, PointEuclidean2D& q) const
{
  const double zero = 0.1 * tolerance;
  // The seed lies on this locus; the search runs on the other curve, so it starts
  // from the seed's point there.
  double u0 = curve.parameterAt(Point2D(q));
  q = curve.evaluateAt(u0).toEuclidean();
  double e0 = computeErrorAtPoint(q);
  if (std::fabs(e0) < zero)
    return true;
  double u1 = 1.001 * u0;
  if (std::fabs(u1 - u0) < zero)
    u1 += 0.001;
  q = curve.evaluateAt(u1).toEuclidean();
  double e1 = computeErrorAtPoint(q);
  for (int steps = 0; std::fabs(e1) > zero && steps < 100; ++steps) {
    const double next = e1 != e0 ? u0 - e0 * (u1 - u0) / (e1 - e0) : u0;
    q = curve.evaluateAt(next).toEuclidean();
    const double e = computeErrorAtPoint(q);
    u0 = u1;
    e0 = e1;
    u1 = next;
    e1 = e;
  }
  return std::fabs(e1) <= zero;
}

// The locus points where side() is zero, piece by piece of the approximation: a
// change of sign between two vertices is bracketed on the locus parameter; a
// piece whose ends lie on one side yet so near that the locus between them may
// reach the other side (mayDip) is searched for its least distance, which gives a
// touch or two crossings between the same two vertices.
std::vector<PointEuclidean2D> ArcLocusEuclidean2D::rootsAlongLocus(
  const std::function<double(const PointEuclidean2D&)>& side, const std::function<bool(const BoxEuclidean2D&)>& near,
  const std::function<bool(double, double, const PointEuclidean2D&, const PointEuclidean2D&)>& mayDip) const
{
  // Three thresholds work together: band limits how far from zero a piece may be and still be
  // searched, zero ends a bracketed search, and touch decides when a near miss counts as contact.
  const double band = 3.0 * chordStep() + tolerance;
  const double zero = 0.01 * tolerance;
  const double touch = 0.1 * tolerance;
  const std::vector<PointEuclidean2D> vertices = m_polyline.getPoints();
  const std::size_t n = vertices.size();
  std::vector<double> values(n, 0.0);
  std::vector<bool> known(n, false);
  // Neighbouring pieces share a vertex and side() can be a whole projection, so each value is
  // computed once, and not at all for pieces that near() turns away.
  const auto valueAt = [&](std::size_t i) {
    if (!known[i]) {
      values[i] = side(vertices[i]);
      known[i] = true;
    }
    return values[i];
  };
  const auto f = [&](double t) { return side(evaluateAt(t)); };
  std::vector<double> roots;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const BoxEuclidean2D box(QRNReal2D(std::min(vertices[i].x(), vertices[i + 1].x()) - band,
                                       std::min(vertices[i].y(), vertices[i + 1].y()) - band),
                             QRNReal2D(std::max(vertices[i].x(), vertices[i + 1].x()) + band,
                                       std::max(vertices[i].y(), vertices[i + 1].y()) + band));
    if (!near(box))
      continue;
    const double a = m_vertexParams[i];
    const double b = m_vertexParams[i + 1];
    const double fa = valueAt(i);
    const double fb = valueAt(i + 1);
    // ArcLociIntersectionPoint() marks vertices without a usable distance as NaN. Both pieces that
    // meet at such a vertex are left out.
    if (!std::isfinite(fa) || !std::isfinite(fb))
      continue;
    // Just the first end of a piece is recorded when it is exactly zero. The second end is the
    // first of the next piece, and the last vertex is handled after the loop, so a root at a
    // vertex is not entered twice.
    if (fa == 0.0)
      roots.push_back(a);
    if (fa * fb < 0.0) {
      roots.push_back(locusBracketedRoot(f, a, b, fa, fb, zero));
    } else if (fa != 0.0 && fb != 0.0 && std::min(std::fabs(fa), std::fabs(fb)) <= band + std::fabs(fa - fb) &&
               mayDip(fa, fb, vertices[i], vertices[i + 1])) {
      // Multiplying by s makes both ends positive, whichever side they are on. Ends of 0.02 and
      // 0.03 with a least value of -0.01 mean that the curve crosses and comes back, so one root
      // is sought on each side of tm. A least value within touch of zero gives a single contact at
      // tm.
      const double s = fa > 0.0 ? 1.0 : -1.0;
      double tm = a;
      const double least = locusMinimum([&](double t) { return s * f(t); }, a, b, tm);
      if (least < -touch) {
        roots.push_back(locusBracketedRoot(f, a, tm, fa, s * least, zero));
        roots.push_back(locusBracketedRoot(f, tm, b, s * least, fb, zero));
      } else if (least <= touch) {
        roots.push_back(tm);
      }
    }
  }
  if (n > 0 && known[n - 1] && values[n - 1] == 0.0)
    roots.push_back(m_vertexParams[n - 1]);
  std::vector<PointEuclidean2D> out;
  for (const double t : roots) {
    const PointEuclidean2D p = evaluateAt(t);
    // Compares with the previous point alone, which is enough for roots found in order of the
    // parameter. On a closed curve, a root at the start and one at the end are both kept.
    if (out.empty() || !p.equals(out.back()))
      out.push_back(p);
  }
  return out;
}

// Crossings with the endless line, not yet checked against the extent of the locus; the callers do
// that with contains().
std::vector<PointEuclidean2D> ArcLocusEuclidean2D::LineArcLocusIntersection(const LineEuclidean2D& line) const
{
  const QRNReal2D& o = line.origin().coord();
  const QRNReal2D& u = line.direction();
  const double band = 3.0 * chordStep() + tolerance;
  const std::vector<PointEuclidean2D> seeds = rootsAlongLocus(
    [&](const PointEuclidean2D& p) { return locusCross(u, p.coord() - o); },
    [&](const BoxEuclidean2D& box) { return line.intersect(box); },
    [&](double fa, double fb, const PointEuclidean2D&, const PointEuclidean2D&) {
      return std::min(std::fabs(fa), std::fabs(fb)) <= band;
    });
  std::vector<PointEuclidean2D> out;
  for (const PointEuclidean2D& seed : seeds) {
    // The root lies on the locus, but the refinement moves along the line, so the seed is first
    // dropped onto the line.
    PointEuclidean2D q = line.projectPoint(seed);
    if (refineLineArcLocusIntersectionPoint(line, q))
      out.push_back(q);
  }
  return out;
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::circleArcLocusIntersectionPoint(const PointEuclidean2D& centre,
                                                                                  double radius) const
{
  const Curve2D circle(makeCircle(centre, radius, true));
  // Lets rootsAlongLocus() skip the pieces of the locus that are nowhere near the circle.
  const BoxEuclidean2D circleBox(QRNReal2D(centre.x() - radius, centre.y() - radius),
                                 QRNReal2D(centre.x() + radius, centre.y() + radius));
  const double band = 3.0 * chordStep() + tolerance;
  const std::vector<PointEuclidean2D> seeds = rootsAlongLocus(
    [&](const PointEuclidean2D& p) { return p.distance(centre) - radius; },
    [&](const BoxEuclidean2D& box) { return box.overlaps(circleBox, -1.0); },
    [&](double fa, double fb, const PointEuclidean2D& a, const PointEuclidean2D& b) {
      // Inside the circle no point of a chord is further from the centre than its further end, so
      // the two ends tell enough. Outside that fails: for radius 10 the chord from (-5, 11) to (5,
      // 11) has ends about 2.08 outside, but its middle is just 1 outside.
      if (fa < 0.0)
        return std::max(fa, fb) >= -band;
      // Outside: the chord may pass nearer the centre than its ends.
      return distancePointToSegment(centre.coord(), a.coord(), b.coord(), nullptr) - radius <= band;
    });
  std::vector<PointEuclidean2D> out;
  for (const PointEuclidean2D& seed : seeds) {
    PointEuclidean2D q = seed;
    // A seed at the centre has no direction, and scaling it out to the circle would divide by
    // zero.
    if (!(seed.distance(centre) > 0.0))
      continue;
    q = PointEuclidean2D(centre.coord() + (seed.coord() - centre.coord()) * (radius / seed.distance(centre)));
    if (refineCurveArcLocusIntersectionPoint(circle, q))
      out.push_back(q);
  }
  return out;
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::refinedAlong(const Curve2D& other,
                                                               const std::vector<PointEuclidean2D>& seeds) const
{
  std::vector<PointEuclidean2D> out;
  // Each seed is copied, because the refinement overwrites its argument. Seeds that do not
  // converge are dropped.
  for (PointEuclidean2D q : seeds)
    if (refineCurveArcLocusIntersectionPoint(other, q))
      out.push_back(q);
  return out;
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::ArcLociIntersectionPoint(const ArcLocusEuclidean2D& other) const
{
  // Both curves are known here to chord accuracy, so the steps of both go into the band.
  const double band = 3.0 * (chordStep() + other.chordStep()) + tolerance;
  const BoxEuclidean2D otherBox = other.getBoundingBox();
  const std::vector<PointEuclidean2D> seeds = rootsAlongLocus(
    [&](const PointEuclidean2D& p) {
      // A vertex where the other locus has no foot (its centre, a failed search)
      // takes no part.
      try {
        return other.computeErrorAtPoint(p);
      } catch (const QRN::EXCEPTION::ConvergenceError&) {
        return std::nan("");
      } catch (const QRN::EXCEPTION::InvalidGeometry&) {
        return std::nan("");
      }
    },
    [&](const BoxEuclidean2D& box) { return box.overlaps(otherBox, -1.0); },
    [&](double fa, double fb, const PointEuclidean2D&, const PointEuclidean2D&) {
      return std::min(std::fabs(fa), std::fabs(fb)) <= band;
    });
  return refinedAlong(Curve2D(other), seeds);
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  return locusKeep(LineArcLocusIntersection(line), [&](const PointEuclidean2D& p) { return contains(p); });
}

// Counts crossings instead of returning them. A crossing behind the ray's origin is left out,
// while one within the tolerance of the origin still counts.
int ArcLocusEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  int count = 0;
  const QRNReal2D& o = ray.origin().coord();
  const QRNReal2D& u = ray.direction();
  for (const PointEuclidean2D& q : LineArcLocusIntersection(ray))
    if (contains(q) && (q.x() - o.x) * u.x + (q.y() - o.y) * u.y >= -tolerance)
      ++count;
  return count;
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectSegment(const SegmentEuclidean2D& segment, bool) const
{
  // The boxes are compared first because the search costs a projection or more per candidate.
  if (!segment.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  const std::vector<PointEuclidean2D> found =
    locusKeep(LineArcLocusIntersection(LineEuclidean2D(segment.startPoint(), segment.endPoint())),
              [&](const PointEuclidean2D& p) { return segment.contains(p) && contains(p); });
  std::vector<Point2D> handles;
  for (const PointEuclidean2D& p : found)
    handles.emplace_back(p);
  // The result is read back from handles and not from found, so changes that this call makes to
  // the list reach the caller.
  intersectWithSegmentEuclidean(handles, Curve2D(segment), Curve2D(*this));
  return toEuclideanPoints(handles);
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectArc(const ArcEuclidean2D& arc, bool) const
{
  if (!arc.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  // The whole circle is intersected first; points on the part that the arc does not cover are then
  // removed.
  return locusKeep(circleArcLocusIntersectionPoint(arc.centerPoint(), arc.radius()),
                   [&](const PointEuclidean2D& p) { return arc.contains(p) && contains(p); });
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectArcLocus(const ArcLocusEuclidean2D& other, bool) const
{
  if (!other.m_box.overlaps(m_box, -1.0))
    return {};
  return locusKeep(ArcLociIntersectionPoint(other),
                   [&](const PointEuclidean2D& p) { return other.contains(p) && contains(p); });
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectSegLocus(const SegLocusEuclidean2D& other, bool) const
{
  if (!other.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  // The planar segment locus is the straight piece between its ends.
  const PointEuclidean2D s = other.startPoint();
  const PointEuclidean2D e = other.endPoint();
  return locusKeep(LineArcLocusIntersection(LineEuclidean2D(s, e)),
                   [&](const PointEuclidean2D& p) { return other.contains(p) && contains(p); });
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other,
                                                                        bool) const
{
  if (!details::resultAs<BoxEuclidean2D>(other.getBoundingBox()).overlaps(m_box, -1.0))
    return {};
  const Curve2D curve(other);
  // These seeds come from the chords and can be off the true locus by about the chord error. They
  // are starting points, and refinedAlong() brings them to a tenth of the tolerance.
  const std::vector<PointEuclidean2D> seeds =
    details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(m_polyline, other, false);
  return locusKeep(refinedAlong(curve, seeds),
                   [&](const PointEuclidean2D& p) { return curve.contains(Point2D(p)) && contains(p); });
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                                         bool) const
{
  if (!details::resultAs<BoxEuclidean2D>(other.getBoundingBox()).overlaps(m_box, -1.0))
    return {};
  // The spiral's own chords from its evaluation, against this locus's; each
  // crossing refined along the spiral.
  const Curve2D spiral(other);
  std::vector<PointEuclidean2D> chords;
  // 257 evenly spaced samples, both ends included. Repeated points are dropped because they would
  // give chords of no length, and a spiral that shrinks to one point has no intersection.
  const int n = 256;
  for (int i = 0; i <= n; ++i) {
    const PointEuclidean2D p = details::resultAs<PointEuclidean2D>(other.evaluateAt(static_cast<double>(i) / n));
    if (chords.empty() || !p.equals(chords.back()))
      chords.push_back(p);
  }
  if (chords.size() < 2)
    return {};
  const std::vector<PointEuclidean2D> seeds = m_polyline.intersectPolyLine(PolyLineEuclidean2D(chords), false);
  return locusKeep(refinedAlong(spiral, seeds), [&](const PointEuclidean2D& p) {
    return details::resultAs<bool>(other.contains(p)) && contains(p);
  });
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectWindSpiral(const WindSpiralEuclidean2D& other,
                                                                       bool flag) const
{
  return locusDelegated(*this, other, flag);
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other,
                                                                     bool flag) const
{
  return locusDelegated(*this, other, flag);
}

std::vector<PointEuclidean2D> ArcLocusEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other,
                                                                      bool flag) const
{
  return locusDelegated(*this, other, flag);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointSegment(const SegmentEuclidean2D& other,
                                                          PointEuclidean2D& out) const
{
  // Intersections are computed first and passed along. The lambda offers a first guess, the
  // nominal arc's point nearest to the other curve, and costs nothing unless locusNearest() calls
  // it.
  return details::locusNearest(*this, other, intersectSegment(other, false), [&] {
    PointEuclidean2D unused;
    return nominalArc().nearestPointSegment(other, unused);
  }, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::locusNearest(*this, other, intersectArc(other, false), [&] {
    PointEuclidean2D unused;
    return nominalArc().nearestPointArc(other, unused);
  }, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointArcLocus(const ArcLocusEuclidean2D& other,
                                                           PointEuclidean2D& out) const
{
  // Both loci are replaced by their nominal arcs for the guess, which ignores the distances; it
  // serves as a start and not as the answer.
  return details::locusNearest(*this, other, intersectArcLocus(other, false), [&] {
    PointEuclidean2D unused;
    return nominalArc().nearestPointArc(other.nominalArc(), unused);
  }, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointSegLocus(const SegLocusEuclidean2D& other,
                                                           PointEuclidean2D& out) const
{
  const SegmentEuclidean2D chord(other.startPoint(), other.endPoint());
  return details::locusNearest(*this, other, intersectSegLocus(other, false), [&] {
    PointEuclidean2D unused;
    return nominalArc().nearestPointSegment(chord, unused);
  }, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other,
                                                           PointEuclidean2D& out) const
{
  return locusSwappedNearest(*this, other, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other,
                                                              PointEuclidean2D& out) const
{
  return locusSwappedNearest(*this, other, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other,
                                                            PointEuclidean2D& out) const
{
  // The planar rhumb line is a segment between its ends.
  const Curve2D handle(other);
  const SegmentEuclidean2D chord(handle.startPoint().toEuclidean(), handle.endPoint().toEuclidean());
  return locusSwappedNearest(*this, chord, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointWindSpiral(const WindSpiralEuclidean2D& other,
                                                             PointEuclidean2D& out) const
{
  return locusSwappedNearest(*this, other, out);
}

PointEuclidean2D ArcLocusEuclidean2D::nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                               PointEuclidean2D& out) const
{
  return locusSwappedNearest(*this, other, out);
}

ArcLocusEuclidean2D::PointPair ArcLocusEuclidean2D::projectSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a,
                                                                   PointEuclidean2D& b) const
{
  return details::locusProjectSegment(*this, s, a, b);
}

ArcLocusEuclidean2D::PointPair ArcLocusEuclidean2D::projectOnSegment(const SegmentEuclidean2D& s,
                                                                     PointEuclidean2D& a, PointEuclidean2D& b) const
{
  return details::locusProjectOn(*this, s, a, b, projectOnSegmentGeneric);
}

ArcLocusEuclidean2D::PointPair ArcLocusEuclidean2D::projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a,
                                                                 PointEuclidean2D& b) const
{
  return details::locusProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

// Offsets sample points of the locus along the turned tangent and joins them. The result is a
// polyline, not another arc locus, and its accuracy follows the chord error for 100 pieces.
Curve2D ArcLocusEuclidean2D::parallel(double d) const
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(*this).approxByPoints(getChordApproximationError(100)))
    offsets.push_back(Point2D(tangent(q.toEuclidean()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

// The locus and its inverse together make a closed path, out and back, around which the buffer is
// laid.
Shape2D ArcLocusEuclidean2D::bufferize(double d) const
{
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, d);
}

ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D& centreLine, double radius, double sweep, double distStart,
                                 double distEnd)
{
  return ArcLocusEuclidean2D(centreLine, radius, sweep, distStart, distEnd);
}

// The distances belong to the ends of the whole sweep, not to p and q. The piece takes its own
// distances from the whole locus.
ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D& centreLine, double radius, double sweep, double distStart,
                                 double distEnd, const PointEuclidean2D& p, const PointEuclidean2D& q)
{
  const ArcLocusEuclidean2D whole(centreLine, radius, sweep, distStart, distEnd);
  return details::locusPieceBetween(whole, p, q);
}

ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D&, double, double, const PointEuclidean2D&,
                                 const PointEuclidean2D&)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"ArcLocusEuclidean2D makeArcLocus"));
}

ArcLocusEuclidean2D makeArcLocusBySplay(const LineEuclidean2D& centreLine, double radius, double sweep,
                                        double distStart, double splay)
{
  return ArcLocusEuclidean2D(radius, sweep, centreLine, distStart, splay);
}

ArcLocusEuclidean2D makeArcLocus(const ArcEuclidean2D& arc, double distStart, double distEnd)
{
  return makeArcLocus(arc.centerDir(), arc.radius(), arc.sweepAngle(), distStart, distEnd);
}

ArcLocusEuclidean2D makeArcLocus(const ArcEuclidean2D& arc, const PointEuclidean2D& start,
                                 const PointEuclidean2D& end)
{
  return ArcLocusEuclidean2D(arc, start, end);
}

// Distances grow with the size of the angle, by rate per degree. The sign is chosen so that they
// add to the radius for both turning senses: angles 0 to 90, radius 1000 and rate 2 give distances
// 0 and -180 on a clockwise locus, hence radii 1000 and 1180. Angles 90 to 0 run the other way,
// from 1180 down to 1000.
ArcLocusEuclidean2D makeSpiral(const LineEuclidean2D& centreLine, double angleStart, double angleEnd, double radius,
                               double rate)
{
  const LineEuclidean2D turned = centreLine.rotate(angleStart);
  const double sgn = angleEnd > angleStart ? -1.0 : 1.0;
  return makeArcLocus(turned, radius, angleEnd - angleStart, sgn * std::fabs(angleStart * rate),
                      sgn * std::fabs(angleEnd * rate));
}

namespace {

[[noreturn]] void throwWithoutNominalFailed()
{
  throw QRN::EXCEPTION::GeometricException(std::wstring(L"ArcLocusEuclidean2D: makeArcLocusWithoutNominal failed"));
}

}  // namespace

ArcLocusEuclidean2D makeArcLocusWithoutNominal(const PointEuclidean2D& start, const PointEuclidean2D& end,
                                               const double& distStart, const double& distEnd, const double& radius,
                                               bool clockWise)
{
  // The shared search gets its geometry through these functions: a circle maker, a builder that
  // lays the wanted distances beside a trial arc, and a distance measure. The last one reports
  // failure by throwing.
  return details::locusWithoutNominal<ArcLocusEuclidean2D, ArcEuclidean2D>(
    start, end, distStart, distEnd, radius, clockWise, tolerance,
    [](const PointEuclidean2D& c, double r, bool cw) { return makeCircle(c, r, cw); },
    [&](const ArcEuclidean2D& nominal) {
      return makeArcLocus(nominal.centerDir(), nominal.radius(), nominal.sweepAngle(), distStart, distEnd);
    },
    [](const PointEuclidean2D& a, const PointEuclidean2D& b) { return a.distance(b); },
    [] { throwWithoutNominalFailed(); });
}

ArcLocusEuclidean2D makeExtendedArcLocus(const ArcLocusEuclidean2D& locus)
{
  // A locus that already makes a whole turn is returned as it is. The margin is in degrees here,
  // unlike kFullTurnMargin, which is compared with radians.
  const double sw = locus.nominalSweepAngle();
  if (std::fabs(sw) > 360.0 - 1e-8)
    return locus;
  const double k = sw > 0.0 ? 1.0 : -1.0;
  const double d0 = locus.distStartPoint();
  // The distance keeps its rate of change over the full turn: 10 to 20 over 90 degrees becomes 10
  // to 50 over 360. If that takes the radius below zero, as with a clockwise locus of radius 40,
  // where 40 - 50 = -10, the constructor throws.
  const double dF = d0 + (locus.distEndPoint() - d0) * kLocusTwoPi / std::fabs(locus.sweepRad());
  return ArcLocusEuclidean2D(LineEuclidean2D(locus.nominalCenterPoint(), locus.nominalStartPoint()),
                             locus.nominalRadius(), k * 360.0, d0, dF);
}

}  // namespace ShapeKernel
}  // namespace QRN
