#include "LoopEnds.h"

#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"
#include "PlaneSweep.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// At most this many ends in any stretch of x as wide as a question's look
// reaches: past it the buckets answer (ends crowding one x, as along a
// vertical side, would make each look long).
const std::size_t kCrowd = 32;

// How far from p in x a look goes: 4 reach, room for the rounding of
// p -+ 4 reach (an end beyond lies more than reach from p, or where the doubles
// near p are farther apart than reach, at least one step of them away).
double lookOf(double reach)
{
  return 4.0 * reach;
}

// Within reach of p in x and in y, as the buckets ask it.
bool withinReach(double x, double y, const PointEuclidean2D& p, double reach)
{
  return std::fabs(x - p.x()) <= reach && std::fabs(y - p.y()) <= reach;
}

}  // namespace

void LoopEnds::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_straight.reserve(n);
  m_segments.reserve(n);
  m_planeEnds.reserve(2 * n);
}

bool LoopEnds::add(const Curve2D& c)
{
  const PlanarCurve view = m_planar ? planarCurveOf(c) : PlanarCurve();
  if (m_planar && view.planar) {
    const PointEuclidean2D s(planarStart(c, view)), e(planarEnd(c, view));
    if (s.equals(e))
      return false;
    m_curves.push_back(&c);
    m_straight.push_back(view.straight() ? 1 : 0);
    m_segments.push_back(view.segment);
    m_planeEnds.push_back(s);
    m_planeEnds.push_back(e);
    return true;
  }
  const Point2D s = c.startPoint(), e = c.endPoint();
  if (s.equals(e))
    return false;
  if (m_planar) {
    // The first curve off the plane: the ends so far become handles.
    m_planar = false;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
      m_starts.emplace_back(m_planeEnds[2 * i]);
      m_ends.emplace_back(m_planeEnds[2 * i + 1]);
    }
    m_planeEnds.clear();
    m_segments.assign(m_segments.size(), nullptr);
  }
  m_curves.push_back(&c);
  m_straight.push_back(0);
  m_segments.push_back(nullptr);
  m_starts.push_back(s);
  m_ends.push_back(e);
  return true;
}

bool LoopEnds::add(const Curve2D& c, const SegmentEuclidean2D& own)
{
  if (!m_planar)
    return add(c);
  const PointEuclidean2D s = own.startPoint(), e = own.endPoint();
  if (s.equals(e))
    return false;
  m_curves.push_back(&c);
  m_straight.push_back(1);
  m_segments.push_back(&own);
  m_planeEnds.push_back(s);
  m_planeEnds.push_back(e);
  return true;
}

void LoopEnds::finish(std::vector<char> known)
{
  if (!m_planar)
    return;
  // Ids are the ends' places: 2 i and 2 i + 1 for curve i. An end with the
  // very coordinates of the one before (a joint) shares its entry.
  const std::size_t n = m_planeEnds.size();
  if (known.size() == m_curves.size())
    m_known = std::move(known);
  else
    m_known.assign(m_curves.size(), 0);
  std::vector<SortedEnd> ends;
  ends.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The end of curve k and the start of k + 1 at a known plain joint; a
    // stretch of such joints passed at once.
    if (i > 0 && i + 1 < n && m_known[(i - 1) / 2]) {
      std::size_t k = (i - 1) / 2;
      while (k + 1 < m_known.size() && m_known[k + 1])
        ++k;
      i = 2 * k + 2;
      continue;
    }
    const PointEuclidean2D& p = m_planeEnds[i];
    if (!ends.empty() && !(ends.back().id & kTwin) && ends.back().id == i - 1 &&
        p.x() == m_planeEnds[i - 1].x() && p.y() == m_planeEnds[i - 1].y()) {
      ends.back().id |= kTwin;
      continue;
    }
    ends.push_back({std::isnan(p.x()) ? HUGE_VAL : p.x(), p.x(), p.y(), static_cast<std::uint32_t>(i)});
  }
  // Along a boundary x rises and falls in runs: the sweep's sort.
  std::vector<SweepKey> keys(ends.size());
  for (std::size_t k = 0; k < ends.size(); ++k)
    keys[k] = {ends[k].key, static_cast<std::uint32_t>(k)};
  sortSweepKeys(keys);
  m_order.resize(ends.size());
  m_entry.resize(n);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const SortedEnd& e = ends[keys[k].index];
    m_order[k] = e;
    const std::uint32_t id = e.id & ~kTwin;
    m_entry[id] = static_cast<std::uint32_t>(k);
    if (e.id & kTwin)
      m_entry[id + 1] = static_cast<std::uint32_t>(k);
  }
  // The widest look of plainJoints, over every stretch of x.
  const double look = lookOf(3.0 * tolerance);
  bool crowded = false;
  for (std::size_t k = 0, m = 0; k < m_order.size() && !crowded; ++k) {
    while (m_order[m].key < m_order[k].key - 2.0 * look)
      ++m;
    crowded = k - m >= kCrowd;
  }
  m_sorted = !crowded;
  if (!m_sorted) {
    std::vector<SortedEnd>().swap(m_order);
    std::vector<std::uint32_t>().swap(m_entry);
    m_buckets.reserve(n);
    m_buckets.addAll(m_planeEnds, m_cells);
  }
}

