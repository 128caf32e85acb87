#pragma once
// Plane points in buckets of a few tolerances, for the questions "which of
// these points equal this one" (the kernel's point equality) without comparing
// every pair: each point sits in one cell, and its equals lie in the 3 x 3
// cells about it.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEuclidean2D.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

class SHAPEKERNEL_EXPORT PointBuckets
{
public:
  PointBuckets();

  void add(std::uint32_t id, const PointEuclidean2D& p);
  // The ids added with a point equal to p, in no particular order; an id added
  // twice comes twice. Ids are never removed: the caller skips those it dropped.
  void equalTo(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const;

private:
  struct Entry
  {
    std::uint32_t id;
    PointEuclidean2D point;
  };
  std::int64_t cellOf(double v) const;
  static std::uint64_t key(std::int64_t cx, std::int64_t cy);

  double m_cell;
  std::unordered_map<std::uint64_t, std::vector<Entry>> m_cells;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
