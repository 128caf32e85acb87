// Surface/surface and curve/surface intersections of the base surface: the
// grid soup, chain refinement onto both surfaces, seed extension and
// snapping, and the cut into segments and quadratic curves; the planar path;
// the horizontal crossings of the trimming loops.
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSubComputation.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <list>
#include <memory>

namespace
{
// The axis tests reject distant points early. The distance test is strict, so points exactly tol
// apart do not coincide.
bool coincide(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
}

bool strictlyCoincide(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) < tol && std::fabs(d.y) < tol && std::fabs(d.z) < tol && d.squaredNorm() < tol * tol;
}

// The other grid's triangles filed by their boxes in a uniform grid of
// cells; a triangle's candidates are those whose boxes, widened by a margin
// far above the rounding of QRNMath::surfaceIntersection, meet its own, in
// their grid order. Two triangles that the intersection joins share a point.
class TriangleCells
{
public:
  TriangleCells(const std::vector<QRNSurfaceGrid::Triangle>& theirs, double margin) : grow(margin)
  {
    // Starts inverted, so the first box replaces both corners.
    low = QRNReal3D(DBL_MAX, DBL_MAX, DBL_MAX);
    high = QRNReal3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    boxes.reserve(theirs.size());
    for (const QRNSurfaceGrid::Triangle& t : theirs) {
      Box b = boxOf(t);
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], b.low[axis]);
        high[axis] = std::max(high[axis], b.high[axis]);
      }
      boxes.push_back(b);
    }
    const double cells = std::max(1.0, static_cast<double>(theirs.size()));
    const QRNReal3D extent = high - low;
    const double volume = std::max(extent.x, 1e-300) * std::max(extent.y, 1e-300) * std::max(extent.z, 1e-300);
    // Edge of a cube that gives about one cell per triangle: 1000 triangles in a 10 x 10 x 10
    // volume give side 1 and ten cells along each axis.
    const double side = std::cbrt(volume / cells);
    for (int axis = 0; axis < 3; ++axis) {
      // Clamped before the conversion, because a huge quotient does not fit an int. The limit of
      // 64 keeps the table to at most 262144 cells; an axis without extent gets one cell.
      count[axis] = extent[axis] > 0.0 && side > 0.0 ? static_cast<int>(std::clamp(extent[axis] / side, 1.0, 64.0)) : 1;
      scale[axis] = extent[axis] > 0.0 ? count[axis] / extent[axis] : 0.0;
    }
    cell.resize(static_cast<std::size_t>(count[0]) * count[1] * count[2]);
    // A triangle is filed in each cell its box touches, so it can turn up several times in one
    // query. count and scale must be set by now, because eachCell turns coordinates into cells
    // with them.
    for (std::size_t k = 0; k < boxes.size(); ++k)
      eachCell(boxes[k], [&](std::vector<int>& c) { c.push_back(static_cast<int>(k)); });
    // Stamps handed out by candidates start at 1, so -1 means not yet met.
    seen.assign(boxes.size(), -1);
  }

  // The candidates of triangle `mine`, ascending.
  const std::vector<int>& candidates(const QRNSurfaceGrid::Triangle& mine)
  {
    // The list is reused, so the reference returned by one call is overwritten by the next.
    found.clear();
    // A new stamp makes all old marks stale at once, without clearing seen for every triangle.
    ++stamp;
    const Box b = boxOf(mine);
    eachCell(b, [&](std::vector<int>& c) {
      for (int k : c) {
        if (seen[static_cast<std::size_t>(k)] == stamp)
          continue;
        seen[static_cast<std::size_t>(k)] = stamp;
        const Box& o = boxes[static_cast<std::size_t>(k)];
        bool meets = true;
        // Sharing a cell does not mean that the boxes meet, hence the exact comparison.
        for (int axis = 0; axis < 3 && meets; ++axis)
          meets = o.low[axis] <= b.high[axis] && b.low[axis] <= o.high[axis];
        if (meets)
          found.push_back(k);
      }
    });
    // Cells deliver triangles in cell order. Sorting restores grid order, so the segments come out
    // in the same order as in the exhaustive search.
    std::sort(found.begin(), found.end());
    return found;
  }

