#include "BufferCurveBodies.h"

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_BUFFER_CURVE(Ellipsoidic)

}  // namespace ShapeKernel
}  // namespace QRN
