#pragma once
// Quick certain answers for geodesics on the engine's auxiliary sphere (reduced
// latitude, longitude), where GeographicLib solves them: there a geodesic
// leaving a point with an azimuth runs along the great circle with that
// azimuth but for the lag of its longitude, f sin(a0) times the arc run to
// first order in f; across the circle that is at most half of f times the arc
// (the lag times cos(b) cos(a), which sin(a0) = cos(b) sin(a) keeps below 1/2).
// A geodesic's points lie on one side of another's great circle by more than
// both lags can bridge (taken three times over): the two cannot meet. What
// these tests cannot settle they leave to the exact computation.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {
class SegmentEllipsoidic2D;

namespace details {

struct AuxiliaryVector
{
  double x, y, z;
};

SHAPEKERNEL_EXPORT AuxiliaryVector auxiliaryOf(const PointEllipsoidic2D& p);

// The great circle a geodesic follows from a point with an azimuth (radians).
class SHAPEKERNEL_EXPORT GeodesicCircle
{
public:
  // Unusable (every test unsure) at a pole, where the azimuth is GeographicLib's
  // limit along the point's meridian.
  GeodesicCircle(const PointEllipsoidic2D& origin, double azimuth);

  // The point lies farther than `distance` metres from every point of the whole
  // geodesic within half a turn of the origin.
  bool farFrom(const PointEllipsoidic2D& p, double distance) const;
  // No point of the shortest geodesic from a to b lies within `distance` metres
  // of the geodesic within half a turn of the origin.
  bool apartFrom(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b, double distance) const;

private:
  bool m_usable = false;
  AuxiliaryVector m_origin{0.0, 0.0, 0.0}, m_normal{0.0, 0.0, 0.0};
};

// The segments cannot meet, nor come within `distance` metres of each other.
SHAPEKERNEL_EXPORT bool segmentsApart(const SegmentEllipsoidic2D& a, const SegmentEllipsoidic2D& b, double distance);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
