// Geodesic lines: spherical first guesses, intersection, foot of a point, the
// centre of a circle touching two geodesics, fixed-angle points. The searches
// are the line solver's, run over the geodesic direct and inverse problems.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "LineSolver.h"

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/WholeTurns.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

// Solves the spherical triangle on side a-b for the arc from a, then walks it on the ellipsoid.
// Both lines count as unbounded, so x may lie behind either start.
int Spherical_Direction_Intersection(const LLPoint& a, const LLPoint& b, const double& azimuthA,
                                     const double& azimuthB, LLPoint& x)
{
  const double r = engineEllipsoid.r;
  double c = 0.0, azAB = 0.0, azBForward = 0.0;
  Inverse(a, b, c, azAB, azBForward);
  bool reversed = false;
  // Angle at a from the side a-b to line A, folded into 0 to pi. Each odd half turn dropped means
  // the opposite direction of the line, which reversed remembers for the walk.
  double alpha = azimuthA - azAB;
  bool oddTurns = false;
  alpha = dropWholeTurns(alpha, M_PI, &oddTurns);
  reversed = oddTurns;
  while (alpha > M_PI) {
    alpha -= M_PI;
    reversed = !reversed;
  }
  while (alpha < 0.0) {
    alpha += M_PI;
    reversed = !reversed;
  }
  double beta = (azBForward + M_PI) - azimuthB;
  beta = dropWholeTurns(beta, M_PI);
  while (beta > M_PI)
    beta -= M_PI;
  while (beta < 0.0)
    beta += M_PI;
  // A sum over pi points to the triangle on the other side of a-b, so both angles become their
  // supplements. With alpha -30 and beta 60 degrees, alpha folds to 150 with reversed set; the sum
  // 210 exceeds 180, leaving 30 and 120 with reversed cleared.
  if (alpha + beta > M_PI) {
    reversed = !reversed;
    alpha = M_PI - alpha;
    beta = M_PI - beta;
  }
  const double sigma = c / r;
  const double arc = std::atan2(std::sin(sigma) * std::sin(beta),
                                std::sin(alpha) * std::cos(beta) + std::cos(sigma) * std::cos(alpha) * std::sin(beta));
  double az = 0.0;
  Direct(a, arc * r, reversed ? azimuthA + M_PI : azimuthA, x, az);
  return 0;
}

// The spherical law of cosines gives the angle at a; x1 lies clockwise of the direction to b, x2
// counterclockwise. The quotient divides by the sines of distanceFromA and of a-b, so neither may
// be zero.
int Spherical_Distance_Intersection(const LLPoint& a, const LLPoint& b, const double& distanceFromA,
                                    const double& distanceFromB, LLPoint& x1, LLPoint& x2)
{
  const double r = engineEllipsoid.r;
  double c = 0.0, azAB = 0.0, azB = 0.0;
  Inverse(a, b, c, azAB, azB);
  const double cosGamma = (std::cos(distanceFromB / r) - std::cos(distanceFromA / r) * std::cos(c / r))
                          / (std::sin(distanceFromA / r) * std::sin(c / r));
  const double gamma = safeAcos(cosGamma);
  double az = 0.0;
  Direct(a, distanceFromA, azAB + gamma, x1, az);
  Direct(a, distanceFromA, azAB - gamma, x2, az);
  return 0;
}

int Spherical_Closest_Point(const LLPoint& a, const LLPoint& b, const double& azimuthA, LLPoint& x)
{
  const double r = engineEllipsoid.r;
  double c = 0.0, azAB = 0.0, azB = 0.0;
  Inverse(a, b, c, azAB, azB);
  const double theta = azimuthA - azAB;
  // The arc cosine below has no sign, so the side of a is settled here: at theta 120 degrees the
  // foot lies behind a and the walk takes azimuthA plus pi.
  const bool behind = std::cos(theta) < 0.0;
  const double crossTrack = safeAsin(std::sin(c / r) * std::sin(theta));
  const double alongTrack = safeAcos(std::cos(c / r) / std::cos(crossTrack));
  double az = 0.0;
  Direct(a, alongTrack * r, behind ? azimuthA + M_PI : azimuthA, x, az);
  return 0;
}

// Only the azimuth at a is taken from a2; the foot may fall beyond a2 or behind a.
int Spherical_Closest_Point(const LLPoint& a, const LLPoint& a2, const LLPoint& b, LLPoint& x)
{
  double s = 0.0, azimuth = 0.0, az2 = 0.0;
  Inverse(a, a2, s, azimuth, az2);
  return Spherical_Closest_Point(a, b, azimuth, x);
}

// Outputs are written only on success. Distances are negative behind a line's start, and the
// azimuths are those at x back towards the starts. A search that does not settle throws
// ConvergenceError.
bool GeodesicIntersectionPoint(LLPoint a, double azimuthA, LLPoint b, double azimuthB, LLPoint& x,
                               double& azimuthToA, double& distanceFromA, double& azimuthToB,
                               double& distanceFromB)
{
  lineSolver::IntersectionOutcome out;
  if (!lineSolver::linesIntersectionPoint<lineSolver::GeodesicKind>(a, azimuthA, b, azimuthB, out))
    return false;
  x = out.x;
  azimuthToA = out.azimuthToA;
  distanceFromA = out.distanceFromA;
  azimuthToB = out.azimuthToB;
  distanceFromB = out.distanceFromB;
  return true;
}

// The foot may lie behind p0. For q on the line the foot is q, the distance 0 and azimuthAtQ a
// perpendicular to the line.
bool ProjPointOnGeodesic(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot, double& azimuthAtQ,
                         double& distance)
{
  return lineSolver::projectPointOnLine<lineSolver::GeodesicKind>(p0, azimuth, q, foot, azimuthAtQ, distance);
}

