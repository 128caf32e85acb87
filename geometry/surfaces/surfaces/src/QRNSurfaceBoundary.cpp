/*
 * Manages the trimming loops of a surface and answers questions about the region they leave. A
 * loop is a run of (u, v) points divided into tracts by tractSizes; external loops bound the
 * region and the others cut holes. Loops enter through insBoundaryLoop, and the box, center,
 * containment and tract methods then read them. Without an external loop, the box and center
 * methods fall back on the unit square. The same loops are also turned into boundary curves in
 * space and into trim curves for the NURBS form.
 */
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <list>

// Keeps the points in the order given. The result points into boundaryLoops, which owns the loop,
// so it must not be deleted by the caller.
QRNBoundaryLoop* QRNSurface::insBoundaryLoop(const std::vector<int>& sizes, const std::vector<QRNReal2D>& points,
                                             bool external)
{
  QRNBoundaryLoop loop(sizes, points, this, external);
  if (!loop.init())
    return nullptr;
  boundaryLoops.push_back(loop);
  return &boundaryLoops.back();
}

// Makes direction agree with role: external loops end with positive signed area, holes with
// negative. A hole given with area +1 is reversed, an external loop with the same points is left
// alone.
QRNBoundaryLoop* QRNSurface::insBoundaryLoop(const std::vector<QRNReal2D>& points, bool external)
{
  QRNBoundaryLoop loop({static_cast<int>(points.size())}, points, this, external);
  if (!loop.init())
    return nullptr;
  const double area = QRNMath::signedArea2D(loop.points);
  if ((external && area < 0.0) || (!external && area > 0.0))
    loop.reverse();
  boundaryLoops.push_back(loop);
  return &boundaryLoops.back();
}

QRNBoundaryLoop* QRNSurface::insBoundaryLoop(const std::vector<QRNReal2D>& points)
{
  // The braces pick the overload taking tract sizes, so the loop becomes one external tract and
  // its direction is not corrected.
  return insBoundaryLoop({static_cast<int>(points.size())}, points, true);
}

// Matches by address, not by content, so the pointer has to be one obtained from this surface. It
// is set to null when the loop is erased and left as it was when no loop matches.
void QRNSurface::elimBoundary(QRNBoundaryLoop*& loop)
{
  if (!loop)
    return;
  for (auto it = boundaryLoops.begin(); it != boundaryLoops.end(); ++it)
    if (&*it == loop)
    {
      boundaryLoops.erase(it);
      loop = nullptr;
      return;
    }
}

QRNBoundaryLoop* QRNSurface::getExternalBoundaryLoop()
{
  for (QRNBoundaryLoop& loop : boundaryLoops)
    if (loop.external)
      return &loop;
  return nullptr;
}

void QRNSurface::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  if (!loop)
  {
    min = QRNReal2D(0.0, 0.0);
    max = QRNReal2D(1.0, 1.0);
    return;
  }
  // The box starts inverted so that the first point sets all four limits.
  min = QRNReal2D(DBL_MAX, DBL_MAX);
  max = QRNReal2D(-DBL_MAX, -DBL_MAX);
  for (const QRNReal2D& p : loop->points)
  {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
  }
}

int QRNSurface::getNumExternalBoundaryTracts()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? static_cast<int>(loop->tractSizes.size()) : 0;
}

QRNReal3D QRNSurface::getExternalBoundaryNode(int index)
{
  QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? getBoundaryNode(loop, index) : QRNReal3D();
}

QRNLine* QRNSurface::getExternalBoundaryTract(int index)
{
  QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? getBoundaryTract(loop, index) : nullptr;
}

// Cuts out the tract's points, refines them on the surface and joins them with a degree 1 curve.
// With sizes 3 and 2, index 1 takes points[3] and points[4]. Sizes that run past the stored points
// give null.
QRNLine* QRNSurface::getBoundaryTract(QRNBoundaryLoop* loop, int index)
{
  const std::size_t n = loop ? loop->tractSizes.size() : 0;
  if (n == 0)
    return nullptr;
  const std::size_t i = static_cast<std::uint32_t>(index) % n;
  std::size_t s = 0;
  for (std::size_t k = 0; k < i; ++k)
    s += static_cast<std::size_t>(loop->tractSizes[k]);
  const std::size_t size = static_cast<std::size_t>(loop->tractSizes[i]);
  if (s + size > loop->points.size())
    return nullptr;
  const std::vector<QRNReal2D> tract(loop->points.begin() + static_cast<std::ptrdiff_t>(s),
                                     loop->points.begin() + static_cast<std::ptrdiff_t>(s + size));
  return QRNNUBSCurve::interpolate(resampleParametricCurve(tract, parameters->tolerance), 1, parameters);
}

