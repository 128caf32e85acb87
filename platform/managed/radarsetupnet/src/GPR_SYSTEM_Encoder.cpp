/*
 * Defines the destructor out of line, giving the class one home.
 */
#include <RadarSetupNET/GPR_SYSTEM_Encoder.h>

namespace RadarSetupNET {

GPR_SYSTEM_Encoder::~GPR_SYSTEM_Encoder() = default;

}  // namespace RadarSetupNET
