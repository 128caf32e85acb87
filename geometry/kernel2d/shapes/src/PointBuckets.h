#pragma once
// Plane points in cells of 64 tolerances, for the questions "which of these
// points equal this one" (the kernel's point equality) without comparing every
// pair: each point sits in one cell, found by open addressing in one flat
// table, and an equal point lies in its cell or, for a point within the
// tolerance of a cell's side, in the cell across.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEuclidean2D.h>

#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

class SHAPEKERNEL_EXPORT PointBuckets
{
public:
  PointBuckets();

  // Room for n points without growing (a hint; more may still come).
  void reserve(std::size_t n);
  // Returns the number of p's cell: cells are numbered from 0 as their first
  // point comes.
  std::uint32_t add(std::uint32_t id, const PointEuclidean2D& p);
  // add(i, points[i]) for each point in turn, the cells' numbers into cells;
  // the table's slots fetched ahead of their turn. Two points in a row with
  // the same coordinates take one slot (the answers are the same).
  void addAll(const std::vector<PointEuclidean2D>& points, std::vector<std::uint32_t>& cells);
  // How many points were added to cell c.
  std::uint32_t cellSize(std::uint32_t c) const { return m_cellSizes[c]; }
  // Whether within(p, reach) looks in p's own cell alone (p lies farther than
  // reach from its sides).
  bool withinOwnCell(const PointEuclidean2D& p, double reach) const;
  // The ids added with a point equal to p, in no particular order; an id added
  // twice comes twice. Ids are never removed: the caller skips those it dropped.
  void equalTo(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const;
  // The ids added with a point within `reach` of p in x and in y (a reach
  // below the cell's size): more than the equal ones, for points compared
  // afterwards with points computed apart from those added.
  void within(const PointEuclidean2D& p, double reach, std::vector<std::uint32_t>& out) const;

private:
  // An id with this bit stands for itself and the next id, added at once
  // with the same point.
  static constexpr std::uint32_t kTwin = 1u << 31;

  struct Slot
  {
    std::uint64_t key;
    std::uint32_t id;
    // The cell's number plus one; 0 for an empty slot.
    std::uint32_t cell;
    PointEuclidean2D point;
  };
  std::int64_t cellOf(double v) const;
  static std::uint64_t keyOf(std::int64_t cx, std::int64_t cy);
  static std::uint64_t mix(std::uint64_t key);
  void grow();
  // The slot taken goes into *slot when given.
  std::uint32_t insert(std::uint32_t id, const PointEuclidean2D& p, std::uint64_t key, std::size_t* slot = nullptr);
  template <class Keep>
  void visit(const PointEuclidean2D& p, double reach, const Keep& keep, std::vector<std::uint32_t>& out) const;

  double m_cell;
  std::vector<Slot> m_slots;
  std::size_t m_used = 0;
  std::vector<std::uint32_t> m_cellSizes;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
