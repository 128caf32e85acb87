// The buffer pipeline is not built yet: its entry points throw NotImplemented.
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Shape2D.h>

#include "BufferHooks.h"
#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

// Neither argument is read, so even an empty chain throws.
Shape2D bufferizeToShape(const std::vector<Curve2D>&, double)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"bufferizeToShape"));
}

std::vector<Curve2D> bufferizeCurveChain(const std::vector<Curve2D>&, double)
{
  // No return follows, so the helper must not come back: running off the end of a non-void
  // function is undefined.
  details::throwNotImplemented(L"ShapeKernel", L"bufferizeCurveChain");
}

namespace details {

// Distinct from the template steps::explodePolyLines, which chainOutline and offsetLine call.
std::vector<Curve2D> explodePolyLines(const std::vector<Curve2D>&)
{
  throwNotImplemented(L"ShapeKernel", L"explodePolyLines");
}

// The list is taken by reference but left untouched when this throws.
void simplifyCurvesForBuffer(std::vector<Curve2D>&, double)
{
  throwNotImplemented(L"ShapeKernel", L"simplifyCurvesForBuffer");
}

std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>&)
{
  throwNotImplemented(L"ShapeKernel", L"simplifyBoundary");
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
