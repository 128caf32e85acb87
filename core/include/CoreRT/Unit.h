#pragma once
// A unit of measurement: a symbol shown next to numbers, a name that the
// settings store keeps, a factor to the kind's base unit and the measurement
// system it belongs to.
//
// Quantities are computed and stored in base units (metres, seconds, metres
// per second). A value v given in unit A is v * A.factor base units; shown in
// unit B it is A.asBaseUnits(v) / B.asBaseUnits(1.0).
// Units exist through the named constructors of Distance, Time and Speed;
// the default unit ("u", "Units", factor 1, Other) stands for "no unit".

#include <CoreRT/CoreExport.h>

#include <string>

namespace CoreRT {

class CORE_EXPORT Unit {
public:
    enum System : int { Metric = 0, Imperial = 1, Other = 2 };

    Unit();
    Unit(const Unit&) = default;
    Unit& operator=(const Unit&) = default;

    std::string symbol() const { return _symbol; }
    std::string name() const { return _name; }
    System system() const { return _system; }

    bool isMetricUnit() const { return _system == Metric; }
    bool isImperialUnit() const { return _system == Imperial; }

    // value * factor: the value in the kind's base unit.
    double asBaseUnits(double value) const { return value * _factor; }

    // Same symbol (exact, case-sensitive); name, factor and system are not
    // compared.
    bool equals(const Unit& other) const { return _symbol == other._symbol; }

protected:
    // Name first, then symbol.
    Unit(const std::string& name, const std::string& symbol, double factor, const System& system);

    std::string _symbol;
    std::string _name;
    double _factor;
    System _system;
};

}  // namespace CoreRT
