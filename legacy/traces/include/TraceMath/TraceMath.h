#pragma once
// TraceMath: the trace library of the older processing family, bound by an
// outside host. Its exported routines are its whole interface.
//
// Calling style: every argument by address (32-bit integers, 32-bit reals,
// logicals of 32 bits with true = -1 and only bit 0 tested, arrays by their
// first element, two-dimensional arrays column by column from index 1). A
// text is the address of its characters followed by its length as a plain
// 32-bit value; texts are blank padded, not zero-terminated, and stored
// names are cut or padded to 256 characters.
//
// State: one current trace file per process, in a process-wide block; no
// routine takes a lock, so one caller thread at a time. Calling order: name
// the file (SetFileName, ConnectToFile or OpenFile), then read its header
// (GetHeader, GetHeader1, GetPath) or its traces (after OpenFile).
//
// Errors: no routine reports one. A file that cannot be opened or read
// leaves the outputs unchanged (a header read that fails after the header
// loop leaves them partly filled); traces and samples outside the file read
// as zeros. Files are untrusted: a record that does not hold what its tag
// promises ends the read; a trace that does not fit its record (or holds
// more than 8192 samples) refuses the open.
//
// Units: seconds, metres (or the unit of the trace spacing), metres per
// second; frequencies in MHz; samples in volts.
#include <cstdint>

#include "TraceMath/TraceMathExport.h"

