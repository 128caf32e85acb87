#pragma once
// Test helpers for the survey projects: temporary folders, radar
// configurations written as files and read back, a radar that hands the
// engine the sweeps and status a test gives it (installed as the engine's
// default radar while a FakeRadarScope lives), and a pseudo-terminal that
// plays a positioning receiver.

#include <CoreRT/Swath.h>

#include <AppSteward/RadarDriver.h>
#include <AppStewardTesting/QueuedRadar.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <TestSupport/Nmea.h>
#include <TestSupport/PseudoTerminal.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ProjectTest {

class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("coreproject") {}
};

// One antenna array of a generated configuration: `channels` channels whose
// transmitters share the frequency (and VV polarisation when asked), each
// taking a sweep every `stack` encoder steps.
struct ArraySpec {
    int frequency;
    int channels;
    int stack;
    bool vv = false;
};

// One unit (at 127.0.0.1:port), one antenna with an element pair per
// channel, the arrays in order, `samples` samples over 40 ns (the radar
// link sends 128 to 32768), an encoder step (m); channel ids 1 to n.
inline std::shared_ptr<RadarSetup::RadarConfiguration> makeConfiguration(const std::string& folder,
                                                                         const std::vector<ArraySpec>& arrays,
                                                                         double step = 0.01, int samples = 64,
                                                                         unsigned port = 5000)
{
    std::filesystem::create_directories(folder + "/Antennas");
    int total = 0;
    for (const ArraySpec& a : arrays)
        total += a.channels;

    std::ostringstream antenna;
    antenna << "<AntennaConfiguration Name=\"Gen\" Version=\"2\">\n"
            << "  <Antenna MUXType=\"1\" Width=\"0.6\" Height=\"0.3\">\n";
    for (const char* group : {"TX", "RX"}) {
        antenna << "    <" << group << "Group Count=\"" << total << "\">\n";
        int element = 1;
        for (const ArraySpec& a : arrays)
            for (int c = 0; c < a.channels; ++c, ++element)
                antenna << "      <" << group << " Id=\"" << element << "\" Frequency=\"" << a.frequency
                        << "\" Orientation=\"" << (a.vv ? 90 : 0) << "\" xy=\"" << (group[0] == 'T' ? -0.05 : 0.05)
                        << ";" << 0.1 * element << "\"/>\n";
        antenna << "    </" << group << "Group>\n";
    }
    antenna << "  </Antenna>\n</AntennaConfiguration>\n";
    std::ofstream(folder + "/Antennas/Gen.xml") << antenna.str();

    std::ostringstream radar;
    radar << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<RadarConfiguration Version=\"2\" Name=\"Gen\" Type=\"KVR\">\n  <Radar>\n"
          << "    <ACUs Count=\"1\">\n"
          << "      <ACU Id=\"1\" Type=\"2\" IP_Addr=\"127.0.0.1\" Port=\"" << port
          << "\" Delay_ns=\"0\" SOS_High=\"100\" PhaseTX=\"0\" PhaseRX=\"0\" HWStacking=\"4\" PRF=\"400\""
          << " ADF=\"200\" Slave=\"false\" Interleaving=\"false\" InternalMux=\"0\"/>\n"
          << "    </ACUs>\n"
          << "    <Antennas Count=\"1\">\n"
          << "      <Antenna Id=\"1\" Type=\"Gen\" AcuId=\"1\" Orientation=\"0\" xyz=\"0;0;0\"/>\n"
          << "    </Antennas>\n"
          << "    <Channels Count=\"" << total << "\">\n";
    int element = 1;
    for (const ArraySpec& a : arrays)
        for (int c = 0; c < a.channels; ++c, ++element)
            radar << "      <Channel Id=\"" << element << "\" AcuId=\"1\" EncoderStack=\""
                  << a.stack << "\" Range_ns=\"40\" Samples=\"" << samples << "\" TX=\"1;" << element
                  << "\" RX=\"1;" << element << "\"/>\n";
    radar << "    </Channels>\n"
          << "    <Encoders Count=\"1\">\n"
          << "      <Encoder Bidirectional=\"false\" XStep=\"" << step << "\" Clockwise=\"true\" xy=\"0;0\"/>\n"
          << "    </Encoders>\n  </Radar>\n</RadarConfiguration>\n";
    const std::string path = folder + "/Gen.xml";
    std::ofstream(path) << radar.str();

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    const bool read = RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), configuration);
    EXPECT_TRUE(read) << RadarSetup::RadarConfigurationReader::lastError();
    return read ? configuration : nullptr;
}

// A radar that hands the engine the sweeps queued and reports the status
// set; programming calls each of the three callbacks once.
class FakeRadar : public AppStewardTesting::QueuedRadar {
public:
    std::atomic<bool> failProgramming{false};
    std::atomic<int> programCalls{0};
    std::atomic<bool> connected{true};
    std::atomic<bool> progressAnswer{true};

    bool program(AppSteward::ProgressCallback progress, AppSteward::MessageCallback message,
                 AppSteward::StatusCallback status) override
    {
        ++programCalls;
        if (message)
            message(1, 2, "Programming unit 1");
        progressAnswer = progress ? progress(50, "Unit 1") : true;
        if (failProgramming || !progressAnswer) {
            setError(failProgramming ? "Unit 1 did not answer" : "Programming cancelled");
            if (status)
                status(-1, "Radar not ready");
            return false;
        }
        if (status)
            status(0, "Radar ready");
        _programmed = true;
        return true;
    }
    bool start(unsigned timeoutMs) override
    {
        if (!_programmed) {
            setError("GPR System not configured");
            return false;
        }
        return QueuedRadar::start(timeoutMs);
    }
    float currentSpeed() override { return 0.75f; }
    float maxSpeed() override { return 2.5f; }
    bool testConnection() override { return connected; }
    int wheelCalibrationProgress() override { return 42; }
    float computeWheelStep(float distance) override { return distance / 2000.0f; }

private:
    std::atomic<bool> _programmed{false};
};

// While it lives, every acquisition engine made gets a new FakeRadar;
// last() is the newest (owned by its engine).
class FakeRadarScope {
public:
    FakeRadarScope()
    {
        AppSteward::RadarDriver::setDefaultFactory([this] {
            auto radar = std::make_unique<FakeRadar>();
            _last = radar.get();
            return std::unique_ptr<AppSteward::RadarDriver>(std::move(radar));
        });
    }
    ~FakeRadarScope() { AppSteward::RadarDriver::setDefaultFactory(nullptr); }
    FakeRadarScope(const FakeRadarScope&) = delete;
    FakeRadarScope& operator=(const FakeRadarScope&) = delete;

    FakeRadar* last() const { return _last; }

private:
    FakeRadar* _last = nullptr;
};

// While it lives, every acquisition engine made drives the radar link on a
// free host port.
class RadarLinkScope {
public:
    RadarLinkScope()
    {
        AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
    }
    ~RadarLinkScope() { AppSteward::RadarDriver::setDefaultFactory(nullptr); }
    RadarLinkScope(const RadarLinkScope&) = delete;
    RadarLinkScope& operator=(const RadarLinkScope&) = delete;
};

inline bool waitFor(const std::function<bool()>& condition, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A pseudo-terminal pair: the serial manager opens path(); writeLine()
// plays the receiver.
using Pty = TestSupport::PseudoTerminal;

// A GGA sentence for the position (degrees), fix quality 4, nine satellites.
inline std::string gga(double lat, double lon) { return TestSupport::ggaSentence(lat, lon); }

}  // namespace ProjectTest
