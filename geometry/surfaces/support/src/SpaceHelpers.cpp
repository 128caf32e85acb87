#include <SurfKit/QRNMath.h>

#include "SegmentDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool degenerate(const QRNReal3D& v)
{
  return v.isShorterThan(1e-8);
}

bool inOpenRange(double t)
{
  return t > 1e-8 && t < 0.99999999;
}

// The boxes of the triangle and the segment are apart on some axis by more than the margin.
bool boxesApart(const QRNReal3D triangle[3], const QRNReal3D segment[2], double margin)
{
  for (int axis = 0; axis < 3; ++axis) {
    const double tMin = std::min({triangle[0][axis], triangle[1][axis], triangle[2][axis]});
    const double tMax = std::max({triangle[0][axis], triangle[1][axis], triangle[2][axis]});
    const double sMin = std::min(segment[0][axis], segment[1][axis]);
    const double sMax = std::max(segment[0][axis], segment[1][axis]);
    if (tMin - margin > sMax || sMin - margin > tMax)
      return true;
  }
  return false;
}

QRNMatrix3D adjugate(const QRNMatrix3D& a)
{
  return QRNMatrix3D(a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
                     a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                     a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
                     a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
                     a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0));
}

}  // namespace

bool intersectPlanes(const QRNReal3D& pA, const QRNReal3D& nA, const QRNReal3D& pB, const QRNReal3D& nB,
                     QRNReal3D& point, QRNReal3D& direction)
{
  direction = nA.cross(nB);
  if (degenerate(direction))
    return false;
  const QRNReal3D w = direction.cross(nA);
  point = pA + w * (nB.dot(pB - pA) / direction.squaredNorm());
  direction = direction.versor();
  return true;
}

int intersectLines(const QRNReal3D& p1, const QRNReal3D& d1, const QRNReal3D& p2, const QRNReal3D& d2, double& t1,
                   double& t2, double tol)
{
  const QRNReal3D c = d1.cross(d2);
  if (degenerate(c))
    return 0;
  const QRNReal3D n = c.versor();
  const QRNReal3D offset = p2 - p1;
  if (std::fabs(n.dot(offset)) > tol)
    return 0;
  const QRNReal3D m2 = n.cross(d2);
  t1 = m2.dot(offset) / d1.dot(m2);
  const QRNReal3D m1 = n.cross(d1);
  t2 = -(m1.dot(offset)) / d2.dot(m1);
  return 1;
}

QRNReal3D QRNMath::linePlaneIntersection(const QRNReal3D& linePoint, const QRNReal3D& direction,
                                         const QRNReal3D& planePoint, const QRNReal3D& normal)
{
  const double t = normal.dot(planePoint - linePoint) / direction.dot(normal);
  if (std::isfinite(t))
    return linePoint + direction * t;
  return linePoint;
}

QRNReal3D QRNMath::edgePlanePoint(const QRNReal3D& a, double da, const QRNReal3D& b, double db)
{
  return (b * da - a * db) / (da - db);
}

bool QRNMath::trianglePlanePoints(const QRNReal3D triangle[3], const double distances[3], QRNReal3D out[2])
{
  const double d0 = distances[0], d1 = distances[1], d2 = distances[2];
  int alone;
  if (d1 * d2 > 0.0)
    alone = 0;
  else if (d0 * d2 > 0.0)
    alone = 1;
  else if (d0 * d1 > 0.0)
    alone = 2;
  else if (d0 != 0.0)
    alone = 0;
  else if (d1 != 0.0)
    alone = 1;
  else if (d2 == 0.0)
    return false;
  else
    alone = 2;
  const QRNReal3D* t = triangle;
  switch (alone) {
    case 0:
      out[0] = edgePlanePoint(t[0], d0, t[1], d1);
      out[1] = edgePlanePoint(t[0], d0, t[2], d2);
      break;
    case 1:
      out[0] = edgePlanePoint(t[0], d0, t[1], d1);
      out[1] = edgePlanePoint(t[1], d1, t[2], d2);
      break;
    default:
      out[0] = edgePlanePoint(t[0], d0, t[2], d2);
      out[1] = edgePlanePoint(t[1], d1, t[2], d2);
      break;
  }
  return true;
}

