#pragma once
// One acquisition channel. CompleteData completes it from the configuration's
// antenna list; this stand-in answers whether both of the channel's antennas
// are in that list and records each call with what it saw.

#include <Managed/ArrayList.h>
#include <Managed/Object.h>
#include <RadarSetupNET/GPR_SYSTEM_Antenna.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <cstdint>
#include <vector>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_Channel : public Managed::Object {
public:
    GPR_SYSTEM_Channel() = default;
    ~GPR_SYSTEM_Channel() override;

    int32_t Id = 0;
    int32_t IdACU = 0;
    int32_t EncoderStack = 0;
    int32_t NSamples = 0;
    int32_t Range_ns = 0;
    bool MasterInterleaving = false;
    bool SlaveInterleaving = false;
    bool Enabled = false;
    int32_t IdAntennaTX = 0, IdTX = 0;
    int32_t IdAntennaRX = 0, IdRX = 0;
    float XCell = 0.f;  // length of one stacked trace along the track
    float Xs = 0.f, Ys = 0.f, Zs = 0.f;

    bool CompleteData(const Managed::ArrayList<GPR_SYSTEM_Antenna>& antennas);

    // What CompleteData saw.
    struct CompleteCall {
        int32_t id;
        const Managed::ArrayList<GPR_SYSTEM_Antenna>* antennas;
        int antennaCount;
        bool antennasHadGeometry;  // every antenna in the list had SetGeometry called once
        int listMemberships;       // 0: the channel was not yet in any list
    };
    const std::vector<CompleteCall>& completeCalls() const { return _completeCalls; }

private:
    std::vector<CompleteCall> _completeCalls;
};

}  // namespace RadarSetupNET
