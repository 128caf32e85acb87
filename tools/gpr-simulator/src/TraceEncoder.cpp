/*
 * Turns trace stamps and samples into the bytes of trace datagrams for three protocol generations.
 * layout() tells by generation and sample count whether traces share a datagram or one is split,
 * and the caller chooses pack() or fragments() by it. Both write header and samples through the
 * same two helpers, which pick fields and byte order by generation. An encoder holds nothing but
 * its generation, so calls do not affect each other.
 */
#include <RadarSimulator/TraceEncoder.h>

namespace GPRSim {

namespace {

// Written only into generation 3 headers; the others have no field for it.
enum { KIND_ONE = 1, KIND_SEVERAL = 2, KIND_FRAGMENT = 3 };

void put16le(std::vector<char>& out, uint16_t v)
{
    // Shifting makes the result independent of the machine's own byte order: 0x1234 becomes 34 12.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put16be(std::vector<char>& out, uint16_t v)
{
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}

void put32be(std::vector<char>& out, uint32_t v)
{
    put16be(out, static_cast<uint16_t>(v >> 16));
    put16be(out, static_cast<uint16_t>(v & 0xFFFF));
}

}  // namespace

TraceEncoder::Layout TraceEncoder::layout(int generation, int samples)
{
    Layout out;
    if (generation < 1 || generation > 3)
        return out;
    // Every split trace is cut into fragments of 512 samples: 2048 into 4, 32768 into 64. Other
    // counts leave both fields 0.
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

int TraceEncoder::headerLength(int generation)
{
    // Must agree with the bytes appendHeader() writes.
    return generation == 1 ? 12 : generation == 2 ? 16 : generation == 3 ? 26 : 0;
}

TraceEncoder::TraceEncoder(int generation) : _generation(generation) {}

void TraceEncoder::appendHeader(std::vector<char>& out, const TraceStamp& stamp, uint8_t fragment, uint8_t kind) const
{
    if (_generation == 3) {
        out.push_back(static_cast<char>(kind));
        // The 16-bit sequence fills a 32-bit field, so its upper half stays 0.
        put32be(out, stamp.sequence);
        put32be(out, stamp.wheel);
        out.push_back(static_cast<char>(stamp.channel));
        out.push_back(static_cast<char>(fragment));
        out.push_back(0);
        put16be(out, 0);
        out.push_back(0);
        put16be(out, stamp.battery);
        put32be(out, static_cast<uint32_t>(stamp.clockMicroseconds >> 32));
        put32be(out, static_cast<uint32_t>(stamp.clockMicroseconds & 0xFFFFFFFFu));
        out.push_back(0);
        return;
    }
    put16le(out, stamp.sequence);
    out.push_back(0);
    out.push_back(0);
    // A wheel count of 65546 goes out as 10.
    put16le(out, static_cast<uint16_t>(stamp.wheel & 0xFFFF));
    out.push_back(static_cast<char>(stamp.channel));
    out.push_back(static_cast<char>(fragment));
    out.push_back(static_cast<char>(stamp.status));
    out.push_back(0);
    put16le(out, stamp.battery);
    if (_generation == 2) {
        // In units of 10 us the 32 bits wrap after about 11.9 hours.
        const uint32_t units = static_cast<uint32_t>(stamp.clockMicroseconds / 10);
        put16le(out, static_cast<uint16_t>(units & 0xFFFF));
        put16le(out, static_cast<uint16_t>(units >> 16));
    }
}

void TraceEncoder::appendSamples(std::vector<char>& out, const int16_t* samples, std::size_t count) const
{
    for (std::size_t k = 0; k < count; ++k) {
        const uint16_t v = static_cast<uint16_t>(samples[k]);
        if (_generation == 3)
            put16be(out, v);
        else
            put16le(out, v);
    }
}

std::vector<std::vector<char>> TraceEncoder::fragments(const TraceStamp& stamp,
                                                       const std::vector<int16_t>& samples) const
{
    const Layout shape = layout(_generation, static_cast<int>(samples.size()));
    std::vector<std::vector<char>> out;
    if (shape.fragments <= 0)
        return out;
    // For 2048 samples in generation 3 a part is 512 samples, fragment 2 begins at sample 1024,
    // and each datagram has 26 + 1024 bytes.
    const std::size_t part = samples.size() / static_cast<std::size_t>(shape.fragments);
    for (int f = 0; f < shape.fragments; ++f) {
        std::vector<char> datagram;
        datagram.reserve(static_cast<std::size_t>(headerLength(_generation)) + 2 * part);
        // The fragments share one stamp and differ only in the fragment number, by which they can
        // be put in order.
        appendHeader(datagram, stamp, static_cast<uint8_t>(f), KIND_FRAGMENT);
        appendSamples(datagram, samples.data() + part * static_cast<std::size_t>(f), part);
        out.push_back(std::move(datagram));
    }
    return out;
}

std::vector<char> TraceEncoder::pack(const std::vector<TraceStamp>& stamps,
                                     const std::vector<std::vector<int16_t>>& traces) const
{
    std::vector<char> out;
    const int samples = traces.empty() ? 0 : static_cast<int>(traces.front().size());
    // Depends on how many traces a datagram of this sample count can hold, not on how many are
    // passed in; the first trace decides for all.
    const uint8_t kind = layout(_generation, samples).traces > 1 ? KIND_SEVERAL : KIND_ONE;
    for (std::size_t k = 0; k < traces.size() && k < stamps.size(); ++k) {
        appendHeader(out, stamps[k], 0, kind);
        appendSamples(out, traces[k].data(), traces[k].size());
    }
    return out;
}

}  // namespace GPRSim
