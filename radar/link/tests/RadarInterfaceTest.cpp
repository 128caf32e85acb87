// The radar interface against simulated units on loopback: connection,
// programming, starts and stops, status, versions, PPS and marker spray.

#include "SimulatedRadar.h"
#include "TestSupport.h"

#include <RadarLink/RadarInterface.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace {

using LinkTest::SimulatedRadar;
using LinkTest::eventually;

std::shared_ptr<RadarSetup::RadarConfiguration> trio() { return LinkTest::loadFixture("trio.xml"); }

// Units 1 and 2 of the trio.
std::shared_ptr<RadarSetup::RadarConfiguration> duo()
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = trio();
    RadarSetup::RadarConfigurationEditor editor(*configuration);
    // Removing the unit is a separate edit from removing its channels, so channels 5 and 6 are
    // taken out explicitly. Two units with two channels each remain.
    editor.removeACU(3);
    editor.removeChannel(5);
    editor.removeChannel(6);
    return configuration;
}

GPRSim::UnitSettings rate(double tracesPerSecond)
{
    GPRSim::UnitSettings settings;
    settings.traceRate = tracesPerSecond;
    return settings;
}

// What the host's callbacks were given.
struct Steps {
    // The recorded calls are static so that the callbacks can be passed without an object. The
    // state therefore outlives a test, and a run that checks it has to start with a reset.
    static std::mutex lock;
    static std::vector<std::string> calls;
    // Text of the progress step that is to be refused; while it is empty, no step is refused.
    static std::string refuseAt;

    static void reset(const std::string& refuse = std::string())
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.clear();
        refuseAt = refuse;
    }
    static std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Returns a copy made under the lock, so the caller can compare it while further calls are
        // being recorded.
        return calls;
    }
    static void add(const std::string& call)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(call);
    }
    static void begin(int unit, int units, const std::string& text)
    {
        add("begin " + std::to_string(unit) + " " + std::to_string(units) + " " + text);
    }
    static void end(int result, const std::string& text) { add("end " + std::to_string(result) + " " + text); }
    static bool progress(int percent, const std::string& text)
    {
        // The call is recorded before the lock is taken here, because add takes the same lock and
        // a std::mutex must not be locked twice by one thread. A refused step is thus recorded as
        // well.
        add("progress " + std::to_string(percent) + " " + text);
        std::lock_guard<std::mutex> guard(lock);
        // Returning false asks the interface to break off, which happens when the text equals the
        // one given to reset.
        return refuseAt.empty() || text != refuseAt;
    }
    static void attach(GPR::RadarInterface& radar)
    {
        radar.setBeginStepCallback(&Steps::begin);
        radar.setEndStepCallback(&Steps::end);
        radar.setProgressCallback(&Steps::progress);
    }
};
std::mutex Steps::lock;
std::vector<std::string> Steps::calls;
std::string Steps::refuseAt;

