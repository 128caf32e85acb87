#pragma once
// One implementation of the line procedures over the two line kinds, geodesic and
// rhumb: the intersection search with its start shifts, role exchange, bisection
// fallback and polishing; the foot of a point; the fixed-angle points. A kind
// names how to walk along a line (direct problem) and how to measure from a point
// to another (inverse problem).

#include <ShapeKernel/EllipsoidicEngine.h>

#include <ShapeKernel/GeometricException.h>

#include "RhumbPrimitives.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {
namespace lineSolver {

// Geodesic lines: the azimuth changes along the line.
struct GeodesicKind
{
  // The point at x along the line, and the forward azimuth there.
  static void walk(const LLPoint& start, double x, double azimuth, LLPoint& point, double& azimuthThere)
  {
    Direct(start, x, azimuth, point, azimuthThere);
  }
  // Distance p-q, azimuth at p towards q, and the azimuth of arrival at q.
  static void measure(const LLPoint& p, const LLPoint& q, double& distance, double& azimuthAtP, double& arrival)
  {
    Inverse(p, q, distance, azimuthAtP, arrival);
  }
};

// Rhumb lines: one azimuth all along.
struct RhumbKind
{
  static void walk(const LLPoint& start, double x, double azimuth, LLPoint& point, double& azimuthThere)
  {
    DirectRhumbLine(start, x, azimuth, point);
    azimuthThere = azimuth;
  }
  static void measure(const LLPoint& p, const LLPoint& q, double& distance, double& azimuthAtP, double& arrival)
  {
    InverseRhumbLine(p, q, distance, azimuthAtP);
    arrival = azimuthAtP;
  }
};

// The starts of a rhumb line and a geodesic compared geodesically, the azimuth back
// at the second start being the reverse of the first, as between rhumb lines.
struct MixedStartKind
{
  static void measure(const LLPoint& p, const LLPoint& q, double& distance, double& azimuthAtP, double& arrival)
  {
    Inverse(p, q, distance, azimuthAtP, arrival);
    arrival = azimuthAtP;
  }
};

// The latitude of an isometric latitude, by fixed-point steps from the sphere's.
inline double latitudeOfIsometric(double psi)
{
  const double f = engineEllipsoid.f;
  const double e = std::sqrt(f * (2.0 - f));
  double phi = 2.0 * std::atan(std::exp(psi)) - M_PI / 2.0;
  for (int i = 0; i < 20; ++i) {
    const double es = e * std::sin(phi);
    const double next = 2.0 * std::atan(std::exp(psi) * std::pow((1.0 + es) / (1.0 - es), e / 2.0)) - M_PI / 2.0;
    if (next == phi)
      break;
    phi = next;
  }
  return phi;
}

// A start this close to the first guess is moved along its line first.
const double kLineShiftNear = 1852.0;
const double kLineShift = 1853.0;

struct SearchLine
{
  LLPoint start;
  double azimuth;
  double shift;  // added back to this line's output distance
};

struct IntersectionOutcome
{
  LLPoint x;
  double azimuthToA;
  double distanceFromA;
  double azimuthToB;
  double distanceFromB;
};

template <class K>
double kindDistance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  K::measure(p, q, s, a1, a2);
  return s;
}

// Signed distance along `line` to g (negative when g lies behind the start).
template <class K>
double signedDistanceTo(const SearchLine& line, const LLPoint& g)
{
  double s = 0.0, az = 0.0, a2 = 0.0;
  K::measure(line.start, g, s, az, a2);
  return angleDifference(az, line.azimuth) > M_PI / 2.0 ? -s : s;
}

inline double secantRoot(double xPrev, double ePrev, double xCur, double eCur)
{
  if (ePrev == 0.0 && eCur == 0.0)
    return xPrev;
  return xPrev - ePrev * (xCur - xPrev) / (eCur - ePrev);
}

struct IntersectionTrial
{
  LLPoint point;
  double azimuthThere;  // forward azimuth of the searched line at the point
  double e;             // angle off the other line, seen from its start
  double y;             // signed distance along the other line
};

