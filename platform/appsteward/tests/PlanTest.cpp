/*
 * Records synthetic sweeps through a scripted driver and checks where the engine places them in
 * plan, in section and in depth. Sweeps are queued per channel, stored by the engine's consumer,
 * and then read back through slices, sections, disks and trajectories. Nearly every expected
 * number comes from one spacing: sweep k lies 0.02 m times k along the swath. The assisted-survey
 * and velocity tests reopen the same folder with fresh engines, so what they compare there has
 * passed through the saved survey and not through shared memory.
 */
#include "Recording.h"

#include <AppSteward/ApplicationInterface.h>

#include <cmath>

using namespace AppStewardTest;
using AppSteward::ApplicationInterface;
using AppSteward::AssistedTrajectoryManager;
using DataManager::Position;
using DataManager::GainedData;
using DataManager::ProcessedData;
using DataManager::RawData;

namespace {

// The tests lean on these numbers: 1.0 m along is sweep 50 at 0.02 m a sweep, and 0.8 m deep falls
// inside the 0.7 to 0.9 m band that is sliced.
const Reflector buriedPipe{1.0, 0.0, 0.8, 8000};

// Values must match exactly, while positions may differ by rounding. A failed ASSERT here leaves
// only this helper, so the calling test carries on.
void expectSameSlice(const AppSteward::Tomography::Grid& a, const AppSteward::Tomography::Grid& b)
{
    // The sizes come first because the loop indexes b by a's element count.
    ASSERT_EQ(a.firstSize(), b.firstSize());
    ASSERT_EQ(a.secondSize(), b.secondSize());
    for (std::size_t n = 0; n < a.elementCount(); ++n) {
        ASSERT_EQ(a.elements()[n].value, b.elements()[n].value) << n;
        ASSERT_NEAR(a.elements()[n].position.x, b.elements()[n].position.x, 1e-9) << n;
        ASSERT_NEAR(a.elements()[n].position.y, b.elements()[n].position.y, 1e-9) << n;
    }
}

}  // namespace

