#pragma once
// The radar's health as the acquisition interface reports it.

#include <map>

namespace AppSteward {

struct RadarStatus {
    std::map<int, int> antennas;  // antenna id -> status word; non-zero: disconnected
    std::map<int, bool> acus;     // unit id -> reachable; false: the unit failed
    float battery = 1023.0f;      // volts; 1023 stands for no reading
};

}  // namespace AppSteward
