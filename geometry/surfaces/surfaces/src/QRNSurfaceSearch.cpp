/*
 * Sharpens rough starting parameters until a surface meets a curve, a straight line or another
 * surface. The curve and line searches share one scheme: test the gap, solve a 3x3 Newton system,
 * shorten the step until the gap does not grow, then recurse with one less depth. The surface pair
 * instead moves both points toward the line where their tangent planes meet and loops while the
 * gap shrinks fast enough. Parameters are refined in place, so after a failure they hold the last
 * values reached.
 */
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNLine.h>

#include <cmath>

namespace
{
bool accepted(const QRNReal3D& d, double tol)
{
  return std::fabs(d.x) < tol && std::fabs(d.y) < tol && std::fabs(d.z) < tol && d.squaredNorm() < tol * tol;
}

QRNReal3D unitOrZero(const QRNReal3D& n)
{
  const double length = n.norm();
  return length > 1e-16 ? n * (1.0 / length) : QRNReal3D();
}

// Values within 1e-16 of zero become 1, which keeps the divisions in tangentPlaneStep from
// dividing by zero.
double nonZero(double x) { return x > -1e-16 && x < 1e-16 ? 1.0 : x; }

// (du, dv, dt) = -J^-1 d with J = [Su Sv -D]; false when J is nearly singular.
bool newtonStep(const QRNReal3D& su, const QRNReal3D& sv, const QRNReal3D& tangent, const QRNReal3D& d, double& du,
                double& dv, double& dt)
{
  const QRNMatrix3D J(su, sv, -tangent);
  if (std::fabs(J.determinant()) < 1e-8)
    return false;
  const QRNMatrix3D inverse = J.inverse();
  const double* r = inverse.m;
  du = -(r[0] * d.x + r[1] * d.y + r[2] * d.z);
  dv = -(r[3] * d.x + r[4] * d.y + r[5] * d.z);
  dt = -(r[6] * d.x + r[7] * d.y + r[8] * d.z);
  return true;
}
}

// A depth of n permits n + 1 gap tests before giving up. The starting t is not compared with tMin
// and tMax, so it has to lie between them already.
bool QRNSurface::refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double tMin,
                                                  double tMax, double tol, int depth)
{
  if (depth < 0)
    return false;
  const QRNReal3D d = evaluateAt(u, v) - curve->evaluateAt(t);
  if (accepted(d, tol))
    return true;
  double du = 0.0, dv = 0.0, dt = 0.0;
  if (!newtonStep(uDerivativeAt(u, v), vDerivativeAt(u, v), curve->derivativeAt(t), d, du, dv, dt))
    return false;
  const double gap = d.squaredNorm();
  int reductions = 0;
  // A full Newton step can overshoot, so it is scaled by 0.7 until the gap is no larger than
  // before. The 21st reduction gives up, after a trial at about 0.0008 of the full step (0.7^20).
  while ((evaluateAt(u + du, v + dv) - curve->evaluateAt(t + dt)).squaredNorm() > gap)
  {
    du *= 0.7;
    dv *= 0.7;
    dt *= 0.7;
    if (++reductions > 20)
      return false;
  }
  u += du;
  v += dv;
  t += dt;
  if (t < tMin || t > tMax)
    return false;
  return refineSearchForCurveIntersection(curve, u, v, t, tMin, tMax, tol, depth - 1);
}

// Same scheme as the curve search, with direction as the constant derivative. t counts multiples
// of direction, which need not have unit length, and has no range limit.
bool QRNSurface::refineSearchForStraightLineIntersection(const QRNReal3D& origin, const QRNReal3D& direction,
                                                         double& u, double& v, double& t, double tol, int depth)
{
  if (depth < 0)
    return false;
  const QRNReal3D d = evaluateAt(u, v) - origin - t * direction;
  if (accepted(d, tol))
    return true;
  double du = 0.0, dv = 0.0, dt = 0.0;
  if (!newtonStep(uDerivativeAt(u, v), vDerivativeAt(u, v), direction, d, du, dv, dt))
    return false;
  const double gap = d.squaredNorm();
  int reductions = 0;
  while ((evaluateAt(u + du, v + dv) - origin - (t + dt) * direction).squaredNorm() > gap)
  {
    du *= 0.7;
    dv *= 0.7;
    dt *= 0.7;
    if (++reductions > 20)
      return false;
  }
  u += du;
  v += dv;
  t += dt;
  return refineSearchForStraightLineIntersection(origin, direction, u, v, t, tol, depth - 1);
}

