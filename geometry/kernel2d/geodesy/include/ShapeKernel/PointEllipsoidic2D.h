#pragma once
// A point on the kernel ellipsoid: longitude then latitude, degrees. The value
// constructors wrap the longitude into [-180, 180] (a value inside, either end
// included, stays) and throw OutofRange "Latitude is out of range" for a latitude
// above 90 or below -90. Distances are geodesic, in metres.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT PointEllipsoidic2D
{
public:
  PointEllipsoidic2D() = default;
  PointEllipsoidic2D(double longitude, double latitude);
  explicit PointEllipsoidic2D(const QRNReal2D& coord);

  double longitude() const { return m_longitude; }
  double latitude() const { return m_latitude; }
  QRNReal2D coord() const { return QRNReal2D(m_longitude, m_latitude); }
  // 0 is the longitude, 1 the latitude; any other index throws InvalidGeometry.
  double coord(int i) const;
  double operator[](int i) const { return coord(i); }
  double operator()(int i) const { return coord(i); }

  // Identical coordinates, or (after cheap rejections) a geodesic distance
  // strictly below the engine's tol.
  bool equals(const PointEllipsoidic2D& other) const;
  // Squared degrees of the wrapped longitude and the latitude differences.
  double approximatedDistance(const PointEllipsoidic2D& other) const;
  // Geodesic distance, metres.
  double distance(const PointEllipsoidic2D& other) const;
  // Ellipsoidal distance without the geodesic solver (one Vincenty pass), metres.
  double speedDistance(const PointEllipsoidic2D& other) const;
  double sphericalDistance(const PointEllipsoidic2D& other) const { return speedDistance(other); }
  double distance(const Curve2D& curve, PointEllipsoidic2D& nearest) const;
  double distance(const IShape2D& shape, PointEllipsoidic2D& nearest) const;

  // The geodesic line from here towards `other`; DegenerateGeometry when equal.
  LineEllipsoidic2D lineTo(const PointEllipsoidic2D& other) const;
  // Turned about `centre` by `angle` degrees, clockwise for positive angles.
  PointEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  // Moved by `d` metres in the line's direction carried to this point.
  PointEllipsoidic2D translate(const LineEllipsoidic2D& line, double d) const;
  // The point of `line` from which this point is seen under `angle` degrees;
  // InvalidGeometry when none is found.
  PointEllipsoidic2D incidentPointAtFixedAngle(const LineEllipsoidic2D& line, double angle) const;
  Shape2D bufferize(double d) const;

private:
  double m_longitude = 0.0;
  double m_latitude = 0.0;
};

SHAPEKERNEL_EXPORT bool operator==(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