TEST(RadarConnection, LocalAddressFacesTheMasterUnit)
{
    struct Case {
        std::vector<std::string> interfaces;
        std::string master, chosen;
    };
    const Case cases[] = {
        {{"10.0.0.5", "192.168.1.20"}, "192.168.1.100", "192.168.1.20"},
        {{"10.0.0.5", "192.168.2.20"}, "192.168.1.100", "127.0.0.1"},
        {{"192.168.1.7", "192.168.1.20"}, "192.168.1.100", "192.168.1.7"},
        {{"127.0.0.1", "10.0.0.5"}, "127.0.0.1", "127.0.0.1"},
        {{}, "192.168.1.100", "127.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPR::RadarInterface::chooseLocalAddress(c.interfaces, c.master), c.chosen) << c.master;
}

TEST(RadarConnection, OpensOnlyASoundConfiguration)
{
    GPR::RadarInterface radar;
    EXPECT_EQ(radar.localPort(), 4000);
    // Without a configuration the open fails, and the reason is left in lastError.
    EXPECT_FALSE(radar.openConnection());
    EXPECT_EQ(radar.lastError(), "Radar configuration not set!");

    struct Case {
        std::function<void(RadarSetup::RadarConfigurationEditor&, RadarSetup::ACU&)> change;
        std::string error;
    };
    const Case cases[] = {
        {[](RadarSetup::RadarConfigurationEditor&, RadarSetup::ACU& master) { master.setSlaveMode(true); },
         "Error in configuration: ACU master not present!"},
        {[](RadarSetup::RadarConfigurationEditor&, RadarSetup::ACU& master) { master.setType(5); },
         "Error in configuration: ACU #1 has unknown type 5"},
        {[](RadarSetup::RadarConfigurationEditor&, RadarSetup::ACU& master) { master.setIP("radar.local"); },
         "Error in configuration: ACU #1 address radar.local:5001 is not an IPv4 address and port"},
        {[](RadarSetup::RadarConfigurationEditor&, RadarSetup::ACU&) {}, ""},
    };
    for (const Case& c : cases) {
        // The configuration is declared before the radar, which receives only a pointer to it, and
        // so is destroyed after it.
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration = duo();
        RadarSetup::RadarConfigurationEditor editor(*configuration);
        // The change is made to a copy of the master. Adding it back under the same id replaces
        // the original, which is why two units are still expected in the sound case.
        RadarSetup::ACU master = configuration->acu(1);
        c.change(editor, master);
        editor.addACU(master);
        GPR::RadarInterface radar;
        // Port 0 lets the system pick a free port, so the test does not depend on 4000 being
        // unused. The port actually bound is checked further down.
        radar.setLocalPort(0);
        radar.setConfiguration(configuration.get());
        // An empty error text marks the case that has to succeed.
        EXPECT_EQ(radar.openConnection(), c.error.empty()) << c.error;
        if (c.error.empty()) {
            EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONNECTED);
            EXPECT_EQ(radar.boundAddress().host().toString(), "127.0.0.1");
            EXPECT_NE(radar.boundAddress().port(), 0);
            EXPECT_EQ(radar.units().size(), 2u);
            EXPECT_TRUE(radar.units().front()->isMaster());
        } else {
            // The configuration error is checked first, since the refused start below replaces it
            // with its own message.
            EXPECT_EQ(radar.lastError(), c.error);
            EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_NOT_INITIALISED);
            EXPECT_FALSE(radar.isConnectionOpen());
            EXPECT_FALSE(radar.startWheelTriggered(500, false));
            EXPECT_EQ(radar.lastError(), "GPR System UDP connection not opened");
        }
    }
}

TEST(RadarProgramming, ReportsEveryUnitThroughTheCallbacks)
{
    SimulatedRadar sim(duo());
    GPR::RadarInterface& radar = sim.radar();
    Steps::attach(radar);
    ASSERT_TRUE(radar.openConnection());

    // Refusing the very first progress step ends the run with -100 before a command has gone out.
    // The radar stays connected, so the second attempt below can succeed on the same connection.
    Steps::reset("Configuring devices");
    EXPECT_EQ(radar.configureDevices(), -100);
    EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONNECTED);
    EXPECT_TRUE(sim.unit(1).commands().empty());

    Steps::reset();
    EXPECT_EQ(radar.configureDevices(), 0);
    EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONFIGURED);
    EXPECT_EQ(radar.lastError(), "Devices configured");
    // The percentage counts the units finished before the one named: with two units the second
    // starts at 50. The end callback receives the same result and text that the caller sees, and
    // lastError holds that text even on success.
    const std::vector<std::string> expected{
        "begin 0 0 Configuring devices",       "progress 0 Configuring devices",
        "progress 0 Configuring device #1 (1 of 2)", "progress 50 Configuring device #2 (2 of 2)",
        "progress 100 Devices configured",     "end 0 Devices configured"};
    EXPECT_EQ(Steps::all(), expected);
    // The units learned their channels from the programming.
    EXPECT_EQ(sim.unit(1).channelSamples(), (std::vector<int>{512, 1024}));
    EXPECT_EQ(sim.unit(2).channelSamples(), (std::vector<int>{512, 128}));
}

