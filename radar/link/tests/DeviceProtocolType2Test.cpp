/*
 * Pins what the second-generation protocol sends and how it judges and parses answers, with no
 * socket involved. Each fixture test calls use() to load a configuration and build the protocol
 * for unit 1, then compares ordered lists of command id and text. The protocol carries state
 * between calls: accepted version answers are stored by checkAnswer() and decide later which
 * commands exist, so the order of calls within a test matters. Edits to the configuration take
 * effect on the next request, but the tests build a new protocol after changing a multiplexer
 * type.
 */
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceProtocolType2.h>
#include <RadarLink/MuxProtocol.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

namespace {

using LinkTest::bytes;
using LinkTest::hexBytes;
using LinkTest::Listing;
typedef GPR::DeviceProtocolType2 P2;

class Generation2 : public testing::Test {
protected:
    // Registers the configuration as the current one and also hands it to the protocol, as the
    // channel helpers read the global pointer. Calling it replaces the protocol, so version
    // answers fed to the earlier one are forgotten.
    void use(const std::string& fixture)
    {
        configuration = LinkTest::loadFixture(fixture);
        ASSERT_TRUE(configuration);
        GPR::setCurrentConfiguration(configuration.get());
        protocol.reset(new P2(configuration.get(), 1));
    }
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    // Gives every channel the same count, so the largest count is this one too. The protocol need
    // not be rebuilt afterwards.
    void setSamples(int samples)
    {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        for (auto& entry : *editor.channels())
            entry.second.setSamples(samples);
    }
    // Feeds "TX VER" and "TX FW" answers carrying these version digits.
    void setVersion(const std::string& fw, const std::string& fpga)
    {
        // Judging the answer also stores the version. Firmware digits are single characters in
        // hexadecimal style, so "3.f" means 3 and 15, and the text must end in a lone carriage
        // return.
        ASSERT_TRUE(protocol->checkAnswer(P2::TX_VER, bytes("RX FIRMWARE " + fw + "\r"))) << fw;
        ASSERT_TRUE(protocol->checkAnswer(P2::TX_FW, bytes("RX " + fpga + "\r\n"))) << fpga;
    }

    // Must outlive the protocol, which receives a raw pointer; members are destroyed in reverse
    // order, so the protocol goes first.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::unique_ptr<P2> protocol;
};

TEST_F(Generation2, ProgrammingOfAUnitWithoutMultiplexer)
{
    use("single.xml");
    EXPECT_EQ(protocol->type(), 2);
    EXPECT_EQ(protocol->mux(), nullptr);
    // Unlike the first generation, programming begins with an unlock and ends with the unit
    // stopped, so a separate start is needed afterwards.
    EXPECT_EQ(LinkTest::listing(protocol->configurationCommands()),
              (Listing{
                  {36, "TX UNLOCK\r\n"},
                  {4, "TX STOP\r\n"},
                  {5, "TX TLCOFF\r\n"},
                  {11, "TX UDSOFF\r\n"},
                  {12, "TX UDNONE\r\n"},
                  {13, "TX WSQ 2 1 1 2 2\r\n"},
                  {18, "TX FRX 400000.0000\r\n"},
                  {20, "TX PHRX 3.2500\r\n"},
                  {10, "TX FILLOFF\r\n"},
                  {23, "TX VAUDIO 1 1\r\n"},
                  {24, "TX VSAMPLES 512 512\r\n"},
                  {21, "TX VFTX 400031.2524 400031.2524\r\n"},
                  {22, "TX VPHTX 12.5000 12.5000\r\n"},
                  {25, "TX SOSHIGH 100\r\n"},
                  {27, "TX SUBSAMPLE 2 4\r\n"},
                  {29, "TX BURST 4 4\r\n"},
                  {30, "TX SYNC 0 400\r\n"},
                  {32, "TX TIMESTAMP\r\n"},
                  {4, "TX STOP\r\n"},
              }));
}

TEST_F(Generation2, ProgrammingOfAUnitWithMultiplexer)
{
    use("muxed.xml");
    ASSERT_NE(protocol->mux(), nullptr);
    const Listing all = LinkTest::listing(protocol->configurationCommands());
    // Differs from the list without a multiplexer in its last two entries: "TX UDSON" replaces "TX
    // UDSOFF", and "TX UDNEW" replaces "TX UDNONE".
    const Listing head(all.begin(), all.begin() + 5);
    EXPECT_EQ(head, (Listing{{36, "TX UNLOCK\r\n"},
                             {4, "TX STOP\r\n"},
                             {5, "TX TLCOFF\r\n"},
                             {11, "TX UDSON\r\n"},
                             {12, "TX UDNEW\r\n"}}));
    // The second "TX STOP" is followed by the multiplexer's programming.
    const Listing tail(all.end() - 7, all.end());
    EXPECT_EQ(tail, (Listing{
                        {4, "TX STOP\r\n"},
                        {1004, "TX " + hexBytes("01 01 00 53 53 03")},
                        {1002, "TX " + hexBytes("01 01 00 45 45 03")},
                        {1005, "TX " + hexBytes("01 01 03 43 11 12 21 62 03")},
                        {1006, "TX " + hexBytes("01 01 03 49 00 00 00 4A 03")},
                        {1003, "TX " + hexBytes("01 01 06 44 64 00 C8 00 32 00 DC 03")},
                        {1001, "TX " + hexBytes("01 01 00 42 42 03")},
                    }));
    // Six more than the 19 commands without a multiplexer, which are the six multiplexer packets
    // at the end of the list.
    EXPECT_EQ(all.size(), 25u);

    // A first-generation multiplexer is announced as the old kind.
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.antennas())[1].setMuxType(1);
    // Built after the type was changed, so its constructor already sees the first-generation
    // multiplexer.
    P2 old(configuration.get(), 1);
    EXPECT_EQ(LinkTest::listing(old.configurationCommands())[4], (std::pair<int, std::string>(12, "TX UDOLD 2\r\n")));
}

