// Arc loci: curves beside a geodesic-circle arc at an offset that changes
// linearly with the angle turned from the start.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <ShapeKernel/GeometricException.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

const double kArcLocusPi = 3.14159265358979323846;

double arcLocusDistance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return s;
}

double arcLocusBearing(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return a1;
}

LLPoint arcLocusWalk(const LLPoint& c, double s, double azimuth, double* forward = nullptr)
{
  LLPoint p;
  double az = 0.0;
  Direct(c, s, azimuth, p, az);
  if (forward)
    *forward = az;
  return p;
}

double arcLocusSense(const ArcLocus& L)
{
  return L.sweepAngle > 0.0 ? 1.0 : -1.0;
}

// The locus radius for offset d: a positive offset lies right of travel.
double arcLocusRadius(const ArcLocus& L, double d)
{
  return L.sweepAngle > 0.0 ? L.radius - d : L.radius + d;
}

// Angle by which the locus leans from the circle's tangent: the arctangent of the offset gained
// per metre travelled. The sense cancels the sign of sweepAngle, so the result is positive
// whenever the offset grows, whichever way the arc turns.
double arcLocusSplay(const ArcLocus& L, double rho)
{
  return arcLocusSense(L) * std::atan((L.distEnd - L.distStart) / (rho * L.sweepAngle));
}

// Tangent and normal at azimuth beta from the centre with offset d.
void arcLocusAzimuths(const ArcLocus& L, double beta, double d, double& tangentAzimuth, double& normalAzimuth)
{
  const double rho = arcLocusRadius(L, d);
  const double splay = arcLocusSplay(L, rho);
  double n = 0.0;
  arcLocusWalk(L.center, rho, beta, &n);
  // The walk leaves n pointing away from the centre. For a locus outside the guide arc it is
  // turned round, so that the normal points from the locus towards the arc.
  if (L.radius + engineEllipsoid.tol < rho)
    n = wrapToRange(n + kArcLocusPi, 0.0, 2.0 * kArcLocusPi);
  tangentAzimuth = wrapTo2Pi(d > 0.0 ? n + splay + kArcLocusPi / 2.0 : n + splay - kArcLocusPi / 2.0);
  normalAzimuth = n;
}

// Component along the locus tangent at X of the vector from X to P.
double arcLocusProjectionResidual(const ArcLocus& L, const LLPoint& P, const LLPoint& X)
{
  double s = 0.0, a1 = 0.0, phi = 0.0;
  Inverse(P, X, s, a1, phi);
  LLPoint unused;
  double tau = 0.0, normal = 0.0;
  LocusAzimuthAtPoint(L, X, unused, tau, normal);
  return s * std::cos(angleDifference(tau, phi + kArcLocusPi));
}

}  // namespace

// The angle a is counted from the start and carries the sign of sweepAngle. With offsets 100 to
// 300 and a sweep of pi, a = pi/2 gives 200; an angle past the end extrapolates.
double distToLocusAtAngle(const ArcLocus& L, const double& a)
{
  return L.distStart + a / L.sweepAngle * (L.distEnd - L.distStart);
}

double distToLocusAtPoint(const ArcLocus& L, const LLPoint& P)
{
  const double alpha = arcLocusBearing(L.center, P);
  const double s = arcLocusSense(L);
  // Angle turned in the direction of travel, never negative. With startAngle 0, a sweep of -pi/2
  // and a bearing of 3pi/2, a is pi/2 and the fraction below is 1, which gives the end offset. A
  // bearing just behind the start reads as almost a full turn.
  const double a = wrapTo2Pi(s * (alpha - L.startAngle));
  return L.distStart + (a * s / L.sweepAngle) * (L.distEnd - L.distStart);
}

LLPoint evaluateAtAngle(const ArcLocus& L, const double& a)
{
  const double d = L.distStart + (L.distEnd - L.distStart) * (a / L.sweepAngle);
  return arcLocusWalk(L.center, arcLocusRadius(L, d), wrapTo2Pi(L.startAngle + a));
}

