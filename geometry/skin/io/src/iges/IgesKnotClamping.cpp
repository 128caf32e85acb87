/*
 * Gives a knot vector full end multiplicity without changing the curve over its domain. The data
 * is checked first, then clampStart works at the start, inserting knots into all lines at once and
 * cutting off what lies before the domain. The end is done by the same code on the reversed data,
 * which is then turned back.
 */
#include "IgesKnotClamping.h"

#include <algorithm>
#include <cstddef>

namespace IgesKnotClamping {

namespace {

int multiplicity(const std::vector<double>& knots, double value)
{
  return static_cast<int>(std::count(knots.begin(), knots.end(), value));
}

// Boehm's insertion of one knot u with U[k] <= u < U[k + 1].
void insert(std::vector<double>& knots, int degree, std::vector<std::vector<Homogeneous>>& lines, double u)
{
  // u is the domain's first knot, so k is at least degree and points[i - 1] below never reaches
  // index -1.
  const std::ptrdiff_t k = std::upper_bound(knots.begin(), knots.end(), u) - knots.begin() - 1;
  for (std::vector<Homogeneous>& points : lines) {
    std::vector<Homogeneous> out(points.size() + 1);
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(out.size()); ++i) {
      if (i <= k - degree) {
        out[i] = points[i];
      } else if (i > k) {
        out[i] = points[i - 1];
      } else {
        const double span = knots[i + degree] - knots[i];
        const double a = span > 0.0 ? (u - knots[i]) / span : 0.0;
        for (int c = 0; c < 4; ++c)
          out[i][c] = a * points[i][c] + (1.0 - a) * points[i - 1][c];
      }
    }
    points = std::move(out);
  }
  knots.insert(knots.begin() + k + 1, u);
}

// The start made clamped: the domain's first knot raised to the degree's
// multiplicity, then what lies before it dropped.
void clampStart(std::vector<double>& knots, int degree, std::vector<std::vector<Homogeneous>>& lines)
{
  // Degree 2 with knots 0 1 2 3 4 5: a is 2, one more 2 is inserted, and the result is 2 2 2 3 4 5
  // with the first of four points dropped.
  const double a = knots[degree];
  if (multiplicity(knots, a) >= degree + 1 && knots.front() == a)
    return;
  while (multiplicity(knots, a) < degree)
    insert(knots, degree, lines, a);
  const std::ptrdiff_t first = std::lower_bound(knots.begin(), knots.end(), a) - knots.begin();
  // With multiplicity degree at a, the curve at a is point first - 1.
  std::vector<double> kept(1, a);
  kept.insert(kept.end(), knots.begin() + first, knots.end());
  knots = std::move(kept);
  for (std::vector<Homogeneous>& points : lines)
    points.erase(points.begin(), points.begin() + (first - 1));
}

void reverse(std::vector<double>& knots, std::vector<std::vector<Homogeneous>>& lines)
{
  std::reverse(knots.begin(), knots.end());
  // Negating keeps the reversed knots rising: 0 1 3 becomes -3 -1 0.
  for (double& t : knots)
    t = -t;
  for (std::vector<Homogeneous>& points : lines)
    std::reverse(points.begin(), points.end());
}

} // namespace

// Every check comes before the first change, so a false return leaves knots and lines as they
// were.
bool clamp(std::vector<double>& knots, int degree, std::vector<std::vector<Homogeneous>>& lines)
{
  if (degree < 1 || knots.size() < static_cast<size_t>(2 * degree + 2))
    return false;
  for (size_t i = 1; i < knots.size(); ++i)
    if (!(knots[i] >= knots[i - 1]))
      return false;
  if (!(knots[knots.size() - 1 - degree] > knots[degree]))
    return false;
  for (const std::vector<Homogeneous>& points : lines)
    if (points.size() + degree + 1 != knots.size())
      return false;
  clampStart(knots, degree, lines);
  reverse(knots, lines);
  clampStart(knots, degree, lines);
  reverse(knots, lines);
  return true;
}

} // namespace IgesKnotClamping