extern "C" {

// The header record (4212 bytes) that GetHeader fills: see the layout of the
// trace data file. Callers pass the address of their own record.

// Names the current file (FILE_NAME, its extension code); reads nothing.
TRACEMATH_EXPORT void SetFileName(const char* name, int32_t length);
// As SetFileName, then reads the header for GetHeaderData.
TRACEMATH_EXPORT void ConnectToFile(const char* name, int32_t length);
// Reads the current file's header into rec (4212 bytes).
TRACEMATH_EXPORT void GetHeader(void* rec);
// Reads the header and copies D_BISTATIC .. X_END (except ONE_WAY) into rec.
TRACEMATH_EXPORT void GetHeader1(void* rec);
// Reads the header; returns scan number, counts, cells, soil-sample time and
// the antenna pair's along- and cross-track midpoints.
TRACEMATH_EXPORT void GetPath(int32_t* idScan, int32_t* nSweeps, int32_t* nSamples, float* xCell, float* yCell,
                              float* yTimeCell, float* tSoilSample, float* alongTrack, float* crossTrack);
// One value of the ConnectToFile header by keyword (leading characters of
// key); an unknown key leaves value unchanged.
TRACEMATH_EXPORT void GetHeaderData(float* value, const char* key, int32_t length);
// The next comment line, "END" after the last, then the first again.
TRACEMATH_EXPORT void GetComment(char* line, int32_t length);
// Second marker list: its length for k = 0, the sweep of entry k, else 0.
TRACEMATH_EXPORT int32_t Marker2Sweep(const int32_t* k);
TRACEMATH_EXPORT int32_t Marker2SweepKey(const int32_t* k, int32_t* key);
// 1 HH, 2 VV, 3 HV, 4 VH, 5 CP, 6 DL; 0 before any polarization is known.
TRACEMATH_EXPORT int32_t PolarizationId();
// 1 when the file carries the path-inverted record, else 0.
TRACEMATH_EXPORT int32_t PathInverted();

// Opens the named trace file for reading its traces.
TRACEMATH_EXPORT void OpenFile(const char* name, int32_t length);
// One sample in volts (trace 1..traceLimit, sample 1..N_SAMPLES), else 0.
TRACEMATH_EXPORT void GetValueFromFile(const int32_t* trace, const int32_t* traceLimit, const int32_t* sample,
                                       float* value);
// Mean power per sample over the traces whose position lies in [xMin, xMax].
TRACEMATH_EXPORT void GetPowerFromFile(const float* xMin, const float* xMax, float* power, const int32_t* n);
// Mean power per sample over trace numbers first..last inside the file.
TRACEMATH_EXPORT void GetPowerFromFile1(const int32_t* firstTrace, const int32_t* lastTrace, float* power,
                                        const int32_t* n);
// Mean trace over trace numbers first..last (numbers outside read as zeros).
TRACEMATH_EXPORT void GetMeanSweepFromFile(const int32_t* firstTrace, const int32_t* lastTrace, float* mean,
                                           const int32_t* n);
// A block of samples (sampleCount rows by traceCount columns) shifted by the
// altitude table, with its RMS over every position visited.
TRACEMATH_EXPORT void GetDataFromFile(const int32_t* firstTrace, const int32_t* traceCount, const int32_t* traceStep,
                                      const int32_t* firstSample, const int32_t* sampleCount,
                                      const int32_t* sampleStep, float* rms, const int32_t* n, float* data);
// RMS amplitude per trace of a layer of window + 1 samples below the soil
// sample; values indexed by trace number.
TRACEMATH_EXPORT void GetLayerFromFile(const int32_t* firstTrace, const int32_t* traceCount, const int32_t* traceStep,
                                       const int32_t* firstSample, const int32_t* window, const void* unused,
                                       float* total, const int32_t* n, float* values);
// The altitude table (sweeps ascending); its first 513 entries are kept.
TRACEMATH_EXPORT void SetAltitude(const int32_t* count, const int32_t* sweeps, const int32_t* shifts);
TRACEMATH_EXPORT void ResetAltitude();
TRACEMATH_EXPORT void ActiveDebug();
TRACEMATH_EXPORT void CloseFile();
TRACEMATH_EXPORT void Close17();
// Interprets one processing command line (the chain runs on "EXE").
TRACEMATH_EXPORT void ProcessCommand(const char* line, int32_t length);
// Numbers of the records after the main header whose prefix byte 2 is 7;
// sweeps must have room for every such record.
TRACEMATH_EXPORT void GetGPSSweep(int32_t* count, int32_t* sweeps);

// Appends a velocity sample (position, two-way time in s, velocity in m/s)
// to the migration's table; samples past its 100000 places are ignored.
TRACEMATH_EXPORT void ProcessAddPropVel(const float* position, const float* time, const float* velocity);

// x(k) := |X(k)| / sqrt(n) with X the transform of x; n a power of two up
// to 8192 (a longer trace is left unchanged).
TRACEMATH_EXPORT void GetSpectrum(const int32_t* n, float* x);
// Amplitude (half the envelope) and phase in degrees of the analytic signal
// of x, which is not changed; n up to 8192, else the outputs are unchanged.
TRACEMATH_EXPORT void HilbertFilter(const int32_t* n, const float* x, float* amp, float* phase);

// The sample nearest start (within halfWidth) where the trace's phase
// changes sign, rising for polarity >= 0, falling otherwise (or NaN),
// moved onto the extreme value within two samples; start when none.
TRACEMATH_EXPORT void ZeroCrossPhase(const int32_t* start, int32_t* result, const int32_t* n, const float* trace,
                                     const float* polarity, const int32_t* halfWidth);
// The strongest positive (polarity >= 0) or negative sample within
// halfWidth of start, the farthest of equals; start when there is none.
TRACEMATH_EXPORT void ZeroCrossMax(const int32_t* start, int32_t* result, const int32_t* n, const float* trace,
                                   const float* polarity, const int32_t* halfWidth);

// The user gain curve of STC_UD: a record of a real (kept), a count n and
// 1024 depths and 1024 gains in dB; the first n of each are taken. A count
// outside 0..1024 leaves the curve as it was.
TRACEMATH_EXPORT void SetSTC(const void* record);
// The kernel (17 x 17, column by column) and divisor of IMAGE_PROCESS.
TRACEMATH_EXPORT void SetImageProcess(const int32_t* runs, const float* divisor, const int32_t* kernel);

}  // extern "C"
