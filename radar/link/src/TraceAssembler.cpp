/*
 * Turns received datagrams into sweeps. The channel in the first header selects a sample count and
 * layout prepared by the constructor, and the layout tells whether a datagram holds whole traces
 * or one fragment of a long trace. Whole traces are delivered at once; fragments are kept between
 * calls to parse until a complete run is joined. Datagrams that do not fit the layout are dropped
 * without a report.
 */
#include "TraceAssembler.h"

#include <cstring>

namespace GPR {

namespace {

// A datagram this short holds no trace of any layout.
const std::size_t kShortestDatagram = 128;

// Packet kinds named by the first header byte where the format has them.
enum { KIND_ONE_TRACE = 1, KIND_SEVERAL_TRACES = 2, KIND_FRAGMENT = 3 };

const bool kHostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

}  // namespace

TraceAssembler::TraceAssembler(const TraceFormat& format, const RadarSetup::RadarConfiguration* configuration,
                               int acuId, HostTime hostTime)
    : _format(format), _hostTime(std::move(hostTime))
{
    // Without a configuration the channel table stays empty, and parse delivers nothing.
    if (!configuration || acuId < 0)
        return;
    for (const RadarSetup::Channel& channel : configuration->channelsByACU(static_cast<uint32_t>(acuId))) {
        // An unset channel still gets an entry, because headers refer to channels by position in
        // this table.
        const int samples = channel.id() == -1 ? 0 : configuration->channel(channel.id()).samples();
        _channels.push_back(Channel{samples, format.layout(samples)});
    }
}

// An unknown index gives a channel of 0 samples, which parse rejects.
const TraceAssembler::Channel& TraceAssembler::channelOf(int index) const
{
    static const Channel none{0, TraceLayout{0, 0}};
    return index >= 0 && static_cast<std::size_t>(index) < _channels.size() ? _channels[index] : none;
}

// Copies through memcpy because the samples may lie at an odd address. On a little-endian host,
// the big-endian bytes 12 34 (hex) are loaded as 0x3412 and swapped to 0x1234.
void TraceAssembler::readSamples(const unsigned char* at, std::size_t count, uint16_t* out) const
{
    if (_format.bigEndianSamples == kHostIsBigEndian) {
        std::memcpy(out, at, 2 * count);
        return;
    }
    // The other byte order: every sample swapped.
    for (std::size_t k = 0; k < count; ++k) {
        uint16_t sample;
        std::memcpy(&sample, at + 2 * k, 2);
        out[k] = __builtin_bswap16(sample);
    }
}

// Appends to out and leaves its existing entries alone. Fragments must arrive in order, since a
// gap or repeat discards the trace collected so far.
void TraceAssembler::parse(const std::string& host, int port, const char* data, std::size_t length,
                           std::vector<std::unique_ptr<Sweep>>& out)
{
    const std::size_t H = _format.headerLength;
    if (!data || length <= kShortestDatagram)
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);

    const TraceHeader first = _format.readHeader(bytes);
    const Channel& channel = channelOf(first.channel);
    const TraceLayout shape = channel.layout;
    if (channel.samples <= 0 || !shape.carried())
        return;
    const std::size_t samples = static_cast<std::size_t>(channel.samples);
    // Both counts are at least 1, which keeps the divisions below valid.
    const std::size_t f = shape.fragments > 0 ? static_cast<std::size_t>(shape.fragments) : 1;
    const std::size_t n = shape.traces > 0 ? static_cast<std::size_t>(shape.traces) : 1;
    // The shortest datagram of the layout (the count is in samples).
    if (length < H + samples / f * n)
        return;
    if (_format.packetKind) {
        const int kind = shape.fragments > 0 ? KIND_FRAGMENT : (n > 1 ? KIND_SEVERAL_TRACES : KIND_ONE_TRACE);
        if (first.byte2 != kind)
            return;
    }

    uint32_t stamp = 0;
    // Asked once per datagram, so all traces of a pack get the same host time. If it gives none,
    // the header's own timestamp stays.
    const bool hostStamped = _hostTime && _hostTime(channel.samples, stamp);
    auto stamped = [&](TraceHeader header) {
        if (hostStamped)
            header.timestamp = stamp;
        return header;
    };

    if (shape.traces > 0) {
        // A datagram of whole traces ends any unfinished fragment run.
        _fragments.clear();
        const std::size_t traceBytes = H + 2 * samples;
        for (std::size_t k = 0; k < n; ++k) {
            // With a 64-byte header and 512 samples, a trace takes 1088 bytes and the third starts
            // at 2176. A pack cut short yields the traces that are complete.
            const std::size_t at = traceBytes * k;
            if (at + traceBytes > length)
                break;
            const TraceHeader header = stamped(k == 0 ? first : _format.readHeader(bytes + at));
            // Each trace of a pack names its own channel; one of another
            // length would be cut wrongly.
            if (channelOf(header.channel).samples != channel.samples)
                continue;
            std::vector<uint16_t> trace(samples);
            readSamples(bytes + at + H, samples, trace.data());
            out.emplace_back(new Sweep(host, port, header, std::move(trace)));
        }
        return;
    }

    // One fragment of a long trace.
    if (!_fragments.empty()) {
        const TraceHeader& last = _fragments.back().header;
        // Fragment 2 must follow fragment 1 of the same channel. Otherwise collecting starts over
        // with the current fragment.
        if (last.channel != first.channel || static_cast<int>(last.fragment) + 1 != first.fragment)
            _fragments.clear();
    }
    // A trace of 4096 samples in 4 fragments has 1024 samples, or 2048 bytes, in each.
    const std::size_t part = samples / f;
    // A counter outside the trace cannot belong to it.
    if (first.fragment >= f || length < H + 2 * part)
        return;
    Fragment fragment;
    fragment.header = stamped(first);
    fragment.samples.resize(part);
    readSamples(bytes + H, part, fragment.samples.data());
    _fragments.push_back(std::move(fragment));
    // Counters are consecutive and below f, so f pieces can only be the full run from 0 to f - 1.
    // A run begun in the middle never gets this far.
    if (_fragments.size() >= f) {
        std::vector<uint16_t> trace;
        trace.reserve(samples);
        for (const Fragment& piece : _fragments)
            trace.insert(trace.end(), piece.samples.begin(), piece.samples.end());
        // The sweep takes its header, and so its timestamp, from the first fragment.
        out.emplace_back(new Sweep(host, port, _fragments.front().header, std::move(trace)));
        _fragments.clear();
    }
}

}  // namespace GPR
