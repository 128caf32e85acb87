/*
 * Models a planar circular arc as a centre, a radius, a start angle and a signed sweep, kept in
 * radians and positive counterclockwise, while the degree values at the interface are azimuths
 * that run clockwise. The constructors check their input, set these values and then call finish(),
 * which derives the end points, the bounding box and the length that the queries read. Lines,
 * segments and other arcs are intersected here by solving for the whole circle and dropping
 * crossings outside the sweep; most other curve kinds are asked to do the work with the roles
 * exchanged. Nearest-point searches take a crossing if there is one and otherwise compare a few
 * candidate pairs. Approximation halves the sweep until each chord is close enough, and feeds the
 * points to a callback.
 */
#include <ShapeKernel/ArcEuclidean2D.h>

#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "CurveSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

const double kArcTwoPi = 2.0 * M_PI;

// Whether the middle point m lies within maxDistance of the chord p0 p1.
bool chordWithin(const QRNReal2D& p0, const QRNReal2D& p1, const QRNReal2D& m, double maxDistance)
{
  // The cross product of the chord and p0 to m, over the chord's length, is the distance from the
  // chord's line: p0 (0,0), p1 (4,0), m (2,1) give 4 / 4 = 1. Coincident ends count as distance 0,
  // so a full circle must not be tested over its whole sweep; visitApproximation starts from
  // halves.
  const QRNReal2D chord = p1 - p0;
  const double c = chord.norm();
  const double distance = c <= 1e-16 ? 0.0 : std::fabs(chord.x * (m.y - p0.y) - chord.y * (m.x - p0.x)) / c;
  return distance <= maxDistance;
}

// Whether radius (1 - cos(angle)), as an arc's points or its cosine give it
// with rounding of at most `rounding`, surely lies below the bound: it is at
// most radius angle^2 / 2. False leaves the answer to the points themselves.
bool sagittaSurelyBelow(double radius, double angle, double rounding, double bound)
{
  // The product is the small-angle bound, widened slightly for its own rounding: radius 100 and
  // angle 0.01 give 0.005. The comparison is strict, so a value equal to the bound goes to the
  // exact test.
  return std::fabs(angle) <= 1.0 && radius * 0.5 * angle * angle * (1.0 + 1e-12) + rounding < bound;
}

// Into [0, 2pi]: the end value 2pi stays.
double planarArcStartRange(double a)
{
  // The loops settle what dropWholeTurns leaves: -pi/2 becomes 3pi/2. Unlike normalizeAngle, the
  // upper end is closed.
  a = dropWholeTurns(a, kArcTwoPi);
  while (a > kArcTwoPi)
    a -= kArcTwoPi;
  while (a < 0.0)
    a += kArcTwoPi;
  return a;
}

QRNReal2D planarArcUnit(double a)
{
  return QRNReal2D(std::cos(a), std::sin(a));
}

double planarArcDot(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

// The partner's nearest point to this arc, with the roles exchanged back.
template <class Partner>
PointEuclidean2D planarArcSwappedNearest(const ArcEuclidean2D& self, const Partner& other, PointEuclidean2D& out)
{
  // The partner is the caller here: it returns its own point and writes the arc's into `mine`. So
  // its result goes to `out`, and `mine` is what this arc returns.
  PointEuclidean2D mine(0.0, 0.0);
  out = details::resultAs<PointEuclidean2D>(other.nearestPointArc(self, mine));
  return mine;
}

template <class Partner>
std::vector<PointEuclidean2D> planarArcDelegatedIntersection(const ArcEuclidean2D& self, const Partner& other,
                                                             bool flag)
{
  // Crossings are the same from either side, so nothing is exchanged back. The partner has to
  // solve the pair itself: if its intersectArc called the arc again, the two would call each other
  // without end.
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectArc(self, flag));
}

// The point of `arc` on the line from `from` through `towards` that lies on the
// towards side at the radius: the first such of intersectLine.
bool planarArcRadialHit(const ArcEuclidean2D& arc, const PointEuclidean2D& from, const PointEuclidean2D& towards,
                        PointEuclidean2D& hit)
{
  // `from` has to be the arc's centre, since the signed distance along the ray is compared with
  // the radius. On a radius of 5 the line meets the circle at +5 and -5, and only the +5 side
  // passes.
  const LineEuclidean2D ray = from.lineTo(towards);
  for (const PointEuclidean2D& p : arc.intersectLine(ray)) {
    if (std::fabs(planarArcDot(p.coord() - from.coord(), ray.direction()) - arc.radius()) < tolerance) {
      hit = p;
      return true;
    }
  }
  return false;
}

// The nearest pair of an arc and another curve from their crossings, their ends
// and the other curve's point nearest to the arc's centre. True when they cross
// (the last crossing is the answer).
template <class Other>
bool planarArcNearestCandidates(const ArcEuclidean2D& arc, const Other& other, const std::vector<PointEuclidean2D>& cut,
                                PointEuclidean2D& mine, PointEuclidean2D& out, double& best)
{
  // On a crossing `best` is left as it came; it holds a distance only when the result is false.
  // The caller sets it to a large value first, so that the first candidate is taken.
  if (!cut.empty()) {
    mine = cut.back();
    out = cut.back();
    return true;
  }
  // Only a receiver for the parameters that nearestPoint reports; nothing here reads it.
  double t = 0.0;
  const auto consider = [&](const PointEuclidean2D& onArc, const PointEuclidean2D& onOther) {
    const double d = onArc.distance(onOther);
    if (d < best) {
      best = d;
      mine = onArc;
      out = onOther;
    }
  };
  // Each end of one curve is paired with the nearest point of the other. The strict comparison in
  // `consider` keeps the earlier pair on a tie.
  consider(arc.startPoint(), other.nearestPoint(arc.startPoint(), t));
  consider(arc.nearestPoint(other.startPoint(), t), other.startPoint());
  consider(arc.endPoint(), other.nearestPoint(arc.endPoint(), t));
  consider(arc.nearestPoint(other.endPoint(), t), other.endPoint());
  // Between the ends, the shortest link to a circle runs along a radius. So the other curve's
  // point nearest to the centre is matched with the arc's point in that direction, if the sweep
  // reaches it.
  const PointEuclidean2D n = other.nearestPoint(arc.centerPoint(), t);
  PointEuclidean2D hit;
  if (planarArcRadialHit(arc, arc.centerPoint(), n, hit))
    consider(hit, n);
  return false;
}

