/*
 * Pins the command lists, answer verdicts and time-outs of the first-generation protocol without
 * opening a socket. Each test first calls use(), which loads a configuration, registers it as the
 * current one and builds the protocol for unit 1 on it. The lists are then compared as ordered
 * pairs of command id and text. Multiplexer commands have ids from 1000 up and are sent wrapped in
 * a "TX " command of the unit.
 */
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceProtocolType1.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using LinkTest::bytes;
using LinkTest::hexBytes;
using LinkTest::Listing;
typedef GPR::DeviceProtocolType1 P1;

class Generation1 : public testing::Test {
protected:
    // A non-zero muxType replaces the type of every antenna in the file. This is done before the
    // protocol is constructed, so the constructor already sees the new type.
    void use(const std::string& fixture, int muxType = 0)
    {
        configuration = LinkTest::loadFixture(fixture);
        ASSERT_TRUE(configuration);
        if (muxType) {
            RadarSetup::RadarConfigurationEditor editor(*configuration);
            for (auto& entry : *editor.antennas())
                entry.second.setMuxType(muxType);
        }
        GPR::setCurrentConfiguration(configuration.get());
        protocol.reset(new P1(configuration.get(), 1));
    }
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    // Declared before the protocol and therefore destroyed after it; the protocol is given only a
    // raw pointer to this object.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::unique_ptr<P1> protocol;
};

TEST_F(Generation1, ProgrammingOfAUnitWithoutMultiplexer)
{
    use("single.xml");
    EXPECT_EQ(protocol->type(), 1);
    EXPECT_EQ(protocol->datagramSize(), 1072);
    // The order counts as much as the texts. In "TX WSQ 2 1 1 2 2" the first 2 is the number of
    // channels and one pair of numbers follows for each. The list ends with the unit started.
    EXPECT_EQ(LinkTest::listing(protocol->configurationCommands()),
              (Listing{
                  {4, "TX STOP\r\n"},
                  {5, "TX TLCOFF\r\n"},
                  {9, "TX UDSOFF\r\n"},
                  {10, "TX WSQ 2 1 1 2 2\r\n"},
                  {12, "TX FRX 400000.0000\r\n"},
                  {13, "TX PHRX 3.2500\r\n"},
                  {16, "TX VAUDIO 1 1\r\n"},
                  {17, "TX VSAMPLES 512 512\r\n"},
                  {14, "TX VFTX 400031.2524 400031.2524\r\n"},
                  {15, "TX VPHTX 12.5000 12.5000\r\n"},
                  {18, "TX SOSHIGH 100\r\n"},
                  {3, "TX START\r\n"},
                  {4, "TX STOP\r\n"},
                  {3, "TX START\r\n"},
              }));
}

TEST_F(Generation1, ProgrammingThroughAFirstGenerationMultiplexer)
{
    use("muxed.xml", 1);
    const Listing all = LinkTest::listing(protocol->configurationCommands());
    // Five more than the 14 commands without a multiplexer: the multiplexer's own five go between
    // the last "TX STOP" and the final "TX START". The size is asserted first because the lines
    // below index into the list and step back from its end.
    ASSERT_EQ(all.size(), 19u);
    EXPECT_EQ(all[2], (std::pair<int, std::string>(9, "TX UDSON\r\n")));
    const Listing tail(all.end() - 7, all.end());
    EXPECT_EQ(tail, (Listing{
                        {4, "TX STOP\r\n"},
                        {1001, "TX " + hexBytes("02 02 02 45 00 00 03")},
                        {1004, "TX " + hexBytes("02 02 02 43 00 01 03")},
                        {1004, "TX " + hexBytes("02 02 02 43 88 00 03")},
                        {1002, "TX " + hexBytes("02 02 02 44 64 00 03")},
                        {1000, "TX " + hexBytes("02 02 02 42 00 00 03")},
                        {3, "TX START\r\n"},
                    }));
    // No answer is awaited from a first-generation multiplexer.
    EXPECT_EQ(protocol->answerTimeout(1001), 0);
    EXPECT_EQ(protocol->answerTimeout(1004), 0);

    // The multiplexer is set going before the unit's "TX START", and the plain "START" comes last.
    EXPECT_EQ(LinkTest::listing(protocol->startCommands(1, 0)),
              (Listing{{1001, "TX " + hexBytes("02 02 02 45 00 00 03")},
                       {1000, "TX " + hexBytes("02 02 02 42 00 00 03")},
                       {3, "TX START\r\n"},
                       {1, "START"}}));
}

