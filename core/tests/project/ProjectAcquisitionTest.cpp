// The live project against the acquisition engine with a radar of the
// test's own: programming (also through the programming dialog), start and
// stop, processing in the survey folder, the status texts for the engine's
// states, the diagnostic window's feed, positioning states, the swath and
// project limits, and erasing tracks.
#include <CoreTesting/ProjectSupport.h>

#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/AcquisitionInterface.h>
#include <AppSteward/PositioningSystem.h>

#include <RadarSetup/RadarConfigurationEditor.h>
#include <SerialCommunication/SerialDeviceManager.h>
#include <VoltmereNET/SystemDiagnostic.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace CoreRT;
using namespace ProjectTest;
using SerialCommunication::SerialDeviceManager;

namespace {

// Full length of a trace in these tests. A sweep with one sample fewer is what the Short case
// below queues, and it must be reported as a channel failure.
const int kSamples = 64;

// Values stay within -1000 to 1000 and depend on the seed alone, so a test can rebuild an expected
// trace instead of storing it. trace(0) starts -1000, -903; trace(4) starts at 124 - 1000 = -876.
// Seeds from 0 to 2000 give different traces, which tells sweeps and channels apart.
std::vector<int16_t> trace(int seed = 0)
{
    std::vector<int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i)
        samples[i] = static_cast<int16_t>((i * 97 + seed * 31) % 2001 - 1000);
    return samples;
}

// A survey in a temporary folder over a FakeRadar.
class Survey {
public:
    // Without channel 1 when asked (a configuration edited after reading).
    explicit Survey(const std::vector<ArraySpec>& arrays, double step = 0.01, bool withoutChannelOne = false)
    {
        // The radars scope is an earlier member and so already exists when the project is made.
        // last() is read straight after, before another project could put a newer radar there.
        project.reset(new ProjectAcquisition);
        radar = radars.last();
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        auto configuration = makeConfiguration(folder.path() + "/config", arrays, step);
        if (withoutChannelOne)
            RadarSetup::RadarConfigurationEditor(*configuration).removeChannel(1);
        // The configuration goes in after the optional removal, so the project sees channels 2 and
        // 3 from the start and not a change later on.
        project->setRadarConfiguration(configuration);
    }

    bool programAndStart()
    {
        // Programming has to succeed before the start; && skips the start otherwise, and
        // errorMessage() then still holds the programming failure.
        return project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback) &&
               project->startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000);
    }

    // Moves the first channel on to `counts` wheel counts from the start, in
    // steps the engine can follow (below half the counter), and waits until
    // the engine has the newest sweep.
    void advanceTo(uint32_t counts, int channel = 1)
    {
        // The first pass queues count 0 and just sets _started, so advanceTo(0) still delivers a
        // sweep. Later passes add at most 30000: from 4000 to 799960 takes 27 sweeps. A target at
        // or below the present count queues nothing, and the wait then checks the present position
        // again.
        while (_counts < counts || !_started) {
            if (_started)
                _counts = std::min(counts, _counts + 30000);
            _started = true;
            // The wheel counter is 16 bits wide and wraps: count 90000 is sent as 24464. Steps
            // stay below 32768, half its range, so a wrap can't be mistaken for a move backwards.
            radar->queue(channel, static_cast<uint16_t>(_counts & 0xFFFF), trace());
        }
        // Four counts make one encoder step, so 4000 counts at 0.01 m are 10 m. The result is
        // narrowed to float because the wait compares it with == against the engine's float
        // position.
        const float expected = static_cast<float>(_counts * 0.25 * project->getRadarConfiguration()->encoder().step());
        // d starts at -1 so that the expected position 0 is not met before the engine has written
        // one. A failed ASSERT leaves advanceTo alone; the calling test runs on.
        ASSERT_TRUE(waitFor([&] {
            float x = 0, y = 0, d = -1;
            project->getCurrentX(DataManager::RawData, x, y, d);
            return d == expected;
        })) << counts;
    }

    // Members are destroyed in reverse order, so the project goes first, while its folder and the
    // fake radars still exist. Keep project declared after both.
    FakeRadarScope radars;
    TempFolder folder;
    std::unique_ptr<ProjectAcquisition> project;
    // Borrowed from the scope above, not owned here.
    FakeRadar* radar = nullptr;

