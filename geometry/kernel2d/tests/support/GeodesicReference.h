#pragma once
// Dense references on the WGS84 ellipsoid from GeographicLib's classes, the
// code behind its GeodSolve and Planimeter tools, called in process: for
// 10^5 points the tools' text round trip costs seconds.

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>

#include <utility>
#include <vector>

namespace geodesicReference {

// (lat, lon) in degrees at `distance` metres from (lat, lon) along each of
// the `count` + 1 azimuths evenly from `startDeg` over `sweepDeg`, as
// GeodSolve answers "lat lon azimuth distance".
inline std::vector<std::pair<double, double>> circlePoints(double lat, double lon, double distance,
                                                          double startDeg, double sweepDeg, int count)
{
  const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
  std::vector<std::pair<double, double>> points;
  points.reserve(count + 1);
  for (int i = 0; i <= count; ++i) {
    double lat2 = 0.0, lon2 = 0.0;
    geodesic.Direct(lat, lon, startDeg + sweepDeg * i / count, distance, lat2, lon2);
    points.emplace_back(lat2, lon2);
  }
  return points;
}

// The length in metres of the geodesic polyline through (lat, lon) points
// in degrees, as Planimeter -l answers.
inline double polylineLength(const std::vector<std::pair<double, double>>& points)
{
  GeographicLib::PolygonArea polyline(GeographicLib::Geodesic::WGS84(), true);
  for (const auto& p : points)
    polyline.AddPoint(p.first, p.second);
  double length = 0.0, area = 0.0;
  polyline.Compute(false, true, length, area);
  return length;
}

}  // namespace geodesicReference
