/*
 * Checks the third-generation protocol object with no socket involved: command lists are compared
 * entry by entry as id and text, and byte records go straight into its answer checks and parsers.
 * The fixture loads one configuration, makes it current and builds a master and a slave on it;
 * several tests then edit that configuration and expect other commands. Multiplexer traffic takes
 * two steps, first the acceptance of a frame and then an "RX" reply judged for that frame, so the
 * order of calls matters there.
 */
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceProtocolType3.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

namespace {

using LinkTest::bytes;
using LinkTest::hexBytes;
using LinkTest::Listing;
typedef GPR::DeviceProtocolType3 P3;
// The command id, then the exact bytes as text, so a missing CR LF or a changed number format
// fails the comparison.
typedef std::pair<int, std::string> Entry;

// The pair fixture: unit 1 a master (hardware stacking 4), unit 2 an
// interleaving slave (stacking 0); both on third-generation multiplexers.
class Generation3 : public testing::Test {
protected:
    void SetUp() override
    {
        configuration = LinkTest::loadFixture("pair.xml");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // three pointers unchecked.
        ASSERT_TRUE(configuration);
        GPR::setCurrentConfiguration(configuration.get());
        master.reset(new P3(configuration.get(), 1));
        slave.reset(new P3(configuration.get(), 2));
    }
    // Runs before the members are destroyed, so the current-configuration pointer does not outlive
    // its object.
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    // Declared before the two protocols and therefore destroyed after them; both were built on its
    // raw pointer.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::unique_ptr<P3> master;
    std::unique_ptr<P3> slave;
};

// A multiplexer command has id 1000 plus its own number and travels as "TX," plus a binary frame:
// 01 01, the payload length, a letter, the payload, a check byte, 03. The check byte is the XOR of
// what precedes it: for 01 01 02 43 11 34 the two 01 cancel and 02^43^11^34 gives 64.
Entry mux(int id, const std::string& frame) { return Entry(1000 + id, "TX," + hexBytes(frame)); }
// In programming and start lists this poll follows each frame as an entry of its own and fetches
// the frame's reply.
const Entry rxPoll(39, "RX");

// The order is part of the expectation, and it does not follow the ids. 17 keyword commands come
// first, then seven multiplexer frames, each with its poll: 17 + 2 x 7 = 31 entries.
TEST_F(Generation3, ProgrammingOfAMasterUnit)
{
    EXPECT_EQ(master->type(), 3);
    EXPECT_EQ(master->datagramSize(), 1128);
    EXPECT_EQ(LinkTest::listing(master->configurationCommands()),
              (Listing{
                  {5, "TLCOFF"},
                  {9, "EMUXON"},
                  {10, "EMUXWAIT 20 20\r\n"},
                  {11, "WSQ 2 1 1 3 4\r\n"},
                  {20, "FRX 512000.0000\r\n"},
                  {25, "PHRX 3.2500\r\n"},
                  {13, "AUDIO 1\r\n"},
                  {15, "SAMPLES 512\r\n"},
                  {4, "ENCODER 1 1"},
                  {18, "VFTX 512025.6013 512025.6013\r\n"},
                  {23, "VPHTX 12.5000 12.5000\r\n"},
                  {27, "SOSHIGH 100\r\n"},
                  {28, "SUBSAMPLE 2 4\r\n"},
                  {7, "HVON"},
                  {34, "RESETENCODER"},
                  {31, "BURST 4 4\r\n"},
                  {32, "MASTER 0 400 1\r\n"},
                  mux(4, "01 01 00 53 53 03"), rxPoll,
                  mux(2, "01 01 00 45 45 03"), rxPoll,
                  mux(5, "01 01 02 43 11 34 64 03"), rxPoll,
                  mux(6, "01 01 02 49 00 00 4B 03"), rxPoll,
                  mux(3, "01 01 04 44 64 00 64 00 40 03"), rxPoll,
                  mux(7, "01 01 01 4D 00 4C 03"), rxPoll,
                  mux(1, "01 01 00 42 42 03"), rxPoll,
              }));
}

// Compared with the master, the slave sends IWSQ for WSQ, 1024 samples for 512, stacking 0 in
// SUBSAMPLE and BURST, SLAVE for MASTER, and no RESETENCODER. That leaves 16 keyword commands.
TEST_F(Generation3, ProgrammingOfAnInterleavingSlave)
{
    const Listing all = LinkTest::listing(slave->configurationCommands());
    ASSERT_GE(all.size(), 16u);
    EXPECT_EQ(Listing(all.begin(), all.begin() + 16),
              (Listing{
                  {5, "TLCOFF"},
                  {9, "EMUXON"},
                  {10, "EMUXWAIT 20 20\r\n"},
                  {11, "IWSQ 2 1 1 2 2 3 3 0 0\r\n"},
                  {20, "FRX 512000.0000\r\n"},
                  {25, "PHRX 3.2500\r\n"},
                  {13, "AUDIO 1\r\n"},
                  {15, "SAMPLES 1024\r\n"},
                  {4, "ENCODER 1 1"},
                  {18, "VFTX 512025.6013 512025.6013\r\n"},
                  {23, "VPHTX 12.5000 12.5000\r\n"},
                  {27, "SOSHIGH 100\r\n"},
                  {28, "SUBSAMPLE 2 0\r\n"},
                  {7, "HVON"},
                  {31, "BURST 4 0\r\n"},
                  {32, "SLAVE 300\r\n"},
              }));
    // The next entry is already frame 4, the first multiplexer command, so no keyword command
    // follows SLAVE.
    EXPECT_EQ(all[16].first, 1004);

    // With hardware stacking a slave gets no encoder burst.
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[2].setHWStacking(2);
    // The slave built in SetUp is reused, so this holds only if the protocol reads the stacking
    // from the configuration when the list is made, not once at construction.
    for (const GPR::DeviceCommand& command : slave->configurationCommands())
        EXPECT_NE(command.id, P3::ACU_BURST_ENABLE);
}

TEST_F(Generation3, ProgrammingWithoutMultiplexer)
{
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[1].setInternalMuxEnabled(true);
    // Built after the edit, so the protocol knows the internal multiplexer from the start.
    P3 plain(configuration.get(), 1);
    const Listing all = LinkTest::listing(plain.configurationCommands());
    // Dropping EMUXON, EMUXWAIT and WSQ from the master's 17 keyword commands and adding GPRSCOUT
    // gives 17 - 3 + 1 = 15; MASTER is then the last entry, with no frames or polls after it.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(Listing(all.begin(), all.begin() + 3),
              (Listing{{5, "TLCOFF"}, {8, "GPRSCOUT"}, {20, "FRX 512000.0000\r\n"}}));
    EXPECT_EQ(all.back(), (Entry{32, "MASTER 0 400 1\r\n"}));
    // Spray and frame requests yield nothing to send here, and id 1001 gets the 1000 ms of an
    // ordinary command instead of the shorter multiplexer time-out.
    EXPECT_TRUE(plain.sprayCommands(1000).empty());
    EXPECT_TRUE(plain.muxPacket(1, 'B', {}, 3).empty());
    EXPECT_EQ(plain.answerTimeout(1001), 1000);
}

