#pragma once
// A uniform grid over the piece graph's box, filled record by record: every cell
// is a chain of links in one shared pool, so that a grid of many cells, most of
// them empty along a ring, costs one array and no list a cell to make and free.

#include "BoxGrid.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

class LinkedCellGrid
{
public:
  // About `cells` cells over the extent (lo, hi), as near square as its sides
  // allow; boxes outside the extent land in the border cells.
  LinkedCellGrid(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells);

  // Room for n links (a box a cell it meets) before the list moves.
  void reserve(std::size_t n) { m_links.reserve(n); }
  // The record's box (lo, hi) in every cell it meets.
  void add(std::uint32_t id, const QRNReal2D& lo, const QRNReal2D& hi);
  // add of the point's box: its one cell found once.
  void addPoint(std::uint32_t id, const QRNReal2D& p);
  // Appends the ids of the boxes of the cells the box (lo, hi) widened by the
  // margin meets that come within the margin of it, some more than once (never
  // twice in a row): a run a cell, each ascending when the ids were added in
  // ascending order. A cell
  // holds every box that meets it; the box kept with each id spares the
  // searches the records of the cell that lie farther (the far sides of a
  // polyline whose other sides come near).
  void collect(const QRNReal2D& lo, const QRNReal2D& hi, double margin, std::vector<std::uint32_t>& out) const;
  // collect of this grid into out and of the other into otherOut, each the
  // same as its own, the cells found once where both grids have the same cells.
  void collectWith(const LinkedCellGrid& other, const QRNReal2D& lo, const QRNReal2D& hi, double margin,
                   std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& otherOut) const;

private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  static_assert(kNone == ~std::uint32_t(0), "the heads are filled with bytes of all ones");
  struct Link
  {
    std::uint32_t id;
    std::uint32_t next;
    QRNReal2D lo, hi;
  };
  // Scaled by the cells' inverse sides rather than divided: a lookup made of four
  // divisions waited on them. Filling and searching share the one scaling, which
  // keeps the cells' order, so a box meets the cells of every box it overlaps.
  int column(double x) const { return gridCell((x - m_x0) * m_inverseWidth, 0.0, 1.0, m_shape.nx); }
  int row(double y) const { return gridCell((y - m_y0) * m_inverseHeight, 0.0, 1.0, m_shape.ny); }
  bool sameCells(const LinkedCellGrid& other) const;
  // The box (lo, hi) of the record linked last in the cell.
  void link(std::size_t cell, std::uint32_t id, const QRNReal2D& lo, const QRNReal2D& hi);
  // The ids of the cell's boxes within the margin of (lo, hi), as collect gives them.
  void collectCell(std::size_t cell, const QRNReal2D& lo, const QRNReal2D& hi, double margin,
                   std::vector<std::uint32_t>& out) const;

  double m_x0 = 0.0, m_y0 = 0.0;
  double m_inverseWidth = 1.0, m_inverseHeight = 1.0;
  GridShape m_shape;
  // A cell's first link, kNone when empty: set byte by byte, as every byte of
  // kNone is all ones (a large grid's fill an item at a time cost as much as
  // the searches).
  std::unique_ptr<std::uint32_t[]> m_heads;
  std::unique_ptr<std::uint32_t[]> m_tails;  // its last, where the next one is linked
  std::vector<Link> m_links;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
