#pragma once
// A length together with the distance unit it is expressed in.

#include <CoreRT/Distance.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT DistanceValue {
public:
    DistanceValue(double value, const Distance& unit) : _value(value), _unit(unit) {}

    double value() const { return _value; }
    const Distance& unit() const { return _unit; }

    // value x own factor / target factor, in the target unit.
    DistanceValue convertTo(const Distance& target) const;

private:
    double _value;
    Distance _unit;
};

}  // namespace CoreRT
