#pragma once
// Free functions of the kernel across the geometric kinds.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// The points of a's intersect with b, flag false. Unlike the throwing form, an
// empty result is returned as it is; every exception of the intersection
// (Superposition for overlapping curves, InvalidGeometry for a null curve, ...)
// passes through.
SHAPEKERNEL_EXPORT std::vector<Point2D> intersectNoEx(const Curve2D& a, const Curve2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