private:
    // The unwrapped position. It carries on between calls to advanceTo, so a test gives distances
    // from the start of the swath and not increments.
    uint32_t _counts = 0;
    bool _started = false;
};

// Takes the last live window as the one of the project made last, so a test should ask for it
// before it makes another project. Null when no window is open, which the callers assert against.
VoltmereNET::SystemDiagnostic* newestWindow()
{
    const auto windows = VoltmereNET::SystemDiagnostic::live();
    return windows.empty() ? nullptr : windows.back();
}

// The project limit counts values, so the number of them matters here and their content does not.
std::shared_ptr<Swath> swathOf(int values)
{
    auto swath = std::make_shared<Swath>();
    swath->setValues(std::vector<float>(static_cast<std::size_t>(values), 0.5f));
    return swath;
}

}  // namespace

// Runs the whole cycle twice on one project, pulled and then pushed, so that the swath numbering
// and the direction flag are seen to change between swaths.
TEST(ProjectAcquisition, ProgramsStartsRecordsAndStops)
{
    Survey survey({{500, 3, 2}});
    ProjectAcquisition& project = *survey.project;
    EXPECT_FALSE(project.isAcquisitionRunning());
    ASSERT_TRUE(project.initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback)) << project.errorMessage();
    EXPECT_EQ(project.errorMessage(), "");
    EXPECT_EQ(survey.radar->programCalls, 1);

    ASSERT_TRUE(project.startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Pull, false, 1000))
        << project.getAcquisitionError();
    EXPECT_TRUE(project.isAcquisitionRunning());
    EXPECT_TRUE(std::filesystem::is_directory(survey.folder.path() + "/Data"));
    // The wave travels down and back, so the depth is half the path: 40e-9 s x 1e8 m/s = 4 m,
    // halved to 2 m.
    EXPECT_DOUBLE_EQ(project.data()->maxDepth(), 2.0) << "40 ns at 1e8 m/s";
    EXPECT_EQ(project.data()->minDepth(), 0.0);
    // With a stack of 2, a sweep spans two steps of four counts, hence the 8 counts between
    // sweeps. The counts run 0, 8, 16, 24, 32 and are the same for the three channels.
    for (int k = 0; k < 5; ++k)
        for (int id : {1, 2, 3})
            survey.radar->queue(id, static_cast<uint16_t>(k * 8), trace(k));
    ASSERT_TRUE(waitFor([&] { return survey.radar->drained(); }));
    project.stopRadarAcquisition();
    EXPECT_FALSE(project.isAcquisitionRunning());
    EXPECT_EQ(project.savedTrackIDs(), std::vector<int>{1});
    EXPECT_EQ(project.currentTrackID(), 1);
    EXPECT_TRUE(project.isRadarDirectionInverted());
    // The seeds ran from 0 to 4, so the newest sweep must be trace(4). An older one would show
    // that stopping lost queued data.
    EXPECT_EQ(project.getLastSweep(2, DataManager::RawData).sampleVector(), trace(4));

    // A second start makes the next swath.
    ASSERT_TRUE(project.startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, true, 1000));
    // Stopped without a sweep, yet the swath still takes number 2 among the saved tracks.
    project.stopRadarAcquisition();
    EXPECT_EQ(project.savedTrackIDs(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(project.isRadarDirectionInverted());
}

TEST(ProjectAcquisition, ProgrammingFailuresKeepTheirText)
{
    {
        Survey survey({{500, 1, 1}});
        // An empty configuration and then a null one: both are refused with the same text before
        // the radar is programmed, which the call count of 0 confirms.
        survey.project->setRadarConfiguration(std::make_shared<RadarSetup::RadarConfiguration>());
        EXPECT_FALSE(survey.project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback));
        EXPECT_EQ(survey.project->errorMessage(), "Radar configuration not valid");
        survey.project->setRadarConfiguration(nullptr);
        EXPECT_FALSE(survey.project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback));
        EXPECT_EQ(survey.project->errorMessage(), "Radar configuration not valid");
        EXPECT_EQ(survey.radar->programCalls, 0) << "the engine is not asked";
    }
    {
        Survey survey({{500, 1, 1}});
        // Now the configuration is valid and the radar itself refuses, so the text comes from the
        // radar's side.
        survey.radar->failProgramming = true;
        EXPECT_FALSE(survey.project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback));
        EXPECT_EQ(survey.project->errorMessage(), "Unit 1 did not answer");

        // The network check replaces the text.
        survey.radar->connected = false;
        EXPECT_FALSE(survey.project->checkNetworkConnection());
        EXPECT_EQ(survey.project->errorMessage(), "Hardware not connected");
        survey.radar->connected = true;
        // A check that succeeds clears the text of the one before, so errorMessage() tells of the
        // latest call and has to be read before the next.
        EXPECT_TRUE(survey.project->checkNetworkConnection());
        EXPECT_EQ(survey.project->errorMessage(), "");
        // The radar is connected again here, so this failure is about the hardware and not the
        // network.
        EXPECT_FALSE(survey.project->checkHardwareCapabilities());
        EXPECT_EQ(survey.project->errorMessage(), "Hardware not supported");
    }
}

