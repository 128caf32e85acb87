// Geodesic lines: intersection, foot of a point, fixed-angle points. Secant and
// false-position searches over the direct and inverse problems, started from
// spherical guesses.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <ShapeKernel/GeometricException.h>

#include <cmath>
#include <utility>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

double geodesicLinesDistance(const LLPoint& a, const LLPoint& b)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(a, b, s, a1, a2);
  return s;
}

// Shifting a start that lies this close to the first guess keeps the search away
// from the start's own singular neighbourhood.
const double kGeodesicLinesShiftNear = 1852.0;
const double kGeodesicLinesShift = 1853.0;

struct SearchLine
{
  LLPoint start;
  double azimuth;
  double shift;
};

struct SearchResult
{
  LLPoint x;
  double azimuthToA;
  double distanceFromA;
  double azimuthToB;
  double distanceFromB;
};

// The error of a trial point at distance x along `searched` as seen from `other`.
struct IntersectionTrial
{
  LLPoint point;
  double e;
  double y;
};

IntersectionTrial intersectionTrial(const SearchLine& searched, const SearchLine& other, double x)
{
  IntersectionTrial t;
  double az = 0.0;
  Direct(searched.start, x, searched.azimuth, t.point, az);
  double y = 0.0, azOther = 0.0, a2 = 0.0;
  Inverse(other.start, t.point, y, azOther, a2);
  bool turned = false;
  if (angleDifference(azOther, other.azimuth) > M_PI / 2.0) {
    azOther += M_PI;
    turned = true;
  }
  t.e = wrapToPi(azOther - other.azimuth);
  t.y = turned ? -y : y;
  return t;
}

double secantStep(double xPrev, double ePrev, double xCur, double eCur)
{
  if (ePrev == 0.0 && eCur == 0.0)
    return xPrev;
  return xPrev - ePrev * (xCur - xPrev) / (eCur - ePrev);
}

