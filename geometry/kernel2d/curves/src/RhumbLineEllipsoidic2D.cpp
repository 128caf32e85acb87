/*
 * Implements a bounded curve of constant azimuth on the ellipsoid. The constructors settle start,
 * azimuth, length and end first and then the bounding box, which later serves as a cheap early
 * reject. Evaluation, projection and containment rest on two solves: the point at a distance from
 * the start, and the distance between two points. Points are held in degrees and converted to
 * radians for the engine. Crossings with lines, segments, arcs, loci and other rhumb lines are
 * solved here, while the remaining pair operations call the partner curve and exchange the roles
 * in its answer.
 */
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "CurveSupport.h"
#include "GeodesicPoints.h"
#include "SegLocusRecord.h"

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

namespace rhumbEngine = EllipsoidicEngine;

// Converts degrees to radians. m_azimuth is kept in radians, while line azimuths and arc angles
// come in degrees, so a value passing between them has to be scaled by this factor.
const double rhumbDegree = M_PI / 180.0;

// Degrees, longitude wrapped and latitude checked.
PointEllipsoidic2D rhumbDegrees(const rhumbEngine::LLPoint& p)
{
  return PointEllipsoidic2D(rhumbEngine::wrapToRange(p.lon / rhumbDegree, -180.0, 180.0),
                            rhumbEngine::checkLatitude(p.lat / rhumbDegree));
}

// The azimuth is in radians and the distance is measured along the rhumb line, not along a
// geodesic.
PointEllipsoidic2D rhumbDirect(const PointEllipsoidic2D& start, double distance, double azimuth)
{
  rhumbEngine::LLPoint end;
  rhumbEngine::DirectRhumbLine(details::geodesicRadians(start), distance, azimuth, end);
  return rhumbDegrees(end);
}

// Length of the rhumb line joining the two points. m_length is measured the same way, so
// parameters on the curve must be derived from this and not from the geodesic distance. The
// azimuth from the solve is dropped.
double rhumbDistance(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  double s = 0.0, azimuth = 0.0;
  rhumbEngine::InverseRhumbLine(details::geodesicRadians(a), details::geodesicRadians(b), s, azimuth);
  return s;
}

// True at either pole, because the sign of the latitude is removed first. The tolerance is taken
// off a latitude in degrees.
bool rhumbNearPole(const PointEllipsoidic2D& p)
{
  return std::fabs(p.latitude()) > 90.0 - ellipsoid.tol;
}

// Tells whether a distance s from the start falls on a curve of the given length. Both ends are
// widened by the tolerance, so a crossing at an end point is kept despite rounding.
bool rhumbWithin(double s, double length)
{
  return s >= -ellipsoid.tol && s <= length + ellipsoid.tol;
}

}  // namespace

// The default is a short piece due north from the origin, with a non-zero length because
// projectPoint divides by it. The box takes just the two ends; computeBoundingBox would stretch it
// to the pole for azimuth 0.
RhumbLineEllipsoidic2D::RhumbLineEllipsoidic2D()
  : m_start(0.0, 0.0), m_azimuth(0.0), m_length(99.51684823951692), m_end(0.0, 0.0009), m_box(m_start)
{
  m_box.extend(m_end);
}

RhumbLineEllipsoidic2D::RhumbLineEllipsoidic2D(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end)
  : m_start(start), m_end(end)
{
  // Equal ends have no azimuth and would give a length of zero, so they are refused before the
  // inverse solve.
  if (start.equals(end))
    throw QRN::EXCEPTION::DegenerateGeometry();
  // Fills both m_length and m_azimuth, which computeBoundingBox reads, so the box has to come
  // last.
  rhumbEngine::InverseRhumbLine(details::geodesicRadians(start), details::geodesicRadians(end), m_length, m_azimuth);
  computeBoundingBox();
}

RhumbLineEllipsoidic2D::RhumbLineEllipsoidic2D(const PointEllipsoidic2D& start, double azimuth, double length)
  : m_start(start), m_azimuth(azimuth), m_length(length)
{
  // Written as a negated comparison so that NaN is refused along with negative and too short
  // lengths.
  if (!(length >= rhumbEngine::engineEllipsoid.tol))
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The end is derived from the other three values, which keeps all four consistent. The azimuth
  // is stored as given, without folding it into one turn.
  m_end = rhumbDirect(start, length, azimuth);
  computeBoundingBox();
}

