#pragma once
// The odometer wheel: XStep per encoder count, WheelStep a quarter of it.

#include <Managed/Object.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_Encoder : public Managed::Object {
public:
    GPR_SYSTEM_Encoder() = default;
    ~GPR_SYSTEM_Encoder() override;

    bool Bidirectional = false;
    float XStep = 0.f;
    float WheelStep = 0.f;
    float Xs = 0.f, Ys = 0.f;
    bool Clockwise = false;
};

}  // namespace RadarSetupNET