bool geodesicIntersectionSearch(LLPoint a, double azA, LLPoint b, double azB, SearchResult& out)
{
  const EllipsoidParameters& e = engineEllipsoid;
  const double n = 0.1 * e.tol;
  const double q = 10.0 * e.tol3;
  double d = 0.0, azAB = 0.0, azBForward = 0.0;
  Inverse(a, b, d, azAB, azBForward);
  const double azBA = wrapTo2Pi(azBForward + M_PI);
  if (d < e.tol) {
    out = SearchResult{b, wrapTo2Pi(azA + M_PI), 0.0, wrapTo2Pi(azB + M_PI), 0.0};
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
      return false;
    out = SearchResult{b, azBA, bAhead ? d : -d, wrapTo2Pi(azB + M_PI), 0.0};
    return true;
  }
  if (aAhead || aBehind) {
    out = SearchResult{a, wrapTo2Pi(azA + M_PI), 0.0, azAB, aAhead ? d : -d};
    return true;
  }

  SearchLine lineA{a, azA, 0.0};
  SearchLine lineB{b, azB, 0.0};
  auto guess = [&](LLPoint& g) {
    if (angleA < q || std::fabs(angleA - M_PI) < q)
      g = b;
    else if (angleB < q || std::fabs(angleB - M_PI) < q)
      g = a;
    else
      Spherical_Direction_Intersection(lineA.start, lineB.start, lineA.azimuth, lineB.azimuth, g);
  };
  auto signedDistance = [](const SearchLine& line, const LLPoint& g) {
    double s = 0.0, az = 0.0, a2 = 0.0;
    Inverse(line.start, g, s, az, a2);
    return angleDifference(az, line.azimuth) > M_PI / 2.0 ? -s : s;
  };
  LLPoint g;
  guess(g);
  double sA = signedDistance(lineA, g);
  double sB = signedDistance(lineB, g);
  bool moved = false;
  auto shiftStart = [&](SearchLine& line, double s) {
    if (std::fabs(s) < e.tol + kGeodesicLinesShiftNear) {
      line.shift = s > 0.0 ? -kGeodesicLinesShift : kGeodesicLinesShift;
      LLPoint start;
      double az = 0.0;
      Direct(line.start, line.shift, line.azimuth, start, az);
      line.start = start;
      line.azimuth = wrapTo2Pi(az);
      moved = true;
    }
  };
  shiftStart(lineA, sA);
  shiftStart(lineB, sB);
  if (moved) {
    guess(g);
    sA = signedDistance(lineA, g);
    sB = signedDistance(lineB, g);
  }

  const bool swapped = std::fabs(sA) > std::fabs(sB);
  const SearchLine& searched = swapped ? lineB : lineA;
  const SearchLine& other = swapped ? lineA : lineB;
  const double x0 = swapped ? sB : sA;
  const double x1 = 0.01 * std::fabs(x0) < e.tol ? 1.01 * x0 + 0.1 : 1.01 * x0;

  double xPrev = x0, xCur = x1;
  IntersectionTrial tPrev = intersectionTrial(searched, other, x0);
  IntersectionTrial tCur = intersectionTrial(searched, other, x1);
  double step = geodesicLinesDistance(tPrev.point, tCur.point);
  bool settled = false;
  for (int round = 0; round < 99 && !settled; ++round) {
    double xNew;
    if (round >= 1 && std::fabs(tCur.y * (tPrev.e - tCur.e)) <= n && !(tPrev.e == 0.0 && tCur.e == 0.0))
      xNew = 0.5 * (xPrev + xCur);
    else
      xNew = secantStep(xPrev, tPrev.e, xCur, tCur.e);
    if (!(std::fabs(xNew) <= DIST_MAX()))
      return false;
    const IntersectionTrial tNew = intersectionTrial(searched, other, xNew);
    step = geodesicLinesDistance(tNew.point, tCur.point);
    xPrev = xCur;
    tPrev = tCur;
    xCur = xNew;
    tCur = tNew;
    settled = step <= n || std::fabs(tNew.e * tNew.y) <= n;
  }
  if (!settled)
    throw QRN::EXCEPTION::ConvergenceError();

  // Polishing: keep the best point by |e| while the steps still shrink.
  double bestX = xCur;
  IntersectionTrial best = tCur;
  double previousStep = step;
  for (int round = 0; round < 100; ++round) {
    const double xNew = secantStep(xPrev, tPrev.e, xCur, tCur.e);
    if (!(std::fabs(xNew) <= DIST_MAX()))
      break;
    if (std::fabs(tCur.e) < std::fabs(best.e)) {
      best = tCur;
      bestX = xCur;
    }
    const IntersectionTrial tNew = intersectionTrial(searched, other, xNew);
    const double newStep = geodesicLinesDistance(tNew.point, tCur.point);
    const bool decreased = std::fabs(tNew.e) < std::fabs(tCur.e);
    xPrev = xCur;
    tPrev = tCur;
    xCur = xNew;
    tCur = tNew;
    if (!(newStep > e.tol || newStep < 0.5 * previousStep || decreased))
      break;
    if (newStep == 0.0)
      break;
    previousStep = newStep;
  }

  double azF = 0.0;
  LLPoint reached;
  Direct(searched.start, bestX, searched.azimuth, reached, azF);
  const double azToSearched = wrapTo2Pi(bestX < 0.0 ? azF : azF + M_PI);
  double s = 0.0, a1 = 0.0, azAtX = 0.0;
  Inverse(other.start, best.point, s, a1, azAtX);
  const double azToOther = wrapTo2Pi(azAtX + M_PI);
  const double distSearched = bestX + searched.shift;
  const double distOther = best.y + other.shift;
  if (swapped)
    out = SearchResult{best.point, azToOther, distOther, azToSearched, distSearched};
  else
    out = SearchResult{best.point, azToSearched, distSearched, azToOther, distOther};
  return true;
}

}  // namespace