// Grows the box from the two ends, then for a crossing of the antimeridian, then for exact
// meridian directions, and last by sampling. The box may be much larger than the curve, so passing
// a box test proves nothing; it can only rule a point or partner out.
void RhumbLineEllipsoidic2D::computeBoundingBox()
{
  m_box = BoxEllipsoidic2D(m_start);
  m_box.extend(m_end);
  // fmod keeps the sign of its input, so a negative azimuth needs one more turn: -pi/2 becomes
  // 3*pi/2, which the test below reads as heading west.
  double a = std::fmod(m_azimuth, 2.0 * M_PI);
  if (a < 0.0)
    a += 2.0 * M_PI;
  const auto wrapped = [](double lon) { return rhumbEngine::wrapToRange(lon, -180.0, 180.0); };
  // Over the antimeridian the box spans it.
  if ((m_end.longitude() > m_start.longitude() && a > M_PI) || (m_end.longitude() < m_start.longitude() && a < M_PI)) {
    // Heading east raises the longitude and heading west lowers it, so ends that say the opposite
    // mean the curve passed 180 degrees. From longitude 170 to -170 with azimuth pi/2, the end is
    // smaller although a < pi. The added corners use latitudes the box already covers, so only its
    // width changes.
    const double south = rhumbEngine::checkLatitude(m_box.minCoord().latitude());
    const double north = rhumbEngine::checkLatitude(m_box.maxCoord().latitude());
    m_box.extend(PointEllipsoidic2D(wrapped(-180.0), south));
    m_box.extend(PointEllipsoidic2D(wrapped(180.0), north));
  }
  // Exact comparisons on the stored azimuth: due north extends the box to latitude 90 and due
  // south to -90, however short the curve is. An azimuth of 2*pi does not match here, although a
  // is 0 for it.
  if (m_azimuth == 0.0) {
    m_box.extend(PointEllipsoidic2D(wrapped(-180.0), rhumbEngine::checkLatitude(m_box.minCoord().latitude())));
    m_box.extend(PointEllipsoidic2D(wrapped(wrapped(180.0)), 90.0));
  } else if (m_azimuth == M_PI) {
    m_box.extend(PointEllipsoidic2D(wrapped(wrapped(-180.0)), -90.0));
    m_box.extend(PointEllipsoidic2D(wrapped(180.0), rhumbEngine::checkLatitude(m_box.maxCoord().latitude())));
  }
  // Adds the 49 interior points at every fiftieth of the length; i = 0 and i = 50 would be the
  // ends, which are already in. Each one costs a direct solve, paid once per construction.
  for (int i = 1; i < 50; ++i)
    m_box.extend(rhumbDirect(m_start, i * m_length / 50.0, m_azimuth));
}

// t is the fraction of the length, 0 at the start and 1 at the end. It is not clamped: 1.5 asks
// for the point half a length beyond the end. Each point is solved from the start, so errors do
// not build up from one call to the next.
PointEllipsoidic2D RhumbLineEllipsoidic2D::evaluateAt(double t) const
{
  return rhumbDirect(m_start, t * m_length, m_azimuth);
}

// Projects onto the unbounded rhumb line, so the foot may lie outside the ends and t outside 0 to
// 1. Throws when the engine finds no foot.
PointEllipsoidic2D RhumbLineEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  rhumbEngine::LLPoint foot;
  double azimuthAtP = 0.0, distance = 0.0;
  if (!rhumbEngine::ProjPointOnRhumbLine(details::geodesicRadians(m_start), m_azimuth, details::geodesicRadians(p), foot, azimuthAtP, distance))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  const PointEllipsoidic2D f = rhumbDegrees(foot);
  // This distance carries no sign, so on its own it cannot tell a foot before the start from one
  // after it.
  const double d = rhumbDistance(m_start, f);
  // A foot behind the start is not reached going forward.
  const PointEllipsoidic2D ahead = rhumbDirect(m_start, d, m_azimuth);
  // Stepping d forward has to land on the foot again, otherwise the foot lies behind. On a length
  // of 1000, a foot 250 behind the start gives d = 250, the forward point differs, and t becomes
  // -0.25.
  t = f.equals(ahead) ? d / m_length : -d / m_length;
  return f;
}

// The parameter is not clamped to the curve, and a failed projection throws from here too.
double RhumbLineEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  projectPoint(p, t);
  return t;
}

// Projects like projectPoint, then clamps the foot to the curve and changes t to match the point
// returned.
PointEllipsoidic2D RhumbLineEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PointEllipsoidic2D foot = projectPoint(p, t);
  // The tolerance applies to the parameter, not to a distance. A foot barely past the start also
  // snaps to it, while one barely past the end is returned as it is, so t can exceed 1 by up to
  // tol2.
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

