#pragma once
// DataMill: the older family's reader and writer of acquisition files (DT
// record files with their companion image, tagged DT headers, HD3 line and
// data files, scan files, byte records, DXI matrices) and sample
// conversions, bound by an outside host.
//
// Calling style: every argument by address; a text is the address of its
// characters followed by its length as a plain 32-bit value (blank padded,
// not zero-terminated); arrays by their first element, two-dimensional
// sample arrays trace by trace (column by column), indices from 1.
//
// Results: the open routines return 0 on success and 1 on failure; the
// others report nothing and leave their outputs unchanged when a file
// cannot be opened or read. A request the files cannot hold (an odd sample
// count or one below 102 or above 8192 for DT files, above 512 for HD3 and
// scan lines, above 10000 for DXI records, a DT name without eight
// characters before its extension) is refused before anything is written.
// Files written whole are emptied when created; DXI files keep their content.
//
// State: one process-wide block (the data name, the open output, the input
// sample counts), no locks: one caller thread at a time. Each file role has
// its channel; opening a channel closes the file open there (717 is shared by
// the HD3 data file, the companion image and the DXI file).
//
// Coding: volts = (code - A/D offset) x 10 / 32768; writers round half away
// from zero, add the offset, cut toward zero and limit codes to -32767..32767.
#include <cstdint>

#include "DataMill/DataMillExport.h"