void tangentPlaneStep(const QRNReal3D& PA, const QRNReal3D& PB, const QRNReal3D& SAu, const QRNReal3D& SAv,
                      const QRNReal3D& SBu, const QRNReal3D& SBv, double& duA, double& dvA, double& duB, double& dvB)
{
  const QRNReal3D nA = unitOrZero(SAu.cross(SAv)), nB = unitOrZero(SBu.cross(SBv));
  const QRNReal3D t = unitOrZero(nA.cross(nB));
  const QRNReal3D bA = nA.cross(t), bB = nB.cross(t);
  const double F = nonZero(bB.dot(nA)), M = nonZero(bA.dot(nB));
  const double S = nA.dot(PA) / F, R = nB.dot(PB) / M;
  const double U = std::fabs(nA.dot(PB) / F - S), V = std::fabs(nB.dot(PA) / M - R);
  // The point nearer the other surface's tangent plane pulls harder on the position along t: U = 1
  // and V = 3 give PB three quarters of the weight and PA one quarter.
  const double w = U + V < 1e-16 ? (t.dot(PB) + t.dot(PA)) / 2.0 : (V * t.dot(PB) + U * t.dot(PA)) / (U + V);
  // bA is square to nA and t is square to both normals, so nA.X reduces to S * F = nA.PA; likewise
  // nB.X = nB.PB. X therefore lies on both tangent planes.
  const QRNReal3D X = R * bA + S * bB + w * t;
  const QRNReal3D DA = X - PA, DB = X - PB;
  // avA is square to SAv, so its dot product with DA = du * SAu + dv * SAv isolates du. With SAu =
  // (2,0,0), SAv = (0,1,0) and DA = (4,3,0), avA is (1,0,0) and duA = 4 / 2 = 2.
  const QRNReal3D avA = SAv.cross(nA), auA = SAu.cross(nA), avB = SBv.cross(nB), auB = SBu.cross(nB);
  duA = avA.dot(DA) / nonZero(SAu.dot(avA));
  dvA = auA.dot(DA) / nonZero(SAv.dot(auA));
  duB = avB.dot(DB) / nonZero(SBu.dot(avB));
  dvB = auB.dot(DB) / nonZero(SBv.dot(auB));
}

// Returns the remaining distance, not a success flag, so the caller compares it with tol. It
// belongs to the parameters as left, even when the last step widened the gap.
double surfaceIntersectionIteration(QRNSurface* first, QRNSurface* second, double& uA, double& vA, double& uB,
                                    double& vB, double tol)
{
  // Starts huge so that an ordinary first gap passes the progress test, which later stops the loop
  // when the squared gap fails to drop by a factor of 1.5.
  double previous = 1.0 / 1e-16;
  QRNReal3D PA, SAu, SAv, PB, SBu, SBv;
  first->firstDerivativesAt(uA, vA, PA, SAu, SAv);
  second->firstDerivativesAt(uB, vB, PB, SBu, SBv);
  double current = (PA - PB).squaredNorm();
  // The step count and the zero or non-finite gap tests keep a zero tolerance
  // or a NaN start from looping forever.
  for (int steps = 0; steps < 100 && !(tol * tol > current) && current > 0.0 && std::isfinite(current) &&
                      !(1.5 * current > previous);
       ++steps)
  {
    double duA = 0.0, dvA = 0.0, duB = 0.0, dvB = 0.0;
    tangentPlaneStep(PA, PB, SAu, SAv, SBu, SBv, duA, dvA, duB, dvB);
    uA += duA;
    vA += dvA;
    uB += duB;
    vB += dvB;
    PA = SAu = SAv = PB = SBu = SBv = QRNReal3D();
    first->firstDerivativesAt(uA, vA, PA, SAu, SAv);
    second->firstDerivativesAt(uB, vB, PB, SBu, SBv);
    previous = current;
    current = (PA - PB).squaredNorm();
  }
  return std::sqrt(current);
}

double QRNSurface::refineSearchForSurfaceIntersection(QRNSurface* other, double& uA, double& vA, double& uB,
                                                      double& vB, double tol)
{
  return surfaceIntersectionIteration(this, other, uA, vA, uB, vB, tol);
}