TEST(RadarProgramming, FailingUnitsAreNamed)
{
    struct Case {
        const char* fixture;
        int failing;
        GPRSim::Faults faults;
        std::string error;
    };
    GPRSim::Faults silent;
    silent.silent = true;
    GPRSim::Faults multiplexer;
    // The refused text combines TX with the start byte 01 of a multiplexer frame, so the unit
    // itself is programmed and only its antennas fail. That gives the second error text, which
    // differs from the one for a silent unit.
    multiplexer.refuse = {"TX \x01"};
    const Case cases[] = {
        {"trio.xml", 2, silent, "Error programming ACU #2 (of 3)"},
        {"muxed.xml", 1, multiplexer, "Error programming antennas of ACU #1 (of 1)"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration = LinkTest::loadFixture(c.fixture);
        std::vector<GPRSim::UnitSettings> settings(configuration->acus().size());
        // Unit ids start at 1 and the settings at index 0. The remaining units keep their default
        // settings.
        settings.at(static_cast<std::size_t>(c.failing - 1)).faults = c.faults;
        SimulatedRadar sim(configuration, settings);
        GPR::RadarInterface& radar = sim.radar();
        Steps::attach(radar);
        Steps::reset();
        ASSERT_TRUE(radar.openConnection());
        const int rc = radar.configureDevices();
        EXPECT_LT(rc, 0);
        // The code tells where programming failed: -1000 or lower for unit 1, between -999 and -1
        // for unit 2.
        EXPECT_EQ(rc <= -1000, c.failing == 1) << rc;
        EXPECT_EQ(radar.lastError(), c.error);
        EXPECT_EQ(Steps::all().back(), "end " + std::to_string(rc) + " " + c.error);
        // A failed run does not close the connection, but neither does it count as configured.
        EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONNECTED);
    }
}

TEST(RadarAcquisition, ThreeUnitsFromStartToStop)
{
    // At 500 traces a second a trace comes every 2 ms, the interval behind the speed expected
    // below.
    SimulatedRadar sim(trio(), {rate(500), rate(500), rate(500)});
    GPR::RadarInterface& radar = sim.radar();
    ASSERT_TRUE(sim.connectAndConfigure());
    ASSERT_TRUE(radar.resetTimestamps()) << radar.lastError();
    ASSERT_TRUE(radar.disableWheelReset()) << radar.lastError();
    ASSERT_TRUE(radar.startWheelTriggered(1000, false)) << radar.lastError();
    EXPECT_TRUE(radar.isRunning());
    EXPECT_EQ(radar.triggerMode(), GPR::RadarInterface::TRIGGER_WHEEL);
    // A second start is refused while the first is running, and the acquisition goes on
    // undisturbed.
    EXPECT_FALSE(radar.startWheelTriggered(1000, false));
    EXPECT_EQ(radar.lastError(), "GPR System already running");

    const RadarSetup::RadarConfiguration& configuration = *sim.configuration();
    // All units share the loopback address and a sweep names only host and port, so the port is
    // what tells the units apart.
    std::map<uint16_t, int> unitOfPort;
    for (int id = 1; id <= 3; ++id)
        unitOfPort[sim.unit(id).port()] = id;
    std::map<std::pair<int, int>, int> perChannel;
    std::map<std::pair<int, int>, uint16_t> lastWheel;
    std::size_t mismatches = 0;
    const std::size_t received = sim.receive(3000, [&](const GPR::Sweep& sweep) {
        // A failed ASSERT leaves only this lambda, not the test, so reception goes on with the
        // next sweep. The checks of port and channel stand before the lookups that rely on them.
        ASSERT_EQ(sweep.host, "127.0.0.1");
        ASSERT_EQ(unitOfPort.count(static_cast<uint16_t>(sweep.port)), 1u);
        const int unit = unitOfPort[static_cast<uint16_t>(sweep.port)];
        const std::vector<RadarSetup::Channel> channels = configuration.channelsByACU(static_cast<uint32_t>(unit));
        ASSERT_LT(static_cast<std::size_t>(sweep.channel), channels.size());
        ASSERT_EQ(sweep.sampleCount, channels[static_cast<std::size_t>(sweep.channel)].samples());
        const std::pair<int, int> key(unit, sweep.channel);
        ++perChannel[key];
        // Equal counts are allowed, going back is not. The 16-bit counter does not wrap here: 3000
        // sweeps over six channels are about 500 traces each, some 2000 counts at four per trace.
        if (lastWheel.count(key)) {
            EXPECT_GE(sweep.header.wheelCount, lastWheel[key]);
        }
        lastWheel[key] = sweep.header.wheelCount;
        // The scene can recompute a trace from channel, wheel count and sample count, so a sweep
        // with samples of another channel or position shows up as a mismatch.
        const std::vector<int16_t> expected =
            sim.unit(unit).scene().trace(sweep.channel, sweep.header.wheelCount, sweep.sampleCount);
        // The scene gives signed samples and the sweep unsigned ones. Without the cast both would
        // be widened to int, and -1 would differ from 65535 although the bits are the same.
        if (!std::equal(expected.begin(), expected.end(), sweep.samples.begin(),
                        [](int16_t a, uint16_t b) { return static_cast<uint16_t>(a) == b; }))
            ++mismatches;
    });
    EXPECT_EQ(received, 3000u);
    EXPECT_EQ(mismatches, 0u);
    // Three units with two channels each.
    EXPECT_EQ(perChannel.size(), 6u);
    // One wheel step (four counts, 0.01 m) every 2 ms.
    float speed = 0.f;
    // The speed can still be 0 at first, so it is polled. The lambda keeps the positive reading it
    // saw, and the next check uses that value: 0.01 m in 2 ms is 5 m/s.
    EXPECT_TRUE(eventually([&] { return (speed = radar.currentSpeed()) > 0.f; }));
    EXPECT_NEAR(speed, 5.0f, 0.1f);

    EXPECT_TRUE(radar.stopAcquisition());
    EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_STOPPED);
    EXPECT_EQ(radar.currentSpeed(), 0.f);
    // The units are polled because the state of the radar object alone does not show that they
    // have stopped as well.
    EXPECT_TRUE(eventually([&] {
        return !sim.unit(1).isAcquiring() && !sim.unit(2).isAcquiring() && !sim.unit(3).isAcquiring();
    }));

    // A stopped radar starts again without programming.
    sim.buffer().clear();
    ASSERT_TRUE(radar.startTimeTriggered(1000, false, 0)) << radar.lastError();
    EXPECT_EQ(sim.receive(300, nullptr), 300u);
    EXPECT_FALSE(sim.unit(1).isWheelTriggered());
    EXPECT_TRUE(radar.stopAcquisition());
}

