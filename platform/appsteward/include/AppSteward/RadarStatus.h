#pragma once
// The radar's health as the acquisition interface reports it.

#include <map>

namespace AppSteward {

struct RadarStatus {
    // The battery of a status without a reading (volts).
    static constexpr float noBattery = 1023.0f;

    std::map<int, int> antennas;  // antenna id -> status word; non-zero: disconnected
    std::map<int, bool> acus;     // unit id -> reachable; false: the unit failed
    float battery = noBattery;    // volts
};

}  // namespace AppSteward
