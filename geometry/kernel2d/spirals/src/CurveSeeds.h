#pragma once
// First stage of the spiral intersections: a spiral's polyline approximation
// crossed with a geodesic line, a circle or an arc locus through the kernel's
// curve handles, each crossing returned as the parameter its refinement starts
// from. Inputs in the engine's units (radians, metres). Failures of the kernel
// calls pass through; the temporary handles are released on every path. Internal
// to the kernel.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PolyLine2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// Per crossing with the whole geodesic through (longitude, latitude) in
// `azimuth`: its signed distance (m) along the geodesic from that point.
std::vector<double> curveGeodesicIntersectionPoints(const PolyLine2D& polyline, double longitude, double latitude,
                                                    double azimuth);
// Per crossing with the whole circle: the azimuth at the centre towards it, in
// [0, 2 pi]. A vertex touching the circle comes as the kernel's crossing gives it.
std::vector<double> curveCircleIntersectionPoints(const PolyLine2D& polyline, double longitude, double latitude,
                                                  double radius);
// Per crossing with the arc locus: the azimuth at the locus's centre towards it.
std::vector<double> curveArcLocusIntersectionPoints(const PolyLine2D& polyline,
                                                    const EllipsoidicEngine::ArcLocus& locus);

}  // namespace ShapeKernel
}  // namespace QRN
