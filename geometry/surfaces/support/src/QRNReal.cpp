/*
 * Implements geometric predicates on 2D and 3D points: polygon and triangle containment, closeness
 * to segments and polylines, and length and equality tests. They mostly compare squared
 * quantities, which avoids square roots. Boundary handling differs between them, with some limits
 * inclusive and others strict.
 */
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cmath>

// Casts a ray towards positive x and toggles on each edge it crosses, so the even-odd rule decides
// for self-crossing polygons.
bool QRNReal2D::isInPolygon(const QRNReal2D* vertices, int count) const
{
  if (count < 3)
    return false;
  bool inside = false;
  // Starting from the last vertex includes the closing edge.
  const QRNReal2D* previous = &vertices[count - 1];
  for (int i = 0; i < count; ++i) {
    const QRNReal2D& current = vertices[i];
    // An edge covers heights above its lower end up to and including its upper end. A vertex
    // shared by two rising edges is thus counted once, and horizontal edges are skipped.
    if (previous->y < y && y <= current.y) {
      // Upward edge: crosses strictly right of the point.
      if ((previous->y - y) * current.x + (y - current.y) * previous->x < (previous->y - current.y) * x)
        inside = !inside;
    } else if (current.y < y && y <= previous->y) {
      // The inequality is reversed because the height difference it was multiplied by is positive
      // here and negative for upward edges.
      if ((previous->y - y) * current.x + (y - current.y) * previous->x > (previous->y - current.y) * x)
        inside = !inside;
    }
    previous = &current;
  }
  return inside;
}

bool QRNReal2D::isOnSegment(const QRNReal2D& a, const QRNReal2D& b, double tolerance) const
{
  const QRNReal2D s = b - a;
  const QRNReal2D v = *this - a;
  const double length2 = s.x * s.x + s.y * s.y;
  const double tolerance2 = tolerance * tolerance;
  // A segment shorter than the tolerance gives no reliable direction, so only the distance to a
  // counts.
  if (tolerance2 > length2)
    return std::fabs(v.x) < tolerance && std::fabs(v.y) < tolerance && v.x * v.x + v.y * v.y < tolerance2;
  const double k = v.x * s.x + v.y * s.y;
  // The ends get no tolerance: on a segment from (0, 0) to (10, 0), the point (10.05, 0) is
  // rejected even with tolerance 0.1.
  if (k < 0.0 || k > length2)
    return false;
  const QRNReal2D off = v - s * (k / length2);
  return off.x * off.x + off.y * off.y <= tolerance2;
}

bool QRNReal2D::isOnPolyline(const std::vector<QRNReal2D>& polyline, double tolerance) const
{
  // The polyline stays open, with no edge from last to first point, and fewer than two points give
  // false.
  for (std::size_t i = 1; i < polyline.size(); ++i)
    if (isOnSegment(polyline[i - 1], polyline[i], tolerance))
      return true;
  return false;
}

bool QRNReal2D::isShorterThan(double length) const
{
  // The component tests also make a negative length return false, which squaring alone would hide.
  return std::fabs(x) < length && std::fabs(y) < length && x * x + y * y < length * length;
}

QRNReal3D QRNReal3D::versor() const
{
  const double length = norm();
  if (length > 1e-16) {
    const double inverse = 1.0 / length;
    return QRNReal3D(x * inverse, y * inverse, z * inverse);
  }
  return QRNReal3D();
}

bool QRNReal3D::isShorterThan(double length) const
{
  if (std::fabs(x) >= length || std::fabs(y) >= length || std::fabs(z) >= length)
    return false;
  return length * length > squaredNorm();
}

bool QRNReal3D::isEqual(const QRNReal3D& other, double tolerance) const
{
  const QRNReal3D d = *this - other;
  if (std::fabs(d.x) > tolerance || std::fabs(d.y) > tolerance || std::fabs(d.z) > tolerance)
    return false;
  // Strict, so a tolerance of 0 matches nothing, not even an identical point.
  return tolerance * tolerance > d.squaredNorm();
}

bool QRNReal3D::isFinite() const
{
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

int QRNReal3D::dominantAxis() const
{
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  // Ties go to the later axis: (1, 1, 1) gives 2 and (1, 1, 0) gives 1.
  if (az >= ax && az >= ay)
    return 2;
  return ay >= ax ? 1 : 0;
}

bool QRNReal3D::isInTriangle(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c, double tolerance) const
{
  const QRNReal3D n = (b - a).cross(c - a);
  const double n2 = n.squaredNorm();
  if (n2 < 1e-16)
    return false;
  const double h = (*this - a).dot(n);
  // h is the distance to the plane times the length of n, so the tolerance is scaled by n2 instead
  // of normalising n.
  if (h * h > tolerance * tolerance * n2)
    return false;
  // Each cross product points out of the triangle across one edge, whichever way the corners wind.
  // The 1e-8 slack is separate from the tolerance and is not scaled by edge length.
  if ((*this - a).dot((b - a).cross(n)) > 1e-8 || (*this - b).dot((c - b).cross(n)) > 1e-8 ||
      (*this - c).dot((a - c).cross(n)) > 1e-8)
    return false;
  return true;
}
