// Moving spirals: points, tangent, the foot of a point (seeded from the
// polyline, a secant on the turn angle), containment, superposition, and the
// intersections: crossings of the polyline approximation refined on the other
// curve until their point lies on the spiral.

#include <ShapeKernel/EllipsoidicSpirals.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <ShapeKernel/KernelFunctions.h>
#include <ShapeKernel/WholeTurns.h>

#include "SpiralSupport.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

namespace support = spiralSupport;

const double kMovingPi = 3.14159265358979323846;

// Gives the turning sense as 1 or -1. A non-zero theta0 decides alone; otherwise theta1 does, and
// two zeros count as positive. For theta0 = -0.5 and theta1 = 0 the result is -1. The code relies
// on a range that does not cross zero, since one sign has to fit both ends.
double movingSense(const MovingSpiral& M)
{
  if (M.theta0 != 0.0)
    return M.theta0 > 0.0 ? 1.0 : -1.0;
  return M.theta1 < 0.0 ? -1.0 : 1.0;
}

// The drifted centre K for the turned amount c, with the forward azimuth there.
LLPoint movingCentre(const MovingSpiral& M, double c, double& forward)
{
  // The centre drifts against centerDir by windEffectRatio for each radian turned. The azimuth
  // returned in forward points along this backward walk, so callers add half a turn to recover the
  // line's own direction at K.
  return support::walk(M.center, M.windEffectRatio * c, wrapTo2Pi(M.centerDir + kMovingPi), &forward);
}

// The spiral's polyline behind a handle of its own, for the kernel's crossings.
PolyLine2D movingApproximation(const MovingSpiral& M)
{
  if (!M.polyline)
    throw QRN::EXCEPTION::InvalidGeometry();
  return PolyLine2D(*M.polyline);
}

// Reduces the full projection to its distance, the quantity that the refinements drive towards
// zero. A failed projection throws through this function.
double movingDistanceTo(const MovingSpiral& M, const LLPoint& X)
{
  LLPoint foot;
  double azimuth = 0.0, distance = 0.0, t = 0.0;
  movingSpiralProjectPoint(M, X, foot, azimuth, distance, t);
  return distance;
}

template <class PointAt>
bool movingRefine(double s, double epsilon, const PointAt& pointAt, const MovingSpiral& M, LLPoint& X)
{
  return support::refineAlongCurve(
    s, epsilon, pointAt, [&](const LLPoint& p) { return movingDistanceTo(M, p); }, X);
}

}  // namespace

// The point lies at the grown radius from the drifted centre. With sense 1, radius 10, ratio 2 and
// t = pi/2, the centre has moved back 3.14 and the radius is 13.14, a quarter turn from the centre
// line. The turned amount is wrapped, so t and t + 2 pi give the same point; a t of -0.1 with
// sense 1 lands near the end of the turn.
LLPoint movingSpiralPointAt(const MovingSpiral& M, const double& t)
{
  const double sg = movingSense(M);
  const double c = wrapTo2Pi(sg * t);
  double fK = 0.0;
  const LLPoint K = movingCentre(M, c, fK);
  return support::walk(K, M.radius + M.windEffectRatio * c, wrapTo2Pi(fK + kMovingPi + sg * c));
}

