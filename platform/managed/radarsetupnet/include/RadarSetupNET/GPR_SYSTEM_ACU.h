#pragma once
// One acquisition unit as the managed description holds it. Strings are
// UTF-8 here (the managed side's code-page conversion has no counterpart).

#include <Managed/Object.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <cstdint>
#include <string>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_ACU : public Managed::Object {
public:
    GPR_SYSTEM_ACU() = default;
    ~GPR_SYSTEM_ACU() override;

    int32_t Id = 0;
    std::string IPAddress;
    uint32_t portNumber = 0;
    float PRF = 0.f;
    float ADF = 0.f;
    float DDS_TxPhase = 0.f;
    float DDS_RxPhase = 0.f;
    int16_t Sync_Delay_ns = 0;  // ns
    int16_t Sos_Time = 0;
    int16_t short_UD_wait = 0;
    bool slave = false;
    uint16_t HWStacking = 0;
    bool interleaving = false;
};

}  // namespace RadarSetupNET
