#pragma once
// The ellipsoidal arc. Not built yet: every operation throws NotImplemented
// "ArcEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcEllipsoidic2D : public details::ArcDefaults<ArcEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"ArcEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
