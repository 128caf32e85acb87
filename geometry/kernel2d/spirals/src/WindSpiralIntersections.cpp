// Wind-spiral intersections: crossings of the spiral's approximation with the
// other curve, each refined along the other curve until the signed residual on
// the spiral vanishes; and the superposition test of two wind spirals.

#include <ShapeKernel/EllipsoidicSpirals.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelFunctions.h>

#include "SpiralSupport.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

namespace support = spiralSupport;

// Finds a zero of the signed residual on W while moving along the other curve. pointAt turns the
// parameter s into a point of that curve, so s and epsilon share its unit: the callers pass tol
// where s is a length and tol3 where it is an angle. X receives the refined point.
template <class PointAt>
bool windRefine(double s, double epsilon, const PointAt& pointAt, const WindSpiral& W, LLPoint& X)
{
  // The residual is the push length expected at p's turn angle minus p's distance from the
  // base-circle point. With a windEffectRatio of 100 and a turn of 2 the push is 200, so a point
  // 190 away gives +10 and one 210 away gives -10; the change of sign brackets the spiral.
  // Evaluating it can throw, for instance when p lies within tol of W's centre.
  return support::refineAlongCurve(
    s, epsilon, pointAt, [&](const LLPoint& p) { return windSpiralResidual(p, W); }, X);
}


}  // namespace

bool windSpiralRefineOnGeodesic(const LLPoint& F, double phi, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol, [&](double x) { return support::walk(F, x, phi); }, W, X);
}

// The radius stays fixed and the azimuth at C varies, so s is an angle in radians and not a length
// along the circle.
bool windSpiralRefineOnCircle(const LLPoint& C, double rc, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol3, [&](double a) { return support::walk(C, rc, a); }, W, X);
}

bool windSpiralRefineOnGeoLocus(const GeoLocus& G, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol, [&](double x) { return evaluateAtLength(G, x); }, W, X);
}

bool windSpiralRefineOnArcLocus(const ArcLocus& L, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol3, [&](double a) { return evaluateAtAngle(L, a); }, W, X);
}

// The two spirals have different roles: V is walked by its turn angle s and W supplies the
// residual. Swapping them would give s a different meaning.
bool windSpiralRefineOnWindSpiral(const WindSpiral& V, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol3, [&](double a) { return windSpiralPointAt(V, a); }, W, X);
}

bool windSpiralRefineOnRhumbLine(const LLPoint& F, double phi, double s, const WindSpiral& W, LLPoint& X)
{
  return windRefine(
    s, engineEllipsoid.tol, [&](double x) { return support::RhumbLine::along(F, x, phi); }, W, X);
}

std::vector<LLPoint> windSpiralIntersectGeodesic(const LLPoint& P, double az, const WindSpiral& W)
{
  // The callback receives its own start point F and azimuth phi, and s counts from F. Using P and
  // az inside the lambda would shift every refined point.
  return support::intersectAlongLine<support::GeodesicLine>(
    P, az, W.center, W.approximation,
    [&](const LLPoint& F, double phi, double s, LLPoint& X) { return windSpiralRefineOnGeodesic(F, phi, s, W, X); });
}

// The seeds come from the geodesic leaving the foot in the rhumb line's direction
// there; they are refined as distances along the rhumb line.
std::vector<LLPoint> windSpiralIntersectRhumbLine(const LLPoint& P, double az, const WindSpiral& W)
{
  return support::intersectAlongLine<support::RhumbLine>(
    P, az, W.center, W.approximation,
    [&](const LLPoint& F, double phi, double s, LLPoint& X) { return windSpiralRefineOnRhumbLine(F, phi, s, W, X); });
}

std::vector<LLPoint> windSpiralIntersectArc(const WindSpiral& W, const LLPoint& C, double rc)
{
  return support::refinedPoints(support::circleSeeds(W.approximation, C, rc),
                                [&](double s, LLPoint& X) { return windSpiralRefineOnCircle(C, rc, s, W, X); });
}

std::vector<LLPoint> windSpiralIntersectSegLocus(const WindSpiral& W, const GeoLocus& G)
{
  return support::refinedPoints(support::geoLocusSeeds(W.approximation, G),
                                [&](double s, LLPoint& X) { return windSpiralRefineOnGeoLocus(G, s, W, X); });
}

std::vector<LLPoint> windSpiralIntersectArcLocus(const WindSpiral& W, const ArcLocus& L)
{
  return support::refinedPoints(support::arcLocusSeeds(W.approximation, L),
                                [&](double s, LLPoint& X) { return windSpiralRefineOnArcLocus(L, s, W, X); });
}

std::vector<LLPoint> windSpiralIntersectWindSpiral(const WindSpiral& W1, const WindSpiral& W2)
{
  // Crossings of the two approximations are turned into turn angles on W1, because the refinement
  // below walks W1 and measures against W2. Angles taken on W2 would be wrong start values. A
  // crossing that the approximations miss gets no seed.
  const std::vector<double> seeds =
    support::crossingSeeds(intersectNoEx(Curve2D(W1.approximation), Curve2D(W2.approximation)),
                           [&](const LLPoint& p) { return windSpiralAngleOfPoint(W1, p); });
  return support::refinedPoints(seeds,
                                [&](double s, LLPoint& X) { return windSpiralRefineOnWindSpiral(W1, s, W2, X); });
}

bool windSpiralsSuperpose(const WindSpiral& W1, const WindSpiral& W2)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double tol = ep.tol;
  const double R1 = W1.radius;
  // A spiral may turn either way, so theta0 can be the larger angle; the overlap test needs
  // ordered ranges.
  const double min1 = std::fmin(W1.theta0, W1.theta1), max1 = std::fmax(W1.theta0, W1.theta1);
  const double min2 = std::fmin(W2.theta0, W2.theta1), max2 = std::fmax(W2.theta0, W2.theta1);
  // Angles multiplied by R1 become arc lengths on the base circle and can be compared with tol.
  // The last two conditions ask for turn ranges that overlap by at least tol: with R1 = 1000, [0,
  // 2] and [1, 3] give -3000 and -1000 and pass, while [0, 1] and [1, 2] give 0 in the second and
  // fail, so spirals that merely touch end to end do not superpose. centerDir is compared after
  // wrapping, so directions on either side of the zero azimuth still match.
  return support::distance(W1.center, W2.center) < tol && std::fabs(R1 - W2.radius) <= tol &&
         std::fabs(W1.windEffectRatio - W2.windEffectRatio) <= tol &&
         std::fabs(W1.delayAngle - W2.delayAngle) <= ep.tol3 &&
         R1 * std::fabs(wrapToPi(W1.centerDir - W2.centerDir)) <= tol && R1 * (min1 - max2) <= -tol &&
         R1 * (min2 - max1) <= -tol;
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
