#include <RadarSimulator/SyntheticScene.h>

#include <algorithm>
#include <cmath>

namespace GPRSim {

namespace {

const double kPi = 3.14159265358979323846;

}  // namespace

SyntheticScene::SyntheticScene(double windowNs, double frequencyMHz, double metresPerCount)
    : _window(windowNs * 1e-9), _frequency(frequencyMHz * 1e6), _metresPerCount(metresPerCount)
{
    // A shallow cable square across the path, a main and a deep pipe at
    // angles to it, all within a 40 ns window at 10 cm/ns.
    _targets = {{0.5, 0.4, 9000.0, 90.0}, {1.5, 0.9, 7000.0, 75.0}, {2.3, 1.6, 5000.0, 105.0}};
}

double SyntheticScene::lateral(int channel) { return -0.25 + 0.1 * channel; }

double SyntheticScene::crossing(const Target& target, int channel)
{
    // The pipe's line x = target.x + y / tan(angle).
    return target.x + lateral(channel) / std::tan(target.angle * kPi / 180.0);
}

void SyntheticScene::addPulse(std::vector<double>& trace, double seconds, double amplitude) const
{
    // A Ricker wavelet, only where it is not negligible.
    const double dt = _window / static_cast<double>(trace.size());
    const double reach = 1.5 / _frequency;
    const long first = std::max(0L, static_cast<long>(std::floor((seconds - reach) / dt)));
    const long last = std::min(static_cast<long>(trace.size()) - 1, static_cast<long>(std::ceil((seconds + reach) / dt)));
    for (long i = first; i <= last; ++i) {
        const double a = kPi * _frequency * (static_cast<double>(i) * dt - seconds);
        trace[static_cast<std::size_t>(i)] += amplitude * (1.0 - 2.0 * a * a) * std::exp(-a * a);
    }
}

std::vector<int16_t> SyntheticScene::trace(int channel, uint32_t wheelCount, int samples) const
{
    std::vector<int16_t> out(static_cast<std::size_t>(std::max(samples, 0)));
    if (out.empty())
        return out;
    std::vector<double> values(out.size(), 0.0);
    addPulse(values, _directTime, 20000.0);
    const double position = std::fmod(static_cast<double>(wheelCount) * _metresPerCount, _period);
    for (const Target& target : _targets) {
        // The nearest copy of the repeating target; the horizontal distance
        // to the pipe's line is the distance along the path times the sine
        // of its angle.
        double dx = position - crossing(target, channel);
        dx -= _period * std::round(dx / _period);
        const double across = dx * std::sin(target.angle * kPi / 180.0);
        const double range = std::sqrt(target.depth * target.depth + across * across);
        addPulse(values, _directTime + 2.0 * range / _velocity, target.amplitude / (1.0 + range));
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, std::round(values[i]))));
    return out;
}

}  // namespace GPRSim
