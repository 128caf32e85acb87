#pragma once
// Turns positions of the radar data (distance along a swath, lateral offset,
// sweep numbers) into map coordinates and swath extents by asking the
// processing engine. Holds the engine's interface without owning it; without
// one every operation answers false and leaves its outputs unchanged.

#include <CoreRT/CoreExport.h>

namespace AppSteward {
class ApplicationInterface;
}

namespace CoreRT {

class CORE_EXPORT CoordinateConverter {
public:
    explicit CoordinateConverter(AppSteward::ApplicationInterface* engine = nullptr) : _engine(engine) {}
    CoordinateConverter(const CoordinateConverter&) = default;
    CoordinateConverter& operator=(const CoordinateConverter&) = default;
    ~CoordinateConverter() = default;

    // x along the swath and y the lateral offset (metres), handed to the
    // engine in single precision; easting and northing in metres.
    bool getUTMCoords(double x, double y, double& easting, double& northing) const;
    bool getMaxX(int swath, float& maxX) const;
    // The position along the swath of a sweep; the engine reads the first
    // argument as the channel whose sweeps are counted.
    bool getXFromSweep(int swath, int sweep, float& x) const;

private:
    AppSteward::ApplicationInterface* _engine;
};

}  // namespace CoreRT
