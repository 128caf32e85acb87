// A B-spline surface is drawn along its knot lines of full multiplicity
// (where it may bend sharply), thinned to the step and to 4096 cells, then
// each knot cell is refined on its own.

#include "TessellationDrawing.h"

#include <SurfKit/QRNNUBSSurface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Needs ascending knots, since equal ones are grouped by adjacency. Clusters at min and max are
// skipped because both ends are added once by hand. With degree 3, range 0 to 2 and knots
// 0,0,0,0,1,1,1,2,2,2,2 the lines are 0, 1 and 2; a single knot at 1 would give no line there.
std::vector<double> knotLines(const std::vector<double>& knots, int degree, double min, double max)
{
  std::vector<double> lines{min};
  for (std::size_t i = 0; i < knots.size();)
  {
    std::size_t j = i;
    double sum = 0.0;
    while (j < knots.size() && std::fabs(knots[j] - knots[i]) <= 1e-8)
      sum += knots[j++];
    const double mean = sum / static_cast<double>(j - i);
    if (knots[i] > min + 1e-8 && knots[i] < max - 1e-8 && static_cast<int>(j - i) >= degree)
      lines.push_back(mean);
    i = j;
  }
  lines.push_back(max);
  return lines;
}

// n of the lines, spread evenly over the list, ends kept.
std::vector<double> thinned(const std::vector<double>& lines, int n)
{
  const int c = static_cast<int>(lines.size());
  if (n >= c || n < 2)
    return lines;
  std::vector<double> kept;
  kept.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
  {
    // Six lines thinned to three keep indices 0, 3 and 5, the middle one rounded up from 2.5. The
    // early return for n < 2 keeps the divisor from being zero.
    const long long index = (2LL * i * (c - 1) + (n - 1)) / (2LL * (n - 1)); // nearest, halves up
    kept.push_back(lines[static_cast<std::size_t>(index)]);
  }
  return kept;
}

} // namespace

void QRNNUBSSurface::tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                        const QRNReal2D& max)
{
  if (!(step > 0.0) || !tessellation::usableBox(min, max))
    return;
  std::vector<double> us = knotLines(uKnots, uDegree, min.x, max.x);
  std::vector<double> vs = knotLines(vKnots, vDegree, min.y, max.y);
  const QRNReal3D size = boundingBox.max - boundingBox.min;
  const double largest = std::max({size.x, size.y, size.z});
  const double cells = largest / step;
  // The negated test sends NaN to 2 as well, and the cap keeps the conversion to int in range.
  const int N = !(cells >= 2.0) ? 2 : (cells < 1e9 ? static_cast<int>(cells) : 1000000000);
  int nu = std::min(N, static_cast<int>(us.size()));
  int nv = std::min(N, static_cast<int>(vs.size()));
  if (static_cast<long long>(nu) * nv > 4096)
  {
    // The order matters: nv is limited using the already reduced nu. 200 by 200 lines become 64 by
    // 64, while 1000 by 10 become 409 by 10, so a short direction keeps its lines.
    nu = std::min(std::max(4096 / nv, 64), nu);
    nv = std::min(std::max(4096 / nu, 64), nv);
  }
  us = thinned(us, nu);
  vs = thinned(vs, nv);
  const int L = TessellationLatticeSize;
  // The first and last lines sit at min and max, so these two loops also draw the outline of the
  // box.
  for (double u : us)
  {
    const int x = tessellation::latticeCoordinate(u, min.x, max.x);
    tessellation.addEdge(PainterVertex(x, 0), PainterVertex(x, L), false, false, false);
  }
  for (double v : vs)
  {
    const int y = tessellation::latticeCoordinate(v, min.y, max.y);
    tessellation.addEdge(PainterVertex(0, y), PainterVertex(L, y), false, false, false);
  }
  for (std::size_t i = 0; i + 1 < us.size(); ++i)
    for (std::size_t j = 0; j + 1 < vs.size(); ++j)
    {
      const double ua = us[i], ub = us[i + 1], va = vs[j], vb = vs[j + 1];
      tessellation::refineCell(*this, tessellation, step, min, max,
                               tessellation::Cell{ua, ub, va, vb, evaluateAt(ua, va), evaluateAt(ub, va),
                                                  evaluateAt(ub, vb), evaluateAt(ua, vb)});
    }
}