private:
  struct Box
  {
    QRNReal3D low, high;
  };
  Box boxOf(const QRNSurfaceGrid::Triangle& t) const
  {
    Box b{t.points[0], t.points[0]};
    for (int i = 1; i < 3; ++i)
      for (int axis = 0; axis < 3; ++axis) {
        b.low[axis] = std::min(b.low[axis], t.points[i][axis]);
        b.high[axis] = std::max(b.high[axis], t.points[i][axis]);
      }
    for (int axis = 0; axis < 3; ++axis) {
      b.low[axis] -= grow;
      b.high[axis] += grow;
    }
    return b;
  }
  // Positions outside the table go to the nearest end cell: with ten cells of width 1 starting at
  // 0, 3.7 gives 3 and 25 gives 9. The range is tested while k is still a double, so the cast
  // cannot overflow.
  int index(double v, int axis) const
  {
    const double k = std::floor((v - low[axis]) * scale[axis]);
    if (!(k > 0.0))
      return 0;
    return k < count[axis] - 1 ? static_cast<int>(k) : count[axis] - 1;
  }
  // act receives the cell's list itself, not a copy, which lets the constructor fill cells through
  // the same walk that candidates reads them with.
  template <typename Act>
  void eachCell(const Box& b, Act act)
  {
    int from[3], to[3];
    for (int axis = 0; axis < 3; ++axis) {
      from[axis] = index(b.low[axis], axis);
      to[axis] = std::max(from[axis], index(b.high[axis], axis));
    }
    for (int i = from[0]; i <= to[0]; ++i)
      for (int j = from[1]; j <= to[1]; ++j)
        for (int k = from[2]; k <= to[2]; ++k)
          act(cell[(static_cast<std::size_t>(i) * count[1] + j) * count[2] + k]);
  }

  const double grow;
  QRNReal3D low, high;
  int count[3] = {1, 1, 1};
  double scale[3] = {0.0, 0.0, 0.0};
  std::vector<Box> boxes;
  std::vector<std::vector<int>> cell;
  std::vector<int> seen, found;
  int stamp = 0;
};

// largest grows over successive calls, so one variable can cover both grids. One infinite or NaN
// coordinate would spoil the cell sizes, so the caller then compares all pairs.
bool finiteGrid(const std::vector<QRNSurfaceGrid::Triangle>& triangles, double& largest)
{
  for (const QRNSurfaceGrid::Triangle& t : triangles)
    for (const QRNReal3D& p : t.points) {
      if (!p.isFinite())
        return false;
      largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  return true;
}

double polylineLength(const std::vector<QRNReal3D>& points)
{
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += (points[i] - points[i - 1]).norm();
  return length;
}

// Curves made so far, deleted unless handed out.
struct CurveList
{
  std::vector<QRNLine*> curves;
  ~CurveList()
  {
    for (QRNLine* c : curves)
      delete c;
  }
  void add(QRNLine* curve)
  {
    // Holds the curve while push_back may throw; released once the list has it.
    std::unique_ptr<QRNLine> owned(curve);
    curves.push_back(curve);
    owned.release();
  }
  int handOut(QRNLine**& out)
  {
    if (curves.empty())
      return 0;
    // The array is allocated before the list is emptied, so if new throws the destructor still
    // deletes the curves. Afterwards the caller owns both the array and the curves. An empty list
    // leaves out untouched.
    out = new QRNLine*[curves.size()];
    std::copy(curves.begin(), curves.end(), out);
    const int n = static_cast<int>(curves.size());
    curves.clear();
    return n;
  }
};

// Two points become a segment and three or more a quadratic curve. Shorter runs, and segments or
// curves that cannot be made, add nothing.
void addRun(const std::vector<QRNReal3D>& run, QRNSkinParameters* parameters, CurveList& out)
{
  if (run.size() == 2)
  {
    std::unique_ptr<QRNSegment> segment(new QRNSegment(parameters, run[0], run[1]));
    if (segment->init(true))
      out.add(segment.release());
  }
  else if (run.size() >= 3)
  {
    if (QRNNUBSCurve* curve = QRNNUBSCurve::interpolate(run, 2, parameters))
      out.add(curve);
  }
}
}

