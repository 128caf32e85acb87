// Geodesic loci: curves beside a geodesic segment at an offset that changes
// linearly with the length travelled along it.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <ShapeKernel/GeometricException.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

const double kGeoLocusPi = 3.14159265358979323846;

LLPoint geoLocusWalk(const LLPoint& c, double s, double azimuth, double* forward = nullptr)
{
  LLPoint p;
  double az = 0.0;
  Direct(c, s, azimuth, p, az);
  if (forward)
    *forward = az;
  return p;
}

// Signed length from the start: negative when p lies behind it.
double geoLocusSignedLength(const GeoLocus& G, const LLPoint& p, double* forwardAtP = nullptr)
{
  // The side is judged from the azimuth difference folded into 0 to pi. Azimuths of 350 and 10
  // degrees differ by 340, which folds to 20, so the point counts as ahead; more than a quarter
  // turn makes the length negative.
  double t = 0.0, alpha = 0.0, f = 0.0;
  Inverse(G.start, p, t, alpha, f);
  double c = wrapTo2Pi(std::fabs(alpha - G.azimuth));
  if (c > kGeoLocusPi)
    c = 2.0 * kGeoLocusPi - c;
  if (forwardAtP)
    *forwardAtP = f;
  return c > kGeoLocusPi / 2.0 ? -t : t;
}

void geoLocusProject(const GeoLocus& G, const LLPoint& P, LLPoint& foot, double& azimuthAtP, double& distance)
{
  // The projection gets no length, so the foot may fall outside the segment; callers that care
  // must test the extent themselves.
  if (!ProjPointOnGeodesic(G.start, G.azimuth, P, foot, azimuthAtP, distance))
    throw QRN::EXCEPTION::GreaterThanDistMax();
}

// Component along the locus tangent at X of the vector from X to P.
double geoLocusProjectionResidual(const GeoLocus& G, const LLPoint& P, const LLPoint& X)
{
  double s = 0.0, a1 = 0.0, phi = 0.0;
  Inverse(P, X, s, a1, phi);
  LLPoint unused;
  double tau = 0.0, normal = 0.0;
  LocusAzimuthAtPoint(G, X, unused, tau, normal);
  // phi is the direction of arrival at X from P, so phi + pi looks from X back to P. The result is
  // 0 when P lies square to the locus: 10 away at 60 degrees to the tangent gives 5.
  return s * std::cos(angleDifference(tau, phi + kGeoLocusPi));
}

}  // namespace

double distToLocusAtLength(const GeoLocus& G, const double& s)
{
  // Also extrapolates outside the segment. Offsets 100 to 200 over length 1000 give 125 at s = 250
  // and 90 at s = -100. G.length must not be 0.
  return G.distStart + s / G.length * (G.distEnd - G.distStart);
}

double distToLocusAtPoint(const GeoLocus& G, const LLPoint& P)
{
  return distToLocusAtLength(G, geoLocusSignedLength(G, P));
}

LLPoint evaluateAtLength(const GeoLocus& G, const double& s)
{
  if (std::fabs(s) < 0.1 * engineEllipsoid.tol)
    return G.startPoint;
  double fa = 0.0;
  const LLPoint N = geoLocusWalk(G.start, s, G.azimuth, &fa);
  const double d = distToLocusAtLength(G, s);
  if (std::fabs(d) < engineEllipsoid.tol)
    return N;
  // A positive offset lies to the right of travel, a quarter turn clockwise from the forward
  // azimuth; a negative one walks the same line backwards and lands on the left.
  return geoLocusWalk(N, d, wrapTo2Pi(fa + kGeoLocusPi / 2.0));
}

// Expects P on the base geodesic, since the offset is walked from P itself and not from a
// projected foot.
LLPoint evaluateAtPoint(const GeoLocus& G, const LLPoint& P)
{
  const double d = distToLocusAtPoint(G, P);
  if (std::fabs(d) < engineEllipsoid.tol)
    return P;
  double t = 0.0, n = 0.0, f = 0.0;
  Inverse(P, G.start, t, n, f);
  if (t < engineEllipsoid.tol)
    return G.startPoint;
  // f is the arrival direction at the start, so b looks from the start to P. On a geodesic heading
  // 90 degrees with P ahead, n is 270 and the normal is 180, the right-hand side.
  const double b = wrapTo2Pi(f + kGeoLocusPi);
  // Behind the start the azimuth towards the start points forwards.
  const double normal = angleDifference(b, G.azimuth) > kGeoLocusPi / 2.0 ? n + kGeoLocusPi / 2.0
                                                                           : n - kGeoLocusPi / 2.0;
  return geoLocusWalk(P, d, wrapTo2Pi(normal));
}

