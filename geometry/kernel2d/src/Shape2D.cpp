#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

IShape2D::~IShape2D() = default;

Shape2D::Shape2D() = default;
Shape2D::~Shape2D() = default;

Point2D Shape2D::nearestPoint(const Point2D&) const
{
  details::throwInvalidGeometry();
}

std::vector<Curve2D> Shape2D::getBoundary() const
{
  details::throwInvalidGeometry();
}

}  // namespace ShapeKernel
}  // namespace QRN
