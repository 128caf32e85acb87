// Intersections of loci with geodesics, circles and each other, and the arc
// touching two geodesic loci: seeds from closed-form pieces, each refined by a
// secant on one parameter, then cleaned of duplicates.

#include <ShapeKernel/EllipsoidicEngine.h>


#include <ShapeKernel/GeometricException.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

// The reshift length exceeds the shift length, so a length moved by either amount ends at or
// beyond the threshold of 1852 that triggered the move.
const double kLocusPi = 3.14159265358979323846;
const double kLocusShift = 1852.0;
const double kLocusReshift = 1855.0;
const int kLocusRounds = 99;

double locusDistance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return s;
}

double locusBearing(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return a1;
}

LLPoint locusWalk(const LLPoint& c, double s, double azimuth, double* forward = nullptr)
{
  LLPoint p;
  double az = 0.0;
  Direct(c, s, azimuth, p, az);
  if (forward)
    *forward = az;
  return p;
}

// A positive sweep, along which bearings from the centre grow, maps to -1, and a negative or zero
// sweep to 1. This is the direction sign handed to PtIsOnArc, so it must agree with the from and
// to order of the pieces.
int locusArcDirection(const ArcLocus& L)
{
  return L.sweepAngle > 0.0 ? -1 : 1;
}

// Every later point within tol of an earlier one is removed.
std::vector<LLPoint> locusDeduplicate(const std::vector<LLPoint>& points)
{
  // Points are compared with the kept ones, so order matters: with B at 0.8 tol and C at 1.6 tol
  // from A on one line, B is dropped and C stays, although C is within tol of B.
  std::vector<LLPoint> out;
  for (const LLPoint& p : points) {
    bool seen = false;
    for (const LLPoint& q : out)
      seen = seen || locusDistance(p, q) < engineEllipsoid.tol;
    if (!seen)
      out.push_back(p);
  }
  return out;
}

// Grows a in place. Points just appended count as well, so repeats inside b are dropped too, while
// repeats already in a stay. The two arguments must be different vectors, since push_back may
// reallocate a while b is being read.
void appendDistinctPoints(std::vector<LLPoint>& a, const std::vector<LLPoint>& b)
{
  for (const LLPoint& p : b) {
    bool seen = false;
    for (const LLPoint& q : a)
      seen = seen || locusDistance(p, q) < engineEllipsoid.tol;
    if (!seen)
      a.push_back(p);
  }
}

// Intersects the two full circles first, then keeps the points whose bearings lie on both arcs.
// The angles come in pairs: a1 to b1 belongs to C1, a2 to b2 belongs to C2.
std::vector<LLPoint> arcsCandidatesOnArcs(int dir1, int dir2, const LLPoint& C1, const LLPoint& C2, double a1,
                                          double b1, double a2, double b2, double r1, double r2)
{
  std::vector<LLPoint> out;
  for (const LLPoint& p : ArcsIntersectionPoint(C1, r1, C2, r2))
    if (PtIsOnArc(C1, r1, a1, b1, dir1, p, engineEllipsoid.tol) && PtIsOnArc(C2, r2, a2, b2, dir2, p, engineEllipsoid.tol))
      out.push_back(p);
  return out;
}

std::vector<LLPoint> geodesicCandidatesOnArc(const LLPoint& P, double az, const LLPoint& C, double r, double a,
                                             double b, int dir)
{
  std::vector<LLPoint> out;
  for (const LLPoint& p : GeodesicArcIntersectionPoint(P, az, C, r))
    if (PtIsOnArc(C, r, a, b, dir, p, engineEllipsoid.tol))
      out.push_back(p);
  return out;
}

// The scaled radii make grazing pieces yield a seed on one side or the other.
std::vector<LLPoint> lociCandidates(int dir1, int dir2, const LLPoint& C1, const LLPoint& C2, double a1, double b1,
                                    double a2, double b2, double r1, double r2)
{
  std::vector<LLPoint> out;
  // On a plane, circles of radius 100 with centres 200 apart just touch: 101 and 101 cut each
  // other, while 99 and 99 miss. For touching from inside, say radii 200 and 100 with centres 100
  // apart, the mixed pair 198 and 101 cuts. An ordinary crossing gives several nearby seeds, which
  // later refine to one point and are merged.
  const double f1[4] = {1.01, 1.01, 0.99, 0.99};
  const double f2[4] = {1.01, 0.99, 1.01, 0.99};
  for (int i = 0; i < 4; ++i)
    appendDistinctPoints(out, arcsCandidatesOnArcs(dir1, dir2, C1, C2, a1, b1, a2, b2, r1 * f1[i], r2 * f2[i]));
  return out;
}

