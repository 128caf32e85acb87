// Trace datagrams written by hand from the wire format (fixtures/traces),
// cut into sweeps by the protocols, directly and over loopback through the
// receiving thread.

#include "SimulatedRadar.h"
#include "TestSupport.h"

#include <RadarLink/DeviceProtocolType1.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/DeviceProtocolType3.h>
#include <RadarLink/RadarInterface.h>

#include <Poco/Net/DatagramSocket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using LinkTest::bytes;
using LinkTest::traceFixture;
using LinkTest::unitConfiguration;

typedef std::vector<std::unique_ptr<GPR::Sweep>> Sweeps;

std::unique_ptr<GPR::DeviceProtocol> protocolOf(int generation, const RadarSetup::RadarConfiguration* configuration)
{
    switch (generation) {
    case 1: return std::unique_ptr<GPR::DeviceProtocol>(new GPR::DeviceProtocolType1(configuration, 1));
    case 2: {
        std::unique_ptr<GPR::DeviceProtocolType2> protocol(new GPR::DeviceProtocolType2(configuration, 1));
        // A unit that stamps every sample count itself (firmware 6).
        protocol->checkAnswer(GPR::DeviceProtocolType2::TX_VER, bytes("RX FIRMWARE 6.0\r"));
        protocol->checkAnswer(GPR::DeviceProtocolType2::TX_FW, bytes("RX 2.13\r\n"));
        return std::unique_ptr<GPR::DeviceProtocol>(protocol.release());
    }
    default: return std::unique_ptr<GPR::DeviceProtocol>(new GPR::DeviceProtocolType3(configuration, 1));
    }
}

Sweeps parse(GPR::DeviceProtocol& protocol, const std::vector<char>& datagram)
{
    return protocol.parseTraces("10.1.2.3", 2001, datagram);
}

bool allSamples(const GPR::Sweep& sweep, uint16_t value)
{
    for (uint16_t sample : sweep.samples)
        if (sample != value)
            return false;
    return true;
}