TEST_F(Generation2, UdwaitOnlyForThirdGenerationMultiplexerAndCapableFirmware)
{
    use("muxed.xml");
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.antennas())[1].setMuxType(3);
    protocol.reset(new P2(configuration.get(), 1));
    // Returns the text of the command, or an empty string if the list lacks it, so one comparison
    // covers both its presence and its wording. The capture is by reference, so each call builds a
    // fresh list and notices versions fed in between.
    auto hasUdwait = [&] {
        for (const GPR::DeviceCommand& command : protocol->configurationCommands())
            if (command.id == P2::TX_UDWAIT)
                return std::string(command.bytes.begin(), command.bytes.end());
        return std::string();
    };
    // The multiplexer type already fits, but no version has been read yet, so the command is left
    // out.
    EXPECT_EQ(hasUdwait(), "");
    setVersion("6.0", "2.13");
    // This text has no closing line end, unlike most of the programming commands, and the
    // comparison holds it to that.
    EXPECT_EQ(hasUdwait(), "TX UDWAIT 10 10");
}

TEST_F(Generation2, StartStopAndStatus)
{
    use("single.xml");
    // The first argument selects the burst command: 1 takes the encoder form with id 29, 0 the
    // form with id 28. The second argument leaves no trace in the texts, as the call with 77
    // shows.
    EXPECT_EQ(LinkTest::listing(protocol->startCommands(1, 0)),
              (Listing{{29, "TX BURST 4 4\r\n"}, {3, "TX START\r\n"}, {1, "START 1"}}));
    EXPECT_EQ(LinkTest::listing(protocol->startCommands(0, 77)),
              (Listing{{28, "TX BURST 0 1\r\n"}, {3, "TX START\r\n"}, {1, "START 1"}}));
    EXPECT_EQ(LinkTest::listing(protocol->stopCommands()), (Listing{{2, "STOP 1"}, {4, "TX STOP\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->statusCommands()), (Listing{{2, "STOP 1"}}));
    // Switching the high voltage flag off changes the status command from code 1 to code 0 without
    // touching the sample count.
    protocol->setHvOn(false);
    EXPECT_EQ(LinkTest::listing(protocol->statusCommands()), (Listing{{2, "STOP 0"}}));

    // A slave never starts with the encoder burst.
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[1].setSlaveMode(true);
    EXPECT_EQ(LinkTest::listing(protocol->startCommands(1, 0))[0], (std::pair<int, std::string>(28, "TX BURST 0 1\r\n")));
}

TEST_F(Generation2, BidirectionalEncoderStartsWithPlainStart)
{
    use("muxed.xml");
    const Listing start = LinkTest::listing(protocol->startCommands(1, 0));
    // The burst setting comes first, then the two multiplexer packets, and only then the unit's
    // own start. The last command is a bare "START", where the single.xml unit gets "START 1".
    EXPECT_EQ(start, (Listing{
                         {29, "TX BURST 4 1\r\n"},
                         {1002, "TX " + hexBytes("01 01 00 45 45 03")},
                         {1001, "TX " + hexBytes("01 01 00 42 42 03")},
                         {3, "TX START\r\n"},
                         {1, "START"},
                     }));
}

TEST_F(Generation2, StopCodeFollowsTheLargestSampleCount)
{
    use("single.xml");
    // The codes do not rise with the count: they go down from 4 at 128 samples to 1 at 512, then
    // continue with 5 at 1024. Counts outside the table, such as 1000 and 0, get 1, the same code
    // as 512.
    const std::pair<int, int> cases[] = {{128, 4},  {256, 3},   {384, 2},   {512, 1},    {1024, 5}, {2048, 6},
                                         {4096, 7}, {8192, 8},  {16384, 9}, {32768, 10}, {1000, 1}, {0, 1}};
    for (const auto& c : cases) {
        setSamples(c.first);
        EXPECT_EQ(LinkTest::listing(protocol->statusCommands())[0].second, "STOP " + std::to_string(c.second))
            << c.first;
    }
}

TEST_F(Generation2, InterleavingSequenceAndPhases)
{
    // Channels master, slave, plain: three pairs and no " 0 0".
    use("single.xml");
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[1].setInterleavingMode(true);
    // A third channel on unit 1, with transmitter 1 and receiver 2. The unequal numbers make the
    // order within a pair visible in the text below.
    RadarSetup::Channel third(3, 1);
    third.setSamples(512);
    third.setTxSeq(1, 1);
    third.setRxSeq(1, 2);
    editor.addChannel(third);
    (*editor.channels())[1].setMaster_interleaving(true);
    (*editor.channels())[2].setMaster_interleaving(false);
    (*editor.channels())[2].setSlave_interleaving(true);

    // The leading 1 counts the masters, not the channels. The pairs follow as 1 1 for the master,
    // 2 2 for its slave and 2 1 for the third channel, so the receiver is written before the
    // transmitter.
    EXPECT_EQ(protocol->command(P2::TX_WSQ_IWSQ).bytes, bytes("TX IWSQ 1 1 1 2 2 2 1\r\n"));
    // The slave's values are left out of the per-channel commands.
    EXPECT_EQ(protocol->command(P2::TX_VSAMPLES).bytes, bytes("TX VSAMPLES 512 512\r\n"));

    // A master followed by no slave gets an empty slot.
    (*editor.channels())[3].setMaster_interleaving(true);
    // Now two masters are counted, and the closing 0 0 stands where the second one's slave would
    // be.
    EXPECT_EQ(protocol->command(P2::TX_WSQ_IWSQ).bytes, bytes("TX IWSQ 2 1 1 2 2 2 1 0 0\r\n"));

    // Phase numbers count the masters up to the channel.
    struct Case {
        // Channel 2 is the slave of channel 1 and shares its number 1; channel 3 is the second
        // master and gets 2. The unknown id 99 matches nothing, so all masters are counted, which
        // also gives 2. The angle is written with up to six significant digits, so 123.456789
        // becomes 123.457, and there is no line end.
        int channelId;
        float degrees;
        std::string text;
    } const cases[] = {{1, 12.5f, "TX HPHTX 1 12.5"},
                       {3, 0.1f, "TX HPHTX 2 0.1"},
                       {2, 123.456789f, "TX HPHTX 1 123.457"},
                       {99, -45.f, "TX HPHTX 2 -45"}};
    for (const Case& c : cases)
        EXPECT_EQ(LinkTest::listing(protocol->setPhaseCommands(c.channelId, c.degrees)),
                  (Listing{{19, c.text}}));
}

TEST_F(Generation2, AllPhasesWarnOnCountMismatch)
{
    use("single.xml");
    // The warning goes to standard output, so each call is captured separately: the matching count
    // must print nothing at all.
    testing::internal::CaptureStdout();
    const Listing two = LinkTest::listing(protocol->setPhasesCommands({1.5f, 2.25f}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(two, (Listing{{4, "TX STOP\r\n"}, {22, "TX VPHTX 1.5000 2.2500\r\n"}}));

    testing::internal::CaptureStdout();
    // One phase for two channels brings a warning but no refusal: the command is still built, with
    // the single value given.
    const Listing one = LinkTest::listing(protocol->setPhasesCommands({7.f}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DeviceInterface::setPhases: different size vector.\n");
    EXPECT_EQ(one, (Listing{{4, "TX STOP\r\n"}, {22, "TX VPHTX 7.0000\r\n"}}));
}

TEST_F(Generation2, SmallOperations)
{
    use("single.xml");
    EXPECT_EQ(LinkTest::listing(protocol->versionCommands()), (Listing{{33, "TX VER\r\n"}, {34, "TX FW\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->syncRoleCommands(true)), (Listing{{31, "TX SYNC 0 0\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->syncRoleCommands(false)), (Listing{{30, "TX SYNC 0 400\r\n"}}));
    // No version has been read at this point, and resetting counts as supported until one is. That
    // is why the same call gives an empty list after the version is set below.
    EXPECT_EQ(LinkTest::listing(protocol->resetTimestampCommands()), (Listing{{38, "TX RESET\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->disableWheelResetCommands()), (Listing{{43, "TX NORESET\r\n"}}));
    EXPECT_EQ(LinkTest::listing(protocol->sprayCommands(500)), (Listing{{3, "TX START\r\n"}}));
    // Without a multiplexer, both building a packet and wrapping one give an empty result.
    EXPECT_TRUE(protocol->muxPacket(1, 'B', {}, 3).empty());
    EXPECT_TRUE(protocol->wrapMuxCommand(GPR::DeviceCommand(1, "x")).empty());

    // Firmware 3 without the reset commands.
    setVersion("3.0", "1.0");
    EXPECT_TRUE(protocol->resetTimestampCommands().empty());
    EXPECT_TRUE(protocol->disableWheelResetCommands().empty());
}

TEST_F(Generation2, TimeSyncAndSerialPortNeedPpsAndValidArguments)
{
    use("single.xml");
    // The arguments are valid here; the lists are empty because no version with PPS support has
    // been read.
    EXPECT_TRUE(protocol->timeSyncCommands(1, 0).empty());
    EXPECT_TRUE(protocol->serialPortCommands(9600, 0, 1).empty());

    setVersion("6.0", "2.13");
    ASSERT_TRUE(protocol->supportsPps());
    // The synchronisation mode is set before the clock is asked for, so the answer to the last
    // command is the one that holds the time.
    EXPECT_EQ(LinkTest::listing(protocol->timeSyncCommands(1, 0)),
              (Listing{{41, "TX SYNCMODE 1\r\n"}, {40, "TX TIMESYNC 0\r\n"}}));
    EXPECT_TRUE(protocol->timeSyncCommands(2, 0).empty());
    EXPECT_TRUE(protocol->timeSyncCommands(0, -1).empty());

    // Each refused row spoils one argument only: a baud rate of 1200, a parity of 3 or zero stop
    // bits. A refusal is an empty list, so nothing would be sent.
    struct Case {
        int baud, parity, stopBits;
        std::string text;  // empty: refused
    } const cases[] = {
        {9600, 0, 1, "TX COMCONFIG 9600 0 1\r\n"}, {57600, 2, 2, "TX COMCONFIG 57600 2 2\r\n"},
        {4800, 1, 1, "TX COMCONFIG 4800 1 1\r\n"}, {1200, 0, 1, ""},
        {9600, 3, 1, ""},                          {9600, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const Listing list = LinkTest::listing(protocol->serialPortCommands(c.baud, c.parity, c.stopBits));
        if (c.text.empty())
            EXPECT_TRUE(list.empty()) << c.baud;
        else
            EXPECT_EQ(list, (Listing{{42, c.text}}));
    }
}

TEST_F(Generation2, FollowUpsAndTimeouts)
{
    use("muxed.xml");
    EXPECT_TRUE(protocol->followUpCommand(P2::ACU_START).empty());
    EXPECT_TRUE(protocol->followUpCommand(P2::ACU_STOP).empty());
    // Ordinary commands and multiplexer commands are polled with the same "RX"; only START and
    // STOP get their answer without a poll.
    for (int id : {3, 18, 33, 1001}) {
        const GPR::DeviceCommand poll = protocol->followUpCommand(id);
        EXPECT_EQ(poll.id, P2::ACU_RX);
        EXPECT_EQ(poll.bytes, bytes("RX"));
    }
    // The clock query is given 2500 ms, longer than the 1000 ms of an ordinary command.
    EXPECT_EQ(protocol->answerTimeout(P2::TX_TIMESYNC), 2500);
    EXPECT_EQ(protocol->answerTimeout(P2::TX_FRX), 1000);
    EXPECT_EQ(protocol->answerTimeout(1000), 1000);
    EXPECT_EQ(protocol->answerTimeout(1001), 20);  // the multiplexer's BEGIN
    EXPECT_EQ(protocol->answerTimeout(1005), 20);
    // One id serves both wordings of the sequence command, "TX WSQ" and "TX IWSQ", hence the
    // double name. Id 1000 has a name among the unit's commands, while 1005 does not and is
    // reported as unknown.
    EXPECT_EQ(protocol->commandName(13), "ACU TX WSQ_IWSQ");
    EXPECT_EQ(protocol->commandName(1000), "ACU TX_EXT_MUX");
    EXPECT_EQ(protocol->commandName(1005), "Unknown");
}

TEST_F(Generation2, AnswerVerdicts)
{
    use("muxed.xml");
    // The record holds zero bytes, so its verdict rests on the length: exactly ten bytes pass,
    // nine or eleven do not.
    const std::string record(10, '\0');
    // Unlock and lock accept any answer, even an empty one. The RDUDDIS answer must consist of two
    // lines, each closed by a carriage return and a line feed, with nothing after the second. The
    // last row gives its length explicitly because the text contains zero bytes, which would
    // otherwise end the string early.
    struct Case {
        int id;
        std::string answer;
        bool accepted;
    } const cases[] = {
        {P2::ACU_START, record, true},
        {P2::ACU_STOP, record, true},
        {P2::ACU_STOP, record.substr(1), false},
        {P2::ACU_STOP, record + "x", false},
        {P2::TX_UNLOCK, "", true},
        {P2::TX_LOCK, "garbage", true},
        {P2::TX_FRX, "RX OK", true},
        {P2::TX_FRX, "RX OK\r\n", true},
        {P2::TX_FRX, "RX O", false},
        {P2::TX_FRX, "RX NO", false},
        {P2::TX_FRX, "OK", false},
        {P2::TX_FRX, "", false},
        {P2::TX_STATUS, "RX abc", true},
        {P2::TX_STATUS, "RX ab", false},
        {P2::TX_RDUDDIS, "RX a\r\nb\r\n", true},
        {P2::TX_RDUDDIS, "RX a\r\nbc\n", false},
        {P2::TX_RDUDDIS, "RX a\r\nb\r\nc", false},
        // multiplexer replies, checked by the multiplexer after "RX "
        {1005, "RX \x06", true},
        {1005, "RX \x15", false},
        {1005, "\x06", false},
        {1005, "", false},
        {1004, std::string("RX \x06\x00\x00R\x00", 8), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protocol->checkAnswer(c.id, bytes(c.answer)), c.accepted) << c.id << " '" << c.answer << "'";
}

TEST_F(Generation2, VersionAnswers)
{
    use("single.xml");
    // The order of the rows matters: a refused answer must leave the stored version alone, so
    // every row after the second still expects 10 and 12. The third row fails only through the
    // extra line feed, the fifth only through the x in place of a digit.
    struct Case {
        std::string answer;
        bool accepted;
        unsigned int major, minor;
    } const cases[] = {
        {"RX FIRMWARE 6.3\r", true, 6, 3},  // 13 bytes: digits at 9 and 11
        {"RX FIRMWAREa.c\r", true, 10, 12}, // 12 bytes: digits at 8 and 10
        {"RX FIRMWARE 6.3\r\n", false, 10, 12},
        {"RX FIRMWARE6.\r", false, 10, 12},
        {"RX FIRMWARE x.3\r", false, 10, 12},
        {"RX FIRMWAREa.?\r", false, 10, 12},
        {"XX FIRMWARE 6.3\r", false, 10, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocol->checkAnswer(P2::TX_VER, bytes(c.answer)), c.accepted) << c.answer;
        EXPECT_EQ(protocol->fwMajor(), c.major) << c.answer;
        EXPECT_EQ(protocol->fwMinor(), c.minor) << c.answer;
    }

    // The major part is one hexadecimal digit, so b is 11, but the minor part is a decimal number
    // of several digits: "3.12" gives 12. Text after the number is ignored, as in "2.4 (x)". A
    // missing minor part or one too large to hold is refused, and 2 and 4 stay.
    struct FpgaCase {
        std::string answer;
        bool accepted;
        unsigned int major, minor;
    } const fpga[] = {
        {"RX 3.12\r\n", true, 3, 12},
        {"RX b.7", true, 11, 7},
        {"RX 2.4 (x)\r\n", true, 2, 4},
        {"RX 3.", false, 2, 4},
        {"RX z.12\r\n", false, 2, 4},
        {"RX 3.\r\n", false, 2, 4},
        {"RX 3.99999999999\r\n", false, 2, 4},
    };
    for (const FpgaCase& c : fpga) {
        EXPECT_EQ(protocol->checkAnswer(P2::TX_FW, bytes(c.answer)), c.accepted) << c.answer;
        EXPECT_EQ(protocol->fpgaMajor(), c.major) << c.answer;
        EXPECT_EQ(protocol->fpgaMinor(), c.minor) << c.answer;
    }
    // The text shows the firmware digits as they were received, a and c rather than 10 and 12, and
    // keeps the last accepted versions after all the refusals above.
    EXPECT_EQ(protocol->versionText(), "FW a.c FPGA 2.4");
}

TEST_F(Generation2, CapabilitiesFollowTheVersions)
{
    use("single.xml");
    // Before any version is read, multi-device use, PPS and UDWAIT all count as unavailable.
    EXPECT_EQ(protocol->multiDeviceLevel(), 0);
    EXPECT_FALSE(protocol->supportsPps());
    EXPECT_TRUE(protocol->resetSupported());
    EXPECT_FALSE(protocol->udwaitSupported());

    // A later version does not always bring more: 7.0 with 3.20 lacks the PPS support that 6.0
    // with 2.13 has. Nor does the level rise with the FPGA version: for firmware 6.0 it is 0 at
    // 2.10, 2 at 2.12 and 1 at 2.13. Each row sets the sample count and both versions anew, so no
    // row depends on the one before.
    struct Case {
        std::string fw, fpga;
        int samples;
        int level;
        bool pps, reset, udwait;
    } const cases[] = {
        {"3.f", "2.12", 512, 2, true, true, true},
        {"3.e", "2.12", 512, 0, false, false, true},
        {"3.f", "2.11", 512, 0, false, false, false},
        {"6.0", "1.20", 512, 0, false, true, true},
        {"6.0", "2.13", 512, 1, true, true, true},
        {"6.0", "2.12", 512, 2, true, true, true},
        {"6.0", "2.10", 512, 0, false, true, true},
        {"a.3", "3.6", 512, 1, true, true, true},
        {"a.2", "3.4", 512, 2, true, true, true},
        {"a.2", "3.3", 512, 0, false, true, true},
        {"a.1", "3.4", 512, 0, false, false, true},
        {"7.0", "3.20", 512, 0, false, true, false},
        // a sample count the firmware does not time-stamp: no multi-device use
        {"3.f", "2.12", 1024, 0, true, true, true},
        {"6.0", "2.13", 16384, 1, true, true, true},
        {"a.3", "3.6", 2048, 1, true, true, true},
        {"a.2", "3.4", 2048, 0, true, true, true},
        {"6.0", "2.13", 1000, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("FW " + c.fw + " FPGA " + c.fpga + " samples " + std::to_string(c.samples));
        setSamples(c.samples);
        setVersion(c.fw, c.fpga);
        // The level depends on the sample count as well as the versions: 3.f with 2.12 gives 2 at
        // 512 samples but 0 at 1024, while its other three capabilities stay the same.
        EXPECT_EQ(protocol->multiDeviceLevel(), c.level);
        EXPECT_EQ(protocol->supportsPps(), c.pps);
        EXPECT_EQ(protocol->resetSupported(), c.reset);
        EXPECT_EQ(protocol->udwaitSupported(), c.udwait);
    }
}

TEST_F(Generation2, TimeStampedSampleCounts)
{
    use("single.xml");
    // The FPGA version can decide as well: firmware c.3 stamps all ten counts with 3.4 but only
    // three with 3.3. Firmware 9.0 stamps none.
    struct Case {
        std::string fw, fpga;
        std::vector<int> stamped;
    } const cases[] = {
        {"4.0", "1.0", {256, 384, 512}},
        {"8.0", "1.0", {128, 256, 384, 512, 1024, 2048, 4096, 8192, 16384, 32768}},
        {"c.3", "3.4", {128, 256, 384, 512, 1024, 2048, 4096, 8192, 16384, 32768}},
        {"c.3", "3.3", {256, 384, 512}},
        {"9.0", "9.9", {}},
    };
    for (const Case& c : cases) {
        setVersion(c.fw, c.fpga);
        std::vector<int> stamped;
        // The counts are tried in ascending order, so the collected list can be compared directly.
        // 1000 is included as a count that no row expects to be stamped.
        for (int samples : {128, 256, 384, 512, 1000, 1024, 2048, 4096, 8192, 16384, 32768})
            if (protocol->isTimestamped(samples))
                stamped.push_back(samples);
        EXPECT_EQ(stamped, c.stamped) << c.fw << " " << c.fpga;
    }
}

TEST_F(Generation2, ClockAnswers)
{
    use("single.xml");
    // Seconds since 1970 in UTC, or 0 for an unreadable answer. The year has two digits: 99 is
    // 1999 and 00 is 2000, so the third and fourth rows lie one second apart. The closing line end
    // is optional, but the 27 characters before it must all be there, and the prefix, separators,
    // digits and ranges are checked too.
    struct Case {
        std::string answer;
        int64_t seconds;
    } const cases[] = {
        {"RX OK,UTC 24.05.17 12:30:00\r\n", 1715949000},
        {"RX OK,UTC 24.05.17 12:30:00", 1715949000},
        {"RX OK,UTC 99.12.31 23:59:59", 946684799},
        {"RX OK,UTC 00.01.01 00:00:00", 946684800},
        // shorter than the fields it must hold
        {"RX OK,UTC 24.05.17 12:30:0", 0},
        {"RX OK,UTC", 0},
        {"", 0},
        // garbled
        {"RX OK,UTX 24.05.17 12:30:00", 0},
        {"RX NO,UTC 24.05.17 12:30:00", 0},
        {"XXXXXXXXXX24.05.17 12:30:00", 0},
        {"RX OK,UTC 24-05-17 12:30:00", 0},
        {"RX OK,UTC 24.13.17 12:30:00", 0},
        {"RX OK,UTC 24.05.17 24:30:00", 0},
        {"RX OK,UTC 2x.05.17 12:30:00", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protocol->parseTime(bytes(c.answer)), c.seconds) << c.answer;
}

TEST_F(Generation2, StatusRecord)
{
    use("single.xml");
    uint8_t status = 0;
    uint16_t battery = 0;
    // The status is the byte at offset 7, and the battery value follows with its low byte first:
    // 0x34 and 0x12 make 0x1234.
    EXPECT_TRUE(protocol->parseStatus(bytes({0, 0, 0, 0, 0, 0, 0, 0x5A, 0x34, 0x12}), status, battery));
    EXPECT_EQ(status, 0x5A);
    EXPECT_EQ(battery, 0x1234);
    // A longer record is accepted here and the eleventh byte ignored, although checkAnswer()
    // insists on exactly ten.
    EXPECT_TRUE(protocol->parseStatus(bytes({0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 9}), status, battery));
    EXPECT_EQ(status, 0xFF);
    EXPECT_EQ(battery, 0xFFFF);
    // Known values are stored first, to show that a record one byte short fails without changing
    // either output.
    status = 1;
    battery = 2;
    EXPECT_FALSE(protocol->parseStatus(bytes({0, 0, 0, 0, 0, 0, 0, 0x5A, 0x34}), status, battery));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(battery, 2);
}

TEST_F(Generation2, MultiplexerWrapping)
{
    use("muxed.xml");
    EXPECT_EQ(protocol->muxPacket(1, 'S', {}, 3), bytes("TX " + hexBytes("01 01 00 53 53 03")));
    // Wrapping puts "TX " in front of the bytes and adds no line end, so the packet itself passes
    // through unchanged.
    EXPECT_EQ(protocol->wrapMuxCommand(GPR::DeviceCommand(1, hexBytes("01 02"))), bytes("TX " + hexBytes("01 02")));
    EXPECT_EQ(protocol->sprayState(), 0);
}

}  // namespace

namespace {

// Command 1000 (TX_EXT_MUX, also a first-generation multiplexer's BEGIN
// wrapped) waits as the unit's own commands do, and with a multiplexer its
// answer is the multiplexer's to judge, as its command 0; 1001 and above
// take the multiplexer's time-out too.
TEST(Generation2Mux, ExtMuxThroughItsTimeOutAndItsAnswerCheck)
{
    auto plain = LinkTest::loadFixture("single.xml");
    auto muxed = LinkTest::loadFixture("muxed.xml");
    ASSERT_TRUE(plain && muxed);
    // These two protocols are built without registering a current configuration, so the results
    // below rest on the configurations passed in. Both must stay alive as long as the protocols
    // that received their raw pointers.
    P2 without(plain.get(), 1);
    P2 with(muxed.get(), 1);
    ASSERT_NE(with.mux(), nullptr);
    EXPECT_EQ(with.answerTimeout(P2::TX_EXT_MUX), 1000);
    EXPECT_EQ(without.answerTimeout(P2::TX_EXT_MUX), 1000);
    EXPECT_EQ(with.answerTimeout(P2::TX_EXT_MUX + 1), with.mux()->answerTimeout(1));

    // A separate multiplexer protocol for the same unit supplies the expected verdicts, so the
    // test checks that the question is passed on, whatever the multiplexer decides.
    std::unique_ptr<GPR::MuxProtocol> mux = GPR::createMuxProtocol(muxed.get(), 1);
    ASSERT_TRUE(mux);
    const std::vector<std::string> replies = {"OK\r\n", "NO\r\n", "\x06", "\x15", ""};
    for (const std::string& reply : replies) {
        // The multiplexer is compared on the reply alone, as the unit's protocol must take off the
        // leading "RX " before handing the answer over.
        EXPECT_EQ(with.checkAnswer(P2::TX_EXT_MUX, bytes("RX " + reply)), mux->checkAnswer(0, bytes(reply)))
            << reply;
        // Without a multiplexer it is an ordinary command: "OK" passes.
        EXPECT_EQ(without.checkAnswer(P2::TX_EXT_MUX, bytes("RX " + reply)), reply.compare(0, 2, "OK") == 0)
            << reply;
    }
    // Covers the answer that lacks even the "RX " prefix, which differs from the empty reply in
    // the loop.
    EXPECT_EQ(with.checkAnswer(P2::TX_EXT_MUX, {}), mux->checkAnswer(0, {}));
}

}  // namespace
