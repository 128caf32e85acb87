#include "BoxGrid.h"

#include <ShapeKernel/BoxEuclidean2D.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

BoxGrid::BoxGrid(const std::vector<Box2D>& boxes, const Box2D& extent) : m_count(boxes.size())
{
  const BoxEuclidean2D& e = extent.toEuclidean();
  const QRNReal2D lo = e.minCoord().coord(), hi = e.maxCoord().coord();
  m_x0 = lo.x;
  m_y0 = lo.y;
  m_x1 = hi.x;
  m_y1 = hi.y;
  const int side = std::max(1, std::min(512, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes.size()))))));
  m_nx = side;
  m_ny = side;
  m_cw = (m_x1 - m_x0) / m_nx;
  m_ch = (m_y1 - m_y0) / m_ny;
  if (!(m_cw > 0.0)) {
    m_cw = 1.0;
    m_nx = 1;
  }
  if (!(m_ch > 0.0)) {
    m_ch = 1.0;
    m_ny = 1;
  }
  m_cells.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const BoxEuclidean2D& b = boxes[i].toEuclidean();
    const QRNReal2D bl = b.minCoord().coord(), bh = b.maxCoord().coord();
    for (int cy = row(bl.y); cy <= row(bh.y); ++cy)
      for (int cx = column(bl.x); cx <= column(bh.x); ++cx)
        m_cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx)].push_back(
          static_cast<std::uint32_t>(i));
  }
}

int BoxGrid::column(double x) const
{
  const double c = std::floor((x - m_x0) / m_cw);
  return c < 0.0 ? 0 : c >= m_nx - 1 ? m_nx - 1 : static_cast<int>(c);
}

int BoxGrid::row(double y) const
{
  const double c = std::floor((y - m_y0) / m_ch);
  return c < 0.0 ? 0 : c >= m_ny - 1 ? m_ny - 1 : static_cast<int>(c);
}

double BoxGrid::ringBound(int r) const
{
  // Two rings short: the cell of a bound may be off by one through rounding.
  return r <= 2 ? 0.0 : (r - 2) * std::min(m_cw, m_ch);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