TEST(RadarAcquisition, EveryGenerationDeliversItsTraces)
{
    struct Case {
        int generation;
        std::vector<int> samples;
    };
    // The sample counts differ within each case, so a sweep assigned to the wrong channel is
    // noticed by its length.
    const Case cases[] = {{1, {512, 128, 1024}}, {2, {256, 2048}}, {3, {512, 128, 4096}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        GPRSim::UnitSettings settings = rate(400);
        // A third-generation unit without multiplexer is told no sequence.
        if (c.generation == 3)
            settings.channelSamples = c.samples;
        SimulatedRadar sim(LinkTest::unitConfiguration(c.generation, c.samples), {settings});
        ASSERT_TRUE(sim.connectAndConfigure());
        ASSERT_TRUE(sim.radar().resetTimestamps()) << sim.radar().lastError();
        ASSERT_TRUE(sim.radar().startWheelTriggered(1000, false)) << sim.radar().lastError();
        std::set<int> channels;
        std::size_t wrong = 0;
        EXPECT_EQ(sim.receive(600, [&](const GPR::Sweep& sweep) {
            channels.insert(sweep.channel);
            if (sweep.sampleCount != c.samples.at(static_cast<std::size_t>(sweep.channel)))
                ++wrong;
        }),
                  600u);
        // The total of 600 could be reached with a channel missing, so the channels seen are
        // counted separately.
        EXPECT_EQ(channels.size(), c.samples.size());
        EXPECT_EQ(wrong, 0u);
        EXPECT_TRUE(sim.radar().stopAcquisition());
    }
}

TEST(RadarAcquisition, DamagedDatagramsNeverGiveDamagedSweeps)
{
    // Four kinds of damage act at once on channels of different lengths. The test asks that what
    // is delivered is whole, not that everything arrives.
    GPRSim::UnitSettings settings = rate(400);
    settings.faults.truncateEvery = 7;
    settings.faults.oversizeEvery = 5;
    settings.faults.duplicateFragments = true;
    settings.faults.dropFragmentEvery = 3;
    SimulatedRadar sim(LinkTest::unitConfiguration(2, {128, 1024, 2048, 512}), {settings});
    ASSERT_TRUE(sim.connectAndConfigure());
    ASSERT_TRUE(sim.radar().startWheelTriggered(1000, false));
    std::size_t damaged = 0;
    std::map<int, int> perChannel;
    const std::size_t received = sim.receive(1500, [&](const GPR::Sweep& sweep) {
        ++perChannel[sweep.channel];
        const std::vector<int16_t> expected =
            sim.unit(1).scene().trace(sweep.channel, sweep.header.wheelCount, sweep.sampleCount);
        // The sizes are compared first, because std::equal reads as many samples from the sweep as
        // the expected trace has and would run past a shorter one.
        if (sweep.samples.size() != expected.size() ||
            !std::equal(expected.begin(), expected.end(), sweep.samples.begin(),
                        [](int16_t a, uint16_t b) { return static_cast<uint16_t>(a) == b; }))
            ++damaged;
    });
    EXPECT_TRUE(sim.radar().stopAcquisition());
    EXPECT_EQ(received, 1500u);
    EXPECT_EQ(damaged, 0u);
    // Lost fragments lose their traces; a doubled fragment breaks the
    // sequence, which a trace of two fragments survives and one of four
    // does not.
    EXPECT_GT(perChannel[1], 0);
    // Channel 3 has 512 samples, which fit one fragment, so it loses fewer traces than channel 1,
    // whose 1024 samples need two.
    EXPECT_LT(perChannel[1], perChannel[3]);
    // Presence is tested with count, since indexing the map would insert an entry for the missing
    // channel.
    EXPECT_EQ(perChannel.count(2), 0u);
}

TEST(RadarAcquisition, AStartStopsAtTheFirstFailingUnit)
{
    // Both ways of starting must break off alike; they differ in the error text they leave.
    for (bool wheel : {false, true}) {
        std::vector<GPRSim::UnitSettings> settings(3);
        // Index 1 is unit 2, the first slave. Refusing only START lets the programming before it
        // succeed.
        settings[1].faults.refuse = {"START"};
        SimulatedRadar sim(trio(), settings);
        GPR::RadarInterface& radar = sim.radar();
        ASSERT_TRUE(sim.connectAndConfigure());
        const bool started = wheel ? radar.startWheelTriggered(1000, true) : radar.startTimeTriggered(1000, true, 0);
        EXPECT_FALSE(started);
        EXPECT_EQ(radar.lastError(),
                  std::string(wheel ? "Error in acquisitionStart" : "Error in acquisitionStartDevices") +
                      " (Error code -1)\n");
        EXPECT_EQ(radar.triggerMode(), GPR::RadarInterface::TRIGGER_IDLE);
        // A failed start falls back to the configured state with an idle trigger, so the
        // programming still counts.
        EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONFIGURED);
        // The first slave was asked; the last slave and the master never.
        EXPECT_TRUE(sim.unit(2).received("START 1"));
        EXPECT_FALSE(sim.unit(3).received("START 1"));
        EXPECT_FALSE(sim.unit(1).received("START 1"));
    }
}

