#pragma once
// Length units; base unit metres. Horizontal distances and depths are each
// shown in a Distance chosen in the locale settings.
//
//   centimeters "cm" 0.01 m, meters "m" 1 m, kilometers "km" 1000 m  (Metric)
//   inches "in" 0.0254 m, feet "ft" 0.3048 m, yards "yd" 0.9144 m,
//   miles "mi" 1609.344 m                                           (Imperial)

#include <CoreRT/Unit.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT Distance : public Unit {
public:
    static Distance centimeters();
    static Distance meters();
    static Distance kilometers();
    static Distance inches();
    static Distance feet();
    static Distance yards();
    static Distance miles();

    static Distance baseUnits();  // meters()

    // All lengths in the order above; a new vector on every call.
    static std::vector<Distance> all();

    // The first unit of all() whose name equals `name` exactly
    // (case-sensitive); baseUnits() when none does, the empty name included.
    static Distance byName(const std::string& name);

private:
    Distance(const std::string& name, const std::string& symbol, double factor, const System& system);
};

}  // namespace CoreRT
