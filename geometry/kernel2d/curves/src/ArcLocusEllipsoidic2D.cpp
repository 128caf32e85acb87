#include <ShapeKernel/ArcLocusEllipsoidic2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "ArcLocusCommon.h"
#include "CurveSupport.h"
#include "GeodesicPoints.h"
#include "SegLocusRecord.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {

const double kEllLocusPi = 3.14159265358979323846;
const double kEllLocusTwoPi = 2.0 * kEllLocusPi;
const double kEllLocusDegree = kEllLocusPi / 180.0;

engine::LLPoint ellLocusRad(const PointEllipsoidic2D& p)
{
  return details::geodesicRadians(p);
}

PointEllipsoidic2D ellLocusDeg(const engine::LLPoint& p)
{
  return details::geodesicDegrees(p);
}

double ellLocusAzimuth(const PointEllipsoidic2D& from, const PointEllipsoidic2D& to)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(ellLocusRad(from), ellLocusRad(to), s, a1, a2);
  return a1;
}

double ellLocusDistance(const PointEllipsoidic2D& from, const PointEllipsoidic2D& to)
{
  return details::geodesicDistance(from, to);
}

PointEllipsoidic2D ellLocusWalk(const PointEllipsoidic2D& from, double distance, double azimuth)
{
  engine::LLPoint q;
  double az = 0.0;
  engine::Direct(ellLocusRad(from), distance, azimuth, q, az);
  return ellLocusDeg(q);
}

std::vector<PointEllipsoidic2D> ellLocusDegrees(const std::vector<engine::LLPoint>& points)
{
  std::vector<PointEllipsoidic2D> out;
  out.reserve(points.size());
  for (const engine::LLPoint& p : points)
    out.push_back(ellLocusDeg(p));
  return out;
}

template <class Keep>
std::vector<PointEllipsoidic2D> ellLocusKeep(const std::vector<PointEllipsoidic2D>& points, const Keep& keep)
{
  std::vector<PointEllipsoidic2D> out;
  for (const PointEllipsoidic2D& p : points)
    if (keep(p))
      out.push_back(p);
  return out;
}

template <class Partner>
std::vector<PointEllipsoidic2D> ellLocusDelegated(const ArcLocusEllipsoidic2D& self, const Partner& other, bool flag)
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectArcLocus(self, flag));
}

template <class Partner>
PointEllipsoidic2D ellLocusSwappedNearest(const ArcLocusEllipsoidic2D& self, const Partner& other,
                                          PointEllipsoidic2D& out)
{
  PointEllipsoidic2D mine(0.0, 0.0);
  out = details::resultAs<PointEllipsoidic2D>(other.nearestPointArcLocus(self, mine));
  return mine;
}

// Two directions (degrees) that agree to within an eighth of a half turn, the
// difference folded into [0, 180] first: forwards against backwards.
bool ellLocusSameWay(double azimuth1, double azimuth2)
{
  double d = std::fmod(std::fabs(azimuth1 - azimuth2), 360.0);
  if (d > 180.0)
    d = 360.0 - d;
  return d * kEllLocusDegree < kEllLocusPi / 8.0;
}

// The angle (degrees) from the tangent T to the line M, or to M reversed when that
// is smaller.
double ellLocusAngleError(const LineEllipsoidic2D& T, const LineEllipsoidic2D& M)
{
  const double a = T.angleBetween(M);
  const double b = T.angleBetween(M.rotate(180.0));
  return std::fabs(b) < std::fabs(a) ? b : a;
}

[[noreturn]] void ellLocusWithoutNominalFailed()
{
  throw QRN::EXCEPTION::GeometricException(std::wstring(L"ArcLocusEllipsoidic2D: makeArcLocusWithoutNominal failed"));
}

