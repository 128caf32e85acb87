#pragma once
// The planar moving spiral. Not built yet: every operation throws NotImplemented
// "MovingSpiralEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D : public details::MovingSpiralDefaults<MovingSpiralEuclidean2D>
{
public:
  static const wchar_t* className() { return L"MovingSpiralEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
