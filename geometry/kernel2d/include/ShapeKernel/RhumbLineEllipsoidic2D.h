#pragma once
// The ellipsoidal rhumb line. Not built yet: every operation throws NotImplemented
// "RhumbLineEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT RhumbLineEllipsoidic2D : public details::RhumbLineDefaults<RhumbLineEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"RhumbLineEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
