#pragma once
// The rhumb line value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_RhumbLine2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT RhumbLine2D : public details::CurveKindHandle<Interface_RhumbLine2D, RhumbLineEuclidean2D, RhumbLineEllipsoidic2D>
{
public:
  // The kind's null object.
  RhumbLine2D();
  // A new adapter holding a copy.
  RhumbLine2D(const RhumbLineEuclidean2D& c);
  RhumbLine2D(const RhumbLineEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit RhumbLine2D(std::shared_ptr<const Interface_RhumbLine2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_RhumbLine(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
