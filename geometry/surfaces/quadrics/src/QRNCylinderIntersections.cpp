// Closed-form intersections of the cylinder: lines and segments by the
// cylinder's quadratic, plane sections (two generatrices or one ellipse),
// crossing cylinders of equal radius (two ellipses), end-circle arcs. Every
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

int QRNCylinder::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                            QRNComputation& computation)
{
  if (!other)
    return 0;
  return QuadricHelpers::Dispatch::cylinder(other, this, tol, curves, seeds, computation);
}

int QRNCylinder::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int flag)
{
  if (!curve)
    return 0;
  // The type tag alone decides the cast, so getType() must agree with the real class of the curve.
  // Curves of other types go on to the generic search of the base class.
  if (curve->getType() == ARC)
    return intersects(static_cast<QRNArc*>(curve), tol, points, flag);
  if (curve->getType() == SEGMENT)
    return intersects(static_cast<QRNSegment*>(curve), tol, points, flag);
  return QRNSurface::intersects(curve, tol, points, flag);
}

// Finds where the distance from the axis equals the radius, by solving |n x (b + t d)|^2 = r^2 for
// t. With radius 1 about the z axis and the base at the origin, a segment from (-2, 0, 1) to (2,
// 0, 1) gives 16t^2 - 16t + 3 = 0, so t is 0.25 and 0.75 and the hits lie at x = -1 and x = 1.
// Only the side wall is tested, not the end planes, and the tolerance and flag are ignored.
int QRNCylinder::intersects(QRNSegment* segment, double, QRNReal3D*& points, int)
{
  if (!segment)
    return 0;
  const QRNReal3D n = axis();
  const QRNReal3D start = segment->getStart();
  const QRNReal3D d = segment->getEnd() - start;
  const QRNReal3D b = start - baseCenter;
  const QRNReal3D nd = n.cross(d), nb = n.cross(b);
  const double a2 = nd.squaredNorm();
  // A segment parallel to the axis, or one of almost no length, leaves no quadratic to solve and
  // returns no hits.
  if (a2 < 1e-16)
    return 0;
  double t1 = 0.0, t2 = 0.0;
  const int roots = solveQuadratic(a2, 2.0 * nb.dot(nd), nb.squaredNorm() - radius * radius, t1, t2);
  if (roots == 0)
    return 0;
  QRNReal3D found[2];
  int count = 0;
  const double ts[2] = {t1, t2};
  for (int k = 0; k < (roots == 1 ? 1 : 2); ++k)
  {
    const double t = ts[k];
    const double z = (b + t * d).dot(n);
    // Since d is not normalised, t from 0 to 1 spans the segment, and z is the height above the
    // base centre. Both ranges are exact and include their ends.
    if (t >= 0.0 && t <= 1.0 && z >= 0.0 && z <= height)
      found[count++] = start + t * d;
  }
  if (count == 0)
    return 0;
  // The array is allocated only when there is a hit, and the caller must free it with delete[].
  points = new QRNReal3D[count];
  for (int k = 0; k < count; ++k)
    points[k] = found[k];
  return count;
}

int QRNCylinder::intersects(QRNArc* arc, double tol, QRNReal3D*& points, int flag)
{
  if (!arc)
    return 0;
  const QRNReal3D n = axis();
  const QRNReal3D centre = arc->getCenter();
  const bool circular = std::fabs(arc->getMajorAxis() - arc->getMinorAxis()) < tol;
  const bool sameRadius = std::fabs(arc->getMajorAxis() - radius) < tol;
  const bool onEnd = centre.isEqual(baseCenter, tol) || centre.isEqual(baseCenter + height * n, tol);
  const bool square = 1.0 - std::fabs(arc->getOrientation().column(2).dot(n)) < 1e-8;
  // An arc lying on an end circle has no isolated meeting points, so it returns 0 before the
  // generic search. The absolute value in the last test accepts either direction of the arc's
  // normal, and 1e-8 allows a tilt of about 1.4e-4 radians.
  if (circular && sameRadius && onEnd && square)
    return 0;
  return QRNSurface::intersects(arc, tol, points, flag);
}

bool QRNCylinder::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  QRNReal3D* points = nullptr;
  if (intersects(&segment, tolerance(), points, 0) == 0)
    return false;
  parametersAt(points[0], u, v);
  delete[] points;
  return true;
}

int QRNCylinder::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v,
                                        double& t, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  const QRNReal3D d = direction.versor();
  const QRNReal3D n = axis();
  const QRNReal3D b = origin - baseCenter;
  const QRNReal3D nd = n.cross(d), nb = n.cross(b);
  const double a2 = nd.squaredNorm();
  if (a2 < 1e-16)
    return 0;
  double t1 = 0.0, t2 = 0.0;
  if (solveQuadratic(a2, 2.0 * nb.dot(nd), nb.squaredNorm() - radius * radius, t1, t2) == 0)
    return 0;
  // d is a unit vector, so the roots are signed distances from the origin. The smaller in absolute
  // value is tried first, which makes the nearer hit win when two lie inside the patch, even if it
  // is behind the origin.
  const double first = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
  const double second = std::fabs(t1) > std::fabs(t2) ? t1 : t2;
  for (double candidate : {first, second})
  {
    // The outputs are written before the test, so after a return of 0 they can still hold a
    // rejected candidate.
    t = candidate;
    parametersAt(origin + t * d, u, v);
    if (contains(u, v, tol) != 0)
      return 1;
  }
  return 0;
}

