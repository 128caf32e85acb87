// Both overlap tests of the oriented box against CGAL's exact predicates: each
// box as its closed surface of twelve triangles, overlap as a surface
// crossing or a corner (segment end) inside the other box.
#include <SurfKit/QRNOrientedBox.h>

#include "CgalCheck.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace CgalCheck;

// The twelve triangles of a box from its corners in getExtremes order.
std::vector<Triangle> surface(const QRNOrientedBox& box)
{
  const std::vector<QRNReal3D> c = box.getExtremes();
  // Faces as corner quadruples (any winding: only crossings are tested).
  static const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 4, 7}, {1, 6, 5, 2}, {0, 1, 6, 7},
                                  {3, 2, 5, 4}};
  std::vector<Triangle> out;
  for (const auto& f : faces) {
    out.emplace_back(point(c[f[0]]), point(c[f[1]]), point(c[f[2]]));
    out.emplace_back(point(c[f[0]]), point(c[f[2]]), point(c[f[3]]));
  }
  return out;
}

// Inside or on the box: on the inner side of (or on) each pair of opposite face planes.
bool inside(const QRNOrientedBox& box, const Point& p)
{
  const std::vector<QRNReal3D> c = box.getExtremes();
  // Corner 7 is the lowest; 0, 6 and 4 are one edge away along axes 0, 1 and 2.
  const Point low = point(c[7]);
  for (const int k : {0, 6, 4}) {
    const Point high = point(c[k]);
    const Vector axis = high - low;
    if ((p - low) * axis < 0 || (p - high) * axis > 0)
      return false;
  }
  return true;
}

bool exactOverlap(const QRNOrientedBox& a, const QRNOrientedBox& b)
{
  const auto sa = surface(a), sb = surface(b);
  for (const Triangle& ta : sa)
    for (const Triangle& tb : sb)
      if (CGAL::do_intersect(ta, tb))
        return true;
  return inside(a, point(b.center)) || inside(b, point(a.center));
}

bool exactOverlap(const QRNOrientedBox& box, const QRNReal3D& a, const QRNReal3D& b)
{
  const Segment s(point(a), point(b));
  for (const Triangle& t : surface(box))
    if (!s.is_degenerate() ? CGAL::do_intersect(s, t) : CGAL::do_intersect(t, s.source()))
      return true;
  return inside(box, point(a));
}

QRNOrientedBox randomBox(std::mt19937& rng, double spread)
{
  std::uniform_real_distribution<double> size(0.1, 2.0), place(-spread, spread);
  QRNOrientedBox box;
  box.axes = randomRotation(rng);
  double e[3] = {size(rng), size(rng), size(rng)};
  std::sort(e, e + 3, [](double x, double y) { return x > y; });
  box.halfExtents = QRNReal3D(e[0], e[1], e[2]);
  box.center = QRNReal3D(place(rng), place(rng), place(rng));
  return box;
}

TEST(CgalBoxCheckTest, BoxOverlapMatchesExactTriangleTests)
{
  std::mt19937 rng(2885);
  int overlaps = 0;
  for (int k = 0; k < 1500; ++k) {
    const QRNOrientedBox a = randomBox(rng, 2.0), b = randomBox(rng, 2.0);
    const bool exact = exactOverlap(a, b);
    overlaps += exact;
    ASSERT_EQ(a.intersects(b, 0.0), exact) << "case " << k;
    ASSERT_EQ(b.intersects(a, 0.0), exact) << "case " << k << " exchanged";
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(overlaps, 300);
  EXPECT_LT(overlaps, 1200);

  const double tol = 1e-3;
  QRNOrientedBox unit, touching, apart;
  unit.setAxisAligned(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  touching.setAxisAligned(QRNReal3D(1, 0.25, 0.25), QRNReal3D(2, 0.75, 0.75));
  apart.setAxisAligned(QRNReal3D(1 + 2 * tol, 0.25, 0.25), QRNReal3D(2, 0.75, 0.75));
  EXPECT_TRUE(exactOverlap(unit, touching));
  EXPECT_TRUE(unit.intersects(touching, tol));
  EXPECT_FALSE(exactOverlap(unit, apart));
  EXPECT_FALSE(unit.intersects(apart, tol));
}

TEST(CgalBoxCheckTest, SegmentOverlapMatchesExactTriangleTests)
{
  std::mt19937 rng(1985);
  std::uniform_real_distribution<double> place(-3.0, 3.0);
  int overlaps = 0;
  for (int k = 0; k < 3000; ++k) {
    const QRNOrientedBox box = randomBox(rng, 1.0);
    const QRNReal3D a(place(rng), place(rng), place(rng));
    const QRNReal3D b = k % 50 == 0 ? a : QRNReal3D(place(rng), place(rng), place(rng));
    const bool exact = exactOverlap(box, a, b);
    overlaps += exact;
    ASSERT_EQ(box.intersectsSegment(a, b, 0.0), exact) << "case " << k;
  }
  EXPECT_GT(overlaps, 500);
  EXPECT_LT(overlaps, 2500);

  const double tol = 1e-3;
  QRNOrientedBox unit;
  unit.setAxisAligned(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  const QRNReal3D far(-1, 0.5, 0.5);
  EXPECT_TRUE(exactOverlap(unit, far, QRNReal3D(0, 0.5, 0.5)));
  EXPECT_TRUE(unit.intersectsSegment(far, QRNReal3D(0, 0.5, 0.5), tol));
  EXPECT_FALSE(exactOverlap(unit, far, QRNReal3D(-2 * tol, 0.5, 0.5)));
  EXPECT_FALSE(unit.intersectsSegment(far, QRNReal3D(-2 * tol, 0.5, 0.5), tol));
}

}  // namespace
