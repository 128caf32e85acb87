// The polyline adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindSources.h"

#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(PolyLine)

PolyLine2D::PolyLine2D(PolyLineEuclidean2D&& c)
  : CurveKindHandle(std::make_shared<const Adapter_PolyLine2D<Euclidean>>(std::move(c)))
{
}
PolyLine2D::PolyLine2D(PolyLineEllipsoidic2D&& c)
  : CurveKindHandle(std::make_shared<const Adapter_PolyLine2D<Ellipsoidic>>(std::move(c)))
{
}

#define C(x) x
#define SK_DEFINE_PolyLine_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(PolyLine, R, name, concrete, params, args)
SK_KIND_OPS_PolyLine(SK_DEFINE_PolyLine_HANDLE_OP, SK_DEFINE_PolyLine_HANDLE_OP)
#undef SK_DEFINE_PolyLine_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