std::vector<LLPoint> geodesicPieceCandidates(const LLPoint& P, double az, const LLPoint& C, double r, double a,
                                             double b, int dir)
{
  std::vector<LLPoint> out = geodesicCandidatesOnArc(P, az, C, r * 1.01, a, b, dir);
  appendDistinctPoints(out, geodesicCandidatesOnArc(P, az, C, r * 0.99, a, b, dir));
  return out;
}

// The geodesic circle through three locus points of a piece.
struct LocusPiece
{
  LLPoint centre;
  double radius;
  // Bearings of the first and last locus point seen from the piece's own centre, not from the
  // centre of the locus. The direction of travel is not stored; callers take it from
  // locusArcDirection.
  double from;
  double to;
};

// Cuts the sweep into steps of h and fits a circle through the start, middle and end of each. h
// must carry the sign of the sweep and divide it evenly, or the pieces leave the locus.
std::vector<LocusPiece> locusPieces(const ArcLocus& L, double h)
{
  std::vector<LocusPiece> pieces;
  // A zero step would keep i * h at zero and the loop below would not end.
  if (L.sweepAngle == 0.0 || h == 0.0)
    return pieces;
  // The small margin stops rounding from adding a piece that begins at the end of the sweep. A
  // sweep of -2 with h of -0.5 gives pieces at 0, -0.5, -1 and -1.5.
  for (int i = 0; std::fabs(i * h) < std::fabs(L.sweepAngle) - 1e-15; ++i) {
    const double a = i * h;
    const LLPoint p1 = evaluateAtAngle(L, a);
    const LLPoint p2 = evaluateAtAngle(L, a + h / 2.0);
    const LLPoint p3 = evaluateAtAngle(L, a + h);
    LocusPiece piece;
    piece.centre = FindArcCentreFromThreePoints(p1, p2, p3);
    piece.radius = locusDistance(piece.centre, p1);
    piece.from = locusBearing(piece.centre, p1);
    piece.to = locusBearing(piece.centre, p3);
    pieces.push_back(piece);
  }
  return pieces;
}

// Offset minus signed distance from the nominal circle: zero on the locus.
double arcLocusResidual(const ArcLocus& L, const LLPoint& X)
{
  LLPoint F;
  double az = 0.0, e = 0.0;
  ProjPointOnArc(L.center, L.radius, X, F, az, e);
  const double c = locusDistance(L.center, X);
  const double R = L.radius;
  const double tol = engineEllipsoid.tol;
  // The sign of an offset depends on the sweep: for a positive sweep points outside the circle
  // count as negative, otherwise points inside do. With radius 1000, a positive sweep and X at
  // 1020 from the centre, e becomes -20, so an offset of -20 gives residual 0.
  if ((L.sweepAngle > 0.0 && R - c < tol) || (L.sweepAngle <= 0.0 && R - c > tol))
    e = -e;
  return distToLocusAtPoint(L, F) - e;
}

// A secant on x from (x0, r0) and trial x1; true with the settled x when the
// residual reaches 0.1 tol within 99 rounds.
bool locusSecant(double x0, double r0, double x1, const std::function<double(double)>& residual, double& root)
{
  for (int round = 0; round < kLocusRounds; ++round) {
    // Callers let their residual store the point it evaluates. The accepted x is the last one
    // evaluated, so that stored point is the solution when true comes back.
    const double r1 = residual(x1);
    if (std::fabs(r1) <= 0.1 * engineEllipsoid.tol) {
      root = x1;
      return true;
    }
    // From x0 = 0 with residual 4 and x1 = 1 with residual 2, the next trial is 2. Equal residuals
    // would divide by zero, so the search steps back to x0. A start that is already a root has r0
    // = 0, which also leads back to x0 and settles one round later.
    const double next = (r1 == r0) ? x0 : x0 - r0 * (x1 - x0) / (r1 - r0);
    x0 = x1;
    r0 = r1;
    x1 = next;
    if (!std::isfinite(x1))
      return false;
  }
  return false;
}

// Signed length of p's foot on G's nominal geodesic; GreaterThanDistMax when
// there is no foot.
double geoLocusFootLength(const GeoLocus& G, const LLPoint& p, LLPoint& foot)
{
  double az = 0.0, e = 0.0;
  if (!ProjPointOnGeodesic(G.start, G.azimuth, p, foot, az, e))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  const double s = locusDistance(G.start, foot);
  // The distance carries no sign, so the side is found by walking s forward from the start: if
  // that misses the foot, the foot lies behind the start.
  return locusDistance(locusWalk(G.start, s, G.azimuth), foot) > engineEllipsoid.tol ? -s : s;
}

