// The acquisition interface over the radar link, against a simulated
// acquisition unit on 127.0.0.1.

#include "TestRadar.h"

#include <AppSteward/AcquisitionInterface.h>

#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace AppStewardTest;
using DataManager::RawData;

namespace {

// The scene counts 0.0025 m per wheel count: four counts per 0.01 m step.
const double metresPerCount = 0.0025;

}  // namespace

TEST(RadarLink, ProgramsAcquiresAndRecordsWhatTheSimulatedUnitSent)
{
    GPRSim::UnitSettings settings;
    settings.generation = 2;
    settings.port = 0;
    settings.windowNs = 40.0;  // the fixture's channel range
    settings.traceRate = 200.0;
    GPRSim::SimulatedUnit unit(settings);

    auto configuration = loadLine3();
    ASSERT_TRUE(configuration);
    RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", unit.port());
    TempFolder folder;

    AppSteward::AcquisitionInterface acquisition(AppSteward::RadarDriver::createRadarLink(0));
    acquisition.setRadarConfiguration(configuration);
    ASSERT_TRUE(acquisition.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(acquisition.system_testEthernetConnection()) << acquisition.getLastError();
    ASSERT_TRUE(acquisition.system_initRadar(nullptr, nullptr, nullptr)) << acquisition.getLastError();
    ASSERT_TRUE(acquisition.system_startAcquisition(false, 1000)) << acquisition.getLastError();
    // The start goes out without waiting for an answer: give the unit time to take it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!unit.isAcquiring() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(unit.isAcquiring());
    EXPECT_TRUE(unit.isWheelTriggered());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(acquisition.system_stopAcquisition()) << acquisition.getLastError();
    const auto stopLimit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (unit.isAcquiring() && std::chrono::steady_clock::now() < stopLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(unit.isAcquiring());

    // Every trace the unit sent, in order, each 4 wheel counts (one encoder
    // step) after the one before; only the last ones, still in flight when
    // the radar stopped listening, may be missing (on a loaded machine up to
    // a quarter of a second's worth).
    const int sentPerChannel = static_cast<int>(unit.tracesSent() / 3);
    ASSERT_GT(sentPerChannel, 300);
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* c = acquisition.getChannel(id);
        c->updateInfo(RawData);
        EXPECT_LE(c->sweepCount(), sentPerChannel);
        EXPECT_GE(c->sweepCount(), sentPerChannel - static_cast<int>(settings.traceRate / 4)) << "channel " << id;
        c->setPageSize(c->sweepCount());
        ASSERT_TRUE(c->updateData(RawData, c->tMin(), c->tMax()));
        const AppSteward::ChannelData::Grid& page = *c->data();
        ASSERT_EQ(page.secondSize(), c->sweepCount());
        for (int j = 0; j < page.secondSize(); ++j) {
            const uint32_t wheel = 4u * static_cast<uint32_t>(j);
            ASSERT_NEAR(page.cellAt(0, j).position.x, wheel * metresPerCount, 1e-4) << "sweep " << j;
            std::vector<int16_t> expected = unit.scene().trace(id - 1, wheel, 256);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(page.cellAt(i, j).value, expected[i]) << "channel " << id << " sweep " << j << " sample " << i;
        }
    }

    // The scene's reflectors (it repeats every period) show in the alarm map;
    // where two hyperbolas cross near an apex its place moves a little.
    ASSERT_TRUE(acquisition.processing_updateAlarmMap());
    std::vector<AppSteward::AlarmPoint> points = acquisition.getAlarmMap()->getPoints();
    acquisition.getChannel(1)->updateInfo(RawData);
    const double travelled = acquisition.getChannel(1)->tMax();
    for (const GPRSim::SyntheticScene::Target& target : unit.scene().targets()) {
        for (double x = GPRSim::SyntheticScene::crossing(target, 1); x < travelled - 0.5; x += unit.scene().period()) {
            bool found = false;
            for (const AppSteward::AlarmPoint& p : points)
                if (std::fabs(p.along - x) < 0.3) found = true;
            std::string listed;
            for (const AppSteward::AlarmPoint& p : points)
                listed += " (" + std::to_string(p.along) + ", " + std::to_string(p.depth) + ")";
            EXPECT_TRUE(found) << "reflector at " << x << " m of " << travelled << " m; found" << listed;
        }
    }

    AppSteward::RadarStatus status = acquisition.system_getRadarStatus();
    EXPECT_NEAR(status.battery, 614 * 20.0 / 1024.0, 0.05);
    ASSERT_EQ(status.acus.size(), 1u);
    EXPECT_TRUE(status.acus.begin()->second);

    // What the survey's "Data" folder holds reads back the same in review.
    AppSteward::ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false));
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* live = acquisition.getChannel(id);
        AppSteward::ChannelData* reviewed = review.getChannel(id);
        reviewed->updateInfo(RawData);
        ASSERT_EQ(reviewed->sweepCount(), live->sweepCount());
        reviewed->setPageSize(reviewed->sweepCount());
        ASSERT_TRUE(reviewed->updateData(RawData, reviewed->tMin(), reviewed->tMax()));
        ASSERT_EQ(reviewed->data()->elementCount(), live->data()->elementCount());
        for (std::size_t n = 0; n < live->data()->elementCount(); ++n) {
            ASSERT_EQ(reviewed->data()->elements()[n].value, live->data()->elements()[n].value);
            ASSERT_EQ(reviewed->data()->elements()[n].position, live->data()->elements()[n].position);
        }
    }
}

