// Failures the radar system does not foresee: an exception injected through
// the test unit into each thread and operation leaves the process running,
// says in the last error what failed and wakes a waiting consumer. Also the
// hand-off of the newest sweep while the receiver runs, and the stop that
// ends a wheel calibration whose start was refused.

#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/GPRSystem.h>
#include <RadarLink/GPRTestUnit.h>
#include <RadarLink/PPS.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

using LinkTest::SimulatedSystem;
using LinkTest::eventually;

GPRSim::UnitSettings atRate(double tracesPerSecond)
{
    GPRSim::UnitSettings settings;
    settings.traceRate = tracesPerSecond;
    return settings;
}

TEST(FailureGuard, AnInjectedExceptionBecomesTheOperationsFailure)
{
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    std::vector<float> phases;
    std::vector<int> codes;
    struct Case {
        const char* operation;
        // True when the call gave the operation's failure result.
        std::function<bool()> failed;
    };
    const Case cases[] = {
        {"startAcquisition", [&] { return !system.startAcquisition(1000); }},
        {"startContinuousMode", [&] { return !system.startContinuousMode(1000, 0); }},
        {"setRadarConfiguration", [&] { return !system.setRadarConfiguration(sim.configuration()); }},
        {"configure", [&] { return !system.configure(); }},
        {"calibration", [&] { return system.calibration(phases, codes) < 0; }},
        {"getSweep", [&] { return system.getSweep(false) == nullptr; }},
        {"clearBuffers", [&] { return !system.clearBuffers(); }},
        {"status", [&] { return system.status().acus.empty(); }},
        {"getVersion", [&] { return system.getVersion().empty(); }},
        {"startWheelCalibration", [&] { return !system.startWheelCalibration(); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(GPRTest::GPRTestUnit::testInjectException(&system, c.operation));
        EXPECT_TRUE(c.failed()) << c.operation;
        EXPECT_EQ(system.getLastError(), std::string(c.operation) + ": injected fault at " + c.operation);
        // Once only: the system works on.
        EXPECT_FALSE(c.failed()) << c.operation << ": " << system.getLastError();
        system.stopWheelCalibration();
        system.stopAcquisition();
    }
    // An operation that answers nothing survives as well.
    ASSERT_TRUE(GPRTest::GPRTestUnit::testInjectException(&system, "updateStatus"));
    system.updateStatus();
    EXPECT_EQ(system.getLastError(), "updateStatus: injected fault at updateStatus");
}

TEST(FailureGuard, AFailingReceiverWakesTheConsumerAndSaysWhy)
{
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {atRate(20)});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startAcquisition(5000)) << system.getLastError();
    // Drain until the consumer waits on an empty buffer.
    std::promise<void> waiting;
    std::atomic<bool> woken{false};
    std::thread consumer([&] {
        std::unique_ptr<GPR::Sweep> first(system.getSweep(true));
        waiting.set_value();
        for (;;) {
            std::unique_ptr<GPR::Sweep> sweep(system.getSweep(true));
            if (!sweep)
                break;
        }
        woken = true;
    });
    waiting.get_future().wait();
    ASSERT_TRUE(GPRTest::GPRTestUnit::testInjectException(&system, "receiver"));
    // Long before the five-second receive time-out.
    EXPECT_TRUE(eventually([&] { return woken.load(); }, 2.0));
    if (!woken) {
        system.stopAcquisition();
    }
    consumer.join();
    EXPECT_TRUE(system.timedOut());
    EXPECT_EQ(system.getLastError(), "GPR data receive failed: injected fault at receiver");
    EXPECT_TRUE(system.stopAcquisition());
    // A new start has a new receiver.
    ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
    std::unique_ptr<GPR::Sweep> sweep(system.getSweep(true));
    EXPECT_TRUE(sweep);
    EXPECT_TRUE(system.stopAcquisition());
}

