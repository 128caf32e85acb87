/*
 * Checks the functions that answer questions about a unit and its channels from the current
 * configuration. They take no configuration argument, so the fixture loads pair.xml, keeps it
 * alive and registers its raw pointer before each test, then clears the pointer afterwards. Two
 * tests change the loaded configuration through an editor and ask again, which shows that the
 * answers follow its present contents.
 */
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

namespace {

class ChannelHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        configuration = LinkTest::loadFixture("pair.xml");
        ASSERT_TRUE(configuration);
        GPR::setCurrentConfiguration(configuration.get());
    }
    // Runs before the member below is destroyed, so the global pointer is cleared while the
    // configuration it points to still exists.
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
};

TEST_F(ChannelHelpers, EveryAnswerIsZeroWithoutConfiguration)
{
    GPR::setCurrentConfiguration(nullptr);
    EXPECT_EQ(GPR::currentMaxSamples(), 0);
    EXPECT_EQ(GPR::channelCount(1), 0);
    EXPECT_EQ(GPR::channelSamples(1, 0), 0);
    EXPECT_EQ(GPR::channelFrequency(1, 0), 0u);
    // Without a configuration the number is 0; with one, an unknown unit or index gives -1
    // instead, as the next test expects.
    EXPECT_EQ(GPR::transmitterNumber(1, 0), 0);
    EXPECT_EQ(GPR::receiverNumber(1, 0), 0);
    EXPECT_EQ(GPR::multiplexerWait(1), 0);
    EXPECT_EQ(GPR::masterInterleavingCount(2), 0);
    EXPECT_FALSE(GPR::isMonostatic(1, 0));
    EXPECT_FALSE(GPR::nextIsSlaveInterleaving(2, 0));
}

TEST_F(ChannelHelpers, PerChannelFacts)
{
    // Unit 1 owns antennas 1 and 3 (two elements each), unit 2 antenna 2
    // (three): unit 1's transmitters run 1, 2 on antenna 1 and 3, 4 on
    // antenna 3; antenna 2 belongs to the other unit and does not count.
    struct Case {
        int acu, index;
        int tx, rx, samples;
        unsigned int frequency;
        bool monostatic, nextIsSlave;
    } const cases[] = {
        {1, 0, 1, 1, 512, 400, true, false},
        {1, 1, 4, 3, 512, 600, false, false},
        {2, 0, 1, 1, 1024, 200, true, true},
        {2, 1, 2, 2, 1024, 200, true, false},
        {2, 2, 3, 3, 1024, 200, true, false},
        {1, 2, -1, -1, 0, 0, false, false},
        {2, -1, -1, -1, 0, 0, false, false},
        {7, 0, -1, -1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.acu << " index " << c.index);
        EXPECT_EQ(GPR::transmitterNumber(c.acu, c.index), c.tx);
        EXPECT_EQ(GPR::receiverNumber(c.acu, c.index), c.rx);
        EXPECT_EQ(GPR::channelSamples(c.acu, c.index), c.samples);
        EXPECT_EQ(GPR::channelFrequency(c.acu, c.index), c.frequency);
        // Equal numbers are not enough: the rows with -1 and -1 name no channel and must answer
        // false.
        EXPECT_EQ(GPR::isMonostatic(c.acu, c.index), c.monostatic);
        EXPECT_EQ(GPR::nextIsSlaveInterleaving(c.acu, c.index), c.nextIsSlave);
    }
}

TEST_F(ChannelHelpers, PerUnitFacts)
{
    EXPECT_EQ(GPR::currentMaxSamples(), 1024);
    EXPECT_EQ(GPR::channelCount(1), 2);
    EXPECT_EQ(GPR::channelCount(2), 3);
    EXPECT_EQ(GPR::channelCount(3), 0);
    EXPECT_EQ(GPR::masterInterleavingCount(2), 2);
    EXPECT_EQ(GPR::multiplexerWait(1), 10);
    EXPECT_EQ(GPR::multiplexerWait(3), 0);
}

TEST_F(ChannelHelpers, ElementWithoutEntryHasNoFrequency)
{
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    RadarSetup::Channel& channel = (*editor.channels())[1];
    // With the transmitter number at 0 the frequency follows the receiver number: 9 has no entry
    // and gives 0, while 2 gives 800.
    channel.setTxSeq(1, 0);
    channel.setRxSeq(1, 9);
    EXPECT_EQ(GPR::channelFrequency(1, 0), 0u);
    channel.setRxSeq(1, 2);
    EXPECT_EQ(GPR::channelFrequency(1, 0), 800u);
}

TEST_F(ChannelHelpers, MultiplexerWaitGrowsPerEightTransmitters)
{
    // The expected wait is shortWait * (1 + transmitters / 8) with integer division, cut to 16
    // bits: 7 transmitters give 10, 16 give 10 * 3 = 30, and 65535 * 2 = 131070 wraps to 65534.
    struct Case {
        int transmitters;
        uint16_t shortWait, wait;
    } const cases[] = {{7, 10, 10}, {8, 10, 20}, {16, 10, 30}, {8, 65535, 65534}};
    for (const Case& c : cases) {
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        std::vector<RadarSetup::RTX> elements;
        for (int k = 1; k <= c.transmitters; ++k)
            elements.push_back(RadarSetup::RTX(k));
        // Unit 2 keeps only antenna 2.
        (*editor.antennas())[2].setTXs(elements);
        (*editor.acus())[2].setShortUDWait(c.shortWait);
        EXPECT_EQ(GPR::multiplexerWait(2), c.wait) << c.transmitters << " x " << c.shortWait;
    }
}

}  // namespace
