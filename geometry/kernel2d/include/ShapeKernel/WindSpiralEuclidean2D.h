#pragma once
// The planar wind spiral. Not built yet: every operation throws NotImplemented
// "WindSpiralEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT WindSpiralEuclidean2D : public details::WindSpiralDefaults<WindSpiralEuclidean2D>
{
public:
  static const wchar_t* className() { return L"WindSpiralEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
