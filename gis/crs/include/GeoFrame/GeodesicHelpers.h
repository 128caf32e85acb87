#pragma once
// Geodesic problems on an ellipsoid given by its semi-major axis a (metres) and
// inverse flattening 1/f (0 for a sphere), solved by GeographicLib's Geodesic
// (accurate to about 15 nm). Used by the reference systems for bearings and
// domains. Latitudes within [-90, 90], longitudes any (degrees); azimuths come
// out in [0, 360) degrees clockwise from north. Return 0, or 8 when no engine
// can be built for the ellipsoid.

#include <GeoFrame/GeoFrameExport.h>

namespace QRN {
namespace GeoFrame {

GEOFRAME_EXPORT int geodesicDirect(double semiMajorAxis, double inverseFlattening, double lat1, double lon1,
                                   double azimuth1, double distance, double& lat2, double& lon2,
                                   double& azimuth2);

GEOFRAME_EXPORT int geodesicInverse(double semiMajorAxis, double inverseFlattening, double lat1, double lon1,
                                    double lat2, double lon2, double& distance, double& azimuth1,
                                    double& azimuth2);

// A vector (x, y) rotated counter-clockwise by `angle` radians.
GEOFRAME_EXPORT void rotatePlaneVector(double angle, double& x, double& y);

// Azimuth (degrees) brought into [0, 360); non-finite values unchanged.
GEOFRAME_EXPORT double normalizeAzimuth(double azimuth);

}  // namespace GeoFrame
}  // namespace QRN
