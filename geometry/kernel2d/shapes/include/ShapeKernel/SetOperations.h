#pragma once
// Union, intersection and difference of any shapes, keeping holes and separate
// components in one multi-shape; an empty result is an empty multi-shape.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Shape2D.h>

namespace QRN {
namespace ShapeKernel {

SHAPEKERNEL_EXPORT MultiShape2D makeUnion(const IShape2DList& shapes);
SHAPEKERNEL_EXPORT MultiShape2D makeUnion(const IShape2D& a, const IShape2D& b);
SHAPEKERNEL_EXPORT MultiShape2D makeIntersection(const IShape2DList& shapes);
SHAPEKERNEL_EXPORT MultiShape2D makeIntersection(const IShape2D& a, const IShape2D& b);
SHAPEKERNEL_EXPORT MultiShape2D makeDifference(const IShape2D& a, const IShape2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
