#pragma once
// The MovingSpiral kind's own operations (CurveOperations.h), over the curve interface as
// a virtual base; the last two answer the held concrete object of each metric or
// null (both null for the kind's null object).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Interface_Curve2D.h>

namespace QRN {
namespace ShapeKernel {

class MovingSpiralEuclidean2D;
class MovingSpiralEllipsoidic2D;

class SHAPEKERNEL_EXPORT Interface_MovingSpiral2D : public virtual Interface_Curve2D
{
public:
#define SK_DECLARE_KIND_PURE(R, name, concrete, params, args) virtual R name params const = 0;
  SK_KIND_OPS_MovingSpiral(SK_DECLARE_KIND_PURE, SK_DECLARE_KIND_PURE)
#undef SK_DECLARE_KIND_PURE
    virtual const MovingSpiralEuclidean2D* isEuclidean() const = 0;
  virtual const MovingSpiralEllipsoidic2D* isEllipsoidic() const = 0;
  ~Interface_MovingSpiral2D() override;
};

}  // namespace ShapeKernel
}  // namespace QRN
