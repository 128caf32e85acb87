#pragma once
// The segment locus value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_SegLocus2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegLocus2D : public details::CurveKindHandle<Interface_SegLocus2D, SegLocusEuclidean2D, SegLocusEllipsoidic2D>
{
public:
  // The kind's null object.
  SegLocus2D();
  // A new adapter holding a copy.
  SegLocus2D(const SegLocusEuclidean2D& c);
  SegLocus2D(const SegLocusEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit SegLocus2D(std::shared_ptr<const Interface_SegLocus2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_SegLocus(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
