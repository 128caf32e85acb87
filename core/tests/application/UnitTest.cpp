/*
 * Tests the distance, time and speed units: their symbols, names, factors and systems, the lookup
 * by name, conversions and equality. One table fixes the properties and also the order in which
 * all() lists the units. Conversions go through the base unit of a kind, so each unit needs only
 * one factor. The names matter beyond display, because byName() finds a unit by that exact text
 * and otherwise gives the base unit.
 */
#include <CoreRT/Distance.h>
#include <CoreRT/Speed.h>
#include <CoreRT/Time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using CoreRT::Distance;
using CoreRT::Speed;
using CoreRT::Time;
using CoreRT::Unit;

namespace {

struct UnitRow {
    Unit unit;
    const char* symbol;
    const char* name;
    // How many base units one of this unit makes: 0.3048 for feet, because a foot is 0.3048
    // metres.
    double factor;
    Unit::System system;
};

TEST(Units, TableOfEveryKindInOrder)
{
    // Rows must stay grouped as distance, time, speed and in the order of all() within a group,
    // since the names are compared by position further down.
    std::vector<UnitRow> expected = {
        {Distance::centimeters(), "cm", "Centimeters", 0.01, Unit::Metric},
        {Distance::meters(), "m", "Meters", 1.0, Unit::Metric},
        {Distance::kilometers(), "km", "Kilometers", 1000.0, Unit::Metric},
        {Distance::inches(), "in", "Inches", 0.0254, Unit::Imperial},
        {Distance::feet(), "ft", "Feet", 0.3048, Unit::Imperial},
        {Distance::yards(), "yd", "Yards", 0.9144, Unit::Imperial},
        {Distance::miles(), "mi", "Miles", 1609.344, Unit::Imperial},
        {Time::nanoseconds(), "ns", "Nanoseconds", 1e-9, Unit::Other},
        {Time::milliseconds(), "ms", "Milliseconds", 0.001, Unit::Other},
        {Time::seconds(), "\"", "Seconds", 1.0, Unit::Other},
        {Time::minutes(), "'", "Minutes", 60.0, Unit::Other},
        {Time::hours(), "h", "Hours", 3600.0, Unit::Other},
        {Speed::metersPerSeconds(), "m/s", "MetersPerSeconds", 1.0, Unit::Metric},
        {Speed::kilometersPerHours(), "km/h", "KilometersPerSeconds", 1000.0 / 3600.0, Unit::Metric},
        {Speed::milesPerHours(), "mph", "MilesPerHour", 1609.344 / 3600.0, Unit::Imperial},
    };
    for (const UnitRow& row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.unit.symbol(), row.symbol);
        EXPECT_EQ(row.unit.name(), row.name);
        EXPECT_DOUBLE_EQ(row.unit.asBaseUnits(1.0), row.factor);
        EXPECT_EQ(row.unit.system(), row.system);
        // Time units belong to the system Other, so for them this check and the next both expect
        // false.
        EXPECT_EQ(row.unit.isMetricUnit(), row.system == Unit::Metric);
        EXPECT_EQ(row.unit.isImperialUnit(), row.system == Unit::Imperial);
    }

    // all() lists each kind in the table's order.
    std::vector<std::string> names;
    for (const Unit& u : Distance::all())
        names.push_back(u.name());
    for (const Unit& u : Time::all())
        names.push_back(u.name());
    for (const Unit& u : Speed::all())
        names.push_back(u.name());
    // Seven distances, five times and three speeds make 15 names. A unit added to one of the
    // classes needs a row here too, and stopping on a mismatch keeps the index below within the
    // table.
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], expected[i].name);

    EXPECT_EQ(Distance::baseUnits().name(), "Meters");
    EXPECT_EQ(Time::baseUnits().name(), "Seconds");
    EXPECT_EQ(Speed::baseUnits().name(), "MetersPerSeconds");

    const Unit none;
    EXPECT_EQ(none.symbol(), "u");
    EXPECT_EQ(none.name(), "Units");
    // A default unit has the factor 1, so values pass through it unchanged.
    EXPECT_DOUBLE_EQ(none.asBaseUnits(2.5), 2.5);
    EXPECT_EQ(none.system(), Unit::Other);
}

