#pragma once
// DataMill's one process-wide block and its channels. Zero at load.
#include <cstdint>
#include <cstring>
#include <string>

#include "LegacyShared/UnitFile.h"

namespace DataMill {

constexpr int kNameLength = 256;
constexpr int kMaxSamples = 8192;
constexpr int kMaxLineSamples = 512;
constexpr int kMaxDxiSamples = 10000;
constexpr double Q = 10.0 / 32768.0;

// Channels of the file roles.
constexpr int32_t kDtOutput = 117;
constexpr int32_t kDtInput = 131;
constexpr int32_t kProbe = 132;
constexpr int32_t kHd3LineOutput = 172;
constexpr int32_t kHd3LineInput = 173;
constexpr int32_t kScanInput = 176;
constexpr int32_t kByteRecords = 17;
constexpr int32_t kShared = 717;  // HD3 data, companion and DXI files

struct DataState {
    char DATA_NAME[kNameLength];
    int32_t OUT_CHANNEL;
    int32_t OUT_RECORD;
    int32_t OUT_SAMPLES;
    // OUT_AD_OFFSET (real32) of a DT output, or HD3_LINE_SAMPLES (int32) of
    // an HD3 line output: one slot, as the two outputs replace each other.
    unsigned char outSlot[4];
    int32_t HD3_IN_SAMPLES;
    int32_t SCAN_IN_SAMPLES;
    int32_t DXI_SAMPLES;
    int32_t BYTES_RECORD;
    Legacy::UnitTable channels;

    float outAdOffset() const
    {
        float v;
        std::memcpy(&v, outSlot, 4);
        return v;
    }
    void setOutAdOffset(float v) { std::memcpy(outSlot, &v, 4); }
    int32_t hd3LineSamples() const
    {
        int32_t v;
        std::memcpy(&v, outSlot, 4);
        return v;
    }
    void setHd3LineSamples(int32_t v) { std::memcpy(outSlot, &v, 4); }
};

DataState& state();

// Position of the last character that is neither a blank nor a tab.
int32_t TrimmedLength(const char* text, int32_t length);
// A text argument as a path: trimmed, ending at a zero byte.
std::string PathOf(const char* text, int32_t length);
std::string DataName();
// The 8-character base name before the extension (".DT" names: characters
// L-10..L-3, others L-11..L-4); empty when the name is too short.
std::string BaseName(const std::string& name);

}  // namespace DataMill