template <class Found>
void LoopEnds::sortedWithin(const PointEuclidean2D& p, double reach, std::size_t from, const Found& found) const
{
  if (std::isnan(p.x()))
    return;
  const double look = lookOf(reach);
  const double lo = p.x() - look, hi = p.x() + look;
  const auto report = [&](const SortedEnd& e) {
    if (!withinReach(e.x, e.y, p, reach))
      return true;
    const std::uint32_t id = e.id & ~kTwin;
    if (!found(id))
      return false;
    return !(e.id & kTwin) || found(id + 1);
  };
  for (std::size_t k = from; k-- > 0 && m_order[k].key >= lo;)
    if (!report(m_order[k]))
      return;
  for (std::size_t k = from; k < m_order.size() && m_order[k].key <= hi; ++k)
    if (!report(m_order[k]))
      return;
}

bool LoopEnds::startsAt(std::size_t i, const Point2D& p) const
{
  return m_planar ? m_planeEnds[2 * i].equals(p.toEuclidean()) : m_starts[i].equals(p);
}

bool LoopEnds::endsAt(std::size_t i, const Point2D& p) const
{
  return m_planar ? m_planeEnds[2 * i + 1].equals(p.toEuclidean()) : m_ends[i].equals(p);
}

void LoopEnds::near(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
{
  out.clear();
  const double reach = 2.0 * tolerance;
  if (!m_sorted) {
    m_buckets.within(p, reach, out);
    return;
  }
  const double lo = p.x() - lookOf(reach);
  const std::size_t from = static_cast<std::size_t>(
    std::partition_point(m_order.begin(), m_order.end(), [lo](const SortedEnd& e) { return e.key < lo; }) -
    m_order.begin());
  sortedWithin(p, reach, from, [&out](std::uint32_t id) {
    out.push_back(id);
    return true;
  });
}

std::vector<char> LoopEnds::plainJoints() const
{
  if (!m_planar)
    return std::vector<char>(m_curves.size(), 0);
  // The known joints are plain; the others asked.
  std::vector<char> plain = m_known;
  std::vector<std::uint32_t> found;
  for (std::size_t k = 0; k + 1 < m_curves.size(); ++k) {
    if (plain[k])
      continue;
    const PointEuclidean2D& e = m_planeEnds[2 * k + 1];
    if (!e.equals(m_planeEnds[2 * k + 2]))
      continue;
    if (m_sorted) {
      // Exactly two ends within three tolerances: a third one ends the look.
      std::size_t count = 0;
      sortedWithin(e, 3.0 * tolerance, m_entry[2 * k + 1], [&count](std::uint32_t) { return ++count <= 2; });
      plain[k] = count == 2;
      continue;
    }
    // Every end within two tolerances of the next start lies within three of e.
    // Where the buckets would look in e's cell alone and it holds these two
    // ends only, they are what the question would find.
    const std::uint32_t cell = m_cells[2 * k + 1];
    if (m_cells[2 * k + 2] == cell && m_buckets.cellSize(cell) == 2 && m_buckets.withinOwnCell(e, 3.0 * tolerance)) {
      plain[k] = 1;
      continue;
    }
    found.clear();
    m_buckets.within(e, 3.0 * tolerance, found);
    plain[k] = found.size() == 2;
  }
  return plain;
}

std::vector<char> knownPlainJoints(const LoopEnds& ends, const std::vector<std::uint32_t>& code,
                                   const std::vector<char>& farOwn, const std::array<double, 3>& separation)
{
  std::vector<char> known;
  if (!ends.planar() || ends.size() < 2 || code.size() != ends.size() || farOwn.size() != ends.size())
    return known;
  known.assign(ends.size(), 0);
  const double reach = 3.0 * tolerance;
  const bool spaced[4] = {false, separation[1] > reach, separation[2] > reach, false};
  if (!spaced[1] && !spaced[2])
    return known;
  // Plain pointers: a store through char may alias any vector's own fields.
  const std::uint32_t* c = code.data();
  const char* far = farOwn.data();
  char* out = known.data();
  const std::size_t n = ends.size();
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (!spaced[c[k] >> LoopOrigins::kShift] || c[k + 1] != c[k] + 1 || !far[k] || !far[k + 1])
      continue;
    const PointEuclidean2D &e = ends.planeEnd(k), &s = ends.planeStart(k + 1);
    out[k] = e.x() == s.x() && e.y() == s.y();
  }
  return known;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