// Each surface first gets its own nearest parameters as a starting guess, then both pairs are
// refined together. The point ends halfway between the two surfaces, and callers accept it when
// the returned value is below tol.
double QRNSurface::IntersectionPoint::project(QRNSurface* self, QRNSurface* other, double precision)
{
  self->parametersAt(point, uThis, vThis);
  other->parametersAt(point, uOther, vOther);
  const double d = self->refineSearchForSurfaceIntersection(other, uThis, vThis, uOther, vOther, precision);
  point = 0.5 * (self->evaluateAt(uThis, vThis) + other->evaluateAt(uOther, vOther));
  return d;
}

double QRNSurface::IntersectionPoint::march(QRNSurface* self, QRNSurface* other, double step,
                                            const QRNReal3D& direction, double precision)
{
  // The curve is tangent to both surfaces, so it runs along the cross product of their normals.
  // Normals (0,0,1) and (0,1,0) give (-1,0,0), which is flipped when direction points along +x.
  // The stored parameters must belong to the current point, so project has to come first.
  QRNReal3D t = self->normalAt(uThis, vThis).cross(other->normalAt(uOther, vOther)).versor();
  if (t.dot(direction) < 0.0)
    t = -t;
  point += step * t;
  return project(self, other, precision);
}

// Moves the point toward the nearest seed and says how. 1 means the connecting segment could not
// be set up and the point became the seed; 2 means the straight segment lies on both surfaces and
// the seed was reached; 3 means one marching step brought it closer; 0 means no progress. seeds
// must not be empty.
int QRNSurface::IntersectionPoint::extendTowardSeed(QRNSurface* self, QRNSurface* other,
                                                    const std::vector<QRNReal3D>& seeds, double step, double tol)
{
  const QRNReal3D target = QRNMath::nearestPointOfList(point, seeds);
  QRNSegment segment(self->getParameters(), point, target);
  if (!segment.init(true))
  {
    point = target;
    return 1;
  }
  if (self->contains(&segment, tol) != 0 && other->contains(&segment, tol) != 0)
  {
    point = target;
    return 2;
  }
  const double before = (target - point).norm();
  // At most half the remaining distance is taken, so that the step does not jump past the seed.
  const double result = march(self, other, 0.5 * std::min(step, before), target - point, tol / 10.0);
  return result < tol && (target - point).norm() < before ? 3 : 0;
}