// The radius test of the arc on the ellipsoid.
void ellLocusCheckRadius(double r)
{
  if (r < 0.0)
    throw QRN::EXCEPTION::InvalidGeometry(std::wstring(L"Invalid geometric object: arc radius is negative"));
  if (r < ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry(std::wstring(L"Arc radius is shorter than the minimum allowed"));
  if (r > engine::DIST_MAX())
    throw QRN::EXCEPTION::GreaterThanDistMax(
      std::wstring(L"Arc radius is longer than the maximum allowed by the geodesic model"));
}

// One step of a tangency search.
struct TangencyStep
{
  PointEllipsoidic2D point;
  double next;
  double error;  // degrees
};

TangencyStep refineLocusTangentParameter(const ArcLocusEllipsoidic2D& L, double t, const PointEllipsoidic2D& p,
                                         int depth)
{
  const PointEllipsoidic2D q = L.evaluateAt(t);
  const double a = ellLocusAngleError(L.tangent(q), LineEllipsoidic2D(q, p));
  const double next = t + a / L.nominalSweepAngle();
  if (next > 1.0 && depth <= 2)
    return refineLocusTangentParameter(L, next - 1.0, p, depth + 1);
  if (next < 0.0 && depth <= 2)
    return refineLocusTangentParameter(L, next + 1.0, p, depth + 1);
  return {q, next, a};
}

std::vector<double> locusTangentsTowardsPoint(const ArcLocusEllipsoidic2D& L, const PointEllipsoidic2D& p)
{
  double tp = 0.0;
  L.projectPoint(p, tp);
  std::vector<double> starts{tp + 0.1 > 1.0 ? tp + 0.1 - 1.0 : tp + 0.1, tp - 0.1 < 0.0 ? tp - 0.1 + 1.0 : tp - 0.1};
  const PointEllipsoidic2D c = L.nominalCenterPoint();
  LineEllipsoidic2D K;
  try {
    K = c.lineTo(p);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    return starts;
  }
  const LineEllipsoidic2D K90 = K.rotate(90.0);
  std::vector<PointEllipsoidic2D> collected = L.intersectLine(K90);
  try {
    const SegmentEllipsoidic2D chord(L.startPoint(), L.endPoint());
    for (const PointEllipsoidic2D& x : chord.intersectLine(K90))
      collected.push_back(chord.parameterAt(x) >= 0.5 ? L.endPoint() : L.startPoint());
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // A whole turn of constant distance has no chord.
  }
  std::stable_sort(collected.begin(), collected.end(), [&](const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) {
    return K90.parameterAt(a) < K90.parameterAt(b);
  });
  for (const PointEllipsoidic2D& x : collected)
    starts.push_back(L.parameterAt(x));
  return starts;
}

std::vector<double> locusPointsOfParallel(const ArcLocusEllipsoidic2D& A, const LineEllipsoidic2D& line)
{
  const bool cw = A.clockWise();
  const PointEllipsoidic2D c = A.nominalCenterPoint();
  const LineEllipsoidic2D K = line.moveTo(c);
  const LineEllipsoidic2D S = c.lineTo(A.nominalStartPoint());
  std::vector<double> starts;
  for (const double turn : {90.0, -90.0}) {
    double d = K.rotate(turn).azimuth() - S.azimuth();
    if (cw) {
      if (d < 0.0)
        d = dropWholeTurns(d, 360.0);
      while (d < 0.0)
        d += 360.0;
    } else {
      if (d > 0.0)
        d = dropWholeTurns(d, 360.0);
      while (d > 0.0)
        d -= 360.0;
    }
    starts.push_back(d / A.nominalSweepAngle());
  }
  return starts;
}

TangencyStep locusParallelCandidate(const LineEllipsoidic2D& line, const ArcLocusEllipsoidic2D& A, double t)
{
  const PointEllipsoidic2D q = A.evaluateAt(t);
  const double a = ellLocusAngleError(A.tangent(q), line);
  return {q, t + a / A.nominalSweepAngle(), a};
}

// Runs tangency steps from each start; the converged points, each once.
template <class Step>
std::vector<PointEllipsoidic2D> ellLocusConverged(const std::vector<double>& starts, double radius, const Step& step)
{
  std::vector<PointEllipsoidic2D> found;
  for (double t : starts) {
    for (int steps = 0; steps < 99; ++steps) {
      const TangencyStep r = step(t);
      if (std::fabs(radius * r.error * kEllLocusDegree) <= 0.1 * ellipsoid.tol) {
        if (std::none_of(found.begin(), found.end(), [&](const PointEllipsoidic2D& q) { return q.equals(r.point); }))
          found.push_back(r.point);
        break;
      }
      t = r.next;
    }
  }
  return found;
}

// The first point for which `forwards` holds moves to the front.
template <class Forwards>
void ellLocusFrontFirst(std::vector<PointEllipsoidic2D>& points, const Forwards& forwards)
{
  const auto it = std::find_if(points.begin(), points.end(), forwards);
  if (it != points.end())
    std::rotate(points.begin(), it, it + 1);
}

struct SegmentStep
{
  PointEllipsoidic2D p;
  PointEllipsoidic2D q;
  double nextA;
  double errorA;
  double nextB;
  double errorB;
};

double ellLocusWrapParameter(double t, double sweepDegrees)
{
  if (std::fabs(sweepDegrees * t) > 360.0 || t < 0.0)
    t -= std::floor(t);
  return t;
}

SegmentStep locusSegmentCandidate(const ArcLocusEllipsoidic2D& A, double a, const ArcLocusEllipsoidic2D& B, double b)
{
  const PointEllipsoidic2D p = A.evaluateAt(a);
  const PointEllipsoidic2D q = B.evaluateAt(b);
  const LineEllipsoidic2D TA = A.tangent(p);
  const LineEllipsoidic2D TB = B.tangent(q);
  const LineEllipsoidic2D M1(p, q);
  const LineEllipsoidic2D M2(q, p);
  double eA = ellLocusAngleError(TA, M1);
  const double eA2 = ellLocusAngleError(TA, M2);
  if (std::fabs(eA2) < std::fabs(eA))
    eA = eA2;
  double eB = ellLocusAngleError(TB, M2);
  const double eB2 = ellLocusAngleError(TB, M1);
  if (std::fabs(eB2) < std::fabs(eB))
    eB = eB2;
  return {p,
          q,
          ellLocusWrapParameter(a + eA / A.nominalSweepAngle(), A.nominalSweepAngle()),
          eA,
          ellLocusWrapParameter(b + eB / B.nominalSweepAngle(), B.nominalSweepAngle()),
          eB};
}

std::vector<std::pair<double, double>> locusSegmentsTowardsArcLocus(const ArcLocusEllipsoidic2D& X,
                                                                    const ArcLocusEllipsoidic2D& Y)
{
  const PointEllipsoidic2D cX = X.nominalCenterPoint();
  const PointEllipsoidic2D cY = Y.nominalCenterPoint();
  LineEllipsoidic2D KX, KY;
  try {
    KX = cX.lineTo(cY);
    KY = cY.lineTo(cX);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    return {};
  }
  const auto along = [](const LineEllipsoidic2D& line, std::vector<PointEllipsoidic2D> points) {
    std::stable_sort(points.begin(), points.end(), [&](const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) {
      return line.parameterAt(a) < line.parameterAt(b);
    });
    return points;
  };
  const LineEllipsoidic2D LX = KX.rotate(90.0);
  const LineEllipsoidic2D LY = KY.rotate(-90.0);
  const std::vector<PointEllipsoidic2D> first = along(LX, X.intersectLine(LX));
  const std::vector<PointEllipsoidic2D> second = along(LY, Y.intersectLine(LY));
  std::vector<std::pair<double, double>> pairs;
  for (std::size_t k = 0; k < std::min(first.size(), second.size()); ++k)
    pairs.emplace_back(X.parameterAt(first[k]), Y.parameterAt(second[k]));
  return pairs;
}

}  // namespace

ArcLocusEllipsoidic2D::ArcLocusEllipsoidic2D()
  : m_center(0.0, 0.0), m_radius(1.0), m_startAngle(0.0), m_sweep(kEllLocusPi / 2.0), m_distStart(1.0),
    m_distEnd(1.0)
{
  setEnds();
  computeLengthAndBoundingBox();
}

ArcLocusEllipsoidic2D::ArcLocusEllipsoidic2D(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle,
                                             double distStart, double distEnd)
  : ArcLocusEllipsoidic2D(centerDir.origin(), radius, centerDir.azimuth(), sweepAngle, distStart, distEnd)
{
}

