#pragma once
// Clamped end knots for B-splines read from a file: an unclamped (or
// periodic-looking) knot vector is made clamped by knot insertion at the
// ends of its domain [t_degree, t_(last - degree)], so the curve over that
// domain stays exactly where it was. Weighted points are homogeneous
// (w x, w y, w z, w). Lines that share one knot vector (the rows of a
// surface's net) are clamped together.

#include <array>
#include <vector>

namespace IgesKnotClamping {

using Homogeneous = std::array<double, 4>;

// False when the vector does not rise, has no span, or the counts do not
// agree (knots = points + degree + 1 on every line).
bool clamp(std::vector<double>& knots, int degree, std::vector<std::vector<Homogeneous>>& lines);

} // namespace IgesKnotClamping
