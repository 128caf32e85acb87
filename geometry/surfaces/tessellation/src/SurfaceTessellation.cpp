// Turning a trimmed surface into triangles: the interior drawn into the
// lattice and refined where the surface curves, the trimming loops thinned to
// half the step, the graph's inside regions ear-clipped and every vertex used
// evaluated once.

#include "TessellationDrawing.h"

#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Tessellation.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessellation
{

// Rounds down to the lattice and clamps values outside the box to its edge, so x = 1 in the range
// 0 to 4 gives 262144. The clamps come before the cast because converting an infinite or huge
// double to int is undefined.
int latticeCoordinate(double x, double min, double max)
{
  const double scaled = (x - min) / (max - min) * TessellationLatticeSize;
  if (!(scaled > 0.0)) // NaN too
    return 0;
  if (scaled >= TessellationLatticeSize)
    return TessellationLatticeSize;
  return static_cast<int>(scaled);
}

PainterVertex latticePoint(const QRNReal2D& p, const QRNReal2D& min, const QRNReal2D& max)
{
  return PainterVertex(latticeCoordinate(p.x, min.x, max.x), latticeCoordinate(p.y, min.y, max.y));
}

bool usableBox(const QRNReal2D& min, const QRNReal2D& max)
{
  // The differences are tested too, as two finite ends can lie so far apart that max - min
  // overflows to infinity. latticeCoordinate relies on this check for a positive, finite divisor.
  return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y) &&
         max.x > min.x && max.y > min.y && std::isfinite(max.x - min.x) && std::isfinite(max.y - min.y);
}

// Corners run counter-clockwise from (ua, va), and each child cell keeps that order. Only the
// dividing lines are drawn here, so the caller must have drawn the outline of the first cell. The
// depth limit bounds the recursion where the surface never gets flat enough for step.
void refineCell(QRNSurface& surface, Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                const QRNReal2D& max, const Cell& cell, int depth)
{
  if (depth >= maxRefinementDepth)
    return;
  const double um = (cell.ua + cell.ub) * 0.5, vm = (cell.va + cell.vb) * 0.5;
  const QRNReal3D mb = surface.evaluateAt(um, cell.va);
  const QRNReal3D mr = surface.evaluateAt(cell.ub, vm);
  const QRNReal3D mt = surface.evaluateAt(um, cell.vb);
  const QRNReal3D ml = surface.evaluateAt(cell.ua, vm);
  const double db = pointSegmentDistance(mb, cell.paa, cell.pba, nullptr);
  const double dr = pointSegmentDistance(mr, cell.pba, cell.pbb, nullptr);
  const double dt = pointSegmentDistance(mt, cell.pbb, cell.pab, nullptr);
  const double dl = pointSegmentDistance(ml, cell.pab, cell.paa, nullptr);
  // The bottom and top edges run along u, so a bulge in either calls for a cut at um; the right
  // and left edges do the same for vm.
  bool splitU = db > step || dt > step;
  bool splitV = dr > step || dl > step;
  QRNReal3D centre;
  // The centre is evaluated only when needed: as a corner of four children, or to look for
  // curvature inside a cell whose edges all passed.
  if (splitU == splitV)
  {
    centre = surface.evaluateAt(um, vm);
    if (!splitU)
    {
      // 0.0625 is a quarter squared, so the centre must be more than step / 4 from each corner.
      // This keeps cells that have shrunk onto a corner from being split further.
      const double quarter = step * step * 0.0625;
      const bool farFromCorners = (centre - cell.paa).squaredNorm() > quarter && (centre - cell.pba).squaredNorm() > quarter &&
                                  (centre - cell.pbb).squaredNorm() > quarter && (centre - cell.pab).squaredNorm() > quarter;
      // Catches a bump or twist that leaves the edges straight. With step 1, a centre raised 0.6
      // above a large flat square is 0.6 from both diagonals, and the sum of 1.2 forces a split.
      const double diagonals = pointSegmentDistance(centre, cell.pba, cell.pab, nullptr) +
                               pointSegmentDistance(centre, cell.paa, cell.pbb, nullptr);
      if (!(diagonals > step && farFromCorners))
        return;
      splitU = splitV = true;
    }
  }
  // The cut may end in the middle of a neighbour's undivided edge. That leaves no crack, because
  // extractRegions splits edges at the vertices they pass through.
  if (splitU)
    tessellation.addEdge(latticePoint(QRNReal2D(um, cell.va), min, max), latticePoint(QRNReal2D(um, cell.vb), min, max),
                         false, false, false);
  if (splitV)
    tessellation.addEdge(latticePoint(QRNReal2D(cell.ua, vm), min, max), latticePoint(QRNReal2D(cell.ub, vm), min, max),
                         false, false, false);
  if (splitU && splitV)
  {
    // Children receive the edge midpoints and the centre as corners, so no corner is evaluated
    // again.
    refineCell(surface, tessellation, step, min, max, Cell{cell.ua, um, cell.va, vm, cell.paa, mb, centre, ml}, depth + 1);
    refineCell(surface, tessellation, step, min, max, Cell{um, cell.ub, cell.va, vm, mb, cell.pba, mr, centre}, depth + 1);
    refineCell(surface, tessellation, step, min, max, Cell{um, cell.ub, vm, cell.vb, centre, mr, cell.pbb, mt}, depth + 1);
    refineCell(surface, tessellation, step, min, max, Cell{cell.ua, um, vm, cell.vb, ml, centre, mt, cell.pab}, depth + 1);
  }
  else if (splitU)
  {
    refineCell(surface, tessellation, step, min, max, Cell{cell.ua, um, cell.va, cell.vb, cell.paa, mb, mt, cell.pab},
               depth + 1);
    refineCell(surface, tessellation, step, min, max, Cell{um, cell.ub, cell.va, cell.vb, mb, cell.pba, cell.pbb, mt},
               depth + 1);
  }
  else
  {
    refineCell(surface, tessellation, step, min, max, Cell{cell.ua, cell.ub, cell.va, vm, cell.paa, cell.pba, mr, ml},
               depth + 1);
    refineCell(surface, tessellation, step, min, max, Cell{cell.ua, cell.ub, vm, cell.vb, ml, mr, cell.pbb, cell.pab},
               depth + 1);
  }
}

} // namespace tessellation

