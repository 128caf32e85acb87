#pragma once
// Reading DT record files: the record length probe and the header scan.
// Files are untrusted: every read is bounds-checked, sample counts above
// 8192 or beyond the record read nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "LegacyShared/UnitFile.h"

namespace DataMill {

// Record length of a DT file in bytes; rl is left as it stands when the
// file cannot be read, 0 when no length is found.
void ProbeRecordLength(const std::string& name, int32_t& rl);

struct DtHeader {
    int32_t H = 0;  // record number of the main header
    int32_t nTraces = 0;
    int32_t nSamples = 0;
    float adOffset = 0.0f;
    float reals[10] = {};
    float soilTime = 0.0f;
};

// Opens DATA_NAME on channel 131 and scans to its main header; nullptr
// when the file cannot be opened or has no main header.
Legacy::UnitFile* OpenAndScan(DtHeader& header);

// Trace t into out[0..nSamples-1] in volts, in natural order; false when
// it cannot be read (out unchanged).
bool LoadTrace(const Legacy::UnitFile& file, const DtHeader& header, int32_t t, float* out);

}  // namespace DataMill
