/*
 * Splits a trimming polyline in (u, v) into tracts at its corners and tells where points and
 * triangles lie relative to the closed polygon. init() rewrites points and tractSizes together,
 * and reverse() flips both, so that the sizes keep cutting the point list into consecutive runs.
 * The queries add the edge from the last point back to the first by themselves. Several methods
 * evaluate through surface, which must therefore point to a live surface. Containment codes are 0
 * outside, 1 inside and 2 on or across the boundary.
 */
#include <SurfKit/QRNBoundaryLoop.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>

QRNBoundaryLoop::QRNBoundaryLoop(const std::vector<int>& sizes, const std::vector<QRNReal2D>& loopPoints,
                                 QRNSurface* owner, bool isExternal)
    : external(isExternal), tractSizes(sizes), points(loopPoints), surface(owner)
{
}

namespace
{
bool sameParameters(const QRNReal2D& a, const QRNReal2D& b)
{
  const double du = b.x - a.x, dv = b.y - a.y;
  return !(std::fabs(du) > 1e-8 || std::fabs(dv) > 1e-8 || du * du + dv * dv >= 1e-16);
}
}

// A corner is stored twice, as the end of one tract and the start of the next: a square given as a
// b c d a becomes a b b c c d d a with sizes 2 2 2 2. The first and last points are not tested as
// corners, and the closing edge gets no tract unless the caller repeats the first point.
bool QRNBoundaryLoop::init()
{
  const std::size_t n = points.size();
  if (n < 3)
    return false;

  // Repeats are judged against the last point kept, both in space and in (u, v):
  // seam and pole points share a surface point but not their parameters.
  std::vector<QRNReal2D> kept{points[0]};
  std::vector<QRNReal3D> onSurface{surface->evaluateAt(points[0])};
  for (std::size_t i = 1; i < n; ++i)
  {
    const QRNReal3D p = surface->evaluateAt(points[i]);
    const QRNReal2D d = points[i] - kept.back();
    if ((p - onSurface.back()).squaredNorm() < 1e-16 && d.x * d.x + d.y * d.y < 1e-16)
      continue;
    kept.push_back(points[i]);
    onSurface.push_back(p);
  }
  const std::size_t c = kept.size();
  if (c < 3)
    return false;

  std::vector<QRNReal2D> work;
  work.reserve(2 * c);
  work.push_back(kept[0]);
  for (std::size_t i = 1; i + 1 < c; ++i)
  {
    work.push_back(kept[i]);
    const QRNReal3D a = onSurface[i] - onSurface[i - 1];
    const QRNReal3D b = onSurface[i + 1] - onSurface[i];
    // This is the squared sine of the turn, so 0.5 means 45 degrees. Turns of 90 degrees or more
    // are caught by the dot product, since the sine falls again there: at 150 degrees the ratio is
    // just 0.25.
    const double ratio = a.cross(b).squaredNorm() / (a.squaredNorm() * b.squaredNorm());
    // A zero chord makes the ratio NaN and the dot 0: a corner.
    if (ratio > 0.5 || a.dot(b) <= 0.0)
      work.push_back(kept[i]);
  }
  work.push_back(kept[c - 1]);

  tractSizes.clear();
  points.clear();
  tractSizes.push_back(1);
  const std::size_t m = work.size();
  for (std::size_t i = 0; i + 1 < m; ++i)
  {
    // Two equal neighbours end a tract. If that tract holds a single point so far, the point is
    // dropped instead, because a tract needs at least two.
    points.push_back(work[i]);
    if (!sameParameters(work[i], work[i + 1]))
      ++tractSizes.back();
    else if (tractSizes.back() == 1)
      points.pop_back();
    else
      tractSizes.push_back(1);
  }
  points.push_back(work[m - 1]);
  if (tractSizes.back() == 1)
  {
    points.pop_back();
    tractSizes.pop_back();
  }
  return points.size() >= 3;
}

void QRNBoundaryLoop::reverse()
{
  std::reverse(points.begin(), points.end());
  // The sizes must flip with the points: 2 3 over five points becomes 3 2, or the runs would be
  // cut in the wrong places.
  std::reverse(tractSizes.begin(), tractSizes.end());
}

bool QRNBoundaryLoop::contains(double u, double v) const
{
  if (points.empty())
    return false;
  return QRNReal2D(u, v).isInPolygon(points.data(), static_cast<int>(points.size()));
}

