// The bodies SimpleShape2D supplies to the single-loop shapes: each forwards to
// the loop that shape() names.
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

SimpleShape2D::~SimpleShape2D() = default;

bool SimpleShape2D::isConnected() const
{
  return isValid();
}

bool SimpleShape2D::isSimple() const
{
  return isValid();
}

Shape2D SimpleShape2D::getFirstExternalShape() const
{
  return shape();
}

// The outer list has exactly one entry, the loop's own boundary, even where that boundary holds no
// curves.
std::vector<std::vector<Curve2D>> SimpleShape2D::getBoundaryLoops() const
{
  return {shape().getBoundary()};
}

// Tests only the other shape's boundary curves, each through the curve overload of contains, and
// stops at the first that is not contained. A shape without boundary curves counts as contained.
bool SimpleShape2D::contains(const IShape2D& other) const
{
  for (const Curve2D& c : other.getBoundary())
    if (!contains(c))
      return false;
  return true;
}

bool SimpleShape2D::contains(const Point2D& p) const
{
  return shape().contains(p);
}

double SimpleShape2D::distance(const Curve2D& curve) const
{
  Point2D a, b;
  return shape().distance(curve, a, b);
}

double SimpleShape2D::distance(const Point2D& p) const
{
  Point2D nearest;
  return shape().distance(p, nearest);
}

std::pair<Point2D, Point2D> SimpleShape2D::nearestPoint(const Curve2D& curve) const
{
  Point2D a, b;
  // Called for the two points it fills in; the distance it returns is dropped.
  shape().distance(curve, a, b);
  return {a, b};
}

Point2D SimpleShape2D::nearestPoint(const Point2D& p) const
{
  Point2D nearest;
  shape().distance(p, nearest);
  return nearest;
}

std::pair<Point2D, Point2D> SimpleShape2D::nearestPointOnBoundary(const Curve2D& curve) const
{
  Point2D b;
  // The pair's first point is the one nearestPoint returns, its second the one written into b.
  const Point2D a = shape().nearestPoint(curve, b);
  return {a, b};
}

}  // namespace ShapeKernel
}  // namespace QRN
