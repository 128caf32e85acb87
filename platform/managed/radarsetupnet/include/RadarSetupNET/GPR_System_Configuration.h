#pragma once
// The managed description of one radar: units, antennas and channels in id
// order, the encoder and the GPS (null until assigned).
//
// DefineChannelsArray arranges the channels once the last one is in; this
// stand-in records each call with what the configuration held at that moment.
// Strings are UTF-8 here (the managed side's code-page conversion has no
// counterpart).

#include <Managed/ArrayList.h>
#include <Managed/Object.h>
#include <RadarSetupNET/GPR_SYSTEM_ACU.h>
#include <RadarSetupNET/GPR_SYSTEM_Antenna.h>
#include <RadarSetupNET/GPR_SYSTEM_Channel.h>
#include <RadarSetupNET/GPR_SYSTEM_Encoder.h>
#include <RadarSetupNET/GPR_SYSTEM_GPS.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <memory>
#include <string>
#include <vector>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_System_Configuration : public Managed::Object {
public:
    GPR_System_Configuration() = default;
    ~GPR_System_Configuration() override;

    std::string Name;
    Managed::ArrayList<GPR_SYSTEM_ACU> ACUs;
    Managed::ArrayList<GPR_SYSTEM_Antenna> Antennas;
    Managed::ArrayList<GPR_SYSTEM_Channel> Channels;
    std::shared_ptr<GPR_SYSTEM_Encoder> Encoder;
    std::shared_ptr<GPR_SYSTEM_GPS> GPS;
    bool GPSenabled = false;

    void DefineChannelsArray();

    // What the configuration held when DefineChannelsArray was called.
    struct DefineCall {
        int antennaCount;
        int channelCount;
        bool channelsCompleted;  // every channel in the list had CompleteData called once
        bool encoderAssigned;
        bool gpsAssigned;
    };
    const std::vector<DefineCall>& defineCalls() const { return _defineCalls; }

private:
    std::vector<DefineCall> _defineCalls;
};

}  // namespace RadarSetupNET
