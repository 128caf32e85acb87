#include "BrokenShape2D.h"

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>

#include "BoundaryRepairs.h"
#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

BrokenShape2D::BrokenShape2D(const std::vector<Curve2D>& curves, double tolerance)
{
  initialize(curves, tolerance);
}

BrokenShape2D::BrokenShape2D(const Shape2D& shape, double tolerance)
{
  initialize(shape.getBoundary(), tolerance);
}

bool BrokenShape2D::initialize(const std::vector<Curve2D>& curves, double tolerance)
{
  m_tolerance = tolerance;
  std::vector<Point2D> vertices;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    std::vector<Point2D> points = curves[i].approxByPoints(tolerance);
    if (points.empty())
      continue;
    m_originalIndex.insert(m_originalIndex.end(), points.size() - 1, static_cast<std::int32_t>(i));
    if (i + 1 < curves.size())
      points.pop_back();
    vertices.insert(vertices.end(), points.begin(), points.end());
  }
  if (vertices.empty() || !vertices.back().equals(vertices.front()))
    details::throwInvalidGeometry();
  m_polyline = makePolyLine(vertices);
  fillConcaveConvexVertex();
  return true;
}

void BrokenShape2D::fillConcaveConvexVertex()
{
  classifyBoundaryVertices({Curve2D(m_polyline)}, m_concaveVertices, m_convexVertices);
}

Point2D BrokenShape2D::projectPointOnBoundary(const Point2D& p, double& distance, int& segment) const
{
  try {
    return m_polyline.nearestPointAndTract(p, distance, segment);
  } catch (const QRN::EXCEPTION::Exception&) {
    // A kernel failure only: the start point stands in for the answer.
    distance = 0.0;
    segment = 0;
    return Curve2D(m_polyline).startPoint();
  }
}

int BrokenShape2D::getOriginalIndex(int segment) const
{
  return m_originalIndex.at(static_cast<std::size_t>(segment));
}

bool BrokenShape2D::contains(const Point2D& p, const Point2D& nearest, const int& segment) const
{
  return details::insideBySegment(m_polyline, segment, m_concaveVertices, m_convexVertices, p, nearest);
}

bool details::insideBySegment(const PolyLine2D& polyline, int segment, const TolerantPointSet& concave,
                              const TolerantPointSet& convex, const Point2D& p, const Point2D& nearest)
{
  const Line2D line = polyline.tractTangent(segment);
  // A corner's rule holds where p lies in its wedge, its nearest point the
  // corner itself: p's foot on the segment's line at an end of the segment or
  // beyond (or p within the tolerance of the corner). Farther off, a foot on
  // the segment's inside, however close to a corner, has p straight off the
  // segment.
  const bool atConcave = holdsEqual(concave, nearest);
  if (atConcave || holdsEqual(convex, nearest)) {
    const double along = line.parameterAt(p);
    const double length = line.parameterAt(polyline.getSegmentFromIndex(segment).endPoint());
    if (p.equals(nearest) || along <= 0.0 || along >= length)
      return atConcave;
  }
  return line.getPointSide(p) >= 0;
}

}  // namespace ShapeKernel
}  // namespace QRN
