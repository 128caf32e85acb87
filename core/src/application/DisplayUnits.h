#pragma once
// The user's display units, as the widgets read them: from the application
// object's locale settings, or the defaults (metres, metres per second)
// while no application object exists. Conversions go through the base units:
// v in unit A is A.asBaseUnits(v) / B.asBaseUnits(1) in unit B.

#include <CoreRT/Distance.h>
#include <CoreRT/Speed.h>
#include <CoreRT/Unit.h>

namespace CoreRT {

Distance displayDepthUnits();
Speed displaySpeedUnits();

// `value` given in `from`, expressed in `to`.
inline double convertUnits(double value, const Unit& from, const Unit& to)
{
    return from.asBaseUnits(value) / to.asBaseUnits(1.0);
}

}  // namespace CoreRT
