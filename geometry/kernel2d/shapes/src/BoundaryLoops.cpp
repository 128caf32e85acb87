#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/MultiShape2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

std::vector<BoundaryComponent2D> getBoundaryLoops(const IShape2D& shape)
{
  // Component by component through the multi shape, which is not built yet.
  shape.toMultiShape2D();
  details::throwNotImplemented(L"ShapeKernel", L"getBoundaryLoops");
}

}  // namespace ShapeKernel
}  // namespace QRN
