/*
 * Gives the geometric queries defined here on Shape2D one shared outcome: each throws the
 * invalid-geometry error through the same helper before touching its out-points. The free export
 * function also throws whatever its arguments, but with a different exception type that carries
 * its own name.
 */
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

bool Shape2D::contains(const Point2D&) const
{
  details::throwInvalidGeometry();
}

std::pair<Point2D, Point2D> Shape2D::projectOnCurve(const Curve2D&, Point2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

double Shape2D::distance(const Curve2D&, Point2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

void exportOnFile(const wchar_t*, const std::vector<Object>&)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"exportOnFile"));
}

}  // namespace ShapeKernel
}  // namespace QRN
