#include <CoreRT/UtmProjection.h>

#include <string>

namespace CoreRT {

namespace {

std::string utmName(int zone, bool north) { return "UTM Zone " + std::to_string(zone) + (north ? "N" : "S"); }

}  // namespace

UtmProjection::UtmProjection(int zone, bool north)
    : Projection(static_cast<uint32_t>((north ? 32600 : 32700) + zone), utmName(zone, north))
{
}

UtmProjection::UtmProjection(uint32_t epsgCode) : Projection(epsgCode, utmName(zoneOf(epsgCode), isNorth(epsgCode))) {}

int UtmProjection::zone() const { return zoneOf(EPSGCode()); }

bool UtmProjection::northHemisphere() const { return isNorth(EPSGCode()); }

Projection* UtmProjection::clone() const { return new UtmProjection(EPSGCode()); }

int UtmProjection::zoneOf(uint32_t epsgCode)
{
    return epsgCode < 32701 ? static_cast<int>(epsgCode) - 32600 : static_cast<int>(epsgCode) - 32700;
}

bool UtmProjection::isNorth(uint32_t epsgCode) { return epsgCode < 32700; }

}  // namespace CoreRT
