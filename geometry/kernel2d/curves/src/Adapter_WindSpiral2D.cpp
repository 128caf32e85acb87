// The wind spiral adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindSources.h"

#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(WindSpiral)

#define C(x) x
#define SK_DEFINE_WindSpiral_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(WindSpiral, R, name, concrete, params, args)
SK_KIND_OPS_WindSpiral(SK_DEFINE_WindSpiral_HANDLE_OP, SK_DEFINE_WindSpiral_HANDLE_OP)
#undef SK_DEFINE_WindSpiral_HANDLE_OP
#undef C

WindSpiral2D makeExtendedWindSpiral(const WindSpiral2D& spiral)
{
  return spiral.extend();
}
PolyLine2D getApproximation(const WindSpiral2D& spiral)
{
  return spiral.approximation();
}

}  // namespace ShapeKernel
}  // namespace QRN