// Finds the point as movingSpiralPointAt does, then corrects the perpendicular to the radius by
// gamma, which accounts for the drift and the growing radius. With ratio 0, gamma is 0 for sense 1
// and pi for sense -1, giving the circle's tangents n + pi/2 and n - pi/2.
double movingSpiralTangent(const double& t, const MovingSpiral& M)
{
  const double sg = movingSense(M);
  const double c = wrapTo2Pi(sg * t);
  const double k = M.windEffectRatio;
  double fK = 0.0;
  const LLPoint K = movingCentre(M, c, fK);
  double n = 0.0;
  const LLPoint Q = support::walk(K, M.radius + k * c, wrapTo2Pi(fK + kMovingPi + sg * c), &n);
  LLPoint foot;
  double w = 0.0, rho = 0.0;
  if (!ProjPointOnGeodesic(M.center, M.centerDir, Q, foot, w, rho))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  // The turned amount as seen from Q against the initial line, on the side of c.
  double cq = wrapTo2Pi(n - kMovingPi / 2.0 - w);
  // The angle derived from the foot can be off by half a turn, depending on the side of the line
  // on which Q lies. Comparing it with the turned amount settles which of the two values is meant.
  if (std::fabs(wrapToPi(cq - sg * c)) > kMovingPi / 2.0)
    cq += kMovingPi;
  const double gamma = std::atan2(k * (1.0 - std::cos(cq)), k * std::sin(cq) + (M.radius + k * c) * sg);
  const double tau = wrapTo2Pi(n + kMovingPi / 2.0 - gamma);
  // When the angles shrink in size from theta0 to theta1, the spiral is travelled backwards and
  // its tangent must be reversed.
  return std::fabs(M.theta1) < std::fabs(M.theta0) ? wrapTo2Pi(tau + kMovingPi) : tau;
}

// Turns the nearest place on the polyline into a starting angle for the refinement. The angle is
// interpolated within the nearest segment: between 0.2 and 0.4 at fraction 0.25 the seed is 0.25.
// The table therefore needs one more angle than there are segments, which the checked at() calls
// enforce.
void movingSpiralProjectPoint(const MovingSpiral& M, const LLPoint& P, LLPoint& foot, double& azimuth,
                              double& distance, double& t)
{
  if (!M.polyline || !M.polylineAngles)
    throw QRN::EXCEPTION::InvalidGeometry();
  const PolyLineEllipsoidic2D& polyline = *M.polyline;
  const std::vector<double>& angles = *M.polylineAngles;
  double d = 0.0;
  int i = 0;
  const PointEllipsoidic2D nearest = polyline.nearestPointAndTract(P.toPointEllipsoidic2D(), d, i);
  const double f = polyline.getSegmentFromIndex(i).parameterAt(nearest);
  const std::size_t k = static_cast<std::size_t>(i);
  const double seed = angles.at(k) + f * (angles.at(k + 1) - angles.at(k));
  movingSpiralRefineProjection(M, P, foot, azimuth, distance, t, seed);
}

// Searches for the angle where the vector from the curve to P is perpendicular to the tangent. It
// is a secant search started at seed and seed + 0.01, so it finds the foot near the seed, not
// necessarily the nearest on the spiral. It throws if it has not converged after 99 steps or if
// the secant gives no finite angle.
void movingSpiralRefineProjection(const MovingSpiral& M, const LLPoint& P, LLPoint& foot, double& azimuth,
                                  double& distance, double& t, double seed)
{
  const double limit = 0.1 * engineEllipsoid.tol;
  struct Trial
  {
    LLPoint Q;
    double e;
    double azAtP;
    double r;
  };
  // The component along the tangent of the vector from Q(t) to P.
  const auto trial = [&](double angle) {
    Trial r;
    r.Q = movingSpiralPointAt(M, angle);
    double azAtQ = 0.0;
    Inverse(r.Q, P, r.e, azAtQ, r.azAtP);
    // A distance of 5 at 60 degrees from the tangent gives 2.5; a right angle gives 0. A point on
    // the curve also gives 0, because its distance vanishes.
    r.r = r.e * std::cos(movingSpiralTangent(angle, M) - azAtQ);
    return r;
  };
  double t0 = seed;
  Trial last = trial(t0);
  double r0 = last.r;
  double t1 = seed + 0.01;
  for (int step = 1; std::fabs(r0) > limit; ++step) {
    if (step == 100)
      throw QRN::EXCEPTION::ConvergenceError();
    const Trial e1 = trial(t1);
    double r1 = e1.r;
    double next = support::secantNext(t0, r0, t1, r1);
    if (!std::isfinite(next))
      throw QRN::EXCEPTION::ConvergenceError();
    // A secant step can land any number of turns away.
    if (std::fabs(next - seed) > 8.0 * kMovingPi)
      next = seed + dropWholeTurns(next - seed, 2.0 * kMovingPi);
    while (next - seed > 1.5 * kMovingPi)
      next -= 2.0 * kMovingPi;
    while (seed - next > 1.5 * kMovingPi)
      next += 2.0 * kMovingPi;
    // The angle, the residual and the trial advance together, so that after the loop last and t0
    // describe the same foot.
    t0 = t1;
    r0 = r1;
    last = e1;
    t1 = next;
  }
  foot = last.Q;
  // Inverse was run from the foot to P, so half a turn is added to make the azimuth at P point
  // back to the foot.
  azimuth = wrapTo2Pi(last.azAtP + kMovingPi);
  distance = last.e;
  const double sg = movingSense(M);
  // The angle is reported within one turn and with the spiral's sign: with sense -1, -7 becomes
  // about -0.72. This is the form in which it can be compared with theta0 and theta1.
  t = sg * wrapTo2Pi(sg * t0);
}

