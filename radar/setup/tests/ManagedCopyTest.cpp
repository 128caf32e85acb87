// The managed copy of a configuration: field values, list order and the
// calls made on the managed objects while it is built.

#include "TempFolder.h"

#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSetup/RadarConfigurationReader.h>

#include <Managed/GCHandle.h>
#include <RadarSetupNET/GPR_System_Configuration.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RadarSetup;
using namespace RadarSetupNET;
using Managed::GCHandle;

namespace {

class ManagedCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RadarConfigurationReader::read(RadarSetupTest::wide(RadarSetupTest::fixture("Handoff.xml")),
                                                   _source))
            << RadarConfigurationReader::lastError();
        _handle.reset(new Managed::ScopedHandle(reinterpret_cast<intptr_t>(_source->toManaged())));
        _copy = GCHandle::TargetAs<GPR_System_Configuration>(_handle->get());
        ASSERT_NE(_copy, nullptr);
    }

    std::shared_ptr<RadarConfiguration> _source;
    std::unique_ptr<Managed::ScopedHandle> _handle;
    std::shared_ptr<GPR_System_Configuration> _copy;
};

}  // namespace

TEST_F(ManagedCopy, UnitsInIdOrderWithSignedTimings)
{
    EXPECT_EQ(_copy->Name, "Hand-off");
    ASSERT_EQ(_copy->ACUs.Count(), 2);

    const GPR_SYSTEM_ACU& first = *_copy->ACUs[0];
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.IPAddress, "10.0.0.11");
    EXPECT_EQ(first.portNumber, 5000u);
    EXPECT_FLOAT_EQ(first.PRF, 800.f);
    EXPECT_FLOAT_EQ(first.ADF, 400.f);
    EXPECT_FLOAT_EQ(first.DDS_TxPhase, 1.5f);
    EXPECT_FLOAT_EQ(first.DDS_RxPhase, -2.25f);
    EXPECT_EQ(first.Sync_Delay_ns, -25536);  // 40000
    EXPECT_EQ(first.Sos_Time, -15536);       // 50000
    EXPECT_EQ(first.short_UD_wait, -5536);   // 60000
    EXPECT_FALSE(first.slave);
    EXPECT_EQ(first.HWStacking, 4);
    EXPECT_TRUE(first.interleaving);

    const GPR_SYSTEM_ACU& second = *_copy->ACUs[1];
    EXPECT_EQ(second.Id, 2);
    EXPECT_EQ(second.Sync_Delay_ns, 400);
    EXPECT_EQ(second.short_UD_wait, 250);
    EXPECT_TRUE(second.slave);
    EXPECT_FALSE(second.interleaving);
}

TEST_F(ManagedCopy, AntennasWithTheirElementsInIdOrder)
{
    ASSERT_EQ(_copy->Antennas.Count(), 2);
    const GPR_SYSTEM_Antenna& dual = *_copy->Antennas[0];
    EXPECT_EQ(dual.Id, 1);
    EXPECT_EQ(dual.Type, "DUAL");
    EXPECT_EQ(dual.IdACU, 1);
    EXPECT_EQ(dual.mux_type, 1);
    EXPECT_FLOAT_EQ(dual.Orientation, 0.f);
    EXPECT_FLOAT_EQ(dual.Xs, 0.25f);
    EXPECT_FLOAT_EQ(dual.Ys, -0.5f);
    EXPECT_FLOAT_EQ(dual.Zs, 0.05f);
    EXPECT_FLOAT_EQ(dual.Width, 0.4f);
    EXPECT_FLOAT_EQ(dual.Length, 0.3f);  // the antenna's height

    struct Element {
        const char* type;
        int id;
        float y, alpha;
    };
    auto expectElements = [](const Managed::ArrayList<GPR_SYSTEM_RTX>& list, const std::vector<Element>& expected) {
        ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < list.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i]->Type, expected[i].type);
            EXPECT_EQ(list[i]->Id, expected[i].id);
            EXPECT_EQ(list[i]->Freq_MHz, 600);
            EXPECT_FLOAT_EQ(list[i]->Ya, expected[i].y);
            EXPECT_FLOAT_EQ(list[i]->Za, 0.f);
            EXPECT_FLOAT_EQ(list[i]->Alpha, expected[i].alpha);
        }
    };
    expectElements(dual.MyTx, {{"TX", 1, 0.f, 0.f}, {"TX", 2, 0.1f, 90.f}});
    expectElements(dual.MyRx, {{"RX", 1, 0.f, 0.f}, {"RX", 2, 0.1f, 0.f}, {"RX", 3, 0.2f, 90.f}});
    EXPECT_FLOAT_EQ(dual.MyTx[0]->Xa, -0.05f);
    EXPECT_FLOAT_EQ(dual.MyRx[0]->Xa, 0.05f);

    const GPR_SYSTEM_Antenna& mono = *_copy->Antennas[1];
    EXPECT_EQ(mono.Id, 2);
    EXPECT_EQ(mono.IdACU, 2);
    EXPECT_FLOAT_EQ(mono.Orientation, 90.f);
    EXPECT_EQ(mono.MyTx.Count(), 1);
    EXPECT_EQ(mono.MyRx.Count(), 1);
    EXPECT_EQ(mono.MyTx[0]->Freq_MHz, 200);
}