namespace
{

constexpr double latticeUnit = 1.0 / TessellationLatticeSize;

void evaluateVertex(QRNSurface& surface, PainterVertex& vertex, const QRNReal2D& min, const QRNReal2D& max,
                    bool withNormals)
{
  // Parameters are rebuilt from the lattice position, not taken from the point first drawn, so a
  // vertex can sit up to one lattice step below its original parameter.
  const double u = min.x + vertex.latticeU * (max.x - min.x) * latticeUnit;
  const double v = min.y + vertex.latticeV * (max.y - min.y) * latticeUnit;
  vertex.params = QRNReal2D(u, v);
  vertex.point = surface.evaluateAt(u, v);
  if (!withNormals)
    return;
  vertex.normal = surface.normalAt(u, v);
  // Poles, apexes and degenerate edges: the average normal around the point.
  for (double h = 1e-6; h < 1.0 && vertex.normal.squaredNorm() < 0.5; h *= 2.0)
  {
    // Sums nine normals on a 3x3 grid of spacing h around the point. If they are all zero or
    // cancel, h doubles from 1e-6 up to about 0.52, twenty rounds at most, after which the normal
    // stays zero. The samples may fall outside the parameter box.
    QRNReal3D sum;
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j)
        sum += surface.normalAt(u + i * h, v + j * h);
    const double length = sum.norm();
    vertex.normal = length > 1e-16 ? sum * (1.0 / length) : QRNReal3D();
  }
}

void evaluateVertices(QRNSurface& surface, PainterVertexList& triangles, const QRNReal2D& min, const QRNReal2D& max,
                      bool withNormals)
{
  // Triangles share vertices, so the same pointer can occur many times in the list. NaN in x marks
  // a vertex as pending, which takes a full pass of its own before the second pass evaluates each
  // one at its first occurrence.
  for (PainterVertex* vertex : triangles)
    vertex->point.x = std::numeric_limits<double>::quiet_NaN();
  for (PainterVertex* vertex : triangles)
    if (std::isnan(vertex->point.x))
      evaluateVertex(surface, *vertex, min, max, withNormals);
}

