// The moving spiral adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindSources.h"

#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_KIND_SOURCES(MovingSpiral)

#define C(x) x
#define SK_DEFINE_MovingSpiral_HANDLE_OP(R, name, concrete, params, args) \
  SK_DEFINE_HANDLE_OP_OF(MovingSpiral, R, name, concrete, params, args)
SK_KIND_OPS_MovingSpiral(SK_DEFINE_MovingSpiral_HANDLE_OP, SK_DEFINE_MovingSpiral_HANDLE_OP)
#undef SK_DEFINE_MovingSpiral_HANDLE_OP
#undef C

MovingSpiral2D makeExtendedMovingSpiral(const MovingSpiral2D& spiral)
{
  return spiral.extend();
}
PolyLine2D getApproximation(const MovingSpiral2D& spiral)
{
  return spiral.approximation();
}

}  // namespace ShapeKernel
}  // namespace QRN
