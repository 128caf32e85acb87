// Tangent constructions on geodesic circles: circles touching two geodesics,
// tangents from a point or along a direction, a circle's shadow on a geodesic,
// tangents at a fixed angle, centres from three points or on a line, fillets,
// tangents of two circles, circles touching two circles or a circle and a point.
// Each starts from a spherical or planar guess refined on the ellipsoid.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "LineSolver.h"

#include <ShapeKernel/GeometricException.h>

#include <cmath>
#include <functional>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

double tangentDistance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return s;
}

double tangentBearing(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return a1;
}

// Callers pass a negative s to walk backwards, and treat the forward azimuth as still pointing the
// way the geodesic was started.
LLPoint tangentWalk(const LLPoint& c, double s, double azimuth, double* forward = nullptr)
{
  LLPoint p;
  double az = 0.0;
  Direct(c, s, azimuth, p, az);
  if (forward)
    *forward = az;
  return p;
}

// Midpoint of AB and the forward azimuth of AB there.
LLPoint tangentMidpoint(const LLPoint& a, const LLPoint& b, double& forward)
{
  double d = 0.0, az = 0.0, a2 = 0.0;
  Inverse(a, b, d, az, a2);
  return tangentWalk(a, 0.5 * d, az, &forward);
}

// Secant rounds from trials x0 and x1 on `error` until |error| <= limit; the
// 100th round throws ConvergenceError. Returns the root; error(x) also leaves
// its outputs in the caller's variables, so the last call is the answer's.
double tangentSecant(double x0, double x1, double limit, const std::function<double(double)>& error)
{
  double e0 = error(x0);
  // x1 must not be tried before this return: error would overwrite the outputs that belong to x0.
  if (std::fabs(e0) <= limit)
    return x0;
  double e1 = error(x1);
  for (int round = 1; round < 100; ++round) {
    if (std::fabs(e1) <= limit)
      return x1;
    const double next = lineSolver::secantRoot(x0, e0, x1, e1);
    x0 = x1;
    e0 = e1;
    x1 = next;
    e1 = error(x1);
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// The second trial of a relative step, with an absolute one when it is too small.
double tangentSecondTrial(double x0, double factor, double bump, double small)
{
  // A start of 0 with factor 1.01 and bump 0.01 gives 0.01; without the bump both trials would be
  // 0 and the secant would have no slope.
  const double x1 = factor * x0;
  return (factor - 1.0) * std::fabs(x0) < small ? x1 + bump : x1;
}

// One side of a circle's shadow on a geodesic, walked from the foot F.
void circleShadowBound(const LLPoint& f, double& s, double direction, const LLPoint& c, double r, double side,
                       LLPoint& linePoint, LLPoint& pointOnCircle)
{
  const double tol = engineEllipsoid.tol;
  for (int round = 1; round < 100; ++round) {
    const LLPoint x = tangentWalk(f, s, direction);
    const double toF = tangentBearing(x, f);
    const double perpendicular = wrapTo2Pi(side > 0.0 ? toF - M_PI / 2.0 : toF + M_PI / 2.0);
    LLPoint foot;
    double azAtC = 0.0, rho = 0.0;
    if (!ProjPointOnGeodesic(x, perpendicular, c, foot, azAtC, rho))
      throw QRN::EXCEPTION::GreaterThanDistMax();
    linePoint = x;
    pointOnCircle = foot;
    if (std::fabs(rho - r) <= tol)
      return;
    // On a plane, the perpendicular raised s away from the foot F passes the centre at distance s,
    // so a start at r is nearly right and each round only takes off the excess. s is a reference,
    // so the caller keeps the result.
    s -= rho - r;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// A circle of radius R1 + r about C1 whose point P lies at distance target from
// `other`; the azimuth at C1 refined from the guess.
double tangentCircleSearch(const LLPoint& c1, double r1, const LLPoint& other, double target, const LLPoint& guess,
                           LLPoint& p)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  // r1 is the full distance from c1 to the sought centre: the callers have already added the
  // touching circle's radius.
  auto error = [&](double u) {
    p = tangentWalk(c1, r1, u);
    return tangentDistance(other, p) - target;
  };
  const double u0 = tangentBearing(c1, guess);
  double x1 = 1.001 * u0;
  if (0.001 * std::fabs(u0) < ep.tol3)
    x1 += 0.0001;
  return tangentSecant(u0, x1, ep.tol, error);
}

}  // namespace

// Starts from the lines' intersection, goes the tangent length away from it, then shifts T1 along
// the first line until the centre is also R from the second. side is used as a factor and must be
// 1 (centre left of az1) or -1 (right). The outputs may already be written when false is returned.
bool TangentArcToTwoGeodesics(const LLPoint& P1, double az1, const LLPoint& P2, double az2, double R, int side,
                              LLPoint& centre, LLPoint& T1, LLPoint& T2)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  LLPoint s1 = P1, s2 = P2, x;
  double a1 = az1, a2 = az2;
  double toA = 0.0, dA = 0.0, toB = 0.0, dB = 0.0;
  if (!GeodesicIntersectionPoint(s1, a1, s2, a2, x, toA, dA, toB, dB))
    return false;
  if (tangentDistance(x, s1) < ep.tol) {
    s1 = tangentWalk(P1, -lineSolver::kLineShift, az1, &a1);
    if (!GeodesicIntersectionPoint(s1, a1, s2, a2, x, toA, dA, toB, dB))
      return false;
  }
  if (tangentDistance(x, s2) < ep.tol) {
    s2 = tangentWalk(P2, -lineSolver::kLineShift, az2, &a2);
    if (!GeodesicIntersectionPoint(s1, a1, s2, a2, x, toA, dA, toB, dB))
      return false;
  }
  double b1 = 0.0, b2 = 0.0;
  tangentWalk(s1, dA, a1, &b1);
  tangentWalk(s2, dB, a2, &b2);
  const double w = wrapTo2Pi(side <= 0 ? b1 + M_PI : b1);
  const double a = wrapTo2Pi(side <= 0 ? b2 : b2 + M_PI);
  const double phi = wrapToPi(w - a);
  if (std::fabs(std::sin(phi)) < ep.tol2)
    return false;
  const double s = phi > 0.0 ? 1.0 : -1.0;
  const double theta = std::fabs(phi) / 2.0;
  // On the sphere, a circle of radius theta times r fills the corner at its widest. The test also
  // keeps the argument of the arcsine below from exceeding 1.
  if (theta * ep.r < R)
    return false;
  // Distance from the corner to the tangent point, from the spherical right triangle with angle
  // theta at the corner. For lines crossing at 90 degrees and R = 1000 m it is close to 1000 m.
  const double t = safeAsin(std::tan(R / ep.r) / std::tan(theta)) * ep.r;
  const double x0 = dA + side * s * t;
  bool projected = true;
  auto error = [&](double along) {
    double b = 0.0;
    T1 = tangentWalk(s1, along, a1, &b);
    centre = tangentWalk(T1, R, wrapTo2Pi(b - side * M_PI / 2.0));
    double azAtC = 0.0, rho = 0.0;
    if (!ProjPointOnGeodesic(s2, a2, centre, T2, azAtC, rho)) {
      projected = false;
      return 0.0;
    }
    return R - rho;
  };
  const double e0 = error(x0);
  if (!projected)
    return false;
  const double x1 = x0 - e0 / std::sin(phi);
  // A projection that fails on the way ends the search with false.
  struct ProjectionFailed
  {
  };
  try {
    // Running out of rounds leaves as ConvergenceError, past the catch below; only a failed
    // projection becomes false.
    tangentSecant(x0, x1, 0.1 * ep.tol, [&](double along) {
      const double e = error(along);
      if (!projected)
        throw ProjectionFailed();
      return e;
    });
  } catch (const ProjectionFailed&) {
    return false;
  }
  return true;
}

// Returns the point on the right of the azimuth first, then the left one: for azimuth 0 they lie
// east and west of C. Both start from the same azimuth at C, the second with a negative radius.
std::vector<LLPoint> PointToArcTangentsParallel(const double& azimuth, const LLPoint& C, const double& R)
{
  const double limit = 0.1 * engineEllipsoid.tol;
  double u[2] = {wrapTo2Pi(azimuth + M_PI / 2.0), wrapTo2Pi(azimuth + M_PI / 2.0)};
  const double radius[2] = {R, -R};
  std::vector<LLPoint> result(2);
  bool done[2] = {false, false};
  // Each point is refined until its own tangent runs along the azimuth.
  for (int round = 1; round < 100; ++round) {
    for (int i = 0; i < 2; ++i) {
      if (done[i])
        continue;
      double b = 0.0;
      result[i] = tangentWalk(C, radius[i], u[i], &b);
      // The direction square to the radius changes between C and the circle, so e is the mismatch
      // left at the point itself; multiplied by R it becomes a length on the circle.
      const double e = wrapToPi(azimuth - wrapTo2Pi(b - M_PI / 2.0));
      if (std::fabs(e) * R <= limit)
        done[i] = true;
      else
        u[i] += e;
    }
    if (done[0] && done[1])
      return result;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// Returns P itself when P is on the circle, nothing when it is inside, and otherwise two points,
// one to each side of the line from C.
std::vector<LLPoint> PointToArcTangents(const LLPoint& P, const LLPoint& C, const double& R)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double d = 0.0, azCP = 0.0, beta = 0.0;
  Inverse(C, P, d, azCP, beta);
  if (std::fabs(d - R) < ep.tol)
    return {P};
  if (!(d >= R))
    return {};
  // In the spherical triangle with its right angle at the tangent point, cos gamma is tan R over
  // tan d. For R = 1000 m and d = 2000 m gamma is about 60 degrees.
  const double gamma = safeAcos(std::tan(R / ep.r) / std::tan(d / ep.r));
  double g[2] = {gamma, gamma};
  const double sign[2] = {1.0, -1.0};
  bool done[2] = {false, false};
  std::vector<LLPoint> result(2);
  for (int round = 1; round < 100; ++round) {
    for (int i = 0; i < 2; ++i) {
      if (done[i])
        continue;
      double b = 0.0;
      result[i] = tangentWalk(C, R, beta + sign[i] * g[i], &b);
      // The direction to P must be square to the radius. An angle above 90 degrees means the point
      // is too near P, so g grows by the excess. Each side keeps its own g because the two differ
      // on the ellipsoid.
      const double e = angleDifference(tangentBearing(result[i], P), b + M_PI) - M_PI / 2.0;
      if (std::fabs(e) * R <= 0.1 * ep.tol)
        done[i] = true;
      else
        g[i] += e;
    }
    if (done[0] && done[1])
      return result;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// linePoints[0] is the end of the shadow behind the foot of C, seen along the azimuth, and
// linePoints[1] the end ahead; circlePoints holds the matching points of the circle.
void ProjArcOnGeodesic(const LLPoint& P0, double azimuth, const LLPoint& C, double R, std::vector<LLPoint>& linePoints,
                       std::vector<LLPoint>& circlePoints)
{
  const double tol = engineEllipsoid.tol;
  double d = 0.0, azP0C = 0.0, a2 = 0.0;
  Inverse(P0, C, d, azP0C, a2);
  const double side = wrapToPi(azimuth - azP0C);
  linePoints.assign(2, LLPoint(0.0, 0.0));
  circlePoints.assign(2, LLPoint(0.0, 0.0));
  // With C on the line ahead of P0, the circle's own crossings bound the shadow: d = 5000 and R =
  // 1000 give 4000 and 6000 along the line.
  if (angleDifference(azP0C, azimuth) * d < tol) {
    linePoints[0] = circlePoints[0] = tangentWalk(P0, d - R, azimuth);
    linePoints[1] = circlePoints[1] = tangentWalk(P0, d + R, azimuth);
    return;
  }
  LLPoint foot;
  double azAtC = 0.0, q = 0.0;
  if (!ProjPointOnGeodesic(P0, azimuth, C, foot, azAtC, q))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  double a = azimuth;
  double s0 = 0.0, azP0F = 0.0;
  Inverse(P0, foot, s0, azP0F, a2);
  if (s0 >= tol) {
    // Forward azimuth of the line at F, in the line's own direction.
    const double along = angleDifference(azP0F, azimuth) > M_PI / 2.0 ? -s0 : s0;
    tangentWalk(P0, along, azimuth, &a);
  }
  // s is shared by the two calls, so the second bound starts from the first one's solution.
  double s = R;
  circleShadowBound(foot, s, wrapTo2Pi(a + M_PI), C, R, side, linePoints[0], circlePoints[0]);
  circleShadowBound(foot, s, a, C, R, side, linePoints[1], circlePoints[1]);
}

std::vector<TgSegAtFixAng> PointsToArcTangentsAtFixedAngle(const LLPoint& P0, double azimuth, const LLPoint& C,
                                                           double R, double angle)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  // Each row pairs a signed target angle with a planar guess for the azimuth from C; the two rows
  // of a sign are opposite points of the circle. A successful call returns four records in this
  // order, and one missing intersection throws for the whole call.
  const double cases[4][2] = {{angle, azimuth + angle + M_PI / 2.0},
                              {angle, azimuth + angle - M_PI / 2.0},
                              {-angle, azimuth - angle + M_PI / 2.0},
                              {-angle, azimuth - angle - M_PI / 2.0}};
  std::vector<TgSegAtFixAng> result;
  for (const auto& c : cases) {
    const double target = c[0];
    TgSegAtFixAng record;
    auto error = [&](double u) {
      double b = 0.0;
      record.arcPoint = tangentWalk(C, R, wrapTo2Pi(u), &b);
      double toP0 = 0.0, dP0 = 0.0, toT = 0.0, dT = 0.0;
      if (!GeodesicIntersectionPoint(P0, azimuth, record.arcPoint, wrapTo2Pi(b + M_PI / 2.0), record.linePoint, toP0,
                                     dP0, toT, dT))
        throw QRN::EXCEPTION::InvalidGeometry();
      // The angle between two lines repeats every half turn, so the difference is folded to within
      // a quarter turn: 170 degrees becomes -10.
      double delta = wrapToPi(toT - toP0);
      if (delta > M_PI / 2.0)
        delta -= M_PI;
      else if (delta < -M_PI / 2.0)
        delta += M_PI;
      return R * (delta - target);
    };
    tangentSecant(c[1] - 0.001, c[1] + 0.001, ep.tol, error);
    result.push_back(record);
  }
  return result;
}

// A positive distance puts the point on the right of A to B, a negative one on the left. The
// perpendicular at the midpoint is only the first guess; its azimuth is turned until both ends are
// equally far.
LLPoint FindPointOnSegmentAxis(const LLPoint& A, const LLPoint& B, double distance)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double forward = 0.0;
  const LLPoint m = tangentMidpoint(A, B, forward);
  const double a0 = wrapTo2Pi(forward + M_PI / 2.0);
  LLPoint x;
  auto error = [&](double a) {
    x = tangentWalk(m, distance, a);
    return tangentDistance(x, A) - tangentDistance(x, B);
  };
  tangentSecant(a0, tangentSecondTrial(a0, 1.001, 0.001, ep.tol3), ep.tol, error);
  return x;
}

LLPoint FindArcCentreFromThreePoints(const LLPoint& P1, const LLPoint& P2, const LLPoint& P3)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double f1 = 0.0, f2 = 0.0;
  const LLPoint m1 = tangentMidpoint(P1, P2, f1);
  const LLPoint m2 = tangentMidpoint(P2, P3, f2);
  LLPoint x;
  double toA = 0.0, x0 = 0.0, toB = 0.0, dB = 0.0;
  if (!GeodesicIntersectionPoint(m1, wrapTo2Pi(f1 + M_PI / 2.0), m2, wrapTo2Pi(f2 + M_PI / 2.0), x, toA, x0, toB,
                                 dB)) {
    double f13 = 0.0;
    x = tangentMidpoint(P1, P3, f13);
    x0 = 0.5 * tangentDistance(P1, P3);
  }
  const double d1 = tangentDistance(x, P1);
  if (std::fabs(d1 - tangentDistance(x, P2)) < ep.tol && std::fabs(d1 - tangentDistance(x, P3)) < ep.tol)
    return x;
  auto error = [&](double along) {
    // x is already equidistant from P1 and P2 within tol, so only P3 is left to match; each trial
    // runs its own inner secant.
    x = FindPointOnSegmentAxis(P1, P2, along);
    return tangentDistance(P1, x) - tangentDistance(P3, x);
  };
  tangentSecant(x0, tangentSecondTrial(x0, 1.01, 0.01, ep.tol), ep.tol, error);
  return x;
}

// Finds the centre on the line whose circle passes through both P0 and Q. In a plane, P0 at the
// origin, an eastward line and Q at (1000, 1000) give x0 = 1000, equally far from both.
LLPoint FindArcCenterOnLineFromPoint(const LLPoint& P0, const double& azimuth, const LLPoint& Q)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double forward = 0.0;
  const LLPoint m = tangentMidpoint(P0, Q, forward);
  LLPoint x;
  double toA = 0.0, x0 = 0.0, toB = 0.0, dB = 0.0;
  // A bisector that misses the line leaves no centre (Q on the line, or the
  // bisector running along it): its outputs would be meaningless.
  if (!GeodesicIntersectionPoint(P0, azimuth, m, wrapTo2Pi(forward + M_PI / 2.0), x, toA, x0, toB, dB))
    throw QRN::EXCEPTION::InvalidIntersection();
  if (!std::isfinite(x0))
    throw QRN::EXCEPTION::InvalidIntersection();
  auto error = [&](double along) {
    x = tangentWalk(P0, along, azimuth);
    // along can be negative, so its absolute value is the distance back to P0.
    return std::fabs(along) - tangentDistance(x, Q);
  };
  if (std::fabs(error(x0)) < ep.tol)
    return x;
  tangentSecant(x0, tangentSecondTrial(x0, 1.01, 0.01, ep.tol), ep.tol, error);
  return x;
}

