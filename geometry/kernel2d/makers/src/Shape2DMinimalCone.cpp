// Shape2D's cone queries: their construction lives with the makers, above the
// shapes, so the body does too.
#include <ShapeKernel/MinimalCone.h>
#include <ShapeKernel/Shape2D.h>

namespace QRN {
namespace ShapeKernel {

std::vector<Point2D> Shape2D::minimalCone(const Point2D& apex) const
{
  return ShapeKernel::minimalCone(getBoundary(), apex);
}

std::vector<Point2D> Shape2D::minimalCone(const Line2D& line) const
{
  return ShapeKernel::minimalCone(getBoundary(), line);
}

}  // namespace ShapeKernel
}  // namespace QRN
