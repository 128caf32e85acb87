#include "LinkedCellGrid.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

LinkedCellGrid::LinkedCellGrid(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells) : m_x0(lo.x), m_y0(lo.y)
{
  const double w = hi.x - lo.x, h = hi.y - lo.y;
  const double n = static_cast<double>(std::max<std::size_t>(1, std::min<std::size_t>(cells, 1u << 21)));
  if (w > 0.0 && h > 0.0) {
    // Clamped as doubles: the ratio of the sides may overflow.
    m_nx = static_cast<int>(std::max(1.0, std::min({4096.0, n, std::ceil(std::sqrt(n * (w / h)))})));
    m_ny = static_cast<int>(std::max(1.0, std::min(4096.0, std::ceil(n / m_nx))));
  } else {
    // A line of cells along the one side that has a length.
    m_nx = w > 0.0 ? std::min(4096, static_cast<int>(n)) : 1;
    m_ny = h > 0.0 ? std::min(4096, static_cast<int>(n)) : 1;
  }
  m_cw = w > 0.0 ? w / m_nx : 1.0;
  m_ch = h > 0.0 ? h / m_ny : 1.0;
  m_heads.assign(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny), kNone);
}

void LinkedCellGrid::add(std::uint32_t id, const QRNReal2D& lo, const QRNReal2D& hi)
{
  const int x0 = column(lo.x), x1 = column(hi.x), y1 = row(hi.y);
  for (int cy = row(lo.y); cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      std::uint32_t& head = m_heads[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + cx];
      m_links.push_back({id, head});
      head = static_cast<std::uint32_t>(m_links.size() - 1);
    }
}

void LinkedCellGrid::collect(const QRNReal2D& lo, const QRNReal2D& hi, std::vector<std::uint32_t>& out) const
{
  const int x0 = column(lo.x), x1 = column(hi.x), y1 = row(hi.y);
  for (int cy = row(lo.y); cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      for (std::uint32_t k = m_heads[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + cx]; k != kNone;
           k = m_links[k].next)
        out.push_back(m_links[k].id);
}

int LinkedCellGrid::column(double x) const
{
  const double c = std::floor((x - m_x0) / m_cw);
  return c < 0.0 ? 0 : c >= m_nx - 1 ? m_nx - 1 : static_cast<int>(c);
}

int LinkedCellGrid::row(double y) const
{
  const double c = std::floor((y - m_y0) / m_ch);
  return c < 0.0 ? 0 : c >= m_ny - 1 ? m_ny - 1 : static_cast<int>(c);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