int Spherical_Direction_Intersection(const LLPoint& a, const LLPoint& b, const double& azimuthA,
                                     const double& azimuthB, LLPoint& x)
{
  const double r = engineEllipsoid.r;
  double c = 0.0, azAB = 0.0, azBForward = 0.0;
  Inverse(a, b, c, azAB, azBForward);
  bool reversed = false;
  double alpha = azimuthA - azAB;
  while (alpha > M_PI) {
    alpha -= M_PI;
    reversed = !reversed;
  }
  while (alpha < 0.0) {
    alpha += M_PI;
    reversed = !reversed;
  }
  double beta = (azBForward + M_PI) - azimuthB;
  while (beta > M_PI)
    beta -= M_PI;
  while (beta < 0.0)
    beta += M_PI;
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

bool GeodesicIntersectionPoint(LLPoint a, double azimuthA, LLPoint b, double azimuthB, LLPoint& x,
                               double& azimuthToA, double& distanceFromA, double& azimuthToB,
                               double& distanceFromB)
{
  SearchResult first;
  if (!geodesicIntersectionSearch(a, azimuthA, b, azimuthB, first)) {
    SearchResult exchanged;
    if (!geodesicIntersectionSearch(b, azimuthB, a, azimuthA, exchanged))
      return false;
    x = exchanged.x;
    azimuthToA = exchanged.azimuthToB;
    distanceFromA = exchanged.distanceFromB;
    azimuthToB = exchanged.azimuthToA;
    distanceFromB = exchanged.distanceFromA;
    return true;
  }
  x = first.x;
  azimuthToA = first.azimuthToA;
  distanceFromA = first.distanceFromA;
  azimuthToB = first.azimuthToB;
  distanceFromB = first.distanceFromB;
  if (angleDifference(first.azimuthToA, first.azimuthToB) < 0.001) {
    // A shallow crossing: the mean of both search orders.
    SearchResult second;
    if (geodesicIntersectionSearch(b, azimuthB, a, azimuthA, second)) {
      x.lon = wrapToPi(0.5 * (first.x.lon + second.x.lon));
      x.lat = checkLatitudeRad(0.5 * (first.x.lat + second.x.lat));
      azimuthToA = second.azimuthToB;
      distanceFromA = second.distanceFromB;
      azimuthToB = second.azimuthToA;
      distanceFromB = second.distanceFromA;
    }
  }
  return true;
}

namespace {

struct FootTrial
{
  LLPoint point;
  double f;
  double distance;
};

FootTrial footTrial(const LLPoint& start, double azimuth, const LLPoint& q, double x)
{
  FootTrial t;
  double azF = 0.0;
  Direct(start, x, azimuth, t.point, azF);
  double azFQ = 0.0, a2 = 0.0;
  Inverse(t.point, q, t.distance, azFQ, a2);
  t.f = angleDifference(azF + M_PI, azFQ) - M_PI / 2.0;
  return t;
}

double sphericalAlongTrack(const LLPoint& start, double azimuth, const LLPoint& q)
{
  double d = 0.0, az = 0.0, a2 = 0.0;
  Inverse(start, q, d, az, a2);
  const double r = engineEllipsoid.r;
  return std::atan(std::tan(d / r) * std::cos(angleDifference(azimuth, az))) * r;
}

}  // namespace

bool ProjPointOnGeodesic(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot, double& azimuthAtQ,
                         double& distance)
{
  const EllipsoidParameters& e = engineEllipsoid;
  const double n = 0.1 * e.tol;
  double d = 0.0, azP0Q = 0.0, azQForward = 0.0;
  Inverse(p0, q, d, azP0Q, azQForward);
  if (d < n) {
    foot = p0;
    azimuthAtQ = wrapTo2Pi(azimuth + M_PI / 2.0);
    distance = d;
    return true;
  }
  if (std::fabs(std::sin(angleDifference(azP0Q, azimuth)) * d) < n
      || std::fabs(std::sin(angleDifference(wrapTo2Pi(azQForward + M_PI), azimuth)) * d) < n) {
    foot = q;
    azimuthAtQ = wrapTo2Pi(azQForward + M_PI / 2.0);
    distance = 0.0;
    return true;
  }
  LLPoint start = p0;
  double az = azimuth;
  double x0 = std::atan(std::tan(d / e.r) * std::cos(angleDifference(azimuth, azP0Q))) * e.r;
  if (std::fabs(x0) < kGeodesicLinesShiftNear) {
    LLPoint moved;
    double azMoved = 0.0;
    Direct(p0, -kGeodesicLinesShift, azimuth, moved, azMoved);
    const double x0Moved = sphericalAlongTrack(moved, azMoved, q);
    if (std::fabs(x0Moved) >= kGeodesicLinesShiftNear) {
      start = moved;
      az = azMoved;
      x0 = x0Moved;
    }
  }

  auto finish = [&](const FootTrial& t) {
    foot = t.point;
    distance = t.distance;
    double s = 0.0, a1 = 0.0, azAtQ = 0.0;
    Inverse(t.point, q, s, a1, azAtQ);
    azimuthAtQ = wrapTo2Pi(azAtQ + M_PI);
    return true;
  };

  const double pr = M_PI * e.r;
  double xa = x0;
  FootTrial ta = footTrial(start, az, q, xa);
  if (ta.distance < n)
    return finish(ta);
  double xb = 0.01 * std::fabs(x0) < e.tol ? x0 + 0.001 : 1.01 * x0;
  FootTrial tb = footTrial(start, az, q, xb);
  if (tb.distance < n)
    return finish(tb);
  for (int round = 0; round < 100; ++round) {
    double x = (ta.f == tb.f && ta.f == 0.0) ? xa : xa - ta.f * (xb - xa) / (tb.f - ta.f);
    if (!(std::fabs(x) <= DIST_MAX()))
      return false;
    FootTrial t = footTrial(start, az, q, x);
    if (t.distance < n)
      return finish(t);
    if (t.distance > pr)
      return false;
    if (std::fabs(t.f - tb.f) < 1e-14) {
      x = 0.5 * (x + xa);
      t = footTrial(start, az, q, x);
      if (t.distance < n)
        return finish(t);
      if (t.distance > pr)
        return false;
    }
    if (tb.f * t.f < 0.0) {
      xa = xb;
      ta = tb;
    }
    xb = x;
    tb = t;
    if (std::fabs(t.f * t.distance) <= n || std::fabs(xb - xa) <= 0.01 * e.tol)
      return finish(t);
  }
  return false;
}

namespace {

struct FixedAngleCandidate
{
  double distance;
  double azimuth;
  LLPoint point;
};

double fixedAngleError(const LLPoint& lineStart, double lineAzimuth, const LLPoint& point, double angle, double x,
                       LLPoint& reached)
{
  double azF = 0.0;
  Direct(lineStart, x, lineAzimuth, reached, azF);
  double s = 0.0, azFP = 0.0, a2 = 0.0;
  Inverse(reached, point, s, azFP, a2);
  const double e1 = std::fabs(angle) - angleDifference(azF, azFP);
  const double e2 = std::fabs(angle) - angleDifference(azF, azFP + M_PI);
  return std::fabs(e1) < std::fabs(e2) ? e1 : e2;
}

std::vector<FixedAngleCandidate> fixedAngleFirstGuesses(const LLPoint& lineStart, double lineAzimuth,
                                                        const LLPoint& point, double angle)
{
  double d = 0.0, azL0P = 0.0, azPForward = 0.0;
  Inverse(lineStart, point, d, azL0P, azPForward);
  const double base = wrapTo2Pi(azPForward - angleDifference(azL0P, lineAzimuth));
  std::vector<FixedAngleCandidate> candidates;
  for (double g : {wrapTo2Pi(base + angle), wrapTo2Pi(base - angle)}) {
    FixedAngleCandidate c;
    double azToA = 0.0, azToB = 0.0, distB = 0.0;
    if (GeodesicIntersectionPoint(lineStart, lineAzimuth, point, g, c.point, azToA, c.distance, azToB, distB)) {
      c.azimuth = azToB;
      candidates.push_back(c);
    }
  }
  return candidates;
}

bool refineFixedAnglePoint(const LLPoint& lineStart, double lineAzimuth, const LLPoint& point, double angle,
                           FixedAngleCandidate& candidate)
{
  const EllipsoidParameters& e = engineEllipsoid;
  double xPrev = candidate.distance;
  LLPoint reached;
  double ePrev = fixedAngleError(lineStart, lineAzimuth, point, angle, xPrev, reached);
  candidate.point = reached;
  if (std::fabs(ePrev * e.r) <= e.tol)
    return true;
  double xCur = 0.001 * std::fabs(xPrev) < e.tol ? xPrev + 1e-5 : 1.001 * xPrev;
  double eCur = fixedAngleError(lineStart, lineAzimuth, point, angle, xCur, reached);
  candidate.point = reached;
  for (int round = 0; round < 99; ++round) {
    if (std::fabs(eCur * e.r) <= e.tol)
      return true;
    const double xNew = secantStep(xPrev, ePrev, xCur, eCur);
    if (!std::isfinite(xNew))
      return false;
    const double eNew = fixedAngleError(lineStart, lineAzimuth, point, angle, xNew, reached);
    candidate.point = reached;
    xPrev = xCur;
    ePrev = eCur;
    xCur = xNew;
    eCur = eNew;
  }
  return std::fabs(eCur * e.r) <= e.tol;
}

}  // namespace

std::vector<LLPoint> PointsToGeodesicAtFixedAngle(const LLPoint& lineStart, double lineAzimuth,
                                                  const LLPoint& point, double angle)
{
  std::vector<LLPoint> result;
  for (FixedAngleCandidate& c : fixedAngleFirstGuesses(lineStart, lineAzimuth, point, angle)) {
    if (!refineFixedAnglePoint(lineStart, lineAzimuth, point, angle, c))
      continue;
    bool listed = false;
    for (const LLPoint& p : result)
      listed = listed || (p == c.point);
    if (!listed)
      result.push_back(c.point);
  }
  return result;
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
