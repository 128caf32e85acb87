/*
 * Evaluates, tests, approximates and cuts a curve held as a base curve plus a signed offset.
 * Points and tangents come from the base's tangent at the same parameter, so both curves share one
 * parameterisation, and inverse queries first project onto the base. Intersections, length and
 * bounding box start from a polyline of offset points, computed on first use and cached;
 * intersections then refine the polyline's hits by secant steps against the offset itself. The
 * cache is filled from const methods, so a once-flag and an atomic marker guard it.
 */
#include "Abs_BufferCurve.h"

#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace QRN {
namespace ShapeKernel {

namespace {

// Halving of the segment approximation stops here, as the arcs' and loci's do:
// a chord whose midpoint test never passes is accepted.
constexpr int maxHalvingLevel = 18;
// Equals the error below which refineBySecant takes a candidate as it stands, so such a candidate
// is not refused later by contains for its distance.
constexpr double containsTolerance = 1e-6;

}  // namespace

Abs_BufferCurve::Abs_BufferCurve(const BufferCurveEuclidean2D& c) : m_curve(c.getCurve()), m_buffer(c.getBuffer()) {}
Abs_BufferCurve::Abs_BufferCurve(const BufferCurveEllipsoidic2D& c) : m_curve(c.getCurve()), m_buffer(c.getBuffer())
{
}

Abs_BufferCurve::Abs_BufferCurve(const Abs_BufferCurve& other) : m_curve(other.m_curve), m_buffer(other.m_buffer)
{
  // The polyline is read only when its marker is set; otherwise the copy computes its own on first
  // use. The marker is stored last, with release order, after the polyline it announces.
  if (other.hasPolyLine()) {
    m_polyline = other.m_polyline;
    m_has_polyline.store(true, std::memory_order_release);
  }
}

Abs_BufferCurve& Abs_BufferCurve::operator=(const Abs_BufferCurve& other)
{
  if (this != &other) {
    // A once-flag cannot be reset: the state travels in m_has_polyline.
    m_curve = other.m_curve;
    m_buffer = other.m_buffer;
    m_polyline = other.m_polyline;
    m_has_polyline.store(other.hasPolyLine(), std::memory_order_release);
  }
  return *this;
}

PolyLine2D Abs_BufferCurve::getPolyLine() const
{
  // Threads that arrive during the first fill wait in call_once and then find the marker set.
  if (!hasPolyLine())
    std::call_once(m_fill, [this] {
      if (!hasPolyLine())
        computeApproximation();
    });
  if (!hasPolyLine())
    computeApproximation();  // emptied by an assignment after its fill
  return m_polyline;
}

Point2D Abs_BufferCurve::offsetAlongNormal(const Line2D& baseTangent) const
{
  return baseTangent.rotate(90.0).pointFromOrigin(m_buffer);
}

Point2D Abs_BufferCurve::evaluateAt(double t) const
{
  return offsetAlongNormal(m_curve.tangent(t));
}

// The parameter of p's foot on the base, which evaluateAt turns back into a point of the buffer
// curve. For a p off the curve it describes the foot's offset point, not p.
double Abs_BufferCurve::parameterAt(const Point2D& p) const
{
  double t = 0.0;
  return m_curve.parameterAt(m_curve.projectPoint(p, t));
}

bool Abs_BufferCurve::contains(const Point2D& p) const
{
  double t = 0.0;
  const Point2D q = m_curve.projectPoint(p, t);
  // A foot beyond the base's ends is refused here, so a point past the buffer curve's ends fails
  // even at the right distance.
  if (!m_curve.contains(q))
    return false;
  const int side = m_curve.tangent(t).getPointSide(p);
  const double d = q.distance(p);
  // A point on the base's tangent line is on the buffer curve only when the
  // curve runs on its base.
  if (side == 0)
    return d < containsTolerance && std::abs(m_buffer) < containsTolerance;
  // A positive buffer lies on side -1, so the product is the distance expected on p's side. With a
  // buffer of 5, a point 5 away on side -1 gives |5 - 5| = 0 and passes; on side 1 it gives |5 +
  // 5| = 10 and fails.
  return std::abs(d - m_buffer * -side) < containsTolerance;
}

bool Abs_BufferCurve::isLyingOn(const Line2D& line) const
{
  return line.contains(startPoint()) && line.contains(midPoint()) && line.contains(endPoint());
}

Line2D Abs_BufferCurve::tangent(const Point2D& p) const
{
  return m_curve.tangent(parameterAt(p)).moveTo(p);
}

Line2D Abs_BufferCurve::tangent(double t) const
{
  return m_curve.tangent(t).moveTo(evaluateAt(t));
}

Point2D Abs_BufferCurve::projectPoint(const Point2D& p, double& t) const
{
  m_curve.projectPoint(p, t);
  return evaluateAt(t);
}

Point2D Abs_BufferCurve::nearestPoint(const Point2D& p, double& t) const
{
  const Point2D q = projectPoint(p, t);
  // The projection may report a parameter outside [0, 1]; point and parameter are then both set to
  // the end, so that they agree.
  if (t < 0.0) {
    t = 0.0;
    return startPoint();
  }
  if (t > 1.0) {
    t = 1.0;
    return endPoint();
  }
  return q;
}

void Abs_BufferCurve::computeApproximation() const
{
  // The error bounds the chords of the base, not those of the offset points, so the polyline
  // serves as an approximation and intersections refine what it yields.
  const double err = m_curve.getChordApproximationError(100);
  const std::vector<Point2D> base = m_curve.approxByPoints(err);
  std::vector<Point2D> offset;
  offset.reserve(base.size());
  for (const Point2D& b : base)
    offset.push_back(offsetAlongNormal(m_curve.tangent(b)));
  m_polyline = makePolyLine(offset);
  m_has_polyline.store(true, std::memory_order_release);
}

// The signed miss of p along the normal at its foot: zero on the buffer curve and of opposite
// signs on its two sides, which the secant steps rely on. With a buffer of 5, a point 5.2 along
// the normal gives 0.2.
double Abs_BufferCurve::computeError(const Point2D& p) const
{
  double t = 0.0;
  m_curve.projectPoint(p, t);
  return m_curve.tangent(t).rotate(90.0).parameterAt(p) - m_buffer;
}

std::vector<double> Abs_BufferCurve::breakInSegment(double maxDist) const
{
  const bool euclidean = m_curve.isEuclidean();
  // The halves are tested separately because the whole chord of a closed curve has no length and
  // would pass the midpoint test at once. Each call appends its own end, so the list rises from 0
  // to 1.
  std::vector<double> out{0.0};
  breakBufferCurve(0.0, 0.5, maxDist, out, euclidean, 1);
  breakBufferCurve(0.5, 1.0, maxDist, out, euclidean, 1);
  return out;
}

void Abs_BufferCurve::breakBufferCurve(double t0, double t1, double maxDist, std::vector<double>& out,
                                       bool euclidean, int level) const
{
  if (!isUnderDist(t0, t1, maxDist, euclidean)) {
    while (level < maxHalvingLevel) {
      const double x = (t0 + t1) * 0.5;
      ++level;
      breakBufferCurve(t0, x, maxDist, out, euclidean, level);
      t0 = x;
      if (isUnderDist(x, t1, maxDist, euclidean))
        break;
    }
  }
  out.push_back(t1);
}

bool Abs_BufferCurve::isUnderDist(double t0, double t1, double maxDist, bool euclidean) const
{
  const QRNReal2D a = evaluateAt(t1).coord();
  const QRNReal2D b = evaluateAt(t0).coord();
  try {
    Point2D m;
    if (euclidean) {
      m = Point2D(PointEuclidean2D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5));
    } else {
      // The longitudes' difference is taken the short way round, so that a chord
      // across the antimeridian has its midpoint on the chord.
      double dx = a.x - b.x;
      // From longitude 179 to -179, dx is -358, becomes 2, and puts the midpoint at 180 instead of
      // 0.
      while (dx > 180.0)
        dx -= 360.0;
      while (dx <= -180.0)
        dx += 360.0;
      QRNReal2D mid;
      mid.x = b.x + dx * 0.5;
      mid.y = (a.y + b.y) * 0.5;
      m = Point2D(PointEllipsoidic2D(mid));
    }
    double t = 0.0;
    const Point2D q = projectPoint(m, t);
    return m.distance(q) <= maxDist;
  } catch (const std::exception&) {
    // A midpoint that cannot be built or projected counts as too far, so the chord is halved
    // further until the level limit ends it.
    return false;
  }
}