TEST(RadarStatus, QueryGivesEveryUnitAndMarksTheSilentOne)
{
    std::vector<GPRSim::UnitSettings> settings(3);
    settings[0].status = 0x10;
    settings[0].battery = 600;
    settings[2].status = 0x08;
    settings[2].battery = 620;
    SimulatedRadar sim(trio(), settings);
    GPR::RadarInterface& radar = sim.radar();
    ASSERT_TRUE(sim.connectAndConfigure());
    // The unit falls silent only after the configuration, because a silent unit would already fail
    // the programming.
    GPRSim::Faults silent;
    silent.silent = true;
    sim.unit(2).setFaults(silent);

    std::vector<unsigned char> status(3, 0);
    std::vector<unsigned short> battery(2, 0);  // room for two: the third is not written
    // The result counts all three units, including the silent one and the one without room in the
    // battery list. The sizes of the vectors, set by the caller, limit what is written.
    EXPECT_EQ(radar.queryStatus(status, battery), 3);
    // 255 stands in the status of the unit that gave no answer.
    EXPECT_EQ(status, (std::vector<unsigned char>{0x10, 255, 0x08}));
    // The silent unit repeats the reading before it.
    EXPECT_EQ(battery, (std::vector<unsigned short>{600, 600}));

    ASSERT_TRUE(radar.startTimeTriggered(1000, false, 0));
    // While an acquisition is running the query is refused with -1.
    EXPECT_EQ(radar.queryStatus(status, battery), -1);
    EXPECT_TRUE(radar.stopAcquisition());
}

