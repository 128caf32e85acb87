#pragma once
// What every curve-kind handle (Segment2D, Arc2D, ...) shares: a shared pointer to
// a curve implementation of its kind and the queries every kind answers. The
// default handle of each kind refers to the invalid curve.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <memory>

namespace QRN {
namespace ShapeKernel {
namespace details {

class SHAPEKERNEL_EXPORT CurveKindHandle
{
public:
  bool isValid() const;
  bool isEuclidean() const;
  bool isEllipsoidic() const;
  // InvalidGeometry for an invalid handle.
  Point2D startPoint() const;
  Point2D endPoint() const;
  double length() const;

protected:
  CurveKindHandle();
  CurveKindHandle(const CurveKindHandle& other);
  CurveKindHandle& operator=(const CurveKindHandle& other);
  ~CurveKindHandle();

  std::shared_ptr<const Interface_Curve2D> m_impl;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
