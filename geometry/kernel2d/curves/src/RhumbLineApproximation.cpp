// The old polyline form of a rhumb line: worked in longitude and isometric
// latitude, where the rhumb line is straight, and cut into geodesic pieces until
// each piece's middle lies within the tolerance of its chord.

#include <ShapeKernel/PolyLineEllipsoidic2D.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>

#include "GeodesicPoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace {

const double rhumbApproxDegree = M_PI / 180.0;
// A secant that has not settled after this many steps never will.
const int rhumbApproxMaxSteps = 100;

// First eccentricity of the kernel ellipsoid.
double rhumbApproxEccentricity()
{
  return std::sqrt(ellipsoid.f * (2.0 - ellipsoid.f));
}

// Isometric latitude of a latitude in degrees.
double isometricLatitude(double latitude)
{
  const double e = rhumbApproxEccentricity();
  const double s = std::sin(latitude * rhumbApproxDegree);
  const double c = std::cos(latitude * rhumbApproxDegree);
  return std::log((s + 1.0) / c) - 0.5 * e * std::log((1.0 + e * s) / (1.0 - e * s));
}

// Latitude (degrees) of an isometric latitude, by secant steps from the sphere's
// value; ConvergenceError when they do not settle.
double latitudeOfIsometric(double psi)
{
  const double limit = 90.0 - 1e-12;
  double x0 = 2.0 * std::atan(std::exp(psi)) / rhumbApproxDegree - 90.0;
  double x1 = x0 + (x0 < 0.0 ? -0.01 : 0.01);
  if (std::fabs(x1) > limit)
    x1 = x0 - (x0 < 0.0 ? -0.01 : 0.01);
  double g0 = isometricLatitude(x0) - psi;
  if (std::fabs(g0) <= ellipsoid.tol2)
    return x0;
  for (int step = 0; step < rhumbApproxMaxSteps; ++step) {
    const double g1 = isometricLatitude(x1) - psi;
    if (std::fabs(g1) <= ellipsoid.tol2)
      return x1;
    if (g1 == g0 || !std::isfinite(g1))
      break;
    const double x2 = std::max(-limit, std::min(limit, x1 - g1 * (x1 - x0) / (g1 - g0)));
    x0 = x1;
    g0 = g1;
    x1 = x2;
  }
  throw QRN::EXCEPTION::ConvergenceError();
}

// One point of the working list: the longitude unwrapped along the line, the
// isometric latitude and the point itself.
struct RhumbApproxVertex
{
  double longitude;
  double psi;
  PointEllipsoidic2D point;
};

// Cuts the stretch between list[e] and list[e + 1] at its rhumb middle until the
// middle lies within `tolerance` of the geodesic between its neighbours.
void subdivideRhumbStretch(std::vector<RhumbApproxVertex>& list, std::size_t e, double tolerance)
{
  const RhumbApproxVertex& a = list[e];
  const RhumbApproxVertex& b = list[e + 1];
  const double longitude = 0.5 * (a.longitude + b.longitude);
  const double psi = 0.5 * (a.psi + b.psi);
  const double latitude = EllipsoidicEngine::checkLatitude(latitudeOfIsometric(psi));
  const PointEllipsoidic2D mid(EllipsoidicEngine::wrapToRange(longitude, -180.0, 180.0), latitude);
  const SegmentEllipsoidic2D chord(a.point, b.point);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(e + 1), RhumbApproxVertex{longitude, psi, mid});
  double t = 0.0;
  if (details::geodesicDistance(mid, chord.nearestPoint(mid, t)) <= tolerance)
    return;
  const std::size_t before = list.size();
  subdivideRhumbStretch(list, e, tolerance);
  // The right half moved by the points the left half gained.
  subdivideRhumbStretch(list, e + 1 + (list.size() - before), tolerance);
}

