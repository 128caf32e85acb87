#pragma once
// The kernels of the time-domain migration: the velocity of each sample,
// the hyperbola that a point diffractor at each sample draws in the
// neighbouring traces, the summation of one output trace along those
// hyperbolas, and the 2.5D stack with neighbouring profiles.
#include <cstdint>
#include <string>
#include <vector>

namespace TraceMath {

// Rows of the hyperbola table: traces of up to 1024 samples.
constexpr int kMaxMigrationSamples = 1024;
constexpr int kMaxMigrationHalfWidth = 256;

struct HyperbolaTable {
    int32_t HYP_HALF[kMaxMigrationSamples + 1];
    float HYP_VEL[kMaxMigrationSamples + 1];
    // HYP_TIME(i, j) for j = -256..256 is time[i][j + 256].
    int32_t time[kMaxMigrationSamples + 1][2 * kMaxMigrationHalfWidth + 1];
    int32_t HYP_TIME(int32_t i, int32_t j) const { return time[i][j + kMaxMigrationHalfWidth]; }
};

HyperbolaTable& hyperbola();

// The geometry the rows are built for: surface sample i0 (at least 1),
// ns samples (at most 1024), half-width h (at most 256).
struct HyperbolaFrame {
    int32_t i0;
    int32_t ns;
    int32_t h;
    float dx;
    float dt;
    float yCell;
};

// MIGR_2_5_D_ADD: false, the list unchanged, when it is full, the file
// cannot be read or holds more samples than an entry keeps.
bool addNeighbour(const std::string& name);
void resetNeighbours();
// The aperture from the transmitter frequency in MHz and the spacing.
int32_t customHalfWidth(float freqMHz, float dx);
// Velocities of rows i0..ns by MIGR_VEL_MODE (0-3) at position x, then the
// hyperbola of every sample.
void buildVelocityRows(int32_t mode, float x, const HyperbolaFrame& frame);
void buildHyperbola(int32_t i, const HyperbolaFrame& frame);
// Output trace k (ns samples, 0-based) from the window of nb = 2h + 1
// traces (trace t in slot MOD(t, nb) + 1, slot-major per sample). kind 1:
// the mean sign on each hyperbola; else the mean of its non-zero samples.
void migrateTrace(int32_t kind, int32_t k, int32_t h, int32_t nb, int32_t ns, const float* window, float* out);
// The 2.5D stack of trace k of neighbour-list entry `current` at position
// x; out holds lastSample values (0-based), changed from firstSample on.
void stackNeighbours(int32_t current, float x, int32_t k, float dx, float depthPerSample, int32_t lastSample,
                     int32_t firstSample, float* out);

}  // namespace TraceMath