std::vector<QRNReal2D> Abs_BufferCurve::approxBySegment(double maxDist) const
{
  std::vector<QRNReal2D> out;
  for (double t : breakInSegment(maxDist))
    out.push_back(evaluateAt(t).coord());
  return out;
}

namespace {

// Secant steps on the crossing curve's parameter until the buffer's error
// at its point vanishes; p starts on the crossing and ends at the last step.
template <typename Param, typename At, typename Error>
bool refineBySecant(Param param, At at, Error error, Point2D& p)
{
  double e0 = error(p);
  if (std::abs(e0) < 1e-6)
    return true;
  double s0 = param(p);
  // The secant needs a second, distinct parameter. Near zero the relative step vanishes, so a
  // fixed one is added: s0 = 0 gives s1 = 0.001.
  double s1 = 1.001 * s0;
  if (std::abs(s1 - s0) < 1e-8)
    s1 += 0.001;
  p = at(s1);
  double e1 = error(p);
  for (int step = 0; step < 100 && std::abs(e1) > 1e-7; ++step) {
    // Where the line through both errors reaches zero: s0 = 2 with error 0.4 and s1 = 2.002 with
    // 0.3996 give s2 = 4. Equal errors would divide by zero, so s0 is taken again.
    const double s2 = e1 == e0 ? s0 : s0 - e0 * (s1 - s0) / (e1 - e0);
    p = at(s2);
    s0 = s1;
    e0 = e1;
    s1 = s2;
    e1 = error(p);
  }
  return std::abs(e1) <= 1e-7;
}

}  // namespace