bool QRNMath::coplanarTrianglesSeparated(const QRNReal3D& normal, const QRNReal3D a[3], const QRNReal3D b[3],
                                         double tol)
{
  for (int e = 0; e < 3; ++e) {
    const QRNReal3D& start = a[e];
    const QRNReal3D& end = a[(e + 1) % 3];
    const QRNReal3D& third = a[(e + 2) % 3];
    QRNReal3D m = normal.cross(end - start).versor();
    if ((third - start).dot(m) < 0.0)
      m = -m;
    bool allOutside = true;
    for (int j = 0; j < 3 && allOutside; ++j)
      allOutside = (b[j] - start).dot(m) <= tol;
    if (allOutside)
      return true;
  }
  return false;
}

bool QRNMath::coplanarSegmentIntersection(const QRNReal3D triangle[3], const QRNReal3D segment[2], double tol)
{
  const QRNReal3D* t = triangle;
  if (boxesApart(t, segment, 2.0 * tol))
    return false;
  const QRNReal3D normal = (t[1] - t[0]).cross(t[2] - t[0]);
  if (degenerate(normal))
    return false;
  const QRNReal3D n = normal.versor();
  for (int i = 0; i < 2; ++i)
    if (std::fabs(n.dot(t[0] - segment[i])) > tol)
      return false;
  const auto onVertex = [&](const QRNReal3D& q) {
    return q.isEqual(t[0], tol) || q.isEqual(t[1], tol) || q.isEqual(t[2], tol);
  };
  if (onVertex(segment[0]) && onVertex(segment[1]))
    return true;
  QRNReal3D e[3];
  for (int k = 0; k < 3; ++k)
    e[k] = (t[(k + 1) % 3] - t[k]).versor();
  for (int i = 0; i < 2; ++i) {
    const QRNReal3D& q = segment[i];
    bool allAbove = true, allBelow = true;
    for (int k = 0; k < 3; ++k) {
      const double s = n.dot(e[k].cross(q - t[k]));
      allAbove = allAbove && s > tol;
      allBelow = allBelow && s < -tol;
    }
    if (allAbove || allBelow)
      return true;
  }
  const QRNReal3D d = segment[1] - segment[0];
  const QRNReal3D m = d.cross(n);
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D& tk = t[k];
    const double a = m.dot(t[(k + 1) % 3] - tk);
    if (std::fabs(a) < 1e-8)
      continue;
    const double u = m.dot(segment[0] - tk) / a;
    if (!inOpenRange(u))
      continue;
    const QRNReal3D me = e[k].cross(n);
    const double b = me.dot(d);
    if (std::fabs(b) < 1e-8)
      continue;
    const double v = me.dot(tk - segment[0]) / b;
    if (inOpenRange(v))
      return true;
  }
  return false;
}

bool QRNMath::segmentIntersection(const QRNReal3D triangle[3], const QRNReal3D segment[2], QRNReal3D& point,
                                  double tol)
{
  const QRNReal3D* t = triangle;
  if (boxesApart(t, segment, 2.0 * tol))
    return false;
  const QRNReal3D e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
  const QRNReal3D normal = e[0].cross(e[1]);
  if (degenerate(normal))
    return false;
  const QRNReal3D n = normal.versor();
  const QRNReal3D q0 = segment[0], q1 = segment[1];
  const double s = n.dot(q1 - q0);
  if (std::fabs(s) < tol)
    return false;
  const double u = n.dot(t[0] - q0) / s;
  const double margin = tol / std::fabs(s);
  if (u < -margin || u > 1.0 + margin)
    return false;
  point = q0 + (q1 - q0) * u;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D m = e[k].cross(n).versor();
    if ((point - t[k]).dot(m) > tol)
      return false;
  }
  return true;
}

