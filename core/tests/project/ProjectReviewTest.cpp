// The review project over a recorded survey's "Data" folder, the project
// data's ranges, and resuming the survey as a new acquisition project.
#include <CoreTesting/ProjectSupport.h>

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/ChannelData.h>
#include <AppSteward/PositioningSystem.h>

#include <Framework/Objects/VPolyLine.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <gtest/gtest.h>

using namespace CoreRT;
using namespace ProjectTest;

namespace {

// Seeded with the sweep number, so successive sweeps differ while the channels get equal traces.
// Values stay between -750 and 750.
std::vector<int16_t> trace(int seed)
{
    std::vector<int16_t> samples(64);
    for (int i = 0; i < 64; ++i)
        samples[i] = static_cast<int16_t>((i * 131 + seed * 17) % 1501 - 750);
    return samples;
}

// Records swath 1 (pushed) and swath 2 (pulled), ten sweeps of every
// channel each, at 1.2e8 m/s.
void recordSurvey(const TempFolder& folder, const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    // Project and radar live just for this function. The project is destroyed first, so the
    // recording is closed before a review opens the folder.
    FakeRadarScope radars;
    ProjectAcquisition project;
    project.setName(L"Survey");
    project.setFolder(folder.wide());
    project.setRadarConfiguration(configuration);
    // Set before programming, so that the recording carries 1.2e8 m/s; the review later has to
    // find this value and not the default 1e8.
    project.data()->setPropagationVelocity(PropagationVelocity(1.2e8));
    // A failed ASSERT returns from this helper alone. SetUp would go on, and the tests would then
    // fail on opening the survey.
    ASSERT_TRUE(project.initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback));
    // The order fixes the numbers: the pushed swath becomes 1 and the pulled one 2, which the
    // direction checks rely on.
    for (auto direction : {ProjectAcquisition::Push, ProjectAcquisition::Pull}) {
        ASSERT_TRUE(project.startRadarAcquisition(ProjectAcquisition::DefaultMode, direction, false, 1000));
        // Both arrays have stack 1, so a sweep is due every four counts and the counts 0 to 36
        // give ten sweeps per channel.
        for (int k = 0; k < 10; ++k)
            for (const auto& channel : configuration->channels())
                radars.last()->queue(static_cast<int>(channel.first), static_cast<uint16_t>(4 * k), trace(k));
        project.stopRadarAcquisition();
    }
}

// Each test records a survey of its own and gets a review that is set up but not yet opened. Tests
// that need the recorded data call initProcessing() themselves.
class Review : public ::testing::Test {
protected:
    void SetUp() override
    {
        configuration = makeConfiguration(folder.path() + "/config", {{500, 2, 1}, {200, 1, 1}});
        ASSERT_TRUE(configuration);
        recordSurvey(folder, configuration);
        review.reset(new ProjectReview);
        review->setName(L"Survey");
        review->setFolder(folder.wide());
        review->setRadarConfiguration(configuration);
    }

    // Declared first and so destroyed last: the review lets go of its files before the folder is
    // removed.
    TempFolder folder;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::unique_ptr<ProjectReview> review;
};

// A plan-view swath of array 1 with drawing objects.
std::shared_ptr<Swath> drawnSwath()
{
    // Two cells across and three along; i and j become y and x of the position. Values run from 0
    // to 300, so the drawing isn't uniform. The field is declared before the scan that is given
    // its address and therefore outlives it.
    CScanGL::Field field(2, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            field.cell(i, j).position = DataManager::Position<double>(j, i, 0.0);
            field.cell(i, j).value = static_cast<short>(100 * (i + j));
        }
    CScanGL scan;
    // Ties the drawing to array 1, the one the resuming test looks up in the track manager.
    scan.setArray(1);
    scan.update(&field);
    auto swath = std::make_shared<Swath>();
    swath->create(0, &scan, OpenGL::Color::red());
    return swath;
}

}  // namespace