TEST_F(ManagedCopy, ChannelsInIdOrderWithTrackCell)
{
    ASSERT_EQ(_copy->Channels.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const GPR_SYSTEM_Channel& c = *_copy->Channels[i];
        const Channel source = _source->channel(static_cast<uint32_t>(i + 1));
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(c.Id, i + 1);
        EXPECT_EQ(c.IdACU, source.acuID());
        EXPECT_EQ(c.NSamples, source.samples());
        EXPECT_EQ(c.Range_ns, source.range());
        EXPECT_FLOAT_EQ(c.Xs, source.xPos());
        EXPECT_FLOAT_EQ(c.Ys, source.yPos());
        EXPECT_FLOAT_EQ(c.Zs, source.zPos());
    }
    const GPR_SYSTEM_Channel& one = *_copy->Channels[0];
    EXPECT_EQ(one.EncoderStack, 4);
    EXPECT_EQ(one.XCell, 0.02f);  // 4 x 0.005 in float
    EXPECT_EQ(one.IdAntennaTX, 1);
    EXPECT_EQ(one.IdTX, 2);
    EXPECT_EQ(one.IdAntennaRX, 1);
    EXPECT_EQ(one.IdRX, 3);
    EXPECT_TRUE(one.MasterInterleaving);
    EXPECT_FALSE(one.SlaveInterleaving);
    EXPECT_TRUE(one.Enabled);

    const GPR_SYSTEM_Channel& two = *_copy->Channels[1];
    EXPECT_EQ(two.XCell, 0.01f);
    EXPECT_FALSE(two.MasterInterleaving);
    EXPECT_TRUE(two.SlaveInterleaving);

    const GPR_SYSTEM_Channel& three = *_copy->Channels[2];
    EXPECT_EQ(three.IdAntennaTX, 2);
    EXPECT_FALSE(three.Enabled);
}

TEST_F(ManagedCopy, EncoderAndGPS)
{
    ASSERT_NE(_copy->Encoder, nullptr);
    EXPECT_TRUE(_copy->Encoder->Bidirectional);
    EXPECT_EQ(_copy->Encoder->XStep, 0.005f);
    EXPECT_EQ(_copy->Encoder->WheelStep, 0.00125f);
    EXPECT_FLOAT_EQ(_copy->Encoder->Xs, -0.2f);
    EXPECT_FLOAT_EQ(_copy->Encoder->Ys, 0.3f);
    EXPECT_FALSE(_copy->Encoder->Clockwise);

    ASSERT_NE(_copy->GPS, nullptr);
    EXPECT_EQ(_copy->GPS->Type, 2);
    EXPECT_FLOAT_EQ(_copy->GPS->Xs, 0.1f);
    EXPECT_FLOAT_EQ(_copy->GPS->Ys, 0.2f);
    EXPECT_FLOAT_EQ(_copy->GPS->Zs, 1.5f);
    EXPECT_FALSE(_copy->GPSenabled);  // the reader never enables it

    RadarConfigurationEditor(*_source).gps()->setEnabled(true);
    Managed::ScopedHandle again(reinterpret_cast<intptr_t>(_source->toManaged()));
    EXPECT_TRUE(GCHandle::TargetAs<GPR_System_Configuration>(again.get())->GPSenabled);
}

// SetGeometry on each antenna once its elements are in and before it joins
// the list, CompleteData on each channel with the whole antenna list before
// it joins its list, DefineChannelsArray after the last channel and before
// the encoder and the GPS.
TEST_F(ManagedCopy, ManagedCallsComeInTheirOrder)
{
    for (const auto& antenna : _copy->Antennas) {
        SCOPED_TRACE(antenna->Id);
        ASSERT_EQ(antenna->geometryCalls().size(), 1u);
        const auto& call = antenna->geometryCalls()[0];
        EXPECT_EQ(call.id, antenna->Id);
        EXPECT_EQ(call.txCount, antenna->MyTx.Count());
        EXPECT_EQ(call.rxCount, antenna->MyRx.Count());
        EXPECT_EQ(call.listMemberships, 0);
    }
    for (const auto& channel : _copy->Channels) {
        SCOPED_TRACE(channel->Id);
        ASSERT_EQ(channel->completeCalls().size(), 1u);
        const auto& call = channel->completeCalls()[0];
        EXPECT_EQ(call.id, channel->Id);
        EXPECT_EQ(call.antennas, &_copy->Antennas);
        EXPECT_EQ(call.antennaCount, 2);
        EXPECT_TRUE(call.antennasHadGeometry);
        EXPECT_EQ(call.listMemberships, 0);
    }
    ASSERT_EQ(_copy->defineCalls().size(), 1u);
    const auto& define = _copy->defineCalls()[0];
    EXPECT_EQ(define.antennaCount, 2);
    EXPECT_EQ(define.channelCount, 3);
    EXPECT_TRUE(define.channelsCompleted);
    EXPECT_FALSE(define.encoderAssigned);
    EXPECT_FALSE(define.gpsAssigned);
}

TEST_F(ManagedCopy, EachCallMakesAnIndependentCopyOwnedByItsHandle)
{
    const std::size_t live = GCHandle::Count();
    const intptr_t other = reinterpret_cast<intptr_t>(_source->toManaged());
    EXPECT_EQ(GCHandle::Count(), live + 1);
    std::weak_ptr<GPR_System_Configuration> watch = GCHandle::TargetAs<GPR_System_Configuration>(other);
    ASSERT_FALSE(watch.expired());
    EXPECT_NE(watch.lock(), _copy);

    EXPECT_TRUE(GCHandle::Free(other));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(GCHandle::Count(), live);
}
