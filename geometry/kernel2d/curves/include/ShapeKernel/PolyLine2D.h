#pragma once
// The polyline value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_PolyLine2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PolyLine2D : public details::CurveKindHandle<Interface_PolyLine2D, PolyLineEuclidean2D, PolyLineEllipsoidic2D>
{
public:
  // The kind's null object.
  PolyLine2D();
  // A new adapter holding a copy.
  PolyLine2D(const PolyLineEuclidean2D& c);
  PolyLine2D(const PolyLineEllipsoidic2D& c);
  // A new adapter taking the polyline over, without a copy.
  PolyLine2D(PolyLineEuclidean2D&& c);
  PolyLine2D(PolyLineEllipsoidic2D&& c);
  // Shares an implementation; null gives the null object.
  explicit PolyLine2D(std::shared_ptr<const Interface_PolyLine2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_PolyLine(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
