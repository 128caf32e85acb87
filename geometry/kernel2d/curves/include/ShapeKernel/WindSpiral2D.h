#pragma once
// The wind spiral value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_WindSpiral2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT WindSpiral2D : public details::CurveKindHandle<Interface_WindSpiral2D, WindSpiralEuclidean2D, WindSpiralEllipsoidic2D>
{
public:
  // The kind's null object.
  WindSpiral2D();
  // A new adapter holding a copy.
  WindSpiral2D(const WindSpiralEuclidean2D& c);
  WindSpiral2D(const WindSpiralEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit WindSpiral2D(std::shared_ptr<const Interface_WindSpiral2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_WindSpiral(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

// The spiral's extend() and approximation().
SHAPEKERNEL_EXPORT WindSpiral2D makeExtendedWindSpiral(const WindSpiral2D& spiral);
SHAPEKERNEL_EXPORT PolyLine2D getApproximation(const WindSpiral2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