TEST_F(Review, OpensTheRecordedSwathsAndFollowsTheTracks)
{
    ASSERT_TRUE(review->initProcessing()) << review->errorMessage();
    EXPECT_EQ(review->errorMessage(), "");
    EXPECT_FALSE(review->isAcquisitionRunning());
    EXPECT_EQ(review->savedTrackIDs(), (std::vector<int>{1, 2}));
    EXPECT_NEAR(review->data()->propagationVelocity().asM_S(), 1.2e8, 1.0) << "the recorded velocity";
    // 40 ns there and back at 1.2e8 m/s make 2.4 m. With the default velocity it would be 2.0, so
    // this also shows that the recorded value is in use.
    EXPECT_NEAR(review->data()->maxDepth(), 2.4, 1e-6);
    EXPECT_EQ(review->data()->minDepth(), 0.0);
    EXPECT_EQ(review->data()->depthBoundary(), review->data()->maxDepth());

    // Opening lists the saved numbers, but the tracks with their directions are added by hand
    // here; the selection below needs them.
    review->trackManager()->addTrack(Track::New(1, Track::Transversal, Track::Push, -1));
    review->trackManager()->addTrack(Track::New(2, Track::Longitudinal, Track::Pull, 0));
    // The rows build on one another. After 2 is chosen, the unknown numbers 0, -2 and 9 must leave
    // it selected, and 1 then really changes it. Track 2 was pulled, hence inverted; track 1 was
    // pushed. The last row also leaves swath 1 current for the rest of the test.
    const struct {
        int select;
        int current;
        bool inverted;
    } table[] = {{2, 2, true}, {0, 2, true}, {-2, 2, true}, {9, 2, true}, {1, 1, false}};
    for (const auto& row : table) {
        review->setCurrentTrack(row.select);
        EXPECT_EQ(review->currentTrackID(), row.current) << row.select;
        EXPECT_EQ(review->isRadarDirectionInverted(), row.inverted) << row.select;
    }

    // The swath's channel through the project data.
    ASSERT_TRUE(review->data()->loadChannelData(2, DataManager::RawData));
    AppSteward::ChannelData* channel = review->data()->getChannel(2);
    ASSERT_NE(channel, nullptr);
    channel->updateInfo(DataManager::RawData);
    // The ten sweeps belong to the current swath alone; both swaths together would make 20.
    EXPECT_EQ(channel->sweepCount(), 10);
    EXPECT_DOUBLE_EQ(review->data()->minPosition(), channel->tMin());
    EXPECT_DOUBLE_EQ(review->data()->maxPosition(), channel->tMax());
    EXPECT_GT(review->data()->maxPosition(), 0.0);
    EXPECT_FLOAT_EQ(review->data()->getChannelYPosition(2), static_cast<float>(channel->l()));
    // An unknown channel gives position 0 rather than an error, which a caller can't tell from a
    // channel that lies at 0. getChannel() returns null and does show the difference.
    EXPECT_EQ(review->data()->getChannelYPosition(99), 0.0f) << "an absent channel";
    EXPECT_EQ(review->data()->getChannel(99), nullptr);

    // Markers of the current swath get the engine's plan coordinates.
    TargetManager::reset();
    ASSERT_EQ(TargetManager::project(), review.get());
    auto* pipe = new TargetPipe;
    Marker marker(PropagationVelocity(1e8));
    marker.setCoords(0.04, 0.1, 0.5);
    marker.setSwath(1);
    // Values that the conversion should not produce, so that an update that does nothing is
    // noticed.
    marker.setUTMCoords(-1.0, -1.0);
    pipe->addMarkers({marker});
    TargetManager::addTarget(pipe);
    // Both the marker and the converter work from t = 0.04 and l = 0.1 in the current swath, so
    // the results are compared exactly, without a tolerance.
    TargetManager::updateXYCoordinates(1);
    double easting = 0.0;
    double northing = 0.0;
    ASSERT_TRUE(review->coordinateConverter()->getUTMCoords(0.04, 0.1, easting, northing));
    EXPECT_EQ(pipe->markers().front()->x(), easting);
    EXPECT_EQ(pipe->markers().front()->y(), northing);
    TargetManager::reset();
}

TEST_F(Review, ASurveyWithoutDataDoesNotOpen)
{
    ProjectReview empty;
    TempFolder other;
    empty.setFolder(other.wide());
    empty.setName(L"Nothing");
    // Name, folder and a valid configuration are all given, so the empty folder is what makes
    // opening fail.
    empty.setRadarConfiguration(configuration);
    EXPECT_FALSE(empty.initProcessing());
    EXPECT_EQ(empty.errorMessage(), "Processing initialization failure");
}

TEST(ProjectData, DepthRangeStaysWithinTheBoundary)
{
    ProjectData data(nullptr);
    data.setDepthBoundary(5.0);
    // Each end is limited separately to 0 and the boundary of 5: -1 to 100 becomes 0 to 5, while
    // -0.5 to 4 changes at its lower end alone. A range inside, or exactly on the limits, passes
    // unchanged.
    const struct {
        double min, max, expectedMin, expectedMax;
    } table[] = {{-1, 100, 0, 5}, {2, 3, 2, 3}, {0, 5, 0, 5}, {-0.5, 4, 0, 4}};
    for (const auto& row : table) {
        data.setDepthRange(row.min, row.max);
        EXPECT_EQ(data.minDepth(), row.expectedMin);
        EXPECT_EQ(data.maxDepth(), row.expectedMax);
    }
    // Without an engine the data object still answers: a default velocity, false for loading and
    // null for the transversal.
    EXPECT_EQ(data.propagationVelocity().asM_S(), 1e8) << "no engine";
    EXPECT_FALSE(data.loadChannelData(1, DataManager::RawData));
    EXPECT_EQ(data.getTransversal(), nullptr);
}

