/*
 * Checks the three multiplexer generations by the bytes they would send and their verdicts on
 * replies, without any device. A fixture loads one configuration and makes it the current one;
 * tests edit it in place, then let the factory build a multiplexer from it. Command lists are
 * turned into pairs of command id and frame, so order and content are compared together. Edits
 * stay in force until the test ends, so a step can depend on the ones before it.
 */
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/MuxProtocolExt1.h>
#include <RadarLink/MuxProtocolExt2.h>
#include <RadarLink/MuxProtocolExt3.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

namespace {

using LinkTest::hexBytes;
using LinkTest::Listing;

// The muxed fixture: one unit, channels (tx, rx) = (1, 1), (2, 1), (1, 2)
// with 512, 1024 and 256 samples at an ADF of 512 (delays 100, 200, 50).
class MuxProtocols : public testing::Test {
protected:
    // The current configuration is handed over as a bare pointer. The member keeps the object
    // alive for the test, and TearDown clears the pointer before the member is destroyed.
    void SetUp() override
    {
        configuration = LinkTest::loadFixture("muxed.xml");
        ASSERT_TRUE(configuration);
        GPR::setCurrentConfiguration(configuration.get());
    }
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    // Gives all antennas the same type, because the factory refuses a unit whose antennas have
    // different types.
    void setMuxType(int type)
    {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        for (auto& entry : *editor.antennas())
            entry.second.setMuxType(type);
    }
    // Replaces the transmitters of antenna 1 with elements 1 to the given count. The channels keep
    // their (tx, rx) pairs, so only the element count, which decides the sequence format, changes.
    void setElements(int transmitters)
    {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        std::vector<RadarSetup::RTX> elements;
        for (int k = 1; k <= transmitters; ++k)
            elements.push_back(RadarSetup::RTX(k));
        (*editor.antennas())[1].setTXs(elements);
    }
    std::unique_ptr<GPR::MuxProtocol> create(int type)
    {
        // The type has to be set first, since the factory reads it from the antennas. A
        // multiplexer built earlier keeps its generation when a later call changes the type.
        setMuxType(type);
        return GPR::createMuxProtocol(configuration.get(), 1);
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
};

TEST_F(MuxProtocols, FactoryChoosesByMultiplexerType)
{
    // Types 1 and 11 are both first generation and differ in the start byte, 2 against 4. Types
    // without a generation give a null pointer.
    struct Case {
        int muxType;
        int generation;  // 0: none
        int startByte;
    } const cases[] = {{1, 1, 2}, {11, 1, 4}, {2, 2, 1}, {3, 3, 1}, {0, 0, 0}, {4, 0, 0}, {12, 0, 0}};
    for (const Case& c : cases) {
        const std::unique_ptr<GPR::MuxProtocol> mux = create(c.muxType);
        if (c.generation == 0) {
            EXPECT_FALSE(mux) << c.muxType;
            continue;
        }
        ASSERT_TRUE(mux) << c.muxType;
        EXPECT_EQ(mux->type(), c.generation) << c.muxType;
        EXPECT_EQ(mux->startByte(), c.startByte) << c.muxType;
        EXPECT_EQ(mux->acuId(), 1);
        EXPECT_EQ(mux->sprayState(), 0);
    }
}

TEST_F(MuxProtocols, FactoryRefusesUnitsWithoutExternalMultiplexer)
{
    setMuxType(2);
    // No configuration, a unit the fixture does not have and a negative unit all end in a null
    // pointer.
    EXPECT_FALSE(GPR::createMuxProtocol(nullptr, 1));
    EXPECT_FALSE(GPR::createMuxProtocol(configuration.get(), 2));
    EXPECT_FALSE(GPR::createMuxProtocol(configuration.get(), -1));

    RadarSetup::RadarConfigurationEditor editor(*configuration);
    RadarSetup::Antenna second(2);
    // The second antenna joins unit 1, where the fixture's antenna already has type 2. Its type 3
    // makes the unit mixed.
    second.setACU(1);
    second.setMuxType(3);
    editor.addAntenna(second);
    EXPECT_FALSE(GPR::createMuxProtocol(configuration.get(), 1)) << "mixed types";

    second.setMuxType(2);
    // Adding id 2 again has to replace the antenna of type 3, otherwise the types would still be
    // mixed and the factory would go on refusing.
    editor.addAntenna(second);
    EXPECT_TRUE(GPR::createMuxProtocol(configuration.get(), 1));
    (*editor.acus())[1].setInternalMuxEnabled(true);
    EXPECT_FALSE(GPR::createMuxProtocol(configuration.get(), 1)) << "internal multiplexer";
}

TEST_F(MuxProtocols, FrameLayouts)
{
    const GPR::MuxProtocolExt1 first(configuration.get(), 2, 1);
    const GPR::MuxProtocolExt2 second(configuration.get(), 1, 1);
    // First-generation frames repeat the start byte three times, take at most two payload bytes
    // and carry no checksum. Second-generation frames add the payload length and an XOR over the
    // bytes before the checksum: 01 ^ 01 ^ 02 ^ 43 ^ 10 ^ 20 = 71. The start byte comes from the
    // call, so a multiplexer built with 2 can still frame with 4.
    struct Case {
        const GPR::MuxProtocol* mux;
        uint8_t start, letter;
        std::string payload, frame;
    } const cases[] = {
        {&first, 2, 'B', hexBytes("00 00"), hexBytes("02 02 02 42 00 00 03")},
        {&first, 4, 'E', "", hexBytes("04 04 04 45 03")},
        {&first, 2, 'D', hexBytes("11"), hexBytes("02 02 02 44 11 03")},
        {&first, 2, 'D', hexBytes("11 22 33 44"), hexBytes("02 02 02 44 11 22 03")},
        {&second, 1, 'B', "", hexBytes("01 01 00 42 42 03")},
        {&second, 1, 'C', hexBytes("10 20"), hexBytes("01 01 02 43 10 20 71 03")},
        {&second, 1, 'M', hexBytes("FF"), hexBytes("01 01 01 4D FF B3 03")},
    };
    // Wrapping the packet in a command with id 0 lets the listing helper turn it into comparable
    // bytes; the id itself is not checked.
    for (const Case& c : cases)
        EXPECT_EQ(LinkTest::listing({GPR::DeviceCommand(0, c.mux->packet(c.start, c.letter, LinkTest::bytes(c.payload), 3))})
                      .front()
                      .second,
                  c.frame);
}

TEST_F(MuxProtocols, FirstGenerationCommandLists)
{
    const std::unique_ptr<GPR::MuxProtocol> mux = create(1);
    ASSERT_TRUE(mux);
    // Programming is bracketed by an end frame and a begin frame. A channel byte holds tx - 1 in
    // the low three bits and rx - 1 above them: (2, 1) gives 01, and (1, 2) gives 08, or 88 with
    // the top bit marking the last channel. The odd third byte is padded with 00.
    const Listing end{{1, hexBytes("02 02 02 45 00 00 03")}};
    const Listing begin{{0, hexBytes("02 02 02 42 00 00 03")}};
    // Three channel bytes 0x00, 0x01, 0x88 (last channel marked) go two per
    // frame; only the first channel's delay (100) fits the DELAY frame.
    EXPECT_EQ(LinkTest::listing(mux->configurationCommands()), (Listing{
                                                                   end[0],
                                                                   {4, hexBytes("02 02 02 43 00 01 03")},
                                                                   {4, hexBytes("02 02 02 43 88 00 03")},
                                                                   {2, hexBytes("02 02 02 44 64 00 03")},
                                                                   begin[0],
                                                               }));
    EXPECT_TRUE(mux->statusCommands().empty());
    EXPECT_EQ(LinkTest::listing(mux->startCommands(1)), (Listing{end[0], begin[0]}));
    EXPECT_EQ(LinkTest::listing(mux->stopCommands()), end);
    EXPECT_TRUE(mux->sprayCommands(1000).empty());
    // This generation waits for no reply: the timeout is 0 and an empty answer is accepted,
    // whereas the later generations refuse an empty answer to their begin and status commands.
    for (int id = 0; id <= 4; ++id) {
        EXPECT_EQ(mux->answerTimeout(id), 0);
        EXPECT_TRUE(mux->checkAnswer(id, std::vector<char>()));
    }
    EXPECT_EQ(mux->commandName(4), "MUX SEQUENCE STANDARD");
    EXPECT_EQ(mux->commandName(5), "Unknown");
}

TEST_F(MuxProtocols, FirstGenerationLimits)
{
    {
        // Type 11 sends the same end frame as type 1, but with start byte 04.
        const std::unique_ptr<GPR::MuxProtocol> mux = create(11);
        EXPECT_EQ(LinkTest::listing(mux->stopCommands()), (Listing{{1, hexBytes("04 04 04 45 00 00 03")}}));
    }
    {
        // Three bits hold eight transmitters, so nine cannot be coded. Both sequence frames drop
        // out of the five commands, leaving end, delay and begin.
        setElements(9);  // more than 8 transmitters: no sequence
        const std::unique_ptr<GPR::MuxProtocol> mux = create(1);
        for (const GPR::DeviceCommand& command : mux->configurationCommands())
            EXPECT_NE(command.id, GPR::MuxProtocolExt1::SEQUENCE_STANDARD);
        EXPECT_EQ(mux->configurationCommands().size(), 3u);
    }
    {
        // Interleaving on the unit empties the whole list, not just the sequence. The nine
        // transmitters set above still apply here, and they alone would have left three commands.
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        (*editor.acus())[1].setInterleavingMode(true);
        const std::unique_ptr<GPR::MuxProtocol> mux = create(1);
        EXPECT_TRUE(mux->configurationCommands().empty());
        EXPECT_TRUE(mux->startCommands(1).empty());
    }
}

TEST_F(MuxProtocols, SecondGenerationCommandLists)
{
    const std::unique_ptr<GPR::MuxProtocol> mux = create(2);
    ASSERT_TRUE(mux);
    const Listing status{{4, hexBytes("01 01 00 53 53 03")}};
    const Listing end{{2, hexBytes("01 01 00 45 45 03")}};
    const Listing begin{{1, hexBytes("01 01 00 42 42 03")}};
    // The order matters: status first, then end, then sequence, interleaving and delays, and begin
    // last. The checksum covers the length as well, so the sequence frame gives 03 ^ 43 ^ 11 ^ 12
    // ^ 21 = 62. Unlike the first generation, the delay frame has room for all three channels.
    EXPECT_EQ(LinkTest::listing(mux->configurationCommands()),
              (Listing{
                  status[0],
                  end[0],
                  // (tx & 0x0F) | rx << 4 per channel
                  {5, hexBytes("01 01 03 43 11 12 21 62 03")},
                  // no interleaving: (0, 0) per channel
                  {6, hexBytes("01 01 03 49 00 00 00 4A 03")},
                  // delays 100, 200, 50, low byte first
                  {3, hexBytes("01 01 06 44 64 00 C8 00 32 00 DC 03")},
                  begin[0],
              }));
    EXPECT_EQ(LinkTest::listing(mux->statusCommands()), status);
    // A start sends end before begin, so it does not depend on whether the multiplexer was already
    // running.
    EXPECT_EQ(LinkTest::listing(mux->startCommands(0)), (Listing{end[0], begin[0]}));
    EXPECT_EQ(LinkTest::listing(mux->stopCommands()), end);
    EXPECT_TRUE(mux->sprayCommands(1000).empty());
}

TEST_F(MuxProtocols, DelaysStayInsideTheirTwoBytes)
{
    // Delays scale with 512 / ADF. At 0.5 that is a factor of 1024, so 50 becomes 51200, which is
    // C800 and goes out as 00 C8. A zero or negative ADF gives delay 0, because converting an
    // infinite or negative quotient to an unsigned number would be undefined.
    struct Case {
        float adf;
        std::string frame;
    } const cases[] = {
        // 102400 and 204800 are held at 65535; 51200 fits
        {0.5f, hexBytes("01 01 06 44 FF FF FF FF 00 C8 8A 03")},
        {0.f, hexBytes("01 01 06 44 00 00 00 00 00 00 42 03")},
        {-512.f, hexBytes("01 01 06 44 00 00 00 00 00 00 42 03")},
    };
    for (const Case& c : cases) {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        (*editor.acus())[1].setADF(c.adf);
        const std::unique_ptr<GPR::MuxProtocol> mux = create(2);
        for (const auto& entry : LinkTest::listing(mux->configurationCommands())) {
            if (entry.first == GPR::MuxProtocolExt2::DELAY) {
                EXPECT_EQ(entry.second, c.frame) << c.adf;
            }
        }
    }
}

TEST_F(MuxProtocols, SecondGenerationRefusesSequencesBeyondFifteenElements)
{
    // One nibble holds element numbers up to 15. With sixteen, the sequence (5) and interleaving
    // (6) commands are left out, while status, end, delay and begin remain.
    setElements(16);
    const std::unique_ptr<GPR::MuxProtocol> mux = create(2);
    std::vector<int> ids;
    for (const GPR::DeviceCommand& command : mux->configurationCommands())
        ids.push_back(command.id);
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 1}));
}