ArcLocusEllipsoidic2D::ArcLocusEllipsoidic2D(const PointEllipsoidic2D& center, double radius, double startAngle,
                                             double sweepAngle, double distStart, double distEnd)
  : m_center(center),
    m_radius(radius),
    m_startAngle(startAngle * kEllLocusDegree),
    m_sweep(sweepAngle * kEllLocusDegree),
    m_distStart(distStart),
    m_distEnd(distEnd)
{
  if (!(std::fabs(m_sweep) >= ellipsoid.tol3))
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (!(rho(m_distStart) >= 0.0) || !(rho(m_distEnd) >= 0.0))
    details::throwInvalidGeometry();
  setEnds();
  computeLengthAndBoundingBox();
}

ArcLocusEllipsoidic2D::ArcLocusEllipsoidic2D(double radius, double sweepAngle, const LineEllipsoidic2D& centerDir,
                                             double distStart, double splay)
  : m_center(centerDir.origin()),
    m_radius(radius),
    m_startAngle(centerDir.azimuth() * kEllLocusDegree),
    m_sweep(sweepAngle * kEllLocusDegree),
    m_distStart(distStart)
{
  if (!(std::fabs(splay) < 90.0))
    details::throwInvalidGeometry();
  if (!(std::fabs(m_sweep) >= ellipsoid.tol3))
    throw QRN::EXCEPTION::DegenerateGeometry();
  const double rho0 = rho(m_distStart);
  m_distEnd = m_distStart - std::tan(splay * kEllLocusDegree) * rho0 * m_sweep;
  if (!(rho0 >= 0.0) || !(rho(m_distEnd) >= 0.0))
    details::throwInvalidGeometry();
  setEnds();
  computeLengthAndBoundingBox();
}

ArcLocusEllipsoidic2D::ArcLocusEllipsoidic2D(const ArcEllipsoidic2D& nominal, const PointEllipsoidic2D& start,
                                             const PointEllipsoidic2D& end)
  : m_center(nominal.centerPoint()), m_start(start), m_end(end)
{
  const double R = nominal.radius();
  const PointEllipsoidic2D c0 = m_center.lineTo(start).pointFromOrigin(R);
  const PointEllipsoidic2D c1 = m_center.lineTo(end).pointFromOrigin(R);
  const ArcEllipsoidic2D arc(m_center, c0, c1, nominal.sweepRad() >= 0.0);
  m_radius = arc.radius();
  m_startAngle = arc.startRad();
  m_sweep = arc.sweepRad();
  m_distStart = ellLocusDistance(c0, start);
  m_distEnd = ellLocusDistance(c1, end);
  // Right of travel: inside the circle when turning clockwise.
  const bool insideStart = m_radius > ellLocusDistance(m_center, start);
  const bool insideEnd = m_radius > ellLocusDistance(m_center, end);
  if (m_sweep > 0.0) {
    if (!insideStart)
      m_distStart = -m_distStart;
    if (!insideEnd)
      m_distEnd = -m_distEnd;
  } else {
    if (insideStart)
      m_distStart = -m_distStart;
    if (insideEnd)
      m_distEnd = -m_distEnd;
  }
  computeLengthAndBoundingBox();
}

void ArcLocusEllipsoidic2D::setEnds()
{
  m_start = ellLocusWalk(m_center, rho(m_distStart), engine::wrapTo2Pi(m_startAngle));
  m_end = ellLocusWalk(m_center, rho(m_distEnd), engine::wrapTo2Pi(m_startAngle + m_sweep));
}

void ArcLocusEllipsoidic2D::computeLengthAndBoundingBox()
{
  m_box = BoxEllipsoidic2D(m_start);
  m_box.extend(m_end);
  m_length = 0.0;
  PointEllipsoidic2D previous = m_start;
  for (int i = 1; i <= 50; ++i) {
    const double a = i * m_sweep / 50.0;
    const double d = m_distStart + (m_distEnd - m_distStart) * a / m_sweep;
    const PointEllipsoidic2D q = ellLocusWalk(m_center, rho(d), engine::wrapTo2Pi(a + m_startAngle));
    m_box.extend(q.coord());
    m_length += ellLocusDistance(previous, q);
    previous = q;
  }
  m_nominalLength = engine::ArcLength(ellLocusRad(m_center), m_radius, engine::wrapTo2Pi(m_startAngle),
                                      engine::wrapTo2Pi(m_startAngle + m_sweep), m_sweep > 0.0 ? -1 : 1);
}

engine::ArcLocus ArcLocusEllipsoidic2D::record(int mode) const
{
  engine::ArcLocus r;
  fillStructure(&r, mode);
  return r;
}

void ArcLocusEllipsoidic2D::fillStructure(engine::ArcLocus* r, int mode) const
{
  if (!(std::fabs(m_sweep) >= ellipsoid.tol3))
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (!(rho(m_distStart) >= 0.0) || !(rho(m_distEnd) >= 0.0))
    details::throwInvalidGeometry();
  r->center = ellLocusRad(m_center);
  r->radius = m_radius;
  r->startAngle = m_startAngle;
  r->sweepAngle = m_sweep;
  r->startPoint = ellLocusRad(m_start);
  r->endPoint = ellLocusRad(m_end);
  r->distStart = m_distStart;
  r->distEnd = m_distEnd;
  if (mode < 0 || mode > 2)
    details::throwInvalidGeometry();
  r->extent = mode;
}

double ArcLocusEllipsoidic2D::nominalStartAngle() const { return m_startAngle / kEllLocusDegree; }

double ArcLocusEllipsoidic2D::nominalSweepAngle() const { return m_sweep / kEllLocusDegree; }