bool Abs_BufferCurve::refineCurveIntersectionPoint(const Curve2D& curve, Point2D& p) const
{
  return refineBySecant([&curve](const Point2D& q) { return curve.parameterAt(q); },
                        [&curve](double s) { return curve.evaluateAt(s); },
                        [this](const Point2D& q) { return computeError(q); }, p);
}

bool Abs_BufferCurve::refineLineIntersectionPoint(const Line2D& line, Point2D& p) const
{
  return refineBySecant([&line](const Point2D& q) { return line.parameterAt(q); },
                        [&line](double s) { return line.pointFromOrigin(s); },
                        [this](const Point2D& q) { return computeError(q); }, p);
}

namespace {

// Removes a point equal to the one kept before it; the order stays.
void dropRepeats(std::vector<Point2D>& points)
{
  std::vector<Point2D> kept;
  for (const Point2D& p : points)
    if (kept.empty() || !p.equals(kept.back()))
      kept.push_back(p);
  points.swap(kept);
}

}  // namespace

std::vector<Point2D> Abs_BufferCurve::intersect(const Curve2D& curve, bool) const
{
  // The polyline gives the candidates; the flag does not apply to them.
  const std::vector<Point2D> candidates = Curve2D(getPolyLine()).intersect(curve, false);
  std::vector<Point2D> out;
  // The loop variable is a copy because refinement moves it. The steps may run past an end of
  // either curve, hence the containment tests on both afterwards.
  for (Point2D p : candidates)
    if (refineCurveIntersectionPoint(curve, p) && contains(p) && curve.contains(p))
      out.push_back(p);
  dropRepeats(out);
  return out;
}

