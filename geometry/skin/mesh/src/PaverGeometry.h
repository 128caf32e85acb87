#pragma once
// Plane and space tests shared by the paver's front geometry and its steps.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cmath>

class QRNMeshEdge;

namespace PaverGeometry {

inline double cross2(const QRNReal2D& x, const QRNReal2D& y) { return x.x * y.y - x.y * y.x; }

// The apex height over a side of length d for the target length L: the
// apex at L from both ends, flattened for long sides, raised for short ones.
inline double equilateralHeight(double d, double L)
{
  if (d > 1.8366600265340756 * L)
    return d * 0.39581559687935775 / 1.8366600265340756;
  if (1.4 * d <= L)
    return d * 1.3076696830622019;
  return std::sqrt(L * L - d * d / 4.0);
}

// Every coordinate within 1e-8 and the squared distance below 1e-16.
bool coincide(const QRNReal3D& a, const QRNReal3D& b);
// Inside or on the triangle, within 1e-8 of its sides; either orientation.
bool insideTriangle(const QRNReal2D& x, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c);
// Even-odd test on four corners; a point within 1e-8 of a side is inside.
SKINFORGE_EXPORT bool insideQuad(const QRNReal2D& x, const QRNReal2D* corners);
// The two segments cross at a point inside both.
bool segmentsCross(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2);
// The plane region where insideTriangle can say inside, grown a little
// (enough for rounding): a segment with both ends beyond one of its sides
// has no point inside the triangle, crosses none of its sides and passes no
// corner within 1e-8. A triangle of no extent misses nothing.
class TriangleReach
{
public:
  TriangleReach(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c);
  bool misses(const QRNReal2D& s, const QRNReal2D& t) const;

private:
  struct Side
  {
    QRNReal2D normal;
    double limit;
  } sides[3];
  int count = 0;
};

// The points within a radius of a centre, grown a little: a segment with
// both ends beyond it along one axis is farther than the radius.
class BallReach
{
public:
  BallReach(const QRNReal3D& centre, double radius);
  bool misses(const QRNReal3D& s, const QRNReal3D& t) const;
  // The box of the segments it does not miss; false when it misses nothing.
  bool box(QRNReal3D& low, QRNReal3D& high) const;

private:
  QRNReal3D centre;
  double reach;
};

inline TriangleReach::TriangleReach(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  const QRNReal2D corners[3] = {a, b, c};
  const double orientation = cross2(b - a, c - a) > 0.0 ? 1.0 : -1.0;
  // The inside test's 1e-8, doubled, and room for rounding at these coordinates.
  const double grow = 2e-8 + 1e-12 * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) +
                                      std::fabs(c.x) + std::fabs(c.y));
  for (int k = 0; k < 3; ++k) {
    const QRNReal2D d = corners[(k + 1) % 3] - corners[k];
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(grow))
      continue;
    // Inward: the triangle lies where normal . x >= normal . corner.
    const QRNReal2D inward(-orientation * d.y / length, orientation * d.x / length);
    sides[count++] = {inward, inward.x * corners[k].x + inward.y * corners[k].y - grow};
  }
}

inline bool TriangleReach::misses(const QRNReal2D& s, const QRNReal2D& t) const
{
  for (int k = 0; k < count; ++k) {
    const Side& side = sides[k];
    if (side.normal.x * s.x + side.normal.y * s.y < side.limit && side.normal.x * t.x + side.normal.y * t.y < side.limit)
      return true;
  }
  return false;
}

inline BallReach::BallReach(const QRNReal3D& centre, double radius) : centre(centre)
{
  reach = radius * (1.0 + 1e-9) + 1e-12 * (std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z));
}

inline bool BallReach::misses(const QRNReal3D& s, const QRNReal3D& t) const
{
  if (!std::isfinite(reach))
    return false;
  for (int axis = 0; axis < 3; ++axis)
    if ((s[axis] > centre[axis] + reach && t[axis] > centre[axis] + reach) ||
        (s[axis] < centre[axis] - reach && t[axis] < centre[axis] - reach))
      return true;
  return false;
}

inline bool BallReach::box(QRNReal3D& low, QRNReal3D& high) const
{
  const QRNReal3D r(reach, reach, reach);
  low = centre - r;
  high = centre + r;
  return std::isfinite(reach) && std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(low.z) &&
         std::isfinite(high.x) && std::isfinite(high.y) && std::isfinite(high.z);
}

// A box holding every point insideTriangle takes (each side moved out by
// its 1e-8, which moves a corner of angle t out by at most 2e-8 / sin t) and
// every point within 1e-8 of the triangle, grown for rounding; false when
// it is not finite.
SKINFORGE_EXPORT bool triangleReachBox(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, QRNReal2D& low, QRNReal2D& high);
// The corners' box grown by insideQuad's 1e-8 and for rounding.
SKINFORGE_EXPORT bool quadReachBox(const QRNReal2D* corners, QRNReal2D& low, QRNReal2D& high);

// Edges of the ring from `start`, counted up to limit + 1.
int ringSize(const QRNMeshEdge* start, int limit);

}  // namespace PaverGeometry