ArcEllipsoidic2D ArcLocusEllipsoidic2D::nominalArc() const
{
  return ArcEllipsoidic2D(LineEllipsoidic2D(m_center, engine::wrapTo360(nominalStartAngle())), m_radius,
                          nominalSweepAngle());
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nominalStartPoint() const
{
  return ellLocusWalk(m_center, m_radius, m_startAngle);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nominalEndPoint() const
{
  return ellLocusWalk(m_center, m_radius, engine::wrapTo2Pi(m_startAngle + m_sweep));
}

double ArcLocusEllipsoidic2D::splay() const
{
  if (m_distStart == m_distEnd)
    return 0.0;
  return std::atan((m_distStart - m_distEnd) / (rho(m_distStart) * m_sweep)) / kEllLocusDegree;
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::evaluateAt(double t) const
{
  const double d = m_distStart + (m_distEnd - m_distStart) * t;
  return ellLocusWalk(m_center, rho(d), engine::wrapTo2Pi(m_startAngle + t * m_sweep));
}

// On a whole turn the start direction is also the end's: of the turned angles a
// and a + a whole turn, the one whose locus point is nearer to p.
double ArcLocusEllipsoidic2D::wholeTurnAngle(const PointEllipsoidic2D& p, double a) const
{
  if (std::fabs(m_sweep) < kEllLocusTwoPi - ellipsoid.tol3 || a > kEllLocusPi)
    return a;
  const double later = a + kEllLocusTwoPi;
  const double sweep = std::fabs(m_sweep);
  return ellLocusDistance(evaluateAt(later / sweep), p) < ellLocusDistance(evaluateAt(a / sweep), p) ? later : a;
}

double ArcLocusEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  if (p.equals(m_center))
    details::throwInvalidGeometry();
  const double z = ellLocusAzimuth(m_center, p);
  const double dir = m_sweep > 0.0 ? -1.0 : 1.0;
  double full = engine::wrapTo2Pi(dir * -m_sweep);
  if (std::fabs(full) < ellipsoid.tol3)
    full = kEllLocusTwoPi;
  const double gap = (kEllLocusTwoPi - std::fabs(m_sweep)) / 2.0;
  double a = engine::wrapTo2Pi(gap + (m_startAngle - z) * dir) - gap;
  if (gap <= 0.0) {
    // A whole turn: a rounding before the start is the start.
    if (a > kEllLocusTwoPi - ellipsoid.tol3)
      a -= kEllLocusTwoPi;
    a = wholeTurnAngle(p, a);
  }
  return a / full;
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nominalEvaluateAt(double t) const
{
  return ellLocusDeg(engine::evaluateAtAngle(record(0), t * m_sweep));
}

bool ArcLocusEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  engine::LLPoint foot;
  return engine::PtIsOnLocus(record(0), ellLocusRad(p), ellipsoid.tol, foot);
}

bool ArcLocusEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  return line.contains(evaluateAt(0.0)) && line.contains(evaluateAt(0.5)) && line.contains(evaluateAt(1.0));
}

LineEllipsoidic2D ArcLocusEllipsoidic2D::tangent(const double& t) const
{
  const engine::ArcLocus r = record(0);
  engine::LLPoint unused;
  double azimuth = 0.0, radial = 0.0;
  if (std::fabs(t) < 1e-16)
    engine::LocusAzimuthAtStart(r, unused, azimuth, radial);
  else if (std::fabs(t - 1.0) < 1e-16)
    engine::LocusAzimuthAtEnd(r, unused, azimuth, radial);
  else
    engine::LocusAzimuthAtAngle(r, engine::wrapTo2Pi(m_startAngle + t * m_sweep), unused, azimuth, radial);
  return LineEllipsoidic2D(evaluateAt(t), engine::wrapTo360(azimuth / kEllLocusDegree));
}

LineEllipsoidic2D ArcLocusEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  double t = 0.0;
  const PointEllipsoidic2D q = projectPoint(p, t);
  const engine::ArcLocus r = record(0);
  engine::LLPoint unused;
  double azimuth = 0.0, radial = 0.0;
  if (q.equals(m_start))
    engine::LocusAzimuthAtStart(r, unused, azimuth, radial);
  else if (q.equals(m_end))
    engine::LocusAzimuthAtEnd(r, unused, azimuth, radial);
  else
    engine::LocusAzimuthAtPoint(r, ellLocusRad(q), unused, azimuth, radial);
  return LineEllipsoidic2D(q, engine::wrapTo360(azimuth / kEllLocusDegree));
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p, double& t) const
{
  engine::LLPoint foot;
  double azimuth = 0.0, distance = 0.0;
  engine::ProjPointOnLocus(record(2), ellLocusRad(p), foot, azimuth, distance);
  const PointEllipsoidic2D f = ellLocusDeg(foot);
  t = parameterAt(f);
  return f;
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  engine::LLPoint footRad;
  double azimuth = 0.0, distance = 0.0;
  engine::ProjPointOnLocus(record(2), ellLocusRad(p), footRad, azimuth, distance);
  const PointEllipsoidic2D f = ellLocusDeg(footRad);
  engine::LLPoint unused;
  const bool onLocus = engine::PtIsOnLocus(record(0), ellLocusRad(f), ellipsoid.tol, unused);
  const double dF = ellLocusDistance(p, f);
  const double dE = ellLocusDistance(p, m_end);
  const double dS = ellLocusDistance(p, m_start);
  if (dF <= dE && onLocus) {
    if (dF <= dS) {
      t = parameterAt(f);
      return f;
    }
    t = 0.0;
    return m_start;
  }
  if (dE < dS) {
    t = 1.0;
    return m_end;
  }
  t = 0.0;
  return m_start;
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  const double r = rho(engine::distToLocusAtPoint(record(0), ellLocusRad(p)));
  if (std::fabs(r) < 1e-8)
    return p;
  return angleDriftTo(p, distance / r / kEllLocusDegree);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::angleDriftTo(const PointEllipsoidic2D& p, double angle) const
{
  const double z = ellLocusAzimuth(m_center, p);
  double a = engine::wrapToRange(z - m_startAngle, m_sweep / 2.0 - kEllLocusPi, m_sweep / 2.0 + kEllLocusPi);
  if (a >= m_sweep / 2.0 + kEllLocusPi)
    a -= kEllLocusTwoPi;
  if (std::fabs(m_sweep) >= kEllLocusTwoPi - ellipsoid.tol3) {
    // A whole turn: the turn of p's own position, from the start.
    const double s = m_sweep > 0.0 ? 1.0 : -1.0;
    double e = engine::wrapTo2Pi(s * (z - m_startAngle));
    if (e > kEllLocusTwoPi - ellipsoid.tol3)
      e -= kEllLocusTwoPi;
    a = s * wholeTurnAngle(p, e);
  }
  return ellLocusDeg(engine::evaluateAtAngle(record(0), a + angle * kEllLocusDegree));
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::specialPointsOnCurve() const
{
  return {m_start, midPoint(), m_end};
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::specialPoints() const
{
  return details::locusSpecialPoints(*this);
}

ArcLocusEllipsoidic2D ArcLocusEllipsoidic2D::piece(double ta, double tb) const
{
  const double a0 = ta * m_sweep;
  const double a1 = tb * m_sweep;
  const double d0 = m_distStart + (m_distEnd - m_distStart) * a0 / m_sweep;
  const double d1 = m_distStart + (m_distEnd - m_distStart) * a1 / m_sweep;
  return ArcLocusEllipsoidic2D(m_center, m_radius, engine::wrapTo2Pi(m_startAngle + a0) / kEllLocusDegree,
                               (a1 - a0) / kEllLocusDegree, d0, d1);
}

std::vector<ArcLocusEllipsoidic2D> ArcLocusEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  const std::vector<SplitPosition> cuts = splitAtPointsEllipsoidic(Curve2D(*this), points);
  if (cuts.size() < 3)
    return {*this};
  record(2);
  return details::locusPieces(*this, cuts);
}

ArcLocusEllipsoidic2D ArcLocusEllipsoidic2D::inverse() const
{
  return ArcLocusEllipsoidic2D(m_center, m_radius, engine::wrapTo2Pi(m_startAngle + m_sweep) / kEllLocusDegree,
                               -m_sweep / kEllLocusDegree, -m_distEnd, -m_distStart);
}

ArcLocusEllipsoidic2D ArcLocusEllipsoidic2D::rotate(const PointEllipsoidic2D& center, double angle) const
{
  return makeArcLocusWithoutNominal_internal(m_start.rotate(center, angle), m_end.rotate(center, angle), m_distStart,
                                             m_distEnd, m_radius, nominalStartAngle() + angle, nominalSweepAngle());
}

ArcLocusEllipsoidic2D ArcLocusEllipsoidic2D::translate(const LineEllipsoidic2D& dir, double distance) const
{
  const auto moved = [&](const PointEllipsoidic2D& p) { return dir.moveTo(p).pointFromOrigin(distance); };
  const PointEllipsoidic2D c = moved(m_center);
  const double start = LineEllipsoidic2D(m_center, engine::wrapTo360(nominalStartAngle())).moveTo(c).azimuth();
  return makeArcLocusWithoutNominal_internal(moved(m_start), moved(m_end), m_distStart, m_distEnd, m_radius, start,
                                             nominalSweepAngle());
}

ArcLocusEllipsoidic2D ArcLocusEllipsoidic2D::makeExtendedArcLocus() const
{
  return ShapeKernel::makeExtendedArcLocus(*this);
}

Curve2D ArcLocusEllipsoidic2D::parallel(double distance) const
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(*this).approxByPoints(getChordApproximationError(100)))
    offsets.push_back(Point2D(tangent(q.toEllipsoidic()).rotate(90.0).pointFromOrigin(distance)));
  return Curve2D(makePolyLine(offsets));
}

