#pragma once
// A uniform grid over a plane shape's box, each cell listing the curve boxes
// that overlap it: the boxes near a point without visiting every box.

#include <ShapeKernel/Box2D.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The columns and rows of a grid of about `cells` cells (at most `most`) over
// the extent (lo, hi), as near square as its sides allow, and the cells' sides.
struct GridShape
{
  int nx = 1, ny = 1;
  double cw = 1.0, ch = 1.0;
};
GridShape gridShape(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells, std::size_t most);
// The cell of v along one axis of n cells of the side from the origin, the
// nearest one for a value outside.
inline int gridCell(double v, double origin, double side, int n)
{
  // The floor of q: below 0 exactly where q is, at least n - 1 exactly where q
  // is, and between them q's truncation (no call to floor).
  const double q = (v - origin) / side;
  return q < 0.0 ? 0 : q >= n - 1 ? n - 1 : static_cast<int>(q);
}

class BoxGrid
{
public:
  // Plane boxes inside the plane extent; about one box a cell.
  BoxGrid(const std::vector<Box2D>& boxes, const Box2D& extent);
  // An empty grid over the extent (lo, hi) of about `cells` cells, as near square
  // as its sides allow, filled by add. Boxes outside the extent land in the
  // border cells.
  BoxGrid(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells);

  void add(std::uint32_t index, const QRNReal2D& lo, const QRNReal2D& hi);
  // Appends the indices of every cell the box meets, some more than once.
  void collect(const QRNReal2D& lo, const QRNReal2D& hi, std::vector<std::uint32_t>& out) const;

  std::size_t size() const { return m_count; }
  std::size_t cellCount() const { return m_cells.size(); }
  // The cell of (x, y), the nearest one for a point outside. Inline: the
  // side walks ask them for every piece.
  int column(double x) const { return gridCell(x, m_x0, m_cw, m_nx); }
  int row(double y) const { return gridCell(y, m_y0, m_ch, m_ny); }
  // Rings of cells about a cell, ring 0 the cell itself: a lower bound on the
  // distance from a point in (or outside, nearest to) that cell to any cell of
  // ring r, and the largest ring there is.
  double ringBound(int r) const;
  int lastRing() const { return m_nx > m_ny ? m_nx : m_ny; }
  // f(indices of one cell) for every cell of ring r about (cx, cy).
  template <class F>
  void forRing(int cx, int cy, int r, const F& f) const
  {
    for (int y = cy - r; y <= cy + r; ++y) {
      if (y < 0 || y >= m_ny)
        continue;
      const bool edgeRow = y == cy - r || y == cy + r;
      for (int x = cx - r; x <= cx + r; x += (edgeRow || r == 0) ? 1 : 2 * r) {
        if (x >= 0 && x < m_nx)
          f(m_cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(x)]);
      }
    }
  }

  // Indices, ascending and once each, of every box meeting the strip of half
  // width m about the whole line through (x, y) along the unit (dx, dy), and
  // perhaps of some more nearby.
  void collectAlongLine(double x, double y, double dx, double dy, double m, std::vector<std::uint32_t>& out) const;

private:
  std::size_t m_count = 0;
  double m_x0 = 0.0, m_y0 = 0.0, m_x1 = 0.0, m_y1 = 0.0, m_cw = 1.0, m_ch = 1.0;
  int m_nx = 1, m_ny = 1;
  std::vector<std::vector<std::uint32_t>> m_cells;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
