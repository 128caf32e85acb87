#pragma once
// The label of an assisted grid line: its offset in the grid frame (x for a
// T line, y for an L line), converted from metres to `unit` and written with
// two decimals.

#include <CoreRT/Distance.h>

#include <string>

namespace AppSteward {
class GridLine;
}

namespace CoreRT {

std::string gridLineLabel(const AppSteward::GridLine& line, const Distance& unit);

}  // namespace CoreRT
