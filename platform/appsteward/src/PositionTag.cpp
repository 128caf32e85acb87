#include <AppSteward/PositionTag.h>

namespace AppSteward {

PositionTag::PositionTag(const DataManager::Position<double>& position, int utmZone, bool northernHemisphere)
    : _valid(true), _position(position), _zone(utmZone), _north(northernHemisphere)
{
}

PositionTag::PositionTag(const DataManager::Position<double>& position, int utmZone, bool northernHemisphere,
                         const GPSQuality& quality, double utcSeconds)
    : _valid(true), _position(position), _zone(utmZone), _north(northernHemisphere), _quality(quality),
      _utcSeconds(utcSeconds)
{
}

}  // namespace AppSteward
