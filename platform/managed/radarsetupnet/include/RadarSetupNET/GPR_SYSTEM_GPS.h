#pragma once
// The GPS receiver's type and mounting position.

#include <Managed/Object.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <cstdint>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_GPS : public Managed::Object {
public:
    GPR_SYSTEM_GPS() = default;
    ~GPR_SYSTEM_GPS() override;

    int32_t Type = 0;
    float Xs = 0.f, Ys = 0.f, Zs = 0.f;
};

}  // namespace RadarSetupNET