// Holds references to the surface, loop and tessellation, so it must not outlive the
// tessellateBoundary pass that fills it.
struct TractContext
{
  QRNSurface& surface;
  const QRNBoundaryLoop& loop;
  Tessellation<PainterVertex>& tessellation;
  double step;
  QRNReal2D min, max;
};

// Thins points a to b by splitting at the one that strays farthest from the chord, until none
// strays beyond step. pa and pb must be the surface points of a and b. The winner lies strictly
// between the ends, so the recursion always gets shorter; neighbouring points have nothing between
// them and give one edge.
void simplifyTract(const TractContext& c, int a, int b, const QRNReal3D& pa, const QRNReal3D& pb)
{
  const QRNReal2D& qa = c.loop.points[static_cast<std::size_t>(a)];
  const QRNReal2D& qb = c.loop.points[static_cast<std::size_t>(b)];
  int winner = -1;
  double best = 0.0;
  QRNReal3D winnerPoint;
  for (int i = a + 1; i < b; ++i)
  {
    const QRNReal2D& p = c.loop.points[static_cast<std::size_t>(i)];
    const QRNReal3D sp = c.surface.evaluateAt(p.x, p.y);
    QRNReal2D nearest;
    QRNMath::pointSegmentDistance2D(p, qa, qb, &nearest);
    // The second distance measures how far the surface itself leaves the chord along the straight
    // parameter line that would replace the tract. Without it, loop points lying on the chord
    // could hide a bend in that line.
    const double score = pointSegmentDistance(sp, pa, pb, nullptr) +
                         pointSegmentDistance(c.surface.evaluateAt(nearest.x, nearest.y), pa, pb, nullptr);
    if (winner < 0 || score > best)
    {
      winner = i;
      best = score;
      winnerPoint = sp;
    }
  }
  if (winner >= 0 && best > c.step)
  {
    simplifyTract(c, a, winner, pa, winnerPoint);
    simplifyTract(c, winner, b, winnerPoint, pb);
    return;
  }
  // Marked as boundary with the outside on the right, so the trimmed area must lie to the left of
  // the loop's direction.
  c.tessellation.addEdge(tessellation::latticePoint(qa, c.min, c.max), tessellation::latticePoint(qb, c.min, c.max),
                         true, false, true);
}

} // namespace

// triangles should arrive empty: earlier entries would suppress the fallback below and be
// evaluated again on this surface.
void QRNSurface::tessellateSurface(Tessellation<PainterVertex>& tessellation, double step, bool withNormals,
                                   PainterVertexList& triangles)
{
  QRNReal2D min, max;
  getExternalBoundaryBox(min, max);
  // A step that is not positive never ends the refinement; a box the
  // lattice cannot map gives nothing either.
  if (!(step > 0.0) || !std::isfinite(step) || !tessellation::usableBox(min, max))
    return;
  // Both drawings must be in the graph before extractRegions, which builds its half-edges from the
  // edges added so far. Trimming loops use half the step, so they follow their curves more closely
  // than the interior does.
  tessellateInterior(tessellation, step, min, max);
  tessellateBoundary(tessellation, step * 0.5, min, max);
  std::vector<TessellationRegion> regions;
  tessellation.extractRegions(regions);
  for (const TessellationRegion& region : regions)
    if (!region.outside)
      for (const TessellationRegion::Face& face : region.faces)
        triangulateFace(face, triangles);
  // When no inside region yields a triangle, the outside ones are drawn instead, so the surface
  // does not come out empty.
  if (triangles.empty())
    for (const TessellationRegion& region : regions)
      if (region.outside)
        for (const TessellationRegion::Face& face : region.faces)
          triangulateFace(face, triangles);
  evaluateVertices(*this, triangles, min, max, withNormals);
}