TEST(RadarChecks, VersionsOfSeveralUnits)
{
    struct Case {
        unsigned int fw1, fpga1, fw2, fpga2;
        bool versions, multi;
        std::string error;
    };
    // Two questions are kept apart: whether both units report the same versions, and whether that
    // version may run with several units. Equal versions do not suffice, as 6/12 and 3/10 show,
    // each with its own reason.
    const Case cases[] = {
        {6, 13, 6, 13, true, true, ""},
        {6, 13, 6, 12, false, false, "Error in devices version of multi devices system"},
        {6, 12, 6, 12, true, false, "Multi devices system allowed only with PPS"},
        {3, 10, 3, 10, true, false, "Multi devices system not allowed"},
    };
    for (const Case& c : cases) {
        std::vector<GPRSim::UnitSettings> settings(2);
        settings[0].fwMajor = c.fw1;
        settings[0].fpgaMinor = c.fpga1;
        settings[1].fwMajor = c.fw2;
        settings[1].fpgaMinor = c.fpga2;
        SimulatedRadar sim(duo(), settings);
        GPR::RadarInterface& radar = sim.radar();
        ASSERT_TRUE(radar.openConnection());
        // Versions can be read on an open connection, before any programming.
        ASSERT_TRUE(radar.readVersions()) << radar.lastError();
        EXPECT_EQ(radar.versions().at(2), "Type 2 Version FW " + std::to_string(c.fw2) + ".0 FPGA 2." +
                                              std::to_string(c.fpga2));
        EXPECT_EQ(radar.checkVersions(), c.versions);
        EXPECT_EQ(radar.checkMultiDevice(), c.multi);
        // Resetting the timestamps succeeds only where several units are allowed, and the error
        // checked below is the one found after this call.
        EXPECT_EQ(radar.resetTimestamps(), c.multi);
        if (!c.multi) {
            EXPECT_EQ(radar.lastError(), c.error);
        }
    }
}

TEST(RadarChecks, PpsClockAndSerialPort)
{
    SimulatedRadar sim(LinkTest::unitConfiguration(2, {512}));
    GPR::RadarInterface& radar = sim.radar();
    long long time = -1;
    // The same code -1 stands for a closed connection here and for a running acquisition further
    // down; lastError tells them apart.
    EXPECT_EQ(radar.timeSync(0, 1, time), -1);
    EXPECT_EQ(radar.lastError(), "GPR System UDP connection not opened");
    ASSERT_TRUE(sim.connectAndConfigure());

    EXPECT_EQ(radar.timeSync(0, 1, time), 0) << radar.lastError();
    const long long now = static_cast<long long>(std::time(nullptr));
    // The margin of 120 seconds allows for a difference between the unit's clock and the host's,
    // in either direction.
    EXPECT_LT(std::llabs(time - now), 120);

    // A third argument of 2 is refused, while 3 is taken and reaches the unit as 2.
    EXPECT_FALSE(radar.configurePpsPort(9600, 0, 2));
    EXPECT_EQ(radar.lastError(), "Error in config COM parameter");
    EXPECT_TRUE(radar.configurePpsPort(9600, 0, 3));
    EXPECT_TRUE(sim.unit(1).received("TX COMCONFIG 9600 0 2"));

    ASSERT_TRUE(radar.startTimeTriggered(1000, false, 0));
    EXPECT_EQ(radar.timeSync(0, 1, time), -1);
    EXPECT_EQ(radar.lastError(), "GPR System running");
    EXPECT_FALSE(radar.configurePpsPort(9600, 0, 1));
    EXPECT_TRUE(radar.stopAcquisition());

    // The first generation has no PPS commands.
    SimulatedRadar first(LinkTest::unitConfiguration(1, {512}));
    // The connection has to be open here, otherwise -1 would come back instead of the -3 for
    // missing PPS support.
    ASSERT_TRUE(first.connectAndConfigure());
    EXPECT_EQ(first.radar().timeSync(0, 1, time), -3);
    EXPECT_EQ(first.radar().lastError(), "This hardware does not support PPS commands");
}

