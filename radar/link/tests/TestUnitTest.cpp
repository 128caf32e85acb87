// The test hooks of a radar system, before and after its programming.

#include "SimulatedSystem.h"
#include "TestSupport.h"

#include <RadarLink/GPRTestUnit.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using GPRTest::GPRTestUnit;
using LinkTest::SimulatedSystem;

TEST(TestHooks, RefuseUntilTheUnitsAreProgrammed)
{
    std::vector<char> answer;
    EXPECT_FALSE(GPRTestUnit::testInit(nullptr));
    EXPECT_FALSE(GPRTestUnit::testCommandToACU(nullptr, 1, LinkTest::bytes("RX"), answer, 100));
    EXPECT_FALSE(GPRTestUnit::testStartAcquisitionThread(nullptr, 100));

    SimulatedSystem sim(LinkTest::loadFixture("single.xml"));
    GPR::GPRSystem& system = sim.system();
    const std::size_t before = sim.unit(1).commands().size();
    EXPECT_FALSE(GPRTestUnit::testCommandToACU(&system, 1, LinkTest::bytes("TX VER\r\n"), answer, 100));
    EXPECT_FALSE(GPRTestUnit::testPacketToMUX(&system, 1, 0x01, 'S', 0x03, {}, answer, 100));
    EXPECT_FALSE(GPRTestUnit::testStartAcquisitionThread(&system, 300));
    EXPECT_FALSE(GPRTestUnit::testStopAcquisitionThread(&system));
    EXPECT_EQ(sim.unit(1).commands().size(), before);
    // testInit opens the connection instead.
    EXPECT_TRUE(GPRTestUnit::testInit(&system));
    EXPECT_FALSE(system.isConfigured());

    ASSERT_TRUE(sim.configure());
    EXPECT_TRUE(GPRTestUnit::testInit(&system));
    // Raw bytes: the unit answers "TX " commands only on the "RX" poll.
    answer.clear();
    EXPECT_FALSE(GPRTestUnit::testCommandToACU(&system, 1, LinkTest::bytes("TX VER\r\n"), answer, 200));
    EXPECT_TRUE(GPRTestUnit::testCommandToACU(&system, 1, LinkTest::bytes("RX"), answer, 1000));
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "RX FIRMWARE 6.0\r");
    EXPECT_FALSE(GPRTestUnit::testCommandToACU(&system, 7, LinkTest::bytes("RX"), answer, 100));

    // This unit has no multiplexer of its own to frame for.
    EXPECT_FALSE(GPRTestUnit::testPacketToMUX(&system, 1, 0x01, 'S', 0x03, {}, answer, 0));

    // The receiver alone: the units are not started.
    EXPECT_TRUE(GPRTestUnit::testStartAcquisitionThread(&system, 300));
    EXPECT_FALSE(GPRTestUnit::testStartAcquisitionThread(&system, 300));
    EXPECT_FALSE(system.isRunning());
    EXPECT_FALSE(sim.unit(1).isAcquiring());
    EXPECT_TRUE(GPRTestUnit::testStopAcquisitionThread(&system));
}

TEST(TestHooks, FrameToAMultiplexer)
{
    // Third-generation units on third-generation multiplexers: the frame
    // goes out behind "TX," and the unit takes it at once.
    SimulatedSystem sim(LinkTest::loadFixture("pair.xml"));
    GPR::GPRSystem& system = sim.system();
    std::vector<char> answer;
    EXPECT_FALSE(GPRTestUnit::testPacketToMUX(&system, 1, 0x01, 'S', 0x03, {}, answer, 1000));
    ASSERT_TRUE(sim.configure());
    EXPECT_TRUE(GPRTestUnit::testPacketToMUX(&system, 2, 0x01, 'S', 0x03, {}, answer, 1000));
    EXPECT_EQ(answer, LinkTest::bytes({4, 1}));
    const std::vector<std::string> sent = sim.unit(2).commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().compare(0, 4, "TX,\x01"), 0) << sent.back();
}

}  // namespace
