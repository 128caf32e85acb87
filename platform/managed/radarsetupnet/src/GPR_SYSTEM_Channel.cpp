/*
 * Looks up the channel's two antenna ids in the given list and logs each attempt, found or not.
 */
#include <RadarSetupNET/GPR_SYSTEM_Channel.h>

namespace RadarSetupNET {

GPR_SYSTEM_Channel::~GPR_SYSTEM_Channel() = default;

bool GPR_SYSTEM_Channel::CompleteData(const Managed::ArrayList<GPR_SYSTEM_Antenna>& antennas)
{
    bool hadGeometry = true;
    bool txFound = false;
    bool rxFound = false;
    for (const auto& antenna : antennas) {
        if (!antenna) {
            hadGeometry = false;
            continue;
        }
        // Zero or two SetGeometry calls on one antenna clear the flag for good; an empty list
        // leaves it true.
        hadGeometry = hadGeometry && antenna->geometryCalls().size() == 1;
        txFound = txFound || antenna->Id == IdAntennaTX;
        rxFound = rxFound || antenna->Id == IdAntennaRX;
    }
    _completeCalls.push_back({Id, &antennas, antennas.Count(), hadGeometry, listMemberships()});
    return txFound && rxFound;
}

}  // namespace RadarSetupNET