double offsetSideAzimuth(const GeoLocus& G, const double& d, const LLPoint& P)
{
  double f = 0.0;
  const double t = geoLocusSignedLength(G, P, &f);
  const double tol = engineEllipsoid.tol;
  // Behind the start, f points against the direction of the geodesic, so the quarter turn takes
  // the opposite sign to reach the same side.
  if (t < -tol) {
    const double k = d > 0.0 ? 1.0 : -1.0;
    return wrapTo2Pi(f - k * kGeoLocusPi / 2.0);
  }
  const double k = d < 0.0 ? 1.0 : -1.0;
  if (t >= tol)
    return wrapTo2Pi(f - k * kGeoLocusPi / 2.0);
  // Within tol of the start the azimuth from Inverse is meaningless, so the geodesic's own azimuth
  // stands in.
  return wrapTo2Pi(G.azimuth - k * kGeoLocusPi / 2.0);
}

void LocusAzimuthAtPoint(const GeoLocus& G, const LLPoint& P, LLPoint& foot, double& tangentAzimuth,
                         double& normalAzimuth)
{
  double distance = 0.0;
  geoLocusProject(G, P, foot, normalAzimuth, distance);
  const double d = distToLocusAtPoint(G, foot);
  const double k = d > 0.0 ? 1.0 : -1.0;
  // With almost no offset, the direction between P and its foot is undefined. The normal is
  // rebuilt as a quarter turn from the geodesic's direction at the foot, or from G.azimuth when
  // the foot is at the start.
  if (std::fabs(d) < engineEllipsoid.tol) {
    double t = 0.0, a1 = 0.0, fF = 0.0;
    Inverse(G.start, foot, t, a1, fF);
    const double reference = t < engineEllipsoid.tol ? G.azimuth : fF;
    normalAzimuth = reference - k * kGeoLocusPi / 2.0;
  }
  // The angle between locus and geodesic: offsets 0 to 100 over length 1000 give atan(0.1), about
  // 5.7 degrees. Since positive offsets lie to the right, a growing offset turns the tangent
  // clockwise.
  const double splay = std::atan((G.distEnd - G.distStart) / G.length);
  tangentAzimuth = wrapTo2Pi(normalAzimuth + splay + k * kGeoLocusPi / 2.0);
  normalAzimuth = wrapTo2Pi(normalAzimuth);
}

bool PtIsOnLocus(const GeoLocus& G, const LLPoint& P, double tolerance, LLPoint& foot)
{
  double toFoot = 0.0, e = 0.0;
  geoLocusProject(G, P, foot, toFoot, e);
  // G.extent is passed as the mode, so it decides whether feet past the end or behind the start
  // count. The foot is already written when the answer is false.
  if (!PtIsOnGeodesic(G.start, G.length, G.azimuth, foot, G.extent, tolerance))
    return false;
  double fp = 0.0, psi = 0.0, unused = 0.0;
  Inverse(foot, P, fp, psi, unused);
  double d = distToLocusAtPoint(G, foot);
  // Where the locus nearly touches the geodesic, the side of P means nothing, so matching
  // distances suffice.
  if (std::fabs(d - fp) < tolerance && std::fabs(d) < tolerance)
    return true;
  double ts = 0.0, back = 0.0;
  Inverse(foot, G.start, ts, back, unused);
  if (ts < engineEllipsoid.tol)
    back = G.azimuth + kGeoLocusPi;
  // back looks from the foot to the start. For a foot ahead of the start on a heading of 90
  // degrees, it is 270, and a positive offset expects P towards 180.
  double side = back - kGeoLocusPi / 2.0;
  if (!(d > 0.0)) {
    side = back + kGeoLocusPi / 2.0;
    d = std::fabs(d);
  }
  // P must lie on the expected side as well as at the right distance; otherwise its mirror image
  // across the geodesic would pass.
  return angleDifference(psi, wrapTo2Pi(side)) <= kGeoLocusPi / 2.0 - engineEllipsoid.tol3 &&
         std::fabs(e - d) < tolerance;
}