// Gives the review a distinct value for each thing to be handed over, resumes it, and then checks
// what was copied and what is shared. Copies must be other objects with equal values; tracks,
// arrays and layers must be the same objects.
TEST_F(Review, ResumingHandsOverTheSurveyAndSharesTracksArraysAndLayers)
{
    ASSERT_TRUE(review->initProcessing());
    review->setStartAcquisitionDate(1700000000);
    review->setEndAcquisitionDate(1700003600);
    // The order is top, right, bottom, left, as the checks on the resumed bounds show.
    review->setBounds(9, 8, 1, 2);
    review->getSRS().setProjection(new UtmProjection(32, true));
    ProjectSettings* settings = ProjectSettings::defaultSettings();
    settings->setSerialPortSettings("ttyUSB1", 4800, true);
    settings->setSerialStringFilter("GGA");
    settings->setConfigurationFilename("Gen.xml");
    review->setProjectSettings(settings);
    auto* pps = AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::PPS);
    // Unlike the defaults where it can be, so that a positioning system made anew without copying
    // would be noticed.
    pps->setPPSParameters(1, 3, 19200, 2, 3, false);
    review->setPositioningSystem(pps);
    auto layer = std::make_shared<VectorLayer>(L"/maps/roads.shp", 32632);
    review->layerStore()->addLayer(layer);
    AssistedTrajectory* grid = review->enableAssistedTrajectoryManager();
    grid->setReferenceLine(VPolyLine::New({glm::dvec3(0, 0, 0), glm::dvec3(10, 0, 0)}), true);
    // Width, length, t step and l step, four different numbers, so that a mix-up in the copy can't
    // go unseen.
    grid->updateGrid(4.0, 10.0, 1.0, 2.0);

    auto track = Track::New(1, Track::Transversal, Track::Push, 0);
    const std::shared_ptr<Swath> swath = drawnSwath();
    // Switched on here because resuming has to switch it off; without this the later check would
    // prove nothing.
    swath->enableSelection(true);
    track->addSwath(swath);
    review->trackManager()->addTrack(track);
    // Kept from before the resume, to tell the review's array from one the new project makes for
    // itself.
    const auto reviewArray = review->trackManager()->array(1);
    // The filter is process-wide. Emptied now, it can read "GGA" later only if resuming set it
    // from the survey's settings.
    SerialCommunication::SerialDeviceManager::getInstance()->setFilter("");

    // Must exist before the resume, which creates a project with an engine, and must outlive it:
    // resumed is declared after it and so destroyed first.
    FakeRadarScope radars;
    // The caller takes ownership of the project returned.
    std::unique_ptr<ProjectAcquisition> resumed(review->toProjectAcquisition());
    ASSERT_TRUE(resumed);
    EXPECT_EQ(TargetManager::project(), resumed.get()) << "the newest project";
    EXPECT_EQ(resumed->getRadarConfiguration(), configuration);
    EXPECT_EQ(resumed->name(), L"Survey");
    EXPECT_EQ(resumed->folder(), folder.wide());
    EXPECT_EQ(resumed->startAcquisitionDate(), 1700000000);
    EXPECT_EQ(resumed->endAcquisitionDate(), 1700003600);

    const Project::Bounds b = resumed->bounds();
    EXPECT_EQ(b.top, 9.0);
    EXPECT_EQ(b.bottom, 1.0);
    EXPECT_EQ(b.left, 2.0);
    EXPECT_EQ(b.right, 8.0);

    ASSERT_TRUE(resumed->getSRS().hasProjection());
    EXPECT_NE(resumed->getSRS().projection(), review->getSRS().projection()) << "its own clone";
    // EPSG 32632 is UTM zone 32 north, the projection set on the review above.
    EXPECT_EQ(resumed->getSRS().projection()->EPSGCode(), 32632u);

    ASSERT_NE(resumed->settings(), review->settings());
    EXPECT_EQ(resumed->settings()->serialPort(), "ttyUSB1");
    EXPECT_EQ(resumed->settings()->serialBaudRate(), 4800);
    EXPECT_TRUE(resumed->settings()->serialLogEnabled());
    EXPECT_EQ(resumed->settings()->configurationFilename(), "Gen.xml");
    EXPECT_EQ(SerialCommunication::SerialDeviceManager::getInstance()->filter(), "GGA")
        << "the positioning system went to the engine with the survey's filter";

    AppSteward::PositioningSystem* positioning = resumed->getPositioningSystem();
    ASSERT_NE(positioning, nullptr);
    EXPECT_NE(positioning, pps);
    EXPECT_EQ(positioning->type(), AppSteward::PositioningSystem::PPS);
    EXPECT_EQ(positioning->ppsType(), 1);
    EXPECT_EQ(positioning->ppsSignalLevel(), 3);
    EXPECT_EQ(positioning->ppsBaudRate(), 19200);
    EXPECT_EQ(positioning->ppsParity(), 2);
    EXPECT_EQ(positioning->ppsStopBits(), 3);
    // The engine and the project must hold the same object, or a later change would reach just one
    // of them.
    EXPECT_EQ(resumed->engine()->positioning_getPositioningSystem(), positioning);

    ASSERT_EQ(resumed->layerStore()->layers().size(), 1u);
    EXPECT_EQ(resumed->layerStore()->layer(0), layer) << "the same layer object";

    ASSERT_TRUE(resumed->isAssisted());
    EXPECT_EQ(resumed->assistedTrajectory()->referenceLine(), grid->referenceLine());
    EXPECT_TRUE(resumed->assistedTrajectory()->isFlipped());
    EXPECT_EQ(resumed->assistedTrajectory()->width(), 4.0);
    EXPECT_EQ(resumed->assistedTrajectory()->length(), 10.0);
    EXPECT_EQ(resumed->assistedTrajectory()->tStep(), 1.0);
    EXPECT_EQ(resumed->assistedTrajectory()->lStep(), 2.0);
    EXPECT_NE(resumed->assistedTrajectory(), grid);

    EXPECT_EQ(resumed->trackManager()->track(1), track) << "the same track";
    // The swath is shared, so switching off its selection for the new project shows in the review
    // too.
    EXPECT_FALSE(swath->getGeometry()->isSelectionEnabled()) << "the reviewed swaths are no longer selectable";
    ASSERT_EQ(resumed->trackManager()->arrayCount(), 2);
    EXPECT_EQ(resumed->trackManager()->array(1), reviewArray) << "the same arrays, not the ones made anew";
    EXPECT_EQ(resumed->trackManager()->array(2), review->trackManager()->array(2));

    EXPECT_NEAR(resumed->data()->propagationVelocity().asM_S(), 1.2e8, 1.0);
    EXPECT_NEAR(resumed->data()->maxDepth(), 2.4, 1e-6);

    // What the review keeps is untouched, and it still works.
    EXPECT_EQ(review->trackManager()->track(1), track);
    EXPECT_EQ(review->layerStore()->layer(0), layer);
    // Deleting the resumed project must release no more than its share: the track, its swath and
    // the layer are still held by the review.
    resumed.reset();
    EXPECT_EQ(review->trackManager()->track(1)->swaths().front(), swath);
    // Clears the process-wide filter again so that no later test inherits it.
    SerialCommunication::SerialDeviceManager::getInstance()->setFilter("");
}

