#include <CoreRT/UtmProjection.h>

#include <stdexcept>
#include <string>

namespace CoreRT {

namespace {

std::string utmName(int zone, bool north) { return "UTM Zone " + std::to_string(zone) + (north ? "N" : "S"); }

uint32_t checkedUtmCode(uint32_t epsgCode)
{
    if (!UtmProjection::isUtmCode(epsgCode))
        throw std::invalid_argument("EPSG " + std::to_string(epsgCode) + " is not a UTM zone");
    return epsgCode;
}

}  // namespace

UtmProjection::UtmProjection(int zone, bool north)
    : Projection(static_cast<uint32_t>((north ? 32600 : 32700) + zone), utmName(zone, north))
{
}

UtmProjection::UtmProjection(uint32_t epsgCode)
    : Projection(checkedUtmCode(epsgCode), utmName(zoneOf(epsgCode), isNorth(epsgCode)))
{
}

int UtmProjection::zone() const { return zoneOf(EPSGCode()); }

bool UtmProjection::northHemisphere() const { return isNorth(EPSGCode()); }

// A copy keeps the code as it stands, also one made from a zone.
Projection* UtmProjection::clone() const { return new UtmProjection(*this); }

int UtmProjection::zoneOf(uint32_t epsgCode)
{
    return epsgCode < 32701 ? static_cast<int>(epsgCode) - 32600 : static_cast<int>(epsgCode) - 32700;
}

bool UtmProjection::isNorth(uint32_t epsgCode) { return epsgCode < 32700; }

bool UtmProjection::isUtmCode(uint32_t epsgCode)
{
    return (epsgCode >= 32601 && epsgCode <= 32660) || (epsgCode >= 32700 && epsgCode <= 32760);
}

}  // namespace CoreRT
