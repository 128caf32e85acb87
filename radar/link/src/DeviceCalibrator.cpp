/*
 * Calibrates the transmit phase of a unit's channels in two steps that share one sweep buffer.
 * collect() fills the buffer through a receiver thread; process() then empties it, averages the
 * sweeps of each channel, judges the pulse, turns its position into a phase and programs that
 * phase into the device. process() therefore needs a collect() before it, and a second run needs a
 * new collection. Both return 0 when done, -1 when they cannot work and -100 when the progress
 * callback refuses to go on.
 */
#include <RadarLink/DeviceCalibrator.h>

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/Logger.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace GPR {

namespace {

// Sizes the collection; process() drops the first 10 per channel, so the two numbers belong
// together. Four channels give 80 sweeps, of which the last 40 count.
const int kSweepsPerChannel = 20;
const int kKeptPerChannel = 8192;
// Polling the collection: often enough for the progress dialog, without
// keeping a core busy.
const int kCollectPollMs = 5;

bool ask(DeviceCalibrator::ProgressCallback progress, int percent, const std::string& text)
{
    // No callback counts as consent, so the steps also run unattended.
    return !progress || progress(percent, text);
}

int16_t signedSample(uint16_t value) { return static_cast<int16_t>(value); }

// Position of the first largest and the first smallest value.
void firstExtremes(const std::vector<int16_t>& values, std::size_t& iMax, std::size_t& iMin)
{
    // An empty list leaves both positions at 0, which is no valid index; callers must test for
    // that before reading a value.
    iMax = iMin = 0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (values[k] > values[iMax])
            iMax = k;
        if (values[k] < values[iMin])
            iMin = k;
    }
}

// Adds or removes a single turn: 369 becomes 9 and -5 becomes 355, while exactly 360 stays 360.
float normalise(float degrees)
{
    if (degrees < 0.f)
        return degrees + 360.f;
    if (degrees > 360.f)
        return degrees - 360.f;
    return degrees;
}

}  // namespace

DeviceCalibrator::DeviceCalibrator(DeviceInterface* device) : _device(device) {}

DeviceCalibrator::~DeviceCalibrator()
{
    // The receiver works with raw pointers to the buffer and the device, so it is stopped before
    // the members are destroyed.
    if (_receiver)
        _receiver->stop();
}

SweepBuffer* DeviceCalibrator::collection()
{
    // Created once, on the first call that finds a configuration, and sized by the channel count
    // of that moment. Later calls return the same buffer.
    if (!_collected && _device && _device->configuration()) {
        const std::size_t n =
            _device->configuration()->channelsByACU(static_cast<uint32_t>(_device->acuId())).size();
        _collected.reset(new SweepBuffer(kSweepsPerChannel * static_cast<int>(n)));
    }
    return _collected.get();
}

int DeviceCalibrator::collect(ProgressCallback progress)
{
    if (!_device || !_device->configuration())
        return -1;
    const int n =
        static_cast<int>(_device->configuration()->channelsByACU(static_cast<uint32_t>(_device->acuId())).size());
    if (n < 1)
        return -1;
    if (!ask(progress, 0, "Programming device") || !ask(progress, 25, "Collecting data"))
        return -100;

    SweepBuffer* buffer = collection();
    _receiver.reset(new UDPDataReceiverThread(_device->socket(), std::vector<DeviceInterface*>{_device}));
    // Buffer and datagram size are set before start(), so the thread does not run without them.
    _receiver->setBuffer(buffer);
    _receiver->setDatagramSize(_device->datagramSize());
    _receiver->start();

    while (!buffer->isFull()) {
        std::string message;
        if (!ask(progress, 25, "Collecting data"))
            message = "Calibration data acquisition aborted";
        else if (_receiver->timedOut() || _receiver->failed() || !_receiver->isRunning())
            message = "Calibration data timeout error (ACU #" + std::to_string(_device->acuId()) + ")";
        if (!message.empty()) {
            logMessage(message, 3);
            _lastError = message;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kCollectPollMs));
    }

    _receiver->stop();
    _receiver.reset();
    // After an abort in the loop the callback is asked again: a second refusal gives -100,
    // otherwise the unfilled buffer gives -1.
    if (!ask(progress, 50, std::string()))
        return -100;
    return buffer->isFull() ? 0 : -1;
}

