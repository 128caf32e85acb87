// The simulated unit as a host sees it on the wire.

#include <RadarSimulator/SimulatedUnit.h>
#include <RadarSimulator/SyntheticScene.h>

#include <Poco/Exception.h>
#include <Poco/Net/DatagramSocket.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class Host {
public:
    explicit Host(const GPRSim::SimulatedUnit& unit) : _unit(unit.address())
    {
        _socket.setReceiveTimeout(Poco::Timespan(2, 0));
    }
    void send(const std::string& text) { _socket.sendTo(text.data(), static_cast<int>(text.size()), _unit); }
    void setTimeout(int ms) { _socket.setReceiveTimeout(Poco::Timespan(0, ms * 1000)); }
    std::string receive()
    {
        char buffer[2048];
        Poco::Net::SocketAddress sender;
        const int n = _socket.receiveFrom(buffer, sizeof buffer, sender);
        return std::string(buffer, static_cast<std::size_t>(n));
    }

private:
    Poco::Net::DatagramSocket _socket{Poco::Net::SocketAddress("127.0.0.1", 0)};
    Poco::Net::SocketAddress _unit;
};

TEST(SimulatedUnit, SecondGenerationAnswersAndTraces)
{
    GPRSim::UnitSettings settings;
    settings.traceRate = 50;
    settings.status = 0x21;
    settings.battery = 0x0264;
    GPRSim::SimulatedUnit unit(settings);
    Host host(unit);

    host.send("TX VER\r\n");
    host.send("RX");
    EXPECT_EQ(host.receive(), "RX FIRMWARE 6.0\r");
    host.send("TX VSAMPLES 512 1024\r\n");
    host.send("RX");
    EXPECT_EQ(host.receive(), "RX OK\r\n");
    EXPECT_EQ(unit.channelSamples(), (std::vector<int>{512, 1024}));

    host.send("START 1");
    EXPECT_EQ(host.receive(), std::string("\0\0\0\0\0\0\0\x21\x64\x02", 10));
    // One whole trace of channel 0, then two fragments of channel 1.
    EXPECT_EQ(host.receive().size(), 16u + 1024u);
    const std::string fragment = host.receive();
    EXPECT_EQ(fragment.size(), 16u + 1024u);
    EXPECT_EQ(fragment[6], 1);
    EXPECT_EQ(fragment[7], 0);
    EXPECT_TRUE(unit.isAcquiring());
    host.send("STOP 0");
    // Traces sent before the stop may still come first.
    std::string answer;
    for (int k = 0; k < 20 && answer.size() != 10; ++k)
        answer = host.receive();
    EXPECT_EQ(answer.size(), 10u);
    EXPECT_FALSE(unit.isAcquiring());
    EXPECT_FALSE(unit.highVoltage());
}

// Another program's datagram to the unit's port while a host records: it
// gets its answer, the traces stay with the host that started.
TEST(SimulatedUnit, AStrayDatagramLeavesTheTracesWithTheStartingHost)
{
    GPRSim::UnitSettings settings;
    settings.traceRate = 50;
    settings.channelSamples = {512};
    GPRSim::SimulatedUnit unit(settings);
    Host host(unit);
    Host stranger(unit);
    stranger.setTimeout(300);

    host.send("START 1");
    EXPECT_EQ(host.receive().size(), 10u);
    EXPECT_EQ(host.receive().size(), 16u + 1024u);
    stranger.send("x");
    stranger.send("TX VER\r\n");
    stranger.send("RX");
    EXPECT_EQ(stranger.receive(), "RX FIRMWARE 6.0\r");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(host.receive().size(), 16u + 1024u);
    EXPECT_THROW(stranger.receive(), Poco::TimeoutException) << "no trace for the stranger";
    host.send("STOP 0");
}

TEST(SimulatedUnit, PushedCartAndTraceLimit)
{
    GPRSim::UnitSettings settings;
    settings.channelSamples = {512};
    settings.pushCountsPerTrace = 40;
    settings.pushCounts = 100;
    settings.traceLimit = 5;
    GPRSim::SimulatedUnit unit(settings);
    Host host(unit);

    // Time-triggered: the pushed cart moves the wheel, up to its total.
    host.send("START 0");
    EXPECT_EQ(host.receive().size(), 10u);
    std::vector<int> wheel;
    for (int k = 0; k < 5; ++k) {
        const std::string trace = host.receive();
        ASSERT_EQ(trace.size(), 16u + 1024u);
        wheel.push_back(static_cast<unsigned char>(trace[4]) | static_cast<unsigned char>(trace[5]) << 8);
    }
    EXPECT_EQ(wheel, (std::vector<int>{0, 40, 80, 100, 100}));
    EXPECT_EQ(unit.tracesSent(), 5u);
    // Then quiet until the next start, which sends five more.
    host.send("START 0");
    EXPECT_EQ(host.receive().size(), 10u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(host.receive().size(), 16u + 1024u);
    EXPECT_EQ(unit.tracesSent(), 10u);
}

TEST(SimulatedUnit, ScenePipesDrawHyperbolas)
{
    // Right above a pipe its echo comes earliest; a step aside, later.
    const GPRSim::SyntheticScene scene(100.0, 400.0, 0.0025);
    const GPRSim::SyntheticScene::Target& pipe = scene.targets().front();
    auto echoAt = [&](double x) {
        const std::vector<int16_t> trace = scene.trace(0, static_cast<uint32_t>(x / 0.0025), 512);
        // After the direct wave.
        return std::max_element(trace.begin() + 60, trace.end()) - trace.begin();
    };
    EXPECT_LT(echoAt(pipe.x), echoAt(pipe.x + 0.3));
    EXPECT_LT(echoAt(pipe.x), echoAt(pipe.x - 0.3));

    // A pipe at an angle to the path: the channels across the cart pass
    // over it at different places, so their pictures differ.
    const GPRSim::SyntheticScene::Target& slanted = scene.targets()[1];
    ASSERT_NE(slanted.angle, 90.0);
    const double left = GPRSim::SyntheticScene::crossing(slanted, 0);
    const double right = GPRSim::SyntheticScene::crossing(slanted, 5);
    EXPECT_GT(std::fabs(left - right), 0.1);
    const auto count = [](double x) { return static_cast<uint32_t>(x / 0.0025); };
    EXPECT_NE(scene.trace(0, count(left), 512), scene.trace(5, count(left), 512));
}

}  // namespace