// Rejects by box first, then checks the point by walking its own distance along the curve and
// comparing where that ends.
bool RhumbLineEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  if (!m_box.contains(p, -1.0))
    return false;
  const double d = rhumbDistance(m_start, p);
  // Next to the start the distance is too small to compare directions, so such a point counts as
  // on the curve at once.
  if (d <= ellipsoid.tol)
    return true;
  // A point on the curve is met again after d along the azimuth. One at the same distance on
  // another bearing is not, and a point behind the start ends up far from q, so no lower bound on
  // d is needed.
  const PointEllipsoidic2D q = rhumbDirect(m_start, d, m_azimuth);
  return rhumbDistance(p, q) <= ellipsoid.tol && d <= m_length + ellipsoid.tol;
}

// Decided by the two ends alone. intersectLine throws when this is true.
bool RhumbLineEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  return line.contains(m_start) && line.contains(m_end);
}

// The azimuth is the same at every t, so only the origin changes. The line takes degrees within
// one turn: an azimuth of -pi/2 is passed as 270.
LineEllipsoidic2D RhumbLineEllipsoidic2D::tangent(const double& t) const
{
  return LineEllipsoidic2D(evaluateAt(t), rhumbEngine::wrapTo360(m_azimuth / rhumbDegree));
}

// The foot is not clamped, so the tangent may start beyond either end of the curve.
LineEllipsoidic2D RhumbLineEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  return LineEllipsoidic2D(projectPoint(p, t), rhumbEngine::wrapTo360(m_azimuth / rhumbDegree));
}

// Moves a point of the curve by a signed distance along it. The result is not held to the ends:
// from 300 after the start, a distance of -500 asks for the point 200 before it.
PointEllipsoidic2D RhumbLineEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  // A point off the curve has no position to add the distance to, so it is refused first.
  if (!contains(p))
    details::throwInvalidGeometry();
  // Along the rhumb line itself: a geodesic step would leave the curve.
  return rhumbDirect(m_start, rhumbDistance(m_start, p) + distance, m_azimuth);
}

std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::specialPoints() const
{
  return {m_start, midPoint(), m_end};
}

std::vector<RhumbLineEllipsoidic2D> RhumbLineEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  // Two positions bound a single piece, so the curve is returned whole with its stored values
  // instead of being solved again.
  if (cuts.size() <= 2)
    return {*this};
  std::vector<RhumbLineEllipsoidic2D> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const PointEllipsoidic2D p0 = evaluateAt(cuts[i].t);
    const PointEllipsoidic2D p1 = evaluateAt(cuts[i + 1].t);
    // The constructor throws on equal ends, so a piece that shrinks to a point, as with a repeated
    // cut, is left out.
    if (!p0.equals(p1))
      pieces.emplace_back(p0, p1);
  }
  return pieces;
}

// Azimuth and length are solved afresh from end to start, not obtained by turning the stored
// azimuth by pi.
RhumbLineEllipsoidic2D RhumbLineEllipsoidic2D::inverse() const { return RhumbLineEllipsoidic2D(m_end, m_start); }

// Only the ends are rotated and a new rhumb line is drawn between them, so its azimuth and length
// are recomputed and the length need not stay the same.
RhumbLineEllipsoidic2D RhumbLineEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  return RhumbLineEllipsoidic2D(m_start.rotate(centre, angle), m_end.rotate(centre, angle));
}

// Each end is shifted along its own copy of the line, moved to that end; the curve between them is
// then solved anew.
RhumbLineEllipsoidic2D RhumbLineEllipsoidic2D::translate(const LineEllipsoidic2D& line, double distance) const
{
  return RhumbLineEllipsoidic2D(line.moveTo(m_start).pointFromOrigin(distance),
                                line.moveTo(m_end).pointFromOrigin(distance));
}

// Tells whether the geodesic chord replaces the piece from t0 to t1 within the tolerance. Just the
// midpoint of the piece is compared with the middle of the chord.
bool RhumbLineEllipsoidic2D::isUnderDist(double t0, double t1, double tolerance) const
{
  const SegmentEllipsoidic2D chord(evaluateAt(t0), evaluateAt(t1));
  const PointEllipsoidic2D m = evaluateAt(0.5 * (t0 + t1));
  double u = 0.0;
  // u is taken as the position of the line's origin along the chord. With u = 0.2 on a chord of
  // 100, the middle is 30 further on.
  const PointEllipsoidic2D c = chord.getLine(u).pointFromOrigin((0.5 - u) * chord.length());
  return details::geodesicDistance(m, c) <= tolerance;
}