TEST(RadarChecks, HighVoltageOff)
{
    SimulatedRadar sim(duo());
    GPR::RadarInterface& radar = sim.radar();
    ASSERT_TRUE(sim.connectAndConfigure());
    // Switching off the high voltage sends STOP 0 to master and slave alike, although no
    // acquisition is running.
    EXPECT_TRUE(radar.disableHV());
    EXPECT_TRUE(sim.unit(1).received("STOP 0"));
    EXPECT_TRUE(sim.unit(2).received("STOP 0"));
    EXPECT_FALSE(sim.unit(2).highVoltage());
}

TEST(RadarSpray, PulseDuringAnAcquisitionRestartsItAsItWas)
{
    // Third-generation units on third-generation multiplexers.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = LinkTest::loadFixture("pair.xml");
    SimulatedRadar sim(configuration, {rate(300), rate(300)});
    GPR::RadarInterface& radar = sim.radar();
    ASSERT_TRUE(sim.connectAndConfigure());
    EXPECT_TRUE(radar.isSprayAvailable());
    EXPECT_TRUE(radar.isSprayConnected());
    ASSERT_TRUE(radar.startWheelTriggered(800, false)) << radar.lastError();
    EXPECT_EQ(sim.receive(100, nullptr), 100u);

    EXPECT_TRUE(radar.activateSpray(500));
    // The call returns with the acquisition running again in its earlier trigger mode, so the
    // caller need not start it anew.
    EXPECT_TRUE(radar.isRunning());
    EXPECT_EQ(radar.triggerMode(), GPR::RadarInterface::TRIGGER_WHEEL);
    // Clearing the buffer makes sure the next 100 sweeps are not leftovers from before the
    // restart.
    sim.buffer().clear();
    EXPECT_EQ(sim.receive(100, nullptr), 100u);
    // The valve frame 01 01 01 'M' 05 X 03 behind "TX,", then a new start.
    const std::string pulse = std::string("TX,\x01\x01\x01M\x05", 8) + static_cast<char>(0x01 ^ 'M' ^ 0x05) + "\x03";
    EXPECT_TRUE(eventually([&] {
        const std::vector<std::string> commands = sim.unit(1).commands();
        const auto at = std::find(commands.begin(), commands.end(), pulse);
        // The search for START begins at the pulse, since the first start has already left such a
        // command earlier in the list.
        return at != commands.end() && std::find(at, commands.end(), "START") != commands.end();
    }));
    EXPECT_TRUE(radar.stopAcquisition());
}

TEST(RadarTestHooks, ReceiverAlone)
{
    SimulatedRadar sim(duo());
    GPR::RadarInterface& radar = sim.radar();
    // Before the connection is open there is no receiver to stop, and the call reports that.
    EXPECT_FALSE(radar.testStopReceiver());
    EXPECT_EQ(radar.lastError(), "GPR System UDP connection not opened");
    ASSERT_TRUE(radar.openConnection());
    EXPECT_TRUE(radar.testStartReceiver(300));
    // A second start is refused while the receiver runs. The state stays connected throughout,
    // because the receiver alone is no acquisition and the units need no programming for it.
    EXPECT_FALSE(radar.testStartReceiver(300));
    EXPECT_EQ(radar.lastError(), "Data receiver thread already running");
    EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_CONNECTED);
    EXPECT_TRUE(radar.testStopReceiver());
}

}  // namespace