// Intersects the two triangle grids and stores each piece as two consecutive points. The pieces
// are unordered; chaining comes later. Returns the number of segments, or 0 after a cancel, when
// segments may already hold some points.
int QRNSurface::coarseSurfaceIntersection(QRNSurface* other, std::vector<QRNReal3D>& segments,
                                          const std::vector<QRNReal3D>& seeds, double tol,
                                          QRNComputation& computation)
{
  computeGrid();
  other->computeGrid();
  computation.setTotal(2);
  double lengthSum = 0.0;
  const std::vector<QRNSurfaceGrid::Triangle>& mine = grid.triangles;
  const std::vector<QRNSurfaceGrid::Triangle>& theirs = other->grid.triangles;
  // Every triangle against every other, in their order; for larger grids of
  // finite points only those whose boxes meet are asked, in that order.
  double largest = 0.0;
  std::unique_ptr<TriangleCells> cells;
  // Up to 4096 pairs, such as 64 by 64, all are tried directly. The margin grows with the largest
  // coordinate because rounding errors do too.
  if (mine.size() * theirs.size() > 4096 && finiteGrid(mine, largest) && finiteGrid(theirs, largest))
    cells = std::make_unique<TriangleCells>(theirs, 1e-6 * largest + 1e-300);
  std::vector<int> all;
  if (!cells)
    for (std::size_t k = 0; k < theirs.size(); ++k)
      all.push_back(static_cast<int>(k));
  for (const QRNSurfaceGrid::Triangle& A : mine)
  {
    for (int b : cells ? cells->candidates(A) : all)
    {
      const QRNSurfaceGrid::Triangle& B = theirs[static_cast<std::size_t>(b)];
      QRNReal3D p, q;
      if (!QRNMath::surfaceIntersection(A.points, B.points, p, q))
        continue;
      const QRNReal3D d = p - q;
      // Triangles that merely touch give p and q almost equal; such pieces have no usable
      // direction and are dropped.
      if (std::fabs(d.x) > 1e-8 || std::fabs(d.y) > 1e-8 || std::fabs(d.z) > 1e-8 || d.squaredNorm() >= 1e-16)
      {
        segments.push_back(p);
        segments.push_back(q);
        lengthSum += d.norm();
      }
    }
    if (computation.addProgress(1.0 / static_cast<double>(mine.size())))
      return 0;
  }
  if (segments.empty())
    return 0;
  // Taken before any seed adds pieces, so the distance limit is the same for all seeds.
  const double mean = lengthSum / static_cast<double>(segments.size() / 2);
  for (const QRNReal3D& S : seeds)
  {
    double best = DBL_MAX;
    std::size_t found = 0;
    QRNReal3D N;
    for (std::size_t i = 0; i + 1 < segments.size(); i += 2)
    {
      QRNReal3D nearest;
      const double d = pointSegmentDistance(S, segments[i], segments[i + 1], &nearest);
      if (d < best)
      {
        best = d;
        found = i;
        N = nearest;
      }
    }
    // A seed farther away than twice the mean segment length is taken not to belong to this
    // intersection.
    if (2.0 * mean > best)
    {
      // Copies, not references: push_back may move the storage, and segments[found] is overwritten
      // below.
      const QRNReal3D start = segments[found], end = segments[found + 1];
      if (coincide(N, start, tol))
      {
        segments.push_back(start);
        segments.push_back(N);
      }
      else if (coincide(N, end, tol))
      {
        segments.push_back(end);
        segments.push_back(N);
      }
      else
      {
        // Splits the segment at N. A segment from 0 to 10 with N at 4 becomes 4 to 10 in place,
        // and 0 to 4 is appended.
        segments.push_back(start);
        segments.push_back(N);
        segments[found] = N;
      }
    }
    if (computation.addProgress(1.0 / static_cast<double>(seeds.size())))
      return 0;
  }
  return static_cast<int>(segments.size() / 2);
}

