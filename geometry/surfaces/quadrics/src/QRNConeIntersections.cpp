// Closed-form intersections of the cone: the double cone's quadratic for
// lines, the plane sections, coaxial cones and a coaxial cylinder. Every
// other case goes to the generic intersections of the surface base.
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>

#include "QuadricHelpers.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/Rotations.h>

#include <cmath>
#include <memory>

using QuadricHelpers::halfTurn;
using QuadricHelpers::fullTurn;
using QuadricHelpers::closedArc;
using QuadricHelpers::coaxial;

// Puts X = P + t * d into the cone's equation and gives the coefficients of a2 * t^2 + a1 * t + a0
// = 0. X lies on the cone when its distance from the axis equals the radius at its height z, r *
// (1 - z / apexHeight). Both sides are squared, so the mirrored half beyond the apex satisfies the
// equation too. d need not be a unit vector: t counts in lengths of d.
void QRNCone::quadratic(const QRNReal3D& P, const QRNReal3D& d, double& a2, double& a1, double& a0) const
{
  const QRNReal3D n = axis();
  const QRNReal3D b = P - baseCenter;
  const double r = lowerBaseRadius;
  const double K = n.dot(d) / apexHeight;
  // B - K * t is the radius at parameter t as a fraction of r: 1 at the base, 0 at the apex and
  // negative past it.
  const double B = 1.0 - n.dot(b) / apexHeight;
  const QRNReal3D nb = n.cross(b), nd = n.cross(d);
  a2 = nd.squaredNorm() - r * r * K * K;
  a1 = 2.0 * (nb.dot(nd) + r * r * B * K);
  a0 = nb.squaredNorm() - r * r * B * B;
}

int QRNCone::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                        QRNComputation& computation)
{
  if (!other)
    return 0;
  return QuadricHelpers::Dispatch::cone(other, this, tol, curves, seeds, computation);
}

int QRNCone::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag)
{
  if (!curve)
    return 0;
  if (curve->getType() == SEGMENT)
    return intersects(static_cast<QRNSegment*>(curve), tol, points, flag);
  return QRNSurface::intersects(curve, tol, points, flag);
}

// d keeps the segment's full length, so t runs from 0 to 1 between its ends. With r = 1 and a
// segment in the base plane from 2 units off the axis to the centre, the equation is 4t^2 - 8t + 3
// = 0: t = 0.5 is kept, t = 1.5 lies past the end. After a nonzero return the caller must free
// points with delete[]; after zero it is left untouched.
int QRNCone::intersects(QRNSegment* segment, double, QRNReal3D*& points, int)
{
  if (!segment)
    return 0;
  const QRNReal3D start = segment->getStart();
  const QRNReal3D d = segment->getEnd() - start;
  if (QuadricHelpers::isZeroDirection(d))
    return 0;
  double a2, a1, a0, t1 = 0.0, t2 = 0.0;
  quadratic(start, d, a2, a1, a0);
  const int roots = solveQuadratic(a2, a1, a0, t1, t2);
  if (roots == 0)
    return 0;
  if (roots == 1)
  {
    // The margin drops hits at the segment's two ends. It is a fraction of the length, not a
    // distance.
    if (t1 < 1e-8 || t1 > 1.0 - 1e-8)
      return 0;
    points = new QRNReal3D[1];
    points[0] = start + t1 * d;
    return 1;
  }
  QRNReal3D* found = new QRNReal3D[2];
  int count = 0;
  for (double t : {t1, t2})
    if (t > 1e-8 && t < 1.0 - 1e-8)
      found[count++] = start + t * d;
  if (count == 0)
  {
    delete[] found;
    return 0;
  }
  points = found;
  return count;
}

bool QRNCone::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  QRNReal3D* points = nullptr;
  if (intersects(&segment, tolerance(), points, 0) == 0)
    return false;
  parametersAt(points[0], u, v);
  delete[] points;
  return true;
}

