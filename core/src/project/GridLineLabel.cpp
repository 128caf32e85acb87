#include "GridLineLabel.h"

#include <CoreRT/Application.h>
#include <CoreRT/DistanceValue.h>

#include <AppSteward/GridLine.h>

#include <locale>
#include <sstream>

namespace CoreRT {

std::string gridLineLabel(const AppSteward::GridLine& line, const Distance& unit)
{
    const double metres = line.isT() ? line.origin().x : line.origin().y;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(2);
    text << DistanceValue(metres, Distance::meters()).convertTo(unit).value();
    return text.str();
}

Distance applicationDistanceUnits()
{
    if (Application::_sharedThis)
        return Application::_sharedThis->localeSettings().distanceUnits();
    return Distance::meters();
}

}  // namespace CoreRT
