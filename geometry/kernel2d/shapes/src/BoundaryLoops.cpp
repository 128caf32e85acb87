// getBoundaryLoops: the loops of any shape, component by component, outer loop then holes.
#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/MultiShape2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

std::vector<BoundaryComponent2D> getBoundaryLoops(const IShape2D& shape)
{
  std::vector<BoundaryComponent2D> result;
  // A simple shape is its multi-shape's one component, without holes: its loop
  // is read without making that multi-shape.
  if (const auto* simple = dynamic_cast<const SimpleShape2D*>(&shape)) {
    const Shape2D outer = simple->getFirstExternalShape();
    if (outer.isValid())
      result.push_back({outer.getBoundary(), {}});
    return result;
  }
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