// The geodesic locus residual of X: offset minus signed distance, positive
// offsets on their own side. False when no foot is found within DIST_MAX.
bool geoLocusResidual(const GeoLocus& G, const LLPoint& X, double& residual, double& azimuthToFoot)
{
  LLPoint F;
  double e = 0.0;
  // Writing the test as a negated comparison also rejects a distance that is not a number.
  if (!ProjPointOnGeodesic(G.start, G.azimuth, X, F, azimuthToFoot, e) || !(e <= DIST_MAX()))
    return false;
  const double d = distToLocusAtPoint(G, F);
  // More than 90 degrees from the offset side means X lies across the nominal geodesic. With an
  // offset of 50, X at 60 on the offset side gives 10, and at 60 on the other side gives -110.
  if (angleDifference(locusBearing(F, X), offsetSideAzimuth(G, d, F)) > kLocusPi / 2.0)
    e = -e;
  residual = e - std::fabs(d);
  return true;
}

}  // namespace

// The geodesic runs both ways from P, so a crossing behind P has a negative length. Each seed is
// refined on its own by a secant on the length from a movable reference point Q.
std::vector<LLPoint> GeoLocusIntersectionPoint(const LLPoint& P, double az, const ArcLocus& L)
{
  const double tol = engineEllipsoid.tol;
  // Just above the limit of 100 tol, the three points of an eighth piece are still about 6 tol
  // apart. Shorter loci are taken as one piece, so that a circle is not fitted through points that
  // nearly coincide.
  const double h = std::fabs((L.radius + (L.distStart + L.distEnd) / 2.0) * L.sweepAngle) > 100.0 * tol
                       ? L.sweepAngle / 8.0
                       : L.sweepAngle;
  std::vector<LLPoint> seeds;
  for (const LocusPiece& piece : locusPieces(L, h))
    appendDistinctPoints(seeds, geodesicPieceCandidates(P, az, piece.centre, piece.radius, piece.from, piece.to,
                                                        locusArcDirection(L)));
  std::vector<LLPoint> found;
  if (seeds.empty())
    return found;
  for (const LLPoint& seed : seeds) {
    LLPoint Q = P;
    double phi = az;
    double s = locusDistance(Q, seed);
    if (locusDistance(locusWalk(Q, s, phi), seed) > tol)
      s = -s;
    // Keep the search start away from the seed, so that lengths stay well posed.
    auto shift = [&](double& length, double by) {
      // Q moves back along the geodesic, away from the target, and phi is updated because the
      // azimuth changes along the way. A length of 10 shifted by 1852 becomes 1862; a length of
      // -10 becomes -1862.
      const double step = length >= 0.0 ? -by : by;
      Q = locusWalk(Q, step, phi, &phi);
      length -= step;
    };
    if (std::fabs(s) < kLocusShift)
      shift(s, kLocusShift);
    LLPoint F;
    double psi = 0.0, e = 0.0;
    ProjPointOnArc(L.center, L.radius, seed, F, psi, e);
    const auto residualAt = [&](const LLPoint& S) {
      LLPoint foot;
      double toFoot = 0.0, dist = 0.0;
      ProjPointOnArc(L.center, L.radius, S, foot, toFoot, dist);
      const double d = distToLocusAtPoint(L, foot);
      const double vs = locusDistance(evaluateAtPoint(L, foot), S);
      // Tells the side without a bearing. With an offset of 50, a point 30 across the circle is 80
      // from the locus and gets residual -80. A point 10 out on the proper side is 40 from the
      // locus; the second test keeps its distance positive and the residual is -40.
      if (dist < vs && vs > std::fabs(d))
        dist = -dist;
      return dist - std::fabs(d);
    };
    double s0 = s;
    double r0 = residualAt(seed);
    // The cosine turns a distance across the arc into a length along the geodesic: at 60 degrees a
    // residual of 10 moves the length by 20. This is a first trial that the secant then corrects.
    double s1 = s - r0 / std::cos(angleDifference(psi, phi));
    bool settled = false;
    LLPoint S = seed;
    // The secant is written out here because locusSecant has no way to move the reference point
    // between rounds.
    for (int round = 0; round < kLocusRounds && std::isfinite(s1); ++round) {
      S = locusWalk(Q, s1, phi);
      const double r1 = residualAt(S);
      if (std::fabs(r1) <= 0.1 * tol) {
        settled = true;
        break;
      }
      const double next = (r1 == r0) ? s0 : s0 - r0 * (s1 - s0) / (r1 - r0);
      s0 = s1;
      r0 = r1;
      s1 = next;
      if (std::fabs(s1) < kLocusShift) {
        // Both lengths move with the reference, so the secant stays consistent.
        const double before = s1;
        shift(s1, kLocusReshift);
        // s0 was measured from the old Q. Without the same change the difference s1 - s0 would be
        // wrong by the shift, and so would the next slope.
        s0 += s1 - before;
      }
    }
    // A seed that does not settle is dropped without an exception, so one bad seed does not cost
    // the other crossings.
    if (settled)
      found.push_back(S);
  }
  // Seeds lie off the locus, so near an end they can fall outside the bearings of the pieces. The
  // ends are therefore tested directly, and a point found both ways is merged below.
  for (const LLPoint& end : {L.startPoint, L.endPoint})
    if (PtIsOnGeodesic(P, az, end, 0, tol))
      found.push_back(end);
  return locusDeduplicate(found);
}

