// One unit's command exchanges through the device interface over loopback.

#include "ScriptedPeer.h"
#include "SimulatedRadar.h"
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceInterface.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/SocketHelpers.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

using LinkTest::ScriptedPeer;
using Command = GPR::DeviceProtocolType2::Command;

// A second-generation unit: replies wait for the "RX" poll; START and STOP
// get the 10-byte status record (status 0x5a, battery 0x1234).
struct Generation2Unit {
    std::vector<std::string> operator()(const std::string& request)
    {
        if (request == "RX")
            return {"RX " + pending};
        if (request.compare(0, 5, "START") == 0 || request.compare(0, 4, "STOP") == 0)
            return {std::string("\0\0\0\0\0\0\0\x5A\x34\x12", 10)};
        const auto it = replies.find(request);
        pending = it == replies.end() ? "OK\r\n" : it->second;
        return {};
    }
    std::map<std::string, std::string> replies;
    std::string pending;
};

class DeviceExchange : public testing::Test {
protected:
    void SetUp() override
    {
        configuration = LinkTest::loadFixture("single.xml");
        GPR::setCurrentConfiguration(configuration.get());
        host.setReceiveTimeout(Poco::Timespan(0, 500000));
    }
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    std::unique_ptr<GPR::DeviceInterface> deviceFor(const Poco::Net::SocketAddress& unit)
    {
        LinkTest::pointUnits(*configuration, {{1, unit.port()}});
        return std::unique_ptr<GPR::DeviceInterface>(new GPR::DeviceInterface(host, configuration.get(), 1));
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
};

TEST_F(DeviceExchange, FirstRefusedCommandEndsTheOperation)
{
    Generation2Unit script;
    script.replies["TX VER\r\n"] = "FIRMWARE 6.0\r";
    script.replies["TX FW\r\n"] = "2.13\r\n";
    script.replies["TX TLCOFF\r\n"] = "NO\r\n";
    ScriptedPeer unit(script);
    std::unique_ptr<GPR::DeviceInterface> device = deviceFor(unit.address());

    // The third command of the programming list is refused.
    EXPECT_EQ(device->configure(), -Command::TX_TLC);
    const std::vector<std::string> expected{"STOP 1",        "TX STOP\r\n", "RX",   "TX VER\r\n",     "RX",
                                            "TX FW\r\n",     "RX",          "TX UNLOCK\r\n", "RX", "TX STOP\r\n",
                                            "RX",            "TX TLCOFF\r\n", "RX"};
    EXPECT_EQ(unit.requests(), expected);
    EXPECT_EQ(device->versionText(), "Type 2 Version FW 6.0 FPGA 2.13");
}

TEST_F(DeviceExchange, StatusAndClockComeFromTheLastAnswer)
{
    Generation2Unit script;
    script.replies["TX VER\r\n"] = "FIRMWARE 6.0\r";
    script.replies["TX FW\r\n"] = "2.13\r\n";
    script.replies["TX TIMESYNC 1\r\n"] = "OK,UTC 24.05.17 12:30:00\r\n";
    script.replies["TX SYNCMODE 1\r\n"] = "NO\r\n";
    ScriptedPeer unit(script);
    std::unique_ptr<GPR::DeviceInterface> device = deviceFor(unit.address());

    uint8_t status = 0;
    uint16_t battery = 0;
    ASSERT_EQ(device->readStatus(status, battery), 0);
    EXPECT_EQ(status, 0x5A);
    EXPECT_EQ(battery, 0x1234);

    // Without PPS support there is nothing to send: the clock reads 0.
    EXPECT_EQ(device->timeSync(0, 1), 0);
    ASSERT_EQ(device->readVersion(), 0);
    EXPECT_TRUE(device->supportsPps());
    EXPECT_EQ(device->timeSync(0, 1), 1715949000);
    EXPECT_EQ(device->timeSync(1, 1), -static_cast<int64_t>(Command::TX_SYNCMODE));
}

TEST_F(DeviceExchange, OnlyTheUnitsOwnAddressAnswers)
{
    Poco::Net::DatagramSocket elsewhere(Poco::Net::SocketAddress("127.0.0.1", 0));
    const Poco::Net::SocketAddress hostAddress = host.address();
    std::atomic<bool> fromElsewhere(false);
    ScriptedPeer unit([&](const std::string& request) -> std::vector<std::string> {
        if (request != "RX")
            return {};
        if (!fromElsewhere)
            return {"RX OK\r\n"};
        elsewhere.sendTo("RX OK\r\n", 7, hostAddress);
        return {};
    });
    std::unique_ptr<GPR::DeviceInterface> device = deviceFor(unit.address());
    const GPR::DeviceCommand frx = static_cast<GPR::DeviceProtocolType2*>(device->protocol())->command(Command::TX_FRX);

    std::vector<char> answer;
    EXPECT_TRUE(device->sendCommand(frx, true, answer));
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "RX OK\r\n");