bool QRNMath::rayIntersection(const QRNReal3D triangle[3], const QRNReal3D& origin, const QRNReal3D& direction,
                              QRNReal3D& point)
{
  const QRNReal3D* t = triangle;
  const QRNReal3D normal = (t[1] - t[0]).cross(t[2] - t[0]);
  const double u = direction.dot(normal);
  if (normal.squaredNorm() * direction.squaredNorm() * 1e-16 > u * u)
    return false;
  const double s = normal.dot(t[0] - origin) / u;
  if (s < 0.0)
    return false;
  point = origin + direction * s;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D& start = t[k];
    const QRNReal3D& end = t[(k + 1) % 3];
    if ((point - start).dot(normal.cross(end - start)) < 0.0)
      return false;
  }
  return true;
}

bool QRNMath::lineIntersection(const QRNReal3D triangle[3], const QRNReal3D& linePoint, const QRNReal3D& direction,
                               QRNReal3D& point)
{
  const QRNReal3D* t = triangle;
  const QRNReal3D n = (t[1] - t[0]).cross(t[2] - t[0]).versor();
  const double a = direction.dot(n);
  if (std::fabs(a) < 1e-8)
    return false;
  const double s = n.dot(t[0] - linePoint) / a;
  point = linePoint + direction * s;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D& start = t[k];
    const QRNReal3D& end = t[(k + 1) % 3];
    if ((point - start).dot(n.cross(end - start)) < -1e-16)
      return false;
  }
  return true;
}

double pointSegmentDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, QRNReal3D* nearest)
{
  const QRNReal3D d = b - a;
  const double g = d.dot(p - a);
  if (g < 0.0) {
    if (nearest)
      *nearest = a;
    return (p - a).norm();
  }
  const double m = d.squaredNorm();
  if (g < m) {
    if (nearest)
      *nearest = a + d * (g / m);
    return std::sqrt((p - a).cross(d).squaredNorm() / m);
  }
  if (nearest)
    *nearest = b;
  return (p - b).norm();
}

double QRNMath::pointTriangleDistance(const QRNReal3D& p, const QRNReal3D triangle[3], QRNReal3D* nearest)
{
  const QRNReal3D* t = triangle;
  const QRNReal3D normal = (t[2] - t[0]).cross(t[1] - t[0]);
  bool inside = true;
  for (int i = 0; i < 3 && inside; ++i) {
    const QRNReal3D& ti = t[i];
    const QRNReal3D m = (ti - t[(i + 1) % 3]).cross(normal);
    if ((p - ti).dot(m) * (t[(i + 2) % 3] - ti).dot(m) <= 0.0)
      inside = false;
  }
  if (inside) {
    const double h = (p - t[0]).dot(normal);
    const double n2 = normal.squaredNorm();
    if (nearest)
      *nearest = p - normal * (h / n2);
    return std::fabs(h) / std::sqrt(n2);
  }
  QRNReal3D candidate;
  QRNReal3D bestPoint;
  double best = pointSegmentDistance(p, t[0], t[1], &bestPoint);
  double d = pointSegmentDistance(p, t[1], t[2], &candidate);
  if (d < best) {
    best = d;
    bestPoint = candidate;
  }
  d = pointSegmentDistance(p, t[0], t[2], &candidate);
  if (d < best) {
    best = d;
    bestPoint = candidate;
  }
  if (nearest)
    *nearest = bestPoint;
  return best;
}

bool QRNMath::pointOnTriangle(const QRNBox& box, const QRNReal3D& p, const QRNReal3D triangle[3], double tol)
{
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] < box.min[axis] - tol || p[axis] > box.max[axis] + tol)
      return false;
  for (int i = 0; i < 3; ++i)
    if (p.isEqual(triangle[i], tol))
      return false;
  return pointTriangleDistance(p, triangle, nullptr) < tol;
}

