// The receiving thread on a real socket: who is heard, what is kept, when it
// reports silence, the speed samples, a socket that breaks.

#include "SimulatedRadar.h"
#include "TestSupport.h"

#include <RadarLink/DeviceInterface.h>
#include <RadarLink/UDPDataReceiverThread.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <RadarSimulator/TraceEncoder.h>

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using LinkTest::eventually;

// Third-generation units (their headers carry wheel and clock), one
// 512-sample and one 128-sample channel each; unit 1 is the master.
class ReceiverRig {
public:
    // start false: the receiving thread is left for the test to start.
    explicit ReceiverRig(int units = 1, int capacity = 64, long timeoutMs = 2000, bool start = true)
        : buffer(capacity)
    {
        host.setReceiveTimeout(Poco::Timespan(timeoutMs * 1000));
        configuration = LinkTest::unitConfiguration(3, {512, 128});
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        for (int id = 1; id <= units; ++id) {
            peers.emplace_back(new Poco::Net::DatagramSocket(Poco::Net::SocketAddress("127.0.0.1", 0)));
            RadarSetup::ACU acu = id == 1 ? configuration->acu(1) : RadarSetup::ACU(id);
            acu.setType(3);
            acu.setSlaveMode(id != 1);
            acu.setIP("127.0.0.1");
            acu.setPort(peers.back()->address().port());
            editor.addACU(acu);
            if (id != 1) {
                RadarSetup::Channel channel(10 + id, id);
                channel.setSamples(512);
                editor.addChannel(channel);
            }
        }
        for (int id = 1; id <= units; ++id)
            devices.emplace_back(new GPR::DeviceInterface(host, configuration.get(), id));
        std::vector<GPR::DeviceInterface*> list;
        for (auto& device : devices)
            list.push_back(device.get());
        receiver.reset(new GPR::UDPDataReceiverThread(host, list));
        receiver->setBuffer(&buffer);
        receiver->setDatagramSize(1128);
        if (start)
            receiver->start();
    }

    // One 512-sample trace of channel 0 from unit `from` (1-based; 0 is a
    // stranger).
    void send(int from, uint32_t wheel = 0, uint64_t microseconds = 0, int traces = 1)
    {
        GPRSim::TraceEncoder encoder(3);
        GPRSim::TraceStamp stamp;
        stamp.wheel = wheel;
        stamp.clockMicroseconds = microseconds;
        std::vector<char> datagram;
        if (traces == 1) {
            datagram = encoder.pack({stamp}, {std::vector<int16_t>(512, 1)});
        } else {
            stamp.channel = 1;
            datagram = encoder.pack(std::vector<GPRSim::TraceStamp>(4, stamp),
                                    std::vector<std::vector<int16_t>>(4, std::vector<int16_t>(128, 2)));
        }
        Poco::Net::DatagramSocket& socket = from == 0 ? stranger : *peers.at(static_cast<std::size_t>(from - 1));
        socket.sendTo(datagram.data(), static_cast<int>(datagram.size()), host.address());
    }

    Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
    Poco::Net::DatagramSocket stranger{Poco::Net::SocketAddress("127.0.0.1", 0)};
    std::vector<std::unique_ptr<Poco::Net::DatagramSocket>> peers;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::vector<std::unique_ptr<GPR::DeviceInterface>> devices;
    GPR::SweepBuffer buffer;
    std::unique_ptr<GPR::UDPDataReceiverThread> receiver;
};

