/*
 * Turns engine values in radians into kernel handles in degrees, crosses a polyline with them and
 * reduces each crossing to one starting number. The geodesic case returns signed distances along
 * the line, while the circle and the arc locus share one helper that returns azimuths at their
 * centre. Results keep the order in which the kernel reports the crossings, and no crossing gives
 * an empty vector.
 */
#include "CurveSeeds.h"

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {

namespace {

const double kSeedDegrees = 180.0 / 3.14159265358979323846;

Point2D seedPoint(double longitude, double latitude)
{
  return Point2D(PointEllipsoidic2D(longitude * kSeedDegrees, latitude * kSeedDegrees));
}

// Azimuths at the centre towards each crossing of the polyline with the curve.
std::vector<double> seedAzimuths(const PolyLine2D& polyline, const Curve2D& other, const EllipsoidicEngine::LLPoint& c)
{
  std::vector<double> out;
  for (const Point2D& p : Curve2D(polyline).intersect(other, false)) {
    const EllipsoidicEngine::LLPoint x(p.toEllipsoidic().coord());
    double s = 0.0, a1 = 0.0, a2 = 0.0;
    // Only a1, the azimuth at c in radians, is kept; the distance and the azimuth at the crossing
    // are dropped.
    EllipsoidicEngine::Inverse(c, x, s, a1, a2);
    out.push_back(a1);
  }
  return out;
}

}  // namespace

std::vector<double> curveGeodesicIntersectionPoints(const PolyLine2D& polyline, double longitude, double latitude,
                                                    double azimuth)
{
  const Line2D line = makeLine(seedPoint(longitude, latitude), azimuth * kSeedDegrees);
  std::vector<double> out;
  for (const Point2D& p : polyline.intersect(line))
    out.push_back(line.parameterAt(p));
  return out;
}

std::vector<double> curveCircleIntersectionPoints(const PolyLine2D& polyline, double longitude, double latitude,
                                                  double radius)
{
  const Curve2D circle(makeCircle(seedPoint(longitude, latitude), radius, true));
  return seedAzimuths(polyline, circle, EllipsoidicEngine::LLPoint(longitude, latitude));
}

std::vector<double> curveArcLocusIntersectionPoints(const PolyLine2D& polyline,
                                                    const EllipsoidicEngine::ArcLocus& locus)
{
  // Angles are converted but radius and distances stay in metres: a startAngle of pi / 2 points
  // the line at azimuth 90. A negative sweepAngle keeps its sign.
  const Line2D line = makeLine(seedPoint(locus.center.lon, locus.center.lat), locus.startAngle * kSeedDegrees);
  const Curve2D arcLocus(
    makeArcLocus(line, locus.radius, locus.sweepAngle * kSeedDegrees, locus.distStart, locus.distEnd));
  return seedAzimuths(polyline, arcLocus, locus.center);
}

}  // namespace ShapeKernel
}  // namespace QRN