Shape2D ArcLocusEllipsoidic2D::bufferize(double distance) const
{
  return bufferizeToShape({Curve2D(*this), Curve2D(inverse())}, distance);
}

double ArcLocusEllipsoidic2D::getChordApproximationError(int n) const
{
  const engine::ArcLocus r = record(0);
  const double rho1 = ellLocusDistance(m_center, ellLocusDeg(engine::evaluateAtAngle(r, kEllLocusTwoPi - 0.01)));
  const double rho2 = ellLocusDistance(m_center, ellLocusDeg(engine::evaluateAtAngle(r, 0.01)));
  const double e = (1.0 - std::cos(std::fabs(m_sweep) / (2.0 * n))) * (rho1 + rho2) / 2.0;
  return e < ellipsoid.tol ? ellipsoid.tol : e;
}

bool ArcLocusEllipsoidic2D::isUnderDist(double a, double b, double maxDist) const
{
  // The middle of the geodesic chord, which is sound across the antimeridian.
  const PointEllipsoidic2D p = evaluateAt(a);
  const PointEllipsoidic2D q = evaluateAt(b);
  double s = 0.0, az = 0.0, back = 0.0;
  engine::Inverse(ellLocusRad(p), ellLocusRad(q), s, az, back);
  const PointEllipsoidic2D m = ellLocusWalk(p, s / 2.0, az);
  // A chord through the centre has no direction of its middle.
  if (m.equals(m_center))
    return false;
  return ellLocusDistance(m, evaluateAt(parameterAt(m))) <= maxDist;
}

std::vector<double> ArcLocusEllipsoidic2D::breakInSegment(double maxDist) const
{
  return details::locusChordParams([this](double a, double b, double m) { return isUnderDist(a, b, m); }, maxDist);
}

std::vector<QRNReal2D> ArcLocusEllipsoidic2D::approxBySegment(double maxDist) const
{
  return details::locusChordPoints(*this, breakInSegment(maxDist));
}

std::vector<SegmentEllipsoidic2D> ArcLocusEllipsoidic2D::segmentize(double maxDist) const
{
  return details::locusChordSegments<SegmentEllipsoidic2D, PointEllipsoidic2D>(approxBySegment(maxDist));
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  const ArcLocusEllipsoidic2D L = ShapeKernel::makeExtendedArcLocus(*this);
  std::vector<PointEllipsoidic2D> found = ellLocusConverged(
    locusTangentsTowardsPoint(L, p), m_radius, [&](double t) { return refineLocusTangentParameter(L, t, p, 0); });
  ellLocusFrontFirst(found, [&](const PointEllipsoidic2D& q) {
    return !q.equals(p) && ellLocusSameWay(tangent(q).azimuth(), LineEllipsoidic2D(q, p).azimuth());
  });
  return found;
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  std::vector<PointEllipsoidic2D> found = ellLocusConverged(
    locusPointsOfParallel(*this, line), m_radius, [&](double t) { return locusParallelCandidate(line, *this, t); });
  ellLocusFrontFirst(found, [&](const PointEllipsoidic2D& q) {
    return ellLocusSameWay(tangent(q).azimuth(), line.moveTo(q).azimuth());
  });
  return found;
}

