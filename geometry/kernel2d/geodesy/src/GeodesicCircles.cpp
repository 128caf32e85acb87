// Geodesic circles and their arcs: point on arc, foot on the circle, extremal
// points, length, sweep for a length, and intersections with circles, geodesics
// and rhumb lines. Every search refines a spherical or planar guess on the
// ellipsoid with the direct and inverse problems.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "LineSolver.h"

#include <ShapeKernel/GeometricException.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

// Below this radius the arc length comes from the Gaussian-radius sphere.
const double kCircleSmallRadius = 129640.0;
// Doublings of the integration pieces: 16 x 2^13 pieces at the last pass.
// Circles of the earth settle within a few passes; a radius no circle of the
// ellipsoid has never settles, and 2^19 pieces took 20 s to say so.
const int kCircleLengthPasses = 14;

double circleDistance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return s;
}

double circleAzimuth(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return a1;
}

LLPoint circlePoint(const LLPoint& c, double r, double azimuth, double* forward = nullptr)
{
  LLPoint p;
  double az = 0.0;
  Direct(c, r, azimuth, p, az);
  if (forward)
    *forward = az;
  return p;
}

void checkArcFlag(int flag)
{
  if (flag != 1 && flag != -1)
    throw QRN::EXCEPTION::InvalidGeometry();
}

// Earth-centred coordinates of a point (m).
struct CircleEcef
{
  double x, y, z;
};

CircleEcef circleToEcef(const LLPoint& p)
{
  const double f = engineEllipsoid.f;
  const double e2 = f * (2.0 - f);
  const double s = std::sin(p.lat);
  const double n = engineEllipsoid.a / std::sqrt(1.0 - e2 * s * s);
  return {n * std::cos(p.lat) * std::cos(p.lon), n * std::cos(p.lat) * std::sin(p.lon), n * (1.0 - e2) * s};
}

// Length of the circle through three points, from a to c through b.
double circlePieceLength(const CircleEcef& a, const CircleEcef& b, const CircleEcef& c)
{
  const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
  const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
  const double wx = a.x - c.x, wy = a.y - c.y, wz = a.z - c.z;
  const double nu = std::sqrt(ux * ux + uy * uy + uz * uz);
  const double nv = std::sqrt(vx * vx + vy * vy + vz * vz);
  const double k = std::sqrt(wx * wx + wy * wy + wz * wz);
  if (nu == 0.0 || nv == 0.0)
    return k;
  const double cosPhi = (ux * vx + uy * vy + uz * vz) / (nu * nv);
  const double sinSq = 1.0 - cosPhi * cosPhi;
  // Points in a row (to rounding): the piece is its chord.
  if (!(sinSq > 1e-24))
    return k;
  return 2.0 * (M_PI - safeAcos(cosPhi)) * k / (2.0 * std::sqrt(sinSq));
}

double circleSmallArcLength(const LLPoint& c, double r, double sweep)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double e2 = ep.f * (2.0 - ep.f);
  const double s = std::sin(c.lat);
  const double w = 1.0 - e2 * s * s;
  const double m = ep.a * (1.0 - e2) / std::pow(w, 1.5);
  const double n = ep.a / std::sqrt(w);
  const double rg = std::sqrt(m * n);
  return sweep * rg * std::sin(r / rg);
}

