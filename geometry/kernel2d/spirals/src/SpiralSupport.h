#pragma once
// What the wind and moving spirals share: the secant search along another curve
// until its point lies on the spiral, the crossings of the approximation with a
// line, a circle or a locus turned into refined points, and the result list
// without near duplicates.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLine2D.h>

#include "CurveSeeds.h"

#include <cmath>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {
namespace spiralSupport {

inline double distance(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return s;
}

inline double bearing(const LLPoint& p, const LLPoint& q)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(p, q, s, a1, a2);
  return a1;
}

inline LLPoint walk(const LLPoint& p, double s, double azimuth, double* forward = nullptr)
{
  LLPoint q;
  double az = 0.0;
  Direct(p, s, azimuth, q, az);
  if (forward)
    *forward = az;
  return q;
}

// The next secant trial from (x0, q0) and (x1, q1); equal residuals are told
// apart by scaling q1 by 1.0001, and two zeros keep x0.
inline double secantNext(double x0, double q0, double x1, double& q1)
{
  if (q1 == q0)
    q1 *= 1.0001;
  return q1 == q0 ? x0 : x0 - q0 * (x1 - x0) / (q1 - q0);
}

// Moves the other curve's parameter s from the seed s0 until residual(pointAt(s))
// is at most 0.1 x tol in magnitude; secant steps, the second trial at 1.001 x s0
// (plus 0.001 when that moves less than epsilon), at most 100 steps. X holds the
// last point tried. A flat secant (equal residuals that are not zero) has no
// step and ends the search unsettled. Failures of pointAt and residual pass
// through.
template <class PointAt, class Residual>
bool refineAlongCurve(double s0, double epsilon, const PointAt& pointAt, const Residual& residual, LLPoint& X)
{
  const double limit = 0.1 * engineEllipsoid.tol;
  X = pointAt(s0);
  double r0 = residual(X);
  if (std::fabs(r0) < limit)
    return true;
  double s1 = s0 * 1.001;
  if (std::fabs(s1 - s0) < epsilon)
    s1 = s0 * 1.001 + 0.001;
  X = pointAt(s1);
  double r1 = residual(X);
  if (std::fabs(r1) < limit)
    return true;
  for (int step = 0; step < 100 && std::fabs(r1) > limit; ++step) {
    double s = s0;
    if (r1 != r0)
      s = s0 - r0 * (s1 - s0) / (r1 - r0);
    else if (r1 != 0.0)
      return false;
    if (!std::isfinite(s))
      return false;
    X = pointAt(s);
    s0 = s1;
    r0 = r1;
    s1 = s;
    r1 = residual(X);
  }
  return std::fabs(r1) <= limit;
}

// The two line kinds a spiral is crossed with: the centre's foot, distances
// and azimuths, and points along the line.
struct GeodesicLine
{
  static bool foot(const LLPoint& P, double az, const LLPoint& q, LLPoint& F)
  {
    double azAtQ = 0.0, rho = 0.0;
    return ProjPointOnGeodesic(P, az, q, F, azAtQ, rho);
  }
  static void measure(const LLPoint& a, const LLPoint& b, double& d, double& azimuth)
  {
    double back = 0.0;
    Inverse(a, b, d, azimuth, back);
  }
  static LLPoint along(const LLPoint& p, double s, double az) { return walk(p, s, az); }
};

struct RhumbLine
{
  static bool foot(const LLPoint& P, double az, const LLPoint& q, LLPoint& F)
  {
    double azAtQ = 0.0, rho = 0.0;
    return ProjPointOnRhumbLine(P, az, q, F, azAtQ, rho);
  }
  static void measure(const LLPoint& a, const LLPoint& b, double& d, double& azimuth)
  {
    InverseRhumbLine(a, b, d, azimuth);
  }
  static LLPoint along(const LLPoint& p, double s, double az)
  {
    LLPoint q;
    DirectRhumbLine(p, s, az, q);
    return q;
  }
};

