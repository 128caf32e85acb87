#pragma once
// The WindSpiral kind's own operations (CurveOperations.h), over the curve interface as
// a virtual base; the last two answer the held concrete object of each metric or
// null (both null for the kind's null object).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Interface_Curve2D.h>

namespace QRN {
namespace ShapeKernel {

class WindSpiralEuclidean2D;
class WindSpiralEllipsoidic2D;

class SHAPEKERNEL_EXPORT Interface_WindSpiral2D : public virtual Interface_Curve2D
{
public:
#define SK_DECLARE_KIND_PURE(R, name, concrete, params, args) virtual R name params const = 0;
  SK_KIND_OPS_WindSpiral(SK_DECLARE_KIND_PURE, SK_DECLARE_KIND_PURE)
#undef SK_DECLARE_KIND_PURE
    virtual const WindSpiralEuclidean2D* isEuclidean() const = 0;
  virtual const WindSpiralEllipsoidic2D* isEllipsoidic() const = 0;
  ~Interface_WindSpiral2D() override;
};

}  // namespace ShapeKernel
}  // namespace QRN
