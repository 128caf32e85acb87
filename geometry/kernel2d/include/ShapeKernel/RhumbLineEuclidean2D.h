#pragma once
// The planar rhumb line. Not built yet: every operation throws NotImplemented
// "RhumbLineEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT RhumbLineEuclidean2D : public details::RhumbLineDefaults<RhumbLineEuclidean2D>
{
public:
  static const wchar_t* className() { return L"RhumbLineEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
