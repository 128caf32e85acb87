#pragma once
// The PolyLine2D value handle. Its curve kind is not built yet: every handle is the
// invalid one, and the factories of the kind throw NotImplemented.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PolyLine2D : public details::CurveKindHandle
{
public:
  PolyLine2D();
};

}  // namespace ShapeKernel
}  // namespace QRN
