// The segment locus adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindSources.h"

#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(SegLocus)

#define C(x) x
#define SK_DEFINE_SegLocus_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(SegLocus, R, name, concrete, params, args)
SK_KIND_OPS_SegLocus(SK_DEFINE_SegLocus_HANDLE_OP, SK_DEFINE_SegLocus_HANDLE_OP)
#undef SK_DEFINE_SegLocus_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
