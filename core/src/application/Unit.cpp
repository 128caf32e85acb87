/*
 * Defines the units of length, time and speed, each with a name, a symbol and a factor to its base
 * unit: metre, second, metre per second. Speeds derive their factor from a distance and a time.
 * The names also serve as keys, since LocaleSettings saves them and byName finds the unit again,
 * so renaming a unit makes saved settings fall back to the base unit.
 */
#include <CoreRT/Distance.h>
#include <CoreRT/Speed.h>
#include <CoreRT/Time.h>
#include <CoreRT/Unit.h>

namespace CoreRT {

namespace {

// Compares names exactly, letter case included, and returns a copy of the first match.
template <typename Kind>
Kind findByName(const std::vector<Kind>& units, const std::string& name, const Kind& fallback)
{
    for (const Kind& unit : units)
        if (unit.name() == name)
            return unit;
    return fallback;
}

}  // namespace

// Factor 1 makes a default unit leave values unchanged.
Unit::Unit() : _symbol("u"), _name("Units"), _factor(1.0), _system(Other) {}

Unit::Unit(const std::string& name, const std::string& symbol, double factor, const System& system)
    : _symbol(symbol), _name(name), _factor(factor), _system(system)
{
}

// Distance

Distance::Distance(const std::string& name, const std::string& symbol, double factor, const System& system)
    : Unit(name, symbol, factor, system)
{
}

// The factor is the number of metres in one unit: 5 ft are 5 * 0.3048 = 1.524 m.
Distance Distance::centimeters() { return Distance("Centimeters", "cm", 0.01, Metric); }
Distance Distance::meters() { return Distance("Meters", "m", 1.0, Metric); }
Distance Distance::kilometers() { return Distance("Kilometers", "km", 1000.0, Metric); }
Distance Distance::inches() { return Distance("Inches", "in", 0.0254, Imperial); }
Distance Distance::feet() { return Distance("Feet", "ft", 0.3048, Imperial); }
Distance Distance::yards() { return Distance("Yards", "yd", 0.9144, Imperial); }
Distance Distance::miles() { return Distance("Miles", "mi", 1609.344, Imperial); }
Distance Distance::baseUnits() { return meters(); }

// byName searches this list only, so a new unit has to be added here to be found by name.
std::vector<Distance> Distance::all()
{
    return {centimeters(), meters(), kilometers(), inches(), feet(), yards(), miles()};
}

Distance Distance::byName(const std::string& name) { return findByName(all(), name, baseUnits()); }

// Time

Time::Time(const std::string& name, const std::string& symbol, double factor) : Unit(name, symbol, factor, Other) {}

// Time factors are seconds per unit. Times belong to no measuring system, so the constructor sets
// Other for them all.
Time Time::nanoseconds() { return Time("Nanoseconds", "ns", 1e-9); }
Time Time::milliseconds() { return Time("Milliseconds", "ms", 0.001); }
Time Time::seconds() { return Time("Seconds", "\"", 1.0); }
Time Time::minutes() { return Time("Minutes", "'", 60.0); }
Time Time::hours() { return Time("Hours", "h", 3600.0); }
Time Time::baseUnits() { return seconds(); }

std::vector<Time> Time::all() { return {nanoseconds(), milliseconds(), seconds(), minutes(), hours()}; }

Time Time::byName(const std::string& name) { return findByName(all(), name, baseUnits()); }

// Speed

Speed::Speed(const std::string& name, const std::string& symbol, const Distance& distance, const Time& time,
             const System& system)
    : Unit(name, symbol, distance.asBaseUnits(1.0) / time.asBaseUnits(1.0), system)
{
}

// Base speed: both parts have factor 1, so the quotient is 1 as well.
Speed Speed::metersPerSeconds()
{
    return Speed("MetersPerSeconds", "m/s", Distance::meters(), Time::seconds(), Metric);
}

Speed Speed::kilometersPerHours()
{
    // The factor is 1000 / 3600, about 0.2778, so 90 km/h are 25 m/s.
    return Speed("KilometersPerSeconds", "km/h", Distance::kilometers(), Time::hours(), Metric);
}

// One mile per hour is 1609.344 / 3600 = 0.44704 m/s.
Speed Speed::milesPerHours() { return Speed("MilesPerHour", "mph", Distance::miles(), Time::hours(), Imperial); }

Speed Speed::baseUnits() { return metersPerSeconds(); }

std::vector<Speed> Speed::all() { return {metersPerSeconds(), kilometersPerHours(), milesPerHours()}; }

// An unknown name gives metres per second.
Speed Speed::byName(const std::string& name) { return findByName(all(), name, baseUnits()); }

}  // namespace CoreRT
