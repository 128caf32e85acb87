#pragma once
// The ground under a simulated radar: a direct wave near the top of every
// trace and buried pipes that draw hyperbolas as the cart moves, as signed
// 16-bit samples.
//
// Positions are along the direction of travel in metres (wheel counts x
// metresPerCount); the scene repeats every `period` metres so that a long
// run keeps showing hyperbolas. Times are two-way, in the trace's window.

#include <RadarSimulator/RadarSimulatorExport.h>

#include <cstdint>
#include <vector>

namespace GPRSim {

class RADARSIMULATOR_EXPORT SyntheticScene {
public:
    struct Target {
        double x;      // metres along the scene
        double depth;  // metres
        double amplitude;
    };

    // windowNs: time window of a trace; frequencyMHz: the pulse's centre
    // frequency; metresPerCount: travel per wheel count.
    SyntheticScene(double windowNs = 100.0, double frequencyMHz = 400.0, double metresPerCount = 0.0025);

    // The trace of a channel (channels see the targets a little deeper one
    // after the other) at a wheel count.
    std::vector<int16_t> trace(int channel, uint32_t wheelCount, int samples) const;

    const std::vector<Target>& targets() const { return _targets; }
    double period() const { return _period; }

private:
    void addPulse(std::vector<double>& trace, double seconds, double amplitude) const;

    double _window;
    double _frequency;
    double _metresPerCount;
    double _velocity = 1.0e8;
    double _directTime = 5.0e-9;
    double _period = 3.0;
    std::vector<Target> _targets;
};

}  // namespace GPRSim