double circleIntegratedArcLength(const LLPoint& c, double r, double start, double sweep, int flag)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double previous = -1.0;
  long pieces = 16;
  for (int pass = 1; pass <= kCircleLengthPasses; ++pass, pieces *= 2) {
    // 2n + 1 points: the end of each piece is the start of the next.
    const double step = -(sweep / static_cast<double>(2 * pieces)) * flag;
    double sum = 0.0;
    CircleEcef first = circleToEcef(circlePoint(c, r, start));
    for (long i = 0; i < pieces; ++i) {
      const CircleEcef middle = circleToEcef(circlePoint(c, r, start + step * static_cast<double>(2 * i + 1)));
      const CircleEcef last = circleToEcef(circlePoint(c, r, start + step * static_cast<double>(2 * i + 2)));
      sum += circlePieceLength(first, middle, last);
      first = last;
    }
    // A sum that is not a number never settles.
    if (!std::isfinite(sum))
      break;
    const double change = std::fabs(sum - previous);
    if (change <= ep.tol || change <= r * 1e-10)
      return sum;
    previous = sum;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// Moves X along circle B = (cB, rB) until its distance from cA equals rA.
bool refineCirclesIntersection(const LLPoint& cA, double rA, const LLPoint& cB, double rB, LLPoint& x)
{
  const double n = 0.1 * engineEllipsoid.tol;
  x = circlePoint(cA, rA, circleAzimuth(cA, x));
  // The first trial is the point of B in the moved point's direction, so that
  // azimuth and error belong together.
  double x0 = circleAzimuth(cB, x);
  LLPoint p = circlePoint(cB, rB, x0);
  double e0 = rA - circleDistance(cA, p);
  if (std::fabs(e0) <= n) {
    x = p;
    return true;
  }
  double x1 = x0 + 0.001;
  for (int round = 0; round < 100; ++round) {
    p = circlePoint(cB, rB, x1);
    const double e1 = rA - circleDistance(cA, p);
    if (std::fabs(e1) <= n) {
      x = p;
      return true;
    }
    const double next = lineSolver::secantRoot(x0, e0, x1, e1);
    x0 = x1;
    e0 = e1;
    x1 = next;
  }
  return false;
}

// Secant on the distance s along the line from S; e(s) = R - dist(C, point).
template <class K>
LLPoint lineCircleIntersectionSearch(const LLPoint& s, double a, const LLPoint& c, double r, double s0)
{
  const double tol = engineEllipsoid.tol;
  auto error = [&](double x, LLPoint& p) {
    double az = 0.0;
    K::walk(s, x, a, p, az);
    return r - circleDistance(c, p);
  };
  LLPoint p0, p1;
  double e0 = error(s0, p0);
  if (std::fabs(e0) <= 0.1 * tol)
    return p0;
  double step = 0.001 * s0;
  if (std::fabs(step) < 0.1 * tol)
    step = 0.0001;
  double s1 = e0 > 0.0 ? s0 + step : s0 - step;
  for (int round = 0; round < 100; ++round) {
    const double e1 = error(s1, p1);
    if (std::fabs(e1) <= 0.1 * tol)
      return p1;
    const double next = lineSolver::secantRoot(s0, e0, s1, e1);
    s0 = s1;
    e0 = e1;
    s1 = next;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// The circle with a whole line of kind K; distances to the centre are geodesic
// for both kinds (the circle is a geodesic one).
template <class K>
std::vector<LLPoint> lineCircleIntersection(const LLPoint& p0, double azimuth, const LLPoint& c, double r)
{
  const double tol = engineEllipsoid.tol;
  std::vector<LLPoint> result;
  LLPoint foot;
  double azAtC = 0.0, projected = 0.0;
  if (!lineSolver::projectPointOnLine<K>(p0, azimuth, c, foot, azAtC, projected))
    return result;
  const double q = circleDistance(c, foot);
  if (!(q == q))
    return result;
  if (std::fabs(q - r) < tol) {
    result.push_back(foot);
    return result;
  }
  if (q > r + tol)
    return result;
  auto along = [&](const LLPoint& s, double a, double& d, double& sign) {
    double azToFoot = 0.0, arrival = 0.0;
    K::measure(s, foot, d, azToFoot, arrival);
    sign = angleDifference(a, azToFoot) > M_PI / 2.0 ? -1.0 : 1.0;
  };
  LLPoint s = p0;
  double a = azimuth, d = 0.0, sign = 1.0;
  along(s, a, d, sign);
  if (d < lineSolver::kLineShiftNear) {
    K::walk(p0, -lineSolver::kLineShift, azimuth, s, a);
    along(s, a, d, sign);
    if (d < lineSolver::kLineShiftNear) {
      K::walk(p0, lineSolver::kLineShift, azimuth, s, a);
      along(s, a, d, sign);
    }
  }
  const double h = r * std::sin(safeAcos(q / r));
  const double x = sign * d;
  result.push_back(lineCircleIntersectionSearch<K>(s, a, c, r, x + h));
  result.push_back(lineCircleIntersectionSearch<K>(s, a, c, r, x - h));
  return result;
}

// Moves a point of extreme longitude to where the circle runs due north or south.
LLPoint refineExtremalLongitudePoint(const LLPoint& c, double r, int flag, const LLPoint& p)
{
  const double tol = engineEllipsoid.tol;
  auto error = [&](double x, LLPoint& q) {
    double az2 = 0.0;
    q = circlePoint(c, r, x, &az2);
    const double t = wrapTo2Pi(flag * M_PI / 2.0 + az2);
    const double e1 = wrapToPi(t), e2 = wrapToPi(t - M_PI);
    return r * (std::fabs(e1) < std::fabs(e2) ? e1 : e2);
  };
  LLPoint q0, q1;
  double x0 = circleAzimuth(c, p);
  double e0 = error(x0, q0);
  if (std::fabs(e0) <= tol)
    return q0;
  double x1 = 1.001 * x0;
  if (0.001 * std::fabs(x0) < engineEllipsoid.tol3)
    x1 = x0 + 0.001;
  for (int round = 1; round < 100; ++round) {
    const double e1 = error(x1, q1);
    if (std::fabs(e1) <= tol)
      return q1;
    const double next = lineSolver::secantRoot(x0, e0, x1, e1);
    x0 = x1;
    e0 = e1;
    x1 = next;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

}  // namespace

double arcSweep(int flag, double start, double end)
{
  if (angleDifference(start, end) < engineEllipsoid.tol3)
    return 2.0 * M_PI;
  checkArcFlag(flag);
  return wrapTo2Pi(flag * (start - end));
}

bool PtIsOnArc(const LLPoint& C, double R, double start, double end, int flag, const LLPoint& P, double tolerance)
{
  double d = 0.0, az = 0.0, a2 = 0.0;
  Inverse(C, P, d, az, a2);
  if (!(std::fabs(d - R) <= tolerance))
    return false;
  if (R * angleDifference(start, end) < engineEllipsoid.tol)
    return true;
  checkArcFlag(flag);
  const double l = wrapTo2Pi(flag * (start - az));
  if (R * (l - 2.0 * M_PI) > -tolerance)
    return true;
  return R * (l - wrapTo2Pi(flag * (start - end))) < tolerance;
}

void ProjPointOnArc(const LLPoint& C, double R, const LLPoint& P, LLPoint& foot, double& azimuth, double& distance)
{
  double d = 0.0, azCP = 0.0, azAtP = 0.0;
  Inverse(C, P, d, azCP, azAtP);
  azimuth = wrapTo2Pi(d > R + engineEllipsoid.tol ? azAtP + M_PI : azAtP);
  foot = circlePoint(C, R, azCP);
  distance = std::fabs(d - R);
}

std::vector<LLPoint> ArcExtremalPoint(LLPoint C, double R, double start, double end, int flag)
{
  const double tol = engineEllipsoid.tol;
  std::vector<LLPoint> result;
  const LLPoint north = circlePoint(C, R, 0.0);
  const LLPoint south = circlePoint(C, R, M_PI);
  if (PtIsOnArc(C, R, start, end, flag, north, tol))
    result.push_back(north);
  if (PtIsOnArc(C, R, start, end, flag, south, tol))
    result.push_back(south);
  // A circle round a pole has no point where it runs due north or south, also
  // when its N and S points still lie either side of C.
  const bool overPole = (north.lat < C.lat && south.lat < C.lat) || (north.lat > C.lat && south.lat > C.lat)
                        || circleDistance(C, LLPoint(C.lon, M_PI / 2.0)) <= R
                        || circleDistance(C, LLPoint(C.lon, -M_PI / 2.0)) <= R;
  LLPoint east = circlePoint(C, R, M_PI / 2.0);
  LLPoint west = circlePoint(C, R, 3.0 * M_PI / 2.0);
  if (!overPole) {
    // Either flag finds the turning point; a full circle has no flag of its own.
    const int searchFlag = flag == 1 || flag == -1 ? flag : 1;
    east = refineExtremalLongitudePoint(C, R, searchFlag, east);
    west = refineExtremalLongitudePoint(C, R, searchFlag, west);
  }
  if (PtIsOnArc(C, R, start, end, flag, east, tol))
    result.push_back(east);
  if (PtIsOnArc(C, R, start, end, flag, west, tol))
    result.push_back(west);
  return result;
}

double ArcLength(LLPoint C, double R, double start, double end, int flag)
{
  const double sweep = arcSweep(flag, start, end);
  if (R < kCircleSmallRadius)
    return circleSmallArcLength(C, R, sweep);
  // A full circle is integrated in the flag's direction; without a flag, either.
  return circleIntegratedArcLength(C, R, start, sweep, flag == 1 || flag == -1 ? flag : 1);
}

double computeAngleFromDistance(LLPoint C, double R, double start, int flag, double length)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  if (std::fabs(length) < ep.tol)
    return 0.0;
  checkArcFlag(flag);
  const int lengthFlag = length < 0.0 ? -flag : flag;
  const double target = std::fabs(length);
  // Azimuth increases along flag -1: the sweep's sign follows -lengthFlag.
  auto error = [&](double x) {
    return ArcLength(C, R, start, wrapTo2Pi(start + x), lengthFlag) - target;
  };
  // Near the whole turn the length jumps (an end within tol3 of the start
  // makes the full circle, one beyond it a short arc): a length within the
  // integration's accuracy of the circle, or closer to it than the arc that
  // ends tol3 before the start, is the whole turn; the search stays short of it.
  const double turn = 2.0 * M_PI - ep.tol3;
  auto inTurn = [&](double x) { return std::fmax(-turn, std::fmin(turn, x)); };
  if (target > 0.9 * circleSmallArcLength(C, R, 2.0 * M_PI)) {
    const double full = ArcLength(C, R, start, start, lengthFlag);
    const double accuracy = std::fmax(ep.tol, R * 1e-10);
    if (target <= full + accuracy && target >= full - accuracy - full * ep.tol3 / (2.0 * M_PI))
      return -lengthFlag * 2.0 * M_PI;
  }
  double x0 = inTurn(-lengthFlag * target / R);
  double e0 = error(x0);
  if (std::fabs(e0) <= ep.tol)
    return x0;
  double x1 = 1.01 * x0;
  if (0.01 * std::fabs(x0) < ep.tol3)
    x1 += 10.0 * ep.tol3;
  x1 = inTurn(x1);
  double e1 = error(x1);
  if (std::fabs(e1) <= ep.tol)
    return x1;
  for (int round = 2; round < 100; ++round) {
    const double next = inTurn(lineSolver::secantRoot(x0, e0, x1, e1));
    const double e = error(next);
    if (std::fabs(e) <= ep.tol)
      return next;
    x0 = x1;
    e0 = e1;
    x1 = next;
    e1 = e;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

std::vector<LLPoint> ArcsIntersectionPoint(const LLPoint& C1, double R1, const LLPoint& C2, double R2)
{
  const double n = 0.1 * engineEllipsoid.tol;
  std::vector<LLPoint> result;
  double d = 0.0, az12 = 0.0, az2 = 0.0;
  Inverse(C1, C2, d, az12, az2);
  if (!(d == d))
    return result;
  if (R1 + R2 - d < -n || d + n < std::fabs(R1 - R2))
    return result;
  if (std::fabs(R1 + R2 - d) <= n) {
    result.push_back(circlePoint(C1, R1, az12));
    return result;
  }
  if (std::fabs(std::fabs(R1 - R2) - d) <= n) {
    if (R1 > R2)
      result.push_back(circlePoint(C1, R1, az12));
    else if (R2 > R1)
      result.push_back(circlePoint(C2, R2, wrapTo2Pi(az2 + M_PI)));
    return result;
  }
  LLPoint x[2];
  Spherical_Distance_Intersection(C1, C2, R1, R2, x[0], x[1]);
  for (LLPoint& p : x)
    if (refineCirclesIntersection(C2, R2, C1, R1, p))
      result.push_back(p);
  return result;
}

std::vector<LLPoint> GeodesicArcIntersectionPoint(const LLPoint& P0, double azimuth, const LLPoint& C, double R)
{
  return lineCircleIntersection<lineSolver::GeodesicKind>(P0, azimuth, C, R);
}

std::vector<LLPoint> RhumbLineArcIntersectionPoint(const LLPoint& P0, double azimuth, const LLPoint& C, double R)
{
  return lineCircleIntersection<lineSolver::RhumbKind>(P0, azimuth, C, R);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