namespace {

// Steps 5 and 6 of the centre search: secant rounds on the distance R from p1
// along line 1 until R equals the distance from the centre to line 2.
bool geodesicCentreRounds(const LLPoint& p1, double azimuth1, const LLPoint& p2, double azimuth2,
                          const LLPoint& guess, double guessDistance, LLPoint& centre, double& radius,
                          LLPoint& tangent)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  // The side of p1 is fixed by the guess; the rounds change only the unsigned distance.
  const double sign = guessDistance < 0.0 ? -1.0 : 1.0;
  LLPoint t;
  double azAtC = 0.0, rho = 0.0;
  if (!ProjPointOnGeodesic(p2, azimuth2, guess, t, azAtC, rho))
    return false;
  double rPrev = std::fabs(guessDistance);
  double gPrev = rPrev - rho;
  double r = rho;
  for (int round = 1; round <= 100; ++round) {
    if (round == 100)
      throw QRN::EXCEPTION::ConvergenceError();
    LLPoint c;
    double az = 0.0;
    Direct(p1, sign * r, azimuth1, c, az);
    if (!ProjPointOnGeodesic(p2, azimuth2, c, t, azAtC, rho))
      return false;
    const double g = r - rho;
    if (std::fabs(g) <= ep.tol) {
      centre = c;
      radius = rho;
      tangent = t;
      return true;
    }
    // For example, distances 1000 and 990 with errors 10 and 6 give 975 next.
    const double rNext = lineSolver::secantRoot(rPrev, gPrev, r, g);
    rPrev = r;
    gPrev = g;
    r = rNext;
  }
  return false;
}

}  // namespace

bool FindCenterOnGeodesic(const LLPoint& p1, double azimuth1, const LLPoint& p2, double azimuth2, LLPoint& centre,
                          double& radius, LLPoint& tangent)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  if (PtIsOnGeodesic(p2, azimuth2, p1, 2, ep.tol))
    return false;
  if (angleDifference(azimuth1, azimuth2) < ep.tol3)
    return false;
  LLPoint x;
  double azToP1 = 0.0, distP1 = 0.0, azToP2 = 0.0, distP2 = 0.0;
  if (!GeodesicIntersectionPoint(p1, wrapTo2Pi(azimuth1 - M_PI / 2.0), p2, azimuth2, x, azToP1, distP1, azToP2,
                                 distP2))
    return false;
  double alongLine2 = azimuth2;
  if (!(std::fabs(distP2) < ep.tol))
    alongLine2 = distP2 > 0.0 ? azToP2 + M_PI : azToP2;
  const double awayFromP1 = azToP1 + M_PI;
  // The mean of 350 and 10 degrees is 180, not 0, but that is the same line and the intersection
  // accepts points behind a start. Reversing azimuth2 selects the other bisector, and so another
  // circle.
  const double bisector = wrapTo2Pi(0.5 * (wrapTo2Pi(alongLine2) + wrapTo2Pi(awayFromP1)));
  LLPoint guess;
  double a1 = 0.0, guessDistance = 0.0, a2 = 0.0, d2 = 0.0;
  if (!GeodesicIntersectionPoint(p1, azimuth1, x, bisector, guess, a1, guessDistance, a2, d2))
    return false;
  return geodesicCentreRounds(p1, azimuth1, p2, azimuth2, guess, guessDistance, centre, radius, tangent);
}

// Here the caller's guideAzimuth replaces the bisector through x; the refinement is the same.
bool FindCenterOnGeodesic(double guideAzimuth, const LLPoint& p1, double azimuth1, const LLPoint& p2,
                          double azimuth2, LLPoint& centre, double& radius, LLPoint& tangent)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  if (PtIsOnGeodesic(p2, azimuth2, p1, 2, ep.tol))
    return false;
  const double tangentAzimuth = wrapTo2Pi(azimuth1 - M_PI / 2.0);
  const double folded = angleDifference(tangentAzimuth, azimuth2);
  if (folded < ep.tol3)
    return false;
  LLPoint x;
  double azToP1 = 0.0, distP1 = 0.0, azToP2 = 0.0, distP2 = 0.0;
  if (folded + 0.01 > M_PI) {
    // The tangent at p1 runs nearly against line 2: halfway to where line 1 meets it.
    LLPoint meet;
    if (!GeodesicIntersectionPoint(p1, azimuth1, p2, azimuth2, meet, azToP1, distP1, azToP2, distP2))
      return false;
    double az = 0.0;
    Direct(p1, 0.5 * distP1, azimuth1, x, az);
  } else if (!GeodesicIntersectionPoint(p1, tangentAzimuth, p2, azimuth2, x, azToP1, distP1, azToP2, distP2)) {
    return false;
  }
  LLPoint guess;
  double a1 = 0.0, guessDistance = 0.0, a2 = 0.0, d2 = 0.0;
  if (!GeodesicIntersectionPoint(p1, azimuth1, x, guideAzimuth, guess, a1, guessDistance, a2, d2))
    return false;
  return geodesicCentreRounds(p1, azimuth1, p2, azimuth2, guess, guessDistance, centre, radius, tangent);
}

// Gives at most two points, refined from the directions base plus and minus angle. A guess that
// fails to settle is dropped, and the sign of angle only swaps the order of the guesses.
std::vector<LLPoint> PointsToGeodesicAtFixedAngle(const LLPoint& lineStart, double lineAzimuth,
                                                  const LLPoint& point, double angle)
{
  return lineSolver::pointsToLineAtFixedAngle<lineSolver::GeodesicKind>(lineStart, lineAzimuth, point, angle);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
