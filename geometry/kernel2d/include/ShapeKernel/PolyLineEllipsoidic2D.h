#pragma once
// The ellipsoidal polyline. Not built yet: every operation throws NotImplemented
// "PolyLineEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D : public details::PolyLineDefaults<PolyLineEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"PolyLineEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
