#include "PreparedLoop.h"

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// Edges over more bands than this are asked by every point instead.
constexpr std::int64_t kLongEdgeBands = 16;
// A loop of this many edges or fewer gets no bands: every point asks every edge,
// which costs less than the bands' lists.
constexpr std::size_t kUnbandedEdges = 3;
// The margin the bands are widened by, in tolerances: the nearness any
// question of the shape code asks.
constexpr double kMarginTolerances = 16.0;

double cross(double ax, double ay, double bx, double by)
{
  return ax * by - ay * bx;
}

// Inlined by force: asked for every edge a point comes near, a call cost as
// much as the test.
__attribute__((always_inline)) inline bool withinDistance(double dx, double dy, double near)
{
  if (near == tolerance)  // the kernel's point equality
    return std::fabs(dx) <= near && std::fabs(dy) <= near && dx * dx + dy * dy < near * near;
  return dx * dx + dy * dy < near * near;
}

// The region between an arc and its chord, positive for a counter-clockwise arc.
double arcSegmentArea(double r, double sweep)
{
  const double a = std::fabs(sweep);
  const double area = 0.5 * r * r * (a - std::sin(a));
  return sweep > 0.0 ? area : -area;
}

}  // namespace

bool PreparedLoop::read(const std::vector<Curve2D>& loop, Build upTo)
{
  try {
    return build(loop, upTo);
  } catch (const std::exception&) {
    // A curve that cannot be read: the curves' own operations answer instead.
    return false;
  }
}

std::unique_ptr<const PreparedLoop> PreparedLoop::prepare(const std::vector<Curve2D>& loop)
{
  std::unique_ptr<PreparedLoop> prepared(new PreparedLoop());
  if (!prepared->read(loop, Build::Bands))
    return nullptr;
  return prepared;
}

bool PreparedLoop::signedAreaOf(const std::vector<Curve2D>& loop, double& area)
{
  PreparedLoop scratch;
  if (!scratch.read(loop, Build::Area))
    return false;
  area = scratch.m_area;
  return true;
}

bool PreparedLoop::locateOnce(const std::vector<Curve2D>& loop, const QRNReal2D& p, double near, Place& place,
                              double& area)
{
  if (locateStraightOnce(loop, p, near, place, area))
    return true;
  PreparedLoop scratch;
  if (!scratch.read(loop, Build::Edges) || !(near <= scratch.m_margin))
    return false;
  place = scratch.placeOf(p, near, true);
  area = scratch.m_area;
  return true;
}

bool PreparedLoop::locateStraightOnce(const std::vector<Curve2D>& loop, const QRNReal2D& p, double near, Place& place,
                                      double& area)
{
  // A loop of segments and polylines (the loops the Booleans make): each edge
  // summed into the area and the box and asked as placeOf(p, near, true) asks
  // it, while it is read; the same edges in the same order as build(), none kept.
  if (loop.empty())
    return false;
  std::vector<PlanarCurve> views(loop.size());
  for (std::size_t i = 0; i < loop.size(); ++i) {
    views[i] = planarCurveOf(loop[i]);
    if (!views[i].straight())
      return false;
  }
  const std::size_t n = loop.size();
  double twiceArea = 0.0;
  double box[4] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  int winding = 0;
  bool nearFound = false;
  const auto addEdge = [&](const QRNReal2D& a, const QRNReal2D& b) {
    twiceArea += cross(a.x, a.y, b.x, b.y);
    box[0] = std::min(box[0], std::min(a.x, b.x));
    box[1] = std::min(box[1], std::min(a.y, b.y));
    box[2] = std::max(box[2], std::max(a.x, b.x));
    box[3] = std::max(box[3], std::max(a.y, b.y));
    // placeOf stops at the first edge near p.
    if (nearFound)
      return;
    if ((a.y <= p.y) != (b.y <= p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x)
        winding += b.y > a.y ? 1 : -1;
    }
    nearFound = nearEdge({a.x, a.y, b.x, b.y, -1}, p, near);
  };
  const QRNReal2D first = planarStart(loop[0], views[0]);
  QRNReal2D next = first;
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D a = next;
    next = i + 1 < n ? planarStart(loop[i + 1], views[i + 1]) : first;
    straightEdges(views[i], a, next, addEdge);
  }
  if (!std::isfinite(box[0]) || !std::isfinite(box[1]) || !std::isfinite(box[2]) || !std::isfinite(box[3]) ||
      !(near <= kMarginTolerances * tolerance))
    return false;
  area = 0.5 * twiceArea;
  if (p.x < box[0] - near || p.x > box[2] + near || p.y < box[1] - near || p.y > box[3] + near)
    place = Place::Outside;
  else
    place = nearFound ? Place::Near : winding != 0 ? Place::Enclosed : Place::Outside;
  return true;
}