TEST_F(MuxProtocols, InterleavingSequences)
{
    // Unit 2 of the pair fixture: master, slave, master with (tx, rx) equal
    // to (1, 1), (2, 2), (3, 3); the slave's delay is left out.
    const std::shared_ptr<RadarSetup::RadarConfiguration> pair = LinkTest::loadFixture("pair.xml");
    GPR::setCurrentConfiguration(pair.get());
    for (int type : {2, 3}) {
        // Both classes are built directly instead of through the factory, so that they meet the
        // same configuration whatever multiplexer type it names.
        const std::unique_ptr<GPR::MuxProtocol> mux =
            type == 2 ? std::unique_ptr<GPR::MuxProtocol>(new GPR::MuxProtocolExt2(pair.get(), 1, 2))
                      : std::unique_ptr<GPR::MuxProtocol>(new GPR::MuxProtocolExt3(pair.get(), 1, 2));
        Listing sequences;
        for (const auto& entry : LinkTest::listing(mux->configurationCommands()))
            if (entry.first == 5 || entry.first == 6 || entry.first == 3)
                sequences.push_back(entry);
        // The sequence lists the masters, 11 and 33. The interleaving frame has one entry per
        // master: 22 for the slave that follows the first, 00 for the second, which has none. The
        // delay frame likewise has two entries, both 200 (C8 00).
        EXPECT_EQ(sequences, (Listing{
                                 {5, hexBytes("01 01 02 43 11 33 63 03")},
                                 {6, hexBytes("01 01 02 49 22 00 69 03")},
                                 {3, hexBytes("01 01 04 44 C8 00 C8 00 40 03")},
                             }))
            << "generation " << type;
    }
}

