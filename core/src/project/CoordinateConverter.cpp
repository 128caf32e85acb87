#include <CoreRT/CoordinateConverter.h>

#include <AppSteward/ApplicationInterface.h>

namespace CoreRT {

bool CoordinateConverter::getUTMCoords(double x, double y, double& easting, double& northing) const
{
    return _engine && _engine->processing_getUTMCoords(static_cast<float>(x), static_cast<float>(y), easting, northing);
}

bool CoordinateConverter::getMaxX(int swath, float& maxX) const
{
    return _engine && _engine->processing_getMaxX(swath, maxX);
}

bool CoordinateConverter::getXFromSweep(int swath, int sweep, float& x) const
{
    return _engine && _engine->processing_getXFromSweep(swath, sweep, x);
}

}  // namespace CoreRT
