#pragma once
// The planar segment locus. Not built yet: every operation throws NotImplemented
// "SegLocusEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegLocusEuclidean2D : public details::SegLocusDefaults<SegLocusEuclidean2D>
{
public:
  static const wchar_t* className() { return L"SegLocusEuclidean2D"; }
};

}  // namespace ShapeKernel
}  // namespace QRN
