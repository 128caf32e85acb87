#pragma once
// Cuts the trace datagrams of one unit into sweeps and joins the fragments of
// long traces, by the trace format of the unit's generation. The datagram is
// untrusted: every read is checked against its length, and whatever does not
// fit the unit's channels and the format's layout is dropped without a word.

#include "ProtocolGenerations.h"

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
    // hostTime(samples, stamp) gives the time stamp of traces that the unit
    // does not stamp itself (gen. 1, and gen. 2 for some sample counts), or
    // false when the header's time stamp counts; it is asked once per
    // datagram.
    typedef std::function<bool(int samples, uint32_t& stamp)> HostTime;

    // The unit's channels are read once here: the configuration does not
    // change while the unit's protocol lives.
    TraceAssembler(const TraceFormat& format, const RadarSetup::RadarConfiguration* configuration, int acuId,
                   HostTime hostTime);

    // Appends the datagram's sweeps to out, in trace order.
    void parse(const std::string& host, int port, const char* data, std::size_t length,
               std::vector<std::unique_ptr<Sweep>>& out);

    std::size_t pendingFragments() const { return _fragments.size(); }

private:
    struct Fragment {
        TraceHeader header;
        std::vector<uint16_t> samples;
    };
    // A channel of the unit, by its index in the trace headers.
    struct Channel {
        int samples;
        TraceLayout layout;
    };

    void readSamples(const unsigned char* at, std::size_t count, uint16_t* out) const;
    // The channel of a header's index; samples 0 when the unit has none.
    const Channel& channelOf(int index) const;

    const TraceFormat& _format;
    HostTime _hostTime;
    std::vector<Channel> _channels;
    std::vector<Fragment> _fragments;
};

}  // namespace GPR
