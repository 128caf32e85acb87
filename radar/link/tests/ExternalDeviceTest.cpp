// The PPS time receiver and the marker spray of a radar system.

#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/GPRSystem.h>
#include <RadarLink/MarkerSpray.h>
#include <RadarLink/PPS.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using LinkTest::SimulatedSystem;

GPR::PPS* ppsOf(GPR::GPRSystem& system)
{
    return dynamic_cast<GPR::PPS*>(system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_PPS));
}

bool nearNow(long long seconds) { return std::llabs(seconds - static_cast<long long>(std::time(nullptr))) < 120; }

// How many commands beginning with prefix the unit was sent.
std::size_t sent(GPRSim::SimulatedUnit& unit, const std::string& prefix)
{
    const std::vector<std::string> commands = unit.commands();
    return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), [&](const std::string& c) {
        return c.compare(0, prefix.size(), prefix) == 0;
    }));
}

TEST(ExternalDevices, IdentifiersAcrossSystems)
{
    GPR::GPRSystem first;
    GPR::GPRSystem second;
    const unsigned int pps = ppsOf(first)->id();
    // The PPS is always offered; without a configuration the spray is not.
    const std::map<unsigned int, GPR::ExternalDevice*> devices = first.getExternalDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.begin()->first, pps);
    EXPECT_EQ(first.getExternalDevice(pps), devices.begin()->second);
    EXPECT_EQ(first.getExternalDevice(pps + 1), nullptr);
    EXPECT_EQ(ppsOf(second)->id(), pps + 2);
    EXPECT_EQ(first.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY), nullptr);
}

TEST(ExternalDevices, PpsConnectionAndTime)
{
    SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
    GPR::GPRSystem& system = sim.system();
    GPR::PPS& pps = *ppsOf(system);
    EXPECT_FALSE(pps.connect());
    EXPECT_EQ(pps.getLastError(), "");
    EXPECT_EQ(pps.getLastSyncTime(), -1);

    // Enabled, the programming connects it instead of resetting the time
    // stamps. A long period: no reading but the ones asked for.
    pps.enable(600000);
    ASSERT_TRUE(sim.configure());
    EXPECT_TRUE(pps.isConnected());
    EXPECT_TRUE(sim.unit(1).received("TX COMCONFIG 9600 0 1"));
    EXPECT_FALSE(sim.unit(1).received("TX RESET"));
    EXPECT_TRUE(nearNow(pps.getLastSyncTime())) << pps.getLastSyncTime();
    pps.setInvalidTime();
    EXPECT_EQ(pps.getLastSyncTime(), 0);
    EXPECT_TRUE(nearNow(pps.timeSync()));
    EXPECT_TRUE(nearNow(pps.getLastSyncTime()));
    EXPECT_TRUE(pps.isAllowed());

    // A copy carries the parameters but not the connection; the source
    // keeps its own.
    {
        GPR::PPS copy(pps);
        EXPECT_EQ(copy.id(), pps.id());
        EXPECT_TRUE(copy.isEnabled());
        EXPECT_FALSE(copy.isConnected());
        EXPECT_EQ(copy.getLastSyncTime(), -1);
    }
    EXPECT_TRUE(pps.isConnected());
    EXPECT_TRUE(nearNow(pps.getLastSyncTime()));

    // New port parameters disconnect; the next connection applies them.
    pps.setPortParameters(4800, 0, 1);
    EXPECT_FALSE(pps.isConnected());
    EXPECT_EQ(pps.getLastSyncTime(), -1);
    ASSERT_TRUE(pps.connect()) << pps.getLastError();
    EXPECT_TRUE(sim.unit(1).received("TX COMCONFIG 4800 0 1"));

    // During an acquisition the unit's clock cannot be read.
    ASSERT_TRUE(system.startAcquisition(1000));
    const std::size_t before = sent(sim.unit(1), "TX TIMESYNC");
    EXPECT_EQ(pps.timeSync(), 0);
    EXPECT_EQ(pps.getLastSyncTime(), 0);
    EXPECT_EQ(sent(sim.unit(1), "TX TIMESYNC"), before);
    EXPECT_TRUE(system.stopAcquisition());

    // A calibration invalidates the time and connects again at its end.
    std::vector<float> phases;
    std::vector<int> codes;
    EXPECT_EQ(system.calibration(phases, codes), 0) << system.getLastError();
    EXPECT_TRUE(pps.isConnected());
    EXPECT_TRUE(nearNow(pps.getLastSyncTime()));

    // Assigning onto a connected receiver disconnects it.
    GPR::PPS other(pps);
    other.disable();
    pps = other;
    EXPECT_FALSE(pps.isConnected());
    EXPECT_FALSE(pps.isEnabled());

    pps.setPortParameters(9600, 0, 2);
    pps.enable(600000);
    EXPECT_FALSE(pps.connect());
    EXPECT_EQ(pps.getLastError(), "Error in config COM parameter");
    EXPECT_EQ(pps.timeSync(), -1);
    EXPECT_EQ(pps.getLastError(), "");
}

TEST(ExternalDevices, PpsOnHardwareWithoutIt)
{
    // The first generation has no PPS commands.
    SimulatedSystem sim(LinkTest::unitConfiguration(1, {512}));
    GPR::GPRSystem& system = sim.system();
    GPR::PPS& pps = *ppsOf(system);
    pps.enable(600000);
    EXPECT_FALSE(system.configure());
    EXPECT_EQ(system.getLastError(), "PPS time synchronization failed! This hardware does not support PPS commands");
    EXPECT_FALSE(pps.isAllowed());
    EXPECT_EQ(pps.getLastError(), "This hardware does not support PPS commands");
}

TEST(ExternalDevices, MarkerSprayOnThirdGenerationMultiplexers)
{
    // Second generation on its own multiplexer: no spray.
    {
        SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
        ASSERT_TRUE(sim.configure());
        EXPECT_EQ(sim.system().getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY), nullptr);
        EXPECT_EQ(sim.system().getExternalDevices().size(), 1u);
    }
    SimulatedSystem sim(LinkTest::loadFixture("pair.xml"));
    GPR::GPRSystem& system = sim.system();
    // Not available before the programming asked the multiplexers.
    EXPECT_EQ(system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY), nullptr);
    ASSERT_TRUE(sim.configure());
    GPR::ExternalDevice* device = system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->id(), ppsOf(system)->id() + 1);
    EXPECT_EQ(system.getExternalDevice(device->id()), device);
    EXPECT_TRUE(device->isConnected());
    GPR::MarkerSpray* spray = dynamic_cast<GPR::MarkerSpray*>(device);
    ASSERT_NE(spray, nullptr);
    EXPECT_TRUE(spray->active(500));
    // The valve frame 01 01 01 'M' 05 X 03 behind "TX,".
    const std::string pulse = std::string("TX,\x01\x01\x01M\x05", 8) + static_cast<char>(0x01 ^ 'M' ^ 0x05) + "\x03";
    EXPECT_TRUE(sim.unit(1).received(pulse));
    // Without a radar interface a spray answers nothing.
    GPR::MarkerSpray orphan(nullptr);
    EXPECT_FALSE(orphan.isAvailable());
    EXPECT_FALSE(orphan.active(500));
}

}  // namespace
