#pragma once
// The library's one process-wide block: the current trace file, its header
// and what the optional header records set. Zero at load; a header read
// resets only what it names, so values of optional records carry over from
// the previous file unless said otherwise.
#include <cstdint>

#include "HeaderRecord.h"
#include "LegacyShared/UnitFile.h"

namespace TraceMath {

constexpr int kNameLength = 256;
constexpr int kMaxAntennas = 64;
constexpr int kMaxComments = 64;
constexpr int kCommentLength = 80;
// Largest samples per trace and largest record length the library accepts.
constexpr int kMaxSamples = 8192;
constexpr int kMaxRecordLength = 65536;
// Units of the file roles.
constexpr int32_t kHeaderUnit = 131;
constexpr int32_t kProbeUnit = 132;

struct Antenna {
    float C1;
    float C2;
    float ANGLE;
    int32_t FREQ;
};

struct SharedState {
    char FILE_NAME[kNameLength];
    char FILE_EXT[3];
    bool FILE_IS_DT;
    int32_t FILE_UNIT;
    int32_t REC_INDEX;
    int32_t OUT_REC_LEN;
    char OUT_EXT[3];
    int32_t IGNORE_MARKER;
    bool FILE_VERSIONED;
    HeaderRecord HEADER;  // REC_LEN is its first field
    HeaderRecord CONN_HEADER;
    int32_t N_COMMENTS;
    char COMMENT[kMaxComments + 1][kCommentLength];  // 1-based
    bool PATH_INVERTED;
    bool ANT_FROM_ATR;
    bool SCRAMBLED;
    int32_t AD_OFFSET;
    int32_t N_REC_SAMPLES;
    float HREAL4, HREAL5, HREAL6;
    char DIRECTION;
    int32_t N_TX, N_RX;
    int32_t ID_TX_COPY, ID_RX_COPY;
    float L_COORD_COPY, T_COORD_COPY;
    char POLARIZATION[2];
    float D_BISTATIC_COPY;
    int32_t ID_SCAN;
    Antenna TX_ANT[kMaxAntennas + 1];  // 1-based
    Antenna RX_ANT[kMaxAntennas + 1];
    float ANT_TX_C1, ANT_TX_C2, ANT_TX_ANGLE;
    float ANT_RX_C1, ANT_RX_C2, ANT_RX_ANGLE;
    int32_t N_SMARK;
    int32_t SMARK_SWEEP[kMaxMarkers + 1];  // 1-based
    int32_t SMARK_KEY[kMaxMarkers + 1];
    int32_t INDEX_Y_OFFSET;

    // The library's units (file roles by number).
    Legacy::UnitTable units;
    // The counters of GetComment and NextUnit.
    int32_t commentCounter;
    int32_t unitCounter;
};

SharedState& state();

// The antenna of a table for a 1-based number from a file; zeros outside 1..64.
const Antenna& antennaAt(const Antenna* table, int32_t number);

}  // namespace TraceMath