LLPoint evaluateAtPoint(const ArcLocus& L, const LLPoint& P)
{
  const double d = distToLocusAtPoint(L, P);
  // Here the locus and the guide arc coincide and P comes back unchanged, so P has to lie on the
  // guide arc; ProjPointOnLocus projects its point there first.
  if (std::fabs(d) < engineEllipsoid.tol)
    return P;
  return arcLocusWalk(L.center, arcLocusRadius(L, d), arcLocusBearing(L.center, P));
}

// beta is an azimuth at the centre, not an angle turned from the start as in evaluateAtAngle. The
// point argument is not written.
void LocusAzimuthAtAngle(const ArcLocus& L, const double& beta, LLPoint& /*point*/, double& tangentAzimuth,
                         double& normalAzimuth)
{
  const double s = arcLocusSense(L);
  const double a = wrapTo2Pi(s * (beta - L.startAngle));
  const double d = L.distStart + (a * s / L.sweepAngle) * (L.distEnd - L.distStart);
  arcLocusAzimuths(L, beta, d, tangentAzimuth, normalAzimuth);
}

void LocusAzimuthAtStart(const ArcLocus& L, LLPoint& /*point*/, double& tangentAzimuth, double& normalAzimuth)
{
  arcLocusAzimuths(L, L.startAngle, L.distStart, tangentAzimuth, normalAzimuth);
}

void LocusAzimuthAtEnd(const ArcLocus& L, LLPoint& point, double& tangentAzimuth, double& normalAzimuth)
{
  // The gap to a full turn is compared as a length on the arc, not as an angle.
  if (std::fabs(std::fabs(L.sweepAngle) - 2.0 * kArcLocusPi) * L.radius > engineEllipsoid.tol) {
    LocusAzimuthAtAngle(L, L.startAngle + L.sweepAngle, point, tangentAzimuth, normalAzimuth);
    return;
  }
  // A full turn ends at the start azimuth, whose turned angle would read as 0.
  const double d = L.distStart + (arcLocusSense(L) * 2.0 * kArcLocusPi / L.sweepAngle) * (L.distEnd - L.distStart);
  arcLocusAzimuths(L, L.startAngle + L.sweepAngle, d, tangentAzimuth, normalAzimuth);
}

void LocusAzimuthAtPoint(const ArcLocus& L, const LLPoint& P, LLPoint& /*point*/, double& tangentAzimuth,
                         double& normalAzimuth)
{
  double sP = 0.0, alpha = 0.0, n = 0.0;
  Inverse(L.center, P, sP, alpha, n);
  if (L.radius - engineEllipsoid.tol < sP)
    n = wrapTo2Pi(n + kArcLocusPi);
  const LLPoint F = arcLocusWalk(L.center, L.radius, alpha);
  const double d = distToLocusAtPoint(L, F);
  const double splay = arcLocusSplay(L, arcLocusRadius(L, d));
  tangentAzimuth = wrapTo2Pi(d > 0.0 ? n + splay + kArcLocusPi / 2.0 : n + splay - kArcLocusPi / 2.0);
  normalAzimuth = n;
}

// Accepts P near either end, or else by its distance from the guide arc: the foot must lie within
// the sweep, P on the side chosen by the offset's sign, and its distance must match the offset.
// foot is an end point in the first two cases and a guide-arc point, not a locus point,
// afterwards.
bool PtIsOnLocus(const ArcLocus& L, const LLPoint& P, double tolerance, LLPoint& foot)
{
  if (arcLocusDistance(L.startPoint, P) < tolerance) {
    foot = L.startPoint;
    return true;
  }
  if (arcLocusDistance(L.endPoint, P) < tolerance) {
    foot = L.endPoint;
    return true;
  }
  double toFoot = 0.0, e = 0.0;
  ProjPointOnArc(L.center, L.radius, P, foot, toFoot, e);
  const int direction = L.sweepAngle > 0.0 ? -1 : 1;
  if (!PtIsOnArc(L.center, L.radius, L.startAngle, wrapTo2Pi(L.startAngle + L.sweepAngle), direction, foot, tolerance))
    return false;
  double fp = 0.0, psi = 0.0, unused = 0.0;
  Inverse(foot, P, fp, psi, unused);
  double d = distToLocusAtPoint(L, foot);
  const double theta = arcLocusBearing(foot, L.center);
  // With a positive sweep the centre is on the right of travel: if it bears 90 degrees, travel is
  // 0, a positive offset expects P at 90 and a negative one at 270.
  const double travel = L.sweepAngle > 0.0 ? theta - kArcLocusPi / 2.0 : theta + kArcLocusPi / 2.0;
  double side = travel + kArcLocusPi / 2.0;
  if (d < 0.0) {
    side = travel - kArcLocusPi / 2.0;
    d = std::fabs(d);
  }
  // Next to the arc the bearing from foot to P means nothing, so the side is tested only beyond
  // tol.
  if (fp > engineEllipsoid.tol && angleDifference(psi, wrapTo2Pi(side)) > kArcLocusPi / 2.0 - engineEllipsoid.tol3)
    return false;
  return std::fabs(e - d) < tolerance;
}

