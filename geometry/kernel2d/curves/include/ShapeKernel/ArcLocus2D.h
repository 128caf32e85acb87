#pragma once
// The arc locus value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_ArcLocus2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcLocus2D : public details::CurveKindHandle<Interface_ArcLocus2D, ArcLocusEuclidean2D, ArcLocusEllipsoidic2D>
{
public:
  // The kind's null object.
  ArcLocus2D();
  // A new adapter holding a copy.
  ArcLocus2D(const ArcLocusEuclidean2D& c);
  ArcLocus2D(const ArcLocusEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit ArcLocus2D(std::shared_ptr<const Interface_ArcLocus2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_ArcLocus(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