// Turns one rough chain into points on both surfaces in three stages: project the points, fill
// wide gaps by marching, then extend the open ends toward the seeds. Empty after a cancel or if n
// is not positive. With fewer than two accepted points the later stages are skipped.
std::vector<QRNReal3D> QRNSurface::refineIntersection(QRNSurface* other, int n, const QRNReal3D* points,
                                                      bool extendStart, bool extendEnd,
                                                      const std::vector<QRNReal3D>& seeds, double tol,
                                                      QRNComputation& computation)
{
  if (n <= 0)
    return {};
  // One unit each for projecting, filling gaps, extending the start and extending the end.
  computation.setTotal(4);
  std::list<IntersectionPoint> records;
  for (int i = 0; i < n; ++i)
  {
    IntersectionPoint r;
    r.point = points[i];
    // Drops points that did not settle on both surfaces, and repeats of the last accepted one,
    // which would leave steps without direction.
    if (r.project(this, other, tol / 10.0) < tol &&
        (records.empty() || !coincide(r.point, records.back().point, tol)))
      records.push_back(r);
    if (computation.addProgress(1.0 / n))
      return {};
  }
  const auto result = [&records]
  {
    std::vector<QRNReal3D> out;
    out.reserve(records.size());
    for (const IntersectionPoint& r : records)
      out.push_back(r.point);
    return out;
  };
  if (records.size() < 2)
    return result();

  double length = 0.0;
  for (auto it = std::next(records.begin()); it != records.end(); ++it)
    length += (it->point - std::prev(it)->point).norm();
  // Gaps wider than 5 percent of the chain are filled: a chain of length 10 allows 0.5.
  const double L = 0.05 * length;
  // March steps that fail to reach cur end the gap; the cap keeps a march that
  // wanders from looping for ever.
  std::size_t budget = 40 * records.size() + 1000;
  auto prev = records.begin();
  auto cur = std::next(prev);
  for (int k = 1; cur != records.end(); ++k)
  {
    if (computation.setProgress(1.0 + static_cast<double>(k) / static_cast<double>(records.size())))
      return {};
    bool inserted = false;
    if ((cur->point - prev->point).norm() > L && budget > 0)
    {
      --budget;
      // Marches a copy, because march changes the point and its parameters even when the result is
      // then refused.
      IntersectionPoint r = *prev;
      const double d = r.march(this, other, L, cur->point - prev->point, tol / 10.0);
      if (d < tol && (r.point - prev->point).norm() > 0.3 * L)
      {
        bool backwards = false;
        // An angle below 90 degrees at prev between the point before it and the new one means that
        // the march has turned back along the chain.
        if (prev != records.begin())
          backwards = angleBetween(std::prev(prev)->point - prev->point, r.point - prev->point) < M_PI / 2.0;
        if (!backwards)
        {
          // The new point becomes prev while cur stays, so the rest of the same gap is measured
          // again on the next round.
          prev = records.insert(cur, r);
          inserted = true;
        }
      }
    }
    if (!inserted)
    {
      prev = cur;
      ++cur;
    }
  }
  // Extension picks the nearest seed, so it needs at least one.
  if (seeds.empty())
    return result();

  const auto extend = [&](bool atStart, double base) -> bool
  {
    if (computation.setProgress(base))
      return false;
    int c = 0;
    int k = 0;
    do
    {
      ++k;
      IntersectionPoint r = atStart ? records.front() : records.back();
      c = r.extendTowardSeed(this, other, seeds, L, tol);
      // Code 1 moves the end point itself; codes 2 and 3 leave it in place and add a new end
      // beyond it.
      if (c == 1)
        (atStart ? records.front() : records.back()) = r;
      else if (c == 2 || c == 3)
      {
        if (atStart)
          records.push_front(r);
        else
          records.push_back(r);
      }
      // The number of steps is not known beforehand, so progress runs 0, 1/2, 2/3 and approaches
      // the next unit without reaching it.
      if (computation.setProgress(base + 1.0 - 1.0 / k))
        return false;
    } while (c == 3 && k < 10000);
    return true;
  };
  if (extendStart && !extend(true, 2.0))
    return {};
  if (extendEnd && !extend(false, 3.0))
    return {};
  return result();
}

