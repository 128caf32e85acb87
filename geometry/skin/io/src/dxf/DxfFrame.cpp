// DXF's arbitrary axis rule and the ellipse parameter conversions.

#include <SkinForge/DxfFrame.h>

#include <cmath>

// Builds an orthonormal frame from a direction, the default matrix standing in for a near-zero or
// non-finite one, and converts ellipse angles both ways without losing whole turns.
QRNMatrix3D arbitraryAxisFrame(const QRNReal3D& direction)
{
  const double length = direction.norm();
  if (!std::isfinite(length) || length <= 1e-16)
    return QRNMatrix3D();
  const QRNReal3D n(direction.x / length, direction.y / length, direction.z / length);
  const double limit = 1.0 / 64.0;
  QRNReal3D x = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? QRNReal3D(0, 1, 0).cross(n)
                                                                    : QRNReal3D(0, 0, 1).cross(n);
  x = x.versor();
  const QRNReal3D y = n.cross(x).versor();
  return QRNMatrix3D(x, y, n);
}

namespace {

// The angle into (-π, π].
double wrappedAngle(double angle)
{
  // 3π/2 becomes -π/2, while -π becomes π.
  const double pi = 3.141592653589793;
  return angle - 2.0 * pi * std::ceil((angle - pi) / (2.0 * pi));
}

}  // namespace

double eccentricFromPolar(double theta, double a, double b)
{
  // Adding only the wrapped difference keeps the result within half a turn of theta, so sweeps
  // over several quadrants survive.
  return theta + wrappedAngle(std::atan2(a * std::sin(theta), b * std::cos(theta)) - theta);
}

double polarFromEccentric(double t, double a, double b)
{
  return t + wrappedAngle(std::atan2(b * std::sin(t), a * std::cos(t)) - t);
}
