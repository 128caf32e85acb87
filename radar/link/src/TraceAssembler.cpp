#include "TraceAssembler.h"

namespace GPR {

namespace {

// A datagram this short holds no trace of any layout.
const std::size_t kShortestDatagram = 128;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint32_t be32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint64_t be64(const unsigned char* p) { return (static_cast<uint64_t>(be32(p)) << 32) | be32(p + 4); }

// Packet kinds of the third generation.
enum { KIND_ONE_TRACE = 1, KIND_SEVERAL_TRACES = 2, KIND_FRAGMENT = 3 };

}  // namespace

int TraceAssembler::headerLength(int generation)
{
    switch (generation) {
    case 1: return 12;
    case 2: return 16;
    case 3: return 26;
    default: return 0;
    }
}

TraceAssembler::Layout TraceAssembler::layout(int generation, int samples)
{
    Layout out;
    if (generation < 1 || generation > 3)
        return out;
    switch (samples) {
    case 128: out.traces = 4; break;
    case 256: out.traces = generation == 2 ? 1 : 2; break;
    case 384: out.traces = generation == 3 ? 0 : 1; break;
    case 512: out.traces = 1; break;
    case 1024: out.fragments = 2; break;
    case 2048: out.fragments = 4; break;
    case 4096: out.fragments = 8; break;
    case 8192: out.fragments = 16; break;
    case 16384: out.fragments = generation == 2 ? 32 : 0; break;
    case 32768: out.fragments = generation == 2 ? 64 : 0; break;
    default: break;
    }
    return out;
}

TraceAssembler::TraceAssembler(int generation, const RadarSetup::RadarConfiguration* configuration, int acuId)
    : _generation(generation), _headerLength(static_cast<std::size_t>(headerLength(generation)))
{
    if (!configuration || acuId < 0)
        return;
    for (const RadarSetup::Channel& channel : configuration->channelsByACU(static_cast<uint32_t>(acuId)))
        _samplesByIndex.push_back(channel.id() == -1 ? 0 : configuration->channel(channel.id()).samples());
}

int TraceAssembler::samplesOf(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < _samplesByIndex.size() ? _samplesByIndex[index] : 0;
}

TraceHeader TraceAssembler::readHeader(const unsigned char* p) const
{
    TraceHeader h;
    if (_generation == 3) {
        h.byte2 = p[0];
        h.word0 = static_cast<uint16_t>(be32(p + 1));
        // The counter's own range: the low 16 bits keep it counting 0..65535.
        h.wheelCount = static_cast<uint16_t>(be32(p + 5));
        h.channel = p[9];
        h.fragment = p[10];
        h.byte9 = p[14];
        h.battery = be16(p + 15);
        // Microseconds to units of 10 us, wrapping at 2^32 like the others.
        h.timestamp = static_cast<uint32_t>(be64(p + 17) / 10);
        h.byte3 = p[25];
        return h;
    }
    h.word0 = le16(p);
    h.byte2 = p[2];
    h.byte3 = p[3];
    h.wheelCount = le16(p + 4);
    h.channel = p[6];
    h.fragment = p[7];
    h.statusBits = p[8];
    h.byte9 = p[9];
    h.battery = le16(p + 10);
    if (_generation == 2)
        h.timestamp = le32(p + 12);
    return h;
}

void TraceAssembler::readSamples(const unsigned char* at, std::size_t count, uint16_t* out) const
{
    if (_generation == 3) {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = be16(at + 2 * k);
    } else {
        for (std::size_t k = 0; k < count; ++k)
            out[k] = le16(at + 2 * k);
    }
}

std::vector<std::unique_ptr<Sweep>> TraceAssembler::parse(const std::string& host, int port, const char* data,
                                                         std::size_t length, const HostTime& hostTime)
{
    std::vector<std::unique_ptr<Sweep>> out;
    const std::size_t H = _headerLength;
    if (H == 0 || !data || length <= kShortestDatagram)
        return out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);

    const TraceHeader first = readHeader(bytes);
    const int s = samplesOf(first.channel);
    const Layout shape = layout(_generation, s);
    if (s <= 0 || (shape.traces == 0 && shape.fragments == 0))
        return out;
    const std::size_t samples = static_cast<std::size_t>(s);
    const std::size_t f = shape.fragments > 0 ? static_cast<std::size_t>(shape.fragments) : 1;
    const std::size_t n = shape.traces > 0 ? static_cast<std::size_t>(shape.traces) : 1;
    // The shortest datagram of the layout (the count is in samples).
    if (length < H + samples / f * n)
        return out;
    if (_generation == 3) {
        const int kind = shape.fragments > 0 ? KIND_FRAGMENT : (n > 1 ? KIND_SEVERAL_TRACES : KIND_ONE_TRACE);
        if (first.byte2 != kind)
            return out;
    }

    uint32_t stamp = 0;
    const bool hostStamped = hostTime && hostTime(s, stamp);
    auto stamped = [&](TraceHeader header) {
        if (hostStamped)
            header.timestamp = stamp;
        return header;
    };

    if (shape.traces > 0) {
        _fragments.clear();
        const std::size_t traceBytes = H + 2 * samples;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t at = traceBytes * k;
            if (at + traceBytes > length)
                break;
            const TraceHeader header = stamped(k == 0 ? first : readHeader(bytes + at));
            // Each trace of a pack names its own channel; one of another
            // length would be cut wrongly.
            if (samplesOf(header.channel) != s)
                continue;
            std::vector<uint16_t> trace(samples);
            readSamples(bytes + at + H, samples, trace.data());
            out.emplace_back(new Sweep(host, port, header, std::move(trace)));
        }
        return out;
    }

    // One fragment of a long trace.
    if (!_fragments.empty()) {
        const TraceHeader& last = _fragments.back().header;
        if (last.channel != first.channel || static_cast<int>(last.fragment) + 1 != first.fragment)
            _fragments.clear();
    }
    const std::size_t part = samples / f;
    // A counter outside the trace cannot belong to it.
    if (first.fragment >= f || length < H + 2 * part)
        return out;
    Fragment fragment;
    fragment.header = stamped(first);
    fragment.samples.resize(part);
    readSamples(bytes + H, part, fragment.samples.data());
    _fragments.push_back(std::move(fragment));
    if (_fragments.size() >= f) {
        std::vector<uint16_t> trace;
        trace.reserve(samples);
        for (const Fragment& piece : _fragments)
            trace.insert(trace.end(), piece.samples.begin(), piece.samples.end());
        out.emplace_back(new Sweep(host, port, _fragments.front().header, std::move(trace)));
        _fragments.clear();
    }
    return out;
}

}  // namespace GPR
