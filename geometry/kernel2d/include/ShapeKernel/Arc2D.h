#pragma once
// The Arc2D value handle. Its curve kind is not built yet: every handle is the
// invalid one, and the factories of the kind throw NotImplemented.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Arc2D : public details::CurveKindHandle
{
public:
  Arc2D();
  // The arc's centre; InvalidGeometry for an invalid arc.
  Point2D centerPoint() const;
};

}  // namespace ShapeKernel
}  // namespace QRN
