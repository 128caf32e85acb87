// Phase calibration: the running mean, the phases and codes from collected
// traces, and whole calibrations against simulated units.

#include "ScriptedPeer.h"
#include "SimulatedRadar.h"
#include "TestSupport.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/DeviceCalibrator.h>
#include <RadarLink/RadarInterface.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

using LinkTest::ScriptedPeer;
using LinkTest::SimulatedRadar;

// For a given time window the width grows with the sample count and shrinks with the frequency:
// 193 samples at 100 MHz become 19 at 1 GHz. It is odd, so that a centred window has as many
// samples before its middle as after it. Without a frequency it is 2 x 512 + 1 = 1025, which
// covers the trace from any sample.
TEST(RunningMean, WindowWidth)
{
    struct Case {
        float window;
        int samples, frequency, width;
    };
    const Case cases[] = {
        {100e-9f, 512, 100000000, 193},
        {100e-9f, 500, 1000000000, 19},
        {100e-9f, 500, 942000000, 21},  // 19.997 rounds to 20, made odd
        {100e-9f, 512, 2000000000, 11},
        {100e-9f, 100, 2000000000, 3},  // never narrower than 3
        {100e-9f, 512, 0, 1025},        // no frequency: the whole trace
    };
    for (const Case& c : cases)
        EXPECT_EQ(GPR::DeviceCalibrator::runningMeanWidth(c.window, c.samples, c.frequency), c.width)
            << c.samples << " samples, " << c.frequency << " Hz";
}

TEST(RunningMean, RemovesTheLocalMean)
{
    // Every window is centred, also where it narrows at the ends: a ramp
    // loses everything.
    std::vector<uint16_t> ramp(64);
    // The samples are signed values, -3000 to 3300, carried in unsigned words. On a straight line
    // the mean of a centred window equals its middle sample, so each difference is 0. A window cut
    // off on one side only would leave a remainder at the ends.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint16_t>(static_cast<int16_t>(100 * static_cast<int>(i) - 3000));
    GPR::DeviceCalibrator::removeRunningMean(ramp, 100e-9f, 64, 1000000000);
    EXPECT_EQ(std::count(ramp.begin(), ramp.end(), 0), 64);

    // A spike keeps all but its share of the window (w = 11 here); samples
    // after the first s stay as they were.
    std::vector<uint16_t> spike(520, 0);
    // The mean over 11 samples that include the spike is 1100 / 11 = 100, which leaves 1000 at the
    // spike and -100 at its neighbours. The window reaches 5 samples to each side: 95 and 105
    // still feel the spike, 94 does not.
    spike[100] = 1100;
    // Index 515 lies behind the 512 samples that are passed as the trace length, so it must come
    // back untouched.
    spike[515] = 77;
    GPR::DeviceCalibrator::removeRunningMean(spike, 100e-9f, 512, 2000000000);
    EXPECT_EQ(static_cast<int16_t>(spike[100]), 1000);
    EXPECT_EQ(static_cast<int16_t>(spike[95]), -100);
    EXPECT_EQ(static_cast<int16_t>(spike[105]), -100);
    EXPECT_EQ(static_cast<int16_t>(spike[94]), 0);
    EXPECT_EQ(spike[515], 77);
}

// A unit that takes every "TX" command and records it.
std::vector<std::string> okUnit(const std::string& request)
{
    // Only "RX" gets an answer; a "TX" command yields an empty list of replies. What was sent is
    // checked afterwards through requests().
    return request == "RX" ? std::vector<std::string>{"RX OK\r\n"} : std::vector<std::string>{};
}

// A trace with a +amplitude sample at `top` and -amplitude at `bottom`.
GPR::Sweep* pulse(int channel, int samples, int top, int bottom, int amplitude)
{
    // The channel is the index used in trace headers and starts at 0, while the phase commands
    // count from 1. The negative sample is stored as its 16-bit pattern, so -8000 becomes 57536.
    GPR::TraceHeader header;
    header.channel = static_cast<uint8_t>(channel);
    std::vector<uint16_t> values(static_cast<std::size_t>(samples), 0);
    values[static_cast<std::size_t>(top)] = static_cast<uint16_t>(amplitude);
    values[static_cast<std::size_t>(bottom)] = static_cast<uint16_t>(-amplitude);
    return new GPR::Sweep("127.0.0.1", 1, header, values);
}

// Runs a DeviceCalibrator on a real DeviceInterface that talks to a scripted peer over the
// loopback address. The tests fill the collection by hand, so no acquisition is needed and the
// expected phases can be calculated.
class CalibrationMath : public testing::Test {
protected:
    void SetUp() override { host.setReceiveTimeout(Poco::Timespan(0, 500000)); }
    // The current configuration is set as a plain pointer to an object that the fixture shares in
    // owning, so it is withdrawn before the members go.
    void TearDown() override { GPR::setCurrentConfiguration(nullptr); }

