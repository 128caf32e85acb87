/*
 * Defines the destructor out of line, giving the class one home.
 */
#include <RadarSetupNET/GPR_SYSTEM_RTX.h>

namespace RadarSetupNET {

GPR_SYSTEM_RTX::~GPR_SYSTEM_RTX() = default;

}  // namespace RadarSetupNET
