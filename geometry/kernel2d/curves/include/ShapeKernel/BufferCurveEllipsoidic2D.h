#pragma once
// The ellipsoidic buffer curve: the curve at a signed distance from a base curve
// (positive to the right of its direction of travel). Copies share one
// implementation and its approximation polyline.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BufferCurveMembers.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BufferCurveEllipsoidic2D
{
  SK_BUFFER_CURVE_MEMBERS(Ellipsoidic)
};

SHAPEKERNEL_EXPORT BufferCurveEllipsoidic2D makeBufferCurveEllipsoidic(const Curve2D& base, const double& distance);

}  // namespace ShapeKernel
}  // namespace QRN
