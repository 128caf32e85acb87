#pragma once
// Trace files made from host data: the tagged text B-scan
// "TARVO_SCRATCH.DAT" (float traces) and a section held in memory (16-bit
// traces), and the sweep store that resamples traces at irregular
// positions onto a regular spacing.
#include <cstdint>

namespace TraceMath {

constexpr int kMaxStoredSweeps = 511;

struct BScanInput {
    int32_t idSwat;
    float xCell;
    float yTimeCell;
    float xStart;
    float tSoilSample;
    float tCoord;
    float lCoord;
    float freqMHz;
    float propVel;
    int16_t kind;  // 1 fusion, else cross-generation
    int32_t nSweeps;
    int32_t nSamples;  // even, 2..8192
    const float* data;  // nSamples x nSweeps volts, trace after trace
};

void GenerateBScanFSteps();
// Refused with no effect: odd or out-of-range counts, a file name too short
// for its direction letter.
void GenerateBScanSteps(const BScanInput& in);
// Refused with no effect: an index outside 1..511 or n outside 0..8192.
void SetSweepSteps(int32_t index, float position, int32_t n, const float* samples);
void InterpolateBScanSteps(float dx, int32_t m, int32_t n, float* out);

}  // namespace TraceMath