int QRNCone::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v,
                                    double& t, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  // A unit direction makes t a signed distance from origin. Hits behind the origin, with negative
  // t, are accepted as well.
  const QRNReal3D d = direction.versor();
  double a2, a1, a0, t1 = 0.0, t2 = 0.0;
  quadratic(origin, d, a2, a1, a0);
  if (solveQuadratic(a2, a1, a0, t1, t2) == 0)
    return 0;
  const double first = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
  const double second = std::fabs(t1) > std::fabs(t2) ? t1 : t2;
  // The box grown by tol is a cheap filter ahead of the parameter and boundary tests. t, and
  // possibly u and v, are overwritten even when the result is 0.
  QRNBox box = boundingBox;
  box.min -= QRNReal3D(tol, tol, tol);
  box.max += QRNReal3D(tol, tol, tol);
  for (double candidate : {first, second})
  {
    t = candidate;
    const QRNReal3D X = origin + t * d;
    if (X.x < box.min.x || X.y < box.min.y || X.z < box.min.z || X.x > box.max.x || X.y > box.max.y ||
        X.z > box.max.z)
      continue;
    parametersAt(X, u, v);
    if (contains(u, v, tol) != 0)
      return 1;
  }
  return 0;
}

int QRNCone::computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit,
                                 QRNReal3D& reflected, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  const QRNReal3D d = direction.versor();
  const QRNReal3D n = axis();
  double a2, a1, a0;
  quadratic(origin, d, a2, a1, a0);
  // The equation is read as a2 * t^2 + 2 * half1 * t + a0 = 0, which makes delta a quarter of the
  // usual discriminant. When a2 and half1 both vanish, no t is left to solve for.
  const double half1 = a1 / 2.0;
  const double delta = half1 * half1 - a0 * a2;
  if (delta < 0.0 || (std::fabs(a2) < 1e-16 && std::fabs(half1) < 1e-16))
    return 0;
  const int result = QuadricHelpers::sideRayHit(origin, d, a2, half1, delta, baseCenter, n, height, tol, hit);
  if (result == 0)
    return 0;
  double u = 0.0, v = 0.0;
  parametersAt(hit, u, v);
  // d is a direction, not a point, so the mirror plane passes through the zero point and adds no
  // offset.
  reflected = reflectAcrossPlane(d, QRNReal3D(), normalAt(u, v));
  return result;
}

int QRNCone::planeIntersection(const QRNReal3D& Q, const QRNReal3D& m, QRNSurface* other, double tol,
                               QRNLine**& curves, const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  const QRNReal3D n = axis();
  const QRNReal3D& C = baseCenter;
  const double A = apexHeight, r = lowerBaseRadius, s = sinAlpha, c = cosAlpha;
  // m and the axis must be unit vectors: k is then the sine of the angle between plane and axis,
  // and the branches below sort the section by it.
  const double k = std::fabs(m.dot(n));
  if (k < 1e-8)
  {
    const double delta = std::fabs((Q - C).dot(m));
    if (delta < tol)
    {
      // The plane holds the axis: two generatrices through the apex.
      const QRNReal3D e = m.cross(n).versor();
      if (sinAlpha == 0.0)
      {
        // Equal radii: two generatrices parallel to the axis.
        return QuadricHelpers::handOver({new QRNSegment(parameters, C + A * n + r * e, C + r * e),
                                         new QRNSegment(parameters, C + A * n - r * e, C - r * e)},
                                        curves);
      }
      const QRNReal3D apex = C + A * n;
      return QuadricHelpers::handOver({new QRNSegment(parameters, apex, C + r * e),
                                       new QRNSegment(parameters, apex, C - r * e)},
                                      curves);
    }
    // A plane parallel to the axis but off it cuts a hyperbola, which has no closed form here.
    // From distance r outwards it misses the part above the base.
    if (delta < r)
      return computeGenericIntersection(other, tol, curves, seeds, computation);
    return 0;
  }
  // At or below the cone's half angle the section is an open curve, parabola or hyperbola. This
  // test also keeps the divisor of W positive further down.
  if (k < s + 1e-8)
    return computeGenericIntersection(other, tol, curves, seeds, computation);
  if (k > 1.0 - 1e-8)
  {
    const double w = (Q - C).dot(n);
    // Equal radii (no apex): every height has the lower radius, up to the top.
    const bool straight = sinAlpha == 0.0;
    if (w < -tol || w > A + (straight ? tol : -tol))
      return 0;
    // With A = 10, r = 5 and w = 4 the circle has radius 0.6 * 5 = 3.
    const double radius = straight ? r : (1.0 - w / A) * r;
    return QuadricHelpers::handOver(closedArc(parameters, radius, radius, C + w * n, orientation, true), curves);
  }
  // The ellipse below needs an apex; equal radii take the general route.
  if (sinAlpha == 0.0)
    return computeGenericIntersection(other, tol, curves, seeds, computation);
  // e1 lies in the plane at right angles to the axis; e2 lies in the plane and climbs towards the
  // apex. They become the ellipse's axes.
  const QRNReal3D e1 = m.cross(n).versor();
  const QRNReal3D e2 = e1.cross(m);
  const double g = (Q - C).dot(m) / m.dot(n);
  if (g > A - tol)
    return 0;
  const QRNReal3D X0 = C + g * n;
  const double O = A - g;
  const double sigma = n.cross(e2).norm();
  const double kappa = e2.dot(n);
  // U and W are the distances from X0, where the axis pierces the plane, to the cone along e2 and
  // against it. For a half angle of 30 degrees, a plane at 60 degrees to the axis and O = 10, U =
  // 5 and W = 10, so the half axis a is 7.5.
  const double U = s * O / (s * kappa + c * sigma);
  const double W = s * O / (c * sigma - s * kappa);
  const QRNReal3D M = ((X0 + U * e2) + (X0 - W * e2)) / 2.0;
  const double a = (X0 + U * e2 - M).norm();
  double a2, a1, a0, t1 = 0.0, t2 = 0.0;
  // The line through the centre M along e1 meets the cone at equal distances on both sides, so
  // either root gives the other half axis.
  quadratic(M, e1, a2, a1, a0);
  if (solveQuadratic(a2, a1, a0, t1, t2) == 0)
    return 0;
  return QuadricHelpers::handOver(closedArc(parameters, a, std::fabs(t1), M, QRNMatrix3D(e2, e1, m), true),
                                  curves);
}

