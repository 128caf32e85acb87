// Alarms on their own, and in the engine: anomalies found as sweeps come,
// and none of an earlier swath beside a new one.
#include "AlarmWatch.h"
#include "Engine.h"
#include "Parts.h"

using namespace AppStewardTest;

namespace {

const Reflector buriedPipe{1.0, 0.0, 0.8, 8000};

}  // namespace

// The sweeps are examined as they come: half the swath finds nothing yet
// (the hyperbola has not closed), the whole one finds the buriedPipe, and nothing
// new finds nothing more.
TEST_F(LibraryTest, AlarmsAreFoundAsTheSweepsCome)
{
    AppSteward::AlarmWatch alarms(library);
    const Scene scene(configuration, {buriedPipe});
    ASSERT_TRUE(begin());
    feed(scene, 0, 45);
    alarms.update();
    EXPECT_TRUE(alarms.alarmMapObject()->isEmpty());
    feed(scene, 45, 150);
    library.endSwath();
    EXPECT_TRUE(alarms.update());
    ASSERT_EQ(alarms.alarmMapObject()->getPoints().size(), 1u);
    EXPECT_NEAR(alarms.alarmMapObject()->getPoints()[0].along, buriedPipe.along, 0.06);
    EXPECT_FALSE(alarms.update());
}

// A new recording empties the alarm map and the disk of the swath before,
// before anyone asks for them again.
TEST(Engine, ANewSwathLeavesNoProductOfTheOldOne)
{
    TempFolder folder;
    const auto configuration = loadLine3();
    AppSteward::Engine engine(true);
    engine.setConfiguration(configuration);
    ASSERT_TRUE(engine.init(folder.path(), "Survey", "Data"));
    const Scene scene(configuration, {buriedPipe});
    ASSERT_TRUE(engine.beginSwath(false));
    for (int k = 0; k < 150; ++k)
        for (int id : {1, 2, 3}) engine.addSweep(scene.sweep(id, k));
    engine.endSwath();
    ASSERT_TRUE(engine.updateAlarmMap());
    float maxValue = 0.f;
    ASSERT_TRUE(engine.updateDisk(DataManager::ProcessedData, 1.0f, 0.0f, 0.1f, 0.8f, maxValue, 0.05f));
    ASSERT_FALSE(engine.diskObject()->isEmpty());
    ASSERT_TRUE(engine.beginSwath(false));
    EXPECT_TRUE(engine.alarmMapObject()->isEmpty());
    EXPECT_TRUE(engine.diskObject()->isEmpty());
    std::vector<double> along, lateral;
    std::vector<int> channels;
    engine.lastDiskTargets(along, lateral, channels);
    EXPECT_TRUE(along.empty());
    engine.endSwath();
}
