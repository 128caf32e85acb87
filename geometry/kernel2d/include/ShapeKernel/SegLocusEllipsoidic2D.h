#pragma once
// The ellipsoidal segment locus. Not built yet: every operation throws NotImplemented
// "SegLocusEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D : public details::SegLocusDefaults<SegLocusEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"SegLocusEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
