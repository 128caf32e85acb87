#pragma once
#include <cstdint>
#include <string>

namespace DataMill {

// The 20 header values of a DT file.
struct DtHeaderValues {
    int32_t nTraces;
    int32_t nSamples;
    float txC1, txC2, rxC1, rxC2;
    float frequency;  // MHz
    float txAngle, rxAngle;
    float tCoord, lCoord;
    float xOffset;
    float soilTime;
    int32_t swath;
    int32_t scan;
    int32_t antenna;
    float propVel;
    float spacing;
    float timeCell;
    float adOffset;
};

}  // namespace DataMill