LineEllipsoidic2D ArcLocusEllipsoidic2D::tangencyLineOfParallel(const LineEllipsoidic2D& line) const
{
  for (const PointEllipsoidic2D& q : tangencyPointsOfParallel(line)) {
    const LineEllipsoidic2D T = tangent(q);
    const double d = engine::wrapToRange(std::fabs(T.azimuth() - line.azimuth()), 0.0, 360.0);
    if ((d > 180.0 ? std::fabs(360.0 - d) : d) < 15.0)
      return T;
  }
  details::throwInvalidGeometry();
}

SegmentEllipsoidic2D ArcLocusEllipsoidic2D::tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line,
                                                                        double angle) const
{
  for (const auto& pair : fixedAngleTangencies(line, angle)) {
    const PointEllipsoidic2D& u = pair.first;
    const PointEllipsoidic2D& v = pair.second;
    if (u.equals(v))
      continue;
    // The segment leaves v forwards along the locus.
    if (engine::angleDifference(ellLocusAzimuth(v, u), tangent(v).azimuth() * kEllLocusDegree) > kEllLocusPi / 2.0)
      continue;
    double s = 0.0, a1 = 0.0, atU = 0.0;
    engine::Inverse(ellLocusRad(v), ellLocusRad(u), s, a1, atU);
    double lineAtU = line.azimuth() * kEllLocusDegree;
    const double along = line.parameterAt(u);
    if (std::fabs(along) > ellipsoid.tol) {
      double f = 0.0, b1 = 0.0, b2 = 0.0;
      engine::Inverse(ellLocusRad(line.origin()), ellLocusRad(u), f, b1, b2);
      lineAtU = along > 0.0 ? b2 : engine::wrapTo2Pi(b2 + kEllLocusPi);
    }
    const double met = engine::angleDifference(atU, lineAtU) / kEllLocusDegree;
    if (std::fabs(met - angle) < 0.7853981633974483)
      return SegmentEllipsoidic2D(v, u);
  }
  details::throwInvalidGeometry();
}

std::vector<SegmentEllipsoidic2D> ArcLocusEllipsoidic2D::tangencySegmentsTowardsArcLoci(
  const ArcLocusEllipsoidic2D& other) const
{
  const ArcLocusEllipsoidic2D X = ShapeKernel::makeExtendedArcLocus(*this);
  const ArcLocusEllipsoidic2D Y = ShapeKernel::makeExtendedArcLocus(other);
  std::vector<std::pair<PointEllipsoidic2D, PointEllipsoidic2D>> pairs;
  for (const auto& start : locusSegmentsTowardsArcLocus(X, Y)) {
    double a = start.first;
    double b = start.second;
    for (int steps = 0; steps < 99; ++steps) {
      const SegmentStep r = locusSegmentCandidate(X, a, Y, b);
      if (std::fabs(r.errorA * kEllLocusDegree) <= ellipsoid.tol3 &&
          std::fabs(r.errorB * kEllLocusDegree) <= ellipsoid.tol3) {
        pairs.emplace_back(r.p, r.q);
        break;
      }
      a = r.nextA;
      b = r.nextB;
    }
  }
  const double tol = ellipsoid.tol;
  const auto inRange = [&](const PointEllipsoidic2D& p, const PointEllipsoidic2D& q) {
    const double tp = parameterAt(p);
    const double tq = other.parameterAt(q);
    return tp >= -tol && tp <= 1.0 + tol && tq >= -tol && tq <= 1.0 + tol;
  };
  std::vector<SegmentEllipsoidic2D> out;
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    const PointEllipsoidic2D& p = it->first;
    const PointEllipsoidic2D& q = it->second;
    if (p.equals(q) || !inRange(p, q))
      continue;
    const LineEllipsoidic2D pq(p, q);
    if (ellLocusSameWay(pq.azimuth(), tangent(p).azimuth()) &&
        ellLocusSameWay(pq.moveTo(q).azimuth(), other.tangent(q).azimuth())) {
      out.emplace_back(p, q);
      pairs.erase(it);
      break;
    }
  }
  for (const auto& pair : pairs) {
    const PointEllipsoidic2D& p = pair.first;
    const PointEllipsoidic2D& q = pair.second;
    if (p.equals(q) || !inRange(p, q))
      continue;
    const LineEllipsoidic2D qp(q, p);
    if (ellLocusSameWay(qp.azimuth(), other.tangent(q).azimuth()) &&
        ellLocusSameWay(qp.moveTo(p).azimuth(), tangent(p).azimuth())) {
      out.emplace_back(q, p);
      break;
    }
  }
  removeDuplicateSegments(out);
  return out;
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  const std::vector<PointEllipsoidic2D> found = ellLocusDegrees(
    engine::GeoLocusIntersectionPoint(ellLocusRad(line.origin()), line.azimuth() * kEllLocusDegree, record(0)));
  return ellLocusKeep(found, [&](const PointEllipsoidic2D& p) { return contains(p); });
}

