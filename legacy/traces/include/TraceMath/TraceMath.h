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

// Header setters: records rewritten whole in place; every byte a setter does
// not change (the main header's binary words, tag fillers, other records)
// stays. Values are written as given, in free format.
// Main header (velocity, range, trace spacing, one-way tag), FX, FQ and AM
// of the current file from rec; marker positions when MARKER_STEP < 0.01.
TRACEMATH_EXPORT void SetHeader(const void* rec);
// As SetHeader on the named file, with GI; rec's L_COORD and T_COORD come
// back as stored (the reader's antenna shift undone).
TRACEMATH_EXPORT void NewSetHeader(void* rec, const char* name, int32_t length);
TRACEMATH_EXPORT void SetXStart(const float* x, const char* name, int32_t length);
TRACEMATH_EXPORT void SetXCell(const float* x, const char* name, int32_t length);
TRACEMATH_EXPORT void SetPropVel(const float* v, const char* name, int32_t length);
// Reverses the order of the traces of the file opened by OpenFile.
TRACEMATH_EXPORT void Mirror();

// Text exports of the file opened by OpenFile (16-bit samples only; a file
// of real32 samples writes nothing).
TRACEMATH_EXPORT void WriteGSWork(const char* name, int32_t length);
TRACEMATH_EXPORT void WriteASCII(const char* name, int32_t length);
TRACEMATH_EXPORT void WriteHDF5(const char* headerName, int32_t headerLength, const char* descriptionName,
                                int32_t descriptionLength, const char* dataName, int32_t dataLength);
TRACEMATH_EXPORT void WriteVTK(const char* name, int32_t length);

// Grid files: the header of the current file into rec (fields of its tags
// only); a block of samples of the file named by SetFileNameG3D from the
// first sample of the first trace, with its RMS over every position visited.
TRACEMATH_EXPORT void GetHeaderG3D(void* rec);
TRACEMATH_EXPORT void SetFileNameG3D(const char* name, int32_t length);
TRACEMATH_EXPORT void GetDataFromFileG3D(const int32_t* firstTrace, const int32_t* traceCount,
                                         const int32_t* traceStep, const int32_t* firstSample,
                                         const int32_t* sampleCount, const int32_t* sampleStep, float* rms,
                                         const int32_t* n, float* data);

// Pictures: one line of the view table ("WRITE" renders it); colour indices
// 0..255 of values; an array of indices in one of six orientations (0, 90,
// 180, 270, -1, -2) written to the view table's bitmap and colour scale.
TRACEMATH_EXPORT void ViewTable(const char* line, int32_t length);
TRACEMATH_EXPORT void DefineColor(const int32_t* mode, const float* lo, const float* hi, const int32_t* n,
                                  const float* v, int32_t* c);
TRACEMATH_EXPORT void WriteBitMap(const int32_t* rotation, const int32_t* nx, const int32_t* ny, const int32_t* c);

// XYZ point files (the name set once; a writer empties the file it writes).
TRACEMATH_EXPORT void SetFileNameXYZ(const char* name, int32_t length);
TRACEMATH_EXPORT void WriteFileXYZ(const int32_t* n, const int32_t* m, const float* dz, const float* x,
                                   const float* y, const float* z0);
TRACEMATH_EXPORT void WriteFileXYZ1(const int32_t* n, const int32_t* m, const float* dz, const float* x,
                                    const float* y, const float* z0);
TRACEMATH_EXPORT void WriteFileVXYZ(const int32_t* n, const int32_t* m, const float* a, const float* b,
                                    const float* x, const float* y, const float* v);
TRACEMATH_EXPORT void ReadHeaderXYZ(int32_t* n, int32_t* m);
// The top point of each column; x, y and z must hold n values.
TRACEMATH_EXPORT void ReadFileXYZ(int32_t* n, float* x, float* y, float* z);

// The angle of (x, y) in radians, in (-pi, pi].
TRACEMATH_EXPORT float ArcTang(const float* x, const float* y);
// Map position of path abscissa t and lateral offset l on a chain of n
// segments starting at T (ascending), headings A (radians), origins X0, Y0.
TRACEMATH_EXPORT void Conv_TL_to_XY(const float* t, const float* l, double* x, double* y, const int32_t* n,
                                    const int32_t* unused, const float* T, const float* A, const double* X0,
                                    const double* Y0);

// 16-bit copies of the file opened by OpenFile, each trace shifted up to the
// ground surface: sample pairs (the name's extension letter made V), and
// the companion trace image with, for ".DT" inputs, the ".GHD" tagged
// header. A copy that would take the input's own name is not written.
TRACEMATH_EXPORT void ConvertToVTK();
TRACEMATH_EXPORT void ConvToVTK();

// "TARVO_SCRATCH.DAT" (working folder) into the float trace file it names.
TRACEMATH_EXPORT void GenerateBScanF();
// A section in memory (volts, nSamples x nSweeps, trace after trace) into
// the 16-bit trace file FILE_NAME; kind 1 fusion, else cross-generation.
// Odd or out-of-range counts, or a name too short for the direction letter
// (the eighth character before the extension's dot), write nothing.
TRACEMATH_EXPORT void GenerateBScan(const int32_t* idSwat, const float* xCell, const float* yTimeCell,
                                    const float* xStart, const float* tSoilSample, const float* tCoord,
                                    const float* lCoord, const float* freqMHz, const float* propVel,
                                    const int16_t* kind, const int32_t* nSweeps, const int32_t* nSamples,
                                    const float* data);
// The sweep store: trace index 1..511 at a position (n up to 8192 samples);
// m traces of n samples resampled at P(1) + dx e, e = 0..m-1.
TRACEMATH_EXPORT void SetSweep(const int32_t* index, const float* position, const int32_t* n, const float* samples);
TRACEMATH_EXPORT void InterpolateBScan(const float* dx, const int32_t* m, const int32_t* n, float* out);

// Attenuation in dB of six samples at the surface against six 0.2 m below,
// over traces first..last; result unchanged when either power is zero.
TRACEMATH_EXPORT void GroundExtim(const int32_t* first, const int32_t* last, float* result, const void* unused1,
                                  const void* unused2);
// The pick (x, t below the surface in s) moved onto the strongest sample
// within 2 traces and 4 samples, and the velocity of 81 around the guess
// (m/s) whose hyperbola gathers most; count = offsets gathered (0, the pick
// unchanged, when none).
TRACEMATH_EXPORT void ComputeMaxPower(float* x, float* t, float* power, float* velocity, int32_t* count);
// The largest hyperbola sum through the point over 16 velocities 5e7..2e8.
TRACEMATH_EXPORT void ComputeEnergy(const float* position, const float* time, float* energy);

// The layer-depth text form: the numbers of a line, then a line of kind
// 0..4 into text (blank padded to its length).
TRACEMATH_EXPORT void SRFdata(const int32_t* n, const float* values);
TRACEMATH_EXPORT void SRFTextForm(const int32_t* kind, const int32_t* n, char* text, int32_t length);

// Cubic spline through (x, y) (x increasing) at m abscissas u (not
// decreasing); n < 2 or x(1) = x(2) copies y(1).
TRACEMATH_EXPORT void InterpSpline3(const int32_t* n, const float* x, const float* y, const int32_t* m,
                                    const float* u, float* v);

}  // extern "C"