// Runs the whole search: a segment soup from the grids, joined into chains, each chain refined,
// fitted with seeds, untangled and cut into curves. Returns the number of curves; curves is
// assigned when that is not 0, and the caller then owns the array and its contents.
int QRNSurface::computeGenericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                           const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!other)
    return 0;
  computation.setTotal(2);
  std::vector<QRNReal3D> soup;
  int segmentCount = 0;
  {
    QRNSubComputation coarse(computation, 1.0);
    segmentCount = coarseSurfaceIntersection(other, soup, seeds, 1e-8, coarse);
  }
  if (segmentCount == 0 || computation.isCancelled())
    return 0;

  QRNReal3D* chainPoints = nullptr;
  int* chainCounts = nullptr;
  const int chains =
      details::genericIntersectionSamples(segmentCount, soup.data(), chainPoints, chainCounts, 1e-8);
  // The chain arrays are owned from here on, so the early returns below free them too.
  const std::unique_ptr<QRNReal3D[]> ownedPoints(chainPoints);
  const std::unique_ptr<int[]> ownedCounts(chainCounts);
  if (chains <= 0)
    return 0;

  if (chains > 2)
  {
    computeGrid();
    other->computeGrid();
    const double N = static_cast<double>(std::max(grid.triangles.size(), other->grid.triangles.size()));
    const double s = static_cast<double>(segmentCount);
    // Many pieces in many chains, measured against the grid size, are treated as noise rather than
    // curves. With N = 2000 the limit is 30000: three chains pass with 100 segments (3 * 100 *
    // 100) but not with 101.
    if (static_cast<double>(chains) * s * s > 15.0 * N)
      return 0;
  }

  // Running totals: counts 4 and 3 give 0, 4, 7, so chain k occupies offsets[k] up to but not
  // including offsets[k + 1].
  std::vector<int> offsets(static_cast<std::size_t>(chains) + 1, 0);
  for (int k = 0; k < chains; ++k)
    offsets[k + 1] = offsets[k] + chainCounts[k];
  // Flag 2k is chain k's start, 2k + 1 its end; ends meeting another end
  // (a closed loop, or two chains touching) are not extended.
  std::vector<char> extend(2 * static_cast<std::size_t>(chains), 1);
  const auto endPoint = [&](int e)
  {
    const int k = e / 2;
    return chainPoints[e % 2 == 0 ? offsets[k] : offsets[k + 1] - 1];
  };
  for (int a = 0; a < 2 * chains; ++a)
    for (int b = a + 1; b < 2 * chains; ++b)
    {
      // An empty chain has no end points; endPoint would read a neighbour's point or run off the
      // array.
      if (chainCounts[a / 2] == 0 || chainCounts[b / 2] == 0)
        continue;
      const QRNReal3D d = endPoint(a) - endPoint(b);
      if (std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 && d.squaredNorm() < 1e-16)
        extend[a] = extend[b] = 0;
    }

  // Owns the finished curves, so a cancel part way through deletes them.
  CurveList made;
  for (int k = 0; k < chains; ++k)
  {
    QRNSubComputation chainProgress(computation, 1.0 / chains);
    chainProgress.setTotal(2);
    std::vector<QRNReal3D> poly;
    {
      QRNSubComputation refine(chainProgress, 1.0);
      poly = refineIntersection(other, chainCounts[k], chainPoints + offsets[k], extend[2 * k] != 0,
                                extend[2 * k + 1] != 0, seeds, tol, refine);
    }
    if (computation.isCancelled())
      return 0;

    const double spacing = poly.size() > 2 ? polylineLength(poly) / static_cast<double>(poly.size() - 1)
                           : poly.size() == 2 ? polylineLength(poly)
                                              : 0.0;
    // Puts seeds into the polyline as exact vertices. The seed and its nearest point on an edge
    // are both projected to the intersection; if they land on the same spot, the seed belongs to
    // that edge.
    for (const QRNReal3D& H : seeds)
    {
      QRNSubComputation seedProgress(chainProgress, 1.0 / static_cast<double>(seeds.size()));
      seedProgress.setTotal(static_cast<double>(poly.size()));
      IntersectionPoint K;
      K.point = H;
      K.project(this, other, tol / 10.0);
      if (seedProgress.addProgress(1.0))
        return 0;
      if (poly.size() < 2)
        continue;
      const double L = 0.05 * spacing;
      for (std::size_t i = 0; i + 1 < poly.size(); ++i)
      {
        // The seed is already a vertex here. This also skips the new edge that starts at a seed
        // just inserted.
        if (coincide(H, poly[i], tol) || coincide(H, poly[i + 1], tol))
          continue;
        IntersectionPoint O;
        pointSegmentDistance(H, poly[i], poly[i + 1], &O.point);
        O.project(this, other, tol / 10.0);
        if (seedProgress.addProgress(1.0))
          return 0;
        if (!strictlyCoincide(K.point, O.point, tol))
          continue;
        // A vertex within 5 percent of the mean spacing is replaced, because inserting beside it
        // would make a tiny edge that upsets the fitted curve.
        if ((H - poly[i]).norm() < L)
          poly[i] = H;
        else if ((H - poly[i + 1]).norm() < L)
          poly[i + 1] = H;
        else
          poly.insert(poly.begin() + static_cast<long>(i) + 1, H);
      }
    }

    if (poly.size() > 3)
    {
      // Bounds the number of rounds, since swaps can send the window back.
      std::size_t budget = 100 * poly.size();
      std::size_t k4 = 0;
      while (k4 + 3 < poly.size() && budget-- > 0)
      {
        const QRNReal3D &a = poly[k4], &b = poly[k4 + 1], &c = poly[k4 + 2], &d = poly[k4 + 3];
        // Tests whether exchanging the two middle points shortens the path; the edge between them
        // is the same either way. Points at 0, 2, 1, 3 on a line give 4 against 2, so they become
        // 0, 1, 2, 3. The relative margin prevents swaps caused by rounding.
        const double kept = (a - b).norm() + (c - d).norm();
        const double swapped = (a - c).norm() + (b - d).norm();
        if (kept - swapped > 1e-6 * swapped)
        {
          std::swap(poly[k4 + 1], poly[k4 + 2]);
          // Steps back one place, since the previous window contains the exchanged points, but not
          // below 1: from 5 it goes to 4, from 0 or 1 to 1.
          k4 = std::max<std::size_t>(k4 == 0 ? 0 : k4 - 1, 1);
        }
        else
          ++k4;
      }
    }

    if (poly.size() == 2 || poly.size() == 3)
      addRun(poly, parameters, made);
    else if (poly.size() > 3)
    {
      std::vector<QRNReal3D> run{poly[0]};
      for (std::size_t i = 0; i + 1 < poly.size(); ++i)
      {
        run.push_back(poly[i + 1]);
        if (i + 2 < poly.size())
        {
          const QRNReal3D d1 = (poly[i + 1] - poly[i]).versor(), d2 = (poly[i + 2] - poly[i + 1]).versor();
          // Below 0.5 the path turns by more than 60 degrees. One smooth curve would round off
          // such a corner, so the run ends there; a 45 degree bend, with 0.71, goes on.
          if (d1.dot(d2) < 0.5)
          {
            addRun(run, parameters, made);
            // The corner also starts the next run, so that neighbouring curves meet.
            run.assign(1, poly[i + 1]);
          }
        }
      }
      addRun(run, parameters, made);
    }
  }
  // A cancel reported by a call whose answer was not read still ends empty.
  if (computation.isCancelled())
    return 0;
  return made.handOut(curves);
}

