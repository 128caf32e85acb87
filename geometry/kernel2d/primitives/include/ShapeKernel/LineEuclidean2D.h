#pragma once
// An infinite directed planar line: an origin and a unit direction. Azimuths are
// degrees clockwise from north (+y): azimuth 0 points along +y, 90 along +x.
// Parameters along the line are signed distances from the origin. Immutable.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEuclidean2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT LineEuclidean2D
{
public:
  // Origin (0, 0), direction (0, 1).
  LineEuclidean2D();
  // From a towards b; DegenerateGeometry when they are closer than 1e-16.
  LineEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b);
  // Direction (sin az, cos az), az in degrees; not checked.
  LineEuclidean2D(const PointEuclidean2D& origin, double azimuth);

  const PointEuclidean2D& origin() const { return m_origin; }
  const QRNReal2D& direction() const { return m_direction; }
  // Degrees in [0, 360).
  double azimuth() const;
  double parameterAt(const PointEuclidean2D& p) const;
  // Slid along itself by s.
  LineEuclidean2D move(double s) const;
  // The same direction through p.
  LineEuclidean2D moveTo(const PointEuclidean2D& p) const;
  PointEuclidean2D pointFromOrigin(double s) const;
  // Turned by `angle` degrees, clockwise positive; the origin stays.
  LineEuclidean2D rotate(double angle) const;
  // The origin turned about `centre`, the direction turned by the angle.
  LineEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  // Within `tolerance` of the line.
  bool contains(const PointEuclidean2D& p) const;
  // +1 left of the forward sense, -1 right, 0 within `tolerance`.
  int getPointSide(const PointEuclidean2D& p) const;
  // Empty for parallel (also coincident) lines, else the one meeting point.
  std::vector<PointEuclidean2D> intersect(const LineEuclidean2D& other) const;
  // True when the line meets the box (corner side test).
  bool intersect(const BoxEuclidean2D& box) const;
  PointEuclidean2D projectPoint(const PointEuclidean2D& p) const;
  // The other line's azimuth minus this one's, degrees in (-180, 180].
  double angleBetween(const LineEuclidean2D& other) const;
  // The line through origin + s x (direction of `along`) with this direction.
  LineEuclidean2D translate(const LineEuclidean2D& along, double s) const;
  bool isForward(const PointEuclidean2D& p) const;
  bool isBackward(const PointEuclidean2D& p) const;

private:
  LineEuclidean2D(const PointEuclidean2D& origin, const QRNReal2D& direction);

  PointEuclidean2D m_origin;
  QRNReal2D m_direction;
};

SHAPEKERNEL_EXPORT LineEuclidean2D makeLine(const PointEuclidean2D& a, const PointEuclidean2D& b);
SHAPEKERNEL_EXPORT LineEuclidean2D makeLine(const PointEuclidean2D& p, double azimuth);

}  // namespace ShapeKernel
}  // namespace QRN
