#include "ProtocolGenerations.h"

#include <RadarLink/DeviceProtocolType1.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/DeviceProtocolType3.h>
#include <RadarLink/MuxProtocolExt1.h>
#include <RadarLink/MuxProtocolExt2.h>
#include <RadarLink/MuxProtocolExt3.h>

namespace GPR {

namespace {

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

// 12 bytes, little-endian; the trace carries no time stamp.
TraceHeader firstHeader(const unsigned char* p)
{
    TraceHeader h;
    h.word0 = le16(p);
    h.byte2 = p[2];
    h.byte3 = p[3];
    h.wheelCount = le16(p + 4);
    h.channel = p[6];
    h.fragment = p[7];
    h.statusBits = p[8];
    h.byte9 = p[9];
    h.battery = le16(p + 10);
    return h;
}

// The first generation's 12 bytes and the unit's time stamp.
TraceHeader secondHeader(const unsigned char* p)
{
    TraceHeader h = firstHeader(p);
    h.timestamp = le32(p + 12);
    return h;
}

// 26 bytes, big-endian; no status bits.
TraceHeader thirdHeader(const unsigned char* p)
{
    TraceHeader h;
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

constexpr TraceLayout T(int traces) { return TraceLayout{traces, 0}; }
constexpr TraceLayout F(int fragments) { return TraceLayout{0, fragments}; }
constexpr TraceLayout kNotCarried{0, 0};

template <class Protocol>
std::unique_ptr<DeviceProtocol> createProtocol(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    return std::unique_ptr<DeviceProtocol>(new Protocol(configuration, acuId));
}

template <class Protocol>
std::unique_ptr<MuxProtocol> createMux(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte,
                                       int acuId)
{
    return std::unique_ptr<MuxProtocol>(new Protocol(configuration, startByte, acuId));
}

// Layouts for 128, 256, 384, 512, 1024, 2048, 4096, 8192, 16384 and 32768
// samples. The datagram size is the four-trace pack of 128 samples.
const DeviceGeneration kDeviceGenerations[] = {
    {1, &createProtocol<DeviceProtocolType1>, "TX ",
     {1072, 12, {T(4), T(2), T(1), T(1), F(2), F(4), F(8), F(16), kNotCarried, kNotCarried}, &firstHeader, false,
      false}},
    {2, &createProtocol<DeviceProtocolType2>, "TX ",
     {1088, 16, {T(4), T(1), T(1), T(1), F(2), F(4), F(8), F(16), F(32), F(64)}, &secondHeader, false, false}},
    {3, &createProtocol<DeviceProtocolType3>, "TX,",
     {1128, 26, {T(4), T(2), kNotCarried, T(1), F(2), F(4), F(8), F(16), kNotCarried, kNotCarried}, &thirdHeader,
      true, true}},
};

const MuxGeneration kMuxGenerations[] = {
    {1, 2, &createMux<MuxProtocolExt1>},
    {11, 4, &createMux<MuxProtocolExt1>},
    {2, 1, &createMux<MuxProtocolExt2>},
    {3, 1, &createMux<MuxProtocolExt3>},
};

}  // namespace

TraceLayout TraceFormat::layout(int samples) const
{
    for (std::size_t k = 0; k < kSampleCounts.size(); ++k)
        if (kSampleCounts[k] == samples)
            return layouts[k];
    return kNotCarried;
}

const DeviceGeneration* deviceGeneration(int type)
{
    for (const DeviceGeneration& generation : kDeviceGenerations)
        if (generation.type == type)
            return &generation;
    return nullptr;
}

const MuxGeneration* muxGeneration(int muxType)
{
    for (const MuxGeneration& generation : kMuxGenerations)
        if (generation.muxType == muxType)
            return &generation;
    return nullptr;
}

}  // namespace GPR