    void use(const std::shared_ptr<RadarSetup::RadarConfiguration>& c, const ScriptedPeer& unit)
    {
        configuration = c;
        // The peer's port differs from run to run, so unit 1 is pointed at it before the device is
        // made. A test may call this again with another peer; the old device is then replaced.
        LinkTest::pointUnits(*configuration, {{1, unit.address().port()}});
        GPR::setCurrentConfiguration(configuration.get());
        device.reset(new GPR::DeviceInterface(host, configuration.get(), 1));
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    Poco::Net::DatagramSocket host{Poco::Net::SocketAddress("127.0.0.1", 0)};
    // Declared last and therefore destroyed first, while the socket and the configuration it was
    // built with still exist.
    std::unique_ptr<GPR::DeviceInterface> device;
};

TEST_F(CalibrationMath, PhasesAndCodesFromTheSecondHalfOfTheCollection)
{
    ScriptedPeer unit(okUnit);
    // Two monostatic channels at 400 and 600 MHz; 512 samples in 100 ns;
    // PRF 400 kHz; transmitter phase 12.5 degrees.
    use(LinkTest::loadFixture("single.xml"), unit);
    GPR::DeviceCalibrator calibrator(device.get());
    GPR::SweepBuffer* collection = calibrator.collection();
    // For two channels this is 20 sweeps each, of which the later 10 count.
    ASSERT_EQ(collection->capacity(), 40);
    // The first half is thrown away, whatever it holds.
    for (int k = 0; k < 20; ++k)
        collection->push(pulse(k % 2, 512, 300, 301, 30000));
    // The second half fills the collection to its 40 places. The strong pulses at 300 pushed
    // before would shift both phases and lift channel 1 out of the weak range if they were used.
    for (int k = 0; k < 10; ++k) {
        collection->push(pulse(0, 512, 100, 110, 8000));
        collection->push(pulse(1, 512, 200, 210, 1000));  // too weak
    }
    std::vector<float> phases;
    std::vector<int> codes;
    ASSERT_EQ(calibrator.process(nullptr, phases, codes), 0);
    // First extreme at 100: (100 - 512 / 16) x 100 ns / 512 = 13.28 ns, times
    // 360 x 4 x 400 kHz = 7.65 degrees, plus 12.5. A weak channel gets 359.
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_NEAR(phases[0], 20.15f, 1e-3f);
    // The sum 359 + 12.5 = 371.5 passes the full circle and comes back as 11.5, the value that the
    // command below carries too.
    EXPECT_NEAR(phases[1], 359.f + 12.5f - 360.f, 1e-3f);
    EXPECT_EQ(codes, (std::vector<int>{0, GPR::DeviceCalibrator::WEAK_MONOSTATIC}));
    const std::vector<std::string> sent = unit.requests();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "TX HPHTX 1 20.15"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "TX HPHTX 2 11.5"), sent.end());
}

// A progress callback that returns false, and so cancels, when the reported text equals `at`. An
// empty `at` lets everything pass. The text is static because the callback has no object to keep
// it in.
struct Refusal {
    static std::string at;
    static bool progress(int, const std::string& text) { return at.empty() || text != at; }
};
std::string Refusal::at;