void QRNSurface::tessellateInterior(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                    const QRNReal2D& max)
{
  if (!(step > 0.0) || !tessellation::usableBox(min, max))
    return;
  const int L = TessellationLatticeSize;
  // refineCell adds only inner cuts, so the box outline has to be drawn first to close the outer
  // faces.
  tessellation.addEdge(PainterVertex(0, 0), PainterVertex(L, 0), false, false, false);
  tessellation.addEdge(PainterVertex(L, 0), PainterVertex(L, L), false, false, false);
  tessellation.addEdge(PainterVertex(L, L), PainterVertex(0, L), false, false, false);
  tessellation.addEdge(PainterVertex(0, L), PainterVertex(0, 0), false, false, false);
  tessellation::refineCell(*this, tessellation, step, min, max,
                           tessellation::Cell{min.x, max.x, min.y, max.y, evaluateAt(min.x, min.y),
                                              evaluateAt(max.x, min.y), evaluateAt(max.x, max.y),
                                              evaluateAt(min.x, max.y)});
}

void QRNSurface::tessellateBoundary(Tessellation<PainterVertex>& tessellation, double step, const QRNReal2D& min,
                                    const QRNReal2D& max)
{
  if (boundaryLoops.empty() || !tessellation::usableBox(min, max))
    return;
  const int half = TessellationLatticeSize / 2;
  // A bridge edge runs from the lattice centre to the first loop and from each loop to the next,
  // tying them together in the graph. Bridges are not boundary edges, so they do not separate
  // regions.
  PainterVertex previous(half, half);
  auto same = [](const PainterVertex& a, const PainterVertex& b)
  { return a.latticeU == b.latticeU && a.latticeV == b.latticeV; };
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    if (loop.points.empty())
      continue;
    const PainterVertex last = tessellation::latticePoint(loop.points.back(), min, max);
    if (!same(last, previous))
      tessellation.addEdge(previous, last, false, false, false);
    // Starting from the loop's last point makes the first tract's joining edge close the loop.
    previous = last;
    const TractContext context{*this, loop, tessellation, step, min, max};
    int a = 0;
    for (int size : loop.tractSizes)
    {
      // tractSizes counts points, and tracts follow each other without sharing any: sizes 3 and 2
      // cover points 0 to 2 and 3 to 4. A size that is not positive or runs past the points ends
      // the loop's drawing.
      const int b = a + size - 1;
      if (size <= 0 || b >= static_cast<int>(loop.points.size()))
        break;
      const PainterVertex first = tessellation::latticePoint(loop.points[static_cast<std::size_t>(a)], min, max);
      // A gap between the end of one tract and the start of the next is closed with a straight
      // boundary edge, keeping the outline unbroken.
      if (!same(first, previous))
        tessellation.addEdge(previous, first, true, false, true);
      const QRNReal2D& pa = loop.points[static_cast<std::size_t>(a)];
      const QRNReal2D& pb = loop.points[static_cast<std::size_t>(b)];
      simplifyTract(context, a, b, evaluateAt(pa.x, pa.y), evaluateAt(pb.x, pb.y));
      previous = tessellation::latticePoint(pb, min, max);
      a = b + 1;
    }
  }
}

// Appends triangles for the whole parameter box, ignoring the trimming loops. An unusable step or
// box adds nothing and still returns true.
bool QRNSurface::computeGridTess(double step)
{
  QRNReal2D min, max;
  getExternalBoundaryBox(min, max);
  if (!(step > 0.0) || !std::isfinite(step) || !tessellation::usableBox(min, max))
    return true;
  Tessellation<PainterVertex> tessellation;
  tessellateInterior(tessellation, step, min, max);
  std::vector<TessellationRegion> regions;
  tessellation.extractRegions(regions);
  PainterVertexList list;
  // No boundary was drawn, so the inside or outside vote has no meaning here and each region is
  // taken.
  for (const TessellationRegion& region : regions)
    for (const TessellationRegion::Face& face : region.faces)
      triangulateFace(face, list);
  evaluateVertices(*this, list, min, max, false);
  grid.triangles.reserve(grid.triangles.size() + list.size() / 3);
  for (auto it = list.begin(); it != list.end();)
  {
    QRNSurfaceGrid::Triangle triangle;
    for (int k = 0; k < 3 && it != list.end(); ++k, ++it)
    {
      // Points and parameters are copied into the grid because the tessellation is local and ends
      // with this call.
      triangle.points[k] = (*it)->point;
      triangle.params[k] = (*it)->params;
    }
    grid.triangles.push_back(triangle);
  }
  return true;
}
