/*
 * Models a region as one outer shape less a list of holes, kept in a const implementation that
 * copies share, so a moved shape is a new object. Most queries ask the outer shape first and then
 * correct or extend the answer with the holes: a hole takes its inside away, while its rim still
 * belongs to the region. The checking constructor refuses holes that do not fit, whereas makeShape
 * stores what it is given, and the queries rely on the holes lying inside the outer shape.
 */
#include <ShapeKernel/ComplexShape2D.h>

#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/SetOperations.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

ComplexShape2DImpl::ComplexShape2DImpl(const Shape2D& outer, const std::vector<Shape2D>& holes)
  : outer(outer), holes(holes)
{
}

// Even a default shape gets an implementation, as the methods read m_impl without a null test.
ComplexShape2D::ComplexShape2D() : m_impl(std::make_shared<const ComplexShape2DImpl>(Shape2D(), std::vector<Shape2D>()))
{
}

ComplexShape2D::ComplexShape2D(const Shape2D& outer)
  : m_impl(std::make_shared<const ComplexShape2DImpl>(outer, std::vector<Shape2D>()))
{
}

ComplexShape2D::ComplexShape2D(const Shape2D& outer, const std::vector<Shape2D>& holes)
{
  if (!checkBoundaries(outer, holes))
    details::throwInvalidGeometry();
  m_impl = std::make_shared<const ComplexShape2DImpl>(outer, holes);
}

ComplexShape2D::ComplexShape2D(const ComplexShape2D& other) = default;
ComplexShape2D& ComplexShape2D::operator=(const ComplexShape2D& other) = default;
ComplexShape2D::~ComplexShape2D() = default;

// Leaves out checkBoundaries, so the caller must know that the holes fit. translate and rotate
// build their results here: moving the outer shape and the holes alike keeps how they lie to each
// other.
ComplexShape2D ComplexShape2D::makeShape(const Shape2D& outer, const std::vector<Shape2D>& holes)
{
  ComplexShape2D shape;
  shape.m_impl = std::make_shared<const ComplexShape2DImpl>(outer, holes);
  return shape;
}

// Cuts each hole's boundary at the outer shape and at the near holes, so that a piece lies to one
// side of each and its midpoint can answer for the whole piece. A shape without holes passes at
// once.
bool ComplexShape2D::checkBoundaries(const Shape2D& outer, const std::vector<Shape2D>& holes)
{
  // Holes whose boxes lie apart (beyond the tolerance) neither cut each other
  // nor hold each other's points: only the near ones are asked.
  std::vector<Box2D> boxes;
  for (const Shape2D& h : holes)
    boxes.push_back(h.getBoundingBox());
  const auto near = [&](std::size_t i, std::size_t j) { return boxes[i].overlaps(boxes[j], -1.0); };
  for (std::size_t i = 0; i < holes.size(); ++i) {
    // The pieces are cut further by each near hole in turn; testing midpoints before all the cuts
    // are made could miss a piece that is partly inside another hole.
    std::vector<Curve2D> pieces = details::splitCurvesAtShape(holes[i].getBoundary(), outer);
    for (std::size_t j = 0; j < holes.size(); ++j)
      if (j != i && near(i, j))
        pieces = details::splitCurvesAtShape(pieces, holes[j]);
    for (const Curve2D& piece : pieces) {
      const Point2D m = piece.midPoint();
      // Containing the midpoint is not enough: a piece that runs along the outer boundary is
      // refused too, so a hole must keep some of the region between itself and the outer boundary
      // along its pieces.
      if (!outer.contains(m) || outer.projectOnBoundary(m).equals(m))
        return false;
      for (std::size_t j = 0; j < holes.size(); ++j)
        if (j != i && near(i, j) && holes[j].contains(m))
          return false;
    }
  }
  return true;
}

// The outer shape alone decides; the holes are not asked here, nor in isEuclidean and
// isEllipsoidic.
bool ComplexShape2D::isValid() const
{
  return m_impl->outer.isValid();
}

bool ComplexShape2D::isEuclidean() const
{
  return m_impl->outer.isEuclidean();
}

bool ComplexShape2D::isEllipsoidic() const
{
  return m_impl->outer.isEllipsoidic();
}

bool ComplexShape2D::isConnected() const
{
  return isValid();
}

bool ComplexShape2D::isSimple() const
{
  return isValid() && m_impl->holes.empty();
}

bool ComplexShape2D::isCircle() const
{
  return isSimple() && m_impl->outer.isCircle();
}

MultiShape2D ComplexShape2D::toMultiShape2D() const
{
  if (!isValid())
    return MultiShape2D();
  return IShape2D::makeShape(std::vector<ComplexShape2D>{*this});
}

Shape2D ComplexShape2D::getFirstExternalShape() const
{
  return m_impl->outer;
}

// The outer curves come first, then those of each hole in stored order, with no mark where a loop
// ends. Callers that need the loops apart take getBoundaryLoops.
std::vector<Curve2D> ComplexShape2D::getBoundary() const
{
  std::vector<Curve2D> curves = m_impl->outer.getBoundary();
  for (const Shape2D& hole : m_impl->holes) {
    const std::vector<Curve2D> h = hole.getBoundary();
    curves.insert(curves.end(), h.begin(), h.end());
  }
  return curves;
}

std::vector<std::vector<Curve2D>> ComplexShape2D::getBoundaryLoops() const
{
  std::vector<std::vector<Curve2D>> loops{m_impl->outer.getBoundary()};
  for (const Shape2D& hole : m_impl->holes)
    loops.push_back(hole.getBoundary());
  return loops;
}

