// Wind spirals: points, the turn angle of a point (a secant on the angle at the
// centre between the base-circle point and the point, until the push ray passes
// through it), tangent, containment, projection and the residual every
// intersection refines on.

#include <ShapeKernel/EllipsoidicSpirals.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/WholeTurns.h>

#include "SpiralSupport.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

namespace support = spiralSupport;

const double kWindPi = 3.14159265358979323846;

// The base-circle point Q(t) and the outward radial azimuth there.
LLPoint windBasePoint(const WindSpiral& W, double t, double& outward)
{
  return support::walk(W.center, W.radius, wrapTo2Pi(W.centerDir + t), &outward);
}

// One trial of the angle search: the base-circle point at angle x from P's
// azimuth, the signed distance of P from its push line, the trial's turn angle.
struct WindTrial
{
  double q;
  double theta;
};

WindTrial windTrial(const WindSpiral& W, const LLPoint& P, double alpha, double sign, bool inside, double x)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double a = wrapToRange(sign * x + alpha, 0.0, 2.0 * kWindPi);
  double beta = 0.0;
  const LLPoint Q = support::walk(W.center, W.radius, a, &beta);
  double w = W.delayAngle + beta;
  if (inside)
    w = wrapToRange(w + kWindPi, 0.0, 2.0 * kWindPi);
  LLPoint foot;
  double azAtP = 0.0, q = 0.0;
  if (!ProjPointOnGeodesic(Q, w, P, foot, azAtP, q))
    throw QRN::EXCEPTION::ConvergenceError();
  if (wrapToRange(w - support::bearing(Q, P), -kWindPi, kWindPi) < 0.0)
    q = -q;
  double theta = wrapToRange(a - W.centerDir, -kWindPi, kWindPi);
  if (W.delayAngle < 0.0) {
    while (theta < -ep.tol3)
      theta += 2.0 * kWindPi;
  } else {
    while (theta > ep.tol3)
      theta -= 2.0 * kWindPi;
  }
  return {q, theta};
}

}  // namespace

LLPoint windSpiralPointAt(const WindSpiral& W, const double& t)
{
  double beta = 0.0;
  const LLPoint Q = windBasePoint(W, t, beta);
  return support::walk(Q, W.windEffectRatio * std::fabs(t), wrapTo2Pi(W.delayAngle + beta));
}

double windSpiralAngleOfPoint(const WindSpiral& W, const LLPoint& P)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double limit = 0.1 * ep.tol;
  double d = 0.0, alpha = 0.0, back = 0.0;
  Inverse(W.center, P, d, alpha, back);
  if (!(d >= ep.tol))
    throw QRN::EXCEPTION::InvalidGeometry();
  const double R = W.radius;
  const double phi = W.delayAngle;
  // No push ray comes nearer to the centre than |R sin phi|.
  if (d < std::fabs(R * std::sin(phi)))
    return 0.0;
  const double base = wrapToRange(alpha - W.centerDir, -kWindPi, kWindPi);
  // The planar angle at the centre between Q and P (law of sines).
  const double v = std::fabs(phi - safeAsin(R * std::sin(phi) / d));
  if (std::fabs(R * v) < limit && std::fabs(d - R) < ep.tol)
    return windSpiralUnwrapAngle(W, P, base);
  const bool inside = d < R;
  const double sign = ((phi >= 0.0) == !inside) ? -1.0 : 1.0;

  double x0 = v;
  WindTrial t0 = windTrial(W, P, alpha, sign, inside, x0);
  if (std::fabs(t0.q) < limit)
    return windSpiralUnwrapAngle(W, P, t0.theta);
  double q0 = t0.q;
  double x1 = 1.01 * v;
  for (int round = 1;; ++round) {
    const WindTrial t1 = windTrial(W, P, alpha, sign, inside, x1);
    if (round == 100)
      throw QRN::EXCEPTION::ConvergenceError();
    if (std::fabs(t1.q) <= limit)
      return windSpiralUnwrapAngle(W, P, t1.theta);
    double q1 = t1.q;
    double x = support::secantNext(x0, q0, x1, q1);
    const double lo = -2.0 * kWindPi - ep.tol3;
    const double hi = 2.0 * kWindPi + ep.tol3;
    x = dropWholeTurns(x, 2.0 * kWindPi);
    while (x > hi)
      x -= 2.0 * kWindPi;
    while (x < lo)
      x += 2.0 * kWindPi;
    x0 = x1;
    q0 = q1;
    x1 = x;
  }
}

