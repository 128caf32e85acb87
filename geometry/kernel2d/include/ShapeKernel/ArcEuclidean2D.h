#pragma once
// The planar arc. Not built yet: every operation throws NotImplemented
// "ArcEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcEuclidean2D : public details::ArcDefaults<ArcEuclidean2D>
{
public:
  static const wchar_t* className() { return L"ArcEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
