#pragma once
// One row per protocol generation of the acquisition units and one per
// external multiplexer type. What the generation decides (the protocol
// object, how multiplexer frames travel through the unit, the trace
// datagrams' format) is read from its row, so that a new generation is one
// more row rather than one more case in every switch.

#include <RadarLink/DeviceProtocol.h>
#include <RadarLink/MuxProtocol.h>
#include <RadarLink/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace GPR {

// The sample counts a channel can be programmed with, smallest first.
constexpr std::array<int, 10> kSampleCounts = {128, 256, 384, 512, 1024, 2048, 4096, 8192, 16384, 32768};

// How one trace of a sample count travels: `traces` whole traces per
// datagram, or one trace in `fragments` datagrams; neither when the
// generation does not carry that count.
struct TraceLayout {
    int traces;
    int fragments;

    bool carried() const { return traces > 0 || fragments > 0; }
};

struct TraceFormat {
    // The longest trace datagram: the receive buffer of one datagram.
    int datagramSize;
    std::size_t headerLength;
    // By sample count, in the order of kSampleCounts.
    std::array<TraceLayout, kSampleCounts.size()> layouts;
    // The header at the start of a trace; headerLength bytes are there.
    TraceHeader (*readHeader)(const unsigned char* header);
    bool bigEndianSamples;
    // The header's first byte names the packet kind (1 one trace, 2
    // several, 3 a fragment), which must match the layout.
    bool packetKind;

    // Nothing carried for a count outside kSampleCounts.
    TraceLayout layout(int samples) const;
};

struct DeviceGeneration {
    int type;
    std::unique_ptr<DeviceProtocol> (*create)(const RadarSetup::RadarConfiguration* configuration, int acuId);
    // What goes before a multiplexer frame sent through the unit.
    const char* muxPrefix;
    TraceFormat traces;
};

// The row of a unit type; null for a type other than 1, 2 and 3.
const DeviceGeneration* deviceGeneration(int type);

struct MuxGeneration {
    int muxType;
    uint8_t startByte;
    std::unique_ptr<MuxProtocol> (*create)(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte,
                                           int acuId);
};

// The row of a multiplexer type (1 and 11 first generation, 2, 3); null for
// another type.
const MuxGeneration* muxGeneration(int muxType);

}  // namespace GPR