// The direction at F (the centre's foot on the line through P in az) measured
// towards a point of the line at least 1852 m from F: P itself, else the point
// 1853 m behind P, else 1853 m ahead of it.
template <class Line>
double directionAtFoot(const LLPoint& F, const LLPoint& P, double az)
{
  const double near = 1852.0;
  double d = 0.0, azimuth = 0.0;
  Line::measure(F, P, d, azimuth);
  if (d >= near)
    return azimuth;
  Line::measure(F, Line::along(P, -1853.0, az), d, azimuth);
  if (d >= near)
    return azimuth;
  Line::measure(F, Line::along(P, 1853.0, az), d, azimuth);
  return azimuth;
}

// Appends X unless a point within tol of it is held already.
inline void appendDistinct(std::vector<LLPoint>& points, const LLPoint& X)
{
  for (const LLPoint& q : points)
    if (distance(q, X) < engineEllipsoid.tol)
      return;
  points.push_back(X);
}

// The points of the spiral (centre, approximation) on the whole line through P
// in az, each once: the approximation's crossings with the geodesic leaving the
// centre's foot F in the line's direction there, as distances from F, refined by
// refine(F, phi, s, X). GreaterThanDistMax when the foot cannot be found.
template <class Line, class Refine>
std::vector<LLPoint> intersectAlongLine(const LLPoint& P, double az, const LLPoint& centre,
                                        const PolyLine2D& approximation, const Refine& refine)
{
  LLPoint F;
  if (!Line::foot(P, az, centre, F))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  const double phi = directionAtFoot<Line>(F, P, az);
  std::vector<LLPoint> out;
  for (const double s : curveGeodesicIntersectionPoints(approximation, F.lon, F.lat, phi)) {
    LLPoint X;
    if (refine(F, phi, s, X))
      appendDistinct(out, X);
  }
  return out;
}

// Every seed that refine(s, X) settles gives its point, duplicates kept.
template <class Refine>
std::vector<LLPoint> refinedPoints(const std::vector<double>& seeds, const Refine& refine)
{
  std::vector<LLPoint> out;
  for (const double s : seeds) {
    LLPoint X;
    if (refine(s, X))
      out.push_back(X);
  }
  return out;
}

// Seeds on the whole circle (C, rc): azimuths at C.
inline std::vector<double> circleSeeds(const PolyLine2D& approximation, const LLPoint& C, double rc)
{
  return curveCircleIntersectionPoints(approximation, C.lon, C.lat, rc);
}

// Seeds on a geodesic locus: distances along the chord of its ends, taken as
// lengths along its nominal geodesic.
inline std::vector<double> geoLocusSeeds(const PolyLine2D& approximation, const GeoLocus& G)
{
  return curveGeodesicIntersectionPoints(approximation, G.startPoint.lon, G.startPoint.lat,
                                         bearing(G.startPoint, G.endPoint));
}

// Seeds on an arc locus: its turned angles, from the azimuths at its centre.
inline std::vector<double> arcLocusSeeds(const PolyLine2D& approximation, const ArcLocus& L)
{
  const double s = L.sweepAngle > 0.0 ? 1.0 : -1.0;
  std::vector<double> out;
  for (const double v : curveArcLocusIntersectionPoints(approximation, L))
    out.push_back(s * wrapTo2Pi(s * (v - L.startAngle)));
  return out;
}

// Seeds from the crossings of two approximations: angleOf(point) for each, a
// point without one skipped.
template <class AngleOf>
std::vector<double> crossingSeeds(const std::vector<Point2D>& crossings, const AngleOf& angleOf)
{
  std::vector<double> out;
  for (const Point2D& p : crossings) {
    try {
      out.push_back(angleOf(LLPoint(p.toEllipsoidic().coord())));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // No turn angle there, no seed.
    }
  }
  return out;
}

}  // namespace spiralSupport
}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