TEST(TraceDatagrams, WholeTracesOfEveryGeneration)
{
    struct Case {
        int generation;
        std::vector<int> samples;
        const char* fixture;
        std::size_t sweeps;
    };
    const Case cases[] = {
        {1, {128}, "g1-128x4.hex", 4},
        // 800 bytes: the third trace does not fit and is skipped.
        {1, {128}, "g1-128-short.hex", 2},
        {2, {1024, 512}, "g2-512.hex", 1},
        {3, {512, 128}, "g3-512.hex", 1},
        {3, {512, 128}, "g3-128x4.hex", 4},
        // A kind that does not match the layout of the channel.
        {3, {512, 128}, "g3-128x4-kind1.hex", 0},
        // The channel index names no channel of the unit.
        {2, {1024}, "g2-512.hex", 0},
        // A sample count the generation does not carry.
        {3, {384, 128}, "g3-512.hex", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto configuration = unitConfiguration(c.generation, c.samples);
        std::unique_ptr<GPR::DeviceProtocol> protocol = protocolOf(c.generation, configuration.get());
        const std::vector<char> datagram = traceFixture(c.fixture);
        const Sweeps sweeps = parse(*protocol, datagram);
        ASSERT_EQ(sweeps.size(), c.sweeps);
        for (const std::unique_ptr<GPR::Sweep>& sweep : sweeps) {
            EXPECT_EQ(sweep->host, "10.1.2.3");
            EXPECT_EQ(sweep->port, 2001);
            EXPECT_EQ(sweep->sampleCount, c.samples.at(sweep->header.channel));
            EXPECT_EQ(sweep->samples.size(), static_cast<std::size_t>(sweep->sampleCount));
        }
        // Anything shorter than a header and a little more is never a trace.
        EXPECT_TRUE(parse(*protocol, std::vector<char>(datagram.begin(), datagram.begin() + 128)).empty());
    }
}

TEST(TraceDatagrams, HeaderFieldsAndSamples)
{
    {
        // Generation 1: host time stamps, the same for every trace of a datagram.
        auto configuration = unitConfiguration(1, {128});
        GPR::DeviceProtocolType1 protocol(configuration.get(), 1);
        const Sweeps sweeps = parse(protocol, traceFixture("g1-128x4.hex"));
        ASSERT_EQ(sweeps.size(), 4u);
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            const GPR::Sweep& sweep = *sweeps[k];
            EXPECT_EQ(sweep.word0, static_cast<int>(k));
            EXPECT_EQ(sweep.header.byte2, 0x11);
            EXPECT_EQ(sweep.header.byte3, 0x22);
            EXPECT_EQ(sweep.header.wheelCount, 0x1234 + k);
            EXPECT_EQ(sweep.channel, 0);
            EXPECT_EQ(sweep.header.statusBits, 5);
            EXPECT_EQ(sweep.header.byte9, 9);
            EXPECT_EQ(sweep.header.battery, 512);
            EXPECT_EQ(sweep.header.timestamp, sweeps[0]->header.timestamp);
            EXPECT_TRUE(allSamples(sweep, static_cast<uint16_t>(0x0100 + k)));
        }
    }
    {
        auto configuration = unitConfiguration(2, {1024, 512});
        std::unique_ptr<GPR::DeviceProtocol> protocol = protocolOf(2, configuration.get());
        const Sweeps sweeps = parse(*protocol, traceFixture("g2-512.hex"));
        ASSERT_EQ(sweeps.size(), 1u);
        const GPR::Sweep& sweep = *sweeps[0];
        EXPECT_EQ(sweep.word0, 0x2a);
        EXPECT_EQ(sweep.header.wheelCount, 0x0102);
        EXPECT_EQ(sweep.channel, 1);
        EXPECT_EQ(sweep.header.statusBits, 0x0c);
        EXPECT_EQ(sweep.header.battery, 700);
        EXPECT_EQ(sweep.header.timestamp, 0x00c0ffeeu);
        EXPECT_TRUE(allSamples(sweep, 0x1234));
    }
    {
        // Generation 3: big-endian, wheel counts modulo 65536, microseconds to
        // units of 10 us modulo 2^32.
        auto configuration = unitConfiguration(3, {512, 128});
        GPR::DeviceProtocolType3 protocol(configuration.get(), 1);
        Sweeps sweeps = parse(protocol, traceFixture("g3-512.hex"));
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_EQ(sweeps[0]->header.byte2, 1);
        EXPECT_EQ(sweeps[0]->word0, 0xabcd);
        EXPECT_EQ(sweeps[0]->header.wheelCount, 0);
        EXPECT_EQ(sweeps[0]->header.byte9, 7);
        EXPECT_EQ(sweeps[0]->header.battery, 600);
        EXPECT_EQ(sweeps[0]->header.statusBits, 0);
        EXPECT_EQ(sweeps[0]->header.timestamp, 1000000000u);
        EXPECT_EQ(sweeps[0]->header.byte3, 0x33);
        EXPECT_TRUE(allSamples(*sweeps[0], 0x1234));

        sweeps = parse(protocol, traceFixture("g3-512-wrap.hex"));
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_EQ(sweeps[0]->header.wheelCount, 65535);
        EXPECT_EQ(sweeps[0]->header.timestamp, 5u);
        EXPECT_TRUE(allSamples(*sweeps[0], 1));

        sweeps = parse(protocol, traceFixture("g3-128x4.hex"));
        ASSERT_EQ(sweeps.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(sweeps[k]->channel, 1);
            EXPECT_EQ(sweeps[k]->header.wheelCount, 0x10 + k);
            EXPECT_EQ(sweeps[k]->header.timestamp, (0x2710u + k) / 10);
            EXPECT_TRUE(allSamples(*sweeps[k], static_cast<uint16_t>(k)));
        }
    }
}

TEST(TraceDatagrams, GenerationTwoStampsWhatTheUnitDoesNotStamp)
{
    // Before any version answer no sample count is stamped by the unit: the
    // host's clock since the protocol was made stands in (small, not the
    // header's 0x00c0ffee).
    auto configuration = unitConfiguration(2, {1024, 512});
    GPR::DeviceProtocolType2 protocol(configuration.get(), 1);
    const Sweeps sweeps = parse(protocol, traceFixture("g2-512.hex"));
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_LT(sweeps[0]->header.timestamp, 0x00c0ffeeu);
}

