/*
 * Defines the destructor out of line, giving the class one home.
 */
#include <RadarSetupNET/GPR_SYSTEM_ACU.h>

namespace RadarSetupNET {

GPR_SYSTEM_ACU::~GPR_SYSTEM_ACU() = default;

}  // namespace RadarSetupNET
