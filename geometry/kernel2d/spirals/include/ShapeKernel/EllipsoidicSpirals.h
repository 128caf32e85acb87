#pragma once
// Wind and moving spirals on the ellipsoid, in the geodesy engine's units
// (radians, azimuths clockwise from north, metres). The spiral classes fill a
// record before every call; the engine only reads it and the polylines it points
// to. Intersections run in two stages: the spiral's polyline approximation is
// intersected with the other curve through the kernel's curve handles, and every
// crossing found is refined on the exact spiral until the point lies within
// 0.1 x tol of it (a seed that does not settle in 100 secant steps is dropped).
// So the approximation must show every crossing of the exact curves: where the
// polyline misses the other curve, no point is found.
//
// Reentrant: nothing here keeps state or locks; the records' polylines are read
// only. Only ShapeKernel itself calls these functions.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PolyLine2D.h>

#include <cstdint>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class PolyLineEllipsoidic2D;

namespace EllipsoidicEngine {

// A turn whose centre drifts backwards along its initial direction while its
// radius grows, both by windEffectRatio per radian turned. Turning sense sg: +1
// (clockwise, azimuths increasing) when theta0 > 0, or theta0 == 0 and theta1 >= 0;
// -1 otherwise. A turn angle t stands for the turned amount wrapTo2Pi(sg x t), so
// one turn at most is represented.
struct MovingSpiral
{
  double theta0;  // turn angle at the start, radians
  double theta1;  // turn angle at the end, radians
  LLPoint center;      // centre at turn angle 0
  LLPoint touchPoint;  // the point at turn angle 0
  double centerDir;    // azimuth from center to touchPoint, radians
  double radius;       // at turn angle 0, metres
  double windEffectRatio;  // metres per radian
  std::int32_t extent;     // 0: containment limited to [theta0, theta1]; 1 or 2: not
  const PolyLineEllipsoidic2D* polyline;      // approximation, owned by the class
  const std::vector<double>* polylineAngles;  // turn angle of each vertex of polyline
};

// The path of a turn in wind: the base-circle point Q(t) (radius from center in
// azimuth centerDir + t) pushed windEffectRatio x |t| metres in the direction
// delayAngle off the outward radial there. The kernel's spirals keep
// windEffectRatio = radius x sin|delayAngle| and a delay angle whose sign is
// opposite to that of their turn angles; then the push rays touch the circle of
// radius |radius x sin(delayAngle)| and the tangent is square to the ray.
struct WindSpiral
{
  double theta0;  // turn angle at the start, radians
  double theta1;  // turn angle at the end, radians
  LLPoint center;
  double centerDir;        // azimuth towards the base-circle point of turn angle 0, radians
  double radius;           // of the base circle, metres
  double delayAngle;       // push direction off the outward radial, radians
  double windEffectRatio;  // metres pushed per radian turned
  std::int32_t extent;     // 0: containment limited to [theta0, theta1]; 1 or 2: not
  PolyLine2D approximation;  // ellipsoidic polyline, set only when hasApproximation
  bool hasApproximation;
};

// Moving spirals.

// The point at turn angle t (touchPoint at 0).
SHAPEKERNEL_EXPORT LLPoint movingSpiralPointAt(const MovingSpiral& M, const double& t);
// The azimuth of the direction of travel at t, reversed when the spiral runs
// towards its smaller turn angle (|theta1| < |theta0|). GreaterThanDistMax when
// the point's foot on the initial line cannot be found.
SHAPEKERNEL_EXPORT double movingSpiralTangent(const double& t, const MovingSpiral& M);
// The foot of P, seeded from the polyline's nearest point: azimuth at P towards
// it, distance, and the foot's turn angle sg x wrapTo2Pi(sg x t).
// ConvergenceError when 99 secant steps do not settle; std::out_of_range when
// the angle list is shorter than the polyline.
SHAPEKERNEL_EXPORT void movingSpiralProjectPoint(const MovingSpiral& M, const LLPoint& P, LLPoint& foot,
                                                 double& azimuth, double& distance, double& t);
// The search behind movingSpiralProjectPoint, from the turn angle `seed`.
SHAPEKERNEL_EXPORT void movingSpiralRefineProjection(const MovingSpiral& M, const LLPoint& P, LLPoint& foot,
                                                     double& azimuth, double& distance, double& t, double seed);
// The turn angle of P's foot (not a curve parameter).
SHAPEKERNEL_EXPORT double movingSpiralParameterAt(const MovingSpiral& M, const LLPoint& P);
// P within `tolerance` (m) of its foot, and for extent 0 the foot within the turn
// or within the tolerance of an end. A geometric failure answers false; other
// exceptions (an angle list that does not fit, memory) pass through.
SHAPEKERNEL_EXPORT bool movingSpiralContains(const MovingSpiral& M, const LLPoint& P, double tolerance);
// Same centre, radius, drift ratio and initial direction (the azimuths compared
// as a wrapped difference), and turn ranges overlapping by more than tol / R1.
SHAPEKERNEL_EXPORT bool movingSpiralsSuperpose(const MovingSpiral& M1, const MovingSpiral& M2);

// Points of M on the whole geodesic through P in azimuth `az`, each once.
// GreaterThanDistMax when the centre's foot on the geodesic cannot be found.
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectGeodesic(const LLPoint& P, double az,
                                                                     const MovingSpiral& M);
// Points of M on the whole circle (C, rc); this form and the following may give
// a point twice when two crossings of the approximation settle on it.
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectArc(const MovingSpiral& M, const LLPoint& C, double rc);
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectSegLocus(const MovingSpiral& M, const GeoLocus& G);
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectArcLocus(const MovingSpiral& M, const ArcLocus& L);
// The refined points lie on M1.
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectMovingSpiral(const MovingSpiral& M1,
                                                                          const MovingSpiral& M2);
// The refined points lie on W.
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectWindSpiral(const MovingSpiral& M, const WindSpiral& W);
// Points of M on the whole rhumb line through P in azimuth `az`, each once.
SHAPEKERNEL_EXPORT std::vector<LLPoint> movingSpiralIntersectRhumbLine(const LLPoint& P, double az,
                                                                      const MovingSpiral& M);

// Secant searches along another curve, from its parameter s, until its point X
// lies on M (distance to M at most 0.1 x tol). False when that does not happen
// in 100 steps; X holds the last point tried. Failures of the distance pass
// through.
// Along the geodesic from F in azimuth phi; s is the distance from F.
SHAPEKERNEL_EXPORT bool refineOnGeodesic(const LLPoint& F, double phi, double s, const MovingSpiral& M, LLPoint& X);
// Along the circle (C, rc); s is the azimuth at C.
SHAPEKERNEL_EXPORT bool refineOnCircle(const LLPoint& C, double rc, double s, const MovingSpiral& M, LLPoint& X);
// Along the geodesic locus; s is the length along its nominal geodesic.
SHAPEKERNEL_EXPORT bool refineOnGeoLocus(const GeoLocus& G, double s, const MovingSpiral& M, LLPoint& X);
// Along the arc locus; s is the turned angle.
SHAPEKERNEL_EXPORT bool refineOnArcLocus(const ArcLocus& L, double s, const MovingSpiral& M, LLPoint& X);
// Along the moving spiral N; s is its turn angle.
SHAPEKERNEL_EXPORT bool refineOnMovingSpiral(const MovingSpiral& N, double s, const MovingSpiral& M, LLPoint& X);
// Along the wind spiral W; s is its turn angle.
SHAPEKERNEL_EXPORT bool refineOnWindSpiral(const WindSpiral& W, double s, const MovingSpiral& M, LLPoint& X);
// Along the rhumb line from F in azimuth phi; s is the distance from F.
SHAPEKERNEL_EXPORT bool refineOnRhumbLine(const LLPoint& F, double phi, double s, const MovingSpiral& M, LLPoint& X);

// Wind spirals.

// P(t), not reduced to one turn; the base-circle point in azimuth centerDir at 0.
SHAPEKERNEL_EXPORT LLPoint windSpiralPointAt(const WindSpiral& W, const double& t);
// The turn angle whose push ray (or, for a point inside the base circle, the
// ray's backward line) passes through P: within one turn, of the sign opposite
// to the delay angle's away from the start, moved by a full turn near 0 and
// near +-2 pi towards the nearer spiral point. 0 for a point nearer the centre
// than |R sin(delayAngle)|. InvalidGeometry for a point within tol of the
// centre; ConvergenceError when the search does not settle.
SHAPEKERNEL_EXPORT double windSpiralAngleOfPoint(const WindSpiral& W, const LLPoint& P);
// t, or t moved by a full turn when that brings the spiral point nearer to P
// (only near 0 and near +-2 pi).
SHAPEKERNEL_EXPORT double windSpiralUnwrapAngle(const WindSpiral& W, const LLPoint& P, const double& t);
// (t - theta0) / (theta1 - theta0) for P's turn angle t; 0 when theta0 == theta1.
SHAPEKERNEL_EXPORT double windSpiralParameterAt(const LLPoint& P, const WindSpiral& W);
// The tangent azimuth at turn angle t (square to the push ray), not wrapped near
// the start of the turn.
SHAPEKERNEL_EXPORT double windSpiralTangent(const double& t, const WindSpiral& W);
// P strictly within `tolerance` (m) of the spiral point of its turn angle, and
// for extent 0 that point within the turn or within tol of an end. A geometric
// failure answers false; other exceptions pass through.
SHAPEKERNEL_EXPORT bool windSpiralContains(const WindSpiral& W, const LLPoint& P, double tolerance);
// The spiral point of P's turn angle (P itself when the spiral contains it
// within tol, azimuth and distance then 0), the azimuth at P towards it and the
// distance.
SHAPEKERNEL_EXPORT void windSpiralProjectPoint(const WindSpiral& W, const LLPoint& P, LLPoint& foot, double& azimuth,
                                               double& distance);
// k x |t| - dist(Q(t), X) for X's turn angle t: signed along the push ray, zero
// on the spiral.
SHAPEKERNEL_EXPORT double windSpiralResidual(const LLPoint& X, const WindSpiral& W);

// Points of W on the whole geodesic through P in azimuth `az`, each once.
// GreaterThanDistMax when the centre's foot on the geodesic cannot be found.
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectGeodesic(const LLPoint& P, double az, const WindSpiral& W);
// The circle, locus and spiral forms may give a point twice.
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectArc(const WindSpiral& W, const LLPoint& C, double rc);
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectSegLocus(const WindSpiral& W, const GeoLocus& G);
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectArcLocus(const WindSpiral& W, const ArcLocus& L);
// The refined points lie on W1; crossings whose angle on W1 cannot be found are
// skipped.
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectWindSpiral(const WindSpiral& W1, const WindSpiral& W2);
// Same centre, radius, drift ratio, delay angle (within tol3) and initial
// direction (wrapped difference), and turn ranges overlapping by more than tol / R1.
SHAPEKERNEL_EXPORT bool windSpiralsSuperpose(const WindSpiral& W1, const WindSpiral& W2);
// Points of W on the whole rhumb line through P in azimuth `az`, each once.
SHAPEKERNEL_EXPORT std::vector<LLPoint> windSpiralIntersectRhumbLine(const LLPoint& P, double az,
                                                                    const WindSpiral& W);

// The secant searches of the moving spiral, with the signed windSpiralResidual
// against W.
SHAPEKERNEL_EXPORT bool windSpiralRefineOnGeodesic(const LLPoint& F, double phi, double s, const WindSpiral& W,
                                                   LLPoint& X);
SHAPEKERNEL_EXPORT bool windSpiralRefineOnCircle(const LLPoint& C, double rc, double s, const WindSpiral& W,
                                                 LLPoint& X);
SHAPEKERNEL_EXPORT bool windSpiralRefineOnGeoLocus(const GeoLocus& G, double s, const WindSpiral& W, LLPoint& X);
SHAPEKERNEL_EXPORT bool windSpiralRefineOnArcLocus(const ArcLocus& L, double s, const WindSpiral& W, LLPoint& X);
// Along the wind spiral V (its turn angle s), measured against W.
SHAPEKERNEL_EXPORT bool windSpiralRefineOnWindSpiral(const WindSpiral& V, double s, const WindSpiral& W, LLPoint& X);
SHAPEKERNEL_EXPORT bool windSpiralRefineOnRhumbLine(const LLPoint& F, double phi, double s, const WindSpiral& W,
                                                    LLPoint& X);

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