TEST_F(Generation1, OperationsTheGenerationLacksAreEmpty)
{
    use("single.xml");
    EXPECT_TRUE(protocol->versionCommands().empty());
    EXPECT_TRUE(protocol->disableWheelResetCommands().empty());
    EXPECT_TRUE(protocol->setPhaseCommands(1, 10.f).empty());
    EXPECT_TRUE(protocol->syncRoleCommands(true).empty());
    EXPECT_TRUE(protocol->timeSyncCommands(1, 1).empty());
    EXPECT_TRUE(protocol->serialPortCommands(9600, 0, 1).empty());
    EXPECT_EQ(protocol->versionText(), "FW - ?");
    EXPECT_EQ(protocol->multiDeviceLevel(), 0);
    EXPECT_FALSE(protocol->supportsPps());
    // A well-formed clock answer still gives 0 here; the second generation reads a time from the
    // same text.
    EXPECT_EQ(protocol->parseTime(bytes("RX OK,UTC 24.05.17 12:30:00\r\n")), 0);

    // Resetting the time stamps sends nothing and restarts the host scale.
    const Poco::Timestamp before = protocol->timeReference();
    // The comparison below is strict, so some time must pass for the new reference to differ from
    // the old one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(protocol->resetTimestampCommands().empty());
    EXPECT_GT(protocol->timeReference(), before);
}

TEST_F(Generation1, StartStopPhasesAndSpray)
{
    use("single.xml");
    EXPECT_EQ(LinkTest::listing(protocol->startCommands(0, 5)), (Listing{{3, "TX START\r\n"}, {1, "START 1"}}));
    EXPECT_EQ(LinkTest::listing(protocol->stopCommands()), (Listing{{2, "STOP 1"}, {4, "TX STOP\r\n"}}));
    // New phases are sent between a stop and a start, so the unit is running again at the end; the
    // second generation leaves it stopped.
    EXPECT_EQ(LinkTest::listing(protocol->setPhasesCommands({1.f, 2.f})),
              (Listing{{4, "TX STOP\r\n"}, {15, "TX VPHTX 1.0000 2.0000\r\n"}, {3, "TX START\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->sprayCommands(100)), (Listing{{3, "TX START\r\n"}}));
}

TEST_F(Generation1, StopCodesStopAt8192Samples)
{
    use("single.xml");
    // Above 8192 samples the code falls back to 1, where the second generation goes on to 9 and
    // 10.
    const std::pair<int, int> cases[] = {{128, 4}, {8192, 8}, {16384, 1}, {32768, 1}};
    for (const auto& c : cases) {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        for (auto& entry : *editor.channels())
            entry.second.setSamples(c.first);
        // The protocol was built once, before the loop, so the sample count must be read from the
        // configuration on each call.
        EXPECT_EQ(LinkTest::listing(protocol->statusCommands()), (Listing{{2, "STOP " + std::to_string(c.second)}}))
            << c.first;
    }
    // With the high voltage flag off the code is 0, whatever the sample count; the channels still
    // hold 32768 from the last case.
    protocol->setHvOn(false);
    EXPECT_EQ(LinkTest::listing(protocol->statusCommands()), (Listing{{2, "STOP 0"}}));
}

TEST_F(Generation1, AnswerVerdicts)
{
    use("muxed.xml");  // second-generation multiplexer
    const std::string record(10, 'x');
    // START and STOP are judged by length: ten bytes pass, eight do not. Ordinary commands need
    // "RX OK", while the status query accepts other text after "RX " if it is long enough: three
    // characters pass.
    struct Case {
        int id;
        std::string answer;
        bool accepted;
    } const cases[] = {
        {P1::ACU_START, record, true},
        {P1::ACU_STOP, record.substr(2), false},
        {P1::ACU_STOP, "", false},
        {P1::TX_FRX, "RX OK", true},
        {P1::TX_FRX, "RX O", false},
        {P1::TX_FRX, "OK", false},
        {P1::TX_FRX, "", false},
        {P1::TX_STATUS, "RX abc", true},
        {P1::TX_RDAUDIO, "RX ab", false},
        {P1::TX_RDUDDIS, "RX a\r\nb\r\n", true},
        {1005, "RX \x06", true},
        {1005, "RX \x15", false},
        // an empty answer is refused even where the multiplexer would judge
        {1005, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protocol->checkAnswer(c.id, bytes(c.answer)), c.accepted) << c.id << " '" << c.answer << "'";

    EXPECT_TRUE(protocol->followUpCommand(P1::ACU_STOP).empty());
    EXPECT_EQ(protocol->followUpCommand(P1::TX_FRX).id, P1::ACU_RX);
    EXPECT_EQ(protocol->followUpCommand(P1::TX_FRX).bytes, bytes("RX"));
    // This multiplexer is given 20 ms to answer, unlike the first-generation one, for which the
    // time-out is 0.
    EXPECT_EQ(protocol->answerTimeout(1005), 20);
    EXPECT_EQ(protocol->answerTimeout(P1::TX_FRX), 1000);
    EXPECT_EQ(protocol->commandName(0), "Unknown");
    EXPECT_EQ(protocol->commandName(10), "ACU TX WSQ");
}

}  // namespace
