#pragma once
// The ellipsoidal segment. Not built yet: every operation throws NotImplemented
// "SegmentEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegmentEllipsoidic2D : public details::SegmentDefaults<SegmentEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"SegmentEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