TEST_F(Generation3, StartsByModeAndStacking)
{
    // All four cases send the E frame, then the B frame, each with its poll, and START last; only
    // the commands in front of them vary.
    const Entry end = mux(2, "01 01 00 45 45 03"), begin = mux(1, "01 01 00 42 42 03");
    struct Case {
        P3* protocol;
        // 1 starts on the wheel with BURST, 0 on the timer with TIMER. The second TIMER number is
        // the hardware stacking, 4 or 0; the slave's timer start also puts BURST 2 1, under its
        // own id 30, in front.
        int mode;
        // The slave's 4000000000 lies above the signed 32-bit maximum of 2147483647, so that case
        // fails if the value is ever printed as signed.
        unsigned int timer;
        Listing commands;
    } const cases[] = {
        {master.get(), 1, 0, {{31, "BURST 4 4\r\n"}, end, rxPoll, begin, rxPoll, {1, "START"}}},
        {master.get(), 0, 250, {{29, "TIMER 250 4\r\n"}, end, rxPoll, begin, rxPoll, {1, "START"}}},
        {slave.get(), 1, 0, {{31, "BURST 4 0\r\n"}, end, rxPoll, begin, rxPoll, {1, "START"}}},
        {slave.get(), 0, 4000000000u,
         {{30, "BURST 2 1\r\n"}, {29, "TIMER 4000000000 0\r\n"}, end, rxPoll, begin, rxPoll, {1, "START"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkTest::listing(c.protocol->startCommands(c.mode, c.timer)), c.commands)
            << "unit " << c.protocol->acuId() << " mode " << c.mode;

    // A slave with hardware stacking starts on the wheel without a burst.
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[2].setHWStacking(2);
    // The E frame standing first shows that no BURST precedes it.
    EXPECT_EQ(LinkTest::listing(slave->startCommands(1, 0)).front(), end);
}

TEST_F(Generation3, SmallOperations)
{
    EXPECT_EQ(LinkTest::listing(master->versionCommands()), (Listing{{3, "STATUS"}}));
    EXPECT_EQ(LinkTest::listing(master->statusCommands()), (Listing{{3, "STATUS"}}));
    EXPECT_EQ(LinkTest::listing(master->stopCommands()), (Listing{{2, "STOP"}}));
    EXPECT_EQ(LinkTest::listing(master->resetTimestampCommands()), (Listing{{35, "RESETTIMER"}}));
    EXPECT_TRUE(master->disableWheelResetCommands().empty());
    // With true the master gets id 33 and a 0 where its programmed line, id 32, has 400; with
    // false the slave repeats its programmed line.
    EXPECT_EQ(LinkTest::listing(master->syncRoleCommands(true)), (Listing{{33, "MASTER 0 0 1\r\n"}}));
    EXPECT_EQ(LinkTest::listing(slave->syncRoleCommands(false)), (Listing{{32, "SLAVE 300\r\n"}}));
    // Channel 5 is the second master-interleaving channel of unit 2.
    EXPECT_EQ(LinkTest::listing(slave->setPhaseCommands(5, 45.f)), (Listing{{22, "HPHTX 2 45"}}));
    // New phases are followed by the E and B frames as in a start, but without START.
    EXPECT_EQ(LinkTest::listing(master->setPhasesCommands({1.f, 2.5f})),
              (Listing{{23, "VPHTX 1.0000 2.5000\r\n"},
                       mux(2, "01 01 00 45 45 03"), rxPoll,
                       mux(1, "01 01 00 42 42 03"), rxPoll}));
    // The spray pulse is sent without poll.
    EXPECT_EQ(LinkTest::listing(master->sprayCommands(1000)), (Listing{mux(8, "01 01 01 4D 0A 46 03")}));
    // The flag changes the text made for the same id: the programming list had HVON, now it is
    // HVOFF.
    master->setHvOn(false);
    EXPECT_EQ(master->command(P3::ACU_HV).bytes, bytes("HVOFF"));
    // The packet builder must give the same bytes as frame 4 of the programming list.
    EXPECT_EQ(master->muxPacket(1, 'S', {}, 3), bytes("TX," + hexBytes("01 01 00 53 53 03")));
    // Names are compared with their trailing tab; the one for id 14 is ten characters long and has
    // none.
    EXPECT_EQ(master->commandName(7), "ACU HV\t");
    EXPECT_EQ(master->commandName(14), "ACU RDAUDI");
    EXPECT_EQ(master->commandName(1000), "ACU TX_EXT_MUX\t");
    EXPECT_TRUE(master->command(14).empty());
}

TEST_F(Generation3, TimeSyncAndSerialPort)
{
    EXPECT_TRUE(master->supportsPps());
    EXPECT_EQ(master->multiDeviceLevel(), 1);
    // Only the second argument reaches the command: the 7 leaves no trace in it. A second argument
    // of 2 gives an empty list.
    EXPECT_EQ(LinkTest::listing(master->timeSyncCommands(7, 1)), (Listing{{37, "TIMESYNC 1\r\n"}}));
    EXPECT_TRUE(master->timeSyncCommands(0, 2).empty());
    // Accepted settings are printed in argument order; refused ones show up as an empty list, not
    // as an exception.
    EXPECT_EQ(LinkTest::listing(master->serialPortCommands(57600, 2, 2)), (Listing{{38, "GPSCONFIG 57600 2 2\r\n"}}));
    EXPECT_TRUE(master->serialPortCommands(115200, 0, 1).empty());
    EXPECT_TRUE(master->serialPortCommands(9600, -1, 1).empty());
}

TEST_F(Generation3, TimeoutsAndNoPolls)
{
    EXPECT_EQ(master->answerTimeout(1001), 40);  // 4 x the multiplexer wait
    // 1000 is the base of the multiplexer ids, not one of the numbered frames, so it is timed like
    // an ordinary command.
    EXPECT_EQ(master->answerTimeout(1000), 1000);
    EXPECT_EQ(master->answerTimeout(P3::ACU_TIMESYNC), 2500);
    EXPECT_EQ(master->answerTimeout(P3::ACU_STATUS), 1000);
    // The "RX" polls already stand in the command lists; a follow-up here would poll twice.
    for (int id : {1, 3, 39, 1005})
        EXPECT_TRUE(master->followUpCommand(id).empty()) << id;
}

TEST_F(Generation3, AnswerVerdicts)
{
    // An accepted status record has exactly 14 bytes and starts with 0; the cases below try 13
    // bytes, 15 bytes and a first byte of 1.
    std::string status(14, '\0');
    // Keyword answers must be exactly "OK", in case and length. Record answers need the first byte
    // that belongs to their command, then 1, and the exact length: 7, 1 passes for RESETENCODER
    // but not for RESETTIMER, which wants 8, 1.
    struct Case {
        int id;
        std::vector<char> answer;
        bool accepted;
    } const cases[] = {
        {P3::ACU_START, bytes("OK"), true},
        {P3::ACU_START, bytes("OK\r\n"), false},
        {P3::ACU_START, bytes("ok"), false},
        {P3::ACU_START, bytes("O"), false},
        {P3::ACU_START, bytes(""), false},
        {P3::ACU_MASTER_SLAVE, bytes("OK"), true},
        {P3::TX_EXT_MUX, bytes("OK"), true},
        {P3::ACU_STATUS, bytes(status), true},
        {P3::ACU_STATUS, bytes(status.substr(1)), false},
        {P3::ACU_STATUS, bytes(status + '\0'), false},
        {P3::ACU_STATUS, bytes("\x01" + status.substr(1)), false},
        {P3::ACU_POWEROUT, bytes({6, 1}), true},
        {P3::ACU_POWEROUT, bytes({6, 2}), false},
        {P3::ACU_RESETENCODER, bytes({7, 1}), true},
        {P3::ACU_RESETTIMER, bytes({8, 1}), true},
        {P3::ACU_RESETTIMER, bytes({7, 1}), false},
        {P3::ACU_RESET, bytes({9, 1}), true},
        {P3::ACU_RESET, bytes({9, 1, 0}), false},
        {P3::ACU_TIMESYNC, bytes({10, 1, 24, 5, 17, 12, 30, 0}), true},
        {P3::ACU_TIMESYNC, bytes({10, 1, 24, 5, 17, 12, 30}), false},
        {P3::ACU_TIMESYNC, bytes({11, 1, 24, 5, 17, 12, 30, 0}), false},
        {P3::ACU_RDAUDIO, bytes({1, 2, 3}), true},
        {P3::ACU_RDPHRX, bytes({1, 2}), false},
        {1005, bytes({4, 1}), true},
        {1005, bytes({4, 1, 0}), false},
        {1005, bytes("OK"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(master->checkAnswer(c.id, c.answer), c.accepted) << c.id << " (" << c.answer.size() << " bytes)";
}

TEST_F(Generation3, MultiplexerRepliesGoToThePendingCommand)
{
    // A reply is 05 01, a length byte and that many bytes, the first being ACK (06). In 05 01 02
    // 06 00 the length 2 covers 06 00; a NAK (15) is refused for command 5.
    struct Case {
        std::vector<char> reply;
        bool accepted;
    } const cases[] = {
        {bytes({5, 1, 1, 0x06}), true},
        {bytes({5, 1, 2, 0x06, 0x00}), true},
        {bytes({5, 1, 1, 0x15}), false},
        {bytes({5, 1, 2, 0x06}), false},        // shorter than its length byte says
        {bytes({5, 1, 1, 0x06, 0x00}), false},  // longer
        {bytes({5, 2, 1, 0x06}), false},
        {bytes({5, 1}), false},
        {bytes({5, 1, 0}), false},  // empty reply: no ACK
    };
    for (const Case& c : cases) {
        // Accepting the frame is what makes command 5 pending, so this step comes before each
        // reply.
        ASSERT_TRUE(master->checkAnswer(1005, bytes({4, 1})));
        EXPECT_EQ(master->pendingMuxCommand(), 5);
        EXPECT_EQ(master->checkAnswer(P3::ACU_RX, c.reply), c.accepted) << c.reply.size() << " bytes";
    }

    // The bytes after the header reach the check of that command: a spray
    // status reply sets the spray state.
    ASSERT_TRUE(master->checkAnswer(1007, bytes({4, 1})));
    // For command 7 a NAK is no refusal: 15 00 is accepted and gives spray state 2, while a lone
    // 06 gives state 1.
    EXPECT_TRUE(master->checkAnswer(P3::ACU_RX, bytes({5, 1, 2, 0x15, 0x00})));
    EXPECT_EQ(master->sprayState(), 2);
    ASSERT_TRUE(master->checkAnswer(1007, bytes({4, 1})));
    EXPECT_TRUE(master->checkAnswer(P3::ACU_RX, bytes({5, 1, 1, 0x06})));
    EXPECT_EQ(master->sprayState(), 1);

    // Without multiplexer an "RX" answer is refused.
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    (*editor.acus())[1].setInternalMuxEnabled(true);
    P3 plain(configuration.get(), 1);
    // The same bytes were accepted above, so the refusal stems from the configuration alone.
    EXPECT_FALSE(plain.checkAnswer(P3::ACU_RX, bytes({5, 1, 1, 0x06})));
}

TEST_F(Generation3, StatusRecordCarriesVersionsAndBattery)
{
    // Byte 0 is the status, bytes 1 and 2 the firmware version, 3 and 4 the FPGA version. Bytes 9
    // and 10 hold the battery value, high byte first: 1 x 256 + 2 = 258. checkAnswer stores the
    // versions as a side effect.
    std::vector<char> record = bytes({0, 1, 12, 3, 4, 0, 0, 0, 0, 1, 2, 0, 0, 0});
    ASSERT_TRUE(master->checkAnswer(P3::ACU_STATUS, record));
    EXPECT_EQ(master->versionText(), "FW 1.12 FPGA 3.4");

    // Starts at 9 so that the 0 found later proves the field was written.
    uint8_t status = 9;
    uint16_t battery = 0;
    EXPECT_TRUE(master->parseStatus(record, status, battery));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(battery, 258);
    // 15 bytes still parse, although checkAnswer takes only 14.
    record.push_back(7);
    EXPECT_TRUE(master->parseStatus(record, status, battery));

    // A marker: both failing parses, one for 13 bytes and one for a non-zero first byte, must
    // leave the battery value untouched.
    battery = 5;
    EXPECT_FALSE(master->parseStatus(std::vector<char>(record.begin(), record.begin() + 13), status, battery));
    record[0] = 1;
    EXPECT_FALSE(master->parseStatus(record, status, battery));
    EXPECT_EQ(battery, 5);
}

TEST_F(Generation3, ClockRecords)
{
    // After the header 10, 1 come year since 2000, month, day, hour, minute and second in UTC: 24
    // 5 17 12 30 0 is 17 May 2024, 12:30:00. Surplus bytes are ignored; a short record, a wrong
    // header or a field out of range gives 0.
    struct Case {
        std::vector<char> answer;
        int64_t seconds;
    } const cases[] = {
        {bytes({10, 1, 24, 5, 17, 12, 30, 0}), 1715949000},
        {bytes({10, 1, 24, 5, 17, 12, 30, 0, 99}), 1715949000},
        {bytes({10, 1, 0, 1, 1, 0, 0, 0}), 946684800},
        {bytes({10, 1, 24, 5, 17, 12, 30}), 0},
        {bytes({10, 2, 24, 5, 17, 12, 30, 0}), 0},
        {bytes({9, 1, 24, 5, 17, 12, 30, 0}), 0},
        {bytes({10, 1, 24, 13, 17, 12, 30, 0}), 0},
        {bytes({10, 1, 24, 5, 0, 12, 30, 0}), 0},
        {bytes({10, 1, 24, 5, 17, 24, 30, 0}), 0},
        {bytes({10, 1, 24, 5, 17, 12, 60, 0}), 0},
        {std::vector<char>(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(master->parseTime(c.answer), c.seconds) << c.answer.size() << " bytes";
}

}  // namespace
