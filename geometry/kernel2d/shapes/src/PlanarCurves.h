#pragma once
// The concrete plane curve behind a handle, for the shape code's plane paths:
// the same numbers as the handle's own operations, without a handle (and an
// allocation) per point asked for.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/QRNReal2D.h>

namespace QRN {
namespace ShapeKernel {

class ArcEuclidean2D;
class PolyLineEuclidean2D;
class SegmentEuclidean2D;

namespace details {

struct PlanarCurve
{
  // At most one of the three is set; none for the other kinds.
  const SegmentEuclidean2D* segment = nullptr;
  const PolyLineEuclidean2D* polyline = nullptr;
  const ArcEuclidean2D* arc = nullptr;
  // A curve of the plane (of any kind).
  bool planar = false;

  bool straight() const { return segment != nullptr || polyline != nullptr; }
};

SHAPEKERNEL_EXPORT PlanarCurve planarCurveOf(const Curve2D& curve);

// The curve's point at parameter t, its start and its end.
SHAPEKERNEL_EXPORT QRNReal2D planarPointAt(const Curve2D& curve, const PlanarCurve& view, double t);
SHAPEKERNEL_EXPORT QRNReal2D planarStart(const Curve2D& curve, const PlanarCurve& view);
SHAPEKERNEL_EXPORT QRNReal2D planarEnd(const Curve2D& curve, const PlanarCurve& view);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
