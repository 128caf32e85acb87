// The live project over the radar link against a simulated acquisition unit
// on 127.0.0.1: programmed, started, polled and stopped; the recorded "Data"
// folder opened in review; the unit's faults as status texts.
#include <CoreTesting/ProjectSupport.h>

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/RadarDriver.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <gtest/gtest.h>

using namespace CoreRT;
using namespace ProjectTest;

namespace {


// The port is left at 0, and start() asks the running unit for its port before it writes the
// configuration, so no fixed number has to be free on the machine. The trace rate of 200 is the
// figure behind the counts of 600 and 50 in the first test.
GPRSim::UnitSettings unitSettings()
{
    GPRSim::UnitSettings settings;
    settings.generation = 2;
    settings.port = 0;
    settings.windowNs = 40.0;
    settings.traceRate = 200.0;
    return settings;
}

class SimulatedSurvey : public ::testing::Test {
protected:
    // The unit must exist before the configuration is made, because the configuration takes
    // unit->port(). The project gets its name and folder before the configuration. Nothing is
    // connected to or programmed here; the tests call initRadarAcquisition themselves.
    void start(const GPRSim::UnitSettings& settings)
    {
        unit.reset(new GPRSim::SimulatedUnit(settings));
        project.reset(new ProjectAcquisition);
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        configuration = makeConfiguration(folder.path() + "/config", {{500, 3, 2}}, 0.01, 256, unit->port());
        project->setRadarConfiguration(configuration);
    }

    // Asks the simulated unit rather than the project, so a start or stop counts only once it has
    // reached the other end of the link.
    bool waitForUnit(bool acquiring)
    {
        return waitFor([&] { return unit->isAcquiring() == acquiring; });
    }

    // Members are destroyed in reverse order: the project goes before the unit it talks to, and
    // the folder and the link scope outlive both.
    RadarLinkScope link;
    TempFolder folder;
    std::unique_ptr<GPRSim::SimulatedUnit> unit;
    std::unique_ptr<ProjectAcquisition> project;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
};

}  // namespace

TEST_F(SimulatedSurvey, ProgrammedStartedPolledStoppedAndReviewed)
{
    start(unitSettings());
    EXPECT_TRUE(project->isRadarConnected());
    ASSERT_TRUE(project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback)) << project->errorMessage();
    ASSERT_TRUE(project->startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000))
        << project->getAcquisitionError();
    ASSERT_TRUE(waitForUnit(true));

    // Polled as the acquisition window does, until a second of traces came.
    ProjectAcquisition::AcquisitionStatus status;
    // Starts below zero so that the wait's d > 0 cannot hold until getCurrentX has stored a
    // positive distance.
    float d = -1.0f;
    ASSERT_TRUE(waitFor(
        [&] {
            // Kept outside the lambda, so the expectations after the wait look at the status of
            // the last poll.
            status = project->getAcquisitionStatus();
            float x = 0, y = 0;
            project->getCurrentX(DataManager::RawData, x, y, d);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // tracesSent() counts the three channels together: 600 traces are 200 per channel, one
            // second at the trace rate of 200.
            return unit->tracesSent() > 600 && d > 0.0f;
        },
        10000))
        << unit->tracesSent() << " traces sent, d " << d << ", " << status.message;
    EXPECT_EQ(status.status, 0) << status.message;
    EXPECT_EQ(status.message, "");
    EXPECT_EQ(status.channelStatus, (std::vector<int>{0, 0, 0}));
    // A reading of 614 on a scale where 1024 stands for 20 gives 614 * 20 / 1024 = 11.99. One step
    // is about 0.02, so the tolerance covers two steps.
    EXPECT_NEAR(status.batteryLevel, 614 * 20.0 / 1024.0, 0.05);
    EXPECT_EQ(project->getCurrentProgress(), 0) << "a few metres of 2000";
    EXPECT_TRUE(project->isAcquisitionRunning());

    // The count of sent traces is taken only after the unit reports that it has stopped; read
    // earlier, it could still grow and the comparison with the recorded sweeps would drift.
    project->stopRadarAcquisition();
    ASSERT_TRUE(waitForUnit(false));
    EXPECT_FALSE(project->isAcquisitionRunning());
    EXPECT_EQ(project->savedTrackIDs(), std::vector<int>{1});
    const int sentPerChannel = static_cast<int>(unit->tracesSent() / 3);

    // The recorded "Data" folder in review.
    ProjectReview review;
    // Name, folder and configuration are those of the live project, so the review opens exactly
    // what was just recorded.
    review.setName(L"Survey");
    review.setFolder(folder.wide());
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.initProcessing()) << review.errorMessage();
    EXPECT_EQ(review.savedTrackIDs(), std::vector<int>{1});
    // The track is registered by hand under the identifier found in the folder, before it is made
    // current and its channels are read.
    review.trackManager()->addTrack(Track::New(1, Track::GPS, Track::Push, -1));
    review.setCurrentTrack(1);
    EXPECT_EQ(review.currentTrackID(), 1);
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* channel = review.data()->getChannel(id);
        ASSERT_NE(channel, nullptr);
        channel->updateInfo(DataManager::RawData);
        // The file can't hold more sweeps than were sent. The lower bound allows for 50 missing
        // ones, which is 200 traces a second times 0.25 s.
        EXPECT_LE(channel->sweepCount(), sentPerChannel);
        // Up to a quarter of a second's traces may still be in flight at the stop.
        EXPECT_GE(channel->sweepCount(), sentPerChannel - 50) << "channel " << id;
    }
}

TEST_F(SimulatedSurvey, TheUnitsFaultsBecomeStatusTexts)
{
    // The unit reports antenna errors with its traces.
    GPRSim::UnitSettings settings = unitSettings();
    // The other settings stay as in the first test, so the changed status text can come only from
    // this field.
    settings.status = 1;
    start(settings);
    ASSERT_TRUE(project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback)) << project->errorMessage();
    ASSERT_TRUE(project->startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000));
    ASSERT_TRUE(waitForUnit(true));
    ProjectAcquisition::AcquisitionStatus status;
    // The error travels with the traces, so it shows up some time after the start and has to be
    // polled for, up to 10 s.
    EXPECT_TRUE(waitFor(
        [&] {
            status = project->getAcquisitionStatus();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return status.status == 2;
        },
        10000));
    EXPECT_EQ(status.message, "ACU #1 antenna disconnection detected: please check cables of antennas  1");
    project->stopRadarAcquisition();
    ASSERT_TRUE(waitForUnit(false));

    // Then it falls silent.
    GPRSim::Faults silent;
    // Set after the unit has stopped, so it is the status request itself that goes unanswered. A
    // single getAcquisitionStatus() call must find that out, without a wait.
    silent.silent = true;
    unit->setFaults(silent);
    status = project->getAcquisitionStatus();
    EXPECT_EQ(status.status, 2);
    EXPECT_EQ(status.message, "Failure on ACU # 1: please check LAN cables and battery cable.");
    // The failed request also marks the link as down. Programming the unit again must then fail,
    // and both error getters must give the same text.
    EXPECT_FALSE(project->isRadarConnected());
    EXPECT_FALSE(project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback));
    EXPECT_FALSE(project->errorMessage().empty());
    EXPECT_EQ(project->errorMessage(), project->getAcquisitionError());
}
