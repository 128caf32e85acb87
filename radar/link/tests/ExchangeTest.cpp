// Command lists exchanged over UDP with a scripted unit, the way the device
// interface sends them: the command, its follow-up request, the answer
// within the command's time-out, the protocol's verdict.

#include "ScriptedPeer.h"
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/DeviceProtocolType3.h>

#include <Poco/Exception.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using LinkTest::bytes;
using LinkTest::hexBytes;
using LinkTest::ScriptedPeer;

// 0, or minus the id of the first command that failed; *last gets the last
// answer received.
int exchange(GPR::DeviceProtocol& protocol, const GPR::CommandList& commands, Poco::Net::DatagramSocket& socket,
             const Poco::Net::SocketAddress& unit, std::vector<char>* last = nullptr)
{
    // The next command goes out only after the verdict on the previous one, so a refusal leaves
    // the rest of the list unsent.
    for (const GPR::DeviceCommand& command : commands) {
        // An empty command counts as a failure and nothing is sent for it. The negated id names
        // the culprit, such as -3 for the third-generation STATUS.
        if (command.empty())
            return -command.id;
        socket.sendTo(command.bytes.data(), static_cast<int>(command.bytes.size()), unit);
        // Sent before any waiting: a second-generation unit keeps silent until this "RX" arrives.
        // Third-generation lists carry their polls themselves, so there it is empty.
        const GPR::DeviceCommand followUp = protocol.followUpCommand(command.id);
        if (!followUp.empty())
            socket.sendTo(followUp.bytes.data(), static_cast<int>(followUp.bytes.size()), unit);
        const int timeoutMs = protocol.answerTimeout(command.id);
        // No answer is awaited for such a command: it counts as done, and *last keeps its earlier
        // value.
        if (timeoutMs <= 0)
            continue;
        std::vector<char> answer;
        // Poco::Timespan counts microseconds, so a time-out of 2500 ms becomes 2500000.
        socket.setReceiveTimeout(Poco::Timespan(static_cast<long>(timeoutMs) * 1000));
        try {
            char buffer[1024];
            Poco::Net::SocketAddress sender;
            const int n = socket.receiveFrom(buffer, sizeof buffer, sender);
            // A datagram from another sender is dropped without a second receive. It then ends
            // like a time-out, with an empty answer going to the verdict.
            if (sender == unit)
                answer.assign(buffer, buffer + n);
        } catch (const Poco::TimeoutException&) {
        }
        // Stored before the verdict, so a caller can also parse an answer that was refused, as the
        // third-generation tests do.
        if (last)
            *last = answer;
        if (!protocol.checkAnswer(command.id, answer))
            return -command.id;
    }
    return 0;
}

// A second-generation unit: a "TX" command's reply waits for the "RX" poll;
// START and STOP are answered with the 10-byte status record.
struct Generation2Unit {
    std::vector<std::string> operator()(const std::string& request)
    {
        // pending is not cleared, so polling twice gives the same reply twice.
        if (request == "RX")
            return {"RX " + pending};
        // Catches requests that begin with these words, such as "STOP 1"; "TX STOP" begins with TX
        // and takes the polled path below. The record needs its explicit length because it starts
        // with NUL bytes. Byte 7 is the status 5A, and bytes 8 and 9 hold the battery value low
        // byte first: 34 12 is 0x1234.
        if (request.compare(0, 5, "START") == 0 || request.compare(0, 4, "STOP") == 0)
            return {std::string("\0\0\0\0\0\0\0\x5A\x34\x12", 10)};
        const auto it = replies.find(request);
        // A request without an entry is answered "OK", so a test scripts only the replies it cares
        // about. The empty list returned next means that nothing is sent yet.
        pending = it == replies.end() ? "OK\r\n" : it->second;
        return {};
    }

    // Keys are whole requests including CR LF; a key lacking it would not match, and the default
    // would be used.
    std::map<std::string, std::string> replies;
    std::string pending;
};

class UdpExchange : public testing::Test {
protected:
    // Called first in each test, because the protocols are built on the configuration loaded here.
    void use(const std::string& fixture)
    {
        configuration = LinkTest::loadFixture(fixture);
        ASSERT_TRUE(configuration);
        GPR::setCurrentConfiguration(configuration.get());
    }
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    // Port 0 lets the system choose a free port, so the socket does not depend on a fixed one
    // being available.
    Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
};

