#pragma once
// The ellipsoidal arc locus. Not built yet: every operation throws NotImplemented
// "ArcLocusEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D : public details::ArcLocusDefaults<ArcLocusEllipsoidic2D>
{
public:
  static const wchar_t* className() { return L"ArcLocusEllipsoidic2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