std::vector<LLPoint> GeoLocusIntersectionPoint(const LLPoint& P1, const LLPoint& P2, const ArcLocus& L)
{
  // P2 gives the direction alone; crossings beyond P2 or behind P1 are also returned.
  return GeoLocusIntersectionPoint(P1, locusBearing(P1, P2), L);
}

std::vector<LLPoint> ArcLocusIntersectionPoint(const ArcLocus& L, const LLPoint& C, double rc)
{
  const double tol = engineEllipsoid.tol;
  // Sweeps up to a full turn get pieces of at most 90 degrees: 100 degrees gives two pieces of 50,
  // and 360 degrees would give five but is capped at four of 90.
  const int n = std::min(static_cast<int>(std::floor(std::fabs(L.sweepAngle) / (kLocusPi / 2.0))) + 1, 4);
  std::vector<LLPoint> seeds;
  for (const LocusPiece& piece : locusPieces(L, L.sweepAngle / n)) {
    // The locus radius is scaled while rc stays exact. The circle is passed as an arc from 0 to 2
    // pi so that its bearings exclude nothing.
    for (double scale : {1.01, 0.99})
      appendDistinctPoints(seeds, arcsCandidatesOnArcs(locusArcDirection(L), 1, piece.centre, C, piece.from, piece.to,
                                                       0.0, 2.0 * kLocusPi, piece.radius * scale, rc));
  }
  std::vector<LLPoint> found;
  for (const LLPoint& seed : seeds) {
    LLPoint foot;
    double az = 0.0, e = 0.0;
    ProjPointOnArc(C, rc, seed, foot, az, e);
    // The unknown is the bearing from C, so every trial point lies on the circle and the residual
    // measures the locus alone. Wrapping keeps s0 from being negative, hence s1 - s0 below needs
    // no absolute value.
    const double s0 = wrapTo2Pi(locusBearing(C, foot));
    double s1 = s0 * 1.001;
    // Near bearing zero a relative step vanishes: s0 = 0 would give s1 = 0 and a secant without a
    // slope. The fixed step makes it 0.00001.
    if (s1 - s0 < engineEllipsoid.tol3)
      s1 += 0.00001;
    LLPoint X = foot;
    double root = 0.0;
    const auto residual = [&](double a) {
      X = locusWalk(C, rc, a);
      return arcLocusResidual(L, X);
    };
    if (locusSecant(s0, arcLocusResidual(L, foot), s1, residual, root))
      found.push_back(X);
  }
  (void)tol;
  return locusDeduplicate(found);
}

