#pragma once
// The meridian and isometric-latitude helpers of the rhumb-line problems, for the
// kernel's own sources and its tests.

#include <ShapeKernel/ShapeKernelExport.h>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

// Meridian arc from the equator to `latitude` (rad), metres, negative in the south;
// series in the squared eccentricity to the e^10 terms. OutofRange beyond a pole.
SHAPEKERNEL_EXPORT double meridianArcLength(double latitude);

// The latitude whose meridian arc is `arc` (m), by secant steps from `startLatitude`.
// ConvergenceError when 100 steps leave it further than tol from the arc.
SHAPEKERNEL_EXPORT double latitudeFromMeridianArc(double startLatitude, double arc);

// ln(tan(pi/4 + phi/2) ((1 - e sin phi) / (1 + e sin phi))^(e/2)).
SHAPEKERNEL_EXPORT double isometricLatitude(double latitude);

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