TEST(Units, ByNameMatchesNamesExactlyAndFallsBackToTheBaseUnit)
{
    struct Row {
        // Wraps the byName() of one class, so that a single table can cover three classes with
        // separate static functions.
        std::function<std::string(const std::string&)> lookup;
        const char* text;
        const char* expectedName;
    };
    const auto distance = [](const std::string& n) { return Distance::byName(n).name(); };
    const auto time = [](const std::string& n) { return Time::byName(n).name(); };
    const auto speed = [](const std::string& n) { return Speed::byName(n).name(); };
    const Row rows[] = {
        {distance, "Feet", "Feet"},
        {distance, "feet", "Meters"},
        {distance, "", "Meters"},
        {distance, "ft", "Meters"},
        {distance, "Miles", "Miles"},
        {time, "Minutes", "Minutes"},
        {time, "Meters", "Seconds"},
        {speed, "KilometersPerSeconds", "KilometersPerSeconds"},
        {speed, "km/h", "MetersPerSeconds"},
        {speed, "KilometersPerHours", "MetersPerSeconds"},
        {speed, "MilesPerHour", "MilesPerHour"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.lookup(row.text), row.expectedName);
    }
}

TEST(Units, ConversionsThroughBaseUnits)
{
    // value in `from` shown in `to`: from.asBaseUnits(v) / to.asBaseUnits(1)
    struct Row {
        Unit from;
        Unit to;
        double value;
        double expected;
    };
    // The expected values follow from the factors: a mile in yards is 1609.344 / 0.9144 = 1760,
    // and 36 km/h is 36 * 1000 / 3600 = 10 m/s.
    const Row rows[] = {
        {Speed::milesPerHours(), Speed::metersPerSeconds(), 1.0, 0.44704},
        {Speed::kilometersPerHours(), Speed::metersPerSeconds(), 36.0, 10.0},
        {Distance::centimeters(), Distance::feet(), 100.0, 1.0 / 0.3048},
        {Distance::miles(), Distance::yards(), 1.0, 1760.0},
        {Distance::feet(), Distance::inches(), 1.0, 12.0},
        {Time::hours(), Time::minutes(), 1.5, 90.0},
        {Time::nanoseconds(), Time::milliseconds(), 250.0, 2.5e-4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from.name() + " -> " + row.to.name());
        // The tolerance grows with expected values above 1, to 1.76e-9 for 1760, and stays at
        // 1e-12 below that, so a small result such as 2.5e-4 is not held to an error finer than
        // needed.
        EXPECT_NEAR(row.from.asBaseUnits(row.value) / row.to.asBaseUnits(1.0), row.expected,
                    1e-12 * std::max(1.0, row.expected));
    }
}

// A unit of any symbol and name, through the constructor the kinds use.
struct AnyUnit : Unit {
    // The fixed factor 7 and the imperial system differ from those of meters, so a match with
    // meters can come only from the symbol.
    AnyUnit(const std::string& name, const std::string& symbol) : Unit(name, symbol, 7.0, Unit::Imperial) {}
};

TEST(Units, EqualityComparesSymbolsOnly)
{
    EXPECT_TRUE(Distance::inches().equals(Distance::inches()));
    EXPECT_FALSE(Distance::inches().equals(Distance::feet()));
    // The whole symbol counts: "m" is not equal to "m/s", which keeps units of different kinds
    // apart here.
    EXPECT_FALSE(Distance::meters().equals(Speed::metersPerSeconds()));
    // Name, factor and system play no part.
    EXPECT_TRUE(AnyUnit("Anything", "m").equals(Distance::meters()));
    EXPECT_FALSE(AnyUnit("Meters", "M").equals(Distance::meters()));
}

}  // namespace