// Finds the foot by driving the residual along the locus tangent to zero with secant steps in s,
// the length along the base geodesic. The first guess comes from projecting P onto the chord
// between the locus end points and that point onto the geodesic.
void ProjPointOnLocus(const GeoLocus& G, const LLPoint& P, LLPoint& foot, double& azimuth, double& distance)
{
  const double tol = engineEllipsoid.tol;
  double chordLength = 0.0, chord = 0.0, unused = 0.0;
  Inverse(G.startPoint, G.endPoint, chordLength, chord, unused);
  LLPoint C, F;
  double az = 0.0, dist = 0.0;
  if (!ProjPointOnGeodesic(G.startPoint, chord, P, C, az, dist))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  geoLocusProject(G, C, F, az, dist);
  double s0 = 0.0;
  Inverse(G.start, F, s0, az, unused);
  LLPoint X0 = evaluateAtLength(G, s0);
  foot = X0;
  double e = 0.0, phi = 0.0;
  Inverse(P, X0, e, azimuth, phi);
  distance = e;
  if (e < tol)
    return;
  double r0 = geoLocusProjectionResidual(G, P, X0);
  if (std::fabs(r0) <= tol)
    return;
  // The residual is measured along the sloping locus, so the cosine of the slope converts it to
  // base length. Offsets 0 to 1000 over length 1000 turn a residual of 10 into a step of 7.07.
  double s1 = s0 + std::cos(std::atan2(G.distStart - G.distEnd, G.length)) * r0;
  LLPoint X1 = X0;
  for (int rounds = 0;;) {
    X1 = evaluateAtLength(G, s1);
    double moved = 0.0;
    Inverse(X0, X1, moved, unused, unused);
    if (moved < tol) {
      // The step no longer moves the point: probe either side for a sign change.
      const double offsets[4] = {0.1 * tol, -0.1 * tol, 0.2 * tol, -0.2 * tol};
      int best = -1;
      double bestResidual = 0.0;
      LLPoint bestPoint;
      for (int i = 0; i < 4; ++i) {
        const LLPoint probe = evaluateAtLength(G, s1 + offsets[i]);
        const double rp = geoLocusProjectionResidual(G, P, probe);
        // A sign change against r0 means the zero lies between the probe and X0, so the probe is
        // accepted as the foot.
        if (rp * r0 <= 0.0) {
          foot = probe;
          Inverse(P, probe, distance, azimuth, unused);
          return;
        }
        if (best < 0 || std::fabs(rp) < std::fabs(bestResidual)) {
          best = i;
          bestResidual = rp;
          bestPoint = probe;
        }
      }
      if (bestResidual == r0) {
        foot = X0;
        Inverse(P, X0, distance, azimuth, unused);
        return;
      }
      // No probe crossed zero, so the search goes on from the one with the smallest residual, with
      // s1 and X1 kept in step.
      s1 += offsets[best];
      X1 = bestPoint;
    }
    foot = X1;
    const double r1 = geoLocusProjectionResidual(G, P, X1);
    double next = s0;
    // Equal residuals would divide by zero, so next then stays at s0. For s0 = 100, r0 = 4, s1 =
    // 103 and r1 = 1, the secant gives 104.
    if (!(r1 == 0.0 && r0 == 0.0) && r1 != r0)
      next = s0 - r0 * (s1 - s0) / (r1 - r0);
    s0 = s1;
    r0 = r1;
    X0 = X1;
    s1 = next;
    if (++rounds >= 100)
      throw QRN::EXCEPTION::ConvergenceError();
    if (std::fabs(r1) <= 0.1 * tol)
      break;
  }
  // s1 already holds the next estimate here, while X1 is still the point whose residual met the
  // limit.
  foot = X1;
  Inverse(P, X1, distance, azimuth, unused);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
