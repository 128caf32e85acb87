#pragma once
// The regions of equal coverage of several shapes: each region with the indices
// of the shapes covering it, and their text file (the exchange format with a
// "contained" line and a "$" line after every object).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QRN {
namespace ShapeKernel {

struct SHAPEKERNEL_EXPORT IntersectionRegion
{
  IntersectionRegion() = default;
  // The region of the shape's toMultiShape2D().
  IntersectionRegion(const IShape2D& shape, const std::vector<std::int32_t>& contained);

  bool isContainedInShape(int index) const;
  // Equal regions and the same index set.
  bool operator==(const IntersectionRegion& other) const;
  // The same regions as multisets, in any order.
  static bool compare(const std::vector<IntersectionRegion>& a, const std::vector<IntersectionRegion>& b);
  // GeometricException "Error: file <path> could not be opened".
  static void save(const std::wstring& path, const std::vector<IntersectionRegion>& regions);
  // A bare std::exception for a file that cannot be opened; std::out_of_range
  // for a "contained" line without its object.
  static std::vector<IntersectionRegion> load(const std::wstring& path);

  MultiShape2D region;
  std::vector<std::int32_t> contained;
};

// One region per distinct non-empty set of covering shapes, in the order of the
// arrangement's first piece bounding it; keys ascending.
SHAPEKERNEL_EXPORT std::vector<IntersectionRegion> getIntersectionRegions(const IShape2DList& shapes);
SHAPEKERNEL_EXPORT std::vector<IntersectionRegion> getIntersectionRegions(const IShape2D& a, const IShape2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