// Halves the interval until its chord fits, recursing into the left half and looping on the right.
// Parameters therefore arrive in rising order. t0 is never stored, so the caller has to put the
// first one in.
void RhumbLineEllipsoidic2D::breakRhumbLine(double t0, double t1, double tolerance, std::vector<double>& list,
                                            int depth) const
{
  // When the piece 0 to 1 fails once, the call for 0 to 0.5 stores 0.5, the loop then accepts 0.5
  // to 1, and 1 is stored. The depth limit keeps a tiny tolerance from recursing without end; the
  // smallest interval is 1/524288 of the curve.
  while (depth < 19 && !isUnderDist(t0, t1, tolerance)) {
    ++depth;
    const double mid = 0.5 * (t0 + t1);
    breakRhumbLine(t0, mid, tolerance, list, depth);
    t0 = mid;
  }
  list.push_back(t1);
}

std::vector<double> RhumbLineEllipsoidic2D::breakInSegment(double tolerance) const
{
  // Supplies the opening parameter that breakRhumbLine leaves out, so the result holds at least 0
  // and 1.
  std::vector<double> list{0.0};
  breakRhumbLine(0.0, 1.0, tolerance, list, 0);
  return list;
}

std::vector<QRNReal2D> RhumbLineEllipsoidic2D::approxBySegment(double tolerance) const
{
  std::vector<QRNReal2D> out;
  PointEllipsoidic2D last;
  for (const double t : breakInSegment(tolerance)) {
    const PointEllipsoidic2D p = evaluateAt(t);
    // On a very short curve neighbouring parameters can give equal points. Only the first is kept,
    // as consumers build segments from consecutive pairs. The empty test comes first because last
    // holds nothing useful until then.
    if (out.empty() || !p.equals(last)) {
      out.push_back(p.coord());
      last = p;
    }
  }
  return out;
}

std::vector<SegmentEllipsoidic2D> RhumbLineEllipsoidic2D::segmentize(double tolerance) const
{
  const std::vector<QRNReal2D> points = approxBySegment(tolerance);
  std::vector<SegmentEllipsoidic2D> out;
  // Adding 1 to i, rather than taking 1 from the size, avoids unsigned wrap on an empty list.
  // Fewer than two points give no segments.
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    out.emplace_back(PointEllipsoidic2D(points[i]), PointEllipsoidic2D(points[i + 1]));
  return out;
}

double RhumbLineEllipsoidic2D::getChordApproximationError(int n) const
{
  const double u = 1.0 / std::max(n, 1);
  const SegmentEllipsoidic2D chord(m_start, evaluateAt(u));
  const PointEllipsoidic2D m = evaluateAt(0.5 * u);
  double t = 0.0;
  const double e = details::geodesicDistance(m, chord.projectPoint(m, t));
  // A curve point can lie on the chord and still be shifted along it, so when the sideways error
  // vanishes the gap to the chord's midpoint is reported instead.
  return e < ellipsoid.tol ? details::geodesicDistance(m, chord.midPoint()) : e;
}

Curve2D RhumbLineEllipsoidic2D::parallel(double d) const
{
  // Only an offset that is zero within the tolerance is answered, with this curve itself.
  if (std::fabs(d) < ellipsoid.tol)
    return Curve2D(*this);
  // A true parallel of a rhumb line is not built; a stand-in locus would be wrong.
  details::throwNotImplementedOperation(className(), L"parallel");
}

Shape2D RhumbLineEllipsoidic2D::bufferize(double d) const
{
  // The curve followed by its reverse forms a closed contour, which is then offset by d.
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, d);
}

// Gives the crossing with the unbounded line, or nothing. The distance g along the line is left
// unchecked, so a crossing behind its origin counts too, but s must fall on this curve. A curve
// lying on the line has no single crossing and throws.
std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  if (isLyingOn(line))
    throw QRN::EXCEPTION::Superposition();
  rhumbEngine::LLPoint x;
  double toRhumb = 0.0, s = 0.0, toLine = 0.0, g = 0.0;
  if (!rhumbEngine::RhumbLineGeodesicIntersectionPoint(details::geodesicRadians(m_start), m_azimuth, details::geodesicRadians(line.origin()),
                                                       line.azimuth() * rhumbDegree, x, toRhumb, s, toLine, g) ||
      !rhumbWithin(s, m_length))
    return {};
  return {rhumbDegrees(x)};
}

