/*
 * Plane counterpart of the ellipsoidal point: coordinates are Cartesian, and distances, rotations
 * and translations are computed directly from coordinate differences. Queries against curves and
 * shapes wrap the point in a metric-neutral Point2D and convert the answer back. Equality uses the
 * global tolerance, so the comparison operators and the shortcut in rotate depend on that setting.
 */
#include <ShapeKernel/PointEuclidean2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

double PointEuclidean2D::coord(int i) const
{
  if (i == 0)
    return m_coord.x;
  if (i == 1)
    return m_coord.y;
  throw QRN::EXCEPTION::InvalidGeometry();
}

bool PointEuclidean2D::equals(const PointEuclidean2D& other) const
{
  const double t = tolerance;
  const double dx = m_coord.x - other.m_coord.x;
  const double dy = m_coord.y - other.m_coord.y;
  // The box test rejects distant points without multiplying. It is not sufficient alone: with both
  // differences at 0.8 t the box passes, but 1.28 t² exceeds t² and the points differ.
  if (std::fabs(dx) > t || std::fabs(dy) > t)
    return false;
  return dx * dx + dy * dy < t * t;
}

// This is the squared distance, which suits ranking points without a square root; distance takes
// the root of it.
double PointEuclidean2D::approximatedDistance(const PointEuclidean2D& other) const
{
  const double dx = m_coord.x - other.m_coord.x;
  const double dy = m_coord.y - other.m_coord.y;
  return dx * dx + dy * dy;
}

double PointEuclidean2D::distance(const PointEuclidean2D& other) const
{
  return std::sqrt(approximatedDistance(other));
}

double PointEuclidean2D::distance(const Curve2D& curve, PointEuclidean2D& nearest) const
{
  Point2D out;
  const double d = curve.distance(Point2D(*this), out);
  nearest = out.toEuclidean();
  return d;
}

double PointEuclidean2D::distance(const IShape2D& shape, PointEuclidean2D& nearest) const
{
  const PointEuclidean2D found = shape.nearestPoint(Point2D(*this)).toEuclidean();
  const double d = distance(found);
  // Assigned last, so that nearest may refer to this point itself.
  nearest = found;
  return d;
}

LineEuclidean2D PointEuclidean2D::lineTo(const PointEuclidean2D& other) const
{
  return LineEuclidean2D(*this, other);
}

PointEuclidean2D PointEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  if (equals(centre))
    return *this;
  // The minus sign makes positive angles turn clockwise, like azimuths: (1, 0) turned by 90 about
  // the origin gives (0, -1).
  const double theta = -angle * M_PI / 180.0;
  const double dx = m_coord.x - centre.m_coord.x;
  const double dy = m_coord.y - centre.m_coord.y;
  return PointEuclidean2D(centre.m_coord.x + std::cos(theta) * dx - std::sin(theta) * dy,
                          centre.m_coord.y + std::sin(theta) * dx + std::cos(theta) * dy);
}

PointEuclidean2D PointEuclidean2D::translate(const LineEuclidean2D& line, double d) const
{
  // The line supplies only its direction, and a negative d moves the point backwards.
  const QRNReal2D& u = line.direction();
  return PointEuclidean2D(m_coord.x + d * u.x, m_coord.y + d * u.y);
}

PointEuclidean2D PointEuclidean2D::incidentPointAtFixedAngle(const LineEuclidean2D& line, double angle) const
{
  // A parallel to the line through this point is turned by the angle and cut with the line. At 0
  // or 180 degrees the turned line stays parallel, there is no single crossing, and the size check
  // below throws.
  const LineEuclidean2D through = line.moveTo(*this);
  const LineEuclidean2D turned = through.rotate(angle);
  const std::vector<PointEuclidean2D> points = turned.intersect(line);
  if (points.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return points.front();
}

Shape2D PointEuclidean2D::bufferize(double d) const
{
  return Point2D(*this).bufferize(d);
}

bool operator==(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return a.equals(b);
}

bool operator!=(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return !a.equals(b);
}

}  // namespace ShapeKernel
}  // namespace QRN