    LinkTest::LogCapture log(3);
    fromElsewhere = true;
    answer.clear();
    EXPECT_FALSE(device->sendCommand(frx, true, answer));
    EXPECT_TRUE(answer.empty());
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERR: ERROR: received from different host: 127.0.0.1port " +
                            std::to_string(elsewhere.address().port())),
              lines.end());
}

TEST_F(DeviceExchange, NothingToSendAndNothingToWaitFor)
{
    ScriptedPeer unit([](const std::string&) { return std::vector<std::string>{"pong"}; });
    std::unique_ptr<GPR::DeviceInterface> device = deviceFor(unit.address());

    // A command id without text is a failure and sends nothing.
    std::vector<char> answer;
    EXPECT_FALSE(device->sendCommand(GPR::DeviceCommand(Command::TX_STATUS, std::string()), true, answer));
    EXPECT_FALSE(device->sendTestCommand(std::vector<char>(), answer, 100));
    EXPECT_TRUE(unit.requests().empty());

    // A raw command with no time to wait succeeds once sent; with time, it
    // needs an answer.
    EXPECT_TRUE(device->sendTestCommand(LinkTest::bytes("ping"), answer, 0));
    EXPECT_TRUE(answer.empty());
    GPR::drainSocket(&host, 100);
    EXPECT_TRUE(device->sendTestCommand(LinkTest::bytes("ping"), answer, 500));
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "pong");
}

TEST_F(DeviceExchange, ReceiveNeedsABlockingSocket)
{
    std::unique_ptr<GPR::DeviceInterface> device = deviceFor(Poco::Net::SocketAddress("127.0.0.1", 9));
    host.setReceiveTimeout(Poco::Timespan(0, 400000));
    host.setBlocking(false);
    char buffer[16];
    EXPECT_EQ(device->receive(buffer, sizeof buffer, Poco::Timespan(0, 1000)), -1);
    host.setBlocking(true);
    EXPECT_EQ(host.getReceiveTimeout().totalMilliseconds(), 400);
    // A time-out is no answer, and the socket's own time-out comes back.
    EXPECT_EQ(device->receive(buffer, sizeof buffer, Poco::Timespan(0, 20000)), 0);
    EXPECT_EQ(host.getReceiveTimeout().totalMilliseconds(), 400);
}

TEST_F(DeviceExchange, UnusableUnitsSendNothing)
{
    struct Case {
        int type;
        std::string ip;
        uint32_t port;
        bool usable;
    };
    // A port of this test's own: what the unusable unit still sends lands
    // here, not at a unit (or a simulator) listening on the usual 5000.
    Poco::Net::DatagramSocket sink(Poco::Net::SocketAddress("127.0.0.1", 0));
    const uint32_t port = sink.address().port();
    const Case cases[] = {
        {2, "127.0.0.1", port, true},
        {7, "127.0.0.1", port, false},
        {2, "radar.local", port, false},
        {2, "127.0.0.1", 70000, false},
    };
    for (const Case& c : cases) {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        RadarSetup::ACU acu = configuration->acu(1);
        acu.setType(c.type);
        acu.setIP(c.ip);
        acu.setPort(c.port);
        editor.addACU(acu);
        GPR::DeviceInterface device(host, configuration.get(), 1);
        EXPECT_EQ(device.isUsable(), c.usable) << c.type << " " << c.ip << ":" << c.port;
        if (!c.usable) {
            EXPECT_EQ(device.configure(), -1);
            EXPECT_EQ(device.send("x", 1), device.hasValidAddress() ? 1 : -1);
        }
    }
    EXPECT_THROW(GPR::DeviceInterface(host, configuration.get(), 9), std::out_of_range);
}

}  // namespace

