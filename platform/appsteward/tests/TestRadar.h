/*
 * Sweeps are computed on demand from the channel settings and a list of reflectors, and sweep()
 * changes no state, so with an unchanged configuration the same channel and index give the same
 * samples again. The echo positions a test can ask for come from the geometry that also places the
 * echoes in the samples. The driver puts a gate in front of the queued radar: program() has to
 * succeed before start() passes the call on. Its public fields either steer those calls or record
 * what they received.
 */
#pragma once
// Test helpers: the fixture configuration, a temporary survey folder, a
// synthetic scene of buried point reflectors, and a radar driver that hands
// the interface whatever sweeps the test queues.

#include <AppSteward/RadarDriver.h>
#include <AppStewardTesting/QueuedRadar.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <TestSupport/TempFolder.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace AppStewardTest {

inline std::shared_ptr<RadarSetup::RadarConfiguration> loadLine3()
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::string path = std::string(GPR_TEST_SOURCE_DIR) + "/fixtures/Line3.xml";
    RadarSetup::RadarConfigurationReader::read(std::wstring(path.begin(), path.end()), configuration);
    return configuration;
}

class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("appsteward") {}
    // Only builds the name; a test that puts files there before the interface is initialised
    // creates the directory first.
    std::string data() const { return path() + "/Data"; }
};

// `along` and `lateral` share the units of the encoder step and the channel's yPos; `amplitude` is
// the echo's peak in sample counts, not reduced with distance.
struct Reflector {
    double along, lateral, depth;
    double amplitude;
};

// Sweeps of a cart moving straight on: channel c's k-th sweep is taken at
// k x stack encoder steps, four wheel counts per step, counting up from
// `firstWheel` (so a start near 65535 crosses the counter's wrap).
class Scene {
public:
    Scene(std::shared_ptr<RadarSetup::RadarConfiguration> configuration, std::vector<Reflector> reflectors,
          uint16_t firstWheel = 0, double velocity = 1e8)
        : _configuration(std::move(configuration)), _reflectors(std::move(reflectors)), _firstWheel(firstWheel),
          _velocity(velocity)
    {
    }

    double spacing(int channelId) const
    {
        return _configuration->channel(channelId).encoderStack() * _configuration->encoder().step();
    }
    // Two-way travel time as a fraction of the range (in ns), scaled to samples: distance 0.6 at
    // 1e8 takes 12 ns, which in a 60 ns range of 512 samples is sample 102.4. The result stays
    // fractional and may lie past the last sample.
    double sampleOf(int channelId, double distance) const
    {
        RadarSetup::Channel ch = _configuration->channel(channelId);
        double t = 2.0 * distance / _velocity;
        return t / (ch.range() * 1e-9) * ch.samples();
    }
    // Where the reflector's echo peaks in channel c's k-th sweep.
    double echoSample(int channelId, int k, const Reflector& r) const
    {
        RadarSetup::Channel ch = _configuration->channel(channelId);
        double dx = k * spacing(channelId) - r.along, dl = ch.yPos() - r.lateral;
        return sampleOf(channelId, std::sqrt(dx * dx + dl * dl + r.depth * r.depth));
    }

    static constexpr int dc = 500;
    static constexpr int coupling = 20000;  // the direct wave, the same in every sweep

    AppSteward::RadarSweep sweep(int channelId, int k) const
    {
        RadarSetup::Channel ch = _configuration->channel(channelId);
        AppSteward::RadarSweep s;
        s.channelId = channelId;
        // The cast wraps modulo 65536: from 65530 with a stack of 1, sweep 2 gets 65538 - 65536 =
        // 2.
        s.wheelCount = static_cast<uint16_t>(_firstWheel + k * ch.encoderStack() * 4);
        s.timestamp = static_cast<uint32_t>(k * 100);
        s.code = 0;
        std::vector<double> v(ch.samples(), dc);
        addWavelet(v, 4.0, coupling);
        for (const Reflector& r : _reflectors) addWavelet(v, echoSample(channelId, k, r), r.amplitude);
        // Seeded by channel and index alone, so the noise differs between sweeps yet repeats from
        // run to run.
        uint32_t seed = static_cast<uint32_t>(channelId * 7919 + k * 104729);
        for (double& x : v) {
            seed = seed * 1664525u + 1013904223u;
            x += static_cast<int>((seed >> 16) % 101) - 50;  // noise of +-50
        }
        s.samples.resize(v.size());
        // Clamping comes before the cast, since converting an out-of-range double to int16_t is
        // undefined; a strong echo overlapping the direct wave can pass 32767.
        for (std::size_t i = 0; i < v.size(); ++i)
            s.samples[i] = static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, std::round(v[i]))));
        return s;
    }

private:
    // Peaks at `amplitude` on the centre and dips to about -0.37 of it two samples away (m = 1).
    // Ten samples out (m = 5) the rest is negligible, so the loop stops there; parts outside the
    // sweep are dropped.
    static void addWavelet(std::vector<double>& v, double centre, double amplitude)
    {
        const double sigma = 2.0;
        for (int i = static_cast<int>(centre) - 10; i <= static_cast<int>(centre) + 10; ++i) {
            if (i < 0 || i >= static_cast<int>(v.size())) continue;
            double m = (i - centre) / sigma;
            v[i] += amplitude * (1 - 2 * m * m) * std::exp(-m * m);
        }
    }

    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    std::vector<Reflector> _reflectors;
    uint16_t _firstWheel;
    double _velocity;
};

class FakeDriver : public AppStewardTesting::QueuedRadar {
public:
    bool failStart = false;
    // A cancelled program() leaves this as it was, so an earlier success still counts.
    bool programmed = false;
    int programCalls = 0;
    bool progressAnswer = true;
    bool ppsEnabled = false;
    AppSteward::PPSParameters pps;

    bool program(AppSteward::ProgressCallback progress, AppSteward::MessageCallback message,
                 AppSteward::StatusCallback status) override
    {
        ++programCalls;
        if (message) message(0, 0, "Programming unit 1");
        // Without a progress callback the run counts as accepted; an answer of false cancels it
        // before any status is sent.
        progressAnswer = progress ? progress(50, "Unit 1") : true;
        if (!progressAnswer) {
            setError("Programming cancelled");
            return false;
        }
        if (status) status(0, "Radar ready");
        programmed = true;
        return true;
    }
    bool start(unsigned timeoutMs) override
    {
        if (failStart || !programmed) {
            setError(failStart ? "GPR System UDP connection not opened" : "GPR System not configured");
            return false;
        }
        return QueuedRadar::start(timeoutMs);
    }
    float currentSpeed() override { return 0.5f; }
    float maxSpeed() override
    {
        const auto c = configuration();
        return c ? c->maxDataSpeed() : 0.f;
    }
    float computeWheelStep(float) override { return -1.f; }
    bool setPPS(bool enabled, const AppSteward::PPSParameters& p) override
    {
        ppsEnabled = enabled;
        pps = p;
        return true;
    }
};

}  // namespace AppStewardTest
