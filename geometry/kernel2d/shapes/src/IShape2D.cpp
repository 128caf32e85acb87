// The bodies IShape2D supplies to every shape; they work only through the
// shapes' virtual operations and the kernel functions.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "HandleSupport.h"

#include <stdexcept>

namespace QRN {
namespace ShapeKernel {

namespace {

// A start equal to the point stored last is skipped, so a chain of joined curves gives two points
// per curve and one more: a closed loop of four sides gives 9 points, the last repeating the
// first. A start that does not join the previous end is kept.
void appendTestPoints(const Curve2D& c, std::vector<Point2D>& points)
{
  const Point2D start = c.startPoint();
  if (points.empty() || !points.back().equals(start))
    points.push_back(start);
  points.push_back(c.midPoint());
  points.push_back(c.endPoint());
}

// Ends and midpoints of the boundary's curves (of each polyline segment).
std::vector<Point2D> testPoints(const IShape2D& shape)
{
  std::vector<Point2D> points;
  for (const Curve2D& c : shape.getBoundary()) {
    // A polyline is taken apart because its own ends and midpoint would leave its inner vertices
    // untested.
    if (c.isPolyLine()) {
      for (const Segment2D& s : c.toPolyLine().getSegments())
        appendTestPoints(Curve2D(s), points);
    } else {
      appendTestPoints(c, points);
    }
  }
  return points;
}

// Each point is compared with its projection on the shape's boundary. An empty list of points
// passes.
bool onBoundary(const std::vector<Point2D>& points, const IShape2D& shape, double tol)
{
  for (const Point2D& p : points) {
    const Point2D q = shape.projectOnBoundary(p);
    // Point equality is asked first, so a tol of 0.0 still accepts points that Point2D holds equal
    // though their distance is not exactly 0.
    if (!q.equals(p) && q.distance(p) > tol)
      return false;
  }
  return true;
}

// A non-empty intersection or an overlap both mean a shared point.
bool curvesMeet(const Curve2D& a, const Curve2D& b)
{
  try {
    return !a.intersect(b, false).empty();
  } catch (const QRN::EXCEPTION::Superposition&) {
    return true;
  }
}

}  // namespace

IShape2D::~IShape2D() = default;

// The centre of the bounding box, not of the area: for a ring it falls in the hole.
Point2D IShape2D::centerPoint() const
{
  return getBoundingBox().center();
}

// Cut at its meetings with the shape, the curve leaves pieces that do not change sides, so one
// midpoint speaks for a whole piece. A single midpoint outside is enough to refuse the curve.
bool IShape2D::contains(const Curve2D& curve) const
{
  for (const Curve2D& piece : curve.split(intersect(curve)))
    if (!contains(piece.midPoint()))
      return false;
  return true;
}

// Both directions are needed. All test points of a plain disc lie on the boundary of the same disc
// with a hole, and only the second look, from the hole's points back to the plain disc, tells them
// apart.
bool IShape2D::equals(const IShape2D& other, double tol) const
{
  return onBoundary(testPoints(other), *this, tol) && onBoundary(testPoints(*this), other, tol);
}

bool IShape2D::equals(const IShape2D& other) const
{
  return equals(other, 0.0);
}

// Two invalid shapes count as equivalent, an invalid and a valid one do not. The geometry is
// compared only when both are valid.
bool IShape2D::isEquivalentTo(const IShape2D& other, double tol) const
{
  if (!isValid())
    return !other.isValid();
  return other.isValid() && equals(other, tol);
}

bool IShape2D::isEquivalentTo(const IShape2D& other) const
{
  return isEquivalentTo(other, 0.0);
}

double IShape2D::distance(const IShape2D& other) const
{
  const std::pair<Point2D, Point2D> n = nearestPoint(other);
  return n.first.distance(n.second);
}

double IShape2D::distance(const Curve2D& curve) const
{
  const std::pair<Point2D, Point2D> n = nearestPoint(curve);
  return n.first.distance(n.second);
}

double IShape2D::distance(const Point2D& p) const
{
  return nearestPoint(p).distance(p);
}

// The first point of the pair belongs to this shape and the second to the other. The other's
// curves are measured against this shape, then this shape's curves against the other, and the
// closest pair of both passes is kept.
std::pair<Point2D, Point2D> IShape2D::nearestPoint(const IShape2D& other) const
{
  if (!isValid() || !other.isValid())
    details::throwInvalidGeometry();
  bool found = false;
  double best = 0.0;
  std::pair<Point2D, Point2D> pair;
  const auto offer = [&](const Point2D& a, const Point2D& b) {
    const double d = a.distance(b);
    // The flag lets the first candidate in, since best starts at 0.0 and no distance is below
    // that. On a tie the earlier pair stays.
    if (!found || best > d) {
      found = true;
      best = d;
      pair = {a, b};
    }
    return d == 0.0;
  };
  for (const Curve2D& c : other.getBoundary()) {
    const std::pair<Point2D, Point2D> n = nearestPoint(c);
    if (offer(n.first, n.second))
      break;
  }
  // A distance of 0 cannot be bettered, so the second pass is left out once the shapes are found
  // to touch.
  if (best > 0.0) {
    for (const Curve2D& c : getBoundary()) {
      const std::pair<Point2D, Point2D> n = other.nearestPoint(c);
      // Here the other shape answers, so its point comes first and the two are swapped to keep
      // this shape's point in front.
      if (offer(n.second, n.first))
        break;
    }
  }
  return pair;
}

Point2D IShape2D::projectOnBoundary(const Point2D& p) const
{
  return projectPointOnBoundary(*this, p).point;
}

bool IShape2D::superpose(const Curve2D& curve) const
{
  if (!getBoundingBox().overlaps(curve.getBoundingBox(), -1.0))
    return false;
  // A curve lying wholly inside meets no boundary curve and is found only by this test. One that
  // starts outside has to cross the boundary to get in, which the loop below finds.
  if (contains(curve.startPoint()))
    return true;
  for (const Curve2D& b : getBoundary())
    if (curvesMeet(b, curve))
      return true;
  return false;
}

bool IShape2D::superpose(const std::vector<Curve2D>& curves) const
{
  // Validity is checked even for an empty list of curves, which therefore throws on an invalid
  // shape instead of giving false.
  if (!isValid())
    details::throwInvalidGeometry();
  for (const Curve2D& c : curves)
    if (superpose(c))
      return true;
  return false;
}

bool IShape2D::superpose(const IShape2D& other) const
{
  if (!getBoundingBox().overlaps(other.getBoundingBox(), -1.0))
    return false;
  const std::vector<Curve2D> mine = getBoundary();
  const std::vector<Curve2D> theirs = other.getBoundary();
  // The first curve of each boundary is read next, so an empty boundary throws here. Shapes whose
  // boxes do not overlap have already returned false.
  if (mine.empty() || theirs.empty())
    throw std::out_of_range("invalid vector<T> subscript");
  // A small square inside a large one shares no boundary point with it, but its start point is
  // contained. Each shape is asked about the other because either may be the inner one.
  if (other.contains(mine[0].startPoint()) || contains(theirs[0].startPoint()))
    return true;
  for (const Curve2D& a : mine)
    for (const Curve2D& b : theirs)
      if (curvesMeet(a, b))
        return true;
  return false;
}

std::vector<Curve2D> IShape2D::getInternalCurve(const std::vector<Curve2D>& curves) const
{
  std::vector<Curve2D> kept;
  for (const Curve2D& piece : details::splitCurvesAtShape(curves, *this))
    if (contains(piece.midPoint()))
      kept.push_back(piece);
  return kept;
}

// Uses the same cutting as getInternalCurve with the opposite test, so each piece lands in exactly
// one of the two results.
std::vector<Curve2D> IShape2D::getExternalCurve(const std::vector<Curve2D>& curves) const
{
  std::vector<Curve2D> kept;
  for (const Curve2D& piece : details::splitCurvesAtShape(curves, *this))
    if (!contains(piece.midPoint()))
      kept.push_back(piece);
  return kept;
}

}  // namespace ShapeKernel
}  // namespace QRN
