/*
 * Solves the direct and inverse geodesic problems on an ellipsoid with GeographicLib, and adds two
 * small angle helpers. Both solvers build an engine for each call, turn its exceptions into a
 * result code and bring azimuths into the range from 0 up to but not including 360 with
 * normalizeAzimuth.
 */
#include <GeoFrame/GeodesicHelpers.h>

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <exception>

namespace QRN {
namespace GeoFrame {

namespace {
constexpr int geodesicEngineFailed = 8;
}

double normalizeAzimuth(double azimuth)
{
  // NaN and infinities pass through unchanged.
  if (!std::isfinite(azimuth))
    return azimuth;
  if (azimuth >= 360.0 || azimuth < 0.0) {
    azimuth = std::fmod(azimuth, 360.0);
    // std::fmod keeps the sign of its input: -450 gives -90, and adding 360 gives 270.
    if (azimuth < 0.0)
      azimuth += 360.0;
    // A tiny negative value such as -1e-20 rounds to exactly 360 when 360 is added, so it is
    // brought back to 0.
    if (azimuth >= 360.0)
      azimuth -= 360.0;
  }
  return azimuth;
}

int geodesicDirect(double a, double inverseFlattening, double lat1, double lon1, double azimuth1, double distance,
                   double& lat2, double& lon2, double& azimuth2)
{
  try {
    // An inverse flattening of 0 stands for a sphere, which also avoids dividing by zero.
    const GeographicLib::Geodesic engine(a, inverseFlattening == 0.0 ? 0.0 : 1.0 / inverseFlattening);
    double s12 = 0.0, m12 = 0.0, M12 = 0.0, M21 = 0.0, S12 = 0.0;
    // The false argument says that the next value is a distance and not an arc length.
    engine.GenDirect(lat1, lon1, azimuth1, false, distance,
                     GeographicLib::Geodesic::LATITUDE | GeographicLib::Geodesic::LONGITUDE |
                       GeographicLib::Geodesic::AZIMUTH | GeographicLib::Geodesic::REDUCEDLENGTH,
                     lat2, lon2, azimuth2, s12, m12, M12, M21, S12);
  } catch (const std::exception&) {
    return geodesicEngineFailed;
  }
  azimuth2 = normalizeAzimuth(azimuth2);
  return 0;
}

int geodesicInverse(double a, double inverseFlattening, double lat1, double lon1, double lat2, double lon2,
                    double& distance, double& azimuth1, double& azimuth2)
{
  try {
    const GeographicLib::Geodesic engine(a, inverseFlattening == 0.0 ? 0.0 : 1.0 / inverseFlattening);
    double m12 = 0.0, M12 = 0.0, M21 = 0.0, S12 = 0.0;
    engine.GenInverse(lat1, lon1, lat2, lon2,
                      GeographicLib::Geodesic::DISTANCE | GeographicLib::Geodesic::AZIMUTH |
                        GeographicLib::Geodesic::REDUCEDLENGTH,
                      distance, azimuth1, azimuth2, m12, M12, M21, S12);
  } catch (const std::exception&) {
    return geodesicEngineFailed;
  }
  // Both are forward azimuths along the line, so azimuth2 points onward at the second point, not
  // back to the first.
  azimuth1 = normalizeAzimuth(azimuth1);
  azimuth2 = normalizeAzimuth(azimuth2);
  return 0;
}

// Turns the vector anticlockwise by an angle in radians: (1, 0) turned by pi/2 becomes (0, 1).
// Both results are computed before x is overwritten, since ry needs the old x.
void rotatePlaneVector(double angle, double& x, double& y)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double rx = x * c - y * s;
  const double ry = y * c + x * s;
  x = rx;
  y = ry;
}

}  // namespace GeoFrame
}  // namespace QRN