// The trial point at x along `searched`, as seen from the start of `other`.
template <class KS, class KO>
IntersectionTrial intersectionTrial(const SearchLine& searched, const SearchLine& other, double x)
{
  IntersectionTrial t;
  KS::walk(searched.start, x, searched.azimuth, t.point, t.azimuthThere);
  double y = 0.0, azOther = 0.0, arrival = 0.0;
  KO::measure(other.start, t.point, y, azOther, arrival);
  bool turned = false;
  if (angleDifference(azOther, other.azimuth) > M_PI / 2.0) {
    azOther += M_PI;
    turned = true;
  }
  t.e = wrapToPi(azOther - other.azimuth);
  t.y = turned ? -y : y;
  return t;
}

// Secant search along `searched` from x0, then polishing; fills `out` in the
// order of the two lines as given to the search (`exchanged`: searched is B).
template <class KS, class KO>
bool runIntersectionSearch(const SearchLine& searched, const SearchLine& other, double x0, bool exchanged,
                           IntersectionOutcome& out)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double n = 0.1 * ep.tol;
  const double x1 = 0.01 * std::fabs(x0) < ep.tol ? 1.01 * x0 + 0.1 : 1.01 * x0;

  double xPrev = x0, xCur = x1;
  IntersectionTrial tPrev = intersectionTrial<KS, KO>(searched, other, x0);
  IntersectionTrial tCur = intersectionTrial<KS, KO>(searched, other, x1);
  double step = kindDistance<KO>(tPrev.point, tCur.point);
  bool settled = false;
  for (int round = 0; round < 99 && !settled; ++round) {
    double xNew;
    if (round >= 1 && std::fabs(tCur.y * (tPrev.e - tCur.e)) <= n && !(tPrev.e == 0.0 && tCur.e == 0.0))
      xNew = 0.5 * (xPrev + xCur);
    else
      xNew = secantRoot(xPrev, tPrev.e, xCur, tCur.e);
    if (!(std::fabs(xNew) <= DIST_MAX()))
      return false;
    const IntersectionTrial tNew = intersectionTrial<KS, KO>(searched, other, xNew);
    step = kindDistance<KO>(tNew.point, tCur.point);
    xPrev = xCur;
    tPrev = tCur;
    xCur = xNew;
    tCur = tNew;
    settled = step <= n || std::fabs(tNew.e * tNew.y) <= n;
  }
  if (!settled)
    throw QRN::EXCEPTION::ConvergenceError();

  // Polishing: go on while the steps still shrink, keeping the point of least |e|.
  double bestX = xCur;
  IntersectionTrial best = tCur;
  double previousStep = step;
  for (int round = 0; round < 100; ++round) {
    const double xNew = secantRoot(xPrev, tPrev.e, xCur, tCur.e);
    if (!(std::fabs(xNew) <= DIST_MAX()))
      break;
    if (std::fabs(tCur.e) < std::fabs(best.e)) {
      best = tCur;
      bestX = xCur;
    }
    const IntersectionTrial tNew = intersectionTrial<KS, KO>(searched, other, xNew);
    const double newStep = kindDistance<KO>(tNew.point, tCur.point);
    const bool decreased = std::fabs(tNew.e) < std::fabs(tCur.e);
    xPrev = xCur;
    tPrev = tCur;
    xCur = xNew;
    tCur = tNew;
    if (!(newStep > ep.tol || newStep < 0.5 * previousStep || decreased) || newStep == 0.0)
      break;
    previousStep = newStep;
  }

  const double azToSearched = wrapTo2Pi(bestX < 0.0 ? best.azimuthThere : best.azimuthThere + M_PI);
  double s = 0.0, a1 = 0.0, arrival = 0.0;
  KO::measure(other.start, best.point, s, a1, arrival);
  const double azToOther = wrapTo2Pi(arrival + M_PI);
  const double distSearched = bestX + searched.shift;
  const double distOther = best.y + other.shift;
  if (exchanged)
    out = IntersectionOutcome{best.point, azToOther, distOther, azToSearched, distSearched};
  else
    out = IntersectionOutcome{best.point, azToSearched, distSearched, azToOther, distOther};
  return true;
}

