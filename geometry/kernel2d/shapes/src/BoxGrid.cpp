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
  const double perSide = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
  const int side = std::max(1, std::min(512, static_cast<int>(perSide)));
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

GridShape gridShape(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells, std::size_t most)
{
  GridShape g;
  const double w = hi.x - lo.x, h = hi.y - lo.y;
  const double n = static_cast<double>(std::max<std::size_t>(1, std::min<std::size_t>(cells, most)));
  if (w > 0.0 && h > 0.0) {
    // Clamped as doubles: the ratio of the sides may overflow.
    g.nx = static_cast<int>(std::max(1.0, std::min({4096.0, n, std::ceil(std::sqrt(n * (w / h)))})));
    g.ny = static_cast<int>(std::max(1.0, std::min(4096.0, std::ceil(n / g.nx))));
  } else {
    // A line of cells along the one side that has a length.
    g.nx = w > 0.0 ? std::min(4096, static_cast<int>(n)) : 1;
    g.ny = h > 0.0 ? std::min(4096, static_cast<int>(n)) : 1;
  }
  g.cw = w > 0.0 ? w / g.nx : 1.0;
  g.ch = h > 0.0 ? h / g.ny : 1.0;
  return g;
}

BoxGrid::BoxGrid(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells)
  : m_x0(lo.x), m_y0(lo.y), m_x1(hi.x), m_y1(hi.y)
{
  const GridShape g = gridShape(lo, hi, cells, 1u << 18);
  m_nx = g.nx;
  m_ny = g.ny;
  m_cw = g.cw;
  m_ch = g.ch;
  m_cells.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny));
}

void BoxGrid::add(std::uint32_t index, const QRNReal2D& lo, const QRNReal2D& hi)
{
  ++m_count;
  // The span once: the lists' growth would make the compiler find it again each cell.
  const int x0 = column(lo.x), x1 = column(hi.x), y0 = row(lo.y), y1 = row(hi.y);
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      std::vector<std::uint32_t>& cell =
        m_cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx)];
      // Room for four at first: the heap's smallest block holds them, where
      // growing from one would move the list twice.
      if (cell.capacity() == 0)
        cell.reserve(4);
      cell.push_back(index);
    }
}

void BoxGrid::collect(const QRNReal2D& lo, const QRNReal2D& hi, std::vector<std::uint32_t>& out) const
{
  const int x0 = column(lo.x), x1 = column(hi.x), y0 = row(lo.y), y1 = row(hi.y);
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      const std::vector<std::uint32_t>& cell =
        m_cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx)];
      out.insert(out.end(), cell.begin(), cell.end());
    }
}

double BoxGrid::ringBound(int r) const
{
  // Two rings short: the cell of a bound may be off by one through rounding.
  return r <= 2 ? 0.0 : (r - 2) * std::min(m_cw, m_ch);
}

void BoxGrid::collectAlongLine(double x, double y, double dx, double dy, double m,
                               std::vector<std::uint32_t>& out) const
{
  out.clear();
  // The stretch of the line inside the extent widened by 2 m (slabs): every
  // point of a box within m of the line lies within 1.5 m of it along the
  // minor axis, beside a point of that stretch.
  double t0 = -HUGE_VAL, t1 = HUGE_VAL;
  const double w = 2.0 * m;
  const double lo[2] = {m_x0 - w, m_y0 - w}, hi[2] = {m_x1 + w, m_y1 + w}, o[2] = {x, y}, d[2] = {dx, dy};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.0) {
      if (o[k] < lo[k] || o[k] > hi[k])
        return;
      continue;
    }
    const double a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
  }
  if (!(t0 <= t1))
    return;
  // Walk the cells of the major axis; in each, the minor cells the strip
  // crosses, widened by a cell both ways against rounding.
  const bool alongX = std::fabs(dx) >= std::fabs(dy);
  const double majorA = alongX ? x + t0 * dx : y + t0 * dy, majorB = alongX ? x + t1 * dx : y + t1 * dy;
  const double majorLo = std::min(majorA, majorB), majorHi = std::max(majorA, majorB);
  const double ratio = alongX ? dy / dx : dx / dy;  // minor per major, |ratio| <= 1
  const double half = 1.5 * m;                     // m across the line is at most m sqrt 2 along the minor axis
  const int n0 = alongX ? m_nx : m_ny, n1 = alongX ? m_ny : m_nx;
  const double start = alongX ? m_x0 : m_y0, side = alongX ? m_cw : m_ch;
  const double origin = alongX ? x : y, minorOrigin = alongX ? y : x;
  const auto majorCell = [&](double v) { return alongX ? column(v) : row(v); };
  const auto minorCell = [&](double v) { return alongX ? row(v) : column(v); };
  const int c0 = std::max(0, majorCell(majorLo) - 1), c1 = std::min(n0 - 1, majorCell(majorHi) + 1);
  for (int c = c0; c <= c1; ++c) {
    const double a = std::max(majorLo, start + (c - 1) * side), b = std::min(majorHi, start + (c + 2) * side);
    if (a > b)
      continue;
    const double ya = minorOrigin + (a - origin) * ratio, yb = minorOrigin + (b - origin) * ratio;
    const int r0 = std::max(0, minorCell(std::min(ya, yb) - half) - 1);
    const int r1 = std::min(n1 - 1, minorCell(std::max(ya, yb) + half) + 1);
    for (int r = r0; r <= r1; ++r) {
      const int cx = alongX ? c : r, cy = alongX ? r : c;
      const std::vector<std::uint32_t>& cell =
        m_cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx)];
      out.insert(out.end(), cell.begin(), cell.end());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