std::vector<LLPoint> LociIntersectionPoint(const ArcLocus& L1, const ArcLocus& L2)
{
  std::vector<LLPoint> seeds;
  // Four pieces on each side give up to 16 pairs, and lociCandidates tries four radius pairings
  // for each.
  const std::vector<LocusPiece> pieces1 = locusPieces(L1, L1.sweepAngle / 4.0);
  const std::vector<LocusPiece> pieces2 = locusPieces(L2, L2.sweepAngle / 4.0);
  for (const LocusPiece& p1 : pieces1)
    for (const LocusPiece& p2 : pieces2)
      appendDistinctPoints(seeds, lociCandidates(locusArcDirection(L1), locusArcDirection(L2), p1.centre, p2.centre,
                                                 p1.from, p1.to, p2.from, p2.to, p1.radius, p2.radius));
  const double s = L1.sweepAngle > 0.0 ? 1.0 : -1.0;
  std::vector<LLPoint> found;
  for (const LLPoint& seed : seeds) {
    LLPoint F;
    double az = 0.0, e = 0.0;
    ProjPointOnArc(L1.center, L1.radius, seed, F, az, e);
    // Angle from the start of L1 in its own direction, signed like the sweep. With a negative
    // sweep, start 1.0 and bearing 0.7 it is -0.3; with a positive sweep, start 6.2 and bearing
    // 0.1 it is about 0.18, across north.
    const double a0 = s * wrapTo2Pi(s * (locusBearing(L1.center, F) - L1.startAngle));
    LLPoint X = evaluateAtAngle(L1, a0);
    double a1 = a0 * 1.01;
    if (a1 - a0 < engineEllipsoid.tol3)
      a1 += 0.00001;
    double root = 0.0;
    const auto residual = [&](double a) {
      X = evaluateAtAngle(L1, a);
      // X lies on L1 by construction, so a zero residual against L2 makes it a common point.
      return arcLocusResidual(L2, X);
    };
    if (locusSecant(a0, arcLocusResidual(L2, X), a1, residual, root))
      found.push_back(X);
  }
  return locusDeduplicate(found);
}

std::vector<LLPoint> LociIntersectionPoint(const GeoLocus& G, const ArcLocus& L)
{
  std::vector<LLPoint> found;
  // The geodesic through the two ends of G stands in for the locus while seeding. The loop then
  // solves for the length along the nominal geodesic, which puts each trial point on G itself.
  for (const LLPoint& seed : GeoLocusIntersectionPoint(G.startPoint, G.endPoint, L)) {
    LLPoint F;
    const double s0 = geoLocusFootLength(G, seed, F);
    LLPoint X = evaluateAtLength(G, s0);
    double s1 = s0 * 1.01;
    // Lengths can be negative here, hence the absolute value. A start near length zero gets a
    // fixed step of 0.01, since one percent of it would be no step.
    if (std::fabs(s1 - s0) < engineEllipsoid.tol3)
      s1 += 0.01;
    double root = 0.0;
    const auto residual = [&](double s) {
      X = evaluateAtLength(G, s);
      return arcLocusResidual(L, X);
    };
    if (locusSecant(s0, arcLocusResidual(L, X), s1, residual, root))
      found.push_back(X);
  }
  return locusDeduplicate(found);
}

bool TangentArcToTwoLoci(const GeoLocus&, const ArcLocus&, double, int, LLPoint&, LLPoint&, LLPoint&)
{
  throw QRN::EXCEPTION::NotImplemented(std::string("TangentArcToTwoLoci ArcLocus"));
}

// Fallback seed search: samples G in 20 steps and looks for a change in the side of the line from
// P on which the sample lies. X and s are written just when true is returned.
bool scanGeodesicForBracket(const LLPoint& P, LLPoint& X, double az, const GeoLocus& G, double q, double& s)
{
  const double tol = engineEllipsoid.tol;
  if (G.length + tol <= 0.0)
    return false;
  const double w = G.length / 20.0;
  bool havePrevious = false;
  int previous = 0;
  for (double t = 0.0; t < tol + G.length; t += w) {
    const LLPoint Y = locusWalk(G.startPoint, t, q);
    // The bearing from P to a point at P has no meaning, so such a sample is skipped.
    if (locusDistance(P, Y) < tol)
      continue;
    const double e = wrapToPi(locusBearing(P, Y) - az);
    const int sign = (e > 0.0) - (e < 0.0);
    // The sign also flips where G crosses the line behind P, because the wrapped angle jumps
    // between pi and -pi there.
    if (havePrevious && sign != previous) {
      // The middle of the last step is close enough for a seed. With length 2000 the step is 100,
      // and a change seen at 300 puts X at 250.
      X = locusWalk(G.startPoint, t - w / 2.0, q);
      s = locusDistance(P, X);
      // The distance is unsigned, so both directions along the line are walked and the one landing
      // nearer to X decides the sign.
      if (locusDistance(locusWalk(P, -s, az), X) < locusDistance(locusWalk(P, s, az), X))
        s = -s;
      return true;
    }
    havePrevious = true;
    previous = sign;
  }
  return false;
}