// An interior point of `arc`: on it and neither of its ends.
bool planarArcInterior(const ArcEuclidean2D& arc, const PointEuclidean2D& p)
{
  return arc.contains(p) && !p.equals(arc.startPoint()) && !p.equals(arc.endPoint());
}

}  // namespace

double normalizeAngle(double x)
{
  // The result is in [0, 2pi), so equal directions get one value: 2pi becomes 0.
  x = dropWholeTurns(x, kArcTwoPi);
  while (x >= kArcTwoPi)
    x -= kArcTwoPi;
  while (x < 0.0)
    x += kArcTwoPi;
  // Adding a turn to a tiny negative value such as -1e-20 rounds to exactly 2pi, which the loops
  // above let through. This last step turns it into 0 and keeps the range half open.
  if (x >= kArcTwoPi)
    x -= kArcTwoPi;
  return x;
}

// A positive angle in radians turns counterclockwise: (1,0) by pi/2 gives (0,1).
QRNReal2D rotateVector(const QRNReal2D& v, double a)
{
  const double c = std::cos(a);
  const double s = std::sin(a);
  return QRNReal2D(v.x * c - v.y * s, v.y * c + v.x * s);
}

// The upper half of the unit circle, counterclockwise from (1,0) to (-1,0).
ArcEuclidean2D::ArcEuclidean2D() : m_center(0.0, 0.0), m_radius(1.0), m_startRad(0.0), m_sweepRad(M_PI)
{
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(const LineEuclidean2D& line, double radius, double sweepDegrees)
  : m_center(line.origin())
{
  if (radius < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (sweepDegrees == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (sweepDegrees > 360.0 || sweepDegrees < -360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_radius = radius;
  // An azimuth runs clockwise from north and the stored angle counterclockwise from the x axis,
  // hence 90 minus the azimuth: 90 gives 0, and 0 gives pi/2. The sweep changes sign for the same
  // reason, so 90 degrees is stored as -pi/2.
  m_startRad = planarArcStartRange((90.0 - line.azimuth()) * M_PI / 180.0);
  m_sweepRad = -sweepDegrees * M_PI / 180.0;
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(const PointEuclidean2D& centre, double radius, double startAzimuth,
                               double sweepDegrees)
  : m_center(centre)
{
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_startRad = planarArcStartRange((90.0 - startAzimuth) * M_PI / 180.0);
  // A zero radius or sweep is reported as degenerate, a negative radius or more than a full turn
  // as invalid. Callers can tell the two apart, as split() does.
  if (sweepDegrees == 0.0 || radius == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (sweepDegrees > 360.0 || sweepDegrees < -360.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_radius = radius;
  m_sweepRad = -sweepDegrees * M_PI / 180.0;
  finish();
}

// Takes the stored units directly, so a positive sweep is counterclockwise. inverse() and split()
// build through this constructor and avoid a trip through degrees.
ArcEuclidean2D::ArcEuclidean2D(double radius, double startRad, double sweepRad, const PointEuclidean2D& centre)
  : m_center(centre)
{
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!(radius > 0.0))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (sweepRad == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_radius = radius;
  m_startRad = planarArcStartRange(startRad);
  m_sweepRad = sweepRad;
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius,
                               bool clockWise)
{
  setBetween(p1, p2, signedRadius, clockWise);
  finish();
}

std::optional<ArcEuclidean2D> ArcEuclidean2D::unlessFlattened(const PointEuclidean2D& p1, const PointEuclidean2D& p2,
                                                             double signedRadius, bool clockWise, int chords,
                                                             double maxError, std::vector<SegmentEuclidean2D>& segments)
{
  // At this point the arc has no end points, box or length; setBetween fills in only the centre,
  // radius, start and sweep. Those are enough for the chord test and the segments. An exception
  // from setBetween lies outside the try block and reaches the caller.
  std::optional<ArcEuclidean2D> arc(ArcEuclidean2D{Unfinished()});
  arc->setBetween(p1, p2, signedRadius, clockWise);
  // Neither reads the box or the length. The chord error is its sagitta over
  // a chord's angle, from a cosine within a few units of the last place of 1,
  // or the tolerance: a bend far below the bound needs no cosine.
  try {
    // Half the central angle of one of `chords` equal chords, which is the angle a sagitta is
    // computed from. Radius 100, a quarter turn and 8 chords give pi/32, and a bound of about
    // 0.48.
    const double chordAngle = arc->m_sweepRad / (2.0 * chords);
    // getChordApproximationError never returns less than the tolerance, so the shortcut is allowed
    // only when the tolerance itself is below maxError. Otherwise the two tests could disagree.
    if ((tolerance < maxError && sagittaSurelyBelow(arc->m_radius, chordAngle, 1e-15 * arc->m_radius, maxError)) ||
        arc->getChordApproximationError(chords) < maxError) {
      // An empty result means that `segments` holds the chords that replace the arc.
      arc->segmentizeInto(maxError, segments);
      return std::nullopt;
    }
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // The arc stays as it is.
  }
  // Reached only if the arc is kept, so the box and the length are not computed for one that
  // becomes segments.
  arc->finish();
  return arc;
}

// The sign of the radius picks the side of the chord the centre lies on, and clockWise picks the
// direction of travel, independently. The two together decide between the short and the long arc:
// with the centre on the right of p1 to p2, clockwise gives the short one.
void ArcEuclidean2D::setBetween(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius,
                                bool clockWise)
{
  const QRNReal2D chord = p2.coord() - p1.coord();
  const double c = chord.norm();
  // The unit normal to the right of travel from p1 to p2. For (0,0) to (6,0) and radius 5, half is
  // 3 and h is 4, so the centre is (3,-4); radius -5 puts it at (3,4).
  const QRNReal2D n = c > 1e-16 ? QRNReal2D(chord.y, -chord.x) / c : QRNReal2D(0.0, 0.0);
  const double half = c / 2.0;
  double h = 0.0;
  if (signedRadius * signedRadius < half * half) {
    // A radius shorter than half the chord cannot reach both points. A shortfall within the
    // tolerance is accepted: h stays 0, the centre is the chord's middle, and the radius is kept
    // as given, so the arc's ends miss the points by no more than that.
    if (!(half - tolerance <= std::fabs(signedRadius)))
      throw QRN::EXCEPTION::InvalidGeometry();
  } else {
    h = std::sqrt(signedRadius * signedRadius - half * half);
  }
  const double side = signedRadius > 0.0 ? 1.0 : (signedRadius < 0.0 ? -1.0 : 0.0);
  m_center = PointEuclidean2D((p1.coord() + p2.coord()) * 0.5 + n * (side * h));
  m_radius = std::fabs(signedRadius);
  if (!(m_radius > 0.0))
    throw QRN::EXCEPTION::InvalidGeometry();
  m_startRad = polarAngleOf(p1.coord() - m_center.coord());
  const double e = polarAngleOf(p2.coord() - m_center.coord()) - m_startRad;
  // Equal points do not describe a full circle here; that is left to the circle constructors.
  if (e == 0.0 || p1.equals(p2))
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The difference of the angles is moved by a turn where its sign disagrees with the direction:
  // -pi/2 becomes 3pi/2 counterclockwise and stays -pi/2 clockwise.
  if (!clockWise)
    m_sweepRad = e > 0.0 ? e : e + kArcTwoPi;
  else
    m_sweepRad = e < 0.0 ? e : e - kArcTwoPi;
}

ArcEuclidean2D::ArcEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& start,
                               const PointEuclidean2D& end, bool clockWise)
  : m_center(centre)
{
  // The radius comes from the start point alone. The end point may be off the circle by up to the
  // tolerance and then gives only its direction.
  m_radius = start.distance(centre);
  if (std::fabs(end.distance(centre) - m_radius) > tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (!(m_radius > 0.0))
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_startRad = planarArcStartRange(polarAngleOf(start.coord() - centre.coord()));
  const double g = polarAngleOf(end.coord() - centre.coord()) - m_startRad;
  if (std::fabs(g) < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (clockWise)
    m_sweepRad = g < -tolerance ? g : (g > tolerance ? g - kArcTwoPi : -kArcTwoPi);
  else
    m_sweepRad = g > tolerance ? g : (g < -tolerance ? g + kArcTwoPi : kArcTwoPi);
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(const PointEuclidean2D& start, const PointEuclidean2D& middle,
                               const PointEuclidean2D& end)
{
  const QRNReal2D s = start.coord();
  const QRNReal2D m = middle.coord();
  const QRNReal2D e = end.coord();
  const QRNReal2D chord = e - s;
  const double c = chord.norm();
  const QRNReal2D n = c > 1e-16 ? QRNReal2D(-chord.y, chord.x) / c : QRNReal2D(0.0, 0.0);
  const QRNReal2D w = m * 2.0 - s - e;
  // The sagitta side of the middle point, scaled: n is the left normal of the chord, and w is
  // twice the vector from the chord's middle to m. Zero means the three points lie on one line, or
  // the ends coincide, and no single circle fits.
  const double r = 2.0 * planarArcDot(n, w);
  if (r == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  const QRNReal2D ms = m - s;
  const QRNReal2D me = m - e;
  // The signed distance of the centre from the chord's middle, along n. For (0,0), (4,2), (8,0): r
  // is 8 and k is (20 + 20 - 64) / 8 = -3, so the centre is (4,-3) and the radius 5.
  const double k = (planarArcDot(ms, ms) + planarArcDot(me, me) - c * c) / r;
  m_center = PointEuclidean2D((s + e) * 0.5 + n * k);
  m_radius = start.distance(m_center);
  // Points that are almost on one line can push the centre so far out that the radius overflows;
  // that is refused like exact collinearity.
  if (!(m_radius > 0.0) || !std::isfinite(m_radius))
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_startRad = polarAngleOf(s - m_center.coord());
  const double endAngle = polarAngleOf(e - m_center.coord());
  const double i = endAngle - m_startRad;
  if (i == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The end and middle angles are raised to lie at or after the start. If the middle then comes
  // before the end, the arc is counterclockwise. With start 0 and end pi, a middle at pi/2 gives
  // the sweep pi, and one at 3pi/2 gives -pi.
  double j = endAngle;
  double kk = polarAngleOf(m - m_center.coord());
  if (j < m_startRad)
    j += kArcTwoPi;
  if (kk < m_startRad)
    kk += kArcTwoPi;
  if (j > kk)
    m_sweepRad = i <= 0.0 ? i + kArcTwoPi : i;
  else
    m_sweepRad = i >= 0.0 ? i - kArcTwoPi : i;
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(const PointEuclidean2D& centre, double radius, bool clockWise) : m_center(centre)
{
  if (radius < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  if (radius == 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // split() and parallel() go by this flag and not by the sweep. A sweep of 360 degrees given to
  // the constructors for arcs does not set it.
  m_isCircle = true;
  m_radius = radius;
  // The circle starts at its topmost point, which is azimuth 0.
  m_startRad = M_PI / 2.0;
  m_sweepRad = clockWise ? -kArcTwoPi : kArcTwoPi;
  finish();
}

ArcEuclidean2D::ArcEuclidean2D(double radius, bool clockWise, const LineEuclidean2D& line) : m_center(line.origin())
{
  if (radius < tolerance)
    throw QRN::EXCEPTION::InvalidGeometry();
  m_isCircle = true;
  m_radius = radius;
  m_startRad = planarArcStartRange((90.0 - line.azimuth()) * M_PI / 180.0);
  m_sweepRad = clockWise ? -kArcTwoPi : kArcTwoPi;
  finish();
}

// Has to run after the centre, radius, start angle and sweep are set, and again if one of them
// changes, because everything computed here depends on them.
void ArcEuclidean2D::finish()
{
  // The box of the circumscribed polygon: the ends, and the corners of the
  // tangents over each part of at most an eighth of a turn.
  int n = static_cast<int>(std::ceil(std::fabs(m_sweepRad) / (M_PI / 4.0)));
  if (n < 1)
    n = 1;
  // Half the angle of one part. Parts of at most pi/4 keep it at or below pi/8, so the cosine that
  // the corner distance divides by stays well away from zero.
  const double step = m_sweepRad / (2.0 * n);
  m_start = evaluateAt(0.0);
  m_end = evaluateAt(1.0);
  m_box = BoxEuclidean2D();
  m_box.extend(m_start.coord());
  m_box.extend(m_end.coord());
  // Tangents at both ends of a part meet at this distance from the centre, on the part's middle
  // direction. A quarter turn has two parts, a step of pi/8 and corners at about 1.082 radii. The
  // arc lies inside the polygon of its ends and these corners, so the box encloses it, if a little
  // loosely.
  const double corner = m_radius / std::cos(step);
  for (int k = 0; k < n; ++k)
    m_box.extend(m_center.coord() + planarArcUnit(m_startRad + (2 * k + 1) * step) * corner);
  m_length = m_radius * std::fabs(m_sweepRad);
}

// Back to clockwise degrees: a stored sweep of -pi/2 is reported as 90.
double ArcEuclidean2D::sweepAngle() const
{
  return -m_sweepRad * 180.0 / M_PI;
}

// The result is an azimuth in [0, 360): a stored angle of pi gives -90 and then 270.
double ArcEuclidean2D::startAngle() const
{
  double a = 90.0 - m_startRad * 180.0 / M_PI;
  a = dropWholeTurns(a, 360.0);
  while (a < 0.0)
    a += 360.0;
  while (a >= 360.0)
    a -= 360.0;
  return a;
}

LineEuclidean2D ArcEuclidean2D::centerDir() const
{
  return LineEuclidean2D(m_center, 90.0 - m_startRad * 180.0 / M_PI);
}

PointEuclidean2D ArcEuclidean2D::evaluateAt(double t) const
{
  return evaluateAtSweepRad(m_sweepRad * t);
}

// The offset is counterclockwise from the start whatever the arc's direction, so the points of a
// clockwise arc have negative offsets. It is not limited to the sweep.
PointEuclidean2D ArcEuclidean2D::evaluateAtSweepRad(double a) const
{
  return PointEuclidean2D(m_center.coord() + planarArcUnit(m_startRad + a) * m_radius);
}

// The fraction of the sweep passed on the way from the start to p, measured in the direction of
// travel. It is never negative: on a quarter arc, a point pi/4 before the start is 7pi/4 after it
// and gives 3.5. So a value above 1 means off the arc on either side.
double ArcEuclidean2D::parameterAt(const PointEuclidean2D& p) const
{
  const QRNReal2D v = p.coord() - m_center.coord();
  if (v.norm() == 0.0)
    throw QRN::EXCEPTION::InvalidGeometry();
  const double a = polarAngleOf(v) - m_startRad;
  // A full turn normalises to 0, which would make the division below fail; it is put back to 2pi.
  double d = normalizeAngle(std::fabs(m_sweepRad));
  if (std::fabs(d) < 1e-8)
    d = kArcTwoPi;
  const double n = m_sweepRad > 0.0 ? normalizeAngle(a) : normalizeAngle(-a);
  return n / d;
}

double ArcEuclidean2D::parameterAtSweepRad(const PointEuclidean2D& p) const
{
  double a = polarAngleOf(p.coord() - m_center.coord()) - m_startRad;
  // The offset is taken from the one-turn window centred on the middle of the sweep, so a point
  // off the arc is measured from the nearer end. On a counterclockwise quarter arc, a point pi/4
  // before the start gives -pi/4 here, where parameterAt gives 3.5.
  const double low = m_sweepRad / 2.0 - M_PI;
  a = dropWholeTurns(a, kArcTwoPi);
  while (a < low)
    a += kArcTwoPi;
  while (a >= low + kArcTwoPi)
    a -= kArcTwoPi;
  return a;
}

bool ArcEuclidean2D::containsPointAtAngleRad(double angle, double tol) const
{
  // The tolerance is a length along the circle; divided by the radius it becomes an angle. A
  // tolerance of zero asks for the bare sweep, as intersectSegment does.
  const double e = tol / m_radius;
  if (m_sweepRad > 0.0) {
    double g = angle - m_startRad;
    if (g < 0.0)
      g += kArcTwoPi;
    if (g > kArcTwoPi)
      g = dropWholeTurns(g, kArcTwoPi);
    while (g > kArcTwoPi)
      g -= kArcTwoPi;
    // g is the angle passed since the start. A point just before the start shows up as almost a
    // full turn, so it needs its own test beside the one for the end.
    return g > kArcTwoPi - e || g < m_sweepRad + e;
  }
  double g = m_startRad - angle;
  g = dropWholeTurns(g, kArcTwoPi);
  while (g < 0.0)
    g += kArcTwoPi;
  while (g > kArcTwoPi)
    g -= kArcTwoPi;
  return g > kArcTwoPi - e || g < std::fabs(m_sweepRad) + e;
}

bool ArcEuclidean2D::contains(const PointEuclidean2D& p) const
{
  const QRNReal2D v = p.coord() - m_center.coord();
  // The tolerance applies twice: across the circle here, and along it in the angle test.
  if (std::fabs(v.norm() - m_radius) > tolerance)
    return false;
  return containsPointAtAngleRad(polarAngleOf(v), tolerance);
}

bool ArcEuclidean2D::isLyingOn(const LineEuclidean2D& line) const
{
  // A quarter point too: the ends and middle of a full circle are only two
  // points, both on every line through its start and centre.
  double s = 0.0;
  return isOnLineEuclidean(line, startPoint(), s) && isOnLineEuclidean(line, endPoint(), s) &&
         isOnLineEuclidean(line, midPoint(), s) && isOnLineEuclidean(line, evaluateAt(0.25), s);
}

LineEuclidean2D ArcEuclidean2D::tangent(const double& t) const
{
  const PointEuclidean2D p = evaluateAt(t);
  const QRNReal2D in = m_center.coord() - p.coord();
  // The vector to the centre is turned a quarter so that it points along the travel. On a
  // counterclockwise unit circle at (1,0) it is (-1,0) and turns into (0,1).
  const QRNReal2D travel = m_sweepRad > 0.0 ? QRNReal2D(in.y, -in.x) : QRNReal2D(-in.y, in.x);
  return LineEuclidean2D(p, PointEuclidean2D(p.coord() + travel.normalized()));
}

LineEuclidean2D ArcEuclidean2D::tangent(const PointEuclidean2D& a) const
{
  // The point need not lie on the circle; only its direction from the centre counts, and the
  // tangent touches at the circle's point in that direction.
  const LineEuclidean2D radial = m_center.lineTo(a);
  const PointEuclidean2D p(m_center.coord() + radial.direction() * m_radius);
  const QRNReal2D out = radial.direction();
  const QRNReal2D travel = m_sweepRad > 0.0 ? QRNReal2D(-out.y, out.x) : QRNReal2D(out.y, -out.x);
  return LineEuclidean2D(p, PointEuclidean2D(p.coord() + travel));
}

// Projects onto the whole circle, so the result may lie outside the sweep; t is then above 1.
PointEuclidean2D ArcEuclidean2D::projectPoint(const PointEuclidean2D& p, double& t) const
{
  const LineEuclidean2D radial = m_center.lineTo(p);
  const PointEuclidean2D q(m_center.coord() + radial.direction() * m_radius);
  t = parameterAt(q);
  return q;
}

PointEuclidean2D ArcEuclidean2D::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  const PointEuclidean2D q = projectPoint(p, t);
  // Anything else is close to an end or past one, and parameterAt does not tell which end was
  // missed. Comparing the distances to both ends settles it, with the start winning a tie and t
  // set to exactly 0 or 1.
  if (t >= tolerance && t <= 1.0 - tolerance)
    return q;
  const PointEuclidean2D s = startPoint();
  const PointEuclidean2D e = endPoint();
  if (q.distance(s) <= q.distance(e)) {
    t = 0.0;
    return s;
  }
  t = 1.0;
  return e;
}

// A positive distance moves clockwise whatever the arc's direction, hence the minus: d = 5 on
// radius 10 turns by 0.5 radians. The result may lie beyond the arc's ends.
PointEuclidean2D ArcEuclidean2D::driftTo(const PointEuclidean2D& p, double d) const
{
  return evaluateAtSweepRad(parameterAtSweepRad(p) - d / m_radius);
}

PointEuclidean2D ArcEuclidean2D::angleDriftTo(const PointEuclidean2D& p, double angleDegrees) const
{
  return evaluateAtSweepRad(parameterAtSweepRad(p) - angleDegrees * M_PI / 180.0);
}

std::vector<PointEuclidean2D> ArcEuclidean2D::specialPointsOnCurve() const
{
  return {startPoint(), endPoint(), midPoint()};
}

std::vector<PointEuclidean2D> ArcEuclidean2D::specialPoints() const
{
  return {startPoint(), endPoint(), midPoint(), m_center};
}

ArcEuclidean2D ArcEuclidean2D::inverse() const
{
  // The old end angle becomes the start, and the constructor brings it back into range: start
  // 3pi/2 with sweep pi turns into start pi/2 with sweep -pi.
  return ArcEuclidean2D(m_radius, m_startRad + m_sweepRad, -m_sweepRad, m_center);
}

ArcEuclidean2D ArcEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  const PointEuclidean2D c = m_center.rotate(centre, angle);
  const PointEuclidean2D s = startPoint().rotate(centre, angle);
  const PointEuclidean2D e = endPoint().rotate(centre, angle);
  // The constructor from two end points refuses coincident ones as degenerate, so this case is
  // built as a full circle.
  if (s.equals(e))
    return ArcEuclidean2D(c, m_radius, clockWise());
  return ArcEuclidean2D(c, s, e, clockWise());
}

ArcEuclidean2D ArcEuclidean2D::translate(const LineEuclidean2D& line, double distance) const
{
  const PointEuclidean2D c(m_center.coord() + line.direction() * distance);
  return ArcEuclidean2D(c, m_radius, startAngle(), sweepAngle());
}

std::vector<ArcEuclidean2D> ArcEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  // A circle has no ends of its own to cut from. It is reopened at the first point and split again
  // as an arc; that arc comes from a constructor that does not set the flag, so the second call
  // goes past this branch.
  if (m_isCircle) {
    if (points.empty())
      return {*this};
    const double t = parameterAt(points.front());
    return ArcEuclidean2D(m_radius, m_startRad + t * m_sweepRad, m_sweepRad, m_center).split(points);
  }
  // The positions the handles give, asked of the arc: no handle for it or a point.
  struct Cut
  {
    double t;
    PointEuclidean2D point;
  };
  const std::vector<Cut> cuts = details::splitPositionsOn<Cut>(*this, points);
  // The pieces lie between neighbouring positions, so with fewer than three there is at most one
  // piece, and the arc is returned whole.
  if (cuts.size() < 3)
    return {*this};
  std::vector<ArcEuclidean2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Each piece takes its share of the signed sweep and so keeps the direction: a sweep of pi
    // with positions 0, 0.25 and 1 gives pi/4 and 3pi/4.
    const double ti = cuts[i].t;
    const double tj = cuts[i + 1].t;
    try {
      pieces.push_back(
        ArcEuclidean2D(m_radius, normalizeAngle(m_startRad + ti * m_sweepRad), (tj - ti) * m_sweepRad, m_center));
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // A zero-sweep piece between repeated cuts is no piece.
    }
  }
  return pieces;
}

Curve2D ArcEuclidean2D::parallel(double d) const
{
  // Offset to the right of travel, also for circles: a clockwise circle shrinks.
  const LineEuclidean2D normal = tangent(0.5).rotate(90.0);
  const PointEuclidean2D q(midPoint().coord() + normal.direction() * d);
  // The distance of the shifted middle point from the centre is the new radius. For a clockwise
  // circle of radius 10, d = 3 gives 7 and d = -3 gives 13.
  const double l = m_center.distance(q);
  // An inward offset that reaches or passes the centre has no parallel arc. On that clockwise
  // circle, d = 12 gives l = 2 and is refused, while d = -12 goes outward, gives 22 and passes.
  if (std::fabs(d) >= m_radius && l <= std::fabs(d))
    throw QRN::EXCEPTION::InvalidGeometry();
  if (m_isCircle)
    return Curve2D(ArcEuclidean2D(m_center, l, clockWise()));
  return Curve2D(ArcEuclidean2D(centerDir(), l, sweepAngle()));
}

Shape2D ArcEuclidean2D::bufferize(double d) const
{
  return bufferizeCurveToShape(Curve2D(*this), Curve2D(inverse()), d);
}

bool ArcEuclidean2D::isUnderDist(double a0, double a1, double maxDistance) const
{
  // One point is enough: an arc is farthest from its chord at the middle angle.
  return chordWithin(evaluateAtSweepRad(a0).coord(), evaluateAtSweepRad(a1).coord(),
                     evaluateAtSweepRad((a0 + a1) / 2.0).coord(), maxDistance);
}

void ArcEuclidean2D::breakArc(double a0, double a1, double maxDistance, std::vector<double>& list, int level) const
{
  // The left half goes into the recursion and the right half stays in the loop, so the angles are
  // appended in order of travel. Each halving raises the level, which allows at most 19 of them on
  // one path, and so the work ends even when maxDistance cannot be met.
  while (level <= 18 && !isUnderDist(a0, a1, maxDistance)) {
    ++level;
    breakArc(a0, (a0 + a1) / 2.0, maxDistance, list, level);
    a0 = (a0 + a1) / 2.0;
  }
  // Only the end of a range is stored; the caller puts the very first angle in the list.
  list.push_back(a1);
}

template <class F>
void ArcEuclidean2D::visitApproximation(double maxDistance, const F& f) const
{
  // Two halves at least, so that even a full circle, whose ends coincide, is tested over chords
  // with some length.
  const double h = m_sweepRad / 2.0;
  // Mostly the first half's chord is near enough: its ends are the first two
  // points (the test's own), and the arc's end the third. The test's middle
  // point is made only where the half's sagitta may reach the distance: the
  // three points lie within a few units in the last place of the centre's
  // coordinates and the radius off the circle, which moves the chord's
  // distance by five times that at most.
  const PointEuclidean2D start = evaluateAtSweepRad(0.0);
  const PointEuclidean2D half = evaluateAtSweepRad(h);
  const double rounding = 1e-12 * (std::fabs(m_center.x()) + std::fabs(m_center.y()) + m_radius);
  // The angle is h / 2 because a chord over one half spans h. Both halves have the same sweep, so
  // testing the first covers the second.
  if (sagittaSurelyBelow(m_radius, h / 2.0, rounding, maxDistance) ||
      chordWithin(start.coord(), half.coord(), evaluateAtSweepRad((0.0 + h) / 2.0).coord(), maxDistance)) {
    PointEuclidean2D last = start;
    f(start.coord());
    // Each point is compared with the one before only, so a full circle still returns to its start
    // point, while a step of no length is dropped.
    for (const PointEuclidean2D& p : {half, evaluateAtSweepRad(m_sweepRad)})
      if (!p.equals(last)) {
        f(p.coord());
        last = p;
      }
    return;
  }
  std::vector<double> angles = {0.0};
  // The first call ends by storing h and the second starts from there, so the list runs from 0 to
  // the full sweep without a gap or a repeated angle.
  breakArc(0.0, h, maxDistance, angles, 0);
  breakArc(h, m_sweepRad, maxDistance, angles, 0);
  bool first = true;
  PointEuclidean2D last;
  for (double a : angles) {
    const PointEuclidean2D p = evaluateAtSweepRad(a);
    if (!first && p.equals(last))
      continue;
    f(p.coord());
    first = false;
    last = p;
  }
}

std::vector<QRNReal2D> ArcEuclidean2D::approxBySegment(double maxDistance) const
{
  std::vector<QRNReal2D> points;
  points.reserve(3);
  visitApproximation(maxDistance, [&](const QRNReal2D& p) { points.push_back(p); });
  return points;
}

void ArcEuclidean2D::segmentizeInto(double maxDistance, std::vector<SegmentEuclidean2D>& pieces) const
{
  // The sides between the points, without the list of points.
  pieces.clear();
  bool first = true;
  QRNReal2D last;
  visitApproximation(maxDistance, [&](const QRNReal2D& p) {
    // The first point only opens the chain, so three points give two segments and a single point
    // gives none.
    if (!first)
      pieces.emplace_back(PointEuclidean2D(last), PointEuclidean2D(p));
    first = false;
    last = p;
  });
}

std::vector<SegmentEuclidean2D> ArcEuclidean2D::segmentize(double maxDistance) const
{
  std::vector<SegmentEuclidean2D> pieces;
  segmentizeInto(maxDistance, pieces);
  return pieces;
}

double ArcEuclidean2D::getChordApproximationError(int chords) const
{
  // The sagitta of one of `chords` equal chords, which must be a positive number. Radius 100, a
  // quarter turn and two chords give 100 (1 - cos(pi/8)), about 7.6.
  const double sagitta = m_radius * (1.0 - std::cos(m_sweepRad / (2.0 * chords)));
  return sagitta < tolerance ? tolerance : sagitta;
}

std::vector<PointEuclidean2D> ArcEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  double s[2];
  double angles[2];
  // The routine works on the whole circle and fills up to two crossings: their positions along the
  // line, and their angles, which decide whether they lie on the arc.
  const int n = intersectLineCircleEuclidean(line, m_center, m_radius, s, angles);
  std::vector<PointEuclidean2D> points;
  for (int i = 0; i < n; ++i) {
    if (containsPointAtAngleRad(angles[i], tolerance))
      points.push_back(line.pointFromOrigin(s[i]));
  }
  return points;
}

int ArcEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  double s[2];
  double angles[2];
  const int n = intersectLineCircleEuclidean(ray, m_center, m_radius, s, angles);
  if (n == 0)
    return 0;
  // A ray that only touches counts as 2, like two crossings in one place, so a test by odd or even
  // counts is not upset.
  if (n == 1)
    return s[0] > -tolerance && containsPointAtAngleRad(angles[0], tolerance) ? 2 : 0;
  if (n != 2)
    throw QRN::EXCEPTION::InvalidIntersection();
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    // Crossings behind the origin of the ray are dropped, but one within the tolerance of the
    // origin still counts.
    if (s[i] > -tolerance && containsPointAtAngleRad(angles[i], tolerance))
      ++count;
  }
  return count;
}

namespace {

// A line within the tolerance of the radius from the centre passes for a
// tangent, met at the foot of the centre. On a circle a tolerance or so in
// radius that takes in lines through the centre itself (within the
// tolerance), which cross the circle: their two true crossings instead. Sets s
// and angles as intersectLineCircleEuclidean does for two crossings; false
// where the line passes farther from the centre or misses the circle.
bool crossingsThroughCentre(const LineEuclidean2D& line, const PointEuclidean2D& centre, double radius, double s[2],
                            double angles[2])
{
  // Within the tolerance of the centre and of the radius: only on a circle
  // less than two tolerances in radius.
  if (!(radius < 2.0 * tolerance))
    return false;
  const QRNReal2D d = line.direction();
  const QRNReal2D o = line.origin().coord();
  // On entry s[0] is the position of the foot on the line, so this is the vector from the centre
  // to the foot. s[1] is not read before it is set.
  const QRNReal2D off = o + d * s[0] - centre.coord();
  if (!(off.x * off.x + off.y * off.y < tolerance * tolerance))
    return false;
  const double h = norm(off);
  if (!(h < radius))
    return false;
  // Half the chord the line cuts from the circle, by Pythagoras: with h at 0.6 radii it is 0.8
  // radii. The product form loses less precision than a difference of squares when h is close to
  // the radius.
  const double u = std::sqrt((radius - h) * (radius + h));
  const double t = s[0];
  s[0] = t - u;
  s[1] = t + u;
  for (int i = 0; i < 2; ++i)
    angles[i] = polarAngleOf(o + d * s[i] - centre.coord());
  return true;
}

}  // namespace

std::vector<PointEuclidean2D> ArcEuclidean2D::intersectSegment(const SegmentEuclidean2D& other, bool) const
{
  if (!m_box.overlaps(other.getBoundingBox(), -1.0))
    return {};
  const PointEuclidean2D a = other.startPoint();
  const PointEuclidean2D b = other.endPoint();
  // Equal ends give no direction for a carrier line, so the segment is treated as a single point.
  if (a.equals(b))
    return contains(a) ? std::vector<PointEuclidean2D>{a} : std::vector<PointEuclidean2D>{};
  const LineEuclidean2D carrier(a, b);
  double s[2];
  double angles[2];
  int n = intersectLineCircleEuclidean(carrier, m_center, m_radius, s, angles);
  // A foot off the arc's sweep, only within the tolerance of its end: the
  // crossing on the arc itself, where the line passes through the centre.
  if (n == 1) {
    // The crossings are tried on copies, so the tangent point stays in s and angles unless all
    // conditions hold: the foot is strictly off the sweep and at least one true crossing is
    // strictly on it.
    double cs[2] = {s[0], 0.0};
    double ca[2] = {angles[0], 0.0};
    if (crossingsThroughCentre(carrier, m_center, m_radius, cs, ca) && !containsPointAtAngleRad(angles[0], 0.0) &&
        (containsPointAtAngleRad(ca[0], 0.0) || containsPointAtAngleRad(ca[1], 0.0))) {
      n = 2;
      std::copy(cs, cs + 2, s);
      std::copy(ca, ca + 2, angles);
    }
  }
  std::vector<PointEuclidean2D> points;
  for (int i = 0; i < n; ++i) {
    // The carrier starts at a, so positions from 0 to the length belong to the segment. The
    // tolerance is allowed at both ends.
    if (containsPointAtAngleRad(angles[i], tolerance) && s[i] >= -tolerance && s[i] <= other.length() + tolerance)
      points.push_back(carrier.pointFromOrigin(s[i]));
  }
  return points;
}

std::vector<PointEuclidean2D> ArcEuclidean2D::intersectSegLocus(const SegLocusEuclidean2D& locus, bool flag) const
{
  // The locus is read through its handle: the segment between its end points.
  const Curve2D handle(locus);
  if (!m_box.overlaps(handle.getBoundingBox().toEuclidean(), -1.0))
    return {};
  const PointEuclidean2D a = handle.startPoint().toEuclidean();
  const PointEuclidean2D b = handle.endPoint().toEuclidean();
  if (a.equals(b))
    return contains(a) ? std::vector<PointEuclidean2D>{a} : std::vector<PointEuclidean2D>{};
  return intersectSegment(SegmentEuclidean2D(a, b), flag);
}

std::vector<PointEuclidean2D> ArcEuclidean2D::intersectArc(const ArcEuclidean2D& other, bool) const
{
  if (!m_box.overlaps(other.m_box, -1.0))
    return {};
  double angles1[2];
  double angles2[2];
  int n = 0;
  // The exception thrown for nearly equal circles is caught just below, so they take the same path
  // as those the routine reports itself. One thrown inside the handler leaves the method.
  try {
    // Centres a rounding apart would give the circle routine two arbitrary
    // points: such circles are one.
    if (m_center.equals(other.m_center) && std::fabs(m_radius - other.m_radius) < tolerance)
      throw QRN::EXCEPTION::Superposition();
    n = intersectCirclesEuclidean(m_center, m_radius, other.m_center, other.m_radius, angles1, angles2);
  } catch (const QRN::EXCEPTION::Superposition&) {
    // One circle: a shared stretch is an overlap, else the shared ends meet.
    const ArcEuclidean2D& o = other;
    // Both directions are tested because either arc may lie inside the other. The middle points
    // catch two identical arcs, whose ends coincide and so are interior to neither.
    if (planarArcInterior(*this, o.startPoint()) || planarArcInterior(*this, o.midPoint()) ||
        planarArcInterior(*this, o.endPoint()) || planarArcInterior(o, startPoint()) ||
        planarArcInterior(o, midPoint()) || planarArcInterior(o, endPoint()))
      throw QRN::EXCEPTION::Superposition();
    std::vector<PointEuclidean2D> shared;
    for (const PointEuclidean2D& p : {startPoint(), endPoint()}) {
      // The last condition keeps a point from being listed twice when this arc's own start and end
      // coincide.
      if ((p.equals(o.startPoint()) || p.equals(o.endPoint())) && (shared.empty() || !shared.front().equals(p)))
        shared.push_back(p);
    }
    return shared;
  }
  std::vector<PointEuclidean2D> points;
  for (int i = 0; i < n; ++i) {
    if (!containsPointAtAngleRad(angles1[i], tolerance) || !other.containsPointAtAngleRad(angles2[i], tolerance))
      continue;
    // The same crossing is computed from each circle, and the version that misses the other circle
    // by less is kept; on a tie it is p2.
    const PointEuclidean2D p1(m_center.coord() + planarArcUnit(angles1[i]) * m_radius);
    const PointEuclidean2D p2(other.m_center.coord() + planarArcUnit(angles2[i]) * other.m_radius);
    const double e1 = std::fabs(p1.distance(other.m_center) - other.m_radius);
    const double e2 = std::fabs(p2.distance(m_center) - m_radius);
    points.push_back(e2 > e1 ? p1 : p2);
  }
  return points;
}

std::vector<PointEuclidean2D> ArcEuclidean2D::intersectWindSpiral(const WindSpiralEuclidean2D& other, bool) const
{
  return planarArcDelegatedIntersection(*this, other, false);
}
std::vector<PointEuclidean2D> ArcEuclidean2D::intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const
{
  return planarArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> ArcEuclidean2D::intersectMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                                    bool flag) const
{
  return planarArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> ArcEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const
{
  return planarArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> ArcEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const
{
  return planarArcDelegatedIntersection(*this, other, flag);
}
std::vector<PointEuclidean2D> ArcEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other,
                                                                   bool flag) const
{
  return planarArcDelegatedIntersection(*this, other, flag);
}

PointEuclidean2D ArcEuclidean2D::nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const
{
  PointEuclidean2D mine;
  double best = DBL_MAX;
  // The result is not needed: `mine` and `out` are filled from a crossing or from the best
  // candidate either way.
  planarArcNearestCandidates(*this, other, intersectSegment(other, false), mine, out, best);
  return mine;
}

PointEuclidean2D ArcEuclidean2D::nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const
{
  PointEuclidean2D mine;
  double best = DBL_MAX;
  if (planarArcNearestCandidates(*this, other, intersectArc(other, false), mine, out, best))
    return mine;
  // The other arc's point seen from its own centre.
  double t = 0.0;
  // The shared search has already tried the other arc's point nearest to this centre. This is the
  // mirrored case, which it cannot do because the other curve need not have a centre.
  const PointEuclidean2D m = nearestPoint(other.m_center, t);
  PointEuclidean2D z;
  // `best` still holds the distance of the best pair so far, so this pair replaces it only if it
  // is closer.
  if (planarArcRadialHit(other, other.m_center, m, z) && z.distance(m) < best) {
    mine = m;
    out = z;
  }
  return mine;
}

PointEuclidean2D ArcEuclidean2D::nearestPointWindSpiral(const WindSpiralEuclidean2D& other,
                                                        PointEuclidean2D& out) const
{
  // Set before the partner is called, so that `out` holds the origin and not an old value if that
  // call throws.
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointSegLocus(const SegLocusEuclidean2D& other, PointEuclidean2D& out) const
{
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const
{
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                          PointEuclidean2D& out) const
{
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const
{
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const
{
  // The planar rhumb line is a segment: its ends make one.
  out = PointEuclidean2D(0.0, 0.0);
  const Curve2D handle(other);
  // This goes to the arc's own segment search, so no roles are exchanged and `out` is written
  // directly.
  return nearestPointSegment(
    SegmentEuclidean2D(handle.startPoint().toEuclidean(), handle.endPoint().toEuclidean()), out);
}
PointEuclidean2D ArcEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other,
                                                         PointEuclidean2D& out) const
{
  out = PointEuclidean2D(0.0, 0.0);
  return planarArcSwappedNearest(*this, other, out);
}

std::pair<PointEuclidean2D, PointEuclidean2D> ArcEuclidean2D::projectSegment(const SegmentEuclidean2D& other,
                                                                             PointEuclidean2D& out1,
                                                                             PointEuclidean2D& out2) const
{
  double t1 = 0.0;
  double t2 = 0.0;
  const PointEuclidean2D p1 = nearestPoint(other.startPoint(), t1);
  const PointEuclidean2D p2 = nearestPoint(other.endPoint(), t2);
  // The pairs are returned in the order of travel along the arc, and out1 and out2 follow them:
  // with t1 = 0.8 and t2 = 0.2 the segment's end comes first. Equal parameters keep the segment's
  // own order.
  if (t2 < t1) {
    out1 = other.endPoint();
    out2 = other.startPoint();
    return {p2, p1};
  }
  out1 = other.startPoint();
  out2 = other.endPoint();
  return {p1, p2};
}

std::pair<PointEuclidean2D, PointEuclidean2D> ArcEuclidean2D::projectOnSegment(const SegmentEuclidean2D& other,
                                                                               PointEuclidean2D& out1,
                                                                               PointEuclidean2D& out2) const
{
  return projectSegment(other, out1, out2);
}

}  // namespace ShapeKernel
}  // namespace QRN
