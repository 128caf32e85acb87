#pragma once
// The choice the loop reconstruction makes where several curves meet the end of
// its chain.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct LoopCandidate
{
  Curve2D curve;
  bool forward;
};

// The candidate the chain goes on with: the rightmost turn at the chain's end
// (outer loops), or the leftmost.
SHAPEKERNEL_EXPORT LoopCandidate chooseNextLoopCurve(const std::vector<LoopCandidate>& candidates,
                                                     const std::vector<Curve2D>& chain, double tol, bool leftmost);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
