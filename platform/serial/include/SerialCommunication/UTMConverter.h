#pragma once
// WGS 84 geographic coordinates to UTM, through GeographicLib's UTMUPS in
// the standard zone: zones 1 to 60 between 80 S and 84 N (with the Norway
// and Svalbard exceptions); zone 0 stands for the polar UPS projection.

#include <SerialCommunication/SerialExport.h>

namespace SerialCommunication {

class SERIAL_EXPORT UTMConverter {
public:
    // Longitude and latitude in degrees; the height is accepted for the
    // callers' convenience and does not change the plane coordinates.
    // False, outputs untouched, for a latitude outside [-90, 90] or a value
    // that is not finite.
    static bool fromLonLatWGS84(double longitude, double latitude, double height, int& zone,
                                bool& northernHemisphere, double& easting, double& northing);

private:
    UTMConverter() = delete;
};

}  // namespace SerialCommunication
