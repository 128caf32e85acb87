#pragma once
// Sets of shapes with holes. Only the handle's name is here yet: the shapes'
// conversions to it throw NotImplemented until the multi shapes are built.

#include <ShapeKernel/ShapeKernelExport.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MultiShape2D
{
};

}  // namespace ShapeKernel
}  // namespace QRN
