#pragma once
// Geodetic/ECEF conversions on WGS84 and the recoding of text handed to GDAL.
// Angles are degrees, lengths metres; longitudes come out in (-180, 180].

#include <GeoFrame/GeoFrameExport.h>

#include <string>

namespace QRN {
namespace GeoFrame {

// WGS84 ellipsoid: semi-major axis (m), first eccentricity squared, semi-minor axis (m).
constexpr double WGS84SemiMajorAxis = 6378137.0;
constexpr double WGS84EccentricitySquared = 0.00669437999014138;
constexpr double WGS84SemiMinorAxis = 6356752.314245179;

// ECEF (x, y, z in metres) to WGS84 longitude, latitude (degrees) and ellipsoidal
// height (metres). Exact to well below a millimetre at any height: the latitude
// comes from GeographicLib's geocentric model, not from a single Bowring step.
// On the polar axis the longitude is 0 and the latitude +-90 by the sign of z;
// the centre of the earth gives latitude 90 and height minus the semi-minor axis.
// Always returns 0.
GEOFRAME_EXPORT int fromECEFToWGS84(double x, double y, double z, double& longitude, double& latitude,
                                    double& height);

// WGS84 longitude, latitude (degrees; any longitude, latitude within [-90, 90])
// and ellipsoidal height (metres) to ECEF metres. Returns 0; a latitude outside
// [-90, 90] throws GeoFrameException code 1.
GEOFRAME_EXPORT int fromWGS84ToECEF(double longitude, double latitude, double height, double& x, double& y,
                                    double& z);

// Longitude (degrees) brought into (-180, 180]; non-finite values unchanged.
GEOFRAME_EXPORT double normalizeLongitude(double longitude);

// Wide text (code points) to the UTF-8 that GDAL takes, and back, through
// GDAL's recoding. Never fail.
GEOFRAME_EXPORT std::string toGDalFormat(const std::wstring& text);
GEOFRAME_EXPORT std::wstring fromGDalFormat(const std::string& text);

}  // namespace GeoFrame
}  // namespace QRN