void FindArcFromLinePointDistanceRadius(const LLPoint& L0, double azimuth, bool lineSide, const LLPoint& Q,
                                        double length, double R, bool segmentSide, LLPoint& centre,
                                        LLPoint& segmentEnd, LLPoint& linePoint)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  // Lays the segment from Q at azimuth x, puts the centre square to its end and measures how far
  // the circle misses the line. Each call overwrites all three outputs, so the accepted azimuth
  // must be the last one tried.
  auto filletError = [&](double x) {
    double b = 0.0;
    segmentEnd = tangentWalk(Q, length, x, &b);
    centre = tangentWalk(segmentEnd, R, wrapTo2Pi(segmentSide ? b + M_PI / 2.0 : b - M_PI / 2.0));
    LLPoint foot;
    double azAtC = 0.0, rho = 0.0;
    if (!ProjPointOnGeodesic(L0, azimuth, centre, foot, azAtC, rho))
      throw QRN::EXCEPTION::ConvergenceError();
    linePoint = tangentWalk(centre, R, azAtC);
    return rho - R;
  };
  // First azimuth: turn the segment about Q until its centre reaches the line
  // parallel to L0's at distance R.
  filletError(0.0);
  // Turning the segment about Q carries the centre round a circle, since segment and radius keep
  // their lengths: 300 and 400 would hold it about 500 from Q. x0 below is the turn from c0 to the
  // meeting point.
  const LLPoint c0 = centre;
  const double quarter = lineSide ? M_PI / 2.0 : -M_PI / 2.0;
  double forwardAtParallel = 0.0;
  const LLPoint parallelStart = tangentWalk(L0, R, wrapTo2Pi(azimuth - quarter), &forwardAtParallel);
  const double parallelAzimuth = wrapTo2Pi(forwardAtParallel + quarter);
  const std::vector<LLPoint> meets =
    GeodesicArcIntersectionPoint(parallelStart, parallelAzimuth, Q, tangentDistance(Q, c0));
  const LLPoint* target = nullptr;
  // The first meeting point ahead of parallelStart is taken; those behind it are ignored.
  for (const LLPoint& p : meets)
    if (angleDifference(tangentBearing(parallelStart, p), parallelAzimuth) <= M_PI / 2.0) {
      target = &p;
      break;
    }
  if (!target)
    throw QRN::EXCEPTION::ConvergenceError();
  const double x0 = wrapTo2Pi(tangentBearing(Q, *target) - tangentBearing(Q, c0));
  if (std::fabs(filletError(x0)) < ep.tol)
    return;
  tangentSecant(x0, x0 + 0.001, ep.tol, filletError);
}

