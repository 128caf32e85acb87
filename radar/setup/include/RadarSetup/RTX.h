#pragma once
// One transmitting or receiving element of an antenna.
//
// Positions are relative to the antenna's centre, in the configuration's
// length unit; the orientation is in degrees (90 or more is vertical
// polarisation, VV). The element id counts from 1 within its group (TX or
// RX); -1 marks "no such element".

#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>

namespace RadarSetup {

class RADARSETUP_EXPORT RTX {
public:
    explicit RTX(int32_t id = -1);

    int32_t id() const { return _id; }

    uint32_t frequency() const { return _frequency; }  // MHz
    void setFrequency(uint32_t mhz) { _frequency = mhz; }

    float xPos() const { return _x; }
    float yPos() const { return _y; }
    float zPos() const { return _z; }
    void setPosition(float x, float y, float z);

    float orientation() const { return _orientation; }  // degrees
    void setOrientation(float degrees) { _orientation = degrees; }

private:
    uint32_t _frequency = 0;
    int32_t _id;
    float _x = 0.f, _y = 0.f, _z = 0.f;
    float _orientation = 0.f;
};

}  // namespace RadarSetup
