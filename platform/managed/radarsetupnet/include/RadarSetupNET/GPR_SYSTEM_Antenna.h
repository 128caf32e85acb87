#pragma once
// One antenna with its element lists. SetGeometry derives the antenna's
// geometry once its fields and elements are filled; this stand-in derives
// nothing and records each call with what the antenna held at that moment.

#include <Managed/ArrayList.h>
#include <Managed/Object.h>
#include <RadarSetupNET/GPR_SYSTEM_RTX.h>
#include <RadarSetupNET/RadarSetupNETExport.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RadarSetupNET {

class RADARSETUPNET_EXPORT GPR_SYSTEM_Antenna : public Managed::Object {
public:
    GPR_SYSTEM_Antenna() = default;
    ~GPR_SYSTEM_Antenna() override;

    std::string Type;
    int32_t Id = 0;
    int32_t IdACU = 0;
    int32_t mux_type = 0;
    float Orientation = 0.f;  // degrees
    float Xs = 0.f, Ys = 0.f, Zs = 0.f;
    float Width = 0.f;
    float Length = 0.f;
    Managed::ArrayList<GPR_SYSTEM_RTX> MyTx;
    Managed::ArrayList<GPR_SYSTEM_RTX> MyRx;

    void SetGeometry();

    // What the antenna held when SetGeometry was called.
    struct GeometryCall {
        int32_t id;
        int txCount;
        int rxCount;
        int listMemberships;  // 0: not yet in any list
    };
    const std::vector<GeometryCall>& geometryCalls() const { return _geometryCalls; }

private:
    std::vector<GeometryCall> _geometryCalls;
};

}  // namespace RadarSetupNET