int QRNBoundaryLoop::contains(double u, double v, double tol) const
{
  const std::size_t n = points.size();
  if (n == 0)
    return 0;
  const QRNReal2D q(u, v);
  QRNReal2D nearest;
  double best = 0.0;
  // The angle the loop turns about q is 2 pi times its winding number about
  // q, which the signed crossings of the ray to +u count. Only where q lies
  // within rounding of the loop can the two disagree: there, and for values
  // that are not finite, the angle is summed as the test defines it.
  int winding = 0;
  bool finite = std::isfinite(u) && std::isfinite(v);
  double scale = std::fabs(u) + std::fabs(v);
  for (std::size_t i = 1; i <= n; ++i)
  {
    const QRNReal2D& A = points[i - 1];
    const QRNReal2D& B = points[i == n ? 0 : i];
    const QRNReal2D e = B - A, w = q - A;
    // Projects q on the edge, with t clamped to 0..1; an edge of nearly zero length uses its
    // middle.
    const double l = w.x * e.x + w.y * e.y;
    double t = 0.0;
    if (l > 0.0)
    {
      const double m = e.x * e.x + e.y * e.y - l;
      t = m <= 0.0 ? 1.0 : (m + l < 1e-16 ? 0.5 : l / (m + l));
    }
    const QRNReal2D r = w - e * t;
    const double d2 = r.x * r.x + r.y * r.y;
    if (i == 1 || d2 < best)
    {
      best = d2;
      nearest = A * (1.0 - t) + B * t;
    }
    const double left = e.x * w.y - e.y * w.x;
    // The half-open rule in v counts a vertex lying exactly on the ray for one of its two edges,
    // not for both.
    if (A.y <= v) {
      if (B.y > v && left > 0.0)
        ++winding;
    } else if (B.y <= v && left < 0.0) {
      --winding;
    }
    finite = finite && std::isfinite(A.x) && std::isfinite(A.y);
    scale = std::max(scale, std::fabs(A.x) + std::fabs(A.y));
  }
  // The nearest point is chosen in (u, v), but tol is a distance on the surface. The last test is
  // strict, so a tol of 0 never gives 2.
  const QRNReal3D d = surface->evaluateAt(nearest) - surface->evaluateAt(q);
  if (std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol)
    return 2;
  const double near = 1e-9 * scale;
  if (finite && best >= near * near)
    return winding != 0 ? 1 : 0;
  double angle = 0.0;
  for (std::size_t i = 1; i <= n; ++i)
  {
    const QRNReal2D& A = points[i - 1];
    const QRNReal2D& B = points[i == n ? 0 : i];
    const QRNReal2D a = A - q, b = B - q;
    const QRNReal2D ua = a.normalized(), ub = b.normalized();
    const double s = ua.x * ub.y - ua.y * ub.x;
    // The sine is clamped because rounding can push it just past 1, where asin gives NaN.
    const double theta = s >= 1.0 ? M_PI / 2 : (s <= -1.0 ? -M_PI / 2 : std::asin(s));
    if (a.x * b.x + a.y * b.y >= 0.0)
      angle += theta;
    else if (theta >= 0.0)
      angle += M_PI - theta;
    else
      angle += -(M_PI + theta);
  }
  // A full turn gives about 2 pi and no turn about 0, so pi separates the two.
  return std::fabs(angle) > M_PI ? 1 : 0;
}

int QRNBoundaryLoop::containsTriangle(const QRNReal2D triangle[3]) const
{
  const std::size_t n = points.size();
  if (n == 0)
    return 0;
  for (std::size_t i = 1; i <= n; ++i)
  {
    const QRNReal2D& A = points[i - 1];
    const QRNReal2D& B = points[i == n ? 0 : i];
    for (int k = 0; k < 3; ++k)
      if (QRNMath::segmentSegmentDistance2D(A, B, triangle[k], triangle[(k + 1) % 3], nullptr, nullptr) < 1e-8)
        return 2;
  }
  // No edges touch from here on, so one point of either polygon decides for the whole of it: the
  // loop lies inside the triangle, the triangle inside the loop, or they are apart.
  if (points[0].isInPolygon(triangle, 3))
    return 2;
  return triangle[0].isInPolygon(points.data(), static_cast<int>(n)) ? 1 : 0;
}

int QRNBoundaryLoop::computeXYShadow(double*& xy) const
{
  std::size_t count = 0;
  for (int size : tractSizes)
    count += static_cast<std::size_t>(size);
  count = std::min(count, points.size());
  // The caller must delete[] the array, which is allocated even when the count is 0. It holds x, y
  // pairs, and the count returned is in points.
  xy = new double[2 * count];
  for (std::size_t k = 0; k < count; ++k)
  {
    const QRNReal3D p = surface->evaluateAt(points[k]);
    xy[2 * k] = p.x;
    xy[2 * k + 1] = p.y;
  }
  return static_cast<int>(count);
}
