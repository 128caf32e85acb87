/*
 * Converts through base units: 1 km in feet is 1000 / 0.3048, about 3280.84.
 */
#include <CoreRT/DistanceValue.h>

namespace CoreRT {

DistanceValue DistanceValue::convertTo(const Distance& target) const
{
    return DistanceValue(_unit.asBaseUnits(_value) / target.asBaseUnits(1.0), target);
}

}  // namespace CoreRT
