#pragma once
// The ellipsoidal moving spiral. Not built yet: every operation throws NotImplemented
// "MovingSpiralEllipsoidic2D::<operation>", except the crossings it hands to the
// partner.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D : public details::MovingSpiralDefaults<MovingSpiralEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"MovingSpiralEllipsoidic2D"; }

  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;
};

}  // namespace ShapeKernel
}  // namespace QRN
