#include "BufferCurveBodies.h"

namespace QRN {
namespace ShapeKernel {

SK_DEFINE_BUFFER_CURVE(Euclidean)

}  // namespace ShapeKernel
}  // namespace QRN