// Returns a count of 0 or 1, not a point. Unlike with a full line, g must not be negative beyond
// the tolerance, so a crossing behind the ray's origin is ignored.
int RhumbLineEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  rhumbEngine::LLPoint x;
  double toRhumb = 0.0, s = 0.0, toLine = 0.0, g = 0.0;
  if (!rhumbEngine::RhumbLineGeodesicIntersectionPoint(details::geodesicRadians(m_start), m_azimuth, details::geodesicRadians(ray.origin()),
                                                       ray.azimuth() * rhumbDegree, x, toRhumb, s, toLine, g))
    return 0;
  return g >= -ellipsoid.tol && rhumbWithin(s, m_length) ? 1 : 0;
}

std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& segment,
                                                                         bool flag) const
{
  // From a pole every azimuth is one: start from the other end, once only (a
  // curve from pole to pole would turn round for ever).
  const bool otherAtPole = rhumbNearPole(segment.startPoint());
  // Reversing the segment moves the pole to its end, so the repeated call cannot come back here.
  if (otherAtPole && !rhumbNearPole(segment.endPoint()))
    return intersectSegment(SegmentEllipsoidic2D(segment.endPoint(), segment.startPoint()), flag);
  // Reached only with the segment's start off the pole or both its ends on one. This curve is then
  // reversed under the same rule, so at most two reversals happen before the solve.
  if (!otherAtPole && rhumbNearPole(m_start) && !rhumbNearPole(m_end))
    return inverse().intersectSegment(segment, flag);
  if (!m_box.overlaps(segment.getBoundingBox(), -1.0))
    return {};
  // Equal curves share all their points, so this is reported by a throw before the engine looks
  // for a single one.
  if (details::curvesEqual(*this, segment))
    throw QRN::EXCEPTION::Superposition();
  const LineEllipsoidic2D along = segment.startPoint().lineTo(segment.endPoint());
  rhumbEngine::LLPoint x;
  double toRhumb = 0.0, s = 0.0, toGeodesic = 0.0, g = 0.0;
  if (!rhumbEngine::RhumbLineGeodesicIntersectionPoint(details::geodesicRadians(m_start), m_azimuth,
                                                       details::geodesicRadians(segment.startPoint()), along.azimuth() * rhumbDegree,
                                                       x, toRhumb, s, toGeodesic, g))
    return {};
  // The engine crosses the two unbounded lines, so both distances are checked. With s = 400 on a
  // length of 1000 but g = 700 on a segment of 500, the crossing lies past the segment and nothing
  // is returned.
  if (!rhumbWithin(s, m_length) || !rhumbWithin(g, segment.length()))
    return {};
  return {rhumbDegrees(x)};
}

// Follows the same steps as intersectSegment, with a second constant azimuth in place of the
// geodesic. It yields at most one point; getFullIntersection is the one that reports the two
// limits of an overlap.
std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                           bool flag) const
{
  const bool otherAtPole = rhumbNearPole(other.m_start);
  if (otherAtPole && !rhumbNearPole(other.m_end))
    return intersectRhumbLine(other.inverse(), flag);
  if (!otherAtPole && rhumbNearPole(m_start) && !rhumbNearPole(m_end))
    return inverse().intersectRhumbLine(other, flag);
  if (!m_box.overlaps(other.m_box, -1.0))
    return {};
  if (details::curvesEqual(*this, other))
    throw QRN::EXCEPTION::Superposition();
  rhumbEngine::LLPoint x;
  double toA = 0.0, s = 0.0, toB = 0.0, g = 0.0;
  if (!rhumbEngine::RhumbLineIntersectionPoint(details::geodesicRadians(m_start), m_azimuth, details::geodesicRadians(other.m_start),
                                               other.m_azimuth, x, toA, s, toB, g))
    return {};
  if (!rhumbWithin(s, m_length) || !rhumbWithin(g, other.m_length))
    return {};
  return {rhumbDegrees(x)};
}

// Returns two points for the limits of a common stretch, one for a touch or crossing, and none
// otherwise. Common end points are looked at first, then ends lying on the other curve, and a
// computed crossing last.
std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::getFullIntersection(const RhumbLineEllipsoidic2D& other,
                                                                            bool flag) const
{
  if (!m_box.overlaps(other.m_box, -1.0))
    return {};
  std::vector<PointEllipsoidic2D> shared;
  for (const PointEllipsoidic2D& mine : {m_start, m_end})
    if (mine.equals(other.m_start) || mine.equals(other.m_end))
      shared.push_back(mine);
  if (shared.size() == 2)
    return shared;
  if (shared.size() == 1) {
    // With one end in common, a and b are the free ends. If this curve runs from 0 to 100 and the
    // other from 0 to 60 on the same path, b at 60 is contained and the result is 0 and 60. If
    // neither free end is contained, the curves merely touch.
    const PointEllipsoidic2D a = shared[0].equals(m_start) ? m_end : m_start;
    const PointEllipsoidic2D b = shared[0].equals(other.m_start) ? other.m_end : other.m_start;
    if (contains(b))
      shared.push_back(b);
    else if (other.contains(a))
      shared.push_back(a);
    return shared;
  }
  std::vector<PointEllipsoidic2D> found;
  // With no common end, an overlap shows as ends lying on the other curve. For 0 to 100 against 60
  // to 160, this end at 100 and the other start at 60 are found. The size test stops at two
  // points. A true flag skips this search.
  if (!flag) {
    for (const PointEllipsoidic2D& mine : {m_start, m_end})
      if (other.contains(mine))
        found.push_back(mine);
    for (const PointEllipsoidic2D& theirs : {other.m_start, other.m_end})
      if (found.size() < 2 && contains(theirs))
        found.push_back(theirs);
  }
  if (found.empty())
    return intersectRhumbLine(other, false);
  return found;
}

