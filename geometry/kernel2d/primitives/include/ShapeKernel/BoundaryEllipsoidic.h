#pragma once
// The base of the ellipsoidal curves with a centre (arcs, arc loci, wind and moving
// spirals): six operations the fixed-angle tangent search needs of a boundary,
// each forwarded by a curve class to its public operation of the same name.
// Points in degrees, the radius in metres.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BoundaryEllipsoidic
{
public:
  virtual ~BoundaryEllipsoidic();

  virtual PointEllipsoidic2D BoundaryEllipsoidic_centerPoint() const = 0;
  virtual double BoundaryEllipsoidic_radius() const = 0;
  // The boundary points whose tangent is parallel to the line.
  virtual std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangencyPointsOfParallel(
    const LineEllipsoidic2D& line) const = 0;
  // The points of tangency of the tangents through p.
  virtual std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangentTowardsPoint(
    const PointEllipsoidic2D& p) const = 0;
  virtual std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const = 0;
  // The tangent geodesic at a boundary point.
  virtual LineEllipsoidic2D BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const = 0;

  // The points of `line` from which a tangent to the boundary meets the line under
  // `angle` degrees, each with its point of tangency (point on the line first). The
  // search starts from the tangency points of the parallels turned by +angle and by
  // -angle, on the line moved to the foot of the centre.
  std::vector<std::pair<PointEllipsoidic2D, PointEllipsoidic2D>> fixedAngleTangencies(
    const LineEllipsoidic2D& line, double angle) const;
};

namespace EllipsoidicEngine {

using TangencyRecord = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;

// The boundary's intersections with the line, computed once per search.
struct BoundaryIntersectionCache
{
  bool computed = false;
  std::vector<PointEllipsoidic2D> points;
};

// Appends one record per start point whose search converges (within 100 rounds,
// inside DIST_MAX, with a candidate tangency point); never throws for lack of
// convergence. `lineAzimuth` radians, `angle` degrees.
SHAPEKERNEL_EXPORT void boundaryGeodesicIntersections(const BoundaryEllipsoidic& boundary,
                                                      const LineEllipsoidic2D& line,
                                                      const std::vector<PointEllipsoidic2D>& starts,
                                                      std::vector<TangencyRecord>& out, double lineAzimuth,
                                                      double angle);

// The residual at `distance` along the line (angles radians); false when no
// candidate tangency point exists. `record` is replaced.
SHAPEKERNEL_EXPORT bool boundaryTangentResidual(const BoundaryEllipsoidic& boundary, const LineEllipsoidic2D& line,
                                                double distance, double lineAzimuth, double startBearing,
                                                double angle, TangencyRecord& record,
                                                BoundaryIntersectionCache& cache, double& residual);

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