std::vector<Point2D> Abs_BufferCurve::intersectLine(const Line2D& line) const
{
  const std::vector<Point2D> candidates = Curve2D(getPolyLine()).intersect(line);
  std::vector<Point2D> out;
  for (Point2D p : candidates)
    if (refineLineIntersectionPoint(line, p) && contains(p))
      out.push_back(p);
  dropRepeats(out);
  return out;
}

int Abs_BufferCurve::intersectRay(const Line2D& line) const
{
  int count = 0;
  // The small negative allowance counts a crossing at the ray's origin despite rounding.
  for (const Point2D& p : intersectLine(line))
    if (line.parameterAt(p) > -1e-6 && contains(p))
      ++count;
  return count;
}

Box2D Abs_BufferCurve::getBoundingBox() const
{
  // The extent of the cached polyline; a first call computes it.
  return Curve2D(getPolyLine()).getBoundingBox();
}

double Abs_BufferCurve::length() const
{
  return Curve2D(getPolyLine()).length();
}

namespace {

// Picks the coordinate type matching the caller's points, so that split compares like with like.
// Left undefined for other types.
template <class P>
const P& asMetric(const Point2D& p);
template <>
const PointEuclidean2D& asMetric<PointEuclidean2D>(const Point2D& p)
{
  return p.toEuclidean();
}
template <>
const PointEllipsoidic2D& asMetric<PointEllipsoidic2D>(const Point2D& p)
{
  return p.toEllipsoidic();
}

}  // namespace

template <class P>
std::vector<Abs_BufferCurve> Abs_BufferCurve::split(const std::vector<P>& points) const
{
  if (points.empty())
    return {*this};
  std::vector<std::pair<double, P>> cuts;
  for (const P& point : points) {
    const Point2D p(point);
    if (!contains(p))
      throw QRN::EXCEPTION::InvalidGeometry();
    cuts.emplace_back(parameterAt(p), point);
  }
  // Copied by value, since the reference may point into the temporary that startPoint returns.
  const P start = asMetric<P>(startPoint());
  const P end = asMetric<P>(endPoint());
  // Points equal to an end are dropped first, so that the ends enter with exactly 0 and 1 rather
  // than a projected parameter. Points at 0.7 and 0.3 thus become cuts at 0, 0.3, 0.7 and 1.
  cuts.erase(std::remove_if(cuts.begin(), cuts.end(),
                            [&](const std::pair<double, P>& c) { return c.second.equals(start) || c.second.equals(end); }),
             cuts.end());
  cuts.emplace_back(0.0, start);
  cuts.emplace_back(1.0, end);
  std::stable_sort(cuts.begin(), cuts.end(),
                   [](const std::pair<double, P>& a, const std::pair<double, P>& b) { return a.first < b.first; });
  std::vector<std::pair<double, P>> kept;
  for (const auto& c : cuts)
    if (kept.empty() || !c.second.equals(kept.back().second))
      kept.push_back(c);
  // The cuts are carried over to the base by parameter, and the base's pieces take the same
  // offset, so no offset geometry is cut directly.
  std::vector<Point2D> basePoints;
  for (const auto& c : kept)
    basePoints.push_back(m_curve.evaluateAt(c.first));
  std::vector<Abs_BufferCurve> out;
  for (const Curve2D& piece : m_curve.split(basePoints))
    out.emplace_back(piece, m_buffer);
  return out;
}

// The template's body is visible only here, so these two instantiations are what other sources
// link against.
template std::vector<Abs_BufferCurve> Abs_BufferCurve::split(const std::vector<PointEuclidean2D>&) const;
template std::vector<Abs_BufferCurve> Abs_BufferCurve::split(const std::vector<PointEllipsoidic2D>&) const;

}  // namespace ShapeKernel
}  // namespace QRN
