/*
 * Measures a turn about an axis in radians: straight on gives pi, a quarter turn counter-clockwise
 * pi/2, clockwise 3pi/2.
 */
#include <SkinForge/OrientedAngle.h>

#include <cmath>

double orientedAngle(const QRNReal3D& axis, const QRNReal3D& from, const QRNReal3D& to)
{
  double theta = 0.0;
  const double lengths = from.norm() * to.norm();
  if (lengths >= 1e-16) {
    const double c = from.dot(to) / lengths;
    theta = c >= 1.0 ? 0.0 : (c <= -1.0 ? M_PI : std::acos(c));
  }
  return axis.dot(from.cross(to)) > 0.0 ? M_PI - theta : M_PI + theta;
}