// Halves an interval while the surface point at its parametric middle is farther than tol from the
// chord. A straight line on a plane therefore keeps its two points, while a curved one gains more
// where it bends.
std::vector<QRNReal3D> QRNSurface::resampleParametricCurve(const std::vector<QRNReal2D>& points, double tol)
{
  struct Node
  {
    QRNReal2D uv;
    QRNReal3D point;
    int depth;
  };
  std::list<Node> nodes;
  for (const QRNReal2D& p : points)
    nodes.push_back({p, evaluateAt(p), 0});
  if (!nodes.empty())
  {
    auto r = nodes.begin();
    for (auto n = std::next(r); n != nodes.end(); n = std::next(r))
    {
      const int d = std::max(r->depth, n->depth);
      // New nodes lie one level deeper than their deeper neighbour, so stopping at 5 limits each
      // original interval to 32 pieces.
      if (d < 5)
      {
        const QRNReal2D mid((r->uv.x + n->uv.x) / 2.0, (r->uv.y + n->uv.y) / 2.0);
        const QRNReal3D p = evaluateAt(mid);
        if (pointSegmentDistance(p, r->point, n->point, nullptr) > tol)
        {
          // r stays put, so the left half is tested next. A list is used because inserting must
          // leave r and the other iterators valid.
          nodes.insert(n, {mid, p, d + 1});
          continue;
        }
      }
      r = n;
    }
  }
  std::vector<QRNReal3D> result;
  result.reserve(nodes.size());
  for (const Node& node : nodes)
    result.push_back(node.point);
  return result;
}

bool QRNSurface::contains(double u, double v)
{
  // The point must lie in each external loop and outside each hole; the single comparison covers
  // both cases. With no loops everything is contained.
  for (const QRNBoundaryLoop& loop : boundaryLoops)
    if (loop.external != loop.contains(u, v))
      return false;
  return true;
}

// Returns 0 as soon as one sample is outside, 1 if some sample is strictly inside, and 2 if all of
// them lie on the boundary.
int QRNSurface::contains(QRNLine* curve, double tol)
{
  if (!curve)
    return 0;
  const int n = curve->computeOptimalNumSteps();
  bool inside = false;
  for (int i = 0; i <= 2 * n; ++i)
  {
    // Setting the last parameter to exactly 1.0 avoids rounding, and avoids 0/0 when n is 0.
    const double t = i == 2 * n ? 1.0 : static_cast<double>(i) / (2.0 * n);
    const int r = contains(curve->evaluateAt(t), tol);
    if (r == 0)
      return 0;
    inside = inside || r == 1;
  }
  return inside ? 1 : 2;
}

// Returns 1 for inside, 0 for outside and 2 for crossing a loop. The first loop that excludes or
// cuts the triangle decides, and later loops are not consulted.
int QRNSurface::containsTriangle(const QRNReal2D triangle[3])
{
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    const int r = loop.containsTriangle(triangle);
    if ((loop.external && r == 0) || (!loop.external && r == 1))
      return 0;
    if (r == 2)
      return 2;
  }
  return 1;
}

QRNReal2D QRNSurface::getCenter()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? QRNMath::centroid2D(loop->points) : QRNReal2D(0.5, 0.5);
}

bool QRNSurface::buildTrimNURBSRep(QRNSurface* target)
{
  // External loops go in before holes, whatever their stored order. Entries are appended to
  // trimLoops; those already there stay.
  for (int pass = 0; pass < 2; ++pass)
    for (QRNBoundaryLoop& loop : boundaryLoops)
    {
      if (loop.external != (pass == 0))
        continue;
      nurbsRep.trimLoops.emplace_back();
      buildTractsFromBoundaryLoop(&loop, nurbsRep.trimLoops.back(), target);
    }
  return true;
}

void QRNSurface::buildTractsFromBoundaryLoop(QRNBoundaryLoop* loop, std::vector<QRNNURBSCurveRep>& out,
                                             QRNSurface* target)
{
  if (!loop || loop->points.empty())
    return;
  std::vector<float> pairs;
  pairs.reserve(2 * loop->points.size() + 2);
  for (const QRNReal2D& p : loop->points)
  {
    double u = p.x, v = p.y;
    // The space point is computed before the call, so overwriting u and v does not disturb it.
    if (target)
      target->parametersAt(evaluateAt(u, v), u, v);
    const float fu = static_cast<float>(std::clamp(u, 0.0, 1.0));
    const float fv = static_cast<float>(std::clamp(v, 0.0, 1.0));
    // Compared after narrowing to float, since points distinct as doubles can become equal and
    // would add a zero-length piece.
    if (pairs.empty() || pairs[pairs.size() - 2] != fu || pairs.back() != fv)
    {
      pairs.push_back(fu);
      pairs.push_back(fv);
    }
  }
  if (pairs[0] != pairs[pairs.size() - 2] || pairs[1] != pairs.back())
  {
    pairs.push_back(pairs[0]);
    pairs.push_back(pairs[1]);
  }
  const std::size_t m = pairs.size() / 2;
  // A loop that maps to a single pair has no curve to trim with.
  if (m < 2)
    return;
  QRNNURBSCurveRep rep;
  rep.stride = 2;
  rep.controlPoints = std::move(pairs);
  rep.knots.reserve(m + 2);
  rep.knots.push_back(0.0f);
  // A degree 1 curve needs two more knots than points, with the ends doubled. A closed square has
  // m = 5 and knots 0, 0, 0.25, 0.5, 0.75, 1, 1.
  for (std::size_t i = 0; i < m; ++i)
    rep.knots.push_back(static_cast<float>(i) / static_cast<float>(m - 1));
  rep.knots.push_back(1.0f);
  out.push_back(std::move(rep));
}