TEST_F(UdpExchange, SecondGenerationVersionProgrammingStatusAndClock)
{
    use("single.xml");
    GPR::DeviceProtocolType2 protocol(configuration.get(), 1);
    Generation2Unit script;
    // The two version replies differ in form, one with a leading word and a bare CR, the other a
    // plain number with CR LF; versionText joins just the numbers.
    script.replies["TX VER\r\n"] = "FIRMWARE 6.0\r";
    script.replies["TX FW\r\n"] = "2.13\r\n";
    script.replies["TX TIMESYNC 1\r\n"] = "OK,UTC 24.05.17 12:30:00\r\n";
    ScriptedPeer unit(script);

    ASSERT_EQ(exchange(protocol, protocol.versionCommands(), host, unit.address()), 0);
    EXPECT_EQ(protocol.versionText(), "FW 6.0 FPGA 2.13");
    EXPECT_TRUE(protocol.supportsPps());
    EXPECT_EQ(protocol.multiDeviceLevel(), 1);

    // Kept in a variable because the same list later serves to build the expected requests.
    const GPR::CommandList programming = protocol.configurationCommands();
    ASSERT_EQ(exchange(protocol, programming, host, unit.address()), 0);

    std::vector<char> answer;
    // The status request "STOP 1" is answered directly with the 10-byte record, without a poll.
    ASSERT_EQ(exchange(protocol, protocol.statusCommands(), host, unit.address(), &answer), 0);
    uint8_t status = 0;
    uint16_t battery = 0;
    ASSERT_TRUE(protocol.parseStatus(answer, status, battery));
    EXPECT_EQ(status, 0x5A);
    EXPECT_EQ(battery, 0x1234);

    ASSERT_EQ(exchange(protocol, protocol.timeSyncCommands(0, 1), host, unit.address(), &answer), 0);
    // The time sync sends SYNCMODE and then TIMESYNC; answer holds the last reply, the clock text,
    // read as year, month, day.
    EXPECT_EQ(protocol.parseTime(answer), 1715949000);

    // What the unit received: each "TX" command with its poll, STOP alone.
    std::vector<std::string> expected{"TX VER\r\n", "RX", "TX FW\r\n", "RX"};
    // Built from the commands' own bytes, so this checks the strict alternation of command and
    // poll, not the content of the programming.
    for (const GPR::DeviceCommand& command : programming) {
        expected.emplace_back(command.bytes.begin(), command.bytes.end());
        expected.push_back("RX");
    }
    expected.insert(expected.end(), {"STOP 1", "TX SYNCMODE 0\r\n", "RX", "TX TIMESYNC 1\r\n", "RX"});
    EXPECT_EQ(unit.requests(), expected);
}

TEST_F(UdpExchange, FirstRefusedAnswerEndsTheList)
{
    use("single.xml");
    GPR::DeviceProtocolType2 protocol(configuration.get(), 1);
    Generation2Unit script;
    // UNLOCK and STOP get the default "OK", so the list runs up to its third command and is
    // refused there.
    script.replies["TX TLCOFF\r\n"] = "NO\r\n";
    ScriptedPeer unit(script);

    EXPECT_EQ(exchange(protocol, protocol.configurationCommands(), host, unit.address()),
              -GPR::DeviceProtocolType2::TX_TLC);
    // The refused command and its poll are the last requests; nothing after TLCOFF reaches the
    // unit.
    EXPECT_EQ(unit.requests(),
              (std::vector<std::string>{"TX UNLOCK\r\n", "RX", "TX STOP\r\n", "RX", "TX TLCOFF\r\n", "RX"}));
}