int QRNSurface::genericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                    const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  return computeGenericIntersection(other, tol, curves, seeds, computation);
}

int QRNSurface::dispatchPlaneIntersection(QRNSurface* target, const QRNReal3D& point, const QRNReal3D& normal,
                                          QRNSurface* planar, double tol, QRNLine**& curves,
                                          const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!target)
    return 0;
  return target->planeIntersection(point, normal, planar, tol, curves, seeds, computation);
}

// Cuts the common line A + t * D of two planes with both trimmed regions. The intervals hold pairs
// of t values, and each pair becomes a segment from the first to the second.
int QRNSurface::planarSurfaceIntersection(const QRNReal3D& point1, const QRNReal3D& normal1, QRNSurface* surface1,
                                          const QRNReal3D& point2, const QRNReal3D& normal2, QRNSurface* surface2,
                                          double tol, QRNLine**& curves)
{
  if (!surface1 || !surface2)
    return 0;
  QRNReal3D A, D;
  if (!intersectPlanes(point1, normal1, point2, normal2, A, D))
    return 0;
  const std::vector<double> t2 = surface2->rayBoundaryIntersections(A, D, tol);
  const std::vector<double> t1 = surface1->rayBoundaryIntersections(A, D, tol);
  const std::vector<double> intervals = details::planeIntersectionPoints(t1, t2);
  const std::size_t room = intervals.size() / 2;
  curves = new QRNLine*[room > 0 ? room : 1];
  int count = 0;
  for (std::size_t i = 0; i + 1 < intervals.size(); i += 2)
  {
    std::unique_ptr<QRNSegment> segment(
        new QRNSegment(surface1->getParameters(), A + intervals[i] * D, A + intervals[i + 1] * D));
    // Segments that fail to initialize are deleted by the unique_ptr, so count can be smaller than
    // the array.
    if (segment->init(true))
      curves[count++] = segment.release();
  }
  if (count == 0)
  {
    // With no segment the caller gets null and has nothing to free.
    delete[] curves;
    curves = nullptr;
  }
  return count;
}

