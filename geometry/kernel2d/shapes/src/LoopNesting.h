#pragma once
// Single loops nested into shapes with holes by a containment test given by
// the caller, for callers that already know how their loops nest.

#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Whether shape a holds shape b (indices into the list nested).
using LoopContains = std::function<bool(std::size_t a, std::size_t b)>;

// IShape2D::findConnectedComponents with contains in place of
// Shape2D::contains: the same order of components and holes, the same
// InvalidGeometry for an ambiguous nesting.
std::vector<ComplexShape2D> nestLoops(const std::vector<Shape2D>& shapes, const LoopContains& contains);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
