#pragma once
// The ellipsoidal wind spiral. Not built yet: every operation throws NotImplemented
// "WindSpiralEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D : public details::WindSpiralDefaults<WindSpiralEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"WindSpiralEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
