#pragma once
// The ellipsoidal buffer curve. Not built yet: every operation throws NotImplemented
// "BufferCurveEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BufferCurveEllipsoidic2D : public details::BufferCurveDefaults<BufferCurveEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"BufferCurveEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
