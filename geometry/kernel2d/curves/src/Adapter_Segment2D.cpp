// The segment adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "CurveSupport.h"
#include "KindSources.h"

#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(Segment)

#define C(x) x
#define SK_DEFINE_Segment_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(Segment, R, name, concrete, params, args)
SK_KIND_OPS_Segment(SK_DEFINE_Segment_HANDLE_OP, SK_DEFINE_Segment_HANDLE_OP)
#undef SK_DEFINE_Segment_HANDLE_OP
#undef C

namespace details {

std::vector<Curve2D> segmentCurves(const std::vector<SegmentEuclidean2D>& segments)
{
  // Each handle owns the block through an aliasing pointer to its own adapter.
  const auto block = std::make_shared<std::vector<Adapter_Segment2D<Euclidean>>>();
  block->reserve(segments.size());
  for (const SegmentEuclidean2D& s : segments)
    block->emplace_back(s);
  std::vector<Curve2D> curves;
  curves.reserve(segments.size());
  for (const Adapter_Segment2D<Euclidean>& adapter : *block)
    curves.emplace_back(std::shared_ptr<const Interface_Curve2D>(block, &adapter));
  return curves;
}

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
