#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/MultiShape2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

std::vector<BoundaryComponent2D> getBoundaryLoops(const IShape2D& shape)
{
  std::vector<BoundaryComponent2D> result;
  for (const ComplexShape2D& component : shape.toMultiShape2D().getComponents()) {
    BoundaryComponent2D loops;
    loops.external = component.getExternalBoundary().getBoundary();
    for (const Shape2D& hole : component.getInternalBoundaries())
      loops.internals.push_back(hole.getBoundary());
    result.push_back(std::move(loops));
  }
  return result;
}

}  // namespace ShapeKernel
}  // namespace QRN
