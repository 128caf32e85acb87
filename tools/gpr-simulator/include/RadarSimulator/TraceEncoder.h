#pragma once
// Trace datagrams as the acquisition units send them, by protocol generation:
// headers of 12 (gen. 1), 16 (gen. 2, little-endian like gen. 1, with a
// 32-bit time stamp in 10 us units) or 26 bytes (gen. 3, big-endian, with a
// packet kind and a 64-bit time stamp in microseconds), followed by 16-bit
// samples in the header's byte order. Short traces travel several to a
// datagram, long ones in fragments (layout()).

#include <RadarSimulator/RadarSimulatorExport.h>

#include <cstdint>
#include <vector>

namespace GPRSim {

// What a trace's header tells besides its samples.
struct RADARSIMULATOR_EXPORT TraceStamp {
    uint16_t sequence = 0;  // written as the header's first word
    uint32_t wheel = 0;     // gen. 1 and 2 carry the low 16 bits
    uint8_t channel = 0;    // index among the unit's channels
    uint8_t status = 0;     // antenna status bits (gen. 1 and 2)
    uint16_t battery = 0;
    uint64_t clockMicroseconds = 0;
};

class RADARSIMULATOR_EXPORT TraceEncoder {
public:
    // `traces` per datagram, or `fragments` datagrams per trace; neither
    // for a sample count the generation does not carry.
    struct Layout {
        int traces = 0;
        int fragments = 0;
    };

    static Layout layout(int generation, int samples);
    static int headerLength(int generation);

    explicit TraceEncoder(int generation);

    int generation() const { return _generation; }
    // The datagrams of one long trace, fragment 0 first.
    std::vector<std::vector<char>> fragments(const TraceStamp& stamp, const std::vector<int16_t>& samples) const;
    // One datagram of whole traces of one sample count, in order.
    std::vector<char> pack(const std::vector<TraceStamp>& stamps,
                           const std::vector<std::vector<int16_t>>& traces) const;

private:
    void appendHeader(std::vector<char>& out, const TraceStamp& stamp, uint8_t fragment, uint8_t kind) const;
    void appendSamples(std::vector<char>& out, const int16_t* samples, std::size_t count) const;

    int _generation;
};

}  // namespace GPRSim
