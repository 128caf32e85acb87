// The rhumb line adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindSources.h"

#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(RhumbLine)

#define C(x) x
#define SK_DEFINE_RhumbLine_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(RhumbLine, R, name, concrete, params, args)
SK_KIND_OPS_RhumbLine(SK_DEFINE_RhumbLine_HANDLE_OP, SK_DEFINE_RhumbLine_HANDLE_OP)
#undef SK_DEFINE_RhumbLine_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