double movingSpiralParameterAt(const MovingSpiral& M, const LLPoint& P)
{
  LLPoint foot;
  double azimuth = 0.0, distance = 0.0, t = 0.0;
  movingSpiralProjectPoint(M, P, foot, azimuth, distance, t);
  return t;
}

// Tests the distance first, then accepts at once if extent is non-zero, and otherwise checks the
// ends and the angle range. A projection that fails with a GeometricException counts as not
// contained, so callers that filter points need no handler for it.
bool movingSpiralContains(const MovingSpiral& M, const LLPoint& P, double tolerance)
{
  try {
    LLPoint F;
    double azimuth = 0.0, e = 0.0, t = 0.0;
    movingSpiralProjectPoint(M, P, F, azimuth, e, t);
    if (tolerance < e)
      return false;
    if (M.extent != 0)
      return true;
    // The ends must be tested by distance before the range. On a spiral from 0 to 1, a foot just
    // before the start has its angle wrapped to about 6.28 and would fail the range test although
    // it is within tolerance.
    if (support::distance(F, movingSpiralPointAt(M, M.theta1)) < tolerance ||
        support::distance(F, movingSpiralPointAt(M, M.theta0)) < tolerance)
      return true;
    const double u = (t - M.theta0) / (M.theta1 - M.theta0);
    return u >= 0.0 && u <= 1.0;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return false;
  }
}

// Requires the same centre, radius, ratio and direction, and angle ranges that overlap by at least
// tol measured along the radius. Ranges 0 to 1 and 1 to 2 merely touch: min2 - max1 is 0, which is
// not below -tol, so they are not superposed. Angles are multiplied by the radius to compare them
// as lengths.
bool movingSpiralsSuperpose(const MovingSpiral& M1, const MovingSpiral& M2)
{
  const double tol = engineEllipsoid.tol;
  const double R1 = M1.radius;
  const double min1 = std::fmin(M1.theta0, M1.theta1), max1 = std::fmax(M1.theta0, M1.theta1);
  const double min2 = std::fmin(M2.theta0, M2.theta1), max2 = std::fmax(M2.theta0, M2.theta1);
  return support::distance(M1.center, M2.center) < tol && std::fabs(R1 - M2.radius) <= tol &&
         std::fabs(M1.windEffectRatio - M2.windEffectRatio) <= tol &&
         R1 * std::fabs(wrapToPi(M1.centerDir - M2.centerDir)) <= tol && R1 * (min1 - max2) <= -tol &&
         R1 * (min2 - max1) <= -tol;
}

bool refineOnGeodesic(const LLPoint& F, double phi, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol, [&](double x) { return support::walk(F, x, phi); }, M, X);
}

// The position s is an angle around C, so tol3 is passed; refinements whose position is a length,
// such as those on a geodesic or a rhumb line, pass tol.
bool refineOnCircle(const LLPoint& C, double rc, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol3, [&](double a) { return support::walk(C, rc, a); }, M, X);
}

bool refineOnGeoLocus(const GeoLocus& G, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol, [&](double x) { return evaluateAtLength(G, x); }, M, X);
}