// One-sided intersection search of line A (kind KA) with line B (kind KB); KStart
// compares the two starts. Lines of one kind search along the one whose start
// is nearer the first guess; a rhumb line and a geodesic always along A.
template <class KA, class KB, class KStart>
bool lineIntersectionSearch(const LLPoint& a, double azA, const LLPoint& b, double azB, IntersectionOutcome& out,
                            const LLPoint* firstGuess = nullptr)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double n = 0.1 * ep.tol;
  const double q = 10.0 * ep.tol3;
  double d = 0.0, azAB = 0.0, arrivalB = 0.0;
  KStart::measure(a, b, d, azAB, arrivalB);
  const double azBA = wrapTo2Pi(arrivalB + M_PI);
  if (!(d == d))
    return false;
  if (d < ep.tol) {
    out = IntersectionOutcome{b, wrapTo2Pi(azA + M_PI), 0.0, wrapTo2Pi(azB + M_PI), 0.0};
    return true;
  }
  const double angleA = angleDifference(azAB, azA);
  const double angleB = angleDifference(azBA, azB);
  const bool bAhead = d * angleA < n;
  const bool bBehind = d * std::fabs(angleA - M_PI) < n;
  const bool aAhead = d * angleB < n;
  const bool aBehind = d * std::fabs(angleB - M_PI) < n;
  if (bAhead || bBehind) {
    if (aAhead || aBehind)
      return false;  // the lines lie on each other
    out = IntersectionOutcome{b, azBA, bAhead ? d : -d, wrapTo2Pi(azB + M_PI), 0.0};
    return true;
  }
  if (aAhead || aBehind) {
    out = IntersectionOutcome{a, wrapTo2Pi(azA + M_PI), 0.0, azAB, aAhead ? d : -d};
    return true;
  }

  SearchLine lineA{a, azA, 0.0};
  SearchLine lineB{b, azB, 0.0};
  auto guess = [&](LLPoint& g) {
    if (angleA < q || std::fabs(angleA - M_PI) < q)
      g = b;
    else if (angleB < q || std::fabs(angleB - M_PI) < q)
      g = a;
    else if (firstGuess)
      g = *firstGuess;
    else
      Spherical_Direction_Intersection(lineA.start, lineB.start, lineA.azimuth, lineB.azimuth, g);
  };
  LLPoint g;
  guess(g);
  double sA = signedDistanceTo<KA>(lineA, g);
  double sB = signedDistanceTo<KB>(lineB, g);
  bool moved = false;
  auto shiftStart = [&](auto kind, SearchLine& line, double s) {
    using K = decltype(kind);
    if (std::fabs(s) < ep.tol + kLineShiftNear) {
      line.shift = s > 0.0 ? -kLineShift : kLineShift;
      LLPoint start;
      double az = 0.0;
      K::walk(line.start, line.shift, line.azimuth, start, az);
      line.start = start;
      line.azimuth = wrapTo2Pi(az);
      moved = true;
    }
  };
  shiftStart(KA(), lineA, sA);
  shiftStart(KB(), lineB, sB);
  if (moved) {
    guess(g);
    sA = signedDistanceTo<KA>(lineA, g);
    sB = signedDistanceTo<KB>(lineB, g);
  }
  if constexpr (std::is_same<KA, KB>::value) {
    if (std::fabs(sA) > std::fabs(sB))
      return runIntersectionSearch<KB, KA>(lineB, lineA, sB, true, out);
  }
  return runIntersectionSearch<KA, KB>(lineA, lineB, sA, false, out);
}

