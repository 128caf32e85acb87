#pragma once
// The mounting of a GPS receiver on the cart. "Valid" means a GPS was
// described in the configuration file; "enabled" is never set by the reader.

#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>

namespace RadarSetup {

class RADARSETUP_EXPORT GPS {
public:
    GPS() = default;

    uint32_t type() const { return _type; }
    void setType(uint32_t type) { _type = type; }

    float xPosition() const { return _x; }
    float yPosition() const { return _y; }
    float zPosition() const { return _z; }
    void setPosition(float x, float y, float z) { _x = x; _y = y; _z = z; }

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    bool isValid() const { return _valid; }
    void setValid(bool on) { _valid = on; }

private:
    uint32_t _type = 0;
    float _x = 0.f, _y = 0.f, _z = 0.f;
    bool _enabled = false;
    bool _valid = false;
};

}  // namespace RadarSetup
