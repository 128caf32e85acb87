#pragma once
// The 4212-byte header record of a trace file, as GetHeader hands it out.
#include <cstddef>
#include <cstdint>

namespace TraceMath {

constexpr int kMaxMarkers = 512;

struct HeaderRecord {
    int32_t REC_LEN;
    int32_t TRANSVERSAL;  // logical: -1 true, 0 false
    float D_BISTATIC;
    int32_t ID_SCAN;
    int32_t ID_SWAT;
    int32_t ID_TX;
    int32_t ID_RX;
    float FREQ_TX;  // MHz
    float FREQ_RX;  // MHz
    float COORD_IN_ARRAY_XYZ[3];
    float L_COORD;
    float T_COORD;
    int32_t N_SWEEPS;
    int32_t N_SAMPLES;
    float X_CELL;
    float Y_CELL;
    float Y_TIME_CELL;
    int32_t ONE_WAY;
    float RANGE;
    float PROP_VEL;
    float T_SOIL_SAMPLE;
    float X_OFFSET;
    float X_END;
    float MARKER_STEP;
    int32_t N_MARKERS;
    float MARKER_POS[kMaxMarkers + 1];      // entry 0 is X_OFFSET
    int32_t MARKER_SWEEP[kMaxMarkers + 1];  // entry 0 is 1
};

static_assert(sizeof(HeaderRecord) == 4212);
static_assert(offsetof(HeaderRecord, REC_LEN) == 0);
static_assert(offsetof(HeaderRecord, TRANSVERSAL) == 4);
static_assert(offsetof(HeaderRecord, D_BISTATIC) == 8);
static_assert(offsetof(HeaderRecord, ID_SCAN) == 12);
static_assert(offsetof(HeaderRecord, ID_SWAT) == 16);
static_assert(offsetof(HeaderRecord, ID_TX) == 20);
static_assert(offsetof(HeaderRecord, ID_RX) == 24);
static_assert(offsetof(HeaderRecord, FREQ_TX) == 28);
static_assert(offsetof(HeaderRecord, FREQ_RX) == 32);
static_assert(offsetof(HeaderRecord, COORD_IN_ARRAY_XYZ) == 36);
static_assert(offsetof(HeaderRecord, L_COORD) == 48);
static_assert(offsetof(HeaderRecord, T_COORD) == 52);
static_assert(offsetof(HeaderRecord, N_SWEEPS) == 56);
static_assert(offsetof(HeaderRecord, N_SAMPLES) == 60);
static_assert(offsetof(HeaderRecord, X_CELL) == 64);
static_assert(offsetof(HeaderRecord, Y_CELL) == 68);
static_assert(offsetof(HeaderRecord, Y_TIME_CELL) == 72);
static_assert(offsetof(HeaderRecord, ONE_WAY) == 76);
static_assert(offsetof(HeaderRecord, RANGE) == 80);
static_assert(offsetof(HeaderRecord, PROP_VEL) == 84);
static_assert(offsetof(HeaderRecord, T_SOIL_SAMPLE) == 88);
static_assert(offsetof(HeaderRecord, X_OFFSET) == 92);
static_assert(offsetof(HeaderRecord, X_END) == 96);
static_assert(offsetof(HeaderRecord, MARKER_STEP) == 100);
static_assert(offsetof(HeaderRecord, N_MARKERS) == 104);
static_assert(offsetof(HeaderRecord, MARKER_POS) == 108);
static_assert(offsetof(HeaderRecord, MARKER_SWEEP) == 2160);

}  // namespace TraceMath