// Without positioning a swath lies in a local frame: it starts at the origin
// heading north, channels at their cross-track offsets (positive to the left,
// so to the west).
TEST_F(Recording, DepthSliceLiesAlongTheSwathAndGrowsLikeAFullRebuild)
{
    Scene scene(configuration, {buriedPipe});
    ASSERT_TRUE(acquisition->system_startAcquisition(false, 1000));
    for (int k = 0; k < 60; ++k)
        for (int id : {1, 2, 3}) driver->queue(scene.sweep(id, k));
    // Wait until the consumer has taken them, then slice while recording.
    for (int i = 0; i < 500 && driver->pendingSweeps() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // An empty queue only says that the sweeps were taken; this pause gives the consumer time to
    // store the last of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Gained data depends on each sweep alone, so a slice grown sweep by
    // sweep must equal one built at once.
    ASSERT_TRUE(acquisition->processing_updateTomographyData(1, GainedData, 0.7f, 0.9f, false, false));
    for (int k = 60; k < 120; ++k)
        for (int id : {1, 2, 3}) driver->queue(scene.sweep(id, k));
    // Stopping before the second slice fixes the swath at 120 sweeps, so the grown slice and the
    // rebuilt one cover the same data.
    acquisition->system_stopAcquisition();
    ASSERT_TRUE(acquisition->processing_updateTomographyData(1, GainedData, 0.7f, 0.9f, false, false));
    // Held as a separate Grid, because the reset below works on the engine's own tomography and a
    // reference would compare the slice with itself.
    AppSteward::Tomography::Grid grown = *acquisition->getTomography()->data();
    ASSERT_TRUE(acquisition->processing_resetTomographyData(1, GainedData, 0.7f, 0.9f));
    expectSameSlice(grown, *acquisition->getTomography()->data());

    ASSERT_TRUE(acquisition->processing_updateTomographyData(1, ProcessedData, 0.7f, 0.9f, false, false));
    const AppSteward::Tomography& t = *acquisition->getTomography();

    EXPECT_EQ(t.channels(), std::vector<int>({1, 2, 3}));  // ascending cross-track offset
    ASSERT_EQ(t.data()->firstSize(), 3);
    // The first index runs over channels and the second over sweeps, so cell (0, 50) is channel 1
    // at 50 * 0.02 = 1.0 m north.
    ASSERT_EQ(t.data()->secondSize(), 120);
    auto cell = t.data()->cellAt(0, 50);  // channel 1 (y -0.2: to the right, east)
    EXPECT_NEAR(cell.position.x, 0.2, 1e-6);
    EXPECT_NEAR(cell.position.y, 1.0, 1e-5);
    // The band holding the buriedPipe's echo is strongest right above it.
    int above = t.data()->cellAt(1, 50).value, away = t.data()->cellAt(1, 110).value;
    // Column 110 is at 2.2 m, 1.2 m past the pipe. The max keeps the bar at 4 or more even if that
    // column is zero.
    EXPECT_GT(above, 4 * std::max(1, away));

    double e = 0, n = 0;
    // The arguments are distance along and offset to the left. Heading north, 0.2 m to the left is
    // 0.2 m west, hence the negative easting.
    ASSERT_TRUE(acquisition->processing_getUTMCoords(1.5f, 0.2f, e, n));
    EXPECT_NEAR(e, -0.2, 1e-6);
    EXPECT_NEAR(n, 1.5, 1e-6);

    ASSERT_TRUE(acquisition->processing_loadTrajectoryData(0.3));
    const AppSteward::Trajectory& path = *acquisition->getTrajectory();
    ASSERT_FALSE(path.isEmpty());
    // The newest sweep ends the path even though 2.38 m is no multiple of the 0.3 m step.
    EXPECT_NEAR(path.lastPosition().pos().y, 119 * 0.02, 1e-4);
    EXPECT_NEAR(path.heading(), 0.0, 1e-12);
    EXPECT_EQ(path.lastPosition().utmZone(), 0);

    float x = 0;
    ASSERT_TRUE(acquisition->processing_getXFromSweep(2, 10, x));
    EXPECT_NEAR(x, 0.2, 1e-5);
    // Sweeps count from zero, so 119 is the last one and 120 is refused.
    EXPECT_FALSE(acquisition->processing_getXFromSweep(2, 120, x));
    ASSERT_TRUE(acquisition->processing_getMaxX(1, x));
    EXPECT_NEAR(x, 119 * 0.02, 1e-4);
}

TEST_F(Recording, TransversalSectionAndDiskLookAtOnePlace)
{
    Scene scene(configuration, {buriedPipe});
    record(scene, 100);
    ASSERT_TRUE(acquisition->processing_loadTransversalData(1, RawData, 1.0f));
    const AppSteward::Transversal& section = *acquisition->getTransversal();
    EXPECT_NEAR(section.t(), 1.0f, 1e-6);
    ASSERT_EQ(section.data()->firstSize(), 256);
    ASSERT_EQ(section.data()->secondSize(), 3);
    for (int j = 0; j < 3; ++j) {
        // Column j holds channel j + 1, and 1.0 m selects sweep 50. Raw data must come back
        // exactly as it was sent.
        AppSteward::RadarSweep sent = scene.sweep(j + 1, 50);
        EXPECT_EQ(section.data()->cellAt(77, j).value, sent.samples[77]);
        EXPECT_NEAR(section.data()->cellAt(0, j).position.y, configuration->channel(j + 1).yPos(), 1e-6);
    }
    // Without a position the section moves to the newest sweep, 99 * 0.02 = 1.98 m. The repeated
    // call returns false because nothing was recorded in between.
    ASSERT_TRUE(acquisition->processing_updateTransversalData(1, RawData));
    EXPECT_NEAR(acquisition->getTransversal()->t(), 99 * 0.02, 1e-4);
    EXPECT_FALSE(acquisition->processing_updateTransversalData(1, RawData));

    float maxValue = 0;
    ASSERT_TRUE(acquisition->processing_updateDiskData(ProcessedData, 1.0f, 0.0f, 0.1f, 0.8f, maxValue, 0.05f));
    EXPECT_GT(maxValue, 0.05f);
    std::vector<double> along, lateral;
    std::vector<int> channels;
    acquisition->processing_getLastDiskTargets(along, lateral, channels);
    ASSERT_FALSE(along.empty());
    // The radius is 0.1 m around (1.0, 0.0). Channel 1 runs 0.2 m to the side, out of reach, so
    // only channel 2 may contribute.
    for (std::size_t i = 0; i < along.size(); ++i) {
        EXPECT_LE(std::hypot(along[i] - 1.0, lateral[i]), 0.1 + 1e-6);
        EXPECT_EQ(channels[i], 2);
    }
    // A radius of 0.3 m reaches neighbouring channels, and the depth range 0 to 2 m replaces the
    // single depth, so more cells qualify.
    AppSteward::Disk wide = acquisition->processing_getDiskData(ProcessedData, 1.0f, 0.0f, 0.3f, 0.0f, 2.0f, 0.f);
    EXPECT_GT(wide.cells().size(), along.size());
    // The swath ends at 1.98 m, so a disk centred at 9 m has nothing to look at and the update
    // fails.
    EXPECT_FALSE(acquisition->processing_updateDiskData(ProcessedData, 9.0f, 0.0f, 0.1f, 0.8f, maxValue, 0.f));
}

// A grid of T lines along the reference line's left side; a swath recorded on
// one of them lies on it, and moving it in review is saved with the swath.
TEST_F(Recording, SwathsOfAnAssistedSurveyFollowTheirGridLine)
{
    AssistedTrajectoryManager& manager = *acquisition->getAssistedTrajectoryManager();
    manager.setReferenceLine({Position<double>(100, 200, 0), Position<double>(110, 200, 0)});  // heading east
    manager.setGridParameters(4.0, 10.0, 1.0, 2.0);
    auto grid = manager.grid();
    // T lines stand every 1 m along the 10 m reference, both ends included, which makes 11. L
    // lines lie at 0, 2 and 4 m, which makes 3. T lines come first in the grid.
    ASSERT_EQ(grid.size(), 11u + 3u);
    const AppSteward::GridLine& t3 = *grid.at(3);
    EXPECT_TRUE(t3.isT());
    EXPECT_EQ(t3.index(), 3u);
    // Origins are in the grid's own frame, while points() are in plan: (3, 0) becomes (103, 200),
    // and the line's 4 m run north to (103, 204).
    EXPECT_EQ(t3.origin(), Position<double>(3, 0, 0));
    EXPECT_DOUBLE_EQ(t3.length(), 4.0);
    ASSERT_EQ(t3.points().size(), 2u);
    EXPECT_NEAR(t3.points()[1].x, 103.0, 1e-9);
    EXPECT_NEAR(t3.points()[1].y, 204.0, 1e-9);
    const AppSteward::GridLine& l1 = *grid.at(12);
    EXPECT_TRUE(l1.isL());
    EXPECT_EQ(l1.origin(), Position<double>(0, 2, 0));

    // The line has to be chosen before recording, since the swath takes its placement from it.
    ASSERT_TRUE(manager.selectTrajectory(3, false, Position<double>(0, 0.5, 0)));
    Scene scene(configuration, {});
    record(scene, 50);
    double e = 0, n = 0;
    ASSERT_TRUE(acquisition->processing_getUTMCoords(1.0f, 0.0f, e, n));
    EXPECT_NEAR(e, 103.0, 1e-6);
    EXPECT_NEAR(n, 201.5, 1e-6);  // 0.5 offset + 1 m along the T line (north)
    Position<double> radar = manager.radarPosition();
    EXPECT_NEAR(radar.y, 200.5 + 49 * 0.02, 1e-4);

    // The flags start opposite to what is expected, so a call that left them untouched would fail
    // the checks.
    bool isT = false, backward = true, modified = true;
    Position<double> offset;
    EXPECT_EQ(manager.getCurrentSwathParameters(false, isT, backward, offset, modified), 1);
    EXPECT_TRUE(isT);
    EXPECT_FALSE(backward);
    EXPECT_FALSE(modified);

    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false));
    AssistedTrajectoryManager& reviewManager = *review.getAssistedTrajectoryManager();
    ASSERT_TRUE(reviewManager.setParametersToCurrentSwath(true, Position<double>(0, 3.0, 0)));
    ASSERT_TRUE(review.processing_getUTMCoords(1.0f, 0.0f, e, n));
    // Backward turns the direction of travel round: 200 + 3.0 - 1.0 = 202.0.
    EXPECT_NEAR(n, 202.0, 1e-6);  // 3 m offset, 1 m back towards the line's origin

    // A third engine reads the survey anew, which shows that the move was saved and not just held
    // by the reviewing engine.
    ApplicationInterface again;
    again.setRadarConfiguration(configuration);
    ASSERT_TRUE(again.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(again.processing_setCurrentSwath(1, false));
    EXPECT_EQ(again.getAssistedTrajectoryManager()->getCurrentSwathParameters(false, isT, backward, offset, modified), 1);
    EXPECT_TRUE(backward);
    EXPECT_DOUBLE_EQ(offset.y, 3.0);
    EXPECT_TRUE(modified);
    // Passing true asks for the parameters as recorded, which survive the edit and are what the
    // restore below goes back to.
    EXPECT_EQ(again.getAssistedTrajectoryManager()->getCurrentSwathParameters(true, isT, backward, offset, modified), 1);
    EXPECT_FALSE(backward);
    EXPECT_DOUBLE_EQ(offset.y, 0.5);
    ASSERT_TRUE(again.getAssistedTrajectoryManager()->restoreOriginalParametersToCurrentSwath());
    ASSERT_TRUE(again.processing_getUTMCoords(1.0f, 0.0f, e, n));
    EXPECT_NEAR(n, 201.5, 1e-6);

    EXPECT_TRUE(manager.selectReferenceTrajectory(false));
    EXPECT_EQ(manager.currentTrajectory(), 11u);
    EXPECT_FALSE(manager.selectTrajectory(99, false, Position<double>()));
    manager.setGridParameters(4.0, 10.0, 0.0, 2.0);  // no T step: only L lines
    EXPECT_EQ(manager.grid().size(), 3u);
}