TEST(FailureGuard, AFailingWheelCalibrationEndsAndStopsTheUnits)
{
    GPRSim::UnitSettings settings = atRate(100);
    settings.pushCountsPerTrace = 4;
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startWheelCalibration()) << system.getLastError();
    ASSERT_TRUE(eventually([&] { return system.computeEncoderWheelStep(1.f) > 0.f; }));
    ASSERT_TRUE(GPRTest::GPRTestUnit::testInjectException(&system, "wheel calibration"));
    // Once the thread has ended, a start no longer meets a running wheel
    // calibration, only the acquisition it left running.
    EXPECT_TRUE(eventually([&] {
        return !system.startAcquisition(1000) && system.getLastError() == "GPR System already running";
    }, 5.0)) << system.getLastError();
    EXPECT_TRUE(system.stopWheelCalibration());
    EXPECT_EQ(system.getLastError(), "WheelCalibrationThread failed: injected fault at wheel calibration");
    EXPECT_TRUE(eventually([&] { return !sim.unit(1).isAcquiring(); }));
}

TEST(FailureGuard, ARefusedWheelCalibrationStartIsStillStopped)
{
    GPRSim::UnitSettings settings;
    settings.faults.refuse = {"TX START"};
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    const std::size_t before = sim.unit(1).commands().size();
    EXPECT_FALSE(system.startWheelCalibration());
    const std::vector<std::string> sent = sim.unit(1).commands();
    std::vector<std::string> after(sent.begin() + static_cast<long>(before), sent.end());
    auto start = std::find(after.begin(), after.end(), "TX START");
    ASSERT_NE(start, after.end());
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> now = sim.unit(1).commands();
        const auto refused = std::find(now.begin() + static_cast<long>(before), now.end(), "TX START");
        return std::find_if(refused, now.end(), [](const std::string& c) { return c.compare(0, 7, "TX STOP") == 0; }) !=
               now.end();
    })) << "no stop after the refused start";
    EXPECT_FALSE(system.isRunning());
}

TEST(SweepHandOff, NewestSweepIsAlwaysWholeWhileTheReceiverRuns)
{
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {atRate(1000)});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
    std::atomic<bool> stop{false}, done{false};
    std::thread consumer([&] {
        while (!stop)
            delete system.getSweep(true);
        done = true;
    });
    int whole = 0, broken = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        const GPR::Sweep* newest = system.getSweep(false);
        ASSERT_NE(newest, nullptr);
        if (newest->samples.empty())
            continue;
        const bool ok = static_cast<int>(newest->samples.size()) == newest->sampleCount &&
                        newest->channel == newest->header.channel && newest->port == sim.unit(1).port();
        ok ? ++whole : ++broken;
    }
    stop = true;
    EXPECT_TRUE(system.stopAcquisition());
    // A wake-up given before the consumer waits is not kept.
    while (!done) {
        system.clearBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    consumer.join();
    EXPECT_GT(whole, 0);
    EXPECT_EQ(broken, 0);
}

}  // namespace

// The synchronisation thread, started by the PPS connection the simulated
// unit offers, ends on an injected exception: the process lives, the
// periodic readings stop, the PPS's last error says why, and a reading
// asked for still works.
TEST(FailureGuard, AFailingSynchronizationThreadEndsAndSaysWhy)
{
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
    GPR::GPRSystem& system = sim.system();
    auto* pps = dynamic_cast<GPR::PPS*>(system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_PPS));
    ASSERT_NE(pps, nullptr);
    pps->enable(20);
    ASSERT_TRUE(sim.configure()) << system.getLastError();
    ASSERT_TRUE(pps->isConnected());
    const auto readings = [&] {
        const std::vector<std::string> commands = sim.unit(1).commands();
        return std::count_if(commands.begin(), commands.end(),
                             [](const std::string& c) { return c.compare(0, 11, "TX TIMESYNC") == 0; });
    };
    const auto first = readings();
    ASSERT_TRUE(eventually([&] { return readings() >= first + 3; })) << "readings every 20 ms";
    EXPECT_EQ(pps->getLastError(), "");

    ASSERT_TRUE(GPRTest::GPRTestUnit::testInjectException(&system, "synchronization"));
    ASSERT_TRUE(eventually([&] { return !pps->getLastError().empty(); }));
    EXPECT_EQ(pps->getLastError(), "Synchronization failed: injected fault at synchronization");
    const auto ended = readings();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(readings(), ended) << "no readings after the thread ended";
    EXPECT_GT(pps->timeSync(), 0);
}
