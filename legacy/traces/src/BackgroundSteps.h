#pragma once
// The background removal steps: one mean trace off every trace (CLEAR_X),
// a moving mean of the neighbouring traces (SUBTRACT_MEAN_X) and the same
// on a band placed from a re-estimated ground surface
// (SRS_SOIL_SUBRACT_MEAN_X, with "debug.dat"). The input is open for trace
// access and the output created.
#include <cstdint>
#include <string_view>

namespace TraceMath {

// The half-width of the last moving mean. Kept apart from the migration's
// aperture, so that a later migration keeps what MIGR_SET gave it.
int32_t& meanHalfWidth();

void BackgroundRemovalStep(std::string_view line, float xMin, float xMax);
void MovingMeanStep(std::string_view line, float xMin, float xMax);
void SoilMovingMeanStep(std::string_view line, float xMin, float xMax);
// Band j1..j2 (1-based), window width in the unit of X_CELL. A width below
// X_CELL (no neighbours) copies the traces.
void MovingMeanCore(int32_t j1, int32_t j2, float width, float xMin, float xMax);

}  // namespace TraceMath
