#pragma once
// The planar segment. Not built yet: every operation throws NotImplemented
// "SegmentEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegmentEuclidean2D : public details::SegmentDefaults<SegmentEuclidean2D>
{
public:
  static const wchar_t* className() { return L"SegmentEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
