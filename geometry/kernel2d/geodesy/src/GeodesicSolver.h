#pragma once
// The engine's one GeographicLib solver, for the kernel's own sources.

#include <GeographicLib/Geodesic.hpp>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

// The solver of the last SetEllipsoidParameters (WGS84 from load).
const GeographicLib::Geodesic& geodesicSolver();

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