template <class Other>
PointEllipsoidic2D RhumbLineEllipsoidic2D::nearestEnds(const Other& other, PointEllipsoidic2D& out) const
{
  // A crossing makes the distance zero, so it is returned for both curves at once. The last one is
  // used if there are several.
  const std::vector<PointEllipsoidic2D> crossings = details::resultAs<std::vector<PointEllipsoidic2D>>(
    other.intersectRhumbLine(*this, false));
  if (!crossings.empty()) {
    out = crossings.back();
    return crossings.back();
  }
  // This start, the other start, this end, the other end; the earliest of equals wins.
  double best = DBL_MAX;
  PointEllipsoidic2D mine, theirs;
  double t = 0.0;
  // The strict comparison keeps the earlier candidate on a tie, so the order of the calls below is
  // part of the result.
  const auto consider = [&](const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) {
    const double d = details::geodesicDistance(a, b);
    if (d < best) {
      best = d;
      mine = a;
      theirs = b;
    }
  };
  consider(m_start, other.nearestPoint(m_start, t));
  consider(nearestPoint(other.startPoint(), t), other.startPoint());
  consider(m_end, other.nearestPoint(m_end, t));
  consider(nearestPoint(other.endPoint(), t), other.endPoint());
  out = theirs;
  return mine;
}

PointEllipsoidic2D RhumbLineEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other,
                                                               PointEllipsoidic2D& out) const
{
  return nearestEnds(other, out);
}

PointEllipsoidic2D RhumbLineEllipsoidic2D::nearestPointRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                 PointEllipsoidic2D& out) const
{
  return nearestEnds(other, out);
}

// Returns the nearest points on this curve in the order they are met along it, with a and b as the
// segment ends they came from. If the start lands at t = 0.8 and the end at 0.3, the pair is
// swapped and a is the segment's end.
RhumbLineEllipsoidic2D::PointPair RhumbLineEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& other,
                                                                         PointEllipsoidic2D& a,
                                                                         PointEllipsoidic2D& b) const
{
  double tA = 0.0, tB = 0.0;
  const PointEllipsoidic2D pa = nearestPoint(other.startPoint(), tA);
  const PointEllipsoidic2D pb = nearestPoint(other.endPoint(), tB);
  if (tB < tA) {
    a = other.endPoint();
    b = other.startPoint();
    return {pb, pa};
  }
  a = other.startPoint();
  b = other.endPoint();
  return {pa, pb};
}

// Same ordering as projectSegment. nearestPoint clamps, so two ends beyond this curve's end both
// get t = 1; the tie keeps the other curve's own order.
RhumbLineEllipsoidic2D::PointPair RhumbLineEllipsoidic2D::projectRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                           PointEllipsoidic2D& a,
                                                                           PointEllipsoidic2D& b) const
{
  double tA = 0.0, tB = 0.0;
  const PointEllipsoidic2D pa = nearestPoint(other.m_start, tA);
  const PointEllipsoidic2D pb = nearestPoint(other.m_end, tB);
  if (tB < tA) {
    a = other.m_end;
    b = other.m_start;
    return {pb, pa};
  }
  a = other.m_start;
  b = other.m_end;
  return {pa, pb};
}

