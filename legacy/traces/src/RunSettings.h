#pragma once
// The processing run's settings: what the command lines set and the steps
// read. Process-wide, zero at load, kept from one run to the next.
#include <array>
#include <cstdint>
#include <vector>

namespace TraceMath {

constexpr int kMaxPropVel = 100000;
constexpr int kMaxNeighbours = 32;
constexpr int kMaxNeighbourSamples = 1048576;

// A profile beside the current one, for the 2.5D migration.
struct Neighbour {
    char name[256];
    float X_OFFSET;
    float L_COORD;
    int32_t N_SWEEPS;
    int32_t N_SAMPLES;
    int32_t soilIndex;           // nearest integer of T_SOIL_SAMPLE / Y_TIME_CELL
    std::vector<float> samples;  // each trace from the soil sample on, stride N_SAMPLES
};

struct RunSettings {
    float X_MIN, X_MAX;
    int32_t COMPRESS_X, COMPRESS_Y;
    int32_t MIGR_VEL_MODE, MIGR_HALF_WIDTH;
    float MIGR_STEP, MIGR_DIST_TOL, MIGR_TIME_TOL;
    int32_t MIGR_FREQ_MODE;
    int32_t N_PROP_VEL;
    std::array<float, kMaxPropVel + 1> PROP_VEL_X, PROP_VEL_T, PROP_VEL_V;  // 1-based
    int32_t N_NEIGHBOURS;
    std::array<Neighbour, kMaxNeighbours + 1> NEIGHBOUR;  // 1-based
    bool ALL_NEIGHBOURS, ENVELOPE, ABSOLUTE;
    // The knee sample of the last linear gain, carried by output headers.
    int32_t GAIN_KNEE;
};

RunSettings& runSettings();

// Appends one velocity sample; samples past the table's end are ignored.
void AddPropVel(float position, float time, float velocity);

}  // namespace TraceMath
