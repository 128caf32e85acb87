#pragma once
// The diffraction hyperbola of a buried point object, for fitting to a
// B-scan: the apex (position along the track and depth, metres, depth
// positive downwards) with the velocity at which the apex depth was
// measured, and the curve's points for any trial velocity.
//
// With the trial velocity equal to the own one the points lie on
// depth = sqrt((x - apex x)^2 + apex depth^2); a faster trial velocity opens
// the curve wider, a slower one narrows it.

#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/CoreExport.h>

#include <glm/vec3.hpp>

#include <vector>

namespace CoreRT {

class CORE_EXPORT Hyperbola {
public:
    // The own velocity of a default hyperbola, m/s.
    static constexpr double DefaultVelocity = 1e8;

    // Apex (0, 0) at the default velocity.
    Hyperbola();
    Hyperbola(double x, double depth, const PropagationVelocity& velocity);

    void setTop(double x, double depth, const PropagationVelocity& velocity);
    // (apex x, apex depth, 0).
    glm::dvec3 getTop() const;
    PropagationVelocity velocity() const { return _velocity; }

    // Points (x, depth, 0) from xFrom stepping by (xTo - xFrom) / n while
    // x <= xTo: usually n + 1 of them (rounding of the accumulated x can make
    // it n). Empty when xTo < xFrom, when there is no step to take (equal
    // bounds, n < 0, a step too small to move x) or for bounds that are not
    // finite; n = 0 gives the single point at xFrom.
    std::vector<glm::dvec3> getPoints(double xFrom, double xTo, const PropagationVelocity& trial, int n) const;

private:
    double _x = 0.0;
    double _depth = 0.0;
    PropagationVelocity _velocity{DefaultVelocity};
};

}  // namespace CoreRT