extern "C" {

// The 20 header values of a DT file, in order.
#define DATAMILL_DT_VALUES                                                                                     \
    const int32_t *nTraces, const int32_t *nSamples, const float *txC1, const float *txC2, const float *rxC1,  \
        const float *rxC2, const float *frequencyMHz, const float *txAngle, const float *rxAngle,              \
        const float *tCoord, const float *lCoord, const float *xOffset, const float *soilTime,                 \
        const int32_t *swath, const int32_t *scan, const int32_t *antenna, const float *propVel,               \
        const float *spacing, const float *timeCell, const float *adOffset

DATAMILL_EXPORT void SetName(const char* name, int32_t length);
// Opens DATA_NAME for output and writes its ten header records; 0 or 1.
DATAMILL_EXPORT int32_t OpenDTinOutput(DATAMILL_DT_VALUES);
DATAMILL_EXPORT void WriteRecordDT(const float* samples);
DATAMILL_EXPORT void CloseDT();
// The whole DT file (samples N_SAMPLES x N_TRACES volts), then its companion.
DATAMILL_EXPORT void WriteFileDT(DATAMILL_DT_VALUES, const float* samples);
DATAMILL_EXPORT void WriteFileDTMkrs(DATAMILL_DT_VALUES, const unsigned char* markers, const float* samples);

// Marker codes of the traces of DATA_NAME (one character each).
DATAMILL_EXPORT void LoadMarkersFromDT(char* markers, int32_t length);
// Traces first..last in volts at positions (t - 1) x N_SAMPLES + i.
DATAMILL_EXPORT void LoadDataFromDT(const int32_t* first, const int32_t* last, float* samples);
// Traces first..last shifted to the soil-sample time, from position 1.
DATAMILL_EXPORT void LoadDataDTFromZero(const int32_t* first, const int32_t* last, float* samples);
// Writes the tagged text header (name.HDR_xx) of the named DT file.
DATAMILL_EXPORT void WriteHeaderDT(const char* name, int32_t length);

DATAMILL_EXPORT int32_t OpenFileHD3(const int32_t* n, const char* name, int32_t length);
DATAMILL_EXPORT int32_t OpenFileHD3Old(const int32_t* n, const char* name, int32_t length);
DATAMILL_EXPORT void WriteHeaderHD3(const int32_t* k, const int32_t* a, const int32_t* b, const int32_t* c);
DATAMILL_EXPORT void WriteLineHD3(const int32_t* w1, const int32_t* w2, const int32_t* w3, const int32_t* w4,
                                  const int32_t* w5, const int32_t* w6, const float* r7, const float* r8,
                                  const float* samples);
DATAMILL_EXPORT void CloseFileHD3();
DATAMILL_EXPORT int32_t OpenInFileHD3(const int32_t* n, const char* name, int32_t length);
DATAMILL_EXPORT void ReadHeaderHD3(int32_t* version, int32_t* count, int32_t* words);
DATAMILL_EXPORT void ReadLineHD3(int32_t* record, int32_t* w2, int32_t* w3, int32_t* w4, int32_t* w6, float* r7,
                                 float* r8, float* samples);
DATAMILL_EXPORT void ReadRecordHD3(int32_t* record, int32_t* w2, int32_t* w3, int32_t* w4, int32_t* w6, float* r7,
                                   float* r8, int16_t* codes);
DATAMILL_EXPORT void CloseInFileHD3();
DATAMILL_EXPORT void WriteDataHD3File(const int32_t* nTraces, const int32_t* nSamples, const float* samples);
DATAMILL_EXPORT void LoadFromHD3File(const int32_t* nTraces, const int32_t* nSamples, float* samples);

DATAMILL_EXPORT int32_t OpenOutFileScan(const int32_t* channel, const int32_t* n, int32_t* counter,
                                        const char* name, int32_t length);
DATAMILL_EXPORT void WriteHeaderScan(const int32_t* channel, const int32_t* n, const void* unused,
                                     const int32_t* k, const int32_t* a, const int32_t* b, const int32_t* c);
DATAMILL_EXPORT void WriteRawLineScan(const int32_t* channel, const int32_t* n, int32_t* counter, const int32_t* w1,
                                      const int32_t* w2, const float* r3, const int32_t* w4, const float* samples);
DATAMILL_EXPORT void WritePrcLineScan(const int32_t* channel, const int32_t* n, int32_t* counter, const int32_t* w1,
                                      int32_t* flag, const float* r3, const int32_t* w4, const float* lo1,
                                      const float* hi1, const float* values1, const float* lo2, const float* hi2,
                                      const float* values2, const float* values3);
DATAMILL_EXPORT void CloseOutFileScan(const int32_t* channel);
DATAMILL_EXPORT int32_t OpenInFileScan(const int32_t* n, const char* name, int32_t length);
DATAMILL_EXPORT void ReadHeaderScan(int32_t* k, int32_t* a, int32_t* b, int32_t* c);
DATAMILL_EXPORT void ReadLineScan(int32_t* record, int32_t* w1, float* r3, int32_t* w2, int16_t* codes);
DATAMILL_EXPORT void ReadAndCovertLineScan(int32_t* record, int32_t* w1, int32_t* w2, float* r3, int32_t* w4,
                                           float* samples);
DATAMILL_EXPORT void ReadPrcLineScan(int32_t* record, int32_t* w1, int32_t* w2, float* r3, int32_t* w4,
                                     unsigned char* A, unsigned char* B, unsigned char* C);
DATAMILL_EXPORT void CloseInFileScan();
// Appends 1036 bytes as one record of "P.DAT" in the current folder.
DATAMILL_EXPORT void WriteBytes(const unsigned char* bytes);

DATAMILL_EXPORT void DXIOpen(const int32_t* n, const char* name, int32_t length);
DATAMILL_EXPORT void DXIClose();
DATAMILL_EXPORT void DXIRead(const int32_t* r, float* values);
DATAMILL_EXPORT void DXIWrite(const int32_t* r, const float* values);
DATAMILL_EXPORT void DXIGetLayer(const int32_t* first, const int32_t* last, const int32_t* j1, const int32_t* j2,
                                 float* layer);
DATAMILL_EXPORT void DXISetLayer(const int32_t* first, const int32_t* last, const int32_t* j, const float* layer);
DATAMILL_EXPORT void DXIMeanSweep(const int32_t* first, const int32_t* last, float* mean);
DATAMILL_EXPORT void DXIMeanPower(const int32_t* first, const int32_t* last, float* power);

DATAMILL_EXPORT void ConvInt2ToReal(const int32_t* n, const int16_t* codes, float* volts);
DATAMILL_EXPORT void ConvRealToInt2(const int32_t* n, const float* volts, int16_t* codes);
DATAMILL_EXPORT void VMaxInt2(int16_t* max, const int32_t* n, const int16_t* codes);
DATAMILL_EXPORT void ConvRealToByte(const int32_t* mode, const int32_t* n, const float* lo, const float* hi,
                                    const float* values, unsigned char* bytes);

}  // extern "C"