bool PreparedLoop::build(const std::vector<Curve2D>& loop, Build upTo)
{
  if (loop.empty())
    return false;
  std::vector<PlanarCurve> views;
  views.reserve(loop.size());
  // An edge a curve, a polyline's one a side: room for all at once (a loop
  // merged into one polyline would otherwise grow the list side by side).
  std::size_t edges = 0;
  for (const Curve2D& c : loop) {
    views.push_back(planarCurveOf(c));
    if (!views.back().planar)
      return false;
    edges += views.back().polyline ? std::max<std::size_t>(views.back().polyline->vertices().size(), 2) - 1 : 1;
  }
  // The area alone keeps no edge: only their sum is asked.
  const bool keepEdges = upTo != Build::Area;
  if (keepEdges)
    m_edges.reserve(edges);
  const std::size_t n = loop.size();
  // Each curve's start read once: the next curve's start ends this one's edge.
  const QRNReal2D first = planarStart(loop[0], views[0]);
  QRNReal2D next = first;
  double twiceArea = 0.0;
  const auto addEdge = [&](const QRNReal2D& a, const QRNReal2D& b, std::int32_t round) {
    if (keepEdges)
      m_edges.push_back({a.x, a.y, b.x, b.y, round});
    twiceArea += cross(a.x, a.y, b.x, b.y);
  };
  for (std::size_t i = 0; i < n; ++i) {
    // One vertex per joint: each curve ends where the next one starts.
    const QRNReal2D a = next;
    next = i + 1 < n ? planarStart(loop[i + 1], views[i + 1]) : first;
    const QRNReal2D b = next;
    const PlanarCurve& v = views[i];
    if (v.straight()) {
      straightEdges(v, a, b, [&](const QRNReal2D& from, const QRNReal2D& to) { addEdge(from, to, -1); });
      continue;
    }
    if (v.arc && upTo == Build::Area) {
      // The area alone: the arc's part beside its chord, summed as below, without
      // the arc's box, middle point or record.
      const double radius = v.arc->radius();
      const bool circle = v.arc->isCircle() || n == 1;
      twiceArea += 2.0 * (circle ? (v.arc->sweepRad() > 0.0 ? 1.0 : -1.0) * M_PI * radius * radius
                                 : arcSegmentArea(radius, v.arc->sweepRad()));
      addEdge(a, b, -1);
      continue;
    }
    Round r;
    r.curve = loop[i];
    // An arc's box read from the arc itself (its handle answers the same box).
    QRNReal2D lo, hi;
    if (v.arc) {
      const BoxEuclidean2D box = v.arc->getBoundingBox();
      lo = box.minCoord().coord();
      hi = box.maxCoord().coord();
    } else {
      const Box2D box = loop[i].getBoundingBox();
      lo = box.minCoord().coord();
      hi = box.maxCoord().coord();
    }
    r.x0 = lo.x;
    r.y0 = lo.y;
    r.x1 = hi.x;
    r.y1 = hi.y;
    r.arc = v.arc != nullptr;
    r.arcImpl = v.arc;
    r.cx = r.cy = r.r = 0.0;
    r.ccw = r.circle = false;
    r.sideOfArc = 0.0;
    if (v.arc) {
      r.cx = v.arc->centerPoint().x();
      r.cy = v.arc->centerPoint().y();
      r.r = v.arc->radius();
      r.ccw = v.arc->sweepRad() > 0.0;
      r.circle = v.arc->isCircle() || n == 1;
      const QRNReal2D m = v.arc->midPoint().coord();
      r.sideOfArc = cross(b.x - a.x, b.y - a.y, m.x - a.x, m.y - a.y);
      twiceArea += 2.0 * (r.circle ? (r.ccw ? 1.0 : -1.0) * M_PI * r.r * r.r : arcSegmentArea(r.r, v.arc->sweepRad()));
    } else {
      // The region between the curve and its chord, from its approximation.
      const std::vector<Point2D> points = loop[i].approxByPoints(1e-3 * std::hypot(hi.x - lo.x, hi.y - lo.y));
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const QRNReal2D p = points[k].coord(), q = points[k + 1].coord();
        twiceArea += cross(p.x, p.y, q.x, q.y);
      }
      if (!points.empty()) {
        const QRNReal2D p = points.back().coord(), q = points.front().coord();
        twiceArea += cross(p.x, p.y, q.x, q.y);
      }
    }
    m_rounds.push_back(r);
    addEdge(a, b, static_cast<std::int32_t>(m_rounds.size() - 1));
  }
  m_area = 0.5 * twiceArea;
  if (upTo == Build::Area)
    return true;
  return finish(upTo);
}

