// Closed-form intersections of the half-sphere: segments by the sphere's
// quadratic, straight lines and reflected rays, and full circles against
// another sphere or a plane. Other surfaces meet the sphere through their own
// intersectsSphere.
#include <SurfKit/QRNSphere.h>

#include "QuadricHelpers.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNSegment.h>

#include <cmath>
#include <memory>

namespace
{

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  const double length = v.norm();
  return length > 1e-16 ? (1.0 / length) * v : QRNReal3D();
}

// The circle of radius rho around `centre` in the plane of unit normal n.
int circle(QRNSkinParameters* parameters, const QRNReal3D& centre, const QRNReal3D& n, double rho,
           QRNLine**& curves)
{
  // Crossing with x fails when n is nearly parallel to it (sine below 1e-4), so y takes over. e1,
  // e2 and n then form a right-handed frame for the arc.
  QRNReal3D e1 = QRNReal3D(1.0, 0.0, 0.0).cross(n);
  if (e1.squaredNorm() < 1e-8)
    e1 = QRNReal3D(0.0, 1.0, 0.0).cross(n);
  e1 = unitOrZero(e1);
  const QRNReal3D e2 = n.cross(e1);
  std::unique_ptr<QRNArc> arc(
      new QRNArc(parameters, rho, rho, 0.0, 6.283185307179586, centre, QRNMatrix3D(e1, e2, n)));
  if (!arc->init(true))
    return 0;
  return QuadricHelpers::handOver(arc.release(), curves);
}

}  // namespace

// Solves |a + t D| = R for t from 0 to 1. For a unit upper half at the origin and a segment from
// (0, 0, 3) to the origin, b = -9, e = 9 and disc = 9, so t = 2/3 gives (0, 0, 1) and t = 4/3 is
// past the end. Loops are not tested.
int QRNSphere::intersects(QRNSegment* segment, double tol, QRNReal3D*& points, int)
{
  if (!segment)
    return 0;
  const QRNReal3D a = segment->getStart() - center;
  const QRNReal3D D = segment->getEnd() - segment->getStart();
  const double b = D.dot(a), e = D.squaredNorm();
  const double disc = b * b - (a.squaredNorm() - radius * radius) * e;
  if (disc < 0.0)
    return 0;
  QRNReal3D found[2];
  int count = 0;
  // A discriminant near zero counts as touching, so the point is not reported twice. A zero-length
  // segment also lands here: t is NaN, fails the range test and the result is 0.
  if (std::fabs(disc) < 1e-8)
  {
    const double t = -b / e;
    const QRNReal3D p = a + t * D;
    if (t >= 0.0 && t <= 1.0 && (upperHalf ? p.z >= -tol : p.z <= tol))
      found[count++] = center + p;
  }
  else
  {
    const double root = std::sqrt(disc);
    // e is positive, so t ascends and the first point is the one nearer the start, which
    // coarseSegmentIntersection picks.
    for (const double t : {(-b - root) / e, (root - b) / e})
    {
      const QRNReal3D p = a + t * D;
      if (t >= 0.0 && t <= 1.0 && (upperHalf ? p.z > -tol : p.z < tol))
        found[count++] = center + p;
    }
  }
  if (count == 0)
    return 0;
  // Room for two is allocated even for one hit. The caller must delete[] it after a non-zero
  // count; with a count of 0, points is left untouched.
  points = new QRNReal3D[2];
  points[0] = found[0];
  points[1] = found[1];
  return count;
}

int QRNSphere::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag)
{
  if (!curve)
    return 0;
  if (curve->getType() == SEGMENT)
    return intersects(static_cast<QRNSegment*>(curve), tol, points, flag);
  return QRNSurface::intersects(curve, tol, points, flag);
}

bool QRNSphere::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  QRNReal3D* points = nullptr;
  if (intersects(&segment, 1e-8, points, 0) == 0)
    return false;
  parametersAt(points[0], u, v);
  delete[] points;
  return true;
}