namespace {

// Two third-generation units on one host socket: the slave's late "OK" to
// a STOP that nobody waited for comes in before the master's answer, every
// time. The master's exchange must take its own answer, not the slave's.
TEST(SharedSocket, AnotherUnitsAnswerIsNotTakenAsTheMasters)
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = LinkTest::loadFixture("pair.xml");
    GPR::setCurrentConfiguration(configuration.get());
    Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
    host.setReceiveTimeout(Poco::Timespan(0, 500000));
    Poco::Net::DatagramSocket slave{Poco::Net::SocketAddress("127.0.0.1", 0)};
    const Poco::Net::SocketAddress hostAddress("127.0.0.1", host.address().port());
    ScriptedPeer master([&](const std::string& request) -> std::vector<std::string> {
        if (request.compare(0, 10, "RESETTIMER") != 0)
            return {};
        slave.sendTo("OK", 2, hostAddress);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return {std::string("\x08\x01", 2)};
    });
    LinkTest::pointUnits(*configuration, {{1, master.address().port()}, {2, slave.address().port()}});
    GPR::DeviceInterface device(host, configuration.get(), 1);
    ASSERT_EQ(device.protocol()->type(), 3);

    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(device.resetTimestamps(), 0) << "run " << run;
    GPR::setCurrentConfiguration(nullptr);
}

}  // namespace

namespace {

// Command 1000 (TX_EXT_MUX) is not one of the multiplexer's own commands:
// its answer waits as long as the unit's own commands do, yet the answer is
// the multiplexer's to judge (as its command 0); from 1001 on the
// multiplexer's time-out (here 20 ms) holds as well. The unit answers the
// poll late, or with a reply that only the unit's own commands would pass.
TEST(MuxForwarding, ExtMuxWaitsAsTheUnitAndIsJudgedByTheMultiplexer)
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = LinkTest::loadFixture("muxed.xml");
    ASSERT_TRUE(configuration);
    GPR::setCurrentConfiguration(configuration.get());
    struct Case {
        int id;
        int delayMs;
        std::string reply;
        bool accepted;
    };
    const Case cases[] = {
        {Command::TX_EXT_MUX, 150, "\x06", true},
        {Command::TX_EXT_MUX, 0, "OK\r\n", false},
        {Command::TX_EXT_MUX, 0, "\x15", false},
        {Command::TX_EXT_MUX + 1, 150, "\x06", false},
        {Command::TX_EXT_MUX + 1, 0, "\x06", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " after " + std::to_string(c.delayMs) + " ms");
        Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
        host.setReceiveTimeout(Poco::Timespan(0, 500000));
        ScriptedPeer unit([&c](const std::string& request) -> std::vector<std::string> {
            if (request != "RX")
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
            return {"RX " + c.reply};
        });
        LinkTest::pointUnits(*configuration, {{1, unit.address().port()}});
        GPR::DeviceInterface device(host, configuration.get(), 1);
        ASSERT_NE(device.protocol()->mux(), nullptr);
        ASSERT_EQ(device.protocol()->answerTimeout(Command::TX_EXT_MUX + 1), 20);

        const GPR::DeviceCommand command(c.id, device.protocol()->muxPacket(1, 'S', {}, 3));
        std::vector<char> answer;
        EXPECT_EQ(device.sendCommand(command, true, answer), c.accepted);
        const std::vector<std::string> sent{std::string(command.bytes.begin(), command.bytes.end()), "RX"};
        EXPECT_EQ(unit.requests(), sent);
    }
    GPR::setCurrentConfiguration(nullptr);
}

}  // namespace