std::unique_ptr<const PreparedLoop> PreparedLoop::prepare(const std::vector<SegmentEuclidean2D>& sides)
{
  if (sides.empty())
    return nullptr;
  // The edges build reads from these sides' handles: each side from its start
  // to the next one's, the last back to the first's; the area summed in that
  // order.
  std::unique_ptr<PreparedLoop> prepared(new PreparedLoop());
  std::vector<Edge>& edges = prepared->m_edges;
  edges.reserve(sides.size());
  const QRNReal2D first = sides.front().startPoint().coord();
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const QRNReal2D a = sides[i].startPoint().coord();
    const QRNReal2D b = i + 1 < sides.size() ? sides[i + 1].startPoint().coord() : first;
    edges.push_back({a.x, a.y, b.x, b.y, -1});
    twiceArea += cross(a.x, a.y, b.x, b.y);
  }
  prepared->m_area = 0.5 * twiceArea;
  if (!prepared->finish(Build::Bands))
    return nullptr;
  return prepared;
}

bool PreparedLoop::finish(Build upTo)
{
  m_box[0] = m_box[1] = std::numeric_limits<double>::max();
  m_box[2] = m_box[3] = -std::numeric_limits<double>::max();
  const auto extend = [&](double x0, double y0, double x1, double y1) {
    m_box[0] = std::min(m_box[0], x0);
    m_box[1] = std::min(m_box[1], y0);
    m_box[2] = std::max(m_box[2], x1);
    m_box[3] = std::max(m_box[3], y1);
  };
  for (const Edge& e : m_edges)
    extend(std::min(e.ax, e.bx), std::min(e.ay, e.by), std::max(e.ax, e.bx), std::max(e.ay, e.by));
  for (const Round& r : m_rounds)
    extend(r.x0, r.y0, r.x1, r.y1);
  if (!std::isfinite(m_box[0]) || !std::isfinite(m_box[1]) || !std::isfinite(m_box[2]) || !std::isfinite(m_box[3]))
    return false;

  m_margin = kMarginTolerances * tolerance;
  m_everyEdge = m_edges.size() <= kUnbandedEdges;
  if (upTo == Build::Edges || m_everyEdge)
    return true;
  m_y0 = m_box[1] - m_margin;
  const double height = m_box[3] + m_margin - m_y0;
  m_bands = std::max<std::int64_t>(1, std::min<std::int64_t>(static_cast<std::int64_t>(m_edges.size()), 1 << 20));
  m_bandHeight = height / static_cast<double>(m_bands);
  if (!(m_bandHeight > 0.0) || !std::isfinite(m_bandHeight)) {
    m_bands = 1;
    m_bandHeight = 1.0;
  }
  const auto spanOf = [&](std::size_t i, std::int64_t& first, std::int64_t& last) {
    const Edge& e = m_edges[i];
    double lo = std::min(e.ay, e.by), hi = std::max(e.ay, e.by);
    if (e.round >= 0) {
      lo = std::min(lo, m_rounds[static_cast<std::size_t>(e.round)].y0);
      hi = std::max(hi, m_rounds[static_cast<std::size_t>(e.round)].y1);
    }
    bandsOf(lo - m_margin, hi + m_margin, first, last);
  };
  // Short edges sit in each band they cross; long ones in the few nodes of a
  // segment tree over the bands that cover their span, so that a point reads
  // its band and the nodes above it.
  m_treeSize = 1;
  while (m_treeSize < m_bands)
    m_treeSize *= 2;
  std::vector<std::uint32_t> bandCounts(static_cast<std::size_t>(m_bands) + 1, 0);
  // Each edge's bands, found for the count and read again for the filling
  // (at most 2^20 bands: they fit in 32 bits).
  std::vector<std::array<std::uint32_t, 2>> spans(m_edges.size());
  bool anyLong = false;
  for (std::size_t i = 0; i < m_edges.size(); ++i) {
    std::int64_t first = 0, last = 0;
    spanOf(i, first, last);
    spans[i] = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
    anyLong = anyLong || last - first + 1 > kLongEdgeBands;
  }
  // No long edge: no node is filled, and anyInBand reads no node offsets.
  std::vector<std::uint32_t> nodeCounts(anyLong ? static_cast<std::size_t>(2 * m_treeSize) + 1 : 0, 0);
  const auto place = [&](const auto& addBand, const auto& addNode) {
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
      const std::int64_t first = spans[i][0], last = spans[i][1];
      if (last - first + 1 <= kLongEdgeBands) {
        for (std::int64_t b = first; b <= last; ++b)
          addBand(b, static_cast<std::uint32_t>(i));
        continue;
      }
      for (std::int64_t l = first + m_treeSize, r = last + m_treeSize + 1; l < r; l /= 2, r /= 2) {
        if (l & 1)
          addNode(l++, static_cast<std::uint32_t>(i));
        if (r & 1)
          addNode(--r, static_cast<std::uint32_t>(i));
      }
    }
  };
  place([&](std::int64_t b, std::uint32_t) { ++bandCounts[static_cast<std::size_t>(b) + 1]; },
        [&](std::int64_t n, std::uint32_t) { ++nodeCounts[static_cast<std::size_t>(n) + 1]; });
  for (std::size_t b = 1; b < bandCounts.size(); ++b)
    bandCounts[b] += bandCounts[b - 1];
  for (std::size_t n = 1; n < nodeCounts.size(); ++n)
    nodeCounts[n] += nodeCounts[n - 1];
  m_entries.resize(bandCounts.back());
  if (anyLong)
    m_nodeEntries.resize(nodeCounts.back());
  // The offsets serve as the cursors: filled, each has moved on to the next
  // one's start, and one step back gives the offsets again.
  place([&](std::int64_t b, std::uint32_t i) { m_entries[bandCounts[static_cast<std::size_t>(b)]++] = i; },
        [&](std::int64_t n, std::uint32_t i) { m_nodeEntries[nodeCounts[static_cast<std::size_t>(n)]++] = i; });
  for (std::vector<std::uint32_t>* offsets : {&bandCounts, &nodeCounts}) {
    if (offsets->empty())
      continue;
    std::copy_backward(offsets->begin(), offsets->end() - 2, offsets->end() - 1);
    offsets->front() = 0;
  }
  m_offsets = std::move(bandCounts);
  m_nodeOffsets = std::move(nodeCounts);
  return true;
}

