#pragma once
// The ground under a simulated radar: a direct wave near the top of every
// trace and buried pipes and cables that draw hyperbolas as the cart moves,
// as signed 16-bit samples.
//
// Positions are along the direction of travel in metres (wheel counts x
// metresPerCount); the scene repeats every `period` metres so that a long
// run keeps showing hyperbolas. Each pipe is a straight line across the
// cart's path at its own depth and direction, so the channels across the
// cart (10 cm apart, centred on the cart) see it at different places and the
// depth slice under the cart shows it as a line. Times are two-way, in the
// trace's window.

#include <RadarSimulator/RadarSimulatorExport.h>

#include <cstdint>
#include <vector>

namespace GPRSim {

class RADARSIMULATOR_EXPORT SyntheticScene {
public:
    struct Target {
        double x;      // metres along the scene where the pipe crosses the cart's centre line
        double depth;  // metres
        double amplitude;
        double angle = 90.0;  // degrees between the pipe and the direction of travel
    };

    // windowNs: time window of a trace; frequencyMHz: the pulse's centre
    // frequency; metresPerCount: travel per wheel count.
    SyntheticScene(double windowNs = 100.0, double frequencyMHz = 400.0, double metresPerCount = 0.0025);

    // The trace of a channel (channel 0 at the cart's left edge) at a wheel
    // count.
    std::vector<int16_t> trace(int channel, uint32_t wheelCount, int samples) const;

    // Distance across the cart of a channel from the centre line, metres.
    static double lateral(int channel);
    // Where along the scene a target crosses the line of a channel.
    static double crossing(const Target& target, int channel);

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
