#pragma once
// One transmitting ("TX") or receiving ("RX") element of an antenna, its
// position relative to the antenna's centre and its orientation in degrees.

#include <Managed/Object.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <cstdint>
#include <string>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_RTX : public Managed::Object {
public:
    GPR_SYSTEM_RTX() = default;
    ~GPR_SYSTEM_RTX() override;

    std::string Type;  // "TX" or "RX"
    int32_t Id = 0;
    int32_t Freq_MHz = 0;
    float Xa = 0.f, Ya = 0.f, Za = 0.f;
    float Alpha = 0.f;  // degrees
};

}  // namespace RadarSetupNET
