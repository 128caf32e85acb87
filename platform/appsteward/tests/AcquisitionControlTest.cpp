// The acquisition's control on its own: channel objects that outlive a
// configuration, the settings a swath begins with, and processing settings
// that change every value only when they change.
#include "AcquisitionControl.h"
#include "Parts.h"

#include <RadarSetup/RadarConfigurationEditor.h>

using namespace AppStewardTest;
using AppSteward::AcquisitionControl;
using AppSteward::SwathState;

namespace {

class AcquisitionControlTest : public LibraryTest {
protected:
    uint64_t generation() { return library.view().generation; }
    AcquisitionControl control{library, nullptr};
};

}  // namespace

// A channel that leaves the configuration is no longer found; when it comes
// back its object is the one callers still hold.
TEST_F(AcquisitionControlTest, ChannelObjectsOutliveTheirConfiguration)
{
    control.setConfiguration(configuration);
    ASSERT_EQ(control.channelCount(), 3);
    AppSteward::ChannelData* second = control.channel(2);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->l(), 0.0f, 1e-6);
    EXPECT_EQ(second->arrayID(), 1);

    auto fewer = std::make_shared<RadarSetup::RadarConfiguration>(*configuration);
    RadarSetup::RadarConfigurationEditor(*fewer).removeChannel(2);
    control.setConfiguration(fewer);
    EXPECT_EQ(control.channelCount(), 2);
    EXPECT_EQ(control.channel(2), nullptr);
    control.setConfiguration(configuration);
    EXPECT_EQ(control.channel(2), second);
    EXPECT_NEAR(control.maxDepth(), 1e8 * 40e-9 / 2.0, 1e-6);
}

// A pulled swath is mirrored unless the operator turned the push direction
// round; the swath type chosen goes with the swath.
TEST_F(AcquisitionControlTest, ASwathBeginsWithTheDirectionAndTypeChosen)
{
    control.setConfiguration(configuration);
    struct Row {
        bool pull, backward, transversal, mirrored;
    };
    for (const Row& row : {Row{false, false, false, false}, Row{true, false, true, true}, Row{true, true, false, false},
                           Row{false, true, true, true}}) {
        control.setSwathType(row.transversal);
        ASSERT_TRUE(control.beginSwath(row.pull, row.backward, AppSteward::Placement()));
        library.read([&](const SwathState& s) {
            EXPECT_EQ(s.current->mirrored, row.mirrored) << row.pull << row.backward;
            EXPECT_EQ(s.current->transversal, row.transversal);
            EXPECT_EQ(s.current->inverted, row.pull);
            return 0;
        });
        control.endSwath();
    }
}

// The mask's unknown bits are dropped; only a mask that differs changes
// every value (the builders build anew), and a calibration reset forgets
// the background.
TEST_F(AcquisitionControlTest, ProcessingSettingsChangeEveryValueOnlyWhenTheyChange)
{
    control.setConfiguration(configuration);
    const Scene scene(configuration, {});
    ASSERT_TRUE(control.beginSwath(false, false, AppSteward::Placement()));
    feed(scene, 0, 20);
    const uint64_t start = generation();
    control.setProcessingMask(7 | 8);
    EXPECT_EQ(generation(), start);
    control.setProcessingMask(5);
    EXPECT_EQ(generation(), start + 1);
    EXPECT_EQ(library.view().mask, 5u);
    EXPECT_GT(library.view().record(1)->backgroundCount, 0);
    control.resetCalibration();
    EXPECT_EQ(generation(), start + 2);
    EXPECT_EQ(library.view().record(1)->backgroundCount, 0);
}