TEST_F(MuxProtocols, ThirdGenerationWideSequences)
{
    // Up to 15 elements the frames equal those of the second generation. With 20, the letters
    // change from 43 to 4B and from 49 to 59, and channel (2, 1) becomes the bytes 01 02. An
    // element count of 300 exceeds one byte, so neither sequence is sent.
    struct Case {
        int transmitters;
        Listing sequences;
    } const cases[] = {
        {15, {{5, hexBytes("01 01 03 43 11 12 21 62 03")}, {6, hexBytes("01 01 03 49 00 00 00 4A 03")}}},
        // two bytes per entry, rx first
        {20,
         {{5, hexBytes("01 01 06 4B 01 01 01 02 02 01 4D 03")}, {6, hexBytes("01 01 06 59 00 00 00 00 00 00 5F 03")}}},
        {300, {}},
    };
    for (const Case& c : cases) {
        setElements(c.transmitters);
        const std::unique_ptr<GPR::MuxProtocol> mux = create(3);
        Listing sequences;
        for (const auto& entry : LinkTest::listing(mux->configurationCommands()))
            if (entry.first == 5 || entry.first == 6)
                sequences.push_back(entry);
        EXPECT_EQ(sequences, c.sequences) << c.transmitters << " transmitters";
    }
}

TEST_F(MuxProtocols, ThirdGenerationSpray)
{
    const std::unique_ptr<GPR::MuxProtocol> mux = create(3);
    ASSERT_TRUE(mux);
    const Listing configuration = LinkTest::listing(mux->configurationCommands());
    // The size is asserted before index 5 is read, since a shorter list would be read past its
    // end. The spray status request sits just before the last command.
    ASSERT_EQ(configuration.size(), 7u);
    EXPECT_EQ(configuration[5], (std::pair<int, std::string>(7, hexBytes("01 01 01 4D 00 4C 03"))));

    // The duration goes out in tenths of a second: 1000 ms is 0A and 25500 ms is FF. Short and
    // negative durations are raised to 1, because a payload of 00 is the status request. A wrapped
    // 256 would turn into that same 00.
    struct Case {
        int durationMs;
        std::string frame;
    } const cases[] = {
        {50, hexBytes("01 01 01 4D 01 4D 03")},
        {1000, hexBytes("01 01 01 4D 0A 46 03")},
        {25500, hexBytes("01 01 01 4D FF B3 03")},
        // beyond one byte the pulse stays at its longest instead of wrapping
        {25600, hexBytes("01 01 01 4D FF B3 03")},
        {-500, hexBytes("01 01 01 4D 01 4D 03")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkTest::listing(mux->sprayCommands(c.durationMs)), (Listing{{8, c.frame}})) << c.durationMs;
}

TEST_F(MuxProtocols, AnswerTimeouts)
{
    // Nine transmitters: sequence wait (9 / 8 + 1) x 10 = 20, short wait 10.
    setElements(9);
    // The division is an integer one, so 9 / 8 + 1 is 2. Ids 1 and 2, begin and end, wait 20 ms
    // and the others 40 ms, with the same values for ids 7 and 8 in both generations.
    for (int type : {2, 3}) {
        const std::unique_ptr<GPR::MuxProtocol> mux = create(type);
        EXPECT_EQ(mux->answerTimeout(1), 20);
        EXPECT_EQ(mux->answerTimeout(2), 20);
        for (int id : {3, 4, 5, 6, 7, 8})
            EXPECT_EQ(mux->answerTimeout(id), 40) << id;
    }
}

TEST_F(MuxProtocols, ReplyVerdicts)
{
    const std::unique_ptr<GPR::MuxProtocol> second = create(2);
    const std::unique_ptr<GPR::MuxProtocol> third = create(3);
    // Ordinary commands are judged by the first byte, 06 for acknowledged and 15 for refused. A
    // status reply (id 4) also needs five bytes with R in the fourth place: four bytes or an S
    // there fail. Replies with zero bytes are built with an explicit length, otherwise they would
    // end at the first zero.
    struct Case {
        int id;
        std::string reply;
        bool accepted;
    } const cases[] = {
        {1, "", false},
        {1, "\x06", true},
        {1, "\x15", false},
        {5, std::string("\x06\x00", 2), true},
        {4, std::string("\x06\x00\x00R\x00", 5), true},
        {4, std::string("\x06\x00\x00R", 4), false},
        {4, "\x06xxSx", false},
        {4, "", false},
    };
    for (GPR::MuxProtocol* mux : {second.get(), third.get()})
        for (const Case& c : cases)
            EXPECT_EQ(mux->checkAnswer(c.id, LinkTest::bytes(c.reply)), c.accepted)
                << "generation " << mux->type() << " id " << c.id;
}

TEST_F(MuxProtocols, SprayStatusReplySetsTheStateAndIsAccepted)
{
    const std::unique_ptr<GPR::MuxProtocol> mux = create(3);
    struct Case {
        std::string reply;
        int state;
    } const cases[] = {{"\x06", 1}, {"\x15", 2}, {"", 0}, {"A", 0}, {"\x15\x06", 2}};
    // One multiplexer takes all the replies in turn, so the 0 after a 2 shows that an empty reply
    // clears the earlier state. Only the first byte decides: 15 06 gives 2. The verdict is true
    // even for 15, so a spray status reply cannot make the programming fail.
    for (const Case& c : cases) {
        EXPECT_TRUE(mux->checkAnswer(GPR::MuxProtocolExt3::SPRAY_STATUS, LinkTest::bytes(c.reply)));
        EXPECT_EQ(mux->sprayState(), c.state);
    }
    // For the second generation id 7 is no spray command.
    const std::unique_ptr<GPR::MuxProtocol> second = create(2);
    EXPECT_FALSE(second->checkAnswer(7, std::vector<char>()));
    EXPECT_EQ(second->sprayState(), 0);
}

}  // namespace
