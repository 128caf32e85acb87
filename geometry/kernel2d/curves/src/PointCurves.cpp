// The points' operations with curves and shapes: the concrete points and their
// handle reach curves and shapes only from here.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Interface_Point2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

namespace QRN {
namespace ShapeKernel {

// The curve answers through point handles, so this point is wrapped for the call and the foot
// converted back to the plane type.
double PointEuclidean2D::distance(const Curve2D& curve, PointEuclidean2D& nearest) const
{
  Point2D out;
  const double d = curve.distance(Point2D(*this), out);
  // Written only once the curve has answered, so a throw from the distance call leaves the
  // caller's point as it was.
  nearest = out.toEuclidean();
  return d;
}

double PointEuclidean2D::distance(const IShape2D& shape, PointEuclidean2D& nearest) const
{
  // The shape yields just a point; the length comes from the point-to-point overload below.
  const PointEuclidean2D found = shape.nearestPoint(Point2D(*this)).toEuclidean();
  const double d = distance(found);
  nearest = found;
  return d;
}

Shape2D PointEuclidean2D::bufferize(double d) const
{
  return Point2D(*this).bufferize(d);
}

double PointEllipsoidic2D::distance(const Curve2D& curve, PointEllipsoidic2D& nearest) const
{
  Point2D out;
  const double d = curve.distance(Point2D(*this), out);
  nearest = out.toEllipsoidic();
  return d;
}

double PointEllipsoidic2D::distance(const IShape2D& shape, PointEllipsoidic2D& nearest) const
{
  const PointEllipsoidic2D found = shape.nearestPoint(Point2D(*this)).toEllipsoidic();
  const double d = distance(found);
  // Assigned after measuring, so a caller may pass this very point as nearest; assigning first
  // would then measure found against itself.
  nearest = found;
  return d;
}

Shape2D PointEllipsoidic2D::bufferize(double d) const
{
  return Point2D(*this).bufferize(d);
}

Shape2D Point2D::bufferize(double d) const
{
  // Both concrete bufferize methods arrive here through a temporary handle.
  return m_impl->bufferize(d);
}

}  // namespace ShapeKernel
}  // namespace QRN
