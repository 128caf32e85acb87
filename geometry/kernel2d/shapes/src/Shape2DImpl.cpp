/*
 * Keeps a loop either as plane segments or as curve handles, and derives the rest from whichever
 * store is filled: setBoundary and setSegments each empty the other. Every derived answer has its
 * own once-flag, so one question may ask another while it runs, as caches() does with boundary().
 * The setters reset no flag and so belong before the first question. For the corner sets,
 * setVertexSets stores them outright, while the other setters only note a source that vertexSets()
 * works out later.
 */
#include "Shape2DImpl.h"

#include "BoundaryRepairs.h"
#include "CurveSupport.h"
#include "PlanarCurves.h"
#include "PlaneSweep.h"

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

const std::vector<Curve2D>& Shape2DImpl::boundary() const
{
  std::call_once(m_boundaryOnce, [this] {
    // Without segments the flag is spent and m_boundary stays as setBoundary left it.
    if (!m_segments.empty())
      m_boundary = details::segmentCurves(m_segments);
  });
  return m_boundary;
}

void Shape2DImpl::setBoundary(std::vector<Curve2D> curves)
{
  m_boundary = std::move(curves);
  m_segments.clear();
}

// Must come before the first boundary() call: once that flag is spent, the list cleared here is
// not filled again.
void Shape2DImpl::setSegments(std::vector<SegmentEuclidean2D> segments)
{
  m_segments = std::move(segments);
  m_boundary.clear();
}

bool Shape2DImpl::isEuclidean() const
{
  // Segments answer at once, without making handles. Otherwise the first curve speaks for the
  // whole loop, so the boundary must hold at least one.
  return !m_segments.empty() || boundary().front().isEuclidean();
}

const Shape2DImpl::CurveCaches& Shape2DImpl::caches() const
{
  std::call_once(m_cachesOnce, [this] {
    // Filled in a local and moved over at the end: if a curve throws, m_caches is untouched and
    // call_once lets a later call try again.
    CurveCaches c;
    for (const Curve2D& curve : boundary()) {
      c.curveBoxes.push_back(curve.getBoundingBox());
      c.curveBoxDiagonals.push_back(details::boxDiagonal(c.curveBoxes.back()));
      c.curveStarts.push_back(curve.startPoint());
      c.curveEnds.push_back(curve.endPoint());
      // A box off the plane adds no entry, so curvePlaneBoxes shares the curves' indices only
      // where all the boxes are Euclidean.
      if (c.curveBoxes.back().isEuclidean()) {
        const BoxEuclidean2D& b = c.curveBoxes.back().toEuclidean();
        const QRNReal2D lo = b.minCoord().coord(), hi = b.maxCoord().coord();
        c.curvePlaneBoxes.push_back({lo.x, lo.y, hi.x, hi.y});
      }
    }
    if (boundingBox.isEuclidean() && c.curveBoxes.size() >= 32)
      c.grid = std::make_shared<const details::BoxGrid>(c.curveBoxes, boundingBox);
    m_caches = std::move(c);
  });
  return m_caches;
}

namespace {

// The least distance in x or y between two of the loop's vertices, or `cap`
// where none lies nearer: the vertices in x order, each against the ones after
// it as far as the least distance so far reaches in x (a pair farther apart in
// x is farther apart than that).
double separationOf(const std::vector<SegmentEuclidean2D>& sides, double cap)
{
  const std::size_t n = sides.size();
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D e = sides[i].endPoint().coord(), s = sides[(i + 1) % n].startPoint().coord();
    // Exact equality, without tolerance. A NaN fails here, being unequal to itself; matching
    // infinities pass and are caught below.
    if (!(e.x == s.x && e.y == s.y))
      return -HUGE_VAL;
  }
  std::vector<details::SweepKey> keys(n);
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D p = sides[i].startPoint().coord();
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return -HUGE_VAL;
    keys[i] = {p.x, static_cast<std::uint32_t>(i)};
    y[i] = p.y;
  }
  details::sortSweepKeys(keys);
  double least = cap;
  for (std::size_t k = 0; k < n; ++k) {
    const double x = keys[k].x0, yk = y[keys[k].index];
    // The bound shrinks as the loop runs. With a cap of 8 and vertices (0,0), (3,1), (3.5,4), the
    // first pair gives max(3,1) = 3, the third vertex is then 3.5 away in x and ends the scan, and
    // the last pair gives max(0.5,3) = 3.
    for (std::size_t m = k + 1; m < n && keys[m].x0 - x <= least; ++m)
      least = std::min(least, std::max(keys[m].x0 - x, std::fabs(y[keys[m].index] - yk)));
  }
  return least;
}

}  // namespace

