#pragma once
// An axis-aligned planar box. The default box is empty (minimum +largest double,
// maximum -largest double) and is the neutral element of extend. Non-const members
// change the box itself and return a copy of it. A negative tolerance argument
// means `tolerance`.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <limits>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT BoxEuclidean2D
{
public:
  // Inline: every segment's constructor makes and extends its box.
  BoxEuclidean2D()
    : m_min(std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
      m_max(-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max())
  {
  }
  explicit BoxEuclidean2D(const PointEuclidean2D& p);
  explicit BoxEuclidean2D(const QRNReal2D& p) : m_min(p), m_max(p) {}
  BoxEuclidean2D(const PointEuclidean2D& p, const PointEuclidean2D& q);
  BoxEuclidean2D(const QRNReal2D& p, const QRNReal2D& q);

  PointEuclidean2D center() const;
  // Bit 0 chooses max x, bit 1 max y: 0 minimum, 1 (max x, min y), 2 (min x, max y), 3 maximum.
  PointEuclidean2D corner(int i) const;
  PointEuclidean2D minCoord() const { return PointEuclidean2D(m_min); }
  PointEuclidean2D maxCoord() const { return PointEuclidean2D(m_max); }
  QRNReal2D size() const { return QRNReal2D(m_max.x - m_min.x, m_max.y - m_min.y); }
  bool empty() const;
  bool finite() const;

  BoxEuclidean2D extend(const QRNReal2D& p)
  {
    if (p.x < m_min.x)
      m_min.x = p.x;
    if (p.x > m_max.x)
      m_max.x = p.x;
    if (p.y < m_min.y)
      m_min.y = p.y;
    if (p.y > m_max.y)
      m_max.y = p.y;
    return *this;
  }
  BoxEuclidean2D extend(const PointEuclidean2D& p) { return extend(p.coord()); }
  BoxEuclidean2D extend(const BoxEuclidean2D& b)
  {
    m_min.x = std::min(m_min.x, b.m_min.x);
    m_min.y = std::min(m_min.y, b.m_min.y);
    m_max.x = std::max(m_max.x, b.m_max.x);
    m_max.y = std::max(m_max.y, b.m_max.y);
    return *this;
  }
  // Minima lowered and maxima raised by d (a negative d shrinks).
  BoxEuclidean2D fatten(double d);

  // min - t <= p <= max + t on both axes. Inline, as overlaps: the trees ask
  // them at every node a search passes.
  bool contains(const QRNReal2D& p, double t) const
  {
    if (t < 0.0)
      t = tolerance;
    return m_min.x - t <= p.x && p.x <= m_max.x + t && m_min.y - t <= p.y && p.y <= m_max.y + t;
  }
  bool contains(const PointEuclidean2D& p, double t) const;
  // Gaps of up to 2t still overlap.
  bool overlaps(const BoxEuclidean2D& b, double t) const
  {
    if (t < 0.0)
      t = tolerance;
    const double e = 2.0 * t;
    return m_min.x - e <= b.m_max.x && b.m_min.x <= m_max.x + e && m_min.y - e <= b.m_max.y &&
           b.m_min.y <= m_max.y + e;
  }
  // The planar distance from p to the box, 0 inside.
  double approximatedDistance(const QRNReal2D& p) const;
  double approximatedDistance(const PointEuclidean2D& p) const;
  // (min x + a, min y + b).
  PointEuclidean2D pointFromOrigin(double a, double b) const;

  QRNReal2D m_min;
  QRNReal2D m_max;
};

SHAPEKERNEL_EXPORT BoxEuclidean2D makeBoundingBox(const PointEuclidean2D& p);
SHAPEKERNEL_EXPORT BoxEuclidean2D makeBoundingBox(const PointEuclidean2D& p, const PointEuclidean2D& q);

}  // namespace ShapeKernel
}  // namespace QRN
