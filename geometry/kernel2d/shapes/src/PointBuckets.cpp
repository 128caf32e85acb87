#include "PointBuckets.h"

#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Four tolerances: an equal point lies within one of the 3 x 3 cells.
PointBuckets::PointBuckets() : m_cell(4.0 * tolerance) {}

std::int64_t PointBuckets::cellOf(double v) const
{
  const double c = std::floor(v / m_cell);
  // Far coordinates share the outermost cells; equality still decides.
  return static_cast<std::int64_t>(std::max(-4e18, std::min(4e18, c)));
}

std::uint64_t PointBuckets::key(std::int64_t cx, std::int64_t cy)
{
  const std::uint64_t x = static_cast<std::uint64_t>(cx), y = static_cast<std::uint64_t>(cy);
  return x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
}

void PointBuckets::add(std::uint32_t id, const PointEuclidean2D& p)
{
  m_cells[key(cellOf(p.x()), cellOf(p.y()))].push_back({id, p});
}

void PointBuckets::equalTo(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
{
  const std::int64_t cx = cellOf(p.x()), cy = cellOf(p.y());
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      const auto it = m_cells.find(key(cx + dx, cy + dy));
      if (it == m_cells.end())
        continue;
      for (const Entry& e : it->second)
        if (e.point.equals(p))
          out.push_back(e.id);
    }
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