PolyLineEllipsoidic2D rhumbApproxPolyLine(const PointEllipsoidic2D& a, double aLongitude,
                                          const PointEllipsoidic2D& b, double bLongitude, double tolerance)
{
  std::vector<RhumbApproxVertex> list{{aLongitude, isometricLatitude(a.latitude()), a},
                                      {bLongitude, isometricLatitude(b.latitude()), b}};
  subdivideRhumbStretch(list, 0, tolerance);
  std::vector<PointEllipsoidic2D> points;
  points.reserve(list.size());
  for (const RhumbApproxVertex& v : list)
    points.push_back(v.point);
  return PolyLineEllipsoidic2D(points);
}

// Within the tolerance of a pole the isometric latitude is infinite.
bool rhumbApproxAwayFromPoles(double latitude)
{
  return std::fabs(latitude) <= 90.0 - (ellipsoid.tol / ellipsoid.b) / rhumbApproxDegree;
}

}  // namespace

PolyLineEllipsoidic2D makeRhumbLine_deprecated(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b,
                                               double tolerance)
{
  if (a.equals(b))
    throw QRN::EXCEPTION::DegenerateGeometry();
  if (!rhumbApproxAwayFromPoles(a.latitude()) || !rhumbApproxAwayFromPoles(b.latitude()))
    return PolyLineEllipsoidic2D(std::vector<PointEllipsoidic2D>{a, b});
  // The shorter way round.
  double bLongitude = b.longitude();
  if (std::fabs(bLongitude + 360.0 - a.longitude()) < std::fabs(bLongitude - a.longitude()))
    bLongitude += 360.0;
  else if (std::fabs(bLongitude - 360.0 - a.longitude()) < std::fabs(bLongitude - a.longitude()))
    bLongitude -= 360.0;
  return rhumbApproxPolyLine(a, a.longitude(), b, bLongitude, tolerance);
}

PolyLineEllipsoidic2D makeRhumbLine_deprecated(const PointEllipsoidic2D& p, double azimuth, double distance,
                                               double tolerance)
{
  const double sinA = std::sin(azimuth * rhumbApproxDegree);
  const double cosA = std::cos(azimuth * rhumbApproxDegree);
  const EllipsoidicEngine::LLPoint start(p.coord());
  // Along a meridian, and from a pole, the rhumb line is the geodesic.
  if (std::fabs(sinA) < ellipsoid.tol3 || !rhumbApproxAwayFromPoles(p.latitude())) {
    EllipsoidicEngine::LLPoint end;
    double endAzimuth = 0.0;
    EllipsoidicEngine::Direct(start, distance, azimuth * rhumbApproxDegree, end, endAzimuth);
    return PolyLineEllipsoidic2D(std::vector<PointEllipsoidic2D>{p, end.toPointEllipsoidic2D()});
  }
  double endLatitude = p.latitude();
  double endLongitude = p.longitude();
  if (std::fabs(cosA) < ellipsoid.tol3) {
    // Along a parallel: the arc of the parallel's circle.
    const double phi = p.latitude() * rhumbApproxDegree;
    const double n = ellipsoid.a / std::sqrt(1.0 - std::sin(phi) * std::sin(phi) * ellipsoid.f * (2.0 - ellipsoid.f));
    endLongitude += std::copysign(distance / (n * std::cos(phi)) / rhumbApproxDegree, sinA);
  } else {
    // The meridian distance gives the end latitude, the straight line in
    // (longitude, isometric latitude) the end longitude.
    EllipsoidicEngine::LLPoint north;
    double northAzimuth = 0.0;
    EllipsoidicEngine::Direct(start, distance * cosA, 0.0, north, northAzimuth);
    endLatitude = EllipsoidicEngine::checkLatitude(north.lat / rhumbApproxDegree);
    endLongitude += std::tan(azimuth * rhumbApproxDegree) *
                    (isometricLatitude(endLatitude) - isometricLatitude(p.latitude())) / rhumbApproxDegree;
  }
  const PointEllipsoidic2D end(EllipsoidicEngine::wrapToRange(endLongitude, -180.0, 180.0), endLatitude);
  return rhumbApproxPolyLine(p, p.longitude(), end, endLongitude, tolerance);
}

}  // namespace ShapeKernel
}  // namespace QRN