int QRNCylinder::computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& hit,
                                     QRNReal3D& reflected, double tol)
{
  if (QuadricHelpers::isZeroDirection(direction))
    return 0;
  const QRNReal3D d = direction.versor();
  const QRNReal3D n = axis();
  const QRNReal3D b = origin - baseCenter;
  const QRNReal3D nd = n.cross(d), nb = n.cross(b);
  const double a2 = nd.squaredNorm();
  if (std::fabs(a2) < 1e-16)
    return 0;
  // This is half of the linear coefficient, so delta is a quarter of the usual discriminant.
  // sideRayHit receives both in this reduced form.
  const double half1 = nd.dot(nb);
  const double delta = half1 * half1 - (nb.squaredNorm() - radius * radius) * a2;
  if (delta < 0.0)
    return 0;
  const int result = QuadricHelpers::sideRayHit(origin, d, a2, half1, delta, baseCenter, n, height, tol, hit);
  if (result == 0)
    return 0;
  // Crossing twice with the axis drops the axial part and flips the sign: for n = (0, 0, 1) an
  // offset of (1, 0, 5) becomes (-1, 0, 0). The direction d is then mirrored like a point, in a
  // plane through the origin.
  const QRNReal3D inward = n.cross(n.cross(hit - baseCenter)).versor();
  reflected = reflectAcrossPlane(d, QRNReal3D(), inward);
  return result;
}

int QRNCylinder::planeIntersection(const QRNReal3D& Q, const QRNReal3D& m, QRNSurface*, double, QRNLine**& curves,
                                   const std::vector<QRNReal3D>&, QRNComputation&)
{
  const QRNReal3D n = axis();
  const QRNReal3D& C = baseCenter;
  // With m of unit length, k is the cosine of the angle between the plane's normal and the axis.
  // Near zero the plane runs along the axis and the ellipse formula below would divide by almost
  // nothing.
  const double k = std::fabs(m.dot(n));
  if (k < 1e-8)
  {
    const QRNReal3D b = Q - C;
    const QRNReal3D flat = b - b.dot(n) * n;
    const QRNReal3D e = m.cross(n).versor();
    double t1 = 0.0, t2 = 0.0;
    // The line C + flat + t e is the plane's trace at base level, and e has unit length, so the
    // leading coefficient is 1. For radius 5 and a plane 3 away from the axis, t^2 + 9 - 25 = 0
    // gives t = 4 and t = -4.
    const int roots = solveQuadratic(1.0, 2.0 * flat.dot(e), flat.squaredNorm() - radius * radius, t1, t2);
    std::vector<QRNLine*> lines;
    const double ts[2] = {t1, t2};
    for (int i = 0; i < roots; ++i)
    {
      const QRNReal3D X = C + flat + ts[i] * e;
      lines.push_back(new QRNSegment(parameters, X, X + height * n));
    }
    return QuadricHelpers::handOver(lines, curves);
  }
  const double g = (Q - C).dot(m) / m.dot(n);
  const QRNReal3D X0 = C + g * n;
  QRNMatrix3D frame = orientation;
  // When the plane is square to the axis, m x n is too short to give a direction, so the
  // cylinder's own frame serves for the circle. Otherwise the long axis lies along e x m with
  // length radius / k, twice the radius at k = 0.5.
  if (1.0 - k >= 1e-8)
  {
    const QRNReal3D e = m.cross(n).versor();
    frame = QRNMatrix3D(e.cross(m), e, m);
  }
  return QuadricHelpers::handOver(closedArc(parameters, radius / k, radius, X0, frame, true), curves);
}

int QRNCylinder::intersectsCylinder(QRNCylinder* other, double tol, QRNLine**& curves,
                                    const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!other)
    return 0;
  if (std::fabs(radius - other->radius) > tol)
    return computeGenericIntersection(other, tol, curves, seeds, computation);
  const QRNReal3D top1 = baseCenter + height * axis();
  const QRNReal3D top2 = other->baseCenter + other->height * other->axis();
  const QRNReal3D a1 = (top1 - baseCenter).versor();
  const QRNReal3D a2 = (top2 - other->baseCenter).versor();
  // Parallel or opposite axes would make one of the two bisectors below a zero vector.
  if ((a1 + a2).isEqual(QRNReal3D(), tol) || (a1 - a2).isEqual(QRNReal3D(), tol))
    return 0;
  const QRNReal3D sigma = (a1 + a2).versor();
  const QRNReal3D delta = (a1 - a2).versor();
  const QRNReal3D first[2] = {baseCenter, top1};
  const QRNReal3D second[2] = {other->baseCenter, top2};
  QRNReal3D P;
  if (!QRNMath::intersectsCylinder(first, second, P, tol))
    return computeGenericIntersection(other, tol, curves, seeds, computation);
  const double r = radius;
  std::vector<QRNLine*> ellipses;
  // sigma and delta bisect the angles between the axes and are perpendicular to each other, and
  // each ellipse has its long axis along one and its normal along the other. For axes crossing at
  // 90 degrees both sines are 0.7071, so each ellipse is 1.414 r by r, centred at P.
  if (QRNArc* one = closedArc(parameters, r / sigma.cross(a1).norm(), r, P,
                              QRNMatrix3D(sigma, delta.cross(sigma), delta), true))
    ellipses.push_back(one);
  if (QRNArc* two = closedArc(parameters, r / delta.cross(a1).norm(), r, P,
                              QRNMatrix3D(delta, sigma.cross(delta), sigma), true))
    ellipses.push_back(two);
  return QuadricHelpers::handOver(ellipses, curves);
}

int QRNCylinder::intersectsCone(QRNCone* cone, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                                QRNComputation& computation)
{
  return QRNCone::computeConeCylinderIntersection(cone, this, tol, curves, seeds, computation);
}
