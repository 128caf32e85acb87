#pragma once
// The planar moving spiral. Not built yet: every operation throws NotImplemented
// "MovingSpiralEuclidean2D::<operation>", except the pairs it hands to the partner
// and the constructions on the extended spiral, which the planar class cannot
// build ("Not implemented: makeExtendedMovingSpiral Euclidean").

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D : public details::MovingSpiralDefaults<MovingSpiralEuclidean2D>
{
public:
  static const wchar_t* className() { return L"MovingSpiralEuclidean2D"; }

  MovingSpiralEuclidean2D extend() const;
  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D& a) const;
  std::vector<SegmentEuclidean2D> tangencySegmentsTowardsMovingSpiral(const MovingSpiralEuclidean2D& other) const;

  // Pairs the partner computes, roles exchanged back; a rhumb line is its segment.
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;
};

// Throws NotImplemented "Not implemented: makeExtendedMovingSpiral Euclidean".
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeExtendedMovingSpiral(const MovingSpiralEuclidean2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
