#pragma once
// The user's display units and how values are written for the user: from
// the application object's locale settings, or the defaults (metres,
// metres per second) while no application object exists. Numbers are
// written in the C locale whatever the user's, so every view reads the
// same. Conversions go through the base units: v in unit A is
// A.asBaseUnits(v) / B.asBaseUnits(1) in unit B.

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/DistanceValue.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Speed.h>
#include <CoreRT/Unit.h>

#include <locale>
#include <sstream>
#include <string>

namespace CoreRT {

inline LocaleSettings currentLocaleSettings()
{
    return Application::_sharedThis ? Application::_sharedThis->localeSettings() : LocaleSettings();
}

inline Distance displayDistanceUnits() { return currentLocaleSettings().distanceUnits(); }
Distance displayDepthUnits();
Speed displaySpeedUnits();

// `value` given in `from`, expressed in `to`.
inline double convertUnits(double value, const Unit& from, const Unit& to)
{
    return from.asBaseUnits(value) / to.asBaseUnits(1.0);
}

// Metres expressed in a display unit.
inline double metresIn(double metres, const Distance& unit)
{
    return DistanceValue(metres, Distance::meters()).convertTo(unit).value();
}

// Fixed notation with that many decimals (none for a negative count).
inline std::string fixedText(double value, int decimals)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(decimals < 0 ? 0 : decimals);
    text << value;
    return text.str();
}

// A length as the views label it: the value in the unit with 2 decimals,
// directly followed by the unit's symbol.
inline std::string distanceValueText(double metres, const Distance& unit)
{
    return fixedText(metresIn(metres, unit), 2) + unit.symbol();
}

}  // namespace CoreRT