TEST(RadarLink, ASilentUnitFailsTheConnectionTestAndTheProgramming)
{
    GPRSim::UnitSettings settings;
    settings.port = 0;
    settings.faults.silent = true;
    GPRSim::SimulatedUnit unit(settings);
    auto configuration = loadLine3();
    ASSERT_TRUE(configuration);
    RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", unit.port());
    TempFolder folder;

    AppSteward::AcquisitionInterface acquisition(AppSteward::RadarDriver::createRadarLink(0));
    acquisition.setRadarConfiguration(configuration);
    ASSERT_TRUE(acquisition.processing_init(folder.wide(), L"Survey", "Data"));
    EXPECT_FALSE(acquisition.system_testEthernetConnection());
    EXPECT_FALSE(acquisition.system_initRadar(nullptr, nullptr, nullptr));
    EXPECT_FALSE(acquisition.getLastError().empty());
    EXPECT_FALSE(acquisition.system_startAcquisition(false, 1000));
    EXPECT_TRUE(acquisition.processing_getSavedSwathIDs().empty());
    AppSteward::RadarStatus status = acquisition.system_getRadarStatus();
    ASSERT_EQ(status.acus.size(), 1u);
    EXPECT_FALSE(status.acus.begin()->second);
}

// A disk that takes 50 ms for each pass of the swath writer, and the GUI
// side rebuilding the tomography in a loop, for 30 s at the simulated
// unit's normal rate: no sweep is lost on the way in or to the file, and
// rebuilds finish while the writer is stuck on the disk. The engine keeps
// about one chunk of samples in memory: the rebuilds read the others back
// from the file as the writer hands them over, and what they read is what
// the file holds.
TEST(RadarLink, ASlowDiskAndALoopingRebuildLoseNoSweep)
{
    GPRSim::UnitSettings settings;
    settings.generation = 2;
    settings.port = 0;
    settings.windowNs = 40.0;
    GPRSim::SimulatedUnit unit(settings);

    auto configuration = loadLine3();
    ASSERT_TRUE(configuration);
    RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", unit.port());
    TempFolder folder;

    std::atomic<bool> writerOnDisk{false};
    std::atomic<int> writerPasses{0};
    AppSteward::AcquisitionInterface acquisition(AppSteward::RadarDriver::createRadarLink(0));
    acquisition.setSwathWriteHook([&] {
        writerOnDisk = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++writerPasses;
        writerOnDisk = false;
    });
    acquisition.setSampleCacheSize(128 << 10);
    acquisition.setRadarConfiguration(configuration);
    ASSERT_TRUE(acquisition.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(acquisition.system_initRadar(nullptr, nullptr, nullptr)) << acquisition.getLastError();
    ASSERT_TRUE(acquisition.system_startAcquisition(false, 1000)) << acquisition.getLastError();

    int rebuilds = 0, rebuildsDuringWrites = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        const int passes = writerPasses;
        const bool before = writerOnDisk;
        acquisition.processing_updateTomographyData(1, RawData, 0.f, 0.5f, true, false);
        ++rebuilds;
        // Begun and ended within one pass of the disk.
        if (before && writerOnDisk && writerPasses == passes) ++rebuildsDuringWrites;
    }
    ASSERT_TRUE(acquisition.system_stopAcquisition()) << acquisition.getLastError();
    EXPECT_GT(rebuilds, 0);
    EXPECT_GT(rebuildsDuringWrites, 0) << "of " << rebuilds << " rebuilds, none ended while the writer was on the disk";

    // Every trace the unit sent is recorded in order without a gap (the
    // positions run on four counts a sweep), apart from the last ones, in
    // flight when the radar stopped listening (on a loaded machine up to
    // half a second's worth); the file holds them all.
    const int sentPerChannel = static_cast<int>(unit.tracesSent() / 3);
    ASSERT_GT(sentPerChannel, 3000);
    AppSteward::ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false)) << review.getLastError();
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* live = acquisition.getChannel(id);
        live->updateInfo(RawData);
        EXPECT_LE(live->sweepCount(), sentPerChannel);
        EXPECT_GE(live->sweepCount(), sentPerChannel - static_cast<int>(settings.traceRate / 2)) << "channel " << id;
        live->setPageSize(live->sweepCount());
        ASSERT_TRUE(live->updateData(RawData, live->tMin(), live->tMax()));
        for (int j = 0; j < live->data()->secondSize(); ++j)
            ASSERT_NEAR(live->data()->cellAt(0, j).position.x, 4.0 * j * metresPerCount, 1e-4) << "sweep " << j;
        AppSteward::ChannelData* reviewed = review.getChannel(id);
        reviewed->updateInfo(RawData);
        EXPECT_EQ(reviewed->sweepCount(), live->sweepCount()) << "channel " << id;
        reviewed->setPageSize(reviewed->sweepCount());
        ASSERT_TRUE(reviewed->updateData(RawData, reviewed->tMin(), reviewed->tMax()));
        ASSERT_EQ(reviewed->data()->elementCount(), live->data()->elementCount());
        for (std::size_t n = 0; n < live->data()->elementCount(); n += 7)
            ASSERT_EQ(live->data()->elements()[n].value, reviewed->data()->elements()[n].value) << "cell " << n;
    }
    EXPECT_EQ(acquisition.getLastError(), "");
}
