// The radar system interface against simulated units on loopback: a whole
// acquisition as a host runs it, the status record, the sweep helpers and
// the channel calibration.

#include <RadarLink/GPRSystem.h>

#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/DeviceCalibrator.h>
#include <RadarLink/SocketHelpers.h>

#include <TestSupport/NoPingNamespace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using LinkTest::SimulatedSystem;
using LinkTest::StepLog;
using LinkTest::eventually;

// What a consumer thread took out of the system.
struct Received {
    std::vector<std::unique_ptr<GPR::Sweep>> sweeps;
    std::vector<int> channels;
};

TEST(RadarSystem, AcquisitionFromProgrammingToDestruction)
{
    // The unit's normal rate; a limit per acquisition so that everything it
    // sent can be counted.
    const uint64_t traces = 300;
    GPRSim::UnitSettings settings;
    settings.traceRate = 200;
    settings.traceLimit = traces;
    settings.status = 0x21;
    settings.battery = 614;
    settings.wheelStart = 1000;
    // Outlives the system, which logs until it is gone.
    std::ostringstream log;
    // One second-generation unit, one antenna, channels 1 and 2 of 512
    // samples; 0.01 m per wheel step.
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    system.enableDebugLog(true, false, 2, &log);

    StepLog::reset();
    StepLog::attach(system);
    ASSERT_TRUE(system.configure());
    StepLog::detach(system);
    const std::vector<std::string> steps = StepLog::calls();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "begin 0 0 Configuring devices");
    EXPECT_EQ(steps[1], "progress 0 Configuring devices");
    EXPECT_EQ(steps[2], "progress 0 Configuring device #1 (1 of 1)");
    EXPECT_EQ(steps[steps.size() - 2], "progress 100 Devices configured");
    EXPECT_EQ(steps.back(), "end 0 Devices configured");
    EXPECT_TRUE(system.isConfigured());
    EXPECT_EQ(system.getLastError(), "");
    EXPECT_EQ(system.getVersion(), (std::map<int, std::string>{{1, "Type 2 Version FW 6.0 FPGA 2.13"}}));

    for (uint64_t run = 0; run < 2; ++run) {
        ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
        EXPECT_TRUE(system.isRunning());
        EXPECT_TRUE(sim.unit(1).isWheelTriggered());

        std::atomic<bool> stopping(false);
        std::atomic<std::size_t> count(0);
        Received received;
        // The first run takes one sweep at a time, the second all that is
        // queued at once: the same sweeps in the same order either way.
        std::thread consumer([&] {
            std::vector<std::unique_ptr<GPR::Sweep>> taken;
            for (;;) {
                taken.clear();
                if (run == 0) {
                    taken.emplace_back(system.getSweep(true));
                    if (!taken.back())
                        taken.clear();
                } else {
                    system.getSweeps(taken);
                }
                if (taken.empty()) {
                    if (stopping)
                        return;
                    continue;
                }
                for (std::unique_ptr<GPR::Sweep>& sweep : taken) {
                    received.channels.push_back(system.getChannelFromSweep(sweep.get()));
                    received.sweeps.push_back(std::move(sweep));
                    ++count;
                }
            }
        });
        std::vector<float> speeds;
        std::thread poller([&] {
            while (!stopping) {
                system.status();
                system.updateStatus();
                system.timedOut();
                const float speed = system.getCurrentSpeed();
                if (speed > 0.f)
                    speeds.push_back(speed);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        EXPECT_TRUE(eventually([&] { return count == 2 * traces; }, 60.0));
        stopping = true;
        poller.join();
        EXPECT_TRUE(system.stopAcquisition());
        consumer.join();
        EXPECT_FALSE(system.isRunning());

        // Every sweep the unit sent, in its order: channel 0 then 1 of each
        // trigger, sequence numbers without a gap, the wheel 4 counts
        // further at each trigger and continuing from the first run.
        ASSERT_EQ(received.sweeps.size(), 2 * traces);
        const uint16_t firstSequence = static_cast<uint16_t>(received.sweeps.front()->header.word0);
        for (std::size_t i = 0; i < received.sweeps.size(); ++i) {
            const GPR::Sweep& sweep = *received.sweeps[i];
            ASSERT_EQ(sweep.header.word0, static_cast<uint16_t>(firstSequence + i)) << "sweep " << i;
            ASSERT_EQ(received.channels[i], static_cast<int>(i % 2 + 1)) << "sweep " << i;
            const uint64_t trigger = run * traces + i / 2;
            ASSERT_EQ(sweep.header.wheelCount, static_cast<uint16_t>(1000 + 4 * trigger)) << "sweep " << i;
            ASSERT_EQ(sweep.samples.size(), 512u);
        }
        EXPECT_EQ(sim.unit(1).tracesSent(), 2 * traces * (run + 1));

        // One step (4 counts) of 0.01 m per trigger at 200 triggers a
        // second, timed by the unit's own clock.
        ASSERT_FALSE(speeds.empty());
        for (float speed : speeds)
            EXPECT_NEAR(speed, 2.0f, 0.02f);
        EXPECT_EQ(system.getCurrentSpeed(), 0.f);

        // The status as the sweeps told it.
        const GPR::GPRSystem::RadarStatus status = system.status();
        EXPECT_EQ(status.antennas, (std::map<int, int>{{1, 0x21}}));
        EXPECT_FLOAT_EQ(status.battery, 614.f * 20.f / 1024.f);
        // The stop left the newest copy empty.
        GPR::Sweep* newest = system.getSweep(false);
        ASSERT_NE(newest, nullptr);
        EXPECT_TRUE(newest->samples.empty());
    }

    // Stopped, the status comes from a query of the units.
    system.updateStatus();
    const GPR::GPRSystem::RadarStatus status = system.status();
    EXPECT_EQ(status.acus, (std::map<int, bool>{{1, true}}));
    EXPECT_EQ(status.antennas, (std::map<int, int>{{1, 0x21}}));
    EXPECT_FLOAT_EQ(status.battery, 614.f * 20.f / 1024.f);
    EXPECT_EQ(status.channels.size(), 2u);

    // Verbosity 2 writes milestones and errors, not command traffic.
    EXPECT_NE(log.str().find("NOT: START WHEEL TRIGGERED ACQUISITION"), std::string::npos);
    EXPECT_EQ(log.str().find("DEB: "), std::string::npos);
}

TEST(RadarSystem, HostThreadsAcrossANewConfiguration)
{
    // A consumer waits in getSweep(true) and a poller asks everything while
    // the configuration is replaced: the consumer leaves the old buffer and
    // takes the sweeps of the next acquisition from the new one.
    GPRSim::UnitSettings settings;
    settings.traceRate = 200;
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());

    std::atomic<bool> stopping(false);
    std::atomic<bool> consumerDone(false);
    std::atomic<int> sweeps(0);
    std::thread consumer([&] {
        while (!stopping) {
            std::unique_ptr<GPR::Sweep> sweep(system.getSweep(true));
            if (sweep)
                ++sweeps;
        }
        consumerDone = true;
    });
    std::thread poller([&] {
        while (!stopping) {
            system.status();
            system.updateStatus();
            system.getCurrentSpeed();
            system.getMaxSpeed();
            system.getBufferSize();
            system.isConfigured();
            system.getVersion();
            system.getExternalDevices();
            system.wheelCalibrationProgress();
            system.computeEncoderWheelStep(1.f);
            system.getLastError();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int round = 0; round < 2; ++round) {
        // Give the consumer time to wait in the buffer about to be replaced.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(system.setRadarConfiguration(sim.configuration()));
        ASSERT_TRUE(system.configure()) << system.getLastError();
        const int before = sweeps;
        ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
        EXPECT_TRUE(eventually([&] { return sweeps >= before + 50; }, 30.0)) << round;
        EXPECT_TRUE(system.stopAcquisition());
    }
    stopping = true;
    poller.join();
    // The consumer may wait for a sweep that no longer comes; a clear wakes
    // it (again, should it not have been waiting yet).
    while (!consumerDone) {
        system.clearBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    consumer.join();
}

TEST(RadarSystem, UnitAndChannelOfASweep)
{
    // Units 1 to 3 on ports 5001-5003 with channels 1-2, 3-4 and 5-6; the
    // connection is not needed.
    GPR::GPRSystem system;
    system.setLocalPort(0);
    ASSERT_TRUE(system.setRadarConfiguration(LinkTest::loadFixture("trio.xml")));
    struct Case {
        std::string host;
        int port;
        uint8_t channel;
        int unit, id;
    };
    const Case cases[] = {
        {"127.0.0.1", 5001, 0, 1, 1}, {"127.0.0.1", 5002, 1, 2, 4}, {"127.0.0.1", 5003, 1, 3, 6},
        // A channel index the unit does not have, a port or host of no unit.
        {"127.0.0.1", 5002, 2, 2, -1}, {"127.0.0.1", 5004, 0, -1, -1}, {"127.0.0.2", 5001, 0, -1, -1},
    };
    for (const Case& c : cases) {
        GPR::TraceHeader header;
        header.channel = c.channel;
        GPR::Sweep sweep(c.host, c.port, header, {});
        EXPECT_EQ(system.getACUFromSweep(&sweep), c.unit) << c.host << ":" << c.port;
        EXPECT_EQ(system.getChannelFromSweep(&sweep), c.id) << c.host << ":" << c.port << " #" << int(c.channel);
    }
    EXPECT_EQ(system.getACUFromSweep(nullptr), -1);
    EXPECT_EQ(system.getChannelFromSweep(nullptr), -1);
}

TEST(RadarSystem, StatusQueryOfUnitsThatFallSilent)
{
    // Stopped, the status comes from one query per unit (its "STOP"
    // record); a unit that does not answer is unreachable, its antennas get
    // status 0 with the error bit kept, and its battery reading does not
    // count.
    std::vector<GPRSim::UnitSettings> settings(3);
    const uint8_t statuses[] = {0x01, 0x08, 0x02};
    const uint16_t batteries[] = {9000, 8000, 8500};
    for (std::size_t k = 0; k < 3; ++k) {
        settings[k].status = statuses[k];
        settings[k].battery = batteries[k];
    }
    SimulatedSystem sim(LinkTest::loadFixture("trio.xml"), settings);
    GPR::GPRSystem& system = sim.system();

    struct Case {
        std::vector<int> silent;
        std::map<int, bool> acus;
        std::map<int, int> antennas;
        float battery;
    };
    const Case cases[] = {
        {{}, {{1, true}, {2, true}, {3, true}}, {{1, 1}, {2, 8}, {3, 2}}, 8000.f * 20.f / 1024.f},
        {{2}, {{1, true}, {2, false}, {3, true}}, {{1, 1}, {2, 8}, {3, 2}}, 8500.f * 20.f / 1024.f},
        // The master silent: the others' readings still give the battery.
        {{1, 2}, {{1, false}, {2, false}, {3, true}}, {{1, 0}, {2, 8}, {3, 2}}, 8500.f * 20.f / 1024.f},
        {{1, 2, 3}, {{1, false}, {2, false}, {3, false}}, {{1, 0}, {2, 8}, {3, 0}}, 0.f},
    };
    for (const Case& c : cases) {
        for (int id : c.silent) {
            GPRSim::Faults faults;
            faults.ignore = {"STOP"};
            sim.unit(id).setFaults(faults);
        }
        system.updateStatus();
        const GPR::GPRSystem::RadarStatus status = system.status();
        EXPECT_EQ(status.acus, c.acus) << c.silent.size() << " silent";
        EXPECT_EQ(status.antennas, c.antennas) << c.silent.size() << " silent";
        EXPECT_FLOAT_EQ(status.battery, c.battery) << c.silent.size() << " silent";
    }
}

TEST(RadarSystem, CalibrationAndPhasesReachTheStatus)
{
    // Channel 2's phase is refused by the unit.
    GPRSim::UnitSettings settings;
    settings.faults.refuse = {"TX HPHTX 2"};
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    std::vector<float> phases;
    std::vector<int> codes;
    EXPECT_EQ(system.calibration(phases, codes), -1);
    ASSERT_TRUE(sim.configure());

    EXPECT_EQ(system.calibration(phases, codes), 1);
    EXPECT_EQ(system.getLastError(), "Failure on channels: 2");
    ASSERT_EQ(codes, (std::vector<int>{0, GPR::DeviceCalibrator::PHASE_REFUSED}));
    ASSERT_EQ(phases.size(), 2u);
    GPR::GPRSystem::RadarStatus status = system.status();
    EXPECT_EQ(status.channels.at(1).phase, phases[0]);
    EXPECT_EQ(status.channels.at(1).code, 0);
    EXPECT_EQ(status.channels.at(2).phase, phases[1]);
    EXPECT_EQ(status.channels.at(2).code, GPR::DeviceCalibrator::PHASE_REFUSED);

    // The time stamps are reset after the calibration, and a start needs no
    // new programming.
    const std::vector<std::string> sent = sim.unit(1).commands();
    auto after = std::find_if(sent.rbegin(), sent.rend(),
                              [](const std::string& c) { return c.compare(0, 9, "TX HPHTX ") == 0; }).base();
    EXPECT_NE(std::find(after, sent.end(), "TX RESET"), sent.end());
    EXPECT_NE(std::find(after, sent.end(), "TX NORESET"), sent.end());
    EXPECT_TRUE(system.setPhase(1, 12.5f));
    status = system.status();
    EXPECT_EQ(status.channels.at(1).phase, 12.5f);
    EXPECT_EQ(status.channels.at(1).code, 0);
    EXPECT_FALSE(system.setPhase(2, 1.f));
    EXPECT_EQ(system.status().channels.at(2).code, GPR::DeviceCalibrator::PHASE_REFUSED);

    ASSERT_TRUE(system.startContinuousMode(1000, 0)) << system.getLastError();
    EXPECT_FALSE(system.setPhase(1, 3.f));
    EXPECT_EQ(system.getLastError(), "GPR System is running");
    EXPECT_TRUE(system.stopAcquisition());
}

// A unit found silent between two swaths (switched off and on) may have
// lost its programming: the next start programs the units again before it
// starts them. Without such a sign a start goes without programming.
TEST(RadarSystem, AStartAfterASilentUnitProgramsTheUnitsAgain)
{
    struct Case {
        const char* name;
        bool silentBetween;
    };
    for (const Case c : {Case{"answered throughout", false}, Case{"silent between the swaths", true}}) {
        SCOPED_TRACE(c.name);
        SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
        GPR::GPRSystem& system = sim.system();
        ASSERT_TRUE(sim.configure());
        ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
        ASSERT_TRUE(system.stopAcquisition());
        if (c.silentBetween) {
            GPRSim::Faults off;
            off.silent = true;
            sim.unit(1).setFaults(off);
            system.updateStatus();
            EXPECT_FALSE(system.status().acus.at(1));
            sim.unit(1).setFaults(GPRSim::Faults());
        }
        const std::size_t before = sim.unit(1).commands().size();
        ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();
        const std::vector<std::string> sent = sim.unit(1).commands();
        const bool programmed = std::any_of(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(),
                                            [](const std::string& command) { return command.rfind("TX VSAMPLES", 0) == 0; });
        EXPECT_EQ(programmed, c.silentBetween);
        EXPECT_TRUE(system.stopAcquisition());
    }
}

// Without the right to send an ICMP echo, a running radar whose traces stop
// asks its unit over the unit's own protocol: a cart that stands (no traces,
// answers as ever) and a unit that stands for a moment as a stopped process
// does (it answers once it goes on) are never failed; a unit that answers
// nothing any more is failed within a few seconds.
TEST(RadarSystem, WithoutPingRightsTheUnitIsAskedOverUdp)
{
    TestSupport::NoPingNamespace namespaceWithoutPing;
    if (!namespaceWithoutPing.why().empty())
        GTEST_SKIP() << "ICMP echoes are allowed here and " << namespaceWithoutPing.why();

    GPRSim::UnitSettings settings;
    settings.traceRate = 50;
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"), {settings});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startAcquisition(1000)) << system.getLastError();

    std::atomic<bool> stopping(false), done(false);
    std::atomic<int> sweeps(0);
    std::thread consumer([&] {
        while (!stopping)
            if (std::unique_ptr<GPR::Sweep>(system.getSweep(true)))
                ++sweeps;
        done = true;
    });
    const auto reachable = [&] {
        const GPR::GPRSystem::RadarStatus status = system.status();
        return status.acus.count(1) && status.acus.at(1);
    };
    // Polls the status as the acquisition window does, `seconds` long;
    // whether the unit was reachable at every poll.
    const auto reachableThroughout = [&](double seconds) {
        bool always = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            system.updateStatus();
            always = always && reachable();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return always;
    };
    EXPECT_TRUE(eventually([&] { return sweeps > 20; }, 10.0));

    struct Pause {
        const char* name;
        std::function<void()> begin, end;
    };
    const Pause pauses[] = {
        {"the cart stands",
         [&] {
             GPRSim::Faults held;
             held.holdTraces = true;
             sim.unit(1).setFaults(held);
         },
         [&] { sim.unit(1).setFaults(GPRSim::Faults()); }},
        {"the unit stands 1.5 s", [&] { sim.unit(1).stall(std::chrono::milliseconds(1500)); }, [] {}},
    };
    for (const Pause& pause : pauses) {
        SCOPED_TRACE(pause.name);
        pause.begin();
        EXPECT_TRUE(eventually([&] { return system.timedOut(); }, 5.0));
        EXPECT_TRUE(reachableThroughout(2.5));
        pause.end();
        const int before = sweeps;
        EXPECT_TRUE(eventually([&] { return sweeps > before + 20; }, 10.0)) << "traces resume";
        EXPECT_TRUE(reachable());
    }

    // Gone for good: failed once its traces have stopped and a question
    // has gone unanswered.
    GPRSim::Faults gone;
    gone.silent = true;
    sim.unit(1).setFaults(gone);
    const auto lost = std::chrono::steady_clock::now();
    EXPECT_TRUE(eventually(
        [&] {
            system.updateStatus();
            return !reachable();
        },
        5.0));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count(), 3.5);

    stopping = true;
    EXPECT_TRUE(system.stopAcquisition());
    // A wake-up given before the consumer waits is not kept.
    while (!done) {
        system.clearBuffers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    consumer.join();
}

}  // namespace