// The meeting point of two rhumb lines from their straight images in the Mercator
// plane (longitude, isometric latitude); false when they are parallel there or
// meet beyond a pole.
inline bool mercatorRhumbGuess(const LLPoint& a, double azA, const LLPoint& b, double azB, LLPoint& g)
{
  const double psiA = isometricLatitude(a.lat), psiB = isometricLatitude(b.lat);
  const double dLon = wrapToPi(b.lon - a.lon);
  const double dPsi = psiB - psiA;
  const double cross = std::sin(azA) * std::cos(azB) - std::cos(azA) * std::sin(azB);
  if (!(std::fabs(cross) > 1e-15) || !std::isfinite(dPsi))
    return false;
  const double t = (dLon * std::cos(azB) - dPsi * std::sin(azB)) / cross;
  const double psi = psiA + t * std::cos(azA);
  if (!(std::fabs(psi) < 20.0))
    return false;
  g = LLPoint(wrapToPi(a.lon + t * std::sin(azA)), latitudeOfIsometric(psi));
  return true;
}

template <class K>
struct KindGuess
{
  static bool fallback(const LLPoint&, double, const LLPoint&, double, LLPoint&) { return false; }
};

template <>
struct KindGuess<RhumbKind>
{
  static bool fallback(const LLPoint& a, double azA, const LLPoint& b, double azB, LLPoint& g)
  {
    return mercatorRhumbGuess(a, azA, b, azB, g);
  }
};

// Both orders of the search of two lines of one kind; the mean of both at a
// shallow crossing. Rhumb lines that neither order finds from the spherical guess
// (near-parallel lines, whose great circles part from them) are searched again
// from their meeting point in the Mercator plane.
template <class K>
bool linesIntersectionPoint(const LLPoint& a, double azA, const LLPoint& b, double azB, IntersectionOutcome& out)
{
  IntersectionOutcome first;
  LLPoint better;
  const LLPoint* guess = nullptr;
  bool found = lineIntersectionSearch<K, K, K>(a, azA, b, azB, first);
  if (!found && KindGuess<K>::fallback(a, azA, b, azB, better)) {
    guess = &better;
    found = lineIntersectionSearch<K, K, K>(a, azA, b, azB, first, guess);
  }
  if (!found) {
    IntersectionOutcome exchanged;
    if (!lineIntersectionSearch<K, K, K>(b, azB, a, azA, exchanged, guess))
      return false;
    out = IntersectionOutcome{exchanged.x, exchanged.azimuthToB, exchanged.distanceFromB, exchanged.azimuthToA,
                              exchanged.distanceFromA};
    return true;
  }
  out = first;
  if (angleDifference(first.azimuthToA, first.azimuthToB) < 0.001) {
    IntersectionOutcome second;
    if (lineIntersectionSearch<K, K, K>(b, azB, a, azA, second, guess)) {
      LLPoint mean(wrapToPi(0.5 * (first.x.lon + second.x.lon)), checkLatitudeRad(0.5 * (first.x.lat + second.x.lat)));
      out = IntersectionOutcome{mean, second.azimuthToB, second.distanceFromB, second.azimuthToA,
                                second.distanceFromA};
    }
  }
  return true;
}

struct FootTrial
{
  LLPoint point;
  double f;         // angle off the right angle at the trial foot
  double distance;  // from the trial foot to the point
  double arrival;   // azimuth of arrival at the point, from the trial foot
};

template <class K>
FootTrial footTrial(const LLPoint& start, double azimuth, const LLPoint& q, double x)
{
  FootTrial t;
  double azF = 0.0;
  K::walk(start, x, azimuth, t.point, azF);
  double azFQ = 0.0;
  K::measure(t.point, q, t.distance, azFQ, t.arrival);
  t.f = angleDifference(azF + M_PI, azFQ) - M_PI / 2.0;
  return t;
}

// Spherical distance along the line to the foot of q, the one nearer q: the
// atan2 form keeps its sign when q lies more than a quarter circle away.
template <class K>
double sphericalFootGuess(const LLPoint& start, double azimuth, const LLPoint& q)
{
  double d = 0.0, az = 0.0, arrival = 0.0;
  K::measure(start, q, d, az, arrival);
  const double r = engineEllipsoid.r;
  return std::atan2(std::sin(d / r) * std::cos(angleDifference(azimuth, az)), std::cos(d / r)) * r;
}