bool refineOnArcLocus(const ArcLocus& L, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol3, [&](double a) { return evaluateAtAngle(L, a); }, M, X);
}

// N is the curve that is walked and M the one to which the distance is measured, so s must be an
// angle on N.
bool refineOnMovingSpiral(const MovingSpiral& N, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol3, [&](double a) { return movingSpiralPointAt(N, a); }, M, X);
}

bool refineOnWindSpiral(const WindSpiral& W, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol3, [&](double a) { return windSpiralPointAt(W, a); }, M, X);
}

bool refineOnRhumbLine(const LLPoint& F, double phi, double s, const MovingSpiral& M, LLPoint& X)
{
  return movingRefine(
    s, engineEllipsoid.tol, [&](double x) { return support::RhumbLine::along(F, x, phi); }, M, X);
}

// The refinement uses the F and phi supplied by intersectAlongLine, not P and az, because s is a
// distance measured from F.
std::vector<LLPoint> movingSpiralIntersectGeodesic(const LLPoint& P, double az, const MovingSpiral& M)
{
  return support::intersectAlongLine<support::GeodesicLine>(
    P, az, M.center, movingApproximation(M),
    [&](const LLPoint& F, double phi, double s, LLPoint& X) { return refineOnGeodesic(F, phi, s, M, X); });
}

std::vector<LLPoint> movingSpiralIntersectRhumbLine(const LLPoint& P, double az, const MovingSpiral& M)
{
  return support::intersectAlongLine<support::RhumbLine>(
    P, az, M.center, movingApproximation(M),
    [&](const LLPoint& F, double phi, double s, LLPoint& X) { return refineOnRhumbLine(F, phi, s, M, X); });
}

std::vector<LLPoint> movingSpiralIntersectArc(const MovingSpiral& M, const LLPoint& C, double rc)
{
  return support::refinedPoints(support::circleSeeds(movingApproximation(M), C, rc),
                                [&](double s, LLPoint& X) { return refineOnCircle(C, rc, s, M, X); });
}

std::vector<LLPoint> movingSpiralIntersectSegLocus(const MovingSpiral& M, const GeoLocus& G)
{
  return support::refinedPoints(support::geoLocusSeeds(movingApproximation(M), G),
                                [&](double s, LLPoint& X) { return refineOnGeoLocus(G, s, M, X); });
}

std::vector<LLPoint> movingSpiralIntersectArcLocus(const MovingSpiral& M, const ArcLocus& L)
{
  return support::refinedPoints(support::arcLocusSeeds(movingApproximation(M), L),
                                [&](double s, LLPoint& X) { return refineOnArcLocus(L, s, M, X); });
}

std::vector<LLPoint> movingSpiralIntersectMovingSpiral(const MovingSpiral& M1, const MovingSpiral& M2)
{
  // The seeds are angles on M1, which is why M1 is also the curve walked by the refinement. Taking
  // them from M2 would require exchanging the two spirals there as well.
  const std::vector<double> seeds =
    support::crossingSeeds(intersectNoEx(Curve2D(movingApproximation(M1)), Curve2D(movingApproximation(M2))),
                           [&](const LLPoint& p) { return movingSpiralParameterAt(M1, p); });
  return support::refinedPoints(seeds, [&](double s, LLPoint& X) { return refineOnMovingSpiral(M1, s, M2, X); });
}

std::vector<LLPoint> movingSpiralIntersectWindSpiral(const MovingSpiral& M, const WindSpiral& W)
{
  // Here the seeds are angles on W, not on the moving spiral, so the refinement walks W until its
  // point lies on M.
  const std::vector<double> seeds =
    support::crossingSeeds(intersectNoEx(Curve2D(movingApproximation(M)), Curve2D(W.approximation)),
                           [&](const LLPoint& p) { return windSpiralAngleOfPoint(W, p); });
  return support::refinedPoints(seeds, [&](double s, LLPoint& X) { return refineOnWindSpiral(W, s, M, X); });
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
