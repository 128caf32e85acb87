/*
 * Keeps an axis-aligned rectangle as a minimum and a maximum corner and answers its queries from
 * those two alone. The PointEuclidean2D overloads unwrap the coordinates and forward to the
 * QRNReal2D ones, where the work is done.
 */
#include <ShapeKernel/BoxEuclidean2D.h>

#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {

BoxEuclidean2D::BoxEuclidean2D(const PointEuclidean2D& p) : m_min(p.coord()), m_max(p.coord()) {}

BoxEuclidean2D::BoxEuclidean2D(const PointEuclidean2D& p, const PointEuclidean2D& q)
  : BoxEuclidean2D(p.coord(), q.coord())
{
}

// Both bounds start at p, so the box is already a valid single point when extend takes in q.
BoxEuclidean2D::BoxEuclidean2D(const QRNReal2D& p, const QRNReal2D& q) : m_min(p), m_max(p)
{
  extend(q);
}

PointEuclidean2D BoxEuclidean2D::center() const
{
  return PointEuclidean2D((m_min.x + m_max.x) * 0.5, (m_min.y + m_max.y) * 0.5);
}

PointEuclidean2D BoxEuclidean2D::corner(int i) const
{
  // Bit 0 of i picks the x side and bit 1 the y side, so 1 is (max, min) and 2 is (min, max):
  // consecutive indices do not walk round the outline.
  return PointEuclidean2D((i & 1) ? m_max.x : m_min.x, (i & 2) ? m_max.y : m_min.y);
}

bool BoxEuclidean2D::empty() const
{
  // The comparisons are strict, so a box holding a single point is not empty.
  return m_max.x < m_min.x || m_max.y < m_min.y;
}

bool BoxEuclidean2D::finite() const
{
  return std::isfinite(m_min.x) && std::isfinite(m_min.y) && std::isfinite(m_max.x) && std::isfinite(m_max.y);
}

BoxEuclidean2D BoxEuclidean2D::fatten(double d)
{
  // Changes this box and returns a copy of it; a negative d shrinks it, and can leave it empty.
  m_min.x -= d;
  m_min.y -= d;
  m_max.x += d;
  m_max.y += d;
  return *this;
}

bool BoxEuclidean2D::contains(const PointEuclidean2D& p, double t) const
{
  return contains(p.coord(), t);
}

double BoxEuclidean2D::approximatedDistance(const QRNReal2D& p) const
{
  // Only positive overshoots count, so a point inside gives 0. For the box (0,0)-(4,2) and the
  // point (7,6) they are 3 and 4, giving 5.
  const double parts[4] = {m_min.x - p.x, p.x - m_max.x, m_min.y - p.y, p.y - m_max.y};
  double sum = 0.0;
  for (double v : parts)
    if (v > 0.0)
      sum += v * v;
  return std::sqrt(sum);
}

double BoxEuclidean2D::approximatedDistance(const PointEuclidean2D& p) const
{
  return approximatedDistance(p.coord());
}

PointEuclidean2D BoxEuclidean2D::pointFromOrigin(double a, double b) const
{
  return PointEuclidean2D(m_min.x + a, m_min.y + b);
}

BoxEuclidean2D makeBoundingBox(const PointEuclidean2D& p)
{
  return BoxEuclidean2D(p);
}

BoxEuclidean2D makeBoundingBox(const PointEuclidean2D& p, const PointEuclidean2D& q)
{
  return BoxEuclidean2D(p, q);
}

}  // namespace ShapeKernel
}  // namespace QRN
