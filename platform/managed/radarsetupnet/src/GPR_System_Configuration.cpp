/*
 * Logs each DefineChannelsArray call, judging the channels by their own CompleteData records.
 */
#include <RadarSetupNET/GPR_System_Configuration.h>

namespace RadarSetupNET {

GPR_System_Configuration::~GPR_System_Configuration() = default;

void GPR_System_Configuration::DefineChannelsArray()
{
    // Stays true for an empty list; a null channel makes it false.
    bool completed = true;
    for (const auto& channel : Channels)
        completed = completed && channel && channel->completeCalls().size() == 1;
    _defineCalls.push_back({Antennas.Count(), Channels.Count(), completed, Encoder != nullptr, GPS != nullptr});
}

}  // namespace RadarSetupNET
