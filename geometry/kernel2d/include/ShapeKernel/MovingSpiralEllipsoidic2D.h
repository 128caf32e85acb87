#pragma once
// The ellipsoidal moving spiral. Not built yet: every operation throws NotImplemented
// "MovingSpiralEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D : public details::MovingSpiralDefaults<MovingSpiralEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"MovingSpiralEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
