#include "PointBuckets.h"

#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

PointBuckets::PointBuckets() : m_cell(64.0 * tolerance), m_slots(64) {}

std::int64_t PointBuckets::cellOf(double v) const
{
  const double c = std::floor(v / m_cell);
  // Far coordinates share the outermost cells; equality still decides.
  return static_cast<std::int64_t>(std::max(-4e18, std::min(4e18, c)));
}

std::uint64_t PointBuckets::keyOf(std::int64_t cx, std::int64_t cy)
{
  return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
}

std::uint64_t PointBuckets::mix(std::uint64_t key)
{
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdull;
  key ^= key >> 33;
  return key;
}

void PointBuckets::grow()
{
  std::vector<Slot> old(m_slots.size() * 2);
  old.swap(m_slots);
  const std::size_t mask = m_slots.size() - 1;
  for (const Slot& s : old)
    if (s.cell) {
      std::size_t i = mix(s.key) & mask;
      while (m_slots[i].cell)
        i = (i + 1) & mask;
      m_slots[i] = s;
    }
}

void PointBuckets::reserve(std::size_t n)
{
  if (m_used == 0) {
    // Nothing to move: the table of the size the doublings would reach, at once.
    std::size_t size = m_slots.size();
    while (size < 2 * n)
      size *= 2;
    if (size != m_slots.size())
      std::vector<Slot>(size).swap(m_slots);
    return;
  }
  while (m_slots.size() < 2 * n)
    grow();
}

std::uint32_t PointBuckets::add(std::uint32_t id, const PointEuclidean2D& p)
{
  if (2 * (m_used + 1) > m_slots.size())
    grow();
  return insert(id, p, keyOf(cellOf(p.x()), cellOf(p.y())));
}

void PointBuckets::addAll(const std::vector<PointEuclidean2D>& points, std::vector<std::uint32_t>& cells)
{
  const std::size_t n = points.size();
  // The growth the adds one by one would make, before any of them.
  while (2 * (m_used + n) > m_slots.size())
    grow();
  std::vector<std::uint64_t> keys(n);
  for (std::size_t i = 0; i < n; ++i)
    keys[i] = keyOf(cellOf(points[i].x()), cellOf(points[i].y()));
  // Scattered over a table larger than the caches: each slot asked for well
  // before it is probed.
  const std::size_t ahead = 16, mask = m_slots.size() - 1;
  cells.resize(n);
  // A point with the very coordinates of the one before (a joint of two
  // curves) shares its slot: the slot answers for both ids.
  std::size_t single = m_slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + ahead < n)
      __builtin_prefetch(&m_slots[mix(keys[i + ahead]) & mask], 1);
    if (single < m_slots.size() && i < kTwin && points[i].x() == points[i - 1].x() &&
        points[i].y() == points[i - 1].y()) {
      m_slots[single].id |= kTwin;
      cells[i] = cells[i - 1];
      ++m_cellSizes[cells[i]];
      single = m_slots.size();
      continue;
    }
    cells[i] = insert(static_cast<std::uint32_t>(i), points[i], keys[i], &single);
  }
}

std::uint32_t PointBuckets::insert(std::uint32_t id, const PointEuclidean2D& p, std::uint64_t key, std::size_t* slot)
{
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = mix(key) & mask;
  // The cell's points lie on the run from its first slot (nothing is removed).
  std::uint32_t cell = 0;
  for (; m_slots[i].cell; i = (i + 1) & mask)
    if (!cell && m_slots[i].key == key)
      cell = m_slots[i].cell;
  if (!cell) {
    m_cellSizes.push_back(0);
    cell = static_cast<std::uint32_t>(m_cellSizes.size());
  }
  ++m_cellSizes[cell - 1];
  m_slots[i] = {key, id, cell, p};
  ++m_used;
  if (slot)
    *slot = i;
  return cell - 1;
}

bool PointBuckets::withinOwnCell(const PointEuclidean2D& p, double reach) const
{
  // As visit chooses the cells.
  const std::int64_t cx = cellOf(p.x()), cy = cellOf(p.y());
  const double fx = p.x() - static_cast<double>(cx) * m_cell, fy = p.y() - static_cast<double>(cy) * m_cell;
  return !(fx < reach) && !(fx > m_cell - reach) && !(fy < reach) && !(fy > m_cell - reach);
}

template <class Keep>
void PointBuckets::visit(const PointEuclidean2D& p, double reach, const Keep& keep,
                         std::vector<std::uint32_t>& out) const
{
  const std::int64_t cx = cellOf(p.x()), cy = cellOf(p.y());
  // The cells across a side lying within reach.
  const double fx = p.x() - static_cast<double>(cx) * m_cell, fy = p.y() - static_cast<double>(cy) * m_cell;
  const int dx0 = fx < reach ? -1 : 0, dx1 = fx > m_cell - reach ? 1 : 0;
  const int dy0 = fy < reach ? -1 : 0, dy1 = fy > m_cell - reach ? 1 : 0;
  const std::size_t mask = m_slots.size() - 1;
  for (int dx = dx0; dx <= dx1; ++dx)
    for (int dy = dy0; dy <= dy1; ++dy) {
      const std::uint64_t key = keyOf(cx + dx, cy + dy);
      for (std::size_t i = mix(key) & mask; m_slots[i].cell; i = (i + 1) & mask)
        if (m_slots[i].key == key && keep(m_slots[i].point)) {
          const std::uint32_t id = m_slots[i].id & ~kTwin;
          out.push_back(id);
          if (m_slots[i].id & kTwin)
            out.push_back(id + 1);
        }
    }
}

void PointBuckets::equalTo(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
{
  // With room for rounding at the cells' sides.
  visit(p, 1.01 * tolerance, [&p](const PointEuclidean2D& q) { return q.equals(p); }, out);
}

void PointBuckets::within(const PointEuclidean2D& p, double reach, std::vector<std::uint32_t>& out) const
{
  visit(p, reach, [&p, reach](const PointEuclidean2D& q) {
    return std::fabs(q.x() - p.x()) <= reach && std::fabs(q.y() - p.y()) <= reach;
  }, out);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
