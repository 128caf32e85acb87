#pragma once
// One antenna: a housing with TX and RX elements, driven by one unit.
//
// Position of the centre on the cart and size in the configuration's length
// unit; x along the direction of travel, y across, z up. The orientation is
// the rotation about z in degrees. Width is the extent across the direction
// of travel (along y before rotation), height the extent along it.

#include <RadarSetup/RTX.h>
#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RadarSetup {

class RADARSETUP_EXPORT Antenna {
public:
    explicit Antenna(uint32_t id = static_cast<uint32_t>(-1));

    uint32_t id() const { return _id; }

    std::string type() const { return _type; }
    void setType(const std::string& type) { _type = type; }

    uint32_t acuID() const { return _acuID; }
    void setACU(uint32_t acuId) { _acuID = acuId; }

    float orientation() const { return _orientation; }
    void setOrientation(float degrees) { _orientation = degrees; }

    float xPosition() const { return _x; }
    float yPosition() const { return _y; }
    float zPosition() const { return _z; }
    void setPosition(float x, float y, float z);

    // Stored signed, handed out unsigned as the multiplexer code.
    uint32_t muxType() const { return static_cast<uint32_t>(_muxType); }
    void setMuxType(int32_t type) { _muxType = type; }

    // Elements in id order. The setters replace all elements; a later element
    // replaces an earlier one with the same id.
    std::vector<RTX> txs() const;
    std::vector<RTX> rxs() const;
    void setTXs(const std::vector<RTX>& elements);
    void setRXs(const std::vector<RTX>& elements);

    // A copy of the element, or an RTX with id -1 when there is none.
    RTX tx(uint32_t id) const;
    RTX rx(uint32_t id) const;

    float width() const { return _width; }
    float height() const { return _height; }
    void setSize(float width, float height);

private:
    uint32_t _id;
    std::string _type;
    uint32_t _acuID = 0;
    float _orientation = 0.f;
    float _x = 0.f, _y = 0.f, _z = 0.f;
    int32_t _muxType = 0;
    std::map<uint32_t, RTX> _txs;
    std::map<uint32_t, RTX> _rxs;
    float _width = 0.f;
    float _height = 0.f;
};

}  // namespace RadarSetup
