#pragma once
// A full geodesic on the kernel ellipsoid: an origin (degrees) and the azimuth
// there (degrees clockwise from north, [0, 360)). Distances along it are metres,
// signed from the origin. Result points beyond a pole throw OutofRange. Immutable.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEllipsoidic2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT LineEllipsoidic2D
{
public:
  // Origin (0, 0), azimuth 0.
  LineEllipsoidic2D();
  // The azimuth is wrapped into [0, 360].
  LineEllipsoidic2D(const PointEllipsoidic2D& origin, double azimuth);
  // The geodesic from a towards b; DegenerateGeometry when closer than 0.1 x tol.
  LineEllipsoidic2D(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);

  const PointEllipsoidic2D& origin() const { return m_origin; }
  double azimuth() const { return m_azimuth; }
  // Signed distance (m) of the foot of p; GreaterThanDistMax when there is no foot.
  double parameterAt(const PointEllipsoidic2D& p) const;
  // Slid along its own geodesic by s metres.
  LineEllipsoidic2D move(double s) const;
  // The geodesic carried to p keeping its angle with the geodesic joining the
  // origin to p; the line itself when p is within tol of the origin.
  LineEllipsoidic2D moveTo(const PointEllipsoidic2D& p) const;
  PointEllipsoidic2D pointFromOrigin(double s) const;
  LineEllipsoidic2D rotate(double angle) const;
  LineEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  // On the geodesic (both directions) within the engine's tol.
  bool contains(const PointEllipsoidic2D& p) const;
  // +1 left, -1 right, 0 on the line (sine below tol3).
  int getPointSide(const PointEllipsoidic2D& p) const;
  std::vector<PointEllipsoidic2D> intersect(const LineEllipsoidic2D& other) const;
  bool intersect(const BoxEllipsoidic2D& box) const;
  // The foot of p; GreaterThanDistMax when none is found.
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p) const;
  // The other line (carried to this origin) minus this azimuth, degrees in [-180, 180].
  double angleBetween(const LineEllipsoidic2D& other) const;
  LineEllipsoidic2D translate(const LineEllipsoidic2D& along, double s) const;
  bool isForward(const PointEllipsoidic2D& p) const;
  bool isBackward(const PointEllipsoidic2D& p) const;

private:
  PointEllipsoidic2D m_origin;
  double m_azimuth;
};

SHAPEKERNEL_EXPORT LineEllipsoidic2D makeLine(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);
SHAPEKERNEL_EXPORT LineEllipsoidic2D makeLine(const PointEllipsoidic2D& p, double azimuth);

}  // namespace ShapeKernel
}  // namespace QRN