TEST(Receiver, StrangersAreNotHeardAndDoNotBreakTheSilence)
{
    ReceiverRig rig(1, 64, 300);
    std::atomic<bool> stop(false);
    std::thread stranger([&] {
        while (!stop) {
            rig.send(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Datagrams keep arriving, yet the only unit is silent.
    EXPECT_TRUE(eventually([&] { return rig.receiver->timedOut(); }));
    stop = true;
    stranger.join();
    EXPECT_TRUE(rig.buffer.isEmpty());
    EXPECT_EQ(rig.receiver->datagramCount(), 0u);

    rig.send(1);
    std::unique_ptr<GPR::Sweep> sweep(rig.buffer.pop());
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->port, rig.peers[0]->address().port());
    EXPECT_FALSE(rig.receiver->timedOut());
}

TEST(Receiver, FullBufferLosesSweepsWithALogLine)
{
    LinkTest::LogCapture log(4);
    ReceiverRig rig(1, 2, 200);
    rig.send(1, 0, 0, 4);
    ASSERT_TRUE(eventually([&] { return rig.receiver->datagramCount() == 1; }));
    EXPECT_TRUE(rig.buffer.isFull());
    rig.receiver->stop();
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WAR: [WARNING] Sweep LOST "), 2);
    std::unique_ptr<GPR::Sweep> kept(rig.buffer.pop());
    EXPECT_EQ(kept->channel, 1);
}

TEST(Receiver, ReceiveTimeOutWakesAWaitingConsumer)
{
    ReceiverRig rig(1, 64, 100);
    std::unique_ptr<GPR::Sweep> none(rig.buffer.pop());
    EXPECT_FALSE(none);
    EXPECT_TRUE(rig.receiver->timedOut());
    rig.send(1);
    std::unique_ptr<GPR::Sweep> sweep;
    while (!sweep)
        sweep.reset(rig.buffer.pop());
}

// The receiver holds a full read's wake-up back while more may be queued:
// once the socket is empty the waiting consumer must hear of it at once,
// not at the next receive time-out.
TEST(Receiver, AFullReadWakesTheConsumerOnceTheSocketIsEmpty)
{
    ReceiverRig rig(1, 256, 2500, false);
    // Queued before the thread starts: its first read takes one full batch.
    const int queued = 64;
    for (int k = 0; k < queued; ++k)
        rig.send(1, static_cast<uint32_t>(k));
    std::atomic<int> popped(0);
    std::atomic<bool> done(false);
    std::thread consumer([&] {
        while (popped < queued && !done) {
            std::unique_ptr<GPR::Sweep> sweep(rig.buffer.pop());
            if (sweep)
                ++popped;
        }
    });
    ASSERT_TRUE(eventually([&] { return rig.buffer.waitingReaders() == 1; }));
    rig.receiver->start();
    EXPECT_TRUE(eventually([&] { return popped == queued; }, 1.0));
    EXPECT_FALSE(rig.receiver->timedOut());
    rig.receiver->stop();
    done = true;
    rig.buffer.close();
    consumer.join();
}

TEST(Receiver, SpeedSamplesFollowTheMasterAcrossCounterWraps)
{
    struct Case {
        uint32_t wheel1, wheel2;
        uint64_t us1, us2;
        float steps;
        int time;
    };
    const Case cases[] = {
        {65530, 65540, 10000, 11000, 2.5f, 100},   // 16-bit counter 65530 -> 4
        {65540, 65530, 10000, 11000, -2.5f, 100},  // and back
        {100, 140, 20000, 20000, 10.f, 0},         // the same time stamp
        // A clock of 2^32 units of 10 us wraps to 0.
        {0, 4, 42949672950ull, 42949672960ull + 20, 1.f, 3},
    };
    for (const Case& c : cases) {
        ReceiverRig rig(2, 64, 200);
        float steps = -1.f;
        int time = -1;
        rig.send(1, c.wheel1, c.us1);
        ASSERT_TRUE(eventually([&] { return rig.receiver->datagramCount() == 1; }));
        rig.receiver->takeSpeedSample(steps, time);
        EXPECT_EQ(steps, 0.f);  // the first sample only primes
        EXPECT_EQ(time, 0);
        rig.send(2, c.wheel1 + 999, c.us1 + 5000);  // a slave's wheel is not the master's
        rig.send(1, c.wheel2, c.us2);
        ASSERT_TRUE(eventually([&] { return rig.receiver->datagramCount() == 3; }));
        rig.receiver->takeSpeedSample(steps, time);
        EXPECT_EQ(steps, c.steps) << c.wheel1 << " -> " << c.wheel2;
        EXPECT_EQ(time, c.time);
        rig.receiver->takeSpeedSample(steps, time);
        EXPECT_EQ(steps, 0.f);
        EXPECT_EQ(time, 0);
    }
}

TEST(Receiver, BrokenSocketEndsTheLoop)
{
    LinkTest::LogCapture log(2);
    ReceiverRig rig(1, 64, 100);
    ::shutdown(rig.host.impl()->sockfd(), SHUT_RDWR);
    std::unique_ptr<GPR::Sweep> none(rig.buffer.pop());
    EXPECT_FALSE(none);
    ASSERT_TRUE(eventually([&] { return rig.receiver->failed(); }));
    EXPECT_TRUE(rig.receiver->timedOut());
    const std::string text = log.text();
    EXPECT_NE(text.find("GPR data receive failed: "), std::string::npos) << text;
}

}  // namespace
