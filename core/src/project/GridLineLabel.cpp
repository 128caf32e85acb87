#include "GridLineLabel.h"

#include "application/DisplayUnits.h"

#include <AppSteward/GridLine.h>

namespace CoreRT {

std::string gridLineLabel(const AppSteward::GridLine& line, const Distance& unit)
{
    return fixedText(metresIn(line.isT() ? line.origin().x : line.origin().y, unit), 2);
}

}  // namespace CoreRT