TEST_F(UdpExchange, ThirdGenerationStatusAnswersOfEveryShape)
{
    use("pair.xml");
    // The verdict wants exactly 14 bytes; the status parse reads any record
    // long enough to hold its fields (a datagram beyond 1024 bytes arrives
    // cut to the receive buffer).
    struct Case {
        // Built with an explicit length where the bytes contain NUL, since a plain literal would
        // end at the first one.
        std::string answer;
        int result;
        // Separate from result because the two checks differ: of 2000 zero bytes 1024 arrive,
        // which the verdict refuses with -3 while the parse succeeds.
        bool parsed;
    } const cases[] = {
        {std::string("\0\x01\x0C\x03\x04\0\0\0\0\x01\x02\0\0\0", 14), 0, true},
        {std::string("\0\x01\x0C\x03\x04\0\0\0\0\x01\x02\0\0", 13), -3, false},
        {std::string("\0", 1), -3, false},
        {std::string(2000, '\0'), -3, true},
        {"OK", -3, false},
        {std::string("\x07\x01\x0C\x03\x04\0\0\0\0\x01\x02\0\0\0", 14), -3, false},
    };
    for (const Case& c : cases) {
        // A new protocol for each case, so version text stored by an earlier one cannot make a
        // later check pass.
        GPR::DeviceProtocolType3 protocol(configuration.get(), 1);
        ScriptedPeer unit([&](const std::string&) { return std::vector<std::string>{c.answer}; });
        std::vector<char> answer;
        EXPECT_EQ(exchange(protocol, protocol.statusCommands(), host, unit.address(), &answer), c.result)
            << c.answer.size() << " bytes";
        uint8_t status = 1;
        uint16_t battery = 0;
        EXPECT_EQ(protocol.parseStatus(answer, status, battery), c.parsed) << c.answer.size() << " bytes";
        // The version text is filled in by an accepted answer, so it is compared only then.
        if (c.result == 0) {
            EXPECT_EQ(battery, 258);
            EXPECT_EQ(protocol.versionText(), "FW 1.12 FPGA 3.4");
        }
    }
}

TEST_F(UdpExchange, ThirdGenerationClockAnswers)
{
    use("pair.xml");
    // The verdict looks at header and length, the parse also at the field ranges: month 13 (0D)
    // passes with result 0 but yields no time. -37 is the negated TIMESYNC id. The valid record 18
    // 05 11 0C 1E 00 reads 24, 5, 17, 12, 30, 0.
    struct Case {
        std::string answer;
        int result;
        int64_t seconds;
    } const cases[] = {
        {"\x0A\x01\x18\x05\x11\x0C\x1E", -37, 0},  // seven bytes: too short to hold the clock
        {std::string("\x0A\x01\x18\x05\x11\x0C\x1E\0", 8), 0, 1715949000},
        {std::string("\x0A\x01\x18\x0D\x11\x0C\x1E\0", 8), 0, 0},  // month 13
    };
    for (const Case& c : cases) {
        GPR::DeviceProtocolType3 protocol(configuration.get(), 1);
        ScriptedPeer unit([&](const std::string&) { return std::vector<std::string>{c.answer}; });
        std::vector<char> answer;
        EXPECT_EQ(exchange(protocol, protocol.timeSyncCommands(0, 1), host, unit.address(), &answer), c.result);
        EXPECT_EQ(protocol.parseTime(answer), c.seconds);
    }
}

TEST_F(UdpExchange, ThirdGenerationProgrammingThroughTheMultiplexer)
{
    use("pair.xml");
    GPR::DeviceProtocolType3 protocol(configuration.get(), 1);
    // Keywords get "OK" ("RESETENCODER" its record 7, 1); a multiplexer frame is taken with 4, 1 and its
    // reply fetched with "RX": the status frame ('S') answers with 'R' in
    // its byte 3, every other one with ACK.
    char letter = 0;
    // letter carries the frame type from a "TX," request to the "RX" that follows; it is declared
    // before the peer and so outlives the script that refers to it.
    ScriptedPeer unit([&letter](const std::string& request) -> std::vector<std::string> {
        if (request.compare(0, 3, "TX,") == 0) {
            // After the three characters of "TX," come 01, 01 and the length, which puts the
            // letter at index 6. The size test keeps a shorter request from being read past its
            // end.
            letter = request.size() > 6 ? request[6] : 0;
            return {hexBytes("04 01")};
        }
        if (request == "RX")
            return {letter == 'S' ? hexBytes("05 01 05 06 00 00 52 00") : hexBytes("05 01 01 06")};
        // The bare "OK" has no CR LF, because this generation refuses an answer with one.
        return {request == "RESETENCODER" ? hexBytes("07 01") : "OK"};
    });

    EXPECT_EQ(exchange(protocol, protocol.configurationCommands(), host, unit.address()), 0);
    // Set by the ACK to the M frame near the end of the list.
    EXPECT_EQ(protocol.sprayState(), 1);
    const std::vector<std::string> requests = unit.requests();
    // Stops the test before the indexing below if the count is off: 17 keyword commands plus seven
    // frames with a poll each make 31, so index 17 is the first frame.
    ASSERT_EQ(requests.size(), 31u);
    EXPECT_EQ(requests[17], "TX," + hexBytes("01 01 00 53 53 03"));
    EXPECT_EQ(requests[18], "RX");
    EXPECT_EQ(requests.back(), "RX");
}

}  // namespace
