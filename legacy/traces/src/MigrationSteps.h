#pragma once
// The migration steps: MIGRATION_TD (mode 0) and MIGRATION_PT (mode 1) sum
// each trace in range along the hyperbolas of a window of 2H + 1 traces;
// MIGRATION_TD_2D_MEZZO stacks every trace with the neighbouring profiles.
// The input is open for trace access and the output created.
#include <cstdint>

namespace TraceMath {

// The half-aperture of a migration from MIGR_HALF_WIDTH (or the frequency
// rule): 0 becomes 32, above 256 becomes 256; stored back.
int32_t migrationHalfWidth();

// When the tables are rebuilt along the profile: once per trace at most,
// when the position passes the next multiple of MIGR_STEP.
class RebuildSchedule {
public:
    RebuildSchedule(float xOffset, float step) : NEXT_REBUILD(xOffset - 1.0f), step_(step) {}
    bool passes(float x)
    {
        if (!(x > NEXT_REBUILD))
            return false;
        NEXT_REBUILD += step_;
        return true;
    }

private:
    float NEXT_REBUILD;
    float step_;
};

// Traces longer than the hyperbola table and velocity modes outside 0..3
// are copied unchanged.
void MigrationStep(int32_t mode, float xMin, float xMax);
void Migration25DStep(int32_t n);

}  // namespace TraceMath
