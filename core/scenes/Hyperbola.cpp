/*
 * Samples the hyperbola that a point target at the stored top would draw for a trial velocity. The
 * stored velocity turns depth into time and back; the trial velocity shapes only the flanks.
 */
#include <CoreRT/Hyperbola.h>

#include <cmath>

namespace CoreRT {

Hyperbola::Hyperbola() = default;

Hyperbola::Hyperbola(double x, double depth, const PropagationVelocity& velocity)
    : _x(x), _depth(depth), _velocity(velocity)
{
}

void Hyperbola::setTop(double x, double depth, const PropagationVelocity& velocity)
{
    _x = x;
    _depth = depth;
    _velocity = velocity;
}

glm::dvec3 Hyperbola::getTop() const { return glm::dvec3(_x, _depth, 0.0); }

std::vector<glm::dvec3> Hyperbola::getPoints(double xFrom, double xTo, const PropagationVelocity& trial, int n) const
{
    std::vector<glm::dvec3> points;
    if (!std::isfinite(xFrom) || !std::isfinite(xTo) || xTo < xFrom || n < 0)
        return points;
    // With n of 0 the step is infinite and the walk yields xFrom alone.
    const double step = (xTo - xFrom) / n;
    // No step to take: the walk would never end.
    if (!(xFrom + step > xFrom))
        return points;
    // Half the two-way time. With w * t = 3 and x 4 away from the top, r is 5.
    const double t = _velocity.asTime(_depth) / 2.0;
    const double w = trial.asM_S();
    const double K = (w * t) * (w * t);
    for (double x = xFrom; x <= xTo;) {
        const double r = std::sqrt((x - _x) * (x - _x) + K);
        points.push_back(glm::dvec3(x, _velocity.asDepth(2.0 * r / w), 0.0));
        const double next = x + step;
        // A step that counted at xFrom can be lost to rounding once x has grown.
        if (!(next > x))
            break;
        x = next;
    }
    return points;
}

}  // namespace CoreRT
