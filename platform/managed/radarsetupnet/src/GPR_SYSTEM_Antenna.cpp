/*
 * Each SetGeometry call appends one entry, and GPR_SYSTEM_Channel::CompleteData later checks for
 * exactly one.
 */
#include <RadarSetupNET/GPR_SYSTEM_Antenna.h>

namespace RadarSetupNET {

GPR_SYSTEM_Antenna::~GPR_SYSTEM_Antenna() = default;

void GPR_SYSTEM_Antenna::SetGeometry()
{
    _geometryCalls.push_back({Id, MyTx.Count(), MyRx.Count(), listMemberships()});
}

}  // namespace RadarSetupNET