template <class K>
bool projectPointOnLine(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot, double& azimuthAtQ,
                        double& distance)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  const double n = 0.1 * ep.tol;
  double d = 0.0, azP0Q = 0.0, arrivalQ = 0.0;
  K::measure(p0, q, d, azP0Q, arrivalQ);
  if (!(d == d))
    return false;
  if (d < n) {
    foot = p0;
    azimuthAtQ = wrapTo2Pi(azimuth + M_PI / 2.0);
    distance = d;
    return true;
  }
  bool onLine = std::fabs(std::sin(angleDifference(azP0Q, azimuth)) * d) < n;
  if (!onLine && std::fabs(std::sin(angleDifference(wrapTo2Pi(arrivalQ + M_PI), azimuth)) * d) < n) {
    // That compares the azimuth at q with the line's azimuth at p0, which also
    // holds by chance off the line: only a point the line reaches counts.
    LLPoint reached;
    double unused = 0.0, gapAhead = 0.0, gapBehind = 0.0, a1 = 0.0, a2 = 0.0;
    K::walk(p0, d, azimuth, reached, unused);
    K::measure(reached, q, gapAhead, a1, a2);
    K::walk(p0, -d, azimuth, reached, unused);
    K::measure(reached, q, gapBehind, a1, a2);
    onLine = std::fmin(gapAhead, gapBehind) < n;
  }
  if (onLine) {
    foot = q;
    azimuthAtQ = wrapTo2Pi(arrivalQ + M_PI / 2.0);
    distance = 0.0;
    return true;
  }
  LLPoint start = p0;
  double az = azimuth;
  const double r = ep.r;
  double x0 = std::atan2(std::sin(d / r) * std::cos(angleDifference(azimuth, azP0Q)), std::cos(d / r)) * r;
  if (std::fabs(x0) < kLineShiftNear) {
    LLPoint moved;
    double azMoved = 0.0;
    K::walk(p0, -kLineShift, azimuth, moved, azMoved);
    const double x0Moved = sphericalFootGuess<K>(moved, azMoved, q);
    if (std::fabs(x0Moved) >= kLineShiftNear) {
      start = moved;
      az = azMoved;
      x0 = x0Moved;
    }
  }

  auto finish = [&](const FootTrial& t) {
    foot = t.point;
    distance = t.distance;
    azimuthAtQ = wrapTo2Pi(t.arrival + M_PI);
    return true;
  };

  const double farthest = M_PI * r;
  double xa = x0;
  FootTrial ta = footTrial<K>(start, az, q, xa);
  if (ta.distance < n)
    return finish(ta);
  double xb = 0.01 * std::fabs(x0) < ep.tol ? x0 + 0.001 : 1.01 * x0;
  FootTrial tb = footTrial<K>(start, az, q, xb);
  if (tb.distance < n)
    return finish(tb);
  for (int round = 0; round < 100; ++round) {
    double x = (ta.f == 0.0 && tb.f == 0.0) ? xa : xa - ta.f * (xb - xa) / (tb.f - ta.f);
    if (!(std::fabs(x) <= DIST_MAX()))
      return false;
    FootTrial t = footTrial<K>(start, az, q, x);
    if (t.distance < n)
      return finish(t);
    if (!(t.distance <= farthest))
      return false;
    if (std::fabs(t.f - tb.f) < 1e-14) {
      x = 0.5 * (x + xa);
      t = footTrial<K>(start, az, q, x);
      if (t.distance < n)
        return finish(t);
      if (!(t.distance <= farthest))
        return false;
    }
    if (tb.f * t.f < 0.0) {
      xa = xb;
      ta = tb;
    }
    xb = x;
    tb = t;
    if (std::fabs(t.f * t.distance) <= n || std::fabs(xb - xa) <= 0.01 * ep.tol)
      return finish(t);
  }
  return false;
}