double windSpiralUnwrapAngle(const WindSpiral& W, const LLPoint& P, const double& t)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  if (std::fabs(std::fabs(t) - 2.0 * kWindPi) < ep.tol3) {
    const bool fartherThanStart =
      support::distance(P, windSpiralPointAt(W, t)) > support::distance(P, windSpiralPointAt(W, 0.0));
    return fartherThanStart ? 0.0 : t;
  }
  if (std::fabs(t) < ep.tol3) {
    const double larger = std::fabs(W.theta1) > std::fabs(W.theta0) ? W.theta1 : W.theta0;
    const double s = larger < 0.0 ? -1.0 : 1.0;
    const double turn = s * 2.0 * kWindPi;
    const bool fartherThanTurn =
      support::distance(P, windSpiralPointAt(W, t)) > support::distance(P, windSpiralPointAt(W, turn));
    return fartherThanTurn ? turn : t;
  }
  return t;
}

double windSpiralParameterAt(const LLPoint& P, const WindSpiral& W)
{
  const double t = windSpiralAngleOfPoint(W, P);
  // A spiral without a turn has no parameter but its start.
  if (W.theta1 == W.theta0)
    return 0.0;
  return (t - W.theta0) / (W.theta1 - W.theta0);
}

double windSpiralTangent(const double& t, const WindSpiral& W)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double s = W.theta0 < W.theta1 ? -1.0 : 1.0;
  double beta = 0.0;
  const LLPoint Q = windBasePoint(W, t, beta);
  if (std::fabs(t) >= ep.tol3) {
    const LLPoint X = windSpiralPointAt(W, t);
    double d = 0.0, towardsQ = 0.0, back = 0.0;
    Inverse(X, Q, d, towardsQ, back);
    if (d >= ep.tol)
      return wrapToRange(towardsQ + s * kWindPi / 2.0, 0.0, 2.0 * kWindPi);
  }
  return support::bearing(Q, W.center) + s * kWindPi / 2.0 + W.delayAngle;
}

bool windSpiralContains(const WindSpiral& W, const LLPoint& P, double tolerance)
{
  try {
    const double t = windSpiralAngleOfPoint(W, P);
    const LLPoint X = windSpiralPointAt(W, t);
    if (W.extent == 0) {
      const double u = windSpiralParameterAt(X, W);
      const double tol = engineEllipsoid.tol;
      if (u > 1.0 && support::distance(X, windSpiralPointAt(W, W.theta1)) > tol)
        return false;
      if (u < 0.0 && support::distance(X, windSpiralPointAt(W, W.theta0)) > tol)
        return false;
    }
    return support::distance(X, P) < tolerance;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return false;
  }
}

void windSpiralProjectPoint(const WindSpiral& W, const LLPoint& P, LLPoint& foot, double& azimuth, double& distance)
{
  if (windSpiralContains(W, P, engineEllipsoid.tol)) {
    foot = P;
    azimuth = 0.0;
    distance = 0.0;
    return;
  }
  foot = windSpiralPointAt(W, windSpiralAngleOfPoint(W, P));
  double back = 0.0;
  Inverse(P, foot, distance, azimuth, back);
}

double windSpiralResidual(const LLPoint& X, const WindSpiral& W)
{
  const double t = windSpiralAngleOfPoint(W, X);
  const LLPoint Q = support::walk(W.center, W.radius, wrapToRange(t + W.centerDir, 0.0, 2.0 * kWindPi));
  return W.windEffectRatio * std::fabs(t) - support::distance(Q, X);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