std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& arc, bool) const
{
  if (!m_box.overlaps(arc.getBoundingBox(), -1.0))
    return {};
  const rhumbEngine::LLPoint start = details::geodesicRadians(m_start);
  const rhumbEngine::LLPoint centre = details::geodesicRadians(arc.centerPoint());
  const double from = arc.startAngle() * rhumbDegree;
  // The sum is wrapped while still in degrees: a start of 300 with a sweep of 120 gives 420, which
  // becomes 60.
  const double to = rhumbEngine::wrapTo360(arc.startAngle() + arc.sweepAngle()) * rhumbDegree;
  // Two angles alone describe two complementary arcs of the circle; the turning sense picks the
  // right one.
  const int turning = arc.clockWise() ? -1 : 1;
  std::vector<PointEllipsoidic2D> out;
  // The solve knows neither this curve's length nor the arc's angles, so its points may lie on the
  // extensions of either. A point is kept only if it passes both tests.
  for (const rhumbEngine::LLPoint& x : rhumbEngine::RhumbLineArcIntersectionPoint(start, m_azimuth, centre, arc.radius()))
    if (rhumbEngine::PtIsOnRhumbLine(start, m_length, m_azimuth, x, 0, ellipsoid.tol) &&
        rhumbEngine::PtIsOnArc(centre, arc.radius(), from, to, turning, x, ellipsoid.tol))
      out.push_back(rhumbDegrees(x));
  return out;
}

std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& locus,
                                                                          bool) const
{
  if (!m_box.overlaps(locus.getBoundingBox(), -1.0))
    return {};
  // The locus's own record, open at both ends so that the search may cross beyond
  // them; containment decides at the end.
  const rhumbEngine::GeoLocus record = details::SegLocusRecord::of(locus, SegLocusEllipsoidic2D::OpenAtBothEnds);
  rhumbEngine::LLPoint x;
  if (!rhumbEngine::GeoLocusIntersectionPoint(details::geodesicRadians(m_start), details::geodesicRadians(m_end),
                                              record, x))
    return {};
  // That crossing is the one of the line's geodesic chord. Carry it onto the rhumb
  // line: cross the locus with the geodesic tangent to the rhumb line at the foot
  // and take the new foot, until the crossing lies on the rhumb line.
  double t = 0.0;
  PointEllipsoidic2D onLine = projectPoint(rhumbDegrees(x), t);
  // The azimuth is constant, so m_azimuth gives the tangent at any foot. The number of steps is
  // bounded, and running out is no error in itself: the containment tests below still decide.
  for (int step = 0; step < 20; ++step) {
    if (!rhumbEngine::GeoLocusIntersectionPoint(details::geodesicRadians(onLine), m_azimuth, record, x))
      return {};
    const PointEllipsoidic2D crossing = rhumbDegrees(x);
    onLine = projectPoint(crossing, t);
    // Stops well under the tolerance used by contains, so the remaining gap does not tip that
    // test.
    if (details::geodesicDistance(onLine, crossing) < 0.1 * ellipsoid.tol)
      break;
  }
  if (contains(onLine) && locus.contains(onLine))
    return {onLine};
  return {};
}

namespace {

// Crossing points are the same from either side, so only the call is turned round. The partner has
// to solve the case itself; handing it back would recurse without end.
template <class Partner>
std::vector<PointEllipsoidic2D> rhumbDelegated(const RhumbLineEllipsoidic2D& self, const Partner& other, bool flag)
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectRhumbLine(self, flag));
}

template <class Partner>
PointEllipsoidic2D rhumbSwappedNearest(const RhumbLineEllipsoidic2D& self, const Partner& other,
                                       PointEllipsoidic2D& out)
{
  // The partner returns the point on itself and writes the one on this curve to its out argument.
  // Callers here expect the opposite, so the two are exchanged.
  PointEllipsoidic2D mine;
  out = details::resultAs<PointEllipsoidic2D>(other.nearestPointRhumbLine(self, mine));
  return mine;
}

using RhumbPair = RhumbLineEllipsoidic2D::PointPair;

// The partner's mirror operation, its pair and out-points exchanged.
template <class Partner>
RhumbPair rhumbSwappedProjectOn(const RhumbLineEllipsoidic2D& self, const Partner& other, PointEllipsoidic2D& a,
                                PointEllipsoidic2D& b)
{
  PointEllipsoidic2D r, s;
  const RhumbPair theirs = details::resultAs<RhumbPair>(other.projectOnRhumbLine(self, r, s));
  a = theirs.first;
  b = theirs.second;
  return {r, s};
}

// Projects this curve's ends onto the partner. Against another rhumb line, its projectRhumbLine
// returns the feet on itself and writes this curve's ends to r and s; the feet go to a and b and
// the ends are returned, ordered along the partner.
template <class Partner>
RhumbPair rhumbSwappedProject(const RhumbLineEllipsoidic2D& self, const Partner& other, PointEllipsoidic2D& a,
                              PointEllipsoidic2D& b)
{
  PointEllipsoidic2D r, s;
  const RhumbPair theirs = details::resultAs<RhumbPair>(other.projectRhumbLine(self, r, s));
  a = theirs.first;
  b = theirs.second;
  return {r, s};
}

}  // namespace

