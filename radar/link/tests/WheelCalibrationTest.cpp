// Wheel calibration: the travel between two counter readings, and whole
// calibrations with a simulated cart pushed over a known number of counts.

#include "SimulatedRadar.h"
#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/GPRSystem.h>
#include <RadarLink/WheelCalibrationThread.h>
#include <RadarLink/WheelCalibrator.h>

#include <gtest/gtest.h>

namespace {

using LinkTest::SimulatedSystem;
using LinkTest::eventually;

TEST(WheelTravel, ShorterWayRoundTheCounter)
{
    struct Case {
        uint16_t first, last;
        unsigned int counts;
    };
    const Case cases[] = {
        {0, 8, 8},          // forward
        {0, 65532, 4},      // backward across 0
        {65534, 2, 4},      // forward across the wrap
        {100, 100, 0},      // standing
        {0, 32768, 32768},  // half way round: either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPR::WheelCalibrationThread::travelCounts(c.first, c.last), c.counts) << c.first << " -> " << c.last;
}

TEST(WheelCalibration, PushedOverAKnownTravel)
{
    struct Case {
        int32_t countsPerTrace;
        uint32_t total;
        uint32_t wheelStart;
        int steps;
        int progress;
    };
    const Case cases[] = {
        {40, 8000, 0, 2000, 66},
        // Pulled back across the counter's wrap.
        {-40, 6000, 2, 1500, 50},
    };
    for (const Case& c : cases) {
        GPRSim::UnitSettings settings;
        settings.traceRate = 400;
        settings.pushCountsPerTrace = c.countsPerTrace;
        settings.pushCounts = c.total;
        settings.wheelStart = c.wheelStart;
        SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
        GPR::GPRSystem& system = sim.system();
        ASSERT_TRUE(sim.configure());
        EXPECT_EQ(system.wheelCalibrationProgress(), 0);
        EXPECT_EQ(system.computeEncoderWheelStep(10.f), -1.f);

        ASSERT_TRUE(system.startWheelCalibration()) << system.getLastError();
        EXPECT_TRUE(sim.unit(1).isAcquiring());
        EXPECT_FALSE(sim.unit(1).isWheelTriggered());
        // The cart stops after its travel, so the count settles there.
        const float step = 10.f / static_cast<float>(c.steps);
        EXPECT_TRUE(eventually([&] { return system.computeEncoderWheelStep(10.f) == step; }, 30.0))
            << system.computeEncoderWheelStep(10.f);
        EXPECT_EQ(system.wheelCalibrationProgress(), c.progress);

        EXPECT_TRUE(system.stopWheelCalibration());
        EXPECT_EQ(system.wheelCalibrationProgress(), 0);
        EXPECT_EQ(system.computeEncoderWheelStep(10.f), step);
        EXPECT_TRUE(eventually([&] { return !sim.unit(1).isAcquiring(); }));
        // Stopping again keeps the count.
        EXPECT_TRUE(system.stopWheelCalibration());
        EXPECT_EQ(system.computeEncoderWheelStep(10.f), step);
        // A new configuration forgets it.
        ASSERT_TRUE(system.setRadarConfiguration(sim.configuration()));
        EXPECT_EQ(system.computeEncoderWheelStep(10.f), -1.f);
    }
}

TEST(WheelCalibration, CalibratorRefusals)
{
    LinkTest::SimulatedRadar sim(LinkTest::loadFixture("single.xml"));
    GPR::WheelCalibrator calibrator(&sim.radar());
    EXPECT_FALSE(calibrator.start(3000));
    EXPECT_EQ(calibrator.lastError(), "GPR System UDP connection not opened");
    EXPECT_FALSE(calibrator.isRunning());

    ASSERT_TRUE(sim.connectAndConfigure());
    ASSERT_TRUE(calibrator.start(3000)) << calibrator.lastError();
    EXPECT_TRUE(calibrator.isRunning());
    EXPECT_FALSE(calibrator.start(3000));
    EXPECT_EQ(calibrator.lastError(), "Wheel calibration already running");
    EXPECT_TRUE(calibrator.stop());
    EXPECT_FALSE(calibrator.isRunning());
    EXPECT_FALSE(sim.radar().isRunning());
    // The cart stood: no step, so no wheel step either.
    EXPECT_EQ(calibrator.steps(), 0);
}

TEST(WheelCalibration, GPRSystemWithoutConfiguration)
{
    GPR::GPRSystem system;
    EXPECT_FALSE(system.stopWheelCalibration());
    EXPECT_EQ(system.wheelCalibrationProgress(), 0);
    EXPECT_EQ(system.computeEncoderWheelStep(10.f), -1.f);
}

}  // namespace
