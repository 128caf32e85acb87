#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using D = QRNSkin::details;

K::Point_3 toCgal(const QRNReal3D& p)
{
  return K::Point_3(p.x, p.y, p.z);
}

K::Triangle_3 toCgal(const D::Triangle& t)
{
  return K::Triangle_3(toCgal(t[0]), toCgal(t[1]), toCgal(t[2]));
}

struct RandomTriangles
{
  std::mt19937 random{11};
  std::uniform_real_distribution<double> u{0.0, 1.0};
  QRNReal3D point() { return QRNReal3D(u(random), u(random), u(random)); }
  D::Triangle triangle() { return {point(), point(), point()}; }
};

// Random pairs in the unit cube: the crossing test agrees with CGAL's exact
// one, and a found piece lies on both triangles.
TEST(IntersectionTest, TrianglePairsAgreeWithCgal)
{
  RandomTriangles r;
  int crossing = 0;
  for (int i = 0; i < 2000; ++i) {
    const D::Triangle a = r.triangle(), b = r.triangle();
    QRNReal3D p, q;
    const bool ours = D::intersectTriangles(a, b, p, q);
    const bool exact = CGAL::do_intersect(toCgal(a), toCgal(b));
    EXPECT_EQ(ours, exact) << i;
    if (ours && exact) {
      ++crossing;
      for (const QRNReal3D& x : {p, q}) {
        EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(a), toCgal(x))), 1e-18);
        EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(b), toCgal(x))), 1e-18);
      }
    }
  }
  EXPECT_GT(crossing, 100);
}

TEST(IntersectionTest, DegenerateTrianglePairs)
{
  const QRNReal3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  QRNReal3D p, q;
  // Coplanar (even overlapping) triangles are not reported.
  EXPECT_FALSE(D::intersectTriangles({a, b, c}, {a, b, QRNReal3D(0.5, 0.5, 0)}, p, q));
  // Touching at one vertex: one point.
  ASSERT_TRUE(D::intersectTriangles({a, b, c}, {QRNReal3D(0.2, 0.2, 0), QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 1)}, p, q));
  EXPECT_NEAR((p - q).norm(), 0.0, 1e-15);
  // One side each of the other's plane.
  EXPECT_FALSE(D::intersectTriangles({a, b, c}, {QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 2), QRNReal3D(0, 1, 3)}, p, q));
}

TEST(IntersectionTest, TriangleSegmentAndSegmentPairsAgreeWithCgal)
{
  RandomTriangles r;
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const D::Triangle t = r.triangle();
    const D::Segment s{r.point(), r.point()};
    QRNReal3D x;
    const bool ours = D::intersectTriangleSegment(t, s, x, 1e-12);
    const bool exact = CGAL::do_intersect(toCgal(t), K::Segment_3(toCgal(s[0]), toCgal(s[1])));
    EXPECT_EQ(ours, exact) << i;
    if (ours) {
      ++hits;
      EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(t), toCgal(x))), 1e-18);
    }
  }
  EXPECT_GT(hits, 50);

  for (int i = 0; i < 500; ++i) {
    const D::Segment a{r.point(), r.point()}, b{r.point(), r.point()};
    const K::Segment_3 ca(toCgal(a[0]), toCgal(a[1])), cb(toCgal(b[0]), toCgal(b[1]));
    const double d = std::sqrt(CGAL::to_double(CGAL::squared_distance(ca, cb)));
    QRNReal3D x;
    // Away from the threshold the two agree on which pairs come within 0.05.
    if (std::fabs(d - 0.05) > 1e-9)
      EXPECT_EQ(D::intersectWires(a, b, x, 0.05), d < 0.05) << i;
  }
}

}  // namespace
