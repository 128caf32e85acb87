#pragma once
// One position: UTM easting, northing and height (metres) with its zone and
// hemisphere, or, for a position of a local frame, zone 0. Invalid by
// default.

#include <AppSteward/AppStewardExport.h>

#include <DataManager/Position.h>

#include <cstdint>

namespace AppSteward {

class APPSTEWARD_EXPORT PositionTag {
public:
    struct GPSQuality {
        double hdop = 0.0;
        int32_t satellites = 0;
        int fixQuality = 0;  // the GGA quality code; 0 for local positions
    };

    PositionTag() = default;
    PositionTag(const DataManager::Position<double>& position, int utmZone, bool northernHemisphere);
    PositionTag(const DataManager::Position<double>& position, int utmZone, bool northernHemisphere,
                const GPSQuality& quality, double utcSeconds);

    bool isValid() const { return _valid; }
    int utmZone() const { return _zone; }
    bool northernHemisphere() const { return _north; }
    const DataManager::Position<double>& pos() const { return _position; }
    GPSQuality quality() const { return _quality; }
    double utcSeconds() const { return _utcSeconds; }

private:
    bool _valid = false;
    DataManager::Position<double> _position;
    int _zone = 0;
    bool _north = true;
    GPSQuality _quality;
    double _utcSeconds = 0.0;
};

}  // namespace AppSteward