TEST_F(CalibrationMath, InterleavedPairSharesTheSmallerPhase)
{
    // Channels 1 (master) and 2 (slave) interleave; channel 3 runs alone.
    std::shared_ptr<RadarSetup::RadarConfiguration> c = LinkTest::unitConfiguration(2, {512, 512, 512});
    RadarSetup::RadarConfigurationEditor editor(*c);
    RadarSetup::ACU acu = c->acu(1);
    acu.setInterleavingMode(true);
    acu.setDDSTXPhase(12.5f);
    editor.addACU(acu);
    // Channel 3 carries the master flag as well, but no slave follows it, so it is treated as a
    // single channel.
    for (uint32_t id : {1u, 2u, 3u}) {
        RadarSetup::Channel channel = c->channel(id);
        channel.setMaster_interleaving(id != 2);
        channel.setSlave_interleaving(id == 2);
        editor.addChannel(channel);
    }
    // The same collection is evaluated twice: once to the end, and once cancelled at the second
    // counted channel.
    for (const char* refuseAt : {"", "Channel #2"}) {
        ScriptedPeer unit(okUnit);
        use(c, unit);
        GPR::DeviceCalibrator calibrator(device.get());
        // The half that is thrown away: 10 sweeps for each of the three channels, with the pulse
        // at 100 throughout. Were it used, channels 2 and 3 would miss their expected phases.
        for (int k = 0; k < 30; ++k)
            calibrator.collection()->push(pulse(k % 3, 512, 100, 110, 8000));
        for (int k = 0; k < 10; ++k) {
            calibrator.collection()->push(pulse(0, 512, 100, 110, 8000));
            calibrator.collection()->push(pulse(1, 512, 80, 90, 8000));
            calibrator.collection()->push(pulse(2, 512, 120, 130, 8000));
        }
        Refusal::at = refuseAt;
        std::vector<float> phases;
        std::vector<int> codes;
        const int rc = calibrator.process(&Refusal::progress, phases, codes);
        ASSERT_EQ(phases.size(), 3u);
        // (i0 x 100 ns / 512) x 360 x 4 x 400 kHz + 12.5, i0 = extreme - 32.
        const float first = 68 * 0.1125f + 12.5f, second = 48 * 0.1125f + 12.5f, third = 88 * 0.1125f + 12.5f;
        EXPECT_NEAR(phases[0], std::min(first, second), 1e-3f);
        const std::vector<std::string> sent = unit.requests();
        if (std::string(refuseAt).empty()) {
            EXPECT_EQ(rc, 0);
            EXPECT_NEAR(phases[1], phases[0], 1e-6f);
            EXPECT_NEAR(phases[2], third, 1e-3f);
            EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
            // The pair is programmed once; the lone channel is the second
            // counted one.
            std::vector<std::string> phaseCommands;
            std::copy_if(sent.begin(), sent.end(), std::back_inserter(phaseCommands),
                         [](const std::string& s) { return s.compare(0, 8, "TX HPHTX") == 0; });
            EXPECT_EQ(phaseCommands, (std::vector<std::string>{"TX HPHTX 1 17.9", "TX HPHTX 2 22.4"}));
        } else {
            EXPECT_EQ(rc, -100);
            // The progress text counts the pair as one, so "Channel #2" is the lone third channel.
            // Its phase keeps the -1 of a value never determined, while the CANCELLED code stands
            // at the counted place, index 1.
            EXPECT_EQ(codes, (std::vector<int>{0, GPR::DeviceCalibrator::CANCELLED, 0}));
            EXPECT_EQ(phases[2], -1.f);
        }
    }
}

TEST_F(CalibrationMath, NoTracesOfAChannel)
{
    ScriptedPeer unit(okUnit);
    use(LinkTest::loadFixture("single.xml"), unit);
    GPR::DeviceCalibrator calibrator(device.get());
    std::vector<float> phases;
    std::vector<int> codes;
    // An empty collection is an error of the whole run. A collection that merely lacks one
    // channel, as below, succeeds and marks that channel as weak.
    EXPECT_EQ(calibrator.process(nullptr, phases, codes), -1);  // nothing collected
    for (int k = 0; k < 40; ++k)
        calibrator.collection()->push(pulse(0, 512, 100, 110, 8000));
    ASSERT_EQ(calibrator.process(nullptr, phases, codes), 0);
    EXPECT_EQ(codes, (std::vector<int>{0, GPR::DeviceCalibrator::WEAK_MONOSTATIC}));
}

// Whole calibrations of simulated units.
struct Probe {
    // The callbacks are static functions, so what they record is static as well and outlives a
    // single test; attach() resets it.
    static GPR::RadarInterface* radar;
    static std::mutex lock;
    static std::vector<std::string> calls;
    static int statusDuringCalibration;

    static bool progress(int percent, const std::string& text)
    {
        // The question is asked once: the refusal expected from queryStatus() is not 0, which
        // closes this branch for later calls.
        if (text == "Collecting data" && statusDuringCalibration == 0) {
            // Another thread asks for the status meanwhile.
            std::thread other([] {
                std::vector<unsigned char> status(1);
                std::vector<unsigned short> battery(1);
                statusDuringCalibration = radar->queryStatus(status, battery);
            });
            // The calibration waits in this callback until the other thread is done. queryStatus()
            // must therefore answer without waiting for the calibration to end, or the test would
            // hang.
            other.join();
        }
        add("progress " + std::to_string(percent) + " " + text);
        return true;
    }
    static void begin(int unit, int units, const std::string& text)
    {
        add("begin " + std::to_string(unit) + " " + std::to_string(units) + " " + text);
    }
    static void end(int result, const std::string& text) { add("end " + std::to_string(result) + " " + text); }
    static void add(const std::string& call)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(call);
    }
    // Has to run before calibrate(), and again for each new radar, since the pointer and the
    // recorded calls belong to one run.
    static void attach(GPR::RadarInterface& r)
    {
        radar = &r;
        calls.clear();
        statusDuringCalibration = 0;
        r.setProgressCallback(&Probe::progress);
        r.setBeginStepCallback(&Probe::begin);
        r.setEndStepCallback(&Probe::end);
    }
};
GPR::RadarInterface* Probe::radar = nullptr;
std::mutex Probe::lock;
std::vector<std::string> Probe::calls;
int Probe::statusDuringCalibration = 0;