int QRNCone::intersectsCone(QRNCone* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                            QRNComputation& computation)
{
  if (!other)
    return 0;
  const QRNReal3D n = axis(), n2 = other->axis();
  // A cone without a development has no finite apex for the formulas below.
  if (!coaxial(n, n2, baseCenter - other->baseCenter) || !isDeveloped() || !other->isDeveloped())
    return computeGenericIntersection(other, tol, curves, seeds, computation);
  const double r = lowerBaseRadius, r2 = other->lowerBaseRadius;
  // Distance from the base to the apex. isDeveloped has been checked first because sinAlpha is a
  // divisor here.
  const double a = r * cosAlpha / sinAlpha;
  const double a2 = r2 * other->cosAlpha / other->sinAlpha;
  const double delta = (other->baseCenter - baseCenter).dot(n);
  const double q = r2 * delta / a2;
  double z;
  // z is the height over this base where both radii agree. Cones pointing the same way with equal
  // slopes have parallel profiles, hence no single crossing. For opposed cones with r = r2 = 5, a
  // = a2 = 10 and delta = 10, q is 5, z is 5 and the circle's radius 2.5.
  if (n.dot(n2) > 0.0)
  {
    const double k = r / a - r2 / a2;
    if (std::fabs(k) < 1e-8)
      return 0;
    z = (r - r2 - q) / k;
  }
  else
  {
    z = (q + r - r2) / (r2 / a2 + r / a);
  }
  const double radius = (a - z) * r / a;
  return QuadricHelpers::handOver(closedArc(parameters, radius, radius, baseCenter + z * n, orientation, false),
                                  curves);
}

int QRNCone::intersectsCylinder(QRNCylinder* cylinder, double tol, QRNLine**& curves,
                                const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  return computeConeCylinderIntersection(this, cylinder, tol, curves, seeds, computation);
}

int QRNCone::computeConeCylinderIntersection(QRNCone* cone, QRNCylinder* cylinder, double tol, QRNLine**& curves,
                                             const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!cone || !cylinder)
    return 0;
  const QRNReal3D n = cone->axis();
  if (!coaxial(n, cylinder->axis(), cone->baseCenter - cylinder->baseCenter) || !cone->isDeveloped())
    return cone->computeGenericIntersection(cylinder, tol, curves, seeds, computation);
  const double rc = cylinder->radius;
  if (rc >= cone->lowerBaseRadius)
    return 0;
  // Height at which the cone has narrowed to rc: a base radius of 5, an apex height of 10 and rc =
  // 2 give z = 6.
  const double z = (1.0 - rc / cone->lowerBaseRadius) * cone->apexHeight;
  return QuadricHelpers::handOver(
      closedArc(cone->parameters, rc, rc, cone->baseCenter + z * n, cone->orientation, false), curves);
}