int DeviceCalibrator::runningMeanWidth(float windowSeconds, int samples, int frequencyHz)
{
    if (samples <= 0)
        return 3;
    const double dt = static_cast<double>(windowSeconds) / samples;
    // For a 100 ns window, 500 samples and 100 MHz, dt is 0.2 ns and the quotient 0.7535 / 0.004 =
    // 188.4. That rounds to 188 and is then raised to 189.
    const double exact = 0.7535 / (dt * 0.2 * frequencyHz);
    // A window wider than the trace works like one exactly as wide.
    const double widest = 2.0 * samples + 1.0;
    int w = 0;
    // A frequency of 0 makes the quotient infinite. Catching that and huge values here keeps the
    // casts to int within range.
    if (!std::isfinite(exact) || exact >= widest) {
        w = static_cast<int>(widest);
    } else {
        const double whole = std::floor(exact);
        w = static_cast<int>(whole) + (exact - whole > 0.5 ? 1 : 0);
    }
    w = std::max(w, 3);
    // An odd width lets the window lie evenly around its centre sample.
    if (w % 2 == 0)
        ++w;
    return w;
}

void DeviceCalibrator::removeRunningMean(std::vector<uint16_t>& trace, float windowSeconds, int samples,
                                         int frequencyHz)
{
    const int s = std::min<int>(samples, static_cast<int>(trace.size()));
    if (s <= 0)
        return;
    const int w = runningMeanWidth(windowSeconds, samples, frequencyHz);
    const int h = w / 2 + 1;
    std::vector<double> x(static_cast<std::size_t>(s));
    for (int i = 0; i < s; ++i)
        x[i] = signedSample(trace[i]);
    // Prefix sums; the offset x[0] of every entry cancels in the differences.
    std::vector<double> S(static_cast<std::size_t>(s) + 1);
    S[0] = x[0];
    for (int i = 1; i <= s; ++i)
        S[i] = S[i - 1] + x[i - 1];
    for (int i = 1; i <= s; ++i) {
        // The half width shrinks near the ends so that the window stays centred and inside the
        // trace. With w = 5, h is 3: inner samples average 5 values, the second one 3, and the
        // first and last average themselves and become 0.
        const int k = std::min(h, std::min(i, s - i + 1));
        double value = x[i - 1] - (S[i + k - 1] - S[i - k]) / (2 * k - 1);
        // The difference of two 16-bit values can need 17 bits, so it is held in range before the
        // cast.
        value = std::max(-32768.0, std::min(32767.0, value));
        trace[i - 1] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int>(value)));
    }
}

