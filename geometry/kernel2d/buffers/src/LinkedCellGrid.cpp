/*
 * Files boxes by id in a uniform grid and gives back the ids whose boxes come within a margin of a
 * query box. Each cell holds the head and tail of a singly linked chain, and the chains of all
 * cells share one vector, m_links, joined by index so that its growth breaks no chain. Adding goes
 * through link, searching through collectCell. Results are appended to the caller's vector, where
 * an id can come up again from another cell.
 */
#include "LinkedCellGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QRN {
namespace ShapeKernel {
namespace details {

LinkedCellGrid::LinkedCellGrid(const QRNReal2D& lo, const QRNReal2D& hi, std::size_t cells)
  : m_x0(lo.x), m_y0(lo.y), m_shape(gridShape(lo, hi, cells, 1u << 21))
{
  // Sides too small to invert put every box in the first column or row.
  m_inverseWidth = std::isfinite(1.0 / m_shape.cw) ? 1.0 / m_shape.cw : 0.0;
  m_inverseHeight = std::isfinite(1.0 / m_shape.ch) ? 1.0 / m_shape.ch : 0.0;
  const std::size_t count = static_cast<std::size_t>(m_shape.nx) * static_cast<std::size_t>(m_shape.ny);
  m_heads.reset(new std::uint32_t[count]);
  // Bytes of 0xff make every head 0xffffffff, the mark of an empty cell that link and collectCell
  // test as kNone.
  std::memset(m_heads.get(), 0xff, count * sizeof(std::uint32_t));
  // Read only where a cell's head is set, so left unfilled.
  m_tails.reset(new std::uint32_t[count]);
}

// A box gets one link in each cell it touches, each with the whole box: two columns by three rows
// make six links.
void LinkedCellGrid::add(std::uint32_t id, const QRNReal2D& lo, const QRNReal2D& hi)
{
  const int x0 = column(lo.x), x1 = column(hi.x), y1 = row(hi.y);
  for (int cy = row(lo.y); cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      link(static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_shape.nx) + cx, id, lo, hi);
}

void LinkedCellGrid::addPoint(std::uint32_t id, const QRNReal2D& p)
{
  link(static_cast<std::size_t>(row(p.y)) * static_cast<std::size_t>(m_shape.nx) + column(p.x), id, p, p);
}

// Appends at the tail, so a chain keeps the order of adding. In an empty grid, ids 4 and 7 put in
// one cell take links 0 and 1: head 0, link 0's next 1, tail 1.
void LinkedCellGrid::link(std::size_t cell, std::uint32_t id, const QRNReal2D& lo, const QRNReal2D& hi)
{
  const std::uint32_t k = static_cast<std::uint32_t>(m_links.size());
  m_links.push_back({id, kNone, lo, hi});
  std::uint32_t& head = m_heads[cell];
  (head == kNone ? head : m_links[m_tails[cell]].next) = k;
  m_tails[cell] = k;
}

void LinkedCellGrid::collectCell(std::size_t cell, const QRNReal2D& lo, const QRNReal2D& hi, double margin,
                                 std::vector<std::uint32_t>& out) const
{
  const double m = margin;
  // A cell's chain runs in the order of its links, so the searches get runs
  // already in order; an id just given again (the next side of the same
  // polyline) is left out, as the searches drop repeats anyway.
  for (std::uint32_t k = m_heads[cell]; k != kNone; k = m_links[k].next) {
    const Link& l = m_links[k];
    // Bounds are inclusive: with margin 1, a box ending at x = 2 still meets a query starting at x
    // = 3.
    if (lo.x <= l.hi.x + m && l.lo.x <= hi.x + m && lo.y <= l.hi.y + m && l.lo.y <= hi.y + m &&
        (out.empty() || out.back() != l.id))
      out.push_back(l.id);
  }
}

void LinkedCellGrid::collect(const QRNReal2D& lo, const QRNReal2D& hi, double margin,
                             std::vector<std::uint32_t>& out) const
{
  const double m = margin;
  // The margin widens the range of cells too, or near boxes filed only in neighbouring cells would
  // be missed.
  const int x0 = column(lo.x - m), x1 = column(hi.x + m), y1 = row(hi.y + m);
  for (int cy = row(lo.y - m); cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      collectCell(static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_shape.nx) + cx, lo, hi, margin, out);
}

// Compared exactly, since collectWith uses one cell number to index both grids' heads.
bool LinkedCellGrid::sameCells(const LinkedCellGrid& other) const
{
  return m_x0 == other.m_x0 && m_y0 == other.m_y0 && m_inverseWidth == other.m_inverseWidth &&
         m_inverseHeight == other.m_inverseHeight && m_shape.nx == other.m_shape.nx && m_shape.ny == other.m_shape.ny;
}

void LinkedCellGrid::collectWith(const LinkedCellGrid& other, const QRNReal2D& lo, const QRNReal2D& hi, double margin,
                                 std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& otherOut) const
{
  if (!sameCells(other)) {
    collect(lo, hi, margin, out);
    other.collect(lo, hi, margin, otherOut);
    return;
  }
  // One walk serves both grids, and each output gets the ids in the order its own collect would
  // give.
  const double m = margin;
  const int x0 = column(lo.x - m), x1 = column(hi.x + m), y1 = row(hi.y + m);
  for (int cy = row(lo.y - m); cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_shape.nx) + cx;
      collectCell(cell, lo, hi, margin, out);
      other.collectCell(cell, lo, hi, margin, otherOut);
    }
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
