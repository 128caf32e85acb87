/*
 * Intersects two curves by passing false as the intersect flag.
 */
#include <ShapeKernel/KernelFunctions.h>

namespace QRN {
namespace ShapeKernel {

std::vector<Point2D> intersectNoEx(const Curve2D& a, const Curve2D& b)
{
  return a.intersect(b, false);
}

}  // namespace ShapeKernel
}  // namespace QRN