TEST(ProjectAcquisition, AFolderThatCannotBeUsedFailsAndKeepsWhatWasRecorded)
{
    Survey survey({{500, 1, 1}});
    ProjectAcquisition& project = *survey.project;
    ASSERT_TRUE(survey.programAndStart());
    // One sweep is recorded first, so that there is a finished swath that the later failures could
    // harm.
    survey.radar->queue(1, 0, trace());
    ASSERT_TRUE(waitFor([&] { return survey.radar->drained(); }));
    project.stopRadarAcquisition();
    const std::string recorded = survey.folder.path() + "/Data/swath_1.gsw";
    ASSERT_TRUE(std::filesystem::exists(recorded));

    // A plain file where the survey folder should be.
    const std::string file = survey.folder.path() + "/not-a-folder";
    std::ofstream(file) << "x";
    // The file blocks the creation of a folder below it, while the empty name fails with a text of
    // its own.
    const struct {
        std::string folder;
        const char* error;
    } table[] = {{file, "Cannot create data folder"}, {"", "No survey folder"}};
    for (const auto& row : table) {
        // Widening character by character holds for plain ASCII paths, which is enough for these
        // names.
        project.setFolder(std::wstring(row.folder.begin(), row.folder.end()));
        EXPECT_FALSE(project.initProcessing());
        // rfind with position 0 is a test for a prefix: the message may go on after the listed
        // words, for example with a reason from the system.
        EXPECT_EQ(project.errorMessage().rfind(row.error, 0), 0u) << project.errorMessage();
    }
    // Neither failed attempt may touch the first folder or forget its swath, although the project
    // now points elsewhere.
    EXPECT_TRUE(std::filesystem::exists(recorded));
    EXPECT_EQ(project.savedTrackIDs(), std::vector<int>{1});
}