// Returns true with X on the locus, false when there is no seed or the search leaves DIST_MAX, and
// throws ConvergenceError when 99 rounds do not settle. X is overwritten by trials, so it has
// meaning for the caller just on true.
bool GeoLocusIntersectionPoint(const LLPoint& P, double az, const GeoLocus& G, LLPoint& X)
{
  const double tol = engineEllipsoid.tol;
  const double q = locusBearing(G.startPoint, G.endPoint);
  double toA = 0.0, s = 0.0, toB = 0.0, sB = 0.0;
  bool seeded = false;
  try {
    seeded = GeodesicIntersectionPoint(P, az, G.startPoint, q, X, toA, s, toB, sB);
  } catch (const QRN::EXCEPTION::ConvergenceError&) {
    // An unsettled seed search is a missing seed: the scan below tries next.
    seeded = false;
  }
  if (!seeded && !scanGeodesicForBracket(P, X, az, G, q, s))
    return false;
  if (std::fabs(s) > DIST_MAX())
    return false;
  LLPoint Q = P;
  double phi = az;
  // The start is moved once, before the secant, so that the azimuth is not taken over a very short
  // length. Afterwards s is at least 1852 in size, which also makes the step of 0.001 * s below a
  // real one.
  if (std::fabs(s) < kLocusShift) {
    const double step = s >= 0.0 ? -kLocusShift : kLocusShift;
    Q = locusWalk(Q, step, phi, &phi);
    s -= step;
  }
  double r0 = 0.0, toFoot = 0.0;
  if (!geoLocusResidual(G, X, r0, toFoot))
    return false;
  if (std::fabs(r0) <= 0.1 * tol)
    return true;
  double s1 = s - r0 / std::cos(angleDifference(toFoot, phi));
  // A geodesic nearly parallel to the locus makes the cosine tiny and the first step huge; a step
  // of one thousandth replaces it. An unchanged length would leave the secant without a second
  // point.
  if (std::fabs(s1) > DIST_MAX())
    s1 = s + 0.001 * s;
  else if (s1 == s)
    s1 = s + 0.001;
  double s0 = s;
  for (int round = 0; round < kLocusRounds; ++round) {
    if (!(std::fabs(s1) <= DIST_MAX()))
      return false;
    X = locusWalk(Q, s1, phi);
    double r1 = 0.0;
    if (!geoLocusResidual(G, X, r1, toFoot))
      return false;
    if (std::fabs(r1) <= 0.1 * tol)
      return true;
    const double next = (r1 == r0) ? s0 : s0 - r0 * (s1 - s0) / (r1 - r0);
    s0 = s1;
    r0 = r1;
    s1 = next;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

bool GeoLocusIntersectionPoint(const LLPoint& P1, const LLPoint& P2, const GeoLocus& G, LLPoint& X)
{
  return GeoLocusIntersectionPoint(P1, locusBearing(P1, P2), G, X);
}

bool LociIntersectionPoint(const GeoLocus& G1, const GeoLocus& G2, LLPoint& X)
{
  const double tol = engineEllipsoid.tol;
  const double tol3 = engineEllipsoid.tol3;
  // With coinciding starts the bearing between them is undefined, so the end of G2 is used.
  const double beta = locusDistance(G1.start, G2.start) < tol ? locusBearing(G1.start, G2.end)
                                                               : locusBearing(G1.start, G2.start);
  // Accepts either direction along the line. The early exit below needs both nominal geodesics on
  // this line and both offsets constant, since a locus with a changing offset can still cross the
  // other.
  const auto onLine = [&](double azimuth) {
    return angleDifference(beta, azimuth) < tol3 || angleDifference(beta + kLocusPi, azimuth) < tol3;
  };
  // Parallel loci never meet: answered at once.
  if (onLine(G1.azimuth) && onLine(G2.azimuth) && std::fabs(G1.distStart - G1.distEnd) < tol &&
      std::fabs(G2.distStart - G2.distEnd) < tol)
    return false;
  const double q1 = locusBearing(G1.startPoint, G1.endPoint);
  const double q2 = locusBearing(G2.startPoint, G2.endPoint);
  LLPoint seed;
  double toA = 0.0, sA = 0.0, toB = 0.0, sB = 0.0;
  bool seeded = false;
  try {
    seeded = GeodesicIntersectionPoint(G1.startPoint, q1, G2.startPoint, q2, seed, toA, sA, toB, sB);
  } catch (const QRN::EXCEPTION::ConvergenceError&) {
    seeded = false;
  }
  // The spherical crossing is just a seed; its error is removed by the ellipsoidic secant below.
  if (!seeded)
    Spherical_Direction_Intersection(G1.startPoint, G2.startPoint, q1, q2, seed);
  LLPoint F;
  double az = 0.0, e = 0.0;
  if (!ProjPointOnGeodesic(G1.start, G1.azimuth, seed, F, az, e))
    return false;
  double s = locusDistance(G1.start, F);
  if (locusDistance(locusWalk(G1.start, s, G1.azimuth), F) > tol)
    s = -s;
  if (locusDistance(locusWalk(G1.start, std::fabs(s), G1.azimuth), F) > DIST_MAX())
    return false;
  // Residual of G2 at the locus point of G1 at length s.
  const auto residual = [&](double length, LLPoint& F2, bool& ok) {
    X = evaluateAtLength(G1, length);
    double toF2 = 0.0, dist = 0.0;
    ok = ProjPointOnGeodesic(G2.start, G2.azimuth, X, F2, toF2, dist);
    if (!ok)
      return 0.0;
    // Direction of G2 at the foot, which differs from its azimuth at the start. If the foot lies
    // behind the start, the azimuth found there points backwards and is turned by pi. At the start
    // itself the given azimuth serves, as the inverse has no direction.
    double forward = G2.azimuth;
    double t = 0.0, a1 = 0.0, f = 0.0;
    Inverse(G2.start, F2, t, a1, f);
    if (t >= tol) {
      forward = f;
      if (angleDifference(a1, G2.azimuth) > kLocusPi / 2.0)
        forward = wrapTo2Pi(f + kLocusPi);
    }
    // Left of G2 counts as negative: heading 90 degrees with X at bearing 0 gives a difference of
    // 90, so the distance is flipped.
    if (wrapToPi(forward - locusBearing(F2, X)) > 0.0)
      dist = -dist;
    return distToLocusAtPoint(G2, F2) - dist;
  };
  bool ok = true;
  LLPoint F2;
  double s0 = s;
  double m0 = residual(s0, F2, ok);
  if (!ok)
    return false;
  // The second length from a fixed-point step through G2's locus point.
  LLPoint F1;
  double az1 = 0.0, e1 = 0.0;
  if (!ProjPointOnGeodesic(G1.start, G1.azimuth, evaluateAtPoint(G2, F2), F1, az1, e1))
    return false;
  double s1 = locusDistance(G1.start, F1);
  if (locusDistance(locusWalk(G1.start, s1, G1.azimuth), F1) > tol)
    s1 = -s1;
  // Two nearly equal lengths give a slope made of rounding noise, so the second is moved by one
  // percent.
  if (std::fabs(s1 - s0) < tol)
    s1 *= 1.01;
  for (int round = 1; round < 100; ++round) {
    if (!(std::fabs(s1) <= DIST_MAX()))
      return false;
    const double m1 = residual(s1, F2, ok);
    if (!ok)
      return false;
    if (std::fabs(m1) <= 0.1 * tol)
      return true;
    const double next = (m1 == m0) ? s0 : s0 - m0 * (s1 - s0) / (m1 - m0);
    s0 = s1;
    m0 = m1;
    s1 = next;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

std::vector<LLPoint> ArcLocusIntersectionPoint(const GeoLocus& G, const LLPoint& C, double rc)
{
  const double tol = engineEllipsoid.tol;
  LLPoint Y;
  double az = 0.0, p = 0.0;
  ProjPointOnLocus(G, C, Y, az, p);
  // The nearest point of the locus decides the case: at distance rc within tol it is the one
  // touching point, and farther away there is none. The touching test must come first, or a
  // distance slightly above rc would count as a miss.
  if (std::fabs(p - rc) < tol)
    return {Y};
  if (p > rc)
    return {};
  LLPoint foot;
  double tangent = 0.0, normal = 0.0;
  LocusAzimuthAtPoint(G, Y, foot, tangent, normal);
  // Nearer than rc, the tangent at Y cuts the circle on both sides. On a plane, rc = 100 and p =
  // 60 give seeds 80 either way. They are refined in place through the reference below.
  std::vector<LLPoint> points = GeodesicArcIntersectionPoint(Y, tangent, C, rc);
  for (LLPoint& seed : points) {
    LLPoint F;
    double toFoot = 0.0, e = 0.0;
    if (!ProjPointOnGeodesic(G.start, G.azimuth, seed, F, toFoot, e))
      throw QRN::EXCEPTION::GreaterThanDistMax();
    double s0 = locusDistance(G.start, F);
    const LLPoint check = locusWalk(G.start, s0, G.azimuth);
    if (std::fabs(check.lon - F.lon) > engineEllipsoid.tol3 || std::fabs(check.lat - F.lat) > engineEllipsoid.tol3)
      s0 = -s0;
    LLPoint X = evaluateAtLength(G, s0);
    double r0 = locusDistance(X, C) - rc;
    double s1 = s0 * 1.001;
    if (std::fabs(s0 - s1) < tol)
      s1 += 0.00001;
    // X and r0 are updated together, so when the loop ends X is the point that met the tolerance.
    // A seed that does not settle throws here and ends the whole call.
    for (int round = 0; std::fabs(r0) > 0.1 * tol; ++round) {
      if (round >= kLocusRounds)
        throw QRN::EXCEPTION::ConvergenceError();
      X = evaluateAtLength(G, s1);
      const double r1 = locusDistance(X, C) - rc;
      const double next = (r1 == r0) ? s0 : s0 - r0 * (s1 - s0) / (r1 - r0);
      s0 = s1;
      r0 = r1;
      s1 = next;
    }
    seed = X;
  }
  return points;
}

bool TangentArcToTwoLoci(const GeoLocus& G1, const GeoLocus& G2, double radius, int side, LLPoint& centre,
                         LLPoint& T1, LLPoint& T2)
{
  const double tol = engineEllipsoid.tol;
  // q1 is taken at the start of G1 and q2 at the end of G2, matching the points passed to the
  // geodesic solution, whose contacts serve as seeds.
  double len = 0.0, q1 = 0.0, unused = 0.0, q2 = 0.0;
  Inverse(G1.startPoint, G1.endPoint, len, q1, unused);
  Inverse(G2.startPoint, G2.endPoint, len, unused, q2);
  if (!TangentArcToTwoGeodesics(G1.startPoint, q1, G2.endPoint, q2, radius, side, centre, T1, T2))
    return false;
  LLPoint F1, F2;
  double az = 0.0, e = 0.0;
  if (!ProjPointOnGeodesic(G1.start, G1.azimuth, T1, F1, az, e) ||
      !ProjPointOnGeodesic(G2.start, G2.azimuth, T2, F2, az, e))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  T1 = evaluateAtPoint(G1, F1);
  T2 = evaluateAtPoint(G2, F2);
  double s = 0.0, a1 = 0.0;
  Inverse(G1.start, F1, s, a1, unused);
  if (angleDifference(a1, G1.azimuth) > kLocusPi / 2.0)
    s = -s;
  double sPrev = 0.0, fPrev = 0.0;
  for (int k = 0; k < 100; ++k) {
    T1 = evaluateAtLength(G1, s);
    LLPoint foot;
    double tau = 0.0, normal = 0.0;
    LocusAzimuthAtPoint(G1, T1, foot, tau, normal);
    // The centre is set at right angles to the locus at T1, to the left for side 1 and to the
    // right for side -1. Contact with G1 thus holds in each round, and only the distance to G2 is
    // left to solve.
    centre = locusWalk(T1, radius, tau - side * kLocusPi / 2.0);
    double psi = 0.0, dist = 0.0;
    ProjPointOnLocus(G2, centre, T2, psi, dist);
    double tau2 = 0.0;
    LocusAzimuthAtPoint(G2, T2, foot, tau2, normal);
    // Makes the distance negative when the centre lies left of G2. With side 1, radius 100 and the
    // centre 103 to the left, f is -3.
    if (wrapToPi(tau2 - psi - kLocusPi) > 0.0)
      dist = -dist;
    const double f = side * radius + dist;
    if (std::fabs(f) <= 0.1 * tol)
      return true;
    double next = s;
    if (k == 0) {
      // No earlier round exists for a secant, so the first step comes from the corner angle.
      // Contacts 90 degrees apart give beta close to 90 and a step of about f. The outer cosine
      // converts length along the locus to length along the nominal: offsets from 100 to 400 over
      // a length of 400 give 0.8.
      const double mu = angleDifference(locusBearing(centre, T1), locusBearing(centre, T2));
      const double x = std::sin(mu / 2.0) * std::cos(radius / engineEllipsoid.r);
      const double beta = 2.0 * safeAcos(x);
      next = s + std::cos(std::atan((G1.distEnd - G1.distStart) / G1.length)) * f / std::sin(beta);
    } else {
      next = (f == fPrev) ? sPrev : sPrev - fPrev * (s - sPrev) / (f - fPrev);
    }
    sPrev = s;
    fPrev = f;
    s = next;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