// Inlined, as nearEdge: both are asked once a point or an edge.
__attribute__((always_inline)) inline void PreparedLoop::bandsOf(double lo, double hi, std::int64_t& first,
                                                                 std::int64_t& last) const
{
  // The floor of q, without a call to floor: above 0 exactly where q is at
  // least 1, at least 9e15 exactly where q is, and between them q's truncation.
  const auto band = [&](double y) {
    const double q = (y - m_y0) / m_bandHeight;
    if (!(q >= 1.0))
      return std::int64_t(0);
    return std::min<std::int64_t>(m_bands - 1, static_cast<std::int64_t>(std::min(q, 9e15)));
  };
  first = band(lo);
  last = band(hi);
}

__attribute__((always_inline)) inline bool PreparedLoop::nearEdge(const Edge& e, const QRNReal2D& p, double near)
{
  if (p.x < std::min(e.ax, e.bx) - near || p.x > std::max(e.ax, e.bx) + near || p.y < std::min(e.ay, e.by) - near ||
      p.y > std::max(e.ay, e.by) + near)
    return false;
  const double dx = e.bx - e.ax, dy = e.by - e.ay;
  const double ll = dx * dx + dy * dy;
  double t = ll > 0.0 ? ((p.x - e.ax) * dx + (p.y - e.ay) * dy) / ll : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  return withinDistance(p.x - (e.ax + t * dx), p.y - (e.ay + t * dy), near);
}