// A hole lies inside the outer shape and cannot widen its box.
Box2D ComplexShape2D::getBoundingBox() const
{
  return m_impl->outer.getBoundingBox();
}

std::vector<Point2D> ComplexShape2D::specialPoints() const
{
  std::vector<Point2D> points = m_impl->outer.specialPoints();
  for (const Shape2D& hole : m_impl->holes) {
    const std::vector<Point2D> h = hole.specialPoints();
    points.insert(points.end(), h.begin(), h.end());
  }
  return points;
}

bool ComplexShape2D::contains(const IShape2D& other) const
{
  if (!m_impl->outer.contains(static_cast<const IShape2D&>(other)))
    return false;
  for (const Shape2D& hole : m_impl->holes)
    if (makeIntersection(hole, other).isValid())
      return false;
  return true;
}

// In a square from 0 to 10 with a square hole from 4 to 6, (5, 5) is out, while (4, 5) on the
// hole's rim is in. The first hole that contains p settles the answer, and later ones are not
// asked.
bool ComplexShape2D::contains(const Point2D& p) const
{
  if (!m_impl->outer.contains(p))
    return false;
  for (const Shape2D& hole : m_impl->holes)
    if (hole.contains(p))
      return hole.projectOnBoundary(p).equals(p);
  return true;
}

// The holes matter only where the outer shape's two points coincide, that is, where the curve
// reaches the outer shape; otherwise the gap to the outer shape is the answer. The first hole
// containing the second point of its own pair then gives the result.
std::pair<Point2D, Point2D> ComplexShape2D::nearestPoint(const Curve2D& curve) const
{
  const std::pair<Point2D, Point2D> pr = m_impl->outer.nearestPoint(curve);
  if (pr.first.equals(pr.second))
    for (const Shape2D& hole : m_impl->holes) {
      const std::pair<Point2D, Point2D> hp = hole.nearestPointOnBoundary(curve);
      if (hole.contains(hp.second))
        return hp;
    }
  return pr;
}

// A point outside the outer shape gets that shape's answer. One inside it comes back as itself
// unless a hole contains it, when it goes to the hole's rim: with a square from 0 to 10 and a hole
// from 4 to 6, (12, 5) gives (10, 5) and (5, 4.5) gives (5, 4).
Point2D ComplexShape2D::nearestPoint(const Point2D& p) const
{
  const Point2D n = m_impl->outer.nearestPoint(p);
  if (n.equals(p))
    for (const Shape2D& hole : m_impl->holes)
      if (hole.contains(p))
        return hole.projectOnBoundary(p);
  return n;
}

std::pair<Point2D, Point2D> ComplexShape2D::nearestPointOnBoundary(const Curve2D& curve) const
{
  std::pair<Point2D, Point2D> best = m_impl->outer.nearestPointOnBoundary(curve);
  double bestDistance = best.first.distance(best.second);
  for (const Shape2D& hole : m_impl->holes) {
    const std::pair<Point2D, Point2D> candidate = hole.nearestPointOnBoundary(curve);
    const double d = candidate.first.distance(candidate.second);
    // Strictly less, so on a tie the outer boundary wins, then the earlier hole.
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

std::pair<Point2D, Point2D> ComplexShape2D::projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const
{
  return m_impl->outer.projectOnCurve(curve, p, q);
}

namespace {

// Runs one query on the outer shape and then on each hole, joining the answers in that order. The
// points are neither sorted along the curve or line nor merged, so a point found on two boundaries
// appears twice.
template <class Query>
std::vector<Point2D> outerThenHoles(const ComplexShape2DImpl& impl, Query query)
{
  std::vector<Point2D> points = query(impl.outer);
  for (const Shape2D& hole : impl.holes) {
    const std::vector<Point2D> h = query(hole);
    points.insert(points.end(), h.begin(), h.end());
  }
  return points;
}

}  // namespace

std::vector<Point2D> ComplexShape2D::intersect(const Curve2D& curve) const
{
  return outerThenHoles(*m_impl, [&](const Shape2D& s) { return s.intersect(curve); });
}

std::vector<Point2D> ComplexShape2D::intersect(const Line2D& line) const
{
  return outerThenHoles(*m_impl, [&](const Shape2D& s) { return s.intersect(line); });
}

std::vector<Point2D> ComplexShape2D::rayIntersect(const Line2D& line) const
{
  return outerThenHoles(*m_impl, [&](const Shape2D& s) { return s.rayIntersect(line); });
}

ComplexShape2D ComplexShape2D::translate(const Line2D& direction, double distance) const
{
  std::vector<Shape2D> holes;
  for (const Shape2D& hole : m_impl->holes)
    holes.push_back(hole.translate(direction, distance));
  return makeShape(m_impl->outer.translate(direction, distance), holes);
}

ComplexShape2D ComplexShape2D::rotate(const Point2D& centre, double angle) const
{
  std::vector<Shape2D> holes;
  for (const Shape2D& hole : m_impl->holes)
    holes.push_back(hole.rotate(centre, angle));
  return makeShape(m_impl->outer.rotate(centre, angle), holes);
}

std::vector<Shape2D> ComplexShape2D::getInternalBoundaries() const
{
  return m_impl->holes;
}

Shape2D ComplexShape2D::getExternalBoundary() const
{
  return m_impl->outer;
}

}  // namespace ShapeKernel
}  // namespace QRN