double QRNMath::segmentSegmentDistance(const QRNReal3D& a0, const QRNReal3D& a1, const QRNReal3D& b0,
                                       const QRNReal3D& b1, QRNReal3D* nearestA, QRNReal3D* nearestB)
{
  const QRNReal3D d1 = a1 - a0;
  const QRNReal3D d2 = b0 - b1;
  const QRNReal3D c = d1.cross(d2);
  const QRNMatrix3D system(d1, d2, c);
  const double det = system.determinant();
  // Parallel segments give a zero determinant and non-finite parameters.
  const QRNReal3D solution = adjugate(system) * (b0 - a0) / det;
  const double s = solution.x, t = solution.y, w = solution.z;
  if (std::isfinite(s) && std::isfinite(t) && std::isfinite(w) && s > 0.0 && s < 1.0 && t > 0.0 && t < 1.0) {
    if (nearestA)
      *nearestA = a0 + d1 * s;
    if (nearestB)
      *nearestB = b0 + (b1 - b0) * t;
    return c.norm() * std::fabs(w);
  }
  return SegmentDistance::nearestOverEnds(a0, a1, b0, b1, &pointSegmentDistance, nearestA, nearestB);
}

bool QRNMath::intersectsCylinder(const QRNReal3D a[2], const QRNReal3D b[2], QRNReal3D& point, double tol)
{
  QRNReal3D nearestA, nearestB;
  if (segmentSegmentDistance(a[0], a[1], b[0], b[1], &nearestA, &nearestB) < tol) {
    point = (nearestA + nearestB) * 0.5;
    return true;
  }
  return false;
}

bool QRNMath::planeTriangleIntersection(const QRNReal3D triangle[3], const QRNReal3D& planePoint,
                                        const QRNReal3D& planeNormal, QRNReal3D& first, QRNReal3D& second,
                                        double tol)
{
  const QRNReal3D* t = triangle;
  const QRNReal3D n = planeNormal.versor();
  const QRNReal3D e[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
  if (degenerate(e[0].cross(e[1]).versor()))
    return false;
  QRNReal3D points[3];
  int found = 0;
  for (int j = 0; j < 3; ++j) {
    const double a = n.dot(e[j]);
    if (std::fabs(a) < tol)
      continue;
    const double u = n.dot(planePoint - t[j]) / a;
    const double margin = tol / std::fabs(a);
    const bool endOnPlane = std::fabs(n.dot(t[(j + 1) % 3] - planePoint)) <= tol;
    if (endOnPlane || (u >= -margin && u <= 1.0 + margin))
      points[found++] = t[j] + e[j] * u;
  }
  if (found < 2)
    return false;
  if (found == 3) {
    const double A = (points[1] - points[2]).squaredNorm();
    const double B = (points[0] - points[2]).squaredNorm();
    const double C = (points[0] - points[1]).squaredNorm();
    if (A > B) {
      if (A > C)
        points[0] = points[2];
    } else if (B > C) {
      points[1] = points[2];
    }
  }
  first = points[0];
  second = points[1];
  return true;
}

bool QRNMath::surfaceIntersection(const QRNReal3D v[3], const QRNReal3D u[3], QRNReal3D& first, QRNReal3D& second)
{
  const QRNReal3D n1 = (v[1] - v[0]).cross(v[2] - v[0]);
  double du[3];
  for (int i = 0; i < 3; ++i)
    du[i] = n1.dot(u[i]) - n1.dot(v[0]);
  if (du[0] * du[1] > 0.0 && du[0] * du[2] > 0.0)
    return false;
  const QRNReal3D n2 = (u[1] - u[0]).cross(u[2] - u[0]);
  double dv[3];
  for (int i = 0; i < 3; ++i)
    dv[i] = n2.dot(v[i]) - n2.dot(u[0]);
  if (dv[0] * dv[1] > 0.0 && dv[0] * dv[2] > 0.0)
    return false;
  const QRNReal3D d = n1.cross(n2);
  if (256.0 * std::numeric_limits<double>::epsilon() * n1.squaredNorm() * n2.squaredNorm() > d.squaredNorm())
    return false;
  const int k = d.dominantAxis();
  QRNReal3D onV[2], onU[2];
  if (!trianglePlanePoints(v, dv, onV) || !trianglePlanePoints(u, du, onU))
    return false;
  if (onV[0][k] > onV[1][k])
    std::swap(onV[0], onV[1]);
  if (onU[0][k] > onU[1][k])
    std::swap(onU[0], onU[1]);
  first = onU[0][k] > onV[0][k] ? onU[0] : onV[0];
  second = onU[1][k] > onV[1][k] ? onV[1] : onU[1];
  return second[k] >= first[k];
}