double Shape2DImpl::vertexSeparation() const
{
  std::call_once(m_separationOnce, [this] {
    // A record that keeps other curves has no segments and ends here too; separationOf would
    // return the cap for an empty list.
    m_separation = m_segments.size() < 3 ? -HUGE_VAL : separationOf(m_segments, 8.0 * tolerance);
  });
  return m_separation;
}

const details::PreparedLoop* Shape2DImpl::preparedLoop() const
{
  // A loop kept as segments is prepared from them: its handles are not made for it.
  std::call_once(m_preparedOnce, [this] {
    m_prepared = m_segments.empty() ? details::PreparedLoop::prepare(boundary())
                                    : details::PreparedLoop::prepare(m_segments);
  });
  return m_prepared.get();
}

const details::PreparedGeodesicLoop* Shape2DImpl::preparedGeodesicLoop() const
{
  std::call_once(m_geodesicOnce,
                 [this] { m_geodesic = details::PreparedGeodesicLoop::prepare(boundary(), boundingBox); });
  return m_geodesic.get();
}

void Shape2DImpl::setVertexSets(TolerantPointSet concave, TolerantPointSet convex)
{
  m_sets = {std::move(concave), std::move(convex)};
  m_setsGiven = true;
}

void Shape2DImpl::setTurns(std::vector<details::PlaneTurn> turns)
{
  m_turns = std::move(turns);
  m_turnsFromBoundary = false;
  m_setsGiven = false;
}

void Shape2DImpl::setTurnCurves(std::vector<Curve2D> curves)
{
  m_turnCurves = std::move(curves);
  m_turnsFromMergedSides = false;
  m_turnsFromBoundary = false;
  m_turns.clear();
  m_setsGiven = false;
}

void Shape2DImpl::setTurnsFromMergedSides()
{
  m_turnCurves.clear();
  m_turns.clear();
  m_turnsFromBoundary = false;
  m_turnsFromMergedSides = true;
  m_setsGiven = false;
}

void Shape2DImpl::setTurnsFromBoundary()
{
  m_turnCurves.clear();
  m_turnsFromMergedSides = false;
  m_turns.clear();
  m_turnsFromBoundary = true;
  m_setsGiven = false;
}

const std::pair<TolerantPointSet, TolerantPointSet>& Shape2DImpl::vertexSets() const
{
  std::call_once(m_setsOnce, [this] {
    if (m_setsGiven)
      return;
    std::vector<details::PlaneTurn> found;
    // Points at the stored turns or at those found below, so that stored ones need no copy.
    const std::vector<details::PlaneTurn>* turns = &found;
    if (m_turnsFromMergedSides) {
      // The polyline's vertices are the sides' ends, as they were.
      const std::vector<PointEuclidean2D>& v = details::planarCurveOf(boundary().front()).polyline->vertices();
      std::vector<SegmentEuclidean2D> sides;
      // Side i joins vertices i and i + 1 and none is added from last to first: the five vertices
      // of a closed square give four sides. The list must not be empty.
      sides.reserve(v.size() - 1);
      for (std::size_t i = 0; i + 1 < v.size(); ++i)
        sides.emplace_back(v[i], v[i + 1]);
      details::planeTurns(sides, found);
    } else if (m_turnsFromBoundary && !m_segments.empty()) {
      // Reads the segments directly, so asking for corners makes no handles.
      details::planeTurns(m_segments, found);
    } else {
      const std::vector<Curve2D>& curves = m_turnsFromBoundary ? boundary() : m_turnCurves;
      if (curves.empty())
        turns = &m_turns;
      else
        details::planeTurns(curves, found);
    }
    // In the order the joints were met: of points equal within the tolerance
    // the first one stays, as when inserted at construction.
    for (const details::PlaneTurn& t : *turns)
      (t.convex ? m_sets.second : m_sets.first).insert(Point2D(PointEuclidean2D(t.at)));
  });
  return m_sets;
}

}  // namespace ShapeKernel
}  // namespace QRN