int ArcLocusEllipsoidic2D::intersectRay(const LineEllipsoidic2D& line) const
{
  const engine::ArcLocus r = record(0);
  int count = 0;
  for (const engine::LLPoint& x :
       engine::GeoLocusIntersectionPoint(ellLocusRad(line.origin()), line.azimuth() * kEllLocusDegree, r)) {
    engine::LLPoint unused;
    if (engine::PtIsOnLocus(r, x, ellipsoid.tol, unused) && line.parameterAt(ellLocusDeg(x)) > -ellipsoid.tol)
      ++count;
  }
  return count;
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& segment,
                                                                        bool) const
{
  if (!segment.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  const std::vector<PointEllipsoidic2D> found = ellLocusDegrees(engine::GeoLocusIntersectionPoint(
    ellLocusRad(segment.startPoint()), ellLocusRad(segment.endPoint()), record(0)));
  return ellLocusKeep(found, [&](const PointEllipsoidic2D& p) { return contains(p) && segment.contains(p); });
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& arc, bool) const
{
  if (!arc.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  const std::vector<PointEllipsoidic2D> found =
    ellLocusDegrees(engine::ArcLocusIntersectionPoint(record(0), ellLocusRad(arc.centerPoint()), arc.radius()));
  return ellLocusKeep(found, [&](const PointEllipsoidic2D& p) { return contains(p) && arc.contains(p); });
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& other,
                                                                         bool) const
{
  if (!other.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  const engine::GeoLocus g = details::SegLocusRecord::of(other, SegLocusEllipsoidic2D::BetweenEnds);
  const std::vector<PointEllipsoidic2D> found = ellLocusDegrees(engine::LociIntersectionPoint(g, record(0)));
  return ellLocusKeep(found, [&](const PointEllipsoidic2D& p) { return contains(p) && other.contains(p); });
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& other,
                                                                         bool) const
{
  if (!other.m_box.overlaps(m_box, -1.0))
    return {};
  const std::vector<PointEllipsoidic2D> found =
    ellLocusDegrees(engine::LociIntersectionPoint(record(0), other.record(0)));
  return ellLocusKeep(found, [&](const PointEllipsoidic2D& p) { return contains(p) && other.contains(p); });
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& rhumb,
                                                                          bool) const
{
  if (!rhumb.getBoundingBox().overlaps(m_box, -1.0))
    return {};
  const engine::ArcLocus r = record(0);
  // Signed distance of a point from the locus along its direction from the centre.
  const auto error = [&](const PointEllipsoidic2D& x) {
    const double d = engine::distToLocusAtPoint(r, ellLocusRad(x));
    return ellLocusDistance(m_center, x) - rho(d);
  };
  const std::vector<QRNReal2D> chords = rhumb.approxBySegment(rhumb.getChordApproximationError(100));
  std::vector<PointEllipsoidic2D> out;
  for (std::size_t i = 0; i + 1 < chords.size(); ++i) {
    const PointEllipsoidic2D a(chords[i].x, chords[i].y);
    const PointEllipsoidic2D b(chords[i + 1].x, chords[i + 1].y);
    if (a.equals(b))
      continue;
    const SegmentEllipsoidic2D chord(a, b);
    for (const engine::LLPoint& x : engine::GeoLocusIntersectionPoint(ellLocusRad(a), ellLocusRad(b), r)) {
      const PointEllipsoidic2D seed = ellLocusDeg(x);
      if (!chord.contains(seed))
        continue;
      // Secant along the rhumb line's parameter.
      double u0 = rhumb.parameterAt(seed);
      double u1 = u0 + 1e-6;
      PointEllipsoidic2D q = rhumb.evaluateAt(u0);
      double e0 = error(q);
      bool settled = std::fabs(e0) <= 0.1 * ellipsoid.tol;
      for (int steps = 0; !settled && steps < 100; ++steps) {
        q = rhumb.evaluateAt(u1);
        const double e1 = error(q);
        if (std::fabs(e1) <= 0.1 * ellipsoid.tol) {
          settled = true;
          break;
        }
        if (e1 == e0)
          break;
        const double next = u1 - e1 * (u1 - u0) / (e1 - e0);
        u0 = u1;
        e0 = e1;
        u1 = next;
      }
      if (!settled || !rhumb.contains(q) || !contains(q))
        continue;
      if (std::none_of(out.begin(), out.end(), [&](const PointEllipsoidic2D& o) { return o.equals(q); }))
        out.push_back(q);
    }
  }
  return out;
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& other,
                                                                           bool flag) const
{
  return ellLocusDelegated(*this, other, flag);
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other,
                                                                             bool flag) const
{
  return ellLocusDelegated(*this, other, flag);
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& other,
                                                                         bool flag) const
{
  return ellLocusDelegated(*this, other, flag);
}

std::vector<PointEllipsoidic2D> ArcLocusEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& other,
                                                                            bool flag) const
{
  return ellLocusDelegated(*this, other, flag);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other,
                                                              PointEllipsoidic2D& out) const
{
  return details::locusNearest(*this, other, intersectSegment(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(nominalArc().nearestPointSegment(other, unused));
  }, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::locusNearest(*this, other, intersectArc(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(nominalArc().nearestPointArc(other, unused));
  }, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointArcLocus(const ArcLocusEllipsoidic2D& other,
                                                               PointEllipsoidic2D& out) const
{
  return details::locusNearest(*this, other, intersectArcLocus(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(nominalArc().nearestPointArc(other.nominalArc(), unused));
  }, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointSegLocus(const SegLocusEllipsoidic2D& other,
                                                               PointEllipsoidic2D& out) const
{
  return details::locusNearest(*this, other, intersectSegLocus(other, false), [&] {
    PointEllipsoidic2D unused;
    const SegmentEllipsoidic2D chord(other.startPoint(), other.endPoint());
    return details::resultAs<PointEllipsoidic2D>(nominalArc().nearestPointSegment(chord, unused));
  }, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointPolyLine(const PolyLineEllipsoidic2D& other,
                                                               PointEllipsoidic2D& out) const
{
  return ellLocusSwappedNearest(*this, other, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other,
                                                                 PointEllipsoidic2D& out) const
{
  return ellLocusSwappedNearest(*this, other, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other,
                                                                   PointEllipsoidic2D& out) const
{
  return ellLocusSwappedNearest(*this, other, out);
}

PointEllipsoidic2D ArcLocusEllipsoidic2D::nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other,
                                                                  PointEllipsoidic2D& out) const
{
  return ellLocusSwappedNearest(*this, other, out);
}

ArcLocusEllipsoidic2D::PointPair ArcLocusEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& s,
                                                                       PointEllipsoidic2D& a,
                                                                       PointEllipsoidic2D& b) const
{
  return details::locusProjectSegment(*this, s, a, b);
}

ArcLocusEllipsoidic2D::PointPair ArcLocusEllipsoidic2D::projectOnSegment(const SegmentEllipsoidic2D& s,
                                                                         PointEllipsoidic2D& a,
                                                                         PointEllipsoidic2D& b) const
{
  return details::locusProjectOn(*this, s, a, b, projectOnSegmentGeneric);
}

ArcLocusEllipsoidic2D::PointPair ArcLocusEllipsoidic2D::projectOnArc(const ArcEllipsoidic2D& arc,
                                                                     PointEllipsoidic2D& a,
                                                                     PointEllipsoidic2D& b) const
{
  return details::locusProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle,
                                   double distStart, double distEnd)
{
  return ArcLocusEllipsoidic2D(centerDir, radius, sweepAngle, distStart, distEnd);
}

ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle,
                                   double distStart, double distEnd, const PointEllipsoidic2D& p,
                                   const PointEllipsoidic2D& q)
{
  const ArcLocusEllipsoidic2D whole(centerDir, radius, sweepAngle, distStart, distEnd);
  return details::locusPieceBetween(whole, p, q);
}

ArcLocusEllipsoidic2D makeArcLocusBySplay(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle,
                                          double distStart, double splay)
{
  return ArcLocusEllipsoidic2D(radius, sweepAngle, centerDir, distStart, splay);
}

ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle,
                                   const PointEllipsoidic2D& start, const PointEllipsoidic2D& end)
{
  return ArcLocusEllipsoidic2D(ArcEllipsoidic2D(centerDir, radius, sweepAngle), start, end);
}

ArcLocusEllipsoidic2D makeArcLocus(const ArcEllipsoidic2D& nominal, double distStart, double distEnd)
{
  return ArcLocusEllipsoidic2D(LineEllipsoidic2D(nominal.centerPoint(), engine::wrapTo360(nominal.startAngle())),
                               nominal.radius(), nominal.sweepAngle(), distStart, distEnd);
}

ArcLocusEllipsoidic2D makeArcLocus(const ArcEllipsoidic2D& nominal, const PointEllipsoidic2D& start,
                                   const PointEllipsoidic2D& end)
{
  return ArcLocusEllipsoidic2D(nominal, start, end);
}

ArcLocusEllipsoidic2D makeSpiral(const LineEllipsoidic2D& centerDir, double angleStart, double angleEnd,
                                 double radius, double rate)
{
  const double e = angleEnd > angleStart ? -1.0 : 1.0;
  return ArcLocusEllipsoidic2D(centerDir.rotate(angleStart), radius, angleEnd - angleStart,
                               e * std::fabs(angleStart * rate), e * std::fabs(angleEnd * rate));
}

ArcLocusEllipsoidic2D makeExtendedArcLocus(const ArcLocusEllipsoidic2D& locus)
{
  const double sweep = locus.nominalSweepAngle();
  if (std::fabs(sweep) > 360.0 - ellipsoid.tol3)
    return locus;
  const double dir = sweep > 0.0 ? 1.0 : -1.0;
  const double d0 = locus.distStartPoint();
  const double dF = d0 + (locus.distEndPoint() - d0) * kEllLocusTwoPi / std::fabs(locus.sweepRad());
  return ArcLocusEllipsoidic2D(locus.nominalCenterPoint().lineTo(locus.nominalStartPoint()), locus.nominalRadius(),
                               dir * 360.0, d0, dF);
}

ArcLocusEllipsoidic2D makeArcLocusWithoutNominal(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end,
                                                 const double& distStart, const double& distEnd,
                                                 const double& radius, bool clockWise)
{
  return details::locusWithoutNominal<ArcLocusEllipsoidic2D, ArcEllipsoidic2D>(
    start, end, distStart, distEnd, radius, clockWise, ellipsoid.tol,
    [](const PointEllipsoidic2D& c, double r, bool cw) { return ArcEllipsoidic2D(c, r, cw); },
    [&](const ArcEllipsoidic2D& nominal) { return makeArcLocus(nominal, distStart, distEnd); },
    [](const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) { return details::geodesicDistance(a, b); },
    [] { ellLocusWithoutNominalFailed(); });
}

ArcLocusEllipsoidic2D makeArcLocusWithoutNominal_internal(const PointEllipsoidic2D& start,
                                                          const PointEllipsoidic2D& end, double distStart,
                                                          double distEnd, double radius, double startAngle,
                                                          double sweepAngle)
{
  const double rho0 = sweepAngle > 0.0 ? radius - distStart : radius + distStart;
  const double rho1 = sweepAngle > 0.0 ? radius - distEnd : radius + distEnd;
  ellLocusCheckRadius(rho0);
  ellLocusCheckRadius(rho1);
  const ArcEllipsoidic2D c0(start, rho0, true);
  const ArcEllipsoidic2D c1(end, rho1, true);
  bool found = false;
  double best = 0.0;
  PointEllipsoidic2D centre;
  double zsBest = 0.0, esBest = 0.0, eeBest = 0.0;
  for (const PointEllipsoidic2D& c : c0.intersectArc(c1, false)) {
    if (c.equals(start) || c.equals(end))
      continue;
    const double zs = engine::wrapTo360(ellLocusAzimuth(c, start) / kEllLocusDegree);
    const double ze = engine::wrapTo360(ellLocusAzimuth(c, end) / kEllLocusDegree);
    const double es = engine::wrapToRange(startAngle - zs, -180.0, 180.0);
    const double ee = engine::wrapToRange(startAngle + sweepAngle - ze, -180.0, 180.0);
    const double score = std::fabs(ee) + std::fabs(es);
    if (!found || score < best) {
      found = true;
      best = score;
      centre = c;
      zsBest = zs;
      esBest = es;
      eeBest = ee;
    }
  }
  if (!found)
    throw QRN::EXCEPTION::GeometricException(
      std::wstring(L"ArcLocusEllipsoidic2D: makeArcLocusWithoutNominal_internal failed"));
  const ArcEllipsoidic2D nominal(LineEllipsoidic2D(centre, engine::wrapTo360(zsBest)), radius,
                                 sweepAngle + esBest - eeBest);
  return makeArcLocus(nominal, distStart, distEnd);
}

}  // namespace ShapeKernel
}  // namespace QRN