const double kFixedAngleTie = 1e-12;

struct FixedAngleCandidate
{
  double distance;  // along the line from its start
  double azimuth;   // at the candidate towards the given point
  LLPoint point;
};

template <class K>
std::vector<FixedAngleCandidate> fixedAngleGuesses(const LLPoint& lineStart, double lineAzimuth,
                                                   const LLPoint& point, double angle)
{
  double d = 0.0, azL0P = 0.0, arrivalP = 0.0;
  K::measure(lineStart, point, d, azL0P, arrivalP);
  // The line's direction carried over to the point: the turn from the way to
  // the point to the line keeps its sign, or a line on the right is mirrored
  // and the guesses miss the points.
  const double base = wrapTo2Pi(arrivalP + wrapToPi(lineAzimuth - azL0P));
  std::vector<FixedAngleCandidate> candidates;
  for (double g : {wrapTo2Pi(base + angle), wrapTo2Pi(base - angle)}) {
    IntersectionOutcome x;
    if (linesIntersectionPoint<K>(lineStart, lineAzimuth, point, g, x))
      candidates.push_back(FixedAngleCandidate{x.distanceFromA, x.azimuthToB, x.x});
  }
  return candidates;
}

template <class K>
double fixedAngleError(const LLPoint& lineStart, double lineAzimuth, const LLPoint& point, double angle, double x,
                       FixedAngleCandidate& candidate)
{
  double azF = 0.0;
  K::walk(lineStart, x, lineAzimuth, candidate.point, azF);
  double s = 0.0, azFP = 0.0, arrival = 0.0;
  K::measure(candidate.point, point, s, azFP, arrival);
  candidate.distance = x;
  candidate.azimuth = wrapTo2Pi(azFP);
  const double e1 = std::fabs(angle) - angleDifference(azF, azFP);
  const double e2 = std::fabs(angle) - angleDifference(azF, wrapTo2Pi(azFP + M_PI));
  // At a right angle e2 is -e1: rounding must not choose the sign, or the secant
  // rounds chase a function that flips at random.
  return std::fabs(e1) <= std::fabs(e2) + kFixedAngleTie ? e1 : e2;
}

template <class K>
bool refineFixedAngle(const LLPoint& lineStart, double lineAzimuth, const LLPoint& point, double angle,
                      FixedAngleCandidate& candidate)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double xPrev = candidate.distance;
  double ePrev = fixedAngleError<K>(lineStart, lineAzimuth, point, angle, xPrev, candidate);
  if (std::fabs(ePrev * ep.r) <= ep.tol)
    return true;
  double xCur = 0.001 * std::fabs(xPrev) < ep.tol ? xPrev + 1e-5 : 1.001 * xPrev;
  double eCur = fixedAngleError<K>(lineStart, lineAzimuth, point, angle, xCur, candidate);
  for (int round = 0; round < 99; ++round) {
    if (std::fabs(eCur * ep.r) <= ep.tol)
      return true;
    const double xNew = secantRoot(xPrev, ePrev, xCur, eCur);
    if (!(std::fabs(xNew) <= DIST_MAX()))
      return false;
    const double eNew = fixedAngleError<K>(lineStart, lineAzimuth, point, angle, xNew, candidate);
    xPrev = xCur;
    ePrev = eCur;
    xCur = xNew;
    eCur = eNew;
  }
  return false;
}

template <class K>
std::vector<LLPoint> pointsToLineAtFixedAngle(const LLPoint& lineStart, double lineAzimuth, const LLPoint& point,
                                              double angle)
{
  std::vector<LLPoint> result;
  for (FixedAngleCandidate& c : fixedAngleGuesses<K>(lineStart, lineAzimuth, point, angle)) {
    if (!refineFixedAngle<K>(lineStart, lineAzimuth, point, angle, c))
      continue;
    bool listed = false;
    for (const LLPoint& p : result)
      listed = listed || (p == c.point);
    if (!listed)
      result.push_back(c.point);
  }
  return result;
}

}  // namespace lineSolver
}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