TEST(ProjectAcquisition, StatusTextsFollowTheEngineStates)
{
    // Good gives channel code 0, Flat 2, Saturated 3 and Short 4; the codes column below follows
    // from these.
    enum Kind { Good, Flat, Saturated, Short };
    const std::string units = ": please check LAN cables and battery cable.";
    // Status 1 stands for channel failures and 2 for failures of the units, which win: the last
    // row has a flat channel 1 but reports the units. There the message names 1 and 3, the entries
    // marked false. In the channel texts, channel 1 appears as Shallow and channels 2 and 3 as
    // Deep. An empty radar status, as in the third row, adds no failure of its own.
    const struct {
        std::vector<Kind> channels;
        AppSteward::RadarStatus radar;
        int status;
        std::string message;
        std::vector<int> codes;
    } table[] = {
        {{Good, Good, Good}, {{{1, 0}}, {{1, true}}, 11.5f}, 0, "", {0, 0, 0}},
        {{Flat, Good, Short}, {{{1, 0}}, {{1, true}}, 11.5f}, 1, "Failure on channels: Shallow Deep", {2, 0, 4}},
        {{Good, Saturated, Good}, {}, 1, "Failure on channels: Deep", {0, 3, 0}},
        {{Good, Good, Good},
         {{{1, 4}}, {{1, true}}, 11.5f},
         2,
         "ACU #1 antenna disconnection detected: please check cables of antennas  1",
         {0, 0, 0}},
        {{Flat, Good, Good},
         {{{1, 1}}, {{1, false}, {2, true}, {3, false}}, 10.9f},
         2,
         "Failure on ACU # 1 3" + units,
         {2, 0, 0}},
    };
    for (const auto& row : table) {
        // A new survey for each row, so that no sweep or window entry of the row before can leak
        // into the result.
        Survey survey({{500, 3, 1}});
        ProjectAcquisition& project = *survey.project;
        ASSERT_TRUE(survey.programAndStart());
        for (int id = 1; id <= 3; ++id) {
            std::vector<int16_t> samples = trace(id);
            switch (row.channels[id - 1]) {
            case Flat:
                // Constant but not zero: a channel counts as flat because its samples don't vary,
                // not because they are 0.
                samples.assign(kSamples, 7);
                break;
            case Saturated:
                // Swings between both ends of the 16-bit range, so the trace is far from flat and
                // can be caught by its extremes alone.
                for (int i = 0; i < kSamples; ++i)
                    samples[i] = i % 2 ? 32767 : -32768;
                break;
            case Short:
                samples.resize(kSamples - 1);
                break;
            case Good:
                break;
            }
            survey.radar->queue(id, 0, samples);
        }
        project.stopRadarAcquisition();  // takes every queued sweep first
        // The radar's state is set after the stop and just before the query, so the status below
        // combines finished sweeps with exactly this state.
        survey.radar->setStatus(row.radar);

        const ProjectAcquisition::AcquisitionStatus status = project.getAcquisitionStatus();
        EXPECT_EQ(status.status, row.status) << row.message;
        EXPECT_EQ(status.message, row.message);
        EXPECT_EQ(status.channelStatus, row.codes) << row.message;
        EXPECT_EQ(status.batteryLevel, row.radar.battery);
        EXPECT_EQ(status.speed, 0.75f);
        EXPECT_EQ(status.positioningType, 0);

        // The diagnostic window gets the flags (one-based arrays), and no
        // trace while hidden.
        VoltmereNET::SystemDiagnostic* window = newestWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->errors().empty());
        const auto& flags = window->errors().back();
        // Three channels plus the unused entry 0, which is why the loop below compares entry i + 1
        // with code i.
        ASSERT_EQ(flags.channels.size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(flags.channels[i + 1], row.codes[i]);
        // An empty list stays empty and gets no unused entry: 0 gives 0, 1 gives 2, 3 gives 4.
        auto oneBased = [](std::size_t n) { return n ? n + 1 : 0; };
        EXPECT_EQ(flags.acus.size(), oneBased(row.radar.acus.size()));
        EXPECT_EQ(flags.antennas.size(), oneBased(row.radar.antennas.size()));
        EXPECT_TRUE(window->sweeps().empty());
    }
}

// Two arrays with two and one channels, numbered 1 to 3 throughout, so the window has to gather
// traces across arrays.
TEST(ProjectAcquisition, TheShownDiagnosticWindowGetsTheNewestTraceOfEveryChannel)
{
    Survey survey({{500, 2, 1}, {200, 1, 1}});
    ProjectAcquisition& project = *survey.project;
    ASSERT_TRUE(survey.programAndStart());
    // Seeds are 10 x id + k, so the newest traces have seeds 12, 22 and 32. A swapped channel or
    // an older sweep would therefore show up as a difference.
    for (int k = 0; k < 3; ++k)
        for (int id : {1, 2, 3})
            survey.radar->queue(id, static_cast<uint16_t>(4 * k), trace(10 * id + k));
    project.stopRadarAcquisition();
    VoltmereNET::SystemDiagnostic* window = newestWindow();
    ASSERT_NE(window, nullptr);

    project.showRadarDiagnostic(true);
    project.getAcquisitionStatus();
    ASSERT_EQ(window->sweeps().size(), 3u);
    for (int id : {1, 2, 3}) {
        const auto& sweep = window->sweeps()[static_cast<std::size_t>(id - 1)];
        EXPECT_EQ(sweep.channel, id);
        // The last count queued, 4 x 2 = 8: the window gets the wheel count itself and not the
        // number of steps.
        EXPECT_EQ(sweep.wheelStep, 8);
        std::vector<int16_t> expected = trace(10 * id + 2);
        expected.insert(expected.begin(), 0);  // one-based
        EXPECT_EQ(sweep.samples, expected);
    }
    project.showRadarDiagnostic(false);
    project.getAcquisitionStatus();
    // Hiding the window ends the traces, so the three from the first query remain the only ones,
    // while the flags arrive a second time.
    EXPECT_EQ(window->sweeps().size(), 3u);
    EXPECT_EQ(window->errors().size(), 2u) << "the flags on every call";
}

