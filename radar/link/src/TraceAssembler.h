#pragma once
// Cuts the trace datagrams of one unit into sweeps and joins the fragments of
// long traces. The datagram is untrusted: every read is checked against its
// length, and whatever does not fit the unit's channels and the generation's
// layout is dropped without a word.

#include <RadarLink/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GPR {

class TraceAssembler {
public:
    // How one trace of a sample count travels: `traces` whole traces per
    // datagram, or one trace in `fragments` datagrams; neither when the
    // generation does not carry that count.
    struct Layout {
        int traces = 0;
        int fragments = 0;
    };

    // Header length of the generation: 12, 16 or 26 bytes; 0 for another one.
    static int headerLength(int generation);
    static Layout layout(int generation, int samples);

    // The unit's channels are read once here: the configuration does not
    // change while the unit's protocol lives.
    TraceAssembler(int generation, const RadarSetup::RadarConfiguration* configuration, int acuId);

    // hostTime(samples) gives the time stamp of traces that the unit does not
    // stamp itself (gen. 1, and gen. 2 for some sample counts), or false when
    // the header's time stamp counts; it is asked once per datagram.
    typedef std::function<bool(int samples, uint32_t& stamp)> HostTime;
    std::vector<std::unique_ptr<Sweep>> parse(const std::string& host, int port, const char* data, std::size_t length,
                                              const HostTime& hostTime);

    std::size_t pendingFragments() const { return _fragments.size(); }

private:
    struct Fragment {
        TraceHeader header;
        std::vector<uint16_t> samples;
    };

    // Header of the trace at offset; the caller has checked the length.
    TraceHeader readHeader(const unsigned char* at) const;
    void readSamples(const unsigned char* at, std::size_t count, uint16_t* out) const;
    // Sample count of the unit's channel index; 0 when there is none.
    int samplesOf(int index) const;

    int _generation;
    std::size_t _headerLength;
    std::vector<int> _samplesByIndex;
    std::vector<Fragment> _fragments;
};

}  // namespace GPR
