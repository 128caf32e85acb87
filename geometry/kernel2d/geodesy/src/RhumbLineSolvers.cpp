// Rhumb lines: intersection with a rhumb line or a geodesic, foot of a point,
// fixed-angle points; the line solver run over the rhumb-line problems.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "LineSolver.h"

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

// Copies the solver's outcome into the separate reference parameters of the public functions. A is
// the first line handed to the solver and B the second, so callers must pass their outputs in that
// same order.
void rhumbSolverOutputs(const lineSolver::IntersectionOutcome& out, LLPoint& x, double& azimuthToA,
                        double& distanceFromA, double& azimuthToB, double& distanceFromB)
{
  x = out.x;
  azimuthToA = out.azimuthToA;
  distanceFromA = out.distanceFromA;
  azimuthToB = out.azimuthToB;
  distanceFromB = out.distanceFromB;
}

}  // namespace

// Returns false when the solver reports no intersection, and then leaves all five outputs as the
// caller had them. They are written together, only after success.
bool RhumbLineIntersectionPoint(LLPoint a, double azimuthA, LLPoint b, double azimuthB, LLPoint& x,
                                double& azimuthToA, double& distanceFromA, double& azimuthToB,
                                double& distanceFromB)
{
  lineSolver::IntersectionOutcome out;
  if (!lineSolver::linesIntersectionPoint<lineSolver::RhumbKind>(a, azimuthA, b, azimuthB, out))
    return false;
  rhumbSolverOutputs(out, x, azimuthToA, distanceFromA, azimuthToB, distanceFromB);
  return true;
}

// Finds where a rhumb line meets a geodesic. The rhumb line goes in as the first line and the
// geodesic as the second, so the A half of the outcome describes the rhumb line and the B half the
// geodesic. Swapping the starts without swapping the kinds and the outputs would mix the two up.
bool RhumbLineGeodesicIntersectionPoint(LLPoint rhumbStart, double rhumbAzimuth, LLPoint geodesicStart,
                                        double geodesicAzimuth, LLPoint& x, double& azimuthToRhumbStart,
                                        double& distanceAlongRhumb, double& azimuthToGeodesicStart,
                                        double& distanceAlongGeodesic)
{
  lineSolver::IntersectionOutcome out;
  if (!lineSolver::lineIntersectionSearch<lineSolver::RhumbKind, lineSolver::GeodesicKind,
                                          lineSolver::MixedStartKind>(rhumbStart, rhumbAzimuth, geodesicStart,
                                                                      geodesicAzimuth, out))
    return false;
  rhumbSolverOutputs(out, x, azimuthToRhumbStart, distanceAlongRhumb, azimuthToGeodesicStart,
                     distanceAlongGeodesic);
  return true;
}

// The foot, azimuth and distance references go straight to the shared projection, with no local
// outcome in between as in the intersections above.
bool ProjPointOnRhumbLine(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot, double& azimuthAtQ,
                          double& distance)
{
  return lineSolver::projectPointOnLine<lineSolver::RhumbKind>(p0, azimuth, q, foot, azimuthAtQ, distance);
}

// Choosing RhumbKind is the only decision made here; the points come back as the solver returns
// them, in its order.
std::vector<LLPoint> PointsToRhumbLineAtFixedAngle(const LLPoint& lineStart, double lineAzimuth,
                                                   const LLPoint& point, double angle)
{
  return lineSolver::pointsToLineAtFixedAngle<lineSolver::RhumbKind>(lineStart, lineAzimuth, point, angle);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
