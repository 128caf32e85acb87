/*
 * Wraps GeographicLib's forward projection and turns its exceptions into a false result.
 */
#include <SerialCommunication/UTMConverter.h>

#include <GeographicLib/UTMUPS.hpp>

#include <cmath>

namespace SerialCommunication {

bool UTMConverter::fromLonLatWGS84(double longitude, double latitude, double /*height*/, int& zone,
                                   bool& northernHemisphere, double& easting, double& northing)
{
    if (!std::isfinite(longitude) || !std::isfinite(latitude) || latitude < -90.0 || latitude > 90.0)
        return false;
    try {
        int z = 0;
        bool north = true;
        double x = 0.0, y = 0.0;
        // Forward takes the latitude first. Longitude 11.5 and latitude 48.1 give zone 32, north.
        // It writes to locals because it may throw, and the caller's outputs must then stay
        // unchanged.
        GeographicLib::UTMUPS::Forward(latitude, longitude, z, north, x, y);
        zone = z;
        northernHemisphere = north;
        easting = x;
        northing = y;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace SerialCommunication
