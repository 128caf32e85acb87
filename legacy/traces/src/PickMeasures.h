#pragma once
// Measurements at a point of the file open for trace access: the ground
// attenuation below the surface, the strongest diffraction hyperbola
// through a picked point (its velocity, and the pick moved onto the
// strongest nearby sample) and the hyperbola energy at a point. Traces
// outside the file read as zeros; hyperbolas are cut at the 129-trace
// panel and at the end of the trace.
#include <cstdint>

namespace TraceMath {

// result is left unchanged when either power sum is zero.
void GroundExtimSteps(int32_t first, int32_t last, float& result);
void ComputeMaxPowerSteps(float& x, float& t, float& power, float& velocity, int32_t& count);
void ComputeEnergySteps(float position, float time, float& energy);

}  // namespace TraceMath
