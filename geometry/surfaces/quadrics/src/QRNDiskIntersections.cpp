// Intersections of the disk: lines through the plane, segments by the box,
// reflected rays, and every surface by handing it the disk's plane (the
// other surface answers with its own plane section; two planar surfaces
// share the segments of their common line inside both boundaries).
#include <SurfKit/QRNDisk.h>

#include "QuadricHelpers.h"

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSegment.h>

#include <cmath>
#include <memory>
#include <vector>

// Puts the line into the ellipse equation, using only the in-plane part of the direction. With
// axes 2 and 1, a start at (-3, 0) and direction (1, 0), L = 1, h = -3 and disc = 4, so the
// results are 1 and 5. The smaller comes first, negative values are kept, and a tangent gives the
// same value twice. A direction square to the plane makes L zero and returns nothing.
std::vector<double> QRNDisk::rayBoundaryIntersections(const QRNReal3D& origin, const QRNReal3D& direction, double)
{
  const double length = direction.norm();
  const QRNReal3D d = length > 1e-16 ? (1.0 / length) * direction : QRNReal3D();
  if (QuadricHelpers::isZeroDirection(d))
    return {};
  const QRNReal3D w = origin - center;
  const QRNReal3D eu = orientation.column(0), ev = orientation.column(1);
  const double x0 = w.dot(eu), y0 = w.dot(ev), dx = d.dot(eu), dy = d.dot(ev);
  const double A2 = majorAxis * majorAxis, B2 = minorAxis * minorAxis;
  const double L = A2 * dy * dy + B2 * dx * dx;
  const double h = B2 * x0 * dx + A2 * y0 * dy;
  const double disc = h * h - (A2 * y0 * y0 + B2 * x0 * x0 - A2 * B2) * L;
  if (disc < 0.0 || !(L > 0.0))
    return {};
  const double root = std::sqrt(disc);
  return {(-h - root) / L, (root - h) / L};
}

int QRNDisk::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v,
                                    double& t, double tol)
{
  if (std::fabs(direction.x) < 1e-16 && std::fabs(direction.y) < 1e-16 && std::fabs(direction.z) < 1e-16 &&
      direction.squaredNorm() < 1e-32)
    return 0;
  const double dn = normal.dot(direction);
  if (tol > std::fabs(dn))
    return 0;
  // The direction is not normalised here, so t counts multiples of its length and can be negative.
  t = normal.dot(center - origin) / dn;
  parametersAt(origin + t * direction, u, v);
  return contains(u, v, tol) != 0 ? 1 : 0;
}

bool QRNDisk::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  const QRNReal3D s0 = segment.getStart(), s1 = segment.getEnd();
  const double d0 = normal.dot(center - s0), d1 = normal.dot(center - s1);
  // The ends must lie strictly on opposite sides, so a segment that only touches the plane or lies
  // in it is refused.
  if (!(d0 * d1 < 0.0))
    return false;
  // For ends at heights 1 and -3 above the plane, d0 is -1 and the divisor is -4, so the crossing
  // lies a quarter of the way along.
  const QRNReal3D X = s0 + (d0 / normal.dot(s1 - s0)) * (s1 - s0);
  // Only the bounding box is checked, not the ellipse, so a crossing just beyond the rim can pass.
  for (int k = 0; k < 3; ++k)
    if (X[k] < boundingBox.min[k] - 1e-8 || X[k] > boundingBox.max[k] + 1e-8)
      return false;
  parametersAt(X, u, v);
  return true;
}

int QRNDisk::intersects(QRNLine* line, double tol, QRNReal3D*& points, int mask)
{
  if (!line)
    return 0;
  QRNReal3D* raw = nullptr;
  const int count = line->intersectsPlane(center, normal, tol, raw);
  if (count <= 0)
    return 0;
  const std::unique_ptr<QRNReal3D[]> owner(raw);
  std::vector<QRNReal3D> kept;
  // contains() returns 1 for inside and 2 for the edge, so the mask works as bits: 1 keeps inner
  // points, 2 keeps edge points and 3 keeps both.
  for (int k = 0; k < count; ++k)
    if ((contains(raw[k], tol) & mask) != 0)
      kept.push_back(raw[k]);
  if (kept.empty())
    return 0;
  points = new QRNReal3D[kept.size()];
  for (std::size_t k = 0; k < kept.size(); ++k)
    points[k] = kept[k];
  return static_cast<int>(kept.size());
}

int QRNDisk::computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit,
                                 QRNReal3D& reflected, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  const double length = direction.norm();
  const QRNReal3D d = length > 1e-16 ? (1.0 / length) * direction : QRNReal3D();
  const double dn = normal.dot(d);
  if (std::fabs(dn) < 1e-8)
    return 0;
  const double t = normal.dot(center - origin) / dn;
  // Unlike intersectsStraightLine(), a plane behind the origin gives no hit.
  if (t < 0.0)
    return 0;
  hit = origin + t * d;
  const int c = contains(hit, tol);
  if (c == 0)
    return 0;
  const QRNReal3D n = normal.versor();
  // Reverses the part of d along the normal: (0.6, 0, -0.8) against n = (0, 0, 1) becomes (0.6, 0,
  // 0.8). The sign of n does not matter.
  reflected = d - 2.0 * d.dot(n) * n;
  return c;
}

int QRNDisk::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                        QRNComputation& computation)
{
  if (!other)
    return 0;
  return genericIntersection(other, tol, curves, seeds, computation);
}

int QRNDisk::genericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                 const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!other)
    return 0;
  // The disk passes itself along with its plane, so the callee can get at its boundary and not
  // just the plane.
  return dispatchPlaneIntersection(other, center, normal, this, tol, curves, seeds, computation);
}

int QRNDisk::planeIntersection(const QRNReal3D& point, const QRNReal3D& planeNormal, QRNSurface* plane, double tol,
                               QRNLine**& curves, const std::vector<QRNReal3D>&, QRNComputation&)
{
  return planarSurfaceIntersection(point, planeNormal, plane, center, normal, this, tol, curves);
}