TEST(TraceDatagrams, FragmentsJoinOnlyInSequence)
{
    struct Case {
        std::vector<const char*> datagrams;
        // Expected sweeps: (first-half sample, second-half sample, time stamp).
        std::vector<std::vector<uint32_t>> sweeps;
    };
    const Case cases[] = {
        {{"g2-1024-f0.hex", "g2-1024-f1.hex"}, {{1, 2, 0x100}}},
        {{"g2-1024-f0b.hex", "g2-1024-f0.hex", "g2-1024-f1.hex"}, {{1, 2, 0x100}}},
        {{"g2-1024-f1.hex", "g2-1024-f0b.hex", "g2-1024-f1.hex"}, {{3, 2, 0x200}}},
        // Last first: never a trace.
        {{"g2-1024-f1.hex", "g2-1024-f0.hex"}, {}},
        // A whole trace of another channel between two fragments.
        {{"g2-1024-f0.hex", "g2-512.hex", "g2-1024-f1.hex"}, {}},
        // A counter beyond the trace's fragments belongs to no trace.
        {{"g2-1024-f0.hex", "g2-1024-f1.hex", "g2-1024-f2.hex"}, {{1, 2, 0x100}}},
        {{"g2-1024-f1.hex", "g2-1024-f2.hex"}, {}},
        // Doubled fragments.
        {{"g2-1024-f0.hex", "g2-1024-f0.hex", "g2-1024-f1.hex", "g2-1024-f1.hex"}, {{1, 2, 0x100}}},
    };
    for (const Case& c : cases) {
        auto configuration = unitConfiguration(2, {1024, 512});
        std::unique_ptr<GPR::DeviceProtocol> protocol = protocolOf(2, configuration.get());
        std::vector<std::vector<uint32_t>> got;
        std::string names;
        for (const char* name : c.datagrams) {
            names += std::string(name) + " ";
            for (const std::unique_ptr<GPR::Sweep>& sweep : parse(*protocol, traceFixture(name))) {
                if (sweep->sampleCount != 1024)
                    continue;  // the whole trace of the other channel
                got.push_back({sweep->samples.front(), sweep->samples.back(), sweep->header.timestamp});
                EXPECT_EQ(std::count(sweep->samples.begin(), sweep->samples.begin() + 512, sweep->samples.front()), 512);
                EXPECT_EQ(std::count(sweep->samples.begin() + 512, sweep->samples.end(), sweep->samples.back()), 512);
            }
        }
        EXPECT_EQ(got, c.sweeps) << names;
    }
}

TEST(TraceDatagrams, PackedTraceOfAnotherLengthIsSkipped)
{
    // Four 128-sample traces of which the third names channel 0 (512
    // samples): cutting it as 128 samples would mislabel it.
    auto configuration = unitConfiguration(3, {512, 128});
    GPR::DeviceProtocolType3 protocol(configuration.get(), 1);
    std::vector<char> datagram = traceFixture("g3-128x4.hex");
    datagram[2 * (26 + 256) + 9] = 0;
    const Sweeps sweeps = parse(protocol, datagram);
    ASSERT_EQ(sweeps.size(), 3u);
    EXPECT_EQ(sweeps[2]->header.wheelCount, 0x13);
}

// The same fixtures from a unit's address to the radar interface's socket.
TEST(TraceDatagrams, OverLoopbackOnlyFromTheUnit)
{
    Poco::Net::DatagramSocket unit(Poco::Net::SocketAddress("127.0.0.1", 0));
    Poco::Net::DatagramSocket stranger(Poco::Net::SocketAddress("127.0.0.1", 0));
    auto configuration = unitConfiguration(2, {1024, 512}, "127.0.0.1", unit.address().port());
    GPR::SweepBuffer buffer(64);
    GPR::RadarInterface radar;
    radar.setLocalPort(0);
    radar.setConfiguration(configuration.get());
    radar.setBuffer(&buffer);
    ASSERT_TRUE(radar.openConnection()) << radar.lastError();
    ASSERT_TRUE(radar.testStartReceiver(2000)) << radar.lastError();
    const Poco::Net::SocketAddress host = radar.boundAddress();
    EXPECT_EQ(host.host().toString(), "127.0.0.1");

    auto send = [&](Poco::Net::DatagramSocket& from, const char* name) {
        const std::vector<char> datagram = traceFixture(name);
        from.sendTo(datagram.data(), static_cast<int>(datagram.size()), host);
    };
    send(stranger, "g2-512.hex");
    send(stranger, "g2-1024-f0.hex");
    send(unit, "g2-1024-f1.hex");  // joined with nothing: the stranger's fragment is not the unit's
    send(unit, "g2-1024-f0b.hex");
    send(unit, "g2-1024-f1.hex");
    send(unit, "g2-512.hex");

    std::unique_ptr<GPR::Sweep> first(buffer.pop());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sampleCount, 1024);
    EXPECT_EQ(first->samples.front(), 3);
    EXPECT_EQ(first->samples.back(), 2);
    EXPECT_EQ(first->host, "127.0.0.1");
    EXPECT_EQ(first->port, unit.address().port());
    std::unique_ptr<GPR::Sweep> second(buffer.pop());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sampleCount, 512);
    EXPECT_TRUE(radar.testStopReceiver());
    EXPECT_TRUE(buffer.isEmpty());
}

}  // namespace
