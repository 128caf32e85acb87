// The radar system's refusals and last-error texts, state by state.

#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/GPRSystem.h>
#include <RadarLink/PPS.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using LinkTest::SimulatedSystem;

// One call on the system, with the return value and the last-error text it must leave. The result
// is an int so that one table can hold both kinds of operation: a bool converts to 0 for refused
// or 1 for accepted, while the calibration answers -1 when refused.
struct Case {
    std::string what;
    std::function<int(GPR::GPRSystem&)> call;
    int result;
    std::string error;
};

// The cases in order on one system: a case may rely on the text the one
// before it left.
void run(GPR::GPRSystem& system, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The call comes before the text is read, since the text compared must be the one this
        // call left. A mismatch does not end the loop, so the later cases still run on the same
        // system.
        EXPECT_EQ(c.call(system), c.result) << c.what;
        EXPECT_EQ(system.getLastError(), c.error) << c.what;
    }
}

int calibrate(GPR::GPRSystem& system)
{
    std::vector<float> phases;
    std::vector<int> codes;
    return system.calibration(phases, codes);
}

std::shared_ptr<RadarSetup::RadarConfiguration> single() { return LinkTest::loadFixture("single.xml"); }

// The starts and operations that the start gate guards, all refused with
// the same text.
std::vector<Case> gated(const std::string& error)
{
    // The error text is copied into each case. None of these calls may succeed: a start let
    // through would change the state that the cases after it meet.
    return {
        {"startAcquisition", [](GPR::GPRSystem& s) { return s.startAcquisition(1000); }, 0, error},
        {"startContinuousMode", [](GPR::GPRSystem& s) { return s.startContinuousMode(1000, 0); }, 0, error},
        {"calibration", calibrate, -1, error},
        {"startWheelCalibration", [](GPR::GPRSystem& s) { return s.startWheelCalibration(); }, 0, error},
    };
}

TEST(RadarSystemErrors, WithoutConfiguration)
{
    GPR::GPRSystem system;
    system.setLocalPort(0);
    std::vector<Case> cases = {
        {"configure", [](GPR::GPRSystem& s) { return s.configure(); }, 0, "Radar configuration not set!"},
    };
    for (const Case& c : gated("GPR System not configured"))
        cases.push_back(c);
    // The expected text is the one the gated cases already left, so this case passes whether the
    // null configuration sets it again or leaves it alone.
    cases.push_back({"empty configuration", [](GPR::GPRSystem& s) { return s.setRadarConfiguration(nullptr); }, 0,
                     "GPR System not configured"});
    run(system, cases);
    // Nothing to wait for without a buffer.
    EXPECT_EQ(system.getSweep(true), nullptr);
    // Null means that there is no buffer at all. Once a configuration is taken, the same call
    // gives a sweep without samples, as BeforeProgramming checks.
    EXPECT_EQ(system.getSweep(false), nullptr);
    EXPECT_EQ(system.getMaxSpeed(), 0.f);
    EXPECT_TRUE(system.getVersion().empty());
}

TEST(RadarSystemErrors, ConnectionThatCannotBeOpened)
{
    // Every unit a slave: no master to open the connection for. The
    // configuration is still taken.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = single();
    // This is a copy, so the slave flag reaches the configuration only by removing unit 1 and
    // adding the changed one in its place.
    RadarSetup::ACU unit = configuration->acu(1);
    unit.setSlaveMode(true);
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    editor.removeACU(1);
    editor.addACU(unit);
    GPR::GPRSystem system;
    system.setLocalPort(0);
    // The first call returns 1 and still leaves an error text, so a text alone does not mean that
    // the call failed. Programming then fails with that same text, and a start finds the system
    // not configured.
    run(system, {
                    {"setRadarConfiguration", [&](GPR::GPRSystem& s) { return s.setRadarConfiguration(configuration); },
                     1, "Error in configuration: ACU master not present!"},
                    {"configure", [](GPR::GPRSystem& s) { return s.configure(); }, 0,
                     "Error in configuration: ACU master not present!"},
                    {"startAcquisition", [](GPR::GPRSystem& s) { return s.startAcquisition(1000); }, 0,
                     "GPR System not configured"},
                });
}

