#pragma once
// A planar point (x, y) in the caller's length unit. Immutable value: every
// operation that moves it returns a new point. Comparisons use `tolerance`.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PointEuclidean2D
{
public:
  PointEuclidean2D() = default;
  PointEuclidean2D(double x, double y) : m_coord(x, y) {}
  explicit PointEuclidean2D(const QRNReal2D& coord) : m_coord(coord) {}

  const QRNReal2D& coord() const { return m_coord; }
  double x() const { return m_coord.x; }
  double y() const { return m_coord.y; }
  // 0 is x, 1 is y; any other index throws InvalidGeometry.
  double coord(int i) const;
  double operator[](int i) const { return coord(i); }
  double operator()(int i) const { return coord(i); }

  // |dx| <= t, |dy| <= t and dx^2 + dy^2 < t^2 (t = `tolerance`). Inline: the
  // loop walks and checks ask it for every joint.
  bool equals(const PointEuclidean2D& other) const
  {
    const double t = tolerance;
    const double dx = m_coord.x - other.m_coord.x;
    const double dy = m_coord.y - other.m_coord.y;
    if (std::fabs(dx) > t || std::fabs(dy) > t)
      return false;
    return dx * dx + dy * dy < t * t;
  }
  // dx^2 + dy^2, no square root. Inline: every segment's length is one.
  double approximatedDistance(const PointEuclidean2D& other) const
  {
    const double dx = m_coord.x - other.m_coord.x;
    const double dy = m_coord.y - other.m_coord.y;
    return dx * dx + dy * dy;
  }
  double distance(const PointEuclidean2D& other) const { return std::sqrt(approximatedDistance(other)); }
  double speedDistance(const PointEuclidean2D& other) const { return distance(other); }
  // Distance to a curve; `nearest` gets the nearest curve point.
  double distance(const Curve2D& curve, PointEuclidean2D& nearest) const;
  // Distance to a shape; `nearest` gets the nearest shape point.
  double distance(const IShape2D& shape, PointEuclidean2D& nearest) const;

  // The line from this point towards `other`; DegenerateGeometry when closer than 1e-16.
  LineEuclidean2D lineTo(const PointEuclidean2D& other) const;
  // Turned about `centre` by `angle` degrees, clockwise for positive angles.
  PointEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  // Moved by `d` along the line's unit direction.
  PointEuclidean2D translate(const LineEuclidean2D& line, double d) const;
  // The point of `line` seen from here under `angle` degrees from the line's
  // direction; InvalidGeometry when there is no single one (angle 0 or 180).
  PointEuclidean2D incidentPointAtFixedAngle(const LineEuclidean2D& line, double angle) const;
  // The disc of radius d around the point.
  Shape2D bufferize(double d) const;

private:
  QRNReal2D m_coord;
};

SHAPEKERNEL_EXPORT bool operator==(const PointEuclidean2D& a, const PointEuclidean2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const PointEuclidean2D& a, const PointEuclidean2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