TEST(Calibration, SimulatedUnitsAreCalibrated)
{
    SimulatedRadar sim(LinkTest::loadFixture("trio.xml"));
    GPR::RadarInterface& radar = sim.radar();
    std::vector<float> phases;
    std::vector<int> codes;
    // Without a connection calibrate() refuses before any unit is involved, and lastError() tells
    // why.
    EXPECT_EQ(radar.calibrate(phases, codes), -2);
    EXPECT_EQ(radar.lastError(), "System not initialized!");
    ASSERT_TRUE(sim.connectAndConfigure());
    Probe::attach(radar);

    EXPECT_EQ(radar.calibrate(phases, codes), 0) << radar.lastError();
    EXPECT_EQ(codes, std::vector<int>(6, 0));
    EXPECT_EQ(phases.size(), 6u);
    EXPECT_EQ(radar.lastError(), "");
    EXPECT_EQ(radar.state(), GPR::RadarInterface::STATE_STOPPED);
    // A status query during the calibration is turned away with -10 and does not disturb the
    // result.
    EXPECT_EQ(Probe::statusDuringCalibration, -10);
    std::vector<std::string> calls = Probe::calls;
    EXPECT_EQ(calls.front(), "begin 1 3 Start calibration");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "begin 3 3 Start calibration"), calls.end());
    EXPECT_EQ(calls.back(), "end 0 Channels calibration done");
    for (int id = 1; id <= 3; ++id) {
        const std::vector<std::string> sent = sim.unit(id).commands();
        // Run as master while collecting, then back to the configured role.
        const auto master = std::find(sent.begin(), sent.end(), "TX SYNC 0 0");
        // The search for the phase command starts at this position, so it only succeeds if the
        // phase was programmed after the unit had been made master.
        ASSERT_NE(master, sent.end());
        EXPECT_NE(std::find_if(master, sent.end(), [](const std::string& s) { return s.compare(0, 11, "TX HPHTX 2 ") == 0; }),
                  sent.end());
        // Polled, because a unit may take the stop a little later than calibrate() returns.
        EXPECT_TRUE(LinkTest::eventually([&] { return !sim.unit(id).isAcquiring(); }));
    }
}

TEST(Calibration, FailuresAreReported)
{
    struct Case {
        int unit;
        GPRSim::Faults faults;
        int result;
        std::string error, end;
        std::vector<int> codes;
    };
    GPRSim::Faults phaseRefused;
    // The command is given without its phase value, which depends on the traces.
    phaseRefused.refuse = {"TX HPHTX 2"};
    // Unit 3's traces (256 samples, and 2048 in fragments) do not survive it.
    GPRSim::Faults noTraces;
    noTraces.truncateEvery = 1;
    // Each unit has two channels, so channel 2 of unit 2 is the fourth overall: index 3 in the
    // codes and "4" in the message. A refused phase does not keep unit 3 from being calibrated,
    // hence six codes. Missing traces end the run at unit 3, and only the four codes of units 1
    // and 2 are there.
    const Case cases[] = {
        {2, phaseRefused, 1, "Failure on channels: 4", "end 1 Error calibrating channels",
         {0, 0, 0, GPR::DeviceCalibrator::PHASE_REFUSED, 0, 0}},
        {3, noTraces, -1, "Calibration data error (ACU #3)", "end -1 Calibration data error (ACU #3)",
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<GPRSim::UnitSettings> settings(3);
        // Units are numbered from 1, the settings from 0. The radar is built anew for each case,
        // so a fault does not reach the next one.
        settings[static_cast<std::size_t>(c.unit - 1)].faults = c.faults;
        SimulatedRadar sim(LinkTest::loadFixture("trio.xml"), settings);
        GPR::RadarInterface& radar = sim.radar();
        ASSERT_TRUE(sim.connectAndConfigure());
        Probe::attach(radar);
        std::vector<float> phases;
        std::vector<int> codes;
        EXPECT_EQ(radar.calibrate(phases, codes), c.result);
        EXPECT_EQ(radar.lastError(), c.error);
        EXPECT_EQ(Probe::calls.back(), c.end);
        EXPECT_EQ(codes, c.codes);
        // A failed calibration must not leave a unit running, neither the faulty one nor the
        // others.
        for (int id = 1; id <= 3; ++id)
            EXPECT_TRUE(LinkTest::eventually([&] { return !sim.unit(id).isAcquiring(); }));
    }
}

}  // namespace
