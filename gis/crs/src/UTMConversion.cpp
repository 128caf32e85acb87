/*
 * Converts geographic coordinates in radians to a UTM zone, hemisphere, easting and northing.
 * convert() checks the ranges, derives the zone from the longitude, applies the northern
 * exceptions and the forced zone, and then projects with GeographicLib. Errors are bits that can
 * be combined. getUTMZone wraps it for degrees and keeps just the zone and the hemisphere.
 */
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/ProjectionKinds.h>

#include <GeographicLib/TransverseMercator.hpp>

#include <cmath>

namespace QRN {
namespace GeoFrame {

namespace {
constexpr double utmPi = 3.14159265358979323846;
constexpr double utmRadToDeg = 57.29577951308232;
}  // namespace

UTMConversion::UTMConversion() : semiMajorAxis(6378137.0), flattening(0.0033528106647474805), forcedZone(0) {}

int UTMConversion::setParameters(double a, double f, int zone)
{
  int errors = 0;
  if (!(a > 0.0))
    errors |= BadSemiMajorAxis;
  // A flattening of zero, a sphere, becomes 0 here, which avoids the division and fails the range
  // check.
  const double inverse = f == 0.0 ? 0.0 : 1.0 / f;
  if (!(inverse >= 250.0 && inverse <= 350.0))
    errors |= BadInverseFlattening;
  if (zone < 0 || zone > 60)
    errors |= BadForcedZone;
  // The three values are stored together or not at all, so a bad call keeps the previous ellipsoid
  // and zone.
  if (errors == 0) {
    semiMajorAxis = a;
    flattening = f;
    forcedZone = zone;
  }
  return errors;
}

int UTMConversion::convert(double latitude, double longitude, int& zone, char& hemisphere, double& easting,
                           double& northing) const
{
  int errors = 0;
  if (!(latitude >= -1.4049900478554351 && latitude <= 1.4748032179352084))
    errors |= LatitudeOutOfRange;
  if (!(longitude >= -utmPi && longitude <= 2.0 * utmPi))
    errors |= LongitudeOutOfRange;
  if (errors)
    return errors;

  // A latitude a hair below zero counts as the equator, so rounding noise does not switch the
  // result to the southern hemisphere.
  if (latitude > -1e-9 && latitude < 0.0)
    latitude = 0.0;
  if (longitude < 0.0)
    longitude += 2.0 * utmPi + 1e-10;

  const int latDeg = static_cast<int>(latitude * utmRadToDeg);
  const int lonDeg = static_cast<int>(longitude * utmRadToDeg);
  // Longitude 3 degrees gives 31 + 0.5, zone 31; 183 degrees, that is -177, gives 30.5 - 29 = 1.5,
  // zone 1. Just below 180 degrees rounding can reach 61, which wraps to 1 below.
  int z = longitude < utmPi ? static_cast<int>(31.0 + longitude * utmRadToDeg / 6.0)
                            : static_cast<int>(longitude * utmRadToDeg / 6.0 - 29.0);
  if (z > 60)
    z = 1;
  // From 56 up to 64 degrees north zone 32 is widened to the west: 5 degrees east would be zone 31
  // but becomes 32.
  if (latDeg > 55 && latDeg < 64) {
    if (lonDeg >= 0 && lonDeg < 3)
      z = 31;
    else if (lonDeg >= 3 && lonDeg < 12)
      z = 32;
  }
  // From 72 degrees north zones 32, 34 and 36 are not used: 10 degrees east gives 33 instead of
  // 32.
  if (latDeg > 71) {
    if (lonDeg >= 0 && lonDeg < 9)
      z = 31;
    else if (lonDeg >= 9 && lonDeg < 21)
      z = 33;
    else if (lonDeg >= 21 && lonDeg < 33)
      z = 35;
    else if (lonDeg >= 33 && lonDeg < 42)
      z = 37;
  }
  if (forcedZone) {
    // Zones 1 and 60 are neighbours across the 180 degree meridian, which the numeric distance
    // below would not show.
    if ((z == 1 && forcedZone == 60) || (z == 60 && forcedZone == 1)) {
      z = forcedZone;
    } else {
      // Where the even zones are left out, the next zone in use is two numbers away.
      const int reach = (latDeg > 71 && lonDeg >= 0 && lonDeg < 42) ? 2 : 1;
      if (forcedZone >= z - reach && forcedZone <= z + reach)
        z = forcedZone;
      else
        return BadForcedZone;
    }
  }

  // The meridian is given in the 0 to 360 form of the shifted longitude: zone 31 gives 3, zone 30
  // gives 357.
  const double centralMeridian = z >= 31 ? 6.0 * z - 183.0 : 6.0 * z + 177.0;
  const bool south = latitude < 0.0;
  // The difference to the central meridian is reduced into (-180, 180]: the
  // shifted longitude of step two would otherwise be ~360 degrees away.
  const double difference = normalizeLongitude(longitude * utmRadToDeg - centralMeridian);
  const GeographicLib::TransverseMercator projection(semiMajorAxis, flattening, 0.9996);
  double x = 0.0;
  double y = 0.0;
  projection.Forward(0.0, latitude * utmRadToDeg, difference, x, y);
  zone = z;
  hemisphere = south ? 'S' : 'N';
  easting = x + 500000.0;
  northing = y + (south ? 10000000.0 : 0.0);
  if (easting < 100000.0 || easting > 900000.0)
    errors |= EastingOutOfRange;
  if (northing < 0.0 || northing > 10000000.0)
    errors |= NorthingOutOfRange;
  return errors;
}

int getUTMZone(double longitude, double latitude, int& zone, bool& north)
{
  // A conversion of its own with WGS84 and no forced zone: nothing shared.
  const UTMConversion conversion;
  char hemisphere = 'N';
  double easting = 0.0;
  double northing = 0.0;
  const int errors = conversion.convert(latitude * 0.017453292519943295,
                                        normalizeLongitude(longitude) * 0.017453292519943295, zone, hemisphere,
                                        easting, northing);
  // Easting and northing range errors are ignored, since zone and hemisphere are already set by
  // then.
  if (errors & (UTMConversion::LatitudeOutOfRange | UTMConversion::LongitudeOutOfRange | UTMConversion::BadForcedZone))
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::ConversionFailed);
  north = hemisphere == 'N';
  return 0;
}

}  // namespace GeoFrame
}  // namespace QRN
