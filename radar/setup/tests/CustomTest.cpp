// User overrides over a shared base, and in-place edits.

#include "TestConfigurations.h"

#include <RadarSetup/CustomRadarConfiguration.h>

#include <gtest/gtest.h>

#include <memory>

using namespace RadarSetup;
using namespace RadarSetupTest;

namespace {

std::shared_ptr<Built> baseConfiguration()
{
    auto base = std::make_shared<Built>();
    RadarConfigurationEditor e(*base);
    e.setName("base");
    e.addACU(unit(1, 2, 100.f, 1));
    e.addACU(unit(2, 3, 100.f, 2));
    e.addAntenna(antenna(1, 0, 0, 0, 0.5f, 0.5f));
    e.addChannel(channel(1, 1, 256, 2));
    e.addChannel(channel(2, 2, 512, 4));
    Encoder enc;
    enc.setStep(0.01f);
    e.addEncoder(enc);
    base->computeChannelsPosition();
    base->computeArrays();
    base->computeSize();
    return base;
}

}  // namespace

TEST(Custom, CopiesTheBaseAndKeepsItUnchanged)
{
    auto base = baseConfiguration();
    CustomRadarConfiguration custom(base);
    EXPECT_TRUE(custom.isCustom());
    EXPECT_EQ(custom.base(), base);
    EXPECT_EQ(custom.name(), "base");
    EXPECT_EQ(custom.arrays().size(), base->arrays().size());
    float bw, bl, cw, cl;
    base->size(bw, bl);
    custom.size(cw, cl);
    EXPECT_EQ(bw, cw);
    EXPECT_EQ(bl, cl);

    const float speedBefore = custom.maxDataSpeed();
    custom.overrideSamples(1024);
    EXPECT_TRUE(custom.isSamplesOverridden());
    EXPECT_FALSE(custom.isRangeOverridden());
    for (const auto& entry : custom.channels())
        EXPECT_EQ(entry.second.samples(), 1024);
    EXPECT_EQ(base->channel(1).samples(), 256);
    EXPECT_EQ(base->channel(2).samples(), 512);
    EXPECT_NE(custom.maxDataSpeed(), speedBefore);
    EXPECT_EQ(custom.maxSamples(), 1024);

    custom.overrideEncoderStack(8);
    custom.overrideRange(100);
    custom.overrideEncoderStep(0.02f);
    custom.overrideHWStacking(6);
    custom.overrideHWStacking(7);  // the last value wins
    EXPECT_EQ(custom.minEncoderStack(), 8);
    EXPECT_EQ(custom.channel(2).range(), 100);
    EXPECT_FLOAT_EQ(custom.encoder().step(), 0.02f);
    EXPECT_EQ(custom.acu(1).hwStacking(), 7);
    EXPECT_EQ(custom.acu(2).hwStacking(), 7);
    EXPECT_EQ(base->acu(2).hwStacking(), 2);
    EXPECT_FLOAT_EQ(base->encoder().step(), 0.01f);
    EXPECT_TRUE(custom.isEncoderStackOverridden() && custom.isRangeOverridden() &&
                custom.isEncoderStepOverridden() && custom.isHWStackingOverridden());

    CustomRadarConfiguration copy = custom;
    EXPECT_EQ(copy.base(), base) << "copies share the base";
    EXPECT_TRUE(copy.isHWStackingOverridden());
}

TEST(Custom, EmptyBaseIsADefaultConfiguration)
{
    CustomRadarConfiguration custom{std::shared_ptr<RadarConfiguration>()};
    EXPECT_FALSE(custom.base());
    EXPECT_TRUE(custom.acus().empty());
    EXPECT_TRUE(custom.name().empty());
    EXPECT_FALSE(custom.isSamplesOverridden() || custom.isEncoderStackOverridden() || custom.isRangeOverridden() ||
                 custom.isEncoderStepOverridden() || custom.isHWStackingOverridden());
}

TEST(Editor, UnitAddresses)
{
    Built c;
    RadarConfigurationEditor e(c);
    ACU a = unit(1, 2, 400, 1), b = unit(2, 2, 400, 1), d = unit(3, 2, 400, 1);
    a.setIP("192.168.1.1"); a.setPort(4000);
    b.setIP("192.168.1.2"); b.setPort(5000);
    d.setIP("192.168.1.3"); d.setPort(6000);
    e.addACU(a);
    e.addACU(b);
    e.addACU(d);

    EXPECT_FALSE(e.overrideACUsIPAddress(""));
    EXPECT_EQ(c.acu(2).ip(), "192.168.1.2");
    EXPECT_EQ(c.acu(2).port(), 5000u);

    EXPECT_FALSE(e.overrideACUIPAddress(7, "10.0.0.9", 1));
    EXPECT_FALSE(e.overrideACUIPAddress(1, "", 1));
    EXPECT_EQ(c.acu(1).port(), 4000u);
    EXPECT_TRUE(e.overrideACUIPAddress(1, "10.0.0.9", 4100));
    EXPECT_EQ(c.acu(1).ip(), "10.0.0.9");
    EXPECT_EQ(c.acu(1).port(), 4100u);

    EXPECT_TRUE(e.overrideACUsIPAddress("10.0.0.5"));
    for (uint32_t id = 1; id <= 3; ++id)
        EXPECT_EQ(c.acu(id).ip(), "10.0.0.5");
    EXPECT_EQ(c.acu(1).port(), 4100u);
    EXPECT_EQ(c.acu(2).port(), 4101u);
    EXPECT_EQ(c.acu(3).port(), 4102u);
}

TEST(Editor, PartsAndRemovals)
{
    Built c;
    RadarConfigurationEditor e(c);
    e.setName("edited");
    e.addACU(unit(1, 2, 400, 1));
    e.addChannel(channel(1, 1, 512));
    e.addAntenna(antenna(1, 0, 0, 0, 1, 1));
    (*e.channels())[1].setSamples(64);
    EXPECT_EQ(c.channel(1).samples(), 64);
    e.encoder()->setStep(0.5f);
    EXPECT_FLOAT_EQ(c.encoder().step(), 0.5f);
    EXPECT_EQ(c.name(), "edited");
    e.removeChannel(1);
    e.removeACU(1);
    e.removeAntenna(1);
    e.removeAntenna(9);
    EXPECT_TRUE(c.channels().empty() && c.acus().empty() && c.antennas().empty());
}
