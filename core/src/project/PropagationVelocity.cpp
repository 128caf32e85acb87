#include <CoreRT/PropagationVelocity.h>

#include <cmath>

namespace CoreRT {

namespace {

double clamped(double v)
{
    if (v < PropagationVelocity::kMinimum)
        return PropagationVelocity::kMinimum;
    if (v > PropagationVelocity::kMaximum)
        return PropagationVelocity::kMaximum;
    return v;
}

}  // namespace

void PropagationVelocity::set(double metresPerSecond) { _velocity = clamped(metresPerSecond); }

void PropagationVelocity::setByDepthAndTime(double depth, double time) { _velocity = clamped(2.0 * depth / time); }

void PropagationVelocity::setByDielectricConstant(double er) { _velocity = clamped(kMaximum / std::sqrt(er)); }

double PropagationVelocity::asDielectricConstant() const
{
    const double ratio = kMaximum / _velocity;
    return ratio * ratio;
}

}  // namespace CoreRT