// Collects where the line v = uv.y meets the loops, sorted by u. The edge from (0,0) to (1,2) at v
// = 0.5 has d = 0.25 and is crossed at u = 0.25.
void QRNSurface::computeHorizontalBoundaryIntersections(const QRNReal2D& uv, std::vector<QRNReal2D>& out)
{
  out.clear();
  std::vector<double> us;
  bool external = false;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    external = external || loop.external;
    const std::size_t n = loop.points.size();
    for (std::size_t i = 0; i < n; ++i)
    {
      const QRNReal2D& a = loop.points[i];
      const QRNReal2D& b = loop.points[(i + 1) % n];
      // An almost horizontal edge has no single crossing and would divide by nearly zero; its
      // neighbours supply the crossings at its ends.
      if (std::fabs(b.y - a.y) < 1e-8)
        continue;
      const double d = (uv.y - a.y) / (b.y - a.y);
      // Both ends count, so a line through a shared vertex can list that u twice.
      if (d >= 0.0 && d <= 1.0)
        us.push_back(a.x + d * (b.x - a.x));
    }
  }
  // Without an external loop the holes alone do not close the region, so the surface's own limits
  // are added.
  if (!external)
    addCanonicalHorizontalBoundaryIntersections(uv.y, us);
  std::sort(us.begin(), us.end());
  out.reserve(us.size());
  for (double u : us)
    out.emplace_back(u, uv.y);
}

// Tries the centre of the box first, then the middles between neighbouring crossings on its
// horizontal line. For a unit square with a hole from 0.25 to 0.75, the crossings are 0, 0.25,
// 0.75, 1 and the first middle, 0.125, is taken.
void QRNSurface::getInternalPoint(QRNReal2D& uv, QRNReal3D& point)
{
  QRNReal2D min, max;
  getExternalBoundaryBox(min, max);
  const QRNReal2D centre((min.x + max.x) / 2.0, (min.y + max.y) / 2.0);
  uv = centre;
  point = evaluateAt(uv);
  if (contains(uv.x, uv.y, 1e-8) == 1)
    return;
  std::vector<QRNReal2D> crossings;
  computeHorizontalBoundaryIntersections(uv, crossings);
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i)
  {
    const QRNReal2D middle((crossings[i].x + crossings[i + 1].x) / 2.0, uv.y);
    if (contains(middle.x, middle.y, 1e-8) == 1)
    {
      uv = middle;
      point = evaluateAt(uv);
      return;
    }
  }
  // Nothing strictly inside: the centre, so point stays S(uv).
  uv = centre;
}

// Replaces the curve by n chords, finds where each meets the grid and refines that to a point on
// the curve. accept is a mask over the codes of contains: 1 takes interior points, 2 boundary
// points, 3 both. The caller must delete[] the array, which is allocated when the result is not 0.
int QRNSurface::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int accept)
{
  if (!curve)
    return 0;
  const int n = std::max(curve->computeOptimalNumSteps(), 1);
  const double dt = 1.0 / n;
  std::vector<std::pair<double, QRNReal3D>> found;
  int run = 0;
  for (int j = 0; j < n; ++j)
  {
    QRNSegment chord(curve->getParameters(), curve->evaluateAt(j * dt), curve->evaluateAt((j + 1) * dt));
    chord.init(false);
    double u = 0.0, v = 0.0;
    if (coarseSegmentIntersection(chord, u, v))
    {
      double t = (j + 0.5) * dt;
      if (refineSearchForCurveIntersection(curve, u, v, t, 0.0, 1.0, tol / 10.0, 20))
      {
        const QRNReal3D p = curve->evaluateAt(t);
        if ((accept & contains(p, tol)) != 0)
        {
          // Keeping found sorted by t returns the points in curve order, and a duplicate, such as
          // a hit shared by two chords, is looked for among the direct neighbours.
          auto at = std::lower_bound(found.begin(), found.end(), t,
                                     [](const std::pair<double, QRNReal3D>& e, double value) { return e.first < value; });
          const bool duplicate = (at != found.end() && coincide(at->second, p, tol)) ||
                                 (at != found.begin() && coincide(std::prev(at)->second, p, tol));
          if (!duplicate)
            found.insert(at, {t, p});
          ++run;
        }
      }
    }
    else if (run >= j && contains(chord.getStart(), tol) == 1)
      ++run;
  }
  // run counts the chords that met the surface or started on it. If nearly all did and the whole
  // curve passes the containment test, it lies in the surface and has no separate intersection
  // points.
  if (run >= n - 1 && contains(curve, tol) != 0)
    return 0;
  if (found.empty())
    return 0;
  points = new QRNReal3D[found.size()];
  for (std::size_t i = 0; i < found.size(); ++i)
    points[i] = found[i].second;
  return static_cast<int>(found.size());
}
