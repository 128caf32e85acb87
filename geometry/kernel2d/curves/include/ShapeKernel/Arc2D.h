#pragma once
// The arc value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_Arc2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Arc2D : public details::CurveKindHandle<Interface_Arc2D, ArcEuclidean2D, ArcEllipsoidic2D>
{
public:
  // The kind's null object.
  Arc2D();
  // A new adapter holding a copy.
  Arc2D(const ArcEuclidean2D& c);
  Arc2D(const ArcEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit Arc2D(std::shared_ptr<const Interface_Arc2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_Arc(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
