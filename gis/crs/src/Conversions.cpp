/*
 * Converts between WGS84 longitude, latitude and height (degrees and metres) and Earth-centred
 * Cartesian coordinates, and recodes text between wide strings and UTF-8 through GDAL. Both
 * coordinate directions pass longitudes through normalizeLongitude, so they agree on one range.
 * Nothing here keeps state between calls.
 */
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>

#include <GeographicLib/Geocentric.hpp>
#include <cpl_conv.h>
#include <cpl_string.h>

#include <cmath>

namespace QRN {
namespace GeoFrame {

namespace {
constexpr double conversionsDegToRad = 0.017453292519943295;
}

// The result lies in (-180, 180], so -180 itself becomes 180; infinities and NaN come back
// unchanged.
double normalizeLongitude(double longitude)
{
  if (!std::isfinite(longitude))
    return longitude;
  // Same result as stepping by 360, without looping over huge inputs.
  if (longitude > 180.0 || longitude <= -180.0) {
    // fmod keeps the sign and leaves a value within (-360, 360), so one correction is enough: 540
    // becomes 180 and stays, -190 becomes 170.
    longitude = std::fmod(longitude, 360.0);
    if (longitude > 180.0)
      longitude -= 360.0;
    else if (longitude <= -180.0)
      longitude += 360.0;
  }
  return longitude;
}

int fromECEFToWGS84(double x, double y, double z, double& longitude, double& latitude, double& height)
{
  // On the polar axis no longitude is defined, so 0 is reported. The Earth's centre (z = 0) counts
  // as north, with a height of minus the semi-minor axis.
  if (x == 0.0 && y == 0.0) {
    longitude = 0.0;
    latitude = z < 0.0 ? -90.0 : 90.0;
    height = std::fabs(z) - WGS84SemiMinorAxis;
    return 0;
  }
  double lat = 0.0;
  double lon = 0.0;
  double h = 0.0;
  GeographicLib::Geocentric::WGS84().Reverse(x, y, z, lat, lon, h);
  longitude = normalizeLongitude(lon);
  latitude = lat;
  height = h;
  return 0;
}

int fromWGS84ToECEF(double longitude, double latitude, double height, double& x, double& y, double& z)
{
  const double lambda = normalizeLongitude(longitude) * conversionsDegToRad;
  const double phi = latitude * conversionsDegToRad;
  // Written as a negated range test so that a NaN latitude is refused too.
  if (!(phi >= -M_PI / 2.0 && phi <= M_PI / 2.0))
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::ConversionFailed);
  const double sinPhi = std::sin(phi);
  const double n = WGS84SemiMajorAxis / std::sqrt(1.0 - WGS84EccentricitySquared * sinPhi * sinPhi);
  x = (n + height) * std::cos(phi) * std::cos(lambda);
  y = (n + height) * std::cos(phi) * std::sin(lambda);
  z = (n * 0.9933056200098587 + height) * sinPhi;
  return 0;
}

// GDAL's "UCS-2" stands for its wchar_t here, which holds whole code points.
std::string toGDalFormat(const std::wstring& text)
{
  // GDAL allocates the buffer and the caller frees it, hence the copy first. A null result becomes
  // an empty string.
  char* recoded = CPLRecodeFromWChar(text.c_str(), CPL_ENC_UCS2, CPL_ENC_UTF8);
  std::string result = recoded ? recoded : "";
  VSIFree(recoded);
  return result;
}

std::wstring fromGDalFormat(const std::string& text)
{
  wchar_t* recoded = CPLRecodeToWChar(text.c_str(), CPL_ENC_UTF8, CPL_ENC_UCS2);
  std::wstring result = recoded ? recoded : L"";
  VSIFree(recoded);
  return result;
}

}  // namespace GeoFrame
}  // namespace QRN
