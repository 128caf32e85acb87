#pragma once
// The planar buffer curve. Not built yet: every operation throws NotImplemented
// "BufferCurveEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BufferCurveEuclidean2D : public details::BufferCurveDefaults<BufferCurveEuclidean2D>
{
public:
  static const wchar_t* className() { return L"BufferCurveEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
