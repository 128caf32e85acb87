/*
 * Reads the locale settings anew on each call, so a changed unit shows at once.
 */
#include "DisplayUnits.h"

namespace CoreRT {

Distance displayDepthUnits() { return currentLocaleSettings().depthUnits(); }

Speed displaySpeedUnits() { return currentLocaleSettings().speedUnits(); }

}  // namespace CoreRT
