/*
 * Defines the destructor out of line, giving the class one home.
 */
#include <RadarSetupNET/GPR_SYSTEM_GPS.h>

namespace RadarSetupNET {

GPR_SYSTEM_GPS::~GPR_SYSTEM_GPS() = default;

}  // namespace RadarSetupNET
