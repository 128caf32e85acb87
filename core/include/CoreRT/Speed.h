#pragma once
// Speed units; base unit metres per second. A speed's factor is the factor
// of its distance unit divided by the factor of its time unit.
//
//   metersPerSeconds    "m/s"  "MetersPerSeconds"      1 m/s        Metric
//   kilometersPerHours  "km/h" "KilometersPerSeconds"  1000/3600    Metric
//   milesPerHours       "mph"  "MilesPerHour"          1609.344/3600 Imperial
//
// The names are what the settings store keeps, including the historical
// "KilometersPerSeconds" for km/h.

#include <CoreRT/Distance.h>
#include <CoreRT/Time.h>
#include <CoreRT/Unit.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT Speed : public Unit {
public:
    static Speed metersPerSeconds();
    static Speed kilometersPerHours();
    static Speed milesPerHours();

    static Speed baseUnits();  // metersPerSeconds()

    // All speeds in the order above; a new vector on every call.
    static std::vector<Speed> all();

    // Exact name match in all(); baseUnits() when none (a symbol such as
    // "km/h" is not a name).
    static Speed byName(const std::string& name);

private:
    Speed(const std::string& name, const std::string& symbol, const Distance& distance, const Time& time,
          const System& system);
};

}  // namespace CoreRT