std::vector<TgBetArcs> TangentsBetweenArcs(const LLPoint& C1, const double& R1, const LLPoint& C2, const double& R2)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  std::vector<TgBetArcs> result;
  double d = 0.0, az12 = 0.0, a2 = 0.0;
  Inverse(C1, C2, d, az12, a2);
  if (!(d >= ep.tol))
    return result;
  std::vector<double> candidates;
  // The first ratio gives the outer tangents, the second the crossing ones. R1 = 300, R2 = 100 and
  // d = 1000 give 0.2 and 0.4, so the starts lie about 78 and 66 degrees either side of az12.
  // Nested circles drop the first ratio, overlapping ones the second.
  for (const double ratio : {(R1 - R2) / d, (R1 + R2) / d})
    if (std::fabs(ratio) < 1.0) {
      const double c = safeAcos(ratio);
      candidates.push_back(wrapTo2Pi(az12 - c));
      candidates.push_back(wrapTo2Pi(az12 + c));
    }
  for (const double start : candidates) {
    TgBetArcs record;
    auto error = [&](double x) {
      double b = 0.0;
      record.firstPoint = tangentWalk(C1, R1, x, &b);
      LLPoint foot;
      double azAtC = 0.0, rho = 0.0;
      if (!ProjPointOnGeodesic(record.firstPoint, wrapTo2Pi(b + M_PI / 2.0), C2, foot, azAtC, rho))
        throw QRN::EXCEPTION::GreaterThanDistMax();
      double b2 = 0.0;
      record.secondPoint = tangentWalk(C2, R2, tangentBearing(C2, foot), &b2);
      return R2 * (angleDifference(b2, tangentBearing(record.secondPoint, record.firstPoint)) - M_PI / 2.0);
    };
    try {
      // Other exceptions, such as GreaterThanDistMax from error, leave the function and lose the
      // tangents already found.
      tangentSecant(start, tangentSecondTrial(start, 1.0001, 0.0001, ep.tol3), 0.1 * ep.tol, error);
      result.push_back(record);
    } catch (const QRN::EXCEPTION::ConvergenceError&) {
      // A candidate that does not settle is dropped.
    }
  }
  return result;
}

