// The paver's front scans pass over edges that cannot matter: those wholly
// beyond a side of the candidate triangle (grown past the inside test's
// 1e-8) and those farther than the proximity radius. What they used to ask
// of every edge is kept here as the reference: for random triangles, slivers
// among them, and edges through, touching, grazing and missing them, an edge
// that the old tests would have taken (an end inside within 1e-8, a proper
// crossing of a side, a corner within 1e-8 of it, a distance below the
// radius) is never passed over.

#include "PaverGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double cross(const QRNReal2D& x, const QRNReal2D& y) { return x.x * y.y - x.y * y.x; }

bool referenceInside(const QRNReal2D& x, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  const double area = cross(b - a, c - a);
  if (area == 0.0)
    return false;
  const double s = area > 0.0 ? 1.0 : -1.0;
  const QRNReal2D corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    const QRNReal2D d = corners[(k + 1) % 3] - corners[k];
    if (s * cross(d, x - corners[k]) < -1e-8 * std::sqrt(d.x * d.x + d.y * d.y))
      return false;
  }
  return true;
}

bool referenceCross(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2)
{
  const double d1 = cross(p2 - p1, q1 - p1), d2 = cross(p2 - p1, q2 - p1);
  const double d3 = cross(q2 - q1, p1 - q1), d4 = cross(q2 - q1, p2 - q1);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

template <typename P>
double distanceToSegment(const P& x, const P& a, const P& b, double (*dot)(const P&, const P&))
{
  const P d = b - a;
  const double g = dot(d, x - a), l = dot(d, d);
  if (g <= 0.0 || !(l > 0.0))
    return std::sqrt(dot(x - a, x - a));
  if (g >= l)
    return std::sqrt(dot(x - b, x - b));
  const P f = x - (a + d * (g / l));
  return std::sqrt(dot(f, f));
}

double dot2(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.x + a.y * b.y; }
double dot3(const QRNReal3D& a, const QRNReal3D& b) { return a.dot(b); }

} // namespace

TEST(PaverReach, TrianglePassesOverNoEdgeThatTheOldTestsTook)
{
  std::mt19937 random(41);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int taken = 0, passed = 0;
  for (int round = 0; round < 4000; ++round) {
    const double scale = round % 3 == 0 ? 1e-3 : 1.0;
    const QRNReal2D offset(round % 5 == 0 ? 1e4 : 0.0, 0.3);
    QRNReal2D a = offset + QRNReal2D(unit(random), unit(random)) * scale;
    QRNReal2D b = offset + QRNReal2D(unit(random), unit(random)) * scale;
    QRNReal2D c = offset + QRNReal2D(unit(random), unit(random)) * scale;
    if (round % 4 == 1) // a sliver: c nearly on a-b
      c = a + (b - a) * 0.4 + QRNReal2D(-(b - a).y, (b - a).x) * 1e-7;
    const PaverGeometry::TriangleReach reach(a, b, c);
    const QRNReal2D corners[3] = {a, b, c};
    for (int k = 0; k < 60; ++k) {
      // Ends near corners and sides, at and around 1e-8, and at random.
      auto nearTriangle = [&]() {
        const QRNReal2D& p = corners[random() % 3];
        const QRNReal2D& q = corners[random() % 3];
        const double t = std::uniform_real_distribution<double>(-0.2, 1.2)(random);
        const double off[] = {0.0, 5e-9, -5e-9, 1e-8, -1e-8, 2e-8, 1e-6, 0.1 * scale};
        return p + (q - p) * t + QRNReal2D(unit(random), unit(random)) * off[random() % 8];
      };
      const QRNReal2D s = k % 3 == 0 ? offset + QRNReal2D(unit(random), unit(random)) * 2.0 * scale : nearTriangle();
      const QRNReal2D t = k % 5 == 0 ? offset + QRNReal2D(unit(random), unit(random)) * 2.0 * scale : nearTriangle();
      bool hit = referenceInside(s, a, b, c) || referenceInside(t, a, b, c);
      for (int e = 0; e < 3 && !hit; ++e)
        hit = referenceCross(s, t, corners[e], corners[(e + 1) % 3]) ||
              distanceToSegment(corners[e], s, t, dot2) <= 1e-8;
      if (hit) {
        ++taken;
        ASSERT_FALSE(reach.misses(s, t)) << "round " << round << " edge " << k;
      } else if (reach.misses(s, t)) {
        ++passed;
      }
    }
  }
  // Both kinds occur: the filter does pass over edges.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(passed, 1000);
}

TEST(PaverReach, BallPassesOverNoEdgeNearerThanTheRadius)
{
  std::mt19937 random(43);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int near = 0;
  for (int round = 0; round < 20000; ++round) {
    const double radius = std::exp(unit(random) * 5.0);
    const QRNReal3D centre = QRNReal3D(unit(random), unit(random), unit(random)) * (round % 7 == 0 ? 1e5 : 1.0);
    const PaverGeometry::BallReach reach(centre, radius);
    const QRNReal3D s = centre + QRNReal3D(unit(random), unit(random), unit(random)) * 2.0 * radius;
    const QRNReal3D t = centre + QRNReal3D(unit(random), unit(random), unit(random)) * 2.0 * radius;
    if (distanceToSegment(centre, s, t, dot3) < radius) {
      ++near;
      ASSERT_FALSE(reach.misses(s, t)) << round;
    }
  }
  EXPECT_GT(near, 1000);
}