TEST(ProjectAcquisition, SweepDensitiesPerArray)
{
    TempFolder folder;
    // At 0.01 m there are 100 steps per metre, and the density is channels x 100 / stack + 1. Two
    // channels with stack 1 give 201, three give 301, and four with stack 2 give 201 again. A
    // stack or step of 0 can't be divided by and gives 0.
    const struct {
        std::vector<ArraySpec> arrays;
        double step;
        std::vector<int> densities;
    } table[] = {
        {{{500, 2, 1}, {800, 3, 1}, {200, 4, 2}}, 0.01, {201, 301, 201}},
        {{{500, 16, 1}}, 0.01, {1601}},
        {{{500, 2, 0}}, 0.01, {0}},   // no stack: no measured sweeps
        {{{500, 2, 1}}, 0.0, {0}},    // no step either
    };
    FakeRadarScope radars;
    for (const auto& row : table) {
        // Densities come from the configuration alone: the project has no folder and is neither
        // programmed nor started.
        ProjectAcquisition project;
        project.setRadarConfiguration(makeConfiguration(folder.path() + "/c", row.arrays, row.step));
        std::vector<int> densities;
        for (const auto& entry : project.sweepDensities())
            densities.push_back(entry.second);
        EXPECT_EQ(densities, row.densities);
    }
}

TEST(ProjectAcquisition, SwathProgressReachesTheLimitPerChannel)
{
    // 3 channels every 2 steps of 0.01 m: 100000 sweeps of one channel at
    // 2000 m, long before 1540000 of the array (151 per metre).
    Survey survey({{500, 3, 2}});
    ProjectAcquisition& project = *survey.project;
    EXPECT_EQ(project.getCurrentProgress(), 0) << "nothing runs";
    ASSERT_TRUE(survey.programAndStart());
    EXPECT_EQ(project.getCurrentProgress(), 0) << "nothing recorded yet";
    EXPECT_EQ(project.getTotalProgress(), 0);

    // Percentages are cut, not rounded: 799960 counts are 1999.9 m or 99995 sweeps, which is still
    // 99. The last row, 2200 m, shows that the value goes past 100 instead of stopping there. Rows
    // must ascend because advanceTo can't go back.
    const struct {
        uint32_t counts;  // 4 per step of 0.01 m
        int current;
    } table[] = {{0, 0}, {4000, 0}, {799960, 99}, {800000, 100}, {880000, 110}};
    for (const auto& row : table) {
        survey.advanceTo(row.counts);
        EXPECT_EQ(project.getCurrentProgress(), row.current) << row.counts;
    }
    // Integer arithmetic as well: 332200 values of the running swath against a project limit of
    // 7000000 make 4 percent.
    EXPECT_EQ(project.getTotalProgress(), 151 * 2200 * 100 / 7000000);
    project.stopRadarAcquisition();
    EXPECT_EQ(project.getCurrentProgress(), 0);
}

TEST(ProjectAcquisition, SwathProgressReachesTheLimitOfAllArrays)
{
    // 16 channels every step: 1601 sweeps per metre reach 1540000 at 962 m,
    // before one channel's 100000 (1000 m).
    Survey survey({{500, 16, 1}});
    ProjectAcquisition& project = *survey.project;
    ASSERT_TRUE(survey.programAndStart());
    // 1601 x 961.5 is about 1539361 of 1540000, just short of the limit. One channel alone would
    // stand at 96 percent, so 99 shows that the higher of the two shares counts.
    survey.advanceTo(384600);  // 961.5 m
    EXPECT_EQ(project.getCurrentProgress(), 99);
    survey.advanceTo(385000);  // 962.5 m
    EXPECT_EQ(project.getCurrentProgress(), 100);

    // 1601 x 962.5 = 1540962 values of the running swath, and recorded ones
    // making up half the project size.
    EXPECT_EQ(project.getTotalProgress(), 22);
    auto track = Track::New(1, Track::GPS, Track::Push, -1);
    // Recorded and running values add up to exactly 3500000, half of the project limit, so a
    // single value lost on either side would give 49.
    track->addSwath(swathOf(3500000 - 1540962));
    project.trackManager()->addTrack(track);
    EXPECT_EQ(project.getTotalProgress(), 50);
}