TEST(RadarSystemErrors, BeforeProgramming)
{
    SimulatedSystem sim(single());
    GPR::GPRSystem& system = sim.system();
    // The system has its configuration here but was not programmed, and the gate answers as it
    // does with no configuration at all.
    run(system, gated("GPR System not configured"));
    // A buffer exists: its newest copy is an empty sweep.
    GPR::Sweep* newest = system.getSweep(false);
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->samples.empty());
    // The empty newest copy does not count as a buffered sweep.
    EXPECT_EQ(system.getBufferSize(), 0);
}

TEST(RadarSystemErrors, WhileRunning)
{
    SimulatedSystem sim(single());
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startAcquisition(1000));
    // The configuration already in use is offered again, so it is the running state that refuses
    // it and not its content.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = sim.configuration();
    std::vector<Case> cases = {
        {"setRadarConfiguration", [&](GPR::GPRSystem& s) { return s.setRadarConfiguration(configuration); }, 0,
         "GPR System is running"},
        {"configure", [](GPR::GPRSystem& s) { return s.configure(); }, 0, "GPR System is running"},
        {"clearBuffers", [](GPR::GPRSystem& s) { return s.clearBuffers(); }, 0, "GPR System is running"},
        {"disableHV", [](GPR::GPRSystem& s) { return s.disableHV(); }, 0, "GPR System is running"},
    };
    // The starts and the calibration say "already running", the operations above "is running".
    for (const Case& c : gated("GPR System already running"))
        cases.push_back(c);
    run(system, cases);
    // The refused calls must leave the running acquisition as it was.
    EXPECT_TRUE(system.isRunning());
    EXPECT_TRUE(system.stopAcquisition());
    // Stopped, it starts again without new programming.
    EXPECT_TRUE(system.startContinuousMode(1000, 0)) << system.getLastError();
    EXPECT_FALSE(sim.unit(1).isWheelTriggered());
    EXPECT_TRUE(system.stopAcquisition());
}

TEST(RadarSystemErrors, DuringWheelCalibration)
{
    SimulatedSystem sim(single());
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    ASSERT_TRUE(system.startWheelCalibration()) << system.getLastError();
    std::vector<Case> cases = {
        {"configure", [](GPR::GPRSystem& s) { return s.configure(); }, 0, "GPR System wheel calibration is running"},
    };
    // This includes startWheelCalibration itself, so a second start is refused while the first one
    // runs.
    for (const Case& c : gated("GPR System wheel calibration is running"))
        cases.push_back(c);
    run(system, cases);
    EXPECT_TRUE(system.stopWheelCalibration());
    EXPECT_TRUE(system.startAcquisition(1000)) << system.getLastError();
    EXPECT_TRUE(system.stopAcquisition());
}

TEST(RadarSystemErrors, UnitsThatRefuse)
{
    // The unit refuses its start. Acquisition starts expect no answers and
    // do not see it; the wheel calibration's start does.
    GPRSim::UnitSettings settings;
    settings.faults.refuse = {"START"};
    SimulatedSystem sim(single(), {settings});
    GPR::GPRSystem& system = sim.system();
    ASSERT_TRUE(sim.configure());
    // A PPS receiver whose stop bits the radar refuses.
    GPR::PPS* pps = dynamic_cast<GPR::PPS*>(system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_PPS));
    ASSERT_NE(pps, nullptr);
    // Each text is compared whole, so the line break that ends the first one belongs to it. The
    // second is a prefix followed by the receiver's own last error.
    run(system, {
                    {"startWheelCalibration", [](GPR::GPRSystem& s) { return s.startWheelCalibration(); }, 0,
                     "Error in acquisitionStartDevices (Error code -1)\n"},
                    {"configure with PPS",
                     [&](GPR::GPRSystem& s) {
                         pps->setPortParameters(9600, 0, 2);
                         // Once enabled, the receiver is connected as part of the programming, so
                         // its refusal fails a configure() that succeeded before without it.
                         pps->enable(60000);
                         return s.configure();
                     },
                     0, "PPS time synchronization failed! Error in config COM parameter"},
                });
    EXPECT_FALSE(system.isRunning());
    EXPECT_FALSE(pps->isConnected());
}

}  // namespace