// K is pasted into both the method name and the parameter type: WindSpiral yields
// intersectWindSpiral, taking a WindSpiralEllipsoidic2D.
#define SK_RHUMB_DELEGATED(K)                                                                               \
  std::vector<PointEllipsoidic2D> RhumbLineEllipsoidic2D::intersect##K(const K##Ellipsoidic2D& o, bool flag) \
    const                                                                                                   \
  {                                                                                                         \
    return rhumbDelegated(*this, o, flag);                                                                  \
  }
// The helper is instantiated for each partner, so its full class definition must be visible at
// this point.
SK_RHUMB_DELEGATED(WindSpiral)
SK_RHUMB_DELEGATED(ArcLocus)
SK_RHUMB_DELEGATED(PolyLine)
SK_RHUMB_DELEGATED(BufferCurve)
SK_RHUMB_DELEGATED(MovingSpiral)
#undef SK_RHUMB_DELEGATED

#define SK_RHUMB_SWAPPED_NEAREST(K)                                                                                 \
  PointEllipsoidic2D RhumbLineEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& o, PointEllipsoidic2D& out) \
    const                                                                                                           \
  {                                                                                                                 \
    return rhumbSwappedNearest(*this, o, out);                                                                      \
  }
SK_RHUMB_SWAPPED_NEAREST(PolyLine)
SK_RHUMB_SWAPPED_NEAREST(SegLocus)
SK_RHUMB_SWAPPED_NEAREST(WindSpiral)
SK_RHUMB_SWAPPED_NEAREST(BufferCurve)
SK_RHUMB_SWAPPED_NEAREST(MovingSpiral)
#undef SK_RHUMB_SWAPPED_NEAREST

#define SK_RHUMB_SWAPPED(K, OPERATION, HELPER)                                                                    \
  RhumbPair RhumbLineEllipsoidic2D::OPERATION(const K##Ellipsoidic2D& o, PointEllipsoidic2D& a,                 \
                                              PointEllipsoidic2D& b) const                                      \
  {                                                                                                               \
    return HELPER(*this, o, a, b);                                                                                \
  }
SK_RHUMB_SWAPPED(PolyLine, projectPolyLine, rhumbSwappedProjectOn)
SK_RHUMB_SWAPPED(WindSpiral, projectWindSpiral, rhumbSwappedProjectOn)
SK_RHUMB_SWAPPED(SegLocus, projectSegLocus, rhumbSwappedProjectOn)
SK_RHUMB_SWAPPED(ArcLocus, projectArcLocus, rhumbSwappedProjectOn)
SK_RHUMB_SWAPPED(MovingSpiral, projectMovingSpiral, rhumbSwappedProjectOn)
SK_RHUMB_SWAPPED(BufferCurve, projectBufferCurve, rhumbSwappedProject)
SK_RHUMB_SWAPPED(RhumbLine, projectOnRhumbLine, rhumbSwappedProject)
SK_RHUMB_SWAPPED(PolyLine, projectOnPolyLine, rhumbSwappedProject)
SK_RHUMB_SWAPPED(BufferCurve, projectOnBufferCurve, rhumbSwappedProject)
SK_RHUMB_SWAPPED(Segment, projectOnSegment, rhumbSwappedProject)
SK_RHUMB_SWAPPED(Arc, projectOnArc, rhumbSwappedProject)
SK_RHUMB_SWAPPED(WindSpiral, projectOnWindSpiral, rhumbSwappedProject)
SK_RHUMB_SWAPPED(SegLocus, projectOnSegLocus, rhumbSwappedProject)
SK_RHUMB_SWAPPED(ArcLocus, projectOnArcLocus, rhumbSwappedProject)
SK_RHUMB_SWAPPED(MovingSpiral, projectOnMovingSpiral, rhumbSwappedProject)
#undef SK_RHUMB_SWAPPED

RhumbLineEllipsoidic2D makeRhumbLine(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return RhumbLineEllipsoidic2D(a, b);
}

RhumbLineEllipsoidic2D makeRhumbLine(const PointEllipsoidic2D& start, double azimuth, double length)
{
  // Tested against ellipsoid.tol, while the constructor tests against the engine's own tolerance;
  // a length has to pass both. NaN fails here as well.
  if (!(length >= ellipsoid.tol))
    throw QRN::EXCEPTION::DegenerateGeometry();
  return RhumbLineEllipsoidic2D(start, azimuth, length);
}

}  // namespace ShapeKernel
}  // namespace QRN