// Nothing is programmed or started here, so the total comes purely from the recorded swaths of
// both tracks.
TEST(ProjectAcquisition, ProjectProgressOfRecordedSwaths)
{
    FakeRadarScope radars;
    ProjectAcquisition project;
    auto first = Track::New(1, Track::Transversal, Track::Push, -1);
    first->addSwath(swathOf(2000000));
    first->addSwath(swathOf(1000000));
    auto second = Track::New(2, Track::Longitudinal, Track::Push, 0);
    second->addSwath(swathOf(499999));
    project.trackManager()->addTrack(first);
    project.trackManager()->addTrack(second);
    // 3499999 values are 49.99 percent, cut to 49. The single value added next tips it to 50, and
    // it counts although its track was already in the manager.
    EXPECT_EQ(project.getTotalProgress(), 49);
    second->addSwath(swathOf(1));
    EXPECT_EQ(project.getTotalProgress(), 50);
}

TEST(ProjectAcquisition, ProgressWithoutStackOrChannelOneIsGuarded)
{
    {
        Survey survey({{500, 2, 0}});
        ASSERT_TRUE(survey.programAndStart());
        // 400000 counts are 1000 m, far enough for a visible percentage; with a stack of 0 there
        // are no sweeps to count, and both values must stay 0 without a division by zero.
        survey.advanceTo(400000);
        EXPECT_EQ(survey.project->getCurrentProgress(), 0);
        EXPECT_EQ(survey.project->getTotalProgress(), 0);
    }
    {
        // Channels 2 and 3: the first channel's stack stands in for
        // channel 1's; 1000 m are 50000 sweeps of one channel.
        Survey survey({{500, 3, 2}}, 0.01, true);
        ASSERT_TRUE(survey.programAndStart());
        // The sweeps have to go to channel 2, since channel 1 is no longer in the configuration.
        survey.advanceTo(400000, 2);
        EXPECT_EQ(survey.project->getCurrentProgress(), 50);
    }
}

TEST(ProjectAcquisition, ErasingKeepsWhatTheEngineKeeps)
{
    Survey survey({{500, 1, 1}});
    ProjectAcquisition& project = *survey.project;
    // The targets are shared by the whole process, so whatever an earlier test left there is
    // dropped before any are counted.
    TargetManager::reset();
    ASSERT_EQ(TargetManager::project(), &project);
    ASSERT_TRUE(survey.programAndStart());
    // Stopping and starting again leaves swath 1 finished and swath 2 running, the two cases that
    // eraseTrack must tell apart. Track 7, added below, is known to the track manager but not to
    // the engine.
    project.stopRadarAcquisition();
    ASSERT_TRUE(project.startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000));
    for (int id : {1, 2, 7})
        project.trackManager()->addTrack(Track::New(id, Track::GPS, Track::Push, -1));

    auto markerOn = [](int swath, double t) {
        Marker m(PropagationVelocity(1e8));
        m.setCoords(t, 0.0, 1.0);
        m.setSwath(swath);
        return m;
    };
    auto* pipe = new TargetPipe;
    // This target spans both swaths, so it must outlive the erasing of swath 1 with one marker
    // left. The other two targets each lie on a single swath and go with it.
    pipe->addMarkers({markerOn(1, 1.0), markerOn(2, 2.0)});
    TargetManager::addTarget(pipe);
    auto* onFirst = new TargetPipe;
    onFirst->addMarkers({markerOn(1, 3.0)});
    TargetManager::addTarget(onFirst);
    // The id is copied now because the target disappears with its last marker, and the pointer
    // must not be used after that.
    const uint32_t onFirstId = onFirst->id();
    auto* onSeventh = new TargetPipe;
    onSeventh->addMarkers({markerOn(7, 3.0)});
    TargetManager::addTarget(onSeventh);

    // Swath 2 is being recorded: the engine keeps it, and so do we.
    EXPECT_FALSE(project.eraseTrack(2));
    EXPECT_EQ(pipe->markers().size(), 2u);
    EXPECT_TRUE(project.trackManager()->track(2));

    EXPECT_TRUE(project.eraseTrack(1));
    EXPECT_EQ(pipe->markers().size(), 1u);
    EXPECT_EQ(TargetManager::target(onFirstId), nullptr) << "left without markers";
    EXPECT_FALSE(project.trackManager()->track(1));
    EXPECT_FALSE(std::filesystem::exists(survey.folder.path() + "/Data/swath_1.gsw"));

    // A track the engine never had goes with its markers.
    EXPECT_FALSE(project.eraseTrack(7));
    EXPECT_FALSE(project.trackManager()->track(7));
    // Just the first target is left, with its marker on swath 2.
    EXPECT_EQ(TargetManager::targets().size(), 1u);
    project.stopRadarAcquisition();
    TargetManager::reset();
}

