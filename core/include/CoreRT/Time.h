#pragma once
// Time units; base unit seconds. Time units belong to neither measurement
// system (Other).
//
//   nanoseconds "ns" 1e-9 s, milliseconds "ms" 0.001 s,
//   seconds '"' 1 s, minutes '\'' 60 s, hours "h" 3600 s

#include <CoreRT/Unit.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT Time : public Unit {
public:
    static Time nanoseconds();
    static Time milliseconds();
    static Time seconds();
    static Time minutes();
    static Time hours();

    static Time baseUnits();  // seconds()

    // All times in the order above; a new vector on every call.
    static std::vector<Time> all();

    // Exact name match in all(); baseUnits() when none.
    static Time byName(const std::string& name);

private:
    Time(const std::string& name, const std::string& symbol, double factor);
};

}  // namespace CoreRT