TEST_F(Recording, VelocityDrivesDepths)
{
    Scene scene(configuration, {buriedPipe});
    record(scene, 10);
    // Depth is velocity times two-way time over two: 1e8 m/s * 40 ns / 2 = 2.0 m. Halving the
    // velocity halves it.
    EXPECT_FLOAT_EQ(acquisition->getChannelsMaxDepth(), 2.0f);
    acquisition->processing_setPropVel(5e7f);
    EXPECT_FLOAT_EQ(acquisition->getChannelsMaxDepth(), 1.0f);
    AppSteward::ChannelData* c = acquisition->getChannel(1);
    c->updateInfo(RawData);
    EXPECT_FLOAT_EQ(c->depth(), 1.0f);
    ASSERT_TRUE(c->updateData(RawData, false));
    // Sample 128 of 256 lies halfway down the 1.0 m range.
    EXPECT_NEAR(c->data()->cellAt(128, 0).position.z, 0.5, 1e-9);
    acquisition->processing_setPropVel(-1.f);
    // A negative velocity is ignored and the previous one stays in force.
    EXPECT_FLOAT_EQ(acquisition->processing_getPropVel(), 5e7f);

    ApplicationInterface review;  // takes the velocity the swath was recorded with
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    EXPECT_FLOAT_EQ(review.processing_getPropVel(), 1e8f);

    // A velocity given before the opening (the survey file's, fitted after
    // the swath was recorded) stays.
    ApplicationInterface fitted;
    // This has to precede processing_init, which otherwise adopts the velocity stored with the
    // swath, as the engine above does.
    fitted.processing_setPropVel(1.05e8f);
    ASSERT_TRUE(fitted.processing_init(folder.wide(), L"Survey", "Data"));
    EXPECT_FLOAT_EQ(fitted.processing_getPropVel(), 1.05e8f);
}
