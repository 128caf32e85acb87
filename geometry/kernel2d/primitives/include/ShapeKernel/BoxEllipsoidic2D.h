#pragma once
// A longitude/latitude box on the ellipsoid, stored as a centre and half-extents
// (degrees) so that it can straddle the 180th meridian: its west edge (centre -
// half-extent, wrapped into [-180, 180]) then lies east of its east edge. Poles get
// no special treatment (latitudes are clamped only where edges and corners are
// computed). The default box is the point box at (0, 0). Non-const members change
// the box itself and return a copy. Tolerances are metres; negative means
// ellipsoid.tol. Latitudes outside [-90, 90] throw OutofRange.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BoxEllipsoidic2D
{
public:
  BoxEllipsoidic2D();
  // Centre p, half-extents 0.
  explicit BoxEllipsoidic2D(const PointEllipsoidic2D& p);
  explicit BoxEllipsoidic2D(const QRNReal2D& p);
  // The box of two corners, taking the narrower longitude span unless the smaller
  // longitude is -180 or below.
  BoxEllipsoidic2D(const PointEllipsoidic2D& p, const PointEllipsoidic2D& q);
  BoxEllipsoidic2D(const QRNReal2D& p, const QRNReal2D& q);

  void setParameters(const QRNReal2D& center, const QRNReal2D& sweeps);
  PointEllipsoidic2D center() const;
  QRNReal2D getSweeps() const { return m_sweeps; }
  // 0 south-west, 1 south-east, 2 north-west, 3 north-east.
  PointEllipsoidic2D corner(int i) const;
  PointEllipsoidic2D minCoord() const;
  PointEllipsoidic2D maxCoord() const;
  QRNReal2D size() const;
  bool empty() const;
  bool finite() const;

  BoxEllipsoidic2D extend(const QRNReal2D& p);
  BoxEllipsoidic2D extend(const PointEllipsoidic2D& p);
  BoxEllipsoidic2D extend(const BoxEllipsoidic2D& b);
  // Both half-extents increased by d degrees.
  BoxEllipsoidic2D fatten(double d);

  bool contains(const QRNReal2D& p, double t) const;
  bool contains(const PointEllipsoidic2D& p, double t) const;
  bool overlaps(const BoxEllipsoidic2D& b, double t) const;
  // Centres and half-extents within t (degrees, used unchanged).
  bool equals(const BoxEllipsoidic2D& b, double t) const;
  // The common part, also across the 180th meridian; false (out untouched) when none.
  bool intersect(const BoxEllipsoidic2D& other, BoxEllipsoidic2D& out, double t) const;
  // A spherical approximation in metres of the distance from p to the box, 0 inside.
  double approximatedDistance(const QRNReal2D& p) const;
  double approximatedDistance(const PointEllipsoidic2D& p) const;
  // The south-edge line carried b metres north along the west edge, moved a metres.
  PointEllipsoidic2D pointFromOrigin(double a, double b) const;

  QRNReal2D m_center;
  QRNReal2D m_sweeps;

private:
  BoxEllipsoidic2D(const QRNReal2D& p, const QRNReal2D& q, bool across);
  void init(const QRNReal2D& p, const QRNReal2D& q, bool decide, bool across);
  // Widens the longitudes to hold those of a and b where they do not already.
  void keepCovering(const BoxEllipsoidic2D& a, const BoxEllipsoidic2D& b);
  bool isInvert() const;
};

SHAPEKERNEL_EXPORT BoxEllipsoidic2D makeBoundingBox(const PointEllipsoidic2D& p);
SHAPEKERNEL_EXPORT BoxEllipsoidic2D makeBoundingBox(const PointEllipsoidic2D& p, const PointEllipsoidic2D& q);

namespace EllipsoidicEngine {
// Widens the box in place by `distance` metres (all longitudes near the poles).
SHAPEKERNEL_EXPORT void enlargeBoxEllipsoidic(BoxEllipsoidic2D& box, double distance);
}

}  // namespace ShapeKernel
}  // namespace QRN
