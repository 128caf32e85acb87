// The planar wind spiral's intersections: candidates from a copy of the cached
// polyline, each refined by a secant on the signed distance to the true spiral.

#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace QRN {
namespace ShapeKernel {

namespace {

// Most secant updates of one refinement.
constexpr int kMaxSecantSteps = 100;

// A secant on f along a one-dimensional position s, from s0; x(s) places the
// trial point. Converged when |f| <= 0.1 tol.
bool secantRefine(const std::function<double(const PointEuclidean2D&)>& f,
                  const std::function<PointEuclidean2D(double)>& at, double s0, PointEuclidean2D& x)
{
  const double tol = tolerance;
  // A candidate already near is still refined, so that every point kept lies
  // within a tenth of the tolerance of the spiral.
  double f0 = f(x);
  // An early return leaves x where it is, so a candidate that is good enough is not moved.
  if (std::fabs(f0) <= 0.1 * tol)
    return true;
  // The second position is the first moved by a thousandth of itself. Near zero that move
  // vanishes, so a fixed 0.001 is added: s0 = 0 gives s1 = 0.001. Without it both positions could
  // coincide and give no slope.
  double s1 = 1.001 * s0;
  if (std::fabs(s1 - s0) < tol)
    s1 += 0.001;
  x = at(s1);
  double f1 = f(x);
  for (int i = 0; i < kMaxSecantSteps && std::fabs(f1) > 0.1 * tol; ++i) {
    double s2 = s0;
    // Distances 2 at position 10 and 1 at position 10.01 put the next trial at 10 + 2 * 0.01 / 1,
    // which is 10.02. Equal distances give no slope, and the search then stops and reports
    // failure.
    if (f1 != f0)
      s2 = s0 - f0 * (s1 - s0) / (f1 - f0);
    else if (f0 != 0.0)
      break;
    x = at(s2);
    s0 = s1;
    f0 = f1;
    s1 = s2;
    f1 = f(x);
  }
  // Decided by the last distance and not by the step count, so convergence on the final step still
  // counts. On failure x holds the last trial, which callers must not use.
  return std::fabs(f1) <= 0.1 * tol;
}

// Lets the pair methods return an empty result before any polyline is cut.
template <class Other>
bool apartFrom(const Other& other, const BoxEuclidean2D& box)
{
  return !other.getBoundingBox().overlaps(box, -1.0);
}

}  // namespace

// Finds where the endless line meets the spiral. The results are not tested against the spiral's
// extent; intersectLine, intersectRay and intersectSegment each do that themselves.
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::lineIntersectionPoints(const LineEuclidean2D& line) const
{
  const PolyLineEuclidean2D polyline(m_polyline);
  const QRNReal2D o = line.origin().coord();
  const QRNReal2D v = line.direction();
  const auto f = [this](const PointEuclidean2D& x) { return signedDistance(x); };
  const auto at = [&](double s) { return PointEuclidean2D(o + v * s); };
  std::vector<PointEuclidean2D> out;
  for (PointEuclidean2D x : polyline.intersectLine(line)) {
    const QRNReal2D d = x.coord() - o;
    // The dot product is the candidate's position along the line and the inverse of at, which
    // holds only while v has unit length.
    const double s0 = d.x * v.x + d.y * v.y;
    // The try block sits inside the loop, so a degenerate trial costs one candidate and not the
    // whole result.
    try {
      if (secantRefine(f, at, s0, x))
        out.push_back(x);
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // A trial at the centre gives nothing.
    }
  }
  return out;
}

// Refines candidates by moving them along one curve and keeps those lying on keep and on this
// spiral. The two curves differ when a bounded curve is searched on its carrier, as intersectArc
// does with the full circle.
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::refinedAlong(const Curve2D& along, const Curve2D& keep,
                                                                  const std::vector<PointEuclidean2D>& candidates) const
{
  const auto f = [this](const PointEuclidean2D& x) { return signedDistance(x); };
  const auto at = [&](double s) { return along.evaluateAt(s).toEuclidean(); };
  std::vector<PointEuclidean2D> out;
  for (PointEuclidean2D x : candidates) {
    try {
      // The candidate comes from the polyline and need not lie exactly on the curve, so its
      // parameter there serves as the starting position.
      const double s0 = along.parameterAt(Point2D(x));
      if (secantRefine(f, at, s0, x) && keep.contains(Point2D(x)) && contains(x))
        out.push_back(x);
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      // A candidate the other curve cannot place gives nothing.
    }
  }
  return out;
}

namespace {

// The polyline only approximates the spiral, so these points are starting values and have to go
// through refinedAlong.
std::vector<PointEuclidean2D> candidatesWith(const PolyLineEuclidean2D& polyline, const Curve2D& other)
{
  std::vector<PointEuclidean2D> out;
  for (const Point2D& p : Curve2D(polyline).intersect(other, false))
    out.push_back(p.toEuclidean());
  return out;
}

}  // namespace

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  std::vector<PointEuclidean2D> out;
  for (const PointEuclidean2D& p : lineIntersectionPoints(line))
    if (contains(p))
      out.push_back(p);
  return out;
}

int WindSpiralEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  const QRNReal2D o = ray.origin().coord();
  const QRNReal2D v = ray.direction();
  int count = 0;
  for (const PointEuclidean2D& p : lineIntersectionPoints(ray)) {
    const QRNReal2D d = p.coord() - o;
    // Position along the ray, as in lineIntersectionPoints. The tolerance admits a hit at the
    // origin that rounding has put slightly behind it.
    if (d.x * v.x + d.y * v.y >= -tolerance && contains(p))
      ++count;
  }
  return count;
}

// The segment is searched on its carrier line, and hits outside either curve are dropped. The
// survivors then go through the generic segment step together with both curves, which is why they
// are held as Point2D until the end.
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectSegment(const SegmentEuclidean2D& other, bool) const
{
  if (apartFrom(other, m_box))
    return {};
  std::vector<Point2D> found;
  for (const PointEuclidean2D& p : lineIntersectionPoints(LineEuclidean2D(other.startPoint(), other.endPoint())))
    if (other.contains(p) && contains(p))
      found.push_back(Point2D(p));
  intersectWithSegmentEuclidean(found, Curve2D(other), Curve2D(*this));
  std::vector<PointEuclidean2D> out;
  for (const Point2D& p : found)
    out.push_back(p.toEuclidean());
  return out;
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectArc(const ArcEuclidean2D& other, bool) const
{
  if (apartFrom(other, m_box))
    return {};
  // Searching on the full circle lets trial points pass the arc's ends during refinement; the arc
  // itself is given as keep and decides afterwards.
  const Curve2D circle(makeCircle(other.centerPoint(), other.radius(), true));
  return refinedAlong(circle, Curve2D(other), candidatesWith(m_polyline, circle));
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectWindSpiral(const WindSpiralEuclidean2D& other,
                                                                         bool) const
{
  if (apartFrom(other, m_box))
    return {};
  // Two neighbouring vertices of the other polyline both lying on this spiral are taken as a
  // shared stretch and raise Superposition. A single common vertex is an ordinary intersection and
  // goes on to the refinement.
  const std::vector<PointEuclidean2D> vertices = other.m_polyline.getPoints();
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
    if (contains(vertices[i]) && contains(vertices[i + 1]))
      throw QRN::EXCEPTION::Superposition();
  const Curve2D curve(other);
  return refinedAlong(curve, curve, candidatesWith(m_polyline, curve));
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectSegLocus(const SegLocusEuclidean2D& other, bool) const
{
  if (apartFrom(other, m_box))
    return {};
  // The polyline hands a segment locus back, so its pieces are cut one by one.
  std::vector<PointEuclidean2D> candidates;
  for (const SegmentEuclidean2D& piece : PolyLineEuclidean2D(m_polyline).getSegments()) {
    // Pieces whose box misses the locus are skipped, which spares an intersection for each of
    // them.
    if (apartFrom(piece, other.getBoundingBox()))
      continue;
    // A crossing at a joint of the polyline is found by both neighbouring pieces, so a point equal
    // to an earlier candidate is not added twice.
    for (const PointEuclidean2D& p : other.intersectSegment(piece, false))
      if (std::none_of(candidates.begin(), candidates.end(), [&p](const PointEuclidean2D& q) { return q.equals(p); }))
        candidates.push_back(p);
  }
  const Curve2D curve(other);
  return refinedAlong(curve, curve, candidates);
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectArcLocus(const ArcLocusEuclidean2D& other, bool) const
{
  if (apartFrom(other, m_box))
    return {};
  const Curve2D curve(other);
  return refinedAlong(curve, curve, candidatesWith(m_polyline, curve));
}

// This method and the two after it let the other curve compute the result with the roles swapped,
// then convert it to a list of planar points.
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other,
                                                                       bool flag) const
{
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectWindSpiral(*this, flag));
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other,
                                                                        bool flag) const
{
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectWindSpiral(*this, flag));
}

std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other,
                                                                          bool flag) const
{
  return details::resultAs<std::vector<PointEuclidean2D>>(other.intersectWindSpiral(*this, flag));
}

}  // namespace ShapeKernel
}  // namespace QRN