int QRNSphere::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v,
                                      double& t, double tol)
{
  // A zero direction would leave the quadratic without its leading term.
  if (std::fabs(direction.x) < 1e-16 && std::fabs(direction.y) < 1e-16 && std::fabs(direction.z) < 1e-16 &&
      direction.squaredNorm() < 1e-32)
    return 0;
  const QRNReal3D w = origin - center;
  double r1 = 0.0, r2 = 0.0;
  if (solveQuadratic(direction.squaredNorm(), 2.0 * direction.dot(w), w.squaredNorm() - radius * radius, r1, r2) ==
      0)
    return 0;
  t = std::fabs(r2) > std::fabs(r1) ? r1 : r2;
  const QRNReal3D X = origin + t * direction;
  const double z = X.z - center.z;
  if (upperHalf ? z < 0.0 : z > 0.0)
    return 0;
  parametersAt(X, u, v);
  // A hit on a border, code 2, counts as well.
  return contains(u, v, tol) != 0 ? 1 : 0;
}

// With d at unit length, t is the distance along the ray. The nearer crossing is tried first; if
// it is behind the origin or on the absent half, the ray may enter through the open side and
// strike the inner face at t2. Loops are not consulted.
int QRNSphere::computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit,
                                   QRNReal3D& reflected, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  const QRNReal3D d = unitOrZero(direction);
  const QRNReal3D w = origin - center;
  const double b = w.dot(d);
  const double disc = b * b - (w.squaredNorm() - radius * radius);
  if (disc < 0.0)
    return 0;
  const auto reflectAt = [&](double t)
  {
    // Both outputs are written before the half is tested, so they are meaningful only with a
    // return of 1. The sign of n does not matter, because it enters the reflection twice.
    hit = origin + t * d;
    const QRNReal3D n = unitOrZero(hit - center);
    reflected = d - 2.0 * d.dot(n) * n;
    const double z = hit.z - center.z;
    return upperHalf ? z > -tol : z < tol;
  };
  const double t1 = -b - std::sqrt(disc);
  if (t1 >= 0.0 && reflectAt(t1))
    return 1;
  const double t2 = std::sqrt(disc) - b;
  if (t2 < 0.0)
    return 0;
  return reflectAt(t2) ? 1 : 0;
}

int QRNSphere::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                          QRNComputation& computation)
{
  if (!other)
    return 0;
  return QuadricHelpers::Dispatch::sphere(other, this, tol, curves, seeds, computation);
}

int QRNSphere::intersectsSphere(QRNSphere* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>&,
                                QRNComputation&)
{
  if (!other)
    return 0;
  const double R1 = radius, R2 = other->radius;
  const QRNReal3D offset = other->center - center;
  const double d = offset.norm();
  // There is no circle when the spheres are apart or one lies inside the other. With a positive
  // tol the second test also stops concentric spheres before the division by d.
  if (d > R1 + R2 || d < std::fabs(R1 - R2) + tol)
    return 0;
  const QRNReal3D n = unitOrZero(offset);
  // h is the distance from this center to the plane of the circle: radii 4 and 3 at d = 5 give h =
  // 0.7 + 2.5 = 3.2 and a circle radius of 2.4.
  const double h = (R1 * R1 - R2 * R2) / (2.0 * d) + d / 2.0;
  return circle(parameters, center + h * n, n, std::sqrt(R1 * R1 - h * h), curves);
}

int QRNSphere::planeIntersection(const QRNReal3D& planePoint, const QRNReal3D& planeNormal, QRNSurface*, double tol,
                                 QRNLine**& curves, const std::vector<QRNReal3D>&, QRNComputation&)
{
  if (planeNormal.squaredNorm() < 1e-8)
    return 0;
  const QRNReal3D n = unitOrZero(planeNormal);
  const double delta = n.dot(center - planePoint);
  if (std::fabs(delta) > radius + tol)
    return 0;
  // Radius 5 and delta 3 give a circle of radius 4. Within tol of touching, tol itself is used,
  // which avoids the root of a negative number.
  const double rho = std::fabs(delta) < radius - tol ? std::sqrt(radius * radius - delta * delta) : tol;
  return circle(parameters, center - delta * n, n, rho, curves);
}