std::vector<ArcTgArcs> TangentArcBetweenTwoArcs(const LLPoint& C1, const double& R1, const LLPoint& C2,
                                                const double& R2, const double& r)
{
  std::vector<ArcTgArcs> result;
  const double d = tangentDistance(C1, C2);
  // The new circle must span the gap: R1 = R2 = 1000 and d = 5000 leave 3000, so r has to be at
  // least 1500.
  if (!(2.0 * r >= d - R1 - R2))
    return result;
  LLPoint guesses[2];
  Spherical_Distance_Intersection(C1, C2, R1 + r, R2 + r, guesses[0], guesses[1]);
  for (const LLPoint& g : guesses) {
    ArcTgArcs record;
    // Touching from outside puts the centre R1 + r from C1 and R2 + r from C2; the search holds
    // the first distance and turns the azimuth at C1 until the second fits.
    record.firstAzimuth = tangentCircleSearch(C1, R1 + r, C2, R2 + r, g, record.center);
    record.secondAzimuth = tangentBearing(C2, record.center);
    result.push_back(record);
  }
  return result;
}

std::vector<ArcTowPt> ArcTangentTowardsPoint(const LLPoint& C, const double& R, const LLPoint& Q, const double& r)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  std::vector<ArcTowPt> result;
  double d = 0.0, azCQ = 0.0, a2 = 0.0;
  Inverse(C, Q, d, azCQ, a2);
  // Such a circle exists exactly when R <= d <= R + 2r; at either bound it is the
  // one on the geodesic from C through Q.
  if (!(d >= R - ep.tol && d <= R + 2.0 * r + ep.tol))
    return result;
  // At both bounds the centre is R + r from C: with R = 1000 and r = 200, a Q at 1000 or at 1400
  // is 200 from the centre at 1200.
  if (std::fabs(d - R) < ep.tol || std::fabs(d - R - 2.0 * r) < ep.tol) {
    ArcTowPt record;
    record.azimuth = azCQ;
    record.center = tangentWalk(C, R + r, azCQ);
    result.push_back(record);
    return result;
  }
  LLPoint guesses[2];
  Spherical_Distance_Intersection(C, Q, R + r, r, guesses[0], guesses[1]);
  for (const LLPoint& g : guesses) {
    ArcTowPt record;
    record.azimuth = tangentCircleSearch(C, R + r, Q, r, g, record.center);
    result.push_back(record);
  }
  return result;
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
