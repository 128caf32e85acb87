#pragma once
// One trace of one channel as the radar link hands it on: 16-bit samples in
// time order and host byte order, the sending unit's address and a copy of
// the trace header.
//
// Header fields keep the widths of the wire format. The wheel counter wraps
// at 65536 and the time stamp at 2^32 (units of 10 microseconds); compare
// consecutive values with wheelDifference and timestampDifference. channel is
// the index of the channel among its unit's channels in channel-id order.

#include <RadarLink/RadarLinkExport.h>

#include <cstdint>
#include <string>
#include <vector>

namespace GPR {

struct RADARLINK_EXPORT TraceHeader {
    uint16_t word0 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    uint16_t wheelCount = 0;
    uint8_t channel = 0;
    uint8_t fragment = 0;
    uint8_t statusBits = 0;
    uint8_t byte9 = 0;
    uint16_t battery = 0;
    uint32_t timestamp = 0;
};

class RADARLINK_EXPORT Sweep {
public:
    // Empty samples and host, 512 as sample count, every other field 0.
    Sweep();
    // channel and word0 from the header; sampleCount = samples.size().
    Sweep(const std::string& host, int port, const TraceHeader& header, std::vector<uint16_t> samples);
    Sweep(const Sweep&) = default;
    Sweep& operator=(const Sweep&) = default;
    virtual ~Sweep();

    std::vector<uint16_t> samples;
    std::string host;
    int port = 0;
    int sampleCount = 512;
    int channel = 0;
    int word0 = 0;
    TraceHeader header;
};

// Signed steps from previous to current of a wheel counter that wraps at
// 65536: 65530 -> 4 is +10, 4 -> 65530 is -10.
RADARLINK_EXPORT int wheelDifference(uint16_t current, uint16_t previous);
// Signed difference of two time stamps that wrap at 2^32.
RADARLINK_EXPORT int32_t timestampDifference(uint32_t current, uint32_t previous);

}  // namespace GPR
