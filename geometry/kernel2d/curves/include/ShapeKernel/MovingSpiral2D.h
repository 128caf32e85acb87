#pragma once
// The moving spiral value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_MovingSpiral2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MovingSpiral2D : public details::CurveKindHandle<Interface_MovingSpiral2D, MovingSpiralEuclidean2D, MovingSpiralEllipsoidic2D>
{
public:
  // The kind's null object.
  MovingSpiral2D();
  // A new adapter holding a copy.
  MovingSpiral2D(const MovingSpiralEuclidean2D& c);
  MovingSpiral2D(const MovingSpiralEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit MovingSpiral2D(std::shared_ptr<const Interface_MovingSpiral2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_MovingSpiral(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

// The spiral's extend() and approximation().
SHAPEKERNEL_EXPORT MovingSpiral2D makeExtendedMovingSpiral(const MovingSpiral2D& spiral);
SHAPEKERNEL_EXPORT PolyLine2D getApproximation(const MovingSpiral2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