TEST_F(Review, ResumingCarriesThePositioningTypeAndNoMissingProjection)
{
    FakeRadarScope radars;
    {
        // The review was never opened and has neither projection nor positioning system. Resuming
        // must carry this over as "none" instead of making defaults.
        std::unique_ptr<ProjectAcquisition> resumed(review->toProjectAcquisition());
        EXPECT_FALSE(resumed->getSRS().hasProjection());
        EXPECT_EQ(resumed->getPositioningSystem(), nullptr);
        EXPECT_EQ(resumed->getRadarConfiguration(), configuration);
    }
    auto* gps = AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::GPS);
    // A GPS is given PPS values on purpose: the type has to travel, but the baud rate must come
    // out as the default and not as 19200.
    gps->setPPSParameters(1, 3, 19200, 2, 3, false);
    review->setPositioningSystem(gps);
    // The second resume from the same review, so the first one must have left it usable.
    std::unique_ptr<ProjectAcquisition> resumed(review->toProjectAcquisition());
    ASSERT_NE(resumed->getPositioningSystem(), nullptr);
    EXPECT_EQ(resumed->getPositioningSystem()->type(), AppSteward::PositioningSystem::GPS);
    EXPECT_EQ(resumed->getPositioningSystem()->ppsBaudRate(), AppSteward::PPSParameters().baudRate)
        << "receiver settings are copied only for PPS";
    EXPECT_FALSE(resumed->isAssisted());
}