// Moves P's foot on the guide arc out to the locus, then runs a secant search on the turned angle
// until the geodesic from P meets the locus at a right angle.
void ProjPointOnLocus(const ArcLocus& L, const LLPoint& P, LLPoint& foot, double& azimuth, double& distance)
{
  const double tol = engineEllipsoid.tol;
  LLPoint onFoot;
  if (PtIsOnLocus(L, P, tol, onFoot)) {
    foot = P;
    azimuth = 0.0;
    distance = 0.0;
    return;
  }
  LLPoint F;
  double toFoot = 0.0, e = 0.0;
  ProjPointOnArc(L.center, L.radius, P, F, toFoot, e);
  LLPoint Q = evaluateAtPoint(L, F);
  double cq = 0.0, alpha = 0.0, unused = 0.0;
  Inverse(L.center, Q, cq, alpha, unused);
  bool atStart = false;
  // On the start's bearing, rounding could make the turned angle read as nearly 2pi, so the point
  // is recomputed at angle 0.
  if (PtIsOnGeodesic(L.center, cq, alpha, L.startPoint, 2, tol)) {
    Q = evaluateAtAngle(L, 0.0);
    atStart = true;
    Inverse(L.center, Q, cq, alpha, unused);
  }
  // A constant offset makes the locus concentric with the arc, so Q is already the foot.
  if (std::fabs(L.distStart - L.distEnd) < tol) {
    foot = Q;
    double back = 0.0;
    Inverse(P, Q, distance, azimuth, back);
    return;
  }
  const double s = arcLocusSense(L);
  double a0 = s * wrapTo2Pi(s * (alpha - L.startAngle));
  double r0 = arcLocusProjectionResidual(L, P, Q);
  if (atStart) {
    const LLPoint turned = evaluateAtAngle(L, 2.0 * kArcLocusPi);
    const double alpha2 = arcLocusBearing(L.center, turned);
    const double r2 = arcLocusProjectionResidual(L, P, turned);
    if (std::fabs(r2) < std::fabs(r0)) {
      a0 = s * wrapTo2Pi(s * (alpha2 - L.startAngle));
      r0 = r2;
    }
  }
  double a1 = s * wrapTo2Pi(s * a0 * 1.01);
  // From the start direction a proportional step does not move.
  if (std::fabs(a1 - a0) < 1e-9)
    a1 = a0 + s * 0.001;
  LLPoint X = Q;
  for (int rounds = 0;;) {
    X = evaluateAtAngle(L, a1);
    double r1 = arcLocusProjectionResidual(L, P, X);
    // Equal residuals would divide by zero below; a tiny nudge keeps the step finite.
    if (r1 == r0)
      r1 *= 1.0001;
    double next = a0;
    if (!(r1 == r0 && r1 == 0.0) && r1 != r0)
      next = s * wrapTo2Pi(s * (a0 - r0 * (a1 - a0) / (r1 - r0)));
    a0 = a1;
    r0 = r1;
    a1 = next;
    if (++rounds >= 100)
      throw QRN::EXCEPTION::ConvergenceError();
    if (std::fabs(r1) <= tol)
      break;
  }
  // The angle is not limited to the sweep, so the foot can lie on the continuation of the locus
  // past its end.
  foot = X;
  double back = 0.0;
  Inverse(P, X, distance, azimuth, back);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
