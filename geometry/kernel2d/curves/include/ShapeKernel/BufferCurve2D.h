#pragma once
// The buffer curve value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_BufferCurve2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BufferCurve2D : public details::CurveKindHandle<Interface_BufferCurve2D, BufferCurveEuclidean2D, BufferCurveEllipsoidic2D>
{
public:
  // The kind's null object.
  BufferCurve2D();
  // A new adapter holding a copy.
  BufferCurve2D(const BufferCurveEuclidean2D& c);
  BufferCurve2D(const BufferCurveEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit BufferCurve2D(std::shared_ptr<const Interface_BufferCurve2D> implementation);

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_BufferCurve(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

// The buffer zone at distance r around a chain of curves: the outline of
// bufferizeCurveChain made a shape by makeEasilySatisfiedShape; the empty shape
// where a region is shrunk away, GeometricException for an empty chain.
SHAPEKERNEL_EXPORT Shape2D bufferizeToShape(const std::vector<Curve2D>& curves, double r);
// The zone at distance r around a closed chain that crosses itself nowhere: its
// region grown by |r|, from the offsets on the loop's outer side alone. A loop has
// no ends to cap; the loop there and back would put two half circles at its first
// vertex, and from a convex corner there the trace could leave the outer side
// along one of them, so that the zone depended on where the loop starts.
SHAPEKERNEL_EXPORT Shape2D bufferizeLoopToShape(const std::vector<Curve2D>& loop, double r);
// Whether the chain closes into a loop that crosses itself nowhere (the shape
// boundary's check).
SHAPEKERNEL_EXPORT bool isSimpleLoop(const std::vector<Curve2D>& chain);
// The zone at distance r around one curve: of a closed curve that crosses itself
// nowhere, bufferizeLoopToShape; of any other (an open curve, one crossing itself,
// whose offsets on one side are not its zone, or r = 0), the chain of the curve
// and the curve reversed, so that its ends get their joins.
SHAPEKERNEL_EXPORT Shape2D bufferizeCurveToShape(const Curve2D& curve, const Curve2D& reversed, double r);
// The traced outer boundary of the chain's buffer zone at a signed distance (flat
// caps on an open chain); empty for an empty chain and where a closed chain's
// region is shrunk away, InvalidGeometry for a distance or a coordinate that is
// not finite.
SHAPEKERNEL_EXPORT std::vector<Curve2D> bufferizeCurveChain(const std::vector<Curve2D>& chain, double distance);

}  // namespace ShapeKernel
}  // namespace QRN
