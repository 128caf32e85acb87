#pragma once
// The planar polyline. Not built yet: every operation throws NotImplemented
// "PolyLineEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PolyLineEuclidean2D : public details::PolyLineDefaults<PolyLineEuclidean2D>
{
public:
  static const wchar_t* className() { return L"PolyLineEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