TEST(ProjectAcquisition, PositioningStateFromThePortAndTheReceiver)
{
    Survey survey({{500, 1, 1}});
    ProjectAcquisition& project = *survey.project;
    ProjectAcquisition::AcquisitionStatus status = project.getAcquisitionStatus();
    EXPECT_EQ(status.positioningType, 0);

    project.setPositioningSystem(AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::GPS));
    // The port belongs to a process-wide manager, so it is closed first in case an earlier test
    // left it open.
    SerialDeviceManager::getInstance()->disconnectSerialPort();
    status = project.getAcquisitionStatus();
    EXPECT_EQ(status.positioningType, 1);
    // A GPS is set but its port is closed, which is state 2; the type is already reported as 1.
    EXPECT_EQ(status.positioningStatus, 2);
    EXPECT_FALSE(status.positioningValid);

    Pty pty;
    ASSERT_TRUE(SerialDeviceManager::getInstance()->connectSerialPort(pty.path(), 9600, 8, 0, 1, 0, false));
    // The sentence is sent again on each try, since one written before the port is being read
    // could go unnoticed. The lambda writes to the outer status, so the checks after the wait see
    // the state that ended it.
    ASSERT_TRUE(waitFor([&] {
        pty.writeLine(gga(45.0, 9.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        status = project.getAcquisitionStatus();
        return status.positioningStatus == 0;
    })) << status.positioningStatus;
    EXPECT_TRUE(status.positioningValid);
    // Closed while the pseudo terminal still exists, and so that the next test finds no open port.
    SerialDeviceManager::getInstance()->disconnectSerialPort();
}

namespace {

// Replaces stop() without calling the base class, so the end of programming is noted for the test
// and the base's own handling does not run.
class ProgrammingDialog : public RadarProgrammingDialog {
public:
    using RadarProgrammingDialog::RadarProgrammingDialog;
    void stop() override
    {
        stopped = true;
        // The task's result is copied here, so the test needs no access to the protected task.
        failed = _task && _task->failed;
    }
    bool stopped = false;
    // Starts as true, so the successful run has to clear it through stop().
    bool failed = true;
};

}  // namespace

TEST(ProjectAcquisition, TheProgrammingDialogRelaysTheEnginesCallbacks)
{
    EXPECT_FALSE(programRadar(nullptr));
    // Both outcomes go through the same steps and differ in the last text, the final state and the
    // project's error.
    for (bool fail : {false, true}) {
        Survey survey({{500, 1, 1}});
        survey.radar->failProgramming = fail;
        ProgrammingDialog dialog(survey.project.get(), nullptr);
        // The spies are attached before start(), as signals sent earlier would not be recorded.
        QSignalSpy progress(&dialog, &RadarProgrammingDialog::progressChanged);
        QSignalSpy texts(&dialog, &RadarProgrammingDialog::textChanged);
        QSignalSpy states(&dialog, &RadarProgrammingDialog::statusChanged);
        dialog.start();
        // qWaitFor keeps the event loop running while it waits, so queued signals and timers of
        // the dialog can be delivered; a plain sleep would hold them up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.stopped; }, 10000));
        EXPECT_EQ(dialog.failed, fail);
        ASSERT_EQ(progress.count(), 1);
        EXPECT_EQ(progress.at(0).at(0).toInt(), 50);
        QStringList shown;
        for (const auto& call : texts)
            shown << call.at(0).toString();
        EXPECT_EQ(shown, (QStringList{"Programming unit 1", "Unit 1", fail ? "Radar not ready" : "Radar ready"}));
        ASSERT_EQ(states.count(), 1);
        EXPECT_EQ(states.at(0).at(0).toInt(),
                  fail ? RadarProgrammingDialog::Failed : RadarProgrammingDialog::Succeeded);
        // The dialog shows the general "Radar not ready", while the precise reason stays with the
        // project.
        EXPECT_EQ(survey.project->errorMessage(), fail ? "Unit 1 did not answer" : "");
    }
}
