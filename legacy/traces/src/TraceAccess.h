#pragma once
// Reading traces of the current trace file: the file is opened for record
// access on FILE_UNIT (131) with its H record found; trace i is record
// REC_INDEX + i. Traces and samples outside the file read as zeros; a trace
// that would not fit its record refuses the open.
#include <cstdint>
#include <string>

#include "SharedState.h"

namespace TraceMath {

constexpr int kMaxAltitudeEntries = 513;

struct TraceAccessState {
    int32_t CACHED_TRACE;
    unsigned char cachePrefix[4];  // the prefix of the cached trace
    float cache[kMaxSamples + 1];  // 1-based
    int32_t ALT_COUNT;
    int32_t ALT_SWEEP[kMaxAltitudeEntries + 1];  // 1-based
    int32_t ALT_SHIFT[kMaxAltitudeEntries + 1];
    bool DEBUG_ON;
};

TraceAccessState& traceAccess();

void OpenTraceFile(const std::string& name);
// buffer holds N_SAMPLES values.
void ReadTrace(int32_t i, float* buffer);
float ReadTraceValue(int32_t trace, int32_t traceLimit, int32_t sample);
void CloseTraceFile();
// data holds `capacity` values; nothing beyond is written. Outputs are left
// unchanged when the file cannot be opened.
void LoadTraceFile(const std::string& name, int32_t& nSweeps, int32_t& nSamples, float& xOffset, float& lCoord,
                   int32_t& soilSample, float* data, int64_t capacity);
int32_t AltitudeShift(int32_t trace);
// OpenFile's steps: the header read, then OpenTraceFile.
void OpenFileSteps(const char* name, int32_t length);

}  // namespace TraceMath
