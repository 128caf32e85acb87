#pragma once
// The planar arc locus. Not built yet: every operation throws NotImplemented
// "ArcLocusEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcLocusEuclidean2D : public details::ArcLocusDefaults<ArcLocusEuclidean2D>
{
public:
  static const wchar_t* className() { return L"ArcLocusEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
