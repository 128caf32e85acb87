#pragma once
// The propagation velocity of the radar wave in the ground, in metres per
// second, with the conversions between velocity, two-way travel time
// (seconds), depth (metres) and relative dielectric constant.
//
// The setters keep the velocity within [1e7, 3e8] m/s (10 to 300 mm/ns; 3e8
// stands for the speed of light in every formula here); the constructor
// keeps its argument unchanged. A value that is not a number passes through
// the clamp unchanged.

#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT PropagationVelocity {
public:
    static constexpr double kMinimum = 1e7;
    static constexpr double kMaximum = 3e8;

    explicit PropagationVelocity(double metresPerSecond) : _velocity(metresPerSecond) {}

    void set(double metresPerSecond);
    // 2 x depth / time.
    void setByDepthAndTime(double depth, double time);
    // 3e8 / sqrt(er).
    void setByDielectricConstant(double er);

    double asM_S() const { return _velocity; }
    double asCM_NS() const { return _velocity / 1e7; }
    // Depth of a reflector at two-way time `time`.
    double asDepth(double time) const { return _velocity * time * 0.5; }
    // Two-way time to `depth`.
    double asTime(double depth) const { return depth / _velocity * 2.0; }
    double asDielectricConstant() const;

private:
    double _velocity;
};

}  // namespace CoreRT