bool PreparedLoop::straightEdgeAlong(const QRNReal2D& a, const QRNReal2D& b, double within) const
{
  const auto along = [&](std::uint32_t i) {
    const Edge& e = m_edges[i];
    return e.round < 0 && nearEdge(e, a, within) && nearEdge(e, b, within);
  };
  if (m_everyEdge) {
    for (std::uint32_t i = 0; i < m_edges.size(); ++i)
      if (along(i))
        return true;
    return false;
  }
  // Such an edge passes within the margin of the middle: its band holds it.
  const double y = 0.5 * (a.y + b.y);
  if (y < m_box[1] - m_margin || y > m_box[3] + m_margin)
    return false;
  std::int64_t band = 0, same = 0;
  bandsOf(y, y, band, same);
  return anyInBand(band, along);
}

PreparedLoop::Place PreparedLoop::locate(const QRNReal2D& p, double near) const
{
  return placeOf(p, near, m_everyEdge);
}

PreparedLoop::Place PreparedLoop::locateInBox(const QRNReal2D& p, double near) const
{
  return placeOf(p, near, m_everyEdge, true);
}

PreparedLoop::Place PreparedLoop::placeOf(const QRNReal2D& p, double near, bool everyEdge, bool inBox) const
{
  if (!inBox &&
      (p.x < m_box[0] - near || p.x > m_box[2] + near || p.y < m_box[1] - near || p.y > m_box[3] + near))
    return Place::Outside;
  int winding = 0;
  bool unknown = false;
  // Inlined where the walks call it: a call an edge cost about as much as the
  // edge's own test.
  const auto visit = [&](std::uint32_t i) __attribute__((always_inline)) {
    const Edge& e = m_edges[i];
    // The side of p against the edge, by the crossing when the ray meets it, so
    // that a point on a chord counts the same way in the chord's crossing and in
    // the arc's region beyond the chord.
    bool spans = false, crossedAhead = false;
    if ((e.ay <= p.y) != (e.by <= p.y)) {
      const double x = e.ax + (p.y - e.ay) * (e.bx - e.ax) / (e.by - e.ay);
      spans = true;
      crossedAhead = x > p.x;
      if (crossedAhead)
        winding += e.by > e.ay ? 1 : -1;
    }
    if (e.round < 0)
      return nearEdge(e, p, near);
    const Round& r = m_rounds[static_cast<std::size_t>(e.round)];
    if (p.x < r.x0 - near || p.x > r.x1 + near || p.y < r.y0 - near || p.y > r.y1 + near)
      return false;
    if (!r.arc) {
      unknown = true;
      return false;
    }
    const double dx = p.x - r.cx, dy = p.y - r.cy;
    // The arc's nearest point: on the circle where p's angle lies within the
    // sweep, else the nearer end (at the centre every arc point is as near).
    const double sweep = r.arcImpl->sweepRad();
    double turned = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) - r.arcImpl->startRad();
    if (sweep < 0.0)
      turned = -turned;
    turned = std::fmod(turned, 2.0 * M_PI);
    if (turned < 0.0)
      turned += 2.0 * M_PI;
    if (r.circle || turned <= std::fabs(sweep)) {
      const double d = std::hypot(dx, dy);
      const double scale = d > 0.0 ? (d - r.r) / d : 0.0;
      if (d > 0.0 ? withinDistance(dx * scale, dy * scale, near) : r.r < near)
        return true;
    } else if (withinDistance(p.x - e.ax, p.y - e.ay, near) || withinDistance(p.x - e.bx, p.y - e.by, near)) {
      return true;
    }
    // Between the arc and its chord the arc winds once more than the chord.
    if (dx * dx + dy * dy < r.r * r.r) {
      // Left of an upward chord is where the ray meets it ahead, of a downward
      // one where it does not.
      const bool left = spans ? crossedAhead == (e.by > e.ay)
                              : cross(e.bx - e.ax, e.by - e.ay, p.x - e.ax, p.y - e.ay) > 0.0;
      const bool beyondChord = r.circle || left == (r.sideOfArc > 0.0);
      if (beyondChord)
        winding += r.ccw ? 1 : -1;
    }
    return false;
  };
  if (everyEdge) {
    // An edge outside p's band spans no y of it and is farther than the
    // margin from it, its round curve's box too: it adds nothing.
    for (std::uint32_t i = 0; i < m_edges.size(); ++i)
      if (visit(i))
        return Place::Near;
    return unknown ? Place::Unknown : winding != 0 ? Place::Enclosed : Place::Outside;
  }
  std::int64_t band = 0, same = 0;
  bandsOf(p.y, p.y, band, same);
  if (anyInBand(band, visit))
    return Place::Near;
  if (unknown)
    return Place::Unknown;
  return winding != 0 ? Place::Enclosed : Place::Outside;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
