#pragma once
// The polygonal substitute of a shape's boundary: every curve replaced by points
// within a chord tolerance, for fast nearest-point and inside tests.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Shape2D.h>

#include "TolerantPointSet.h"

#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BrokenShape2D
{
public:
  // InvalidGeometry when the approximation does not close (or there are no curves).
  BrokenShape2D(const std::vector<Curve2D>& curves, double tolerance);
  BrokenShape2D(const Shape2D& shape, double tolerance);

  // The nearest polyline point, its distance and segment; the start point, 0
  // and 0 when the polyline cannot answer.
  Point2D projectPointOnBoundary(const Point2D& p, double& distance, int& segment) const;
  int getOriginalIndex(int segment) const;
  // p with its nearest polyline point and segment: a concave corner is inside,
  // a convex one outside (where p is within the tolerance of it, or the corner
  // is the segment's point nearest to p), elsewhere the segment's left side
  // (or on it).
  bool contains(const Point2D& p, const Point2D& nearest, const int& segment) const;

  const TolerantPointSet& convexVertices() const { return m_convexVertices; }
  const TolerantPointSet& concaveVertices() const { return m_concaveVertices; }
  const PolyLine2D& polyline() const { return m_polyline; }
  double tolerance() const { return m_tolerance; }

private:
  bool initialize(const std::vector<Curve2D>& curves, double tolerance);
  void fillConcaveConvexVertex();

  double m_tolerance = 0.0;
  PolyLine2D m_polyline;
  std::vector<std::int32_t> m_originalIndex;
  TolerantPointSet m_convexVertices;
  TolerantPointSet m_concaveVertices;
};

namespace details {

// Whether p lies inside a loop by its nearest point on a segment of the loop's
// polyline (or its own polyline side) and the loop's corner sets, as
// BrokenShape2D::contains tells.
SHAPEKERNEL_EXPORT bool insideBySegment(const PolyLine2D& polyline, int segment, const TolerantPointSet& concave,
                                        const TolerantPointSet& convex, const Point2D& p, const Point2D& nearest);

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
