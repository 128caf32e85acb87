/*
 * Angle and trigonometry helpers for the engine's geodesic formulas. The four range wrappers share
 * wrapToRange, which leaves a value at either bound alone, so 0 and 360 degrees both survive.
 * Latitude checks throw OutofRange instead of wrapping, while the inverse sine and cosine clamp
 * arguments that rounding pushed past 1 or -1.
 */
#include <ShapeKernel/EllipsoidicEngine.h>

#include <ShapeKernel/GeometricException.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

double wrapToRange(double x, double lo, double hi)
{
  const double period = hi - lo;
  if (lo <= x && x <= hi)
    return x;
  if (x > hi && x - period <= hi)
    return x - period;
  if (x < lo && x + period >= lo)
    return x + period;
  // Reached when one period is not enough: wrapTo360(-400) gets -40 from fmod and returns 320.
  const double y = lo + std::fmod(x - lo, period);
  return y < lo ? y + period : y;
}

double wrapTo180(double degrees)
{
  return wrapToRange(degrees, -180.0, 180.0);
}

double wrapTo360(double degrees)
{
  return wrapToRange(degrees, 0.0, 360.0);
}

double wrapToPi(double radians)
{
  return wrapToRange(radians, -M_PI, M_PI);
}

double wrapTo2Pi(double radians)
{
  return wrapToRange(radians, 0.0, 2.0 * M_PI);
}

// Smallest angle between two directions, in [0, pi]: 350 and 10 degrees, given in radians, are 20
// degrees apart.
double angleDifference(double a, double b)
{
  double c = wrapTo2Pi(std::fabs(a - b));
  if (c > M_PI)
    c = 2.0 * M_PI - c;
  return c;
}

double checkLatitude(double latitude)
{
  if (latitude > 90.0 || latitude < -90.0)
    throw QRN::EXCEPTION::OutofRange();
  return latitude;
}

double checkLatitudeRad(double latitude)
{
  if (latitude > M_PI / 2.0 || latitude < -M_PI / 2.0)
    throw QRN::EXCEPTION::OutofRange();
  return latitude;
}

double safeAsin(double x)
{
  if (x >= 1.0)
    return M_PI / 2.0;
  if (x <= -1.0)
    return -M_PI / 2.0;
  return std::asin(x);
}

double safeAcos(double x)
{
  if (x >= 1.0)
    return 0.0;
  if (x <= -1.0)
    return M_PI;
  return std::acos(x);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