int DeviceCalibrator::process(ProgressCallback progress, std::vector<float>& phases, std::vector<int>& errors)
{
    if (!_device || !_device->configuration() || !_collected)
        return -1;
    const RadarSetup::RadarConfiguration& configuration = *_device->configuration();
    const int acuId = _device->acuId();
    const std::vector<RadarSetup::Channel> channels = configuration.channelsByACU(static_cast<uint32_t>(acuId));
    const std::size_t n = channels.size();

    // The first half of the collection is thrown away: the unit settles.
    std::vector<std::vector<std::unique_ptr<Sweep>>> kept(n);
    std::size_t taken = 0;
    while (!_collected->isEmpty()) {
        std::unique_ptr<Sweep> sweep(_collected->pop());
        const std::size_t count = taken++;
        if (!sweep)
            continue;
        const std::size_t c = sweep->header.channel;
        // count runs over all channels together, so n * 10 is half of the collection. Sweeps with
        // a channel number outside the unit are dropped.
        if (c < n && count >= n * 10 && kept[c].size() < static_cast<std::size_t>(kKeptPerChannel))
            kept[c].push_back(std::move(sweep));
    }
    if (!ask(progress, 75, "Processing data"))
        return -100;

    const int M = std::max(0, configuration.maxSamples());
    const int P = configuration.maxSamples(static_cast<uint32_t>(acuId));
    const RadarSetup::ACU acu = configuration.acu(static_cast<uint32_t>(acuId));
    const bool interleaving = acu.isInterleaving();
    const float prf = acu.prf();
    const float txPhase = acu.ddsTxPhase();

    // One base serves both output lists, so phases and errors must have the same length on entry;
    // results are appended.
    const std::size_t base = phases.size();
    std::vector<float> found(n, -1.f);
    for (std::size_t c = 0; c < n; ++c) {
        phases.push_back(-1.f);
        errors.push_back(GOOD);

        std::vector<long long> sums(static_cast<std::size_t>(M), 0);
        for (const std::unique_ptr<Sweep>& sweep : kept[c]) {
            const std::size_t count = std::min(sums.size(), sweep->samples.size());
            for (std::size_t i = 0; i < count; ++i)
                sums[i] += signedSample(sweep->samples[i]);
        }
        // Avoids a division by zero. A channel without sweeps keeps an average of zeros and fails
        // the amplitude test below.
        if (!kept[c].empty())
            for (long long& sum : sums)
                sum /= static_cast<long long>(kept[c].size());
        std::vector<int16_t> average(sums.size());
        std::vector<uint16_t> trace(sums.size());
        for (std::size_t i = 0; i < sums.size(); ++i) {
            trace[i] = static_cast<uint16_t>(sums[i]);
            average[i] = static_cast<int16_t>(trace[i]);
        }

        const RadarSetup::Channel& channel = channels[c];
        const float T = static_cast<float>(channel.range()) * 1e-9f;
        const int s = channel.samples();
        const int f = static_cast<int>(channelFrequency(&configuration, acuId, static_cast<int>(c)) * 1e6);
        removeRunningMean(trace, T, s, f);

        std::vector<int16_t> filtered(trace.size());
        for (std::size_t i = 0; i < trace.size(); ++i)
            filtered[i] = signedSample(trace[i]);
        std::size_t fMax = 0, fMin = 0, iMax = 0, iMin = 0;
        firstExtremes(filtered, fMax, fMin);
        firstExtremes(average, iMax, iMin);
        // The width W comes from the filtered trace, in samples between the extremes; the height A
        // comes from the unfiltered average.
        const long long W = average.empty() ? 0 : std::llabs(static_cast<long long>(fMax) - static_cast<long long>(fMin));
        const int A = average.empty() ? 0 : std::abs(static_cast<int>(average[iMax]) - static_cast<int>(average[iMin]));

        const std::string where =
            "(ACU #" + std::to_string(acuId) + ", channel #" + std::to_string(c) + "\n";
        if (isMonostatic(&configuration, acuId, static_cast<int>(c))) {
            if (A <= 4000) {
                logMessage("Signal H-calibration error " + where, 3);
                errors[base + c] = WEAK_MONOSTATIC;
            }
            const double dt = static_cast<double>(T) / s;
            // The limit is four periods of the channel frequency, in samples. With 100 ns, 500
            // samples and 400 MHz, dt * f is 0.08 and the limit 50. This code replaces a
            // weak-signal code set just above.
            if (static_cast<double>(W) > 4.0 / (dt * f)) {
                logMessage("Signal W-calibration error " + where, 3);
                errors[base + c] = PULSE_TOO_WIDE;
            }
        } else if (A <= 400) {
            logMessage("Signal H-calibration error " + where, 3);
            errors[base + c] = WEAK_BISTATIC;
        }

        float phase = 359.f;
        if (errors[base + c] >= 0 && P > 0) {
            // The start lies a sixteenth of the trace before the earlier extreme. With P = 512 and
            // that extreme at 100, i0 is 68; for T = 100 ns and prf 100, t is 13.28 ns and the
            // phase about 1.91 degrees. A negative i0 gives a negative phase, which normalise()
            // lifts by a turn.
            const int i0 = static_cast<int>(std::min(iMax, iMin)) - P / 16;
            const float t = static_cast<float>(i0) * T / static_cast<float>(P);
            phase = t * 360.f * 4.f * prf * 1000.f;
        }
        if (interleaving && channel.isBistatic())
            phase = 359.f;
        found[c] = phase;
    }
    kept.clear();
    if (!ask(progress, 100, std::string()))
        return -100;

    std::vector<float> programmed(n, 0.f);
    for (std::size_t D = 0; D < n; ++D) {
        const bool pairsWithNext = interleaving && channels[D].master_interleaving() && D + 1 < n &&
                                   channels[D + 1].slave_interleaving();
        // Both phases are normalised before the comparison, so of 350 and 370 degrees the pair
        // takes 10.
        if (pairsWithNext)
            programmed[D] = std::min(normalise(found[D] + txPhase), normalise(found[D + 1] + txPhase));
        else
            programmed[D] = normalise(found[D] + txPhase);

        // A refusal here leaves the earlier channels programmed; the phases of this and the later
        // ones stay -1.
        if (!ask(progress, static_cast<int>(100 * (D + 1) / n), "Channel #" + std::to_string(D + 1))) {
            errors[base + D] = CANCELLED;
            return -100;
        }
        // The slave of a pair shares the master's phase.
        if (interleaving && D > 0 && channels[D].slave_interleaving() && channels[D - 1].master_interleaving()) {
            phases[base + D] = programmed[D - 1];
            continue;
        }
        const int rc = _device->setPhase(channels[D].id(), programmed[D]);
        phases[base + D] = programmed[D];
        // A refused phase does not end the loop and the result is still 0, so callers must look
        // through errors as well.
        if (rc < 0)
            errors[base + D] = PHASE_REFUSED;
    }
    return 0;
}

}  // namespace GPR
