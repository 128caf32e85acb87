#pragma once
// The planar wind spiral. Not built yet: every operation throws NotImplemented
// "WindSpiralEuclidean2D::<operation>", except the pairs it hands to the partner.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT WindSpiralEuclidean2D : public details::WindSpiralDefaults<WindSpiralEuclidean2D>
{
public:
  static const wchar_t* className() { return L"WindSpiralEuclidean2D"; }

  // Pairs the partner computes, roles exchanged back; a rhumb line is its segment.
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;

private:
  // The adapter's curvature reads the angles and the derivatives directly.
  template <class, class>
  friend class Adapter_WindSpiral2D;

  // Start and end angles in radians, in the stored sign convention.
  double m_theta0 = 0.0;
  double m_theta1 = 0.0;

  // Derivatives of the point with respect to the stored angle.
  QRNReal2D derivativeAtTime(double theta) const;
  QRNReal2D secondDerivativeAtTime(double theta) const;
};

}  // namespace ShapeKernel
}  // namespace QRN
