// The check of a Boolean result's loops, slivers left out.
#include "ResultLoops.h"

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>

#include "HandleSupport.h"
#include "ShortSideJoints.h"

namespace QRN {
namespace ShapeKernel {

// Curves are fetched only once the check has refused or thrown, so a passing loop skips the sliver
// tests.
details::LoopCheck details::checkResultLoop(CheckedLoop& loop)
{
  try {
    if (loop.check())
      return LoopCheck::passed;
  } catch (const QRN::EXCEPTION::Exception&) {
    const std::vector<Curve2D> curves = loop.curves();
    if (isSliverLoop(curves) || isTwinRunsLoop(curves) || isArcSliverLoop(curves))
      return LoopCheck::sliver;
    throw;
  }
  const std::vector<Curve2D> curves = loop.curves();
  // Twin runs are not tested here: refused without a throw, they stay refused unless another
  // sliver test matches.
  return isSliverLoop(curves) || isArcSliverLoop(curves) ? LoopCheck::sliver : LoopCheck::refused;
}

std::optional<Shape2D> details::resultShape(CheckedLoop& loop)
{
  switch (checkResultLoop(loop)) {
  case LoopCheck::sliver:
    return std::nullopt;
  case LoopCheck::refused:
    Log::debug("Shape2D creation failed with the following boundary:", loop.curves());
    // This call must not return, or control would fall into the passed case and yield a refused
    // loop's shape.
    throwInvalidGeometry();
  case LoopCheck::passed:
    break;
  }
  return loop.shape();
}

}  // namespace ShapeKernel
}  // namespace QRN
