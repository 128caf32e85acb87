// Derived values and selections of the configuration model.

#include "TestConfigurations.h"

#include <RadarSetup/CustomRadarConfiguration.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace RadarSetup;
using namespace RadarSetupTest;

// The default constructors mark a part as absent with id -1. Antenna ids are unsigned, so the same
// mark reads there as 4294967295 and the comparison needs the cast.
TEST(Model, DefaultPartsCarryTheAbsentId)
{
    EXPECT_EQ(RTX().id(), -1);
    EXPECT_EQ(Antenna().id(), static_cast<uint32_t>(-1));
    EXPECT_EQ(Channel().id(), -1);
    EXPECT_EQ(Channel().acuID(), -1);
    EXPECT_EQ(ACU().id(), -1);
    EXPECT_EQ(Array().id(), -1);

    RadarConfiguration c;
    EXPECT_EQ(c.remoteControl().id(), -1);
    EXPECT_FALSE(c.hasRemoteControl());
    EXPECT_EQ(c.configurationType(), RadarConfiguration::FLUVIO);
    EXPECT_FALSE(c.gps().isValid());
    EXPECT_FALSE(c.gps().isEnabled());
    EXPECT_FALSE(c.isCustom());
    EXPECT_FALSE(c.isValid());
}

// Looking up a missing antenna, channel or array does not throw. It gives an empty part with id 0,
// not the -1 of a default-constructed part, so a test for absence has to know which of the two it
// was handed. The selections by unit, array or antenna give an empty list instead.
TEST(Model, LookupsOfMissingParts)
{
    RadarConfiguration c;
    EXPECT_EQ(c.antenna(99).id(), 0u);
    EXPECT_TRUE(c.antenna(99).type().empty());
    EXPECT_TRUE(c.antenna(99).txs().empty());
    EXPECT_EQ(c.channel(5).id(), 0);
    // The unit id of such a channel is still -1, although its own id reads 0.
    EXPECT_EQ(c.channel(5).acuID(), -1);
    EXPECT_FALSE(c.channel(5).isBistatic());
    EXPECT_EQ(c.channel(5).txSeq(), Channel::Sequence(0, 0));
    EXPECT_EQ(c.array(3).id(), 0);
    EXPECT_TRUE(c.array(3).name().empty());
    EXPECT_TRUE(c.channelsByACU(1).empty());
    EXPECT_TRUE(c.channelsByArray(1).empty());
    EXPECT_TRUE(c.channelsByAntennaTX(1, 1).empty());

    // Units differ from the other parts: acu() throws. The call is wrapped in try instead of
    // EXPECT_THROW because the message text is checked as well as the type.
    try {
        c.acu(7);
        FAIL() << "acu() of a missing unit must throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
    EXPECT_THROW(c.samplingTime(7), std::out_of_range);
}

TEST(Model, AntennaElements)
{
    Antenna a(1);
    // The list goes in unsorted and holds id 2 twice. It comes out keyed and ordered by id: 1
    // first, then 2 with the 700 of its last entry, so three inputs leave two elements.
    a.setTXs({element(2, 600, 1, 0), element(1, 600, 2, 0), element(2, 700, 3, 0)});
    ASSERT_EQ(a.txs().size(), 2u);
    EXPECT_EQ(a.txs()[0].id(), 1);
    EXPECT_EQ(a.txs()[1].frequency(), 700u) << "a later element replaces one of the same id";
    // An element lookup inside an antenna reports a missing id as -1, unlike the configuration's
    // own lookups, which report 0.
    EXPECT_EQ(a.tx(3).id(), -1);
    EXPECT_EQ(a.rx(1).id(), -1);
    // The antenna stores its mux type unsigned, so -1 wraps round, whereas muxType() of the
    // configuration can return a plain -1.
    a.setMuxType(-1);
    EXPECT_EQ(a.muxType(), 0xFFFFFFFFu);
}

TEST(Model, EmptyConfigurationDerivedValues)
{
    Built none;
    EXPECT_EQ(none.minEncoderStack(), -1);
    EXPECT_EQ(none.maxSamples(), 0);
    EXPECT_EQ(none.maxDataSpeed(), 0.f) << "no unit: t stays infinite, the quotient is 0";
    EXPECT_EQ(none.acuMaster().id(), -1);

    // A unit without channels sums to a sampling time of 0. The speed still has to come out as 0,
    // not as the infinity or NaN that a division by that time could give.
    Built unitOnly;
    RadarConfigurationEditor(unitOnly).addACU(unit(1, 2, 400.f, 1));
    EXPECT_EQ(unitOnly.samplingTime(1), 0.f);
    EXPECT_EQ(unitOnly.maxDataSpeed(), 0.f);
}

// The result is the smallest stack of the channels, or -1 when there is no usable one. With -5 and
// 7 it is -1, not -5. The largest int also gives -1, so that value cannot serve as a real stack.
TEST(Model, MinEncoderStack)
{
    struct Case {
        std::vector<int> stacks;
        int expected;
    } cases[] = {
        {{4, 2, 8}, 2},
        {{4, 2, 0}, -1},  // one non-positive stack spoils the minimum
        {{3}, 3},
        {{-5, 7}, -1},
        {{std::numeric_limits<int>::max()}, -1},
    };
    // Each case needs its own configuration, because channels are kept by id. The single channel
    // of {3} would otherwise leave channels 2 and 3 of the case before it in place, and their
    // stacks 2 and 0 would decide the result.
    for (const Case& k : cases) {
        Built c;
        RadarConfigurationEditor e(c);
        int id = 1;
        for (int s : k.stacks)
            e.addChannel(channel(id++, 1, 512, s));
        EXPECT_EQ(c.minEncoderStack(), k.expected);
    }
}

// The -1 from minEncoderStack() is not filtered out before the speed is worked out: -1 x 0.01 / 3
// x 1000 is about -3.33. A caller therefore has to expect speeds below zero.
TEST(Model, NegativeStackGivesNegativeSpeed)
{
    Built c;
    RadarConfigurationEditor e(c);
    e.addACU(unit(1, 2, 400.f, 1));
    e.addChannel(channel(1, 1, 400, 4));
    e.addChannel(channel(2, 1, 400, 2));
    e.addChannel(channel(3, 1, 400, 0));
    Encoder enc;
    enc.setStep(0.01f);
    e.addEncoder(enc);
    // samplingTime = 3 x (400 / 400) = 3
    EXPECT_FLOAT_EQ(c.samplingTime(1), 3.f);
    EXPECT_FLOAT_EQ(c.maxDataSpeed(), -1.f * 0.01f / 3.f * 1000.f);
}

// A unit's time is the sum over its channels of samples / ADF plus SOS / 1000, multiplied by the
// stacking. The channels give 2.5, 2.5 and 1.5, so 6.5 in all. A stacking of 0 means a factor of 2
// for type 3, which makes 13, but is taken literally for type 2, which makes 0.
TEST(Model, SamplingTime)
{
    struct Case {
        const char* what;
        int type;
        unsigned short stacking;
        bool interleaving;
        float expected;
    } cases[] = {
        // two channels of 512 and one slave-interleaving of 256 samples, ADF 256, SOS 500 (0.5)
        {"type 3 auto stacking doubles", 3, 0, false, (2.f + 0.5f + 2.f + 0.5f + 1.f + 0.5f) * 2.f},
        {"type 2 without stacking is zero", 2, 0, false, 0.f},
        {"hardware stacking multiplies", 2, 3, false, (2.5f + 2.5f + 1.5f) * 3.f},
        {"interleaving skips slave channels", 2, 1, true, 2.5f + 2.5f},
        {"type 3 with explicit stacking", 3, 5, false, (2.5f + 2.5f + 1.5f) * 5.f},
    };
    for (const Case& k : cases) {
        Built c;
        RadarConfigurationEditor e(c);
        ACU u = unit(1, k.type, 256.f, k.stacking, false, 500);
        // With interleaving on, channel 3 adds nothing because it carries the slave flag, and 2.5
        // + 2.5 = 5 remains. With interleaving off the same flag has no effect and the channel
        // counts.
        u.setInterleavingMode(k.interleaving);
        e.addACU(u);
        e.addChannel(channel(1, 1, 512));
        e.addChannel(channel(2, 1, 512));
        e.addChannel(channel(3, 1, 256, 1, true));
        e.addChannel(channel(4, 2, 4096));  // another unit's channel
        EXPECT_FLOAT_EQ(c.samplingTime(1), k.expected) << k.what;
    }
}

// The speed is the smallest stack times the encoder step, divided by the shortest sampling time,
// times 1000. Here that is 0.01 / 1.38 x 1000, about 7.25. Taking unit 2 with its 2.66 would give
// only about 3.76.
TEST(Model, MaxDataSpeedUsesTheFastestUnit)
{
    Built c;
    RadarConfigurationEditor e(c);
    // 138 samples at ADF 100 -> 1.38; 266 samples -> 2.66
    e.addACU(unit(1, 2, 100.f, 1));
    e.addACU(unit(2, 2, 100.f, 1));
    e.addChannel(channel(1, 1, 138, 2));
    e.addChannel(channel(2, 2, 266, 2));
    Encoder enc;
    enc.setStep(0.005f);
    e.addEncoder(enc);
    EXPECT_FLOAT_EQ(c.samplingTime(1), 1.38f);
    EXPECT_FLOAT_EQ(c.samplingTime(2), 2.66f);
    const float product = 2 * 0.005f;
    const float quotient = product / 1.38f;
    EXPECT_FLOAT_EQ(c.maxDataSpeed(), quotient * 1000.f);
}

TEST(Model, AcuMasterAndAudioDivisor)
{
    Built c;
    RadarConfigurationEditor e(c);
    // The master is a unit that is not flagged as slave. While both units are slaves there is
    // none, and the result is an absent unit with id -1 instead of an exception.
    e.addACU(unit(1, 2, 400.f, 1, true));
    e.addACU(unit(2, 2, 400.f, 1, true));
    EXPECT_EQ(c.acuMaster().id(), -1);
    e.addACU(unit(3, 3, 400.f, 1, false));
    EXPECT_EQ(c.acuMaster().id(), 3);

    // The divisor is PRF / ADF cut to an integer. 400.7 / 400 gives 1, and -801 / 400 = -2.0025
    // gives -2 where rounding down would give -3. An ADF of 0 is caught before the division.
    ACU u(1);
    u.setPRF(400.7f);
    u.setADF(400.f);
    EXPECT_EQ(u.getAudioDivisor(), 1);
    u.setPRF(-801.f);
    EXPECT_EQ(u.getAudioDivisor(), -2) << "truncated toward zero";
    u.setADF(0.f);
    EXPECT_EQ(u.getAudioDivisor(), 0) << "no divisor without an ADF";
    // The minimum of 2 for type 3 is the factor that doubles the first case of SamplingTime.
    // Automatic stacking needs both conditions at once, type 3 and a stacking of 0, and the last
    // three lines take one away at a time.
    EXPECT_EQ(unit(1, 3, 1, 0).hwStackingAutoMinValue(), 2);
    EXPECT_EQ(unit(1, 1, 1, 0).hwStackingAutoMinValue(), 1);
    EXPECT_TRUE(unit(1, 3, 1, 0).isAutoStackingEnabled());
    EXPECT_FALSE(unit(1, 3, 1, 1).isAutoStackingEnabled());
    EXPECT_FALSE(unit(1, 2, 1, 0).isAutoStackingEnabled());
}

TEST(Model, MaxSamplesAndMuxType)
{
    Built c;
    RadarConfigurationEditor e(c);
    e.addChannel(channel(1, 1, 512));
    e.addChannel(channel(2, 2, 2048));
    e.addChannel(channel(3, 1, 1024));
    // Without an argument the maximum runs over the channels of both units. With a unit id only
    // that unit's channels count, so the 2048 of unit 2 does not show for unit 1.
    EXPECT_EQ(c.maxSamples(), 2048);
    EXPECT_EQ(c.maxSamples(1), 1024);
    EXPECT_EQ(c.maxSamples(9), 0);

    Antenna a1 = antenna(1, 0, 0, 0, 1, 1), a2 = antenna(2, 0, 0, 0, 1, 1), a3 = antenna(3, 0, 0, 0, 1, 1);
    // Antennas 1 and 2 agree on mux type 2, so unit 1 has that type. Unit 3 has no antenna and
    // reports -1.
    a1.setACU(1); a1.setMuxType(2);
    a2.setACU(1); a2.setMuxType(2);
    a3.setACU(2); a3.setMuxType(1);
    e.addAntenna(a1);
    e.addAntenna(a2);
    e.addAntenna(a3);
    EXPECT_EQ(c.muxType(1), 2);
    EXPECT_EQ(c.muxType(2), 1);
    EXPECT_EQ(c.muxType(3), -1);
    // Adding id 3 again moves that antenna to unit 1, where its mux type 1 meets two of type 2.
    // The -1 thus stands for a conflict as well as for a unit without antennas.
    a3.setACU(1);
    e.addAntenna(a3);
    EXPECT_EQ(c.muxType(1), -1) << "antennas of one unit disagree";
    EXPECT_EQ(c.antennasByACU(1).size(), 3u);
}

// Each insertion keeps the list sorted by y and puts a channel behind those with the same y. After
// four additions the order is 3, 1, 2, 4. Channel 5 at 0.5 then goes behind 2 and in front of 4.
TEST(Model, ArrayKeepsChannelsOrderedByY)
{
    auto at = [](int id, float y) {
        Channel c(id, 1);
        c.setPosition(0, y, 0);
        return c;
    };
    Array a(1);
    a.addChannel(at(1, 0.5f));
    a.addChannel(at(2, 0.5f));   // equal y: after the first
    a.addChannel(at(3, -1.f));   // smaller y: in front
    a.addChannel(at(4, 0.75f));
    a.addChannel(at(5, 0.5f));
    EXPECT_EQ(a.channelsID(), (std::vector<int32_t>{3, 1, 2, 5, 4}));
}

// Channels are grouped by the frequency and polarisation of their elements. The groups are
// numbered from 1 in the order in which the channels bring them up, not by frequency, so 600 comes
// before 200.
TEST(Model, ArraysByFrequencyAndPolarisation)
{
    Built c;
    RadarConfigurationEditor e(c);
    Antenna a(1);
    // The first two orientations stand on both sides of the limit: 89.9 still counts as HH, and 90
    // is already VV.
    a.setTXs({element(1, 600, 0, 0, 89.9f), element(2, 600, 0, 0.5f, 90.f), element(3, 200, 0, 1.f, 0.f)});
    a.setRXs({element(1, 600, 0.1f, 0, 0), element(2, 600, 0.1f, 0.5f, 0), element(3, 200, 0.1f, 1.f, 0)});
    e.addAntenna(a);
    for (int id = 1; id <= 4; ++id) {
        Channel ch(id, 1);
        // Channel 4 uses the elements of channel 1, so both land in array 1 at the same y and keep
        // their id order.
        const unsigned elementId = id == 4 ? 1 : static_cast<unsigned>(id);
        ch.setTxSeq(1, elementId);
        ch.setRxSeq(1, elementId);
        e.addChannel(ch);
    }
    // Positions have to be computed before the arrays, since an array sorts its channels by y as
    // they are added.
    ASSERT_TRUE(c.computeChannelsPosition());
    c.computeArrays();
    ASSERT_EQ(c.arrays().size(), 3u);
    EXPECT_EQ(c.array(1).name(), "600 HH");
    EXPECT_EQ(c.array(2).name(), "600 VV");
    EXPECT_EQ(c.array(3).name(), "200 HH");
    EXPECT_TRUE(c.array(2).isPolarizationVV());
    EXPECT_EQ(c.array(1).channelsID(), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(c.arrayWidth(2), 0.f) << "a single channel has no width";
    EXPECT_EQ(c.arrayWidth(1), 0.f) << "both channels share one position";
    EXPECT_EQ(c.arrayWidth(42), 0.f);
    ASSERT_EQ(c.channelsByArray(1).size(), 2u);

    // An array naming a channel that is no longer in the map.
    RadarConfigurationEditor(c).removeChannel(4);
    // removeChannel leaves the array's own list alone. It still holds 1 and 4, and the selection
    // throws at the gap instead of skipping it.
    EXPECT_THROW(c.channelsByArray(1), std::out_of_range);
}

// A channel sits midway between its TX and RX elements, after their offsets have been turned and
// added to the antenna positions. It is bistatic when the two are at least 100 / frequency apart.
// For the first channel the elements end up at y 2.05 and 1.95, so the middle is 2 and the
// distance 0.1 stays below 0.167.
TEST(Model, ChannelPositionsAndBistatic)
{
    Built c;
    RadarConfigurationEditor e(c);
    Antenna tx(1);
    tx.setPosition(1.f, 2.f, 0.5f);
    tx.setOrientation(90.f);
    tx.setTXs({element(1, 600, 0.05f, 0.f)});
    tx.setRXs({element(1, 600, -0.05f, 0.f)});
    Antenna rx(2);
    rx.setPosition(1.f, 3.f, 0.3f);
    // The 100 MHz of this TX element must not enter the limit. 100 / 100 = 1 would make the
    // distance of 0.95 too short for a bistatic channel.
    rx.setTXs({element(1, 100, 0, 0)});
    rx.setRXs({element(1, 200, 0.0f, 0.0f)});
    e.addAntenna(tx);
    e.addAntenna(rx);

    Channel mono(1, 1);
    mono.setTxSeq(1, 1);
    mono.setRxSeq(1, 1);
    Channel bi(2, 1);
    bi.setTxSeq(1, 1);
    bi.setRxSeq(2, 1);
    e.addChannel(mono);
    e.addChannel(bi);
    ASSERT_TRUE(c.computeChannelsPosition());

    // TX antenna turned by 90 degrees: its elements lie along y.
    const Channel m = c.channel(1);
    EXPECT_NEAR(m.xPos(), 1.f, 1e-6);
    EXPECT_NEAR(m.yPos(), 2.f, 1e-6);
    EXPECT_NEAR(m.zPos(), 0.5f, 1e-6);
    EXPECT_FALSE(m.isBistatic()) << "0.1 apart at 600 MHz is below 100/600";

    // RX element of antenna 2 turns by the TX antenna's angle too.
    const Channel b = c.channel(2);
    EXPECT_NEAR(b.xPos(), 1.f, 1e-6);
    EXPECT_NEAR(b.yPos(), (2.05f + 3.f) / 2.f, 1e-6);
    EXPECT_NEAR(b.zPos(), 0.4f, 1e-6);
    EXPECT_TRUE(b.isBistatic()) << "0.95 apart reaches 100/200";
}

// A sequence is an antenna id followed by an element id. The four cases break one reference each:
// the TX antenna, the RX antenna, the TX element and the RX element. Channel 1 resolves in all of
// them, so one bad channel is enough to fail the whole computation.
TEST(Model, ChannelPositionsFailOnMissingParts)
{
    struct Case {
        Channel::Sequence tx, rx;
    } cases[] = {{{9, 1}, {1, 1}}, {{1, 1}, {9, 1}}, {{1, 4}, {1, 1}}, {{1, 1}, {1, 4}}};
    for (const Case& k : cases) {
        Built c;
        RadarConfigurationEditor e(c);
        e.addAntenna(antenna(1, 0, 0, 0, 1, 1));
        Channel good(1, 1);
        good.setTxSeq(1, 1);
        good.setRxSeq(1, 1);
        Channel bad(2, 1);
        bad.setTxSeq(k.tx.first, k.tx.second);
        bad.setRxSeq(k.rx.first, k.rx.second);
        e.addChannel(good);
        e.addChannel(bad);
        EXPECT_FALSE(c.computeChannelsPosition());
    }
}

TEST(Model, ChannelSelectionsByAntennaElement)
{
    Built c;
    RadarConfigurationEditor e(c);
    e.addAntenna(antenna(1, 0, 0, 0, 1, 1));
    e.addAntenna(antenna(2, 0, 0, 0, 1, 1));
    // TX and RX get the same pair, which makes the four channels cover each combination of two
    // antennas and two elements. Selecting (1, 2) leaves out only channel 3 at (2, 1), and
    // selecting (2, 1) leaves out only channel 2 at (1, 2).
    auto ch = [](int id, unsigned ta, unsigned te) {
        Channel x(id, 1);
        x.setTxSeq(ta, te);
        x.setRxSeq(ta, te);
        return x;
    };
    e.addChannel(ch(1, 1, 1));
    e.addChannel(ch(2, 1, 2));
    e.addChannel(ch(3, 2, 1));
    e.addChannel(ch(4, 2, 2));
    auto ids = [](const std::vector<Channel>& v) {
        std::vector<int> out;
        for (const Channel& x : v)
            out.push_back(x.id());
        return out;
    };
    // Either the antenna or the element id selects a channel.
    EXPECT_EQ(ids(c.channelsByAntennaTX(1, 2)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(ids(c.channelsByAntennaRX(2, 1)), (std::vector<int>{1, 3, 4}));
    // Channels 1 and 3 do use element 1, yet nothing is selected: the element id counts only when
    // the antenna itself exists.
    EXPECT_TRUE(c.channelsByAntennaTX(7, 1).empty());
}

TEST(Model, SizeRotatesAboutTheCartOrigin)
{
    Built one;
    // A 1 by 2 antenna turned by 90 degrees measures 2 by 1.
    RadarConfigurationEditor(one).addAntenna(antenna(1, 0, 0, 90, 1, 2));
    one.computeSize();
    float width = 0, length = 0;
    one.size(width, length);
    EXPECT_NEAR(width, 2.f, 1e-5);
    EXPECT_NEAR(length, 1.f, 1e-5);

    Built two;
    RadarConfigurationEditor e(two);
    e.addAntenna(antenna(1, 0, 0, 90, 1, 2));
    // The turned outlines reach from -1 to 1 and from 9 to 11 across the cart, so the width is 12
    // while the length stays 1.
    e.addAntenna(antenna(2, 10, 0, 90, 1, 2));
    two.computeSize();
    two.size(width, length);
    EXPECT_NEAR(width, 12.f, 1e-4);
    EXPECT_NEAR(length, 1.f, 1e-4);

    // Without antennas the extents stay infinite, not 0, so a caller has to test them before using
    // them.
    Built none;
    none.computeSize();
    none.size(width, length);
    EXPECT_TRUE(std::isinf(width));
    EXPECT_TRUE(std::isinf(length));
}

TEST(Model, ResetKeepsNameEncoderAndGpsMounting)
{
    Built c;
    RadarConfigurationEditor e(c);
    e.setName("cart");
    Encoder enc;
    enc.setStep(0.02f);
    e.addEncoder(enc);
    GPS gps;
    gps.setValid(true);
    gps.setType(4);
    e.addGPS(gps);
    e.addACU(unit(1, 2, 400, 1));
    e.addAntenna(antenna(1, 0, 0, 0, 1, 1));
    e.addChannel(channel(1, 1, 512));
    EXPECT_TRUE(c.isValid());
    e.remoteControl()->setPresent(true);
    EXPECT_TRUE(c.hasRemoteControl());

    // The GPS is split by a reset: its type survives as part of the mounting, while its valid flag
    // is cleared along with the units and the remote control.
    c.reset();
    EXPECT_FALSE(c.isValid());
    EXPECT_TRUE(c.acus().empty());
    EXPECT_EQ(c.name(), "cart");
    EXPECT_FLOAT_EQ(c.encoder().step(), 0.02f);
    EXPECT_EQ(c.gps().type(), 4u);
    EXPECT_FALSE(c.gps().isValid());
    EXPECT_FALSE(c.hasRemoteControl());
}

TEST(Model, EncoderRotation)
{
    Encoder e;
    // The direction is stored even while the encoder is one-way and merely has no effect.
    // Switching to bidirectional brings the stored false to light.
    e.setRotation(false);
    e.setBidirectional(false);
    EXPECT_TRUE(e.isClockwise()) << "a one-way encoder always counts clockwise";
    e.setBidirectional(true);
    EXPECT_FALSE(e.isClockwise());
}

TEST(Model, CopiesAreIndependent)
{
    Built c;
    RadarConfigurationEditor(c).addACU(unit(1, 2, 400, 1));
    // The copy owns its units. The override made afterwards reaches only the configuration that
    // the editor was built on.
    RadarConfiguration copy = c;
    RadarConfigurationEditor(c).overrideACUIPAddress(1, "10.1.1.1", 4000);
    EXPECT_EQ(copy.acu(1).ip(), "");
    EXPECT_EQ(c.acu(1).ip(), "10.1.1.1");
}
