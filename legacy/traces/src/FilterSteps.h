#pragma once
// The filter steps: along each trace's time axis (kinds 0-6, the traces whose
// position lies in [xMin, xMax]) and along the sample rows of the whole
// profile (kinds 0 and 4). The input is open for trace access and the output
// created. A line without the numbers its kind needs copies the traces.
#include <cstdint>
#include <string_view>

namespace TraceMath {

// The values of the last filter step, as read and converted.
struct FilterStepValues {
    float LOW_CUT;
    float HIGH_CUT;
    float DEWOW_WIDTH;
    int32_t DEWOW_HALF;
};

FilterStepValues& filterStepValues();

void VerticalFilterStep(int32_t kind, std::string_view line, float xMin, float xMax);
// xMin and xMax are not used: every trace is filtered.
void HorizontalFilterStep(int32_t kind, std::string_view line, float xMin, float xMax);

}  // namespace TraceMath
