// Segment with segment, plane and triangle against CGAL's exact kernel, on
// random and degenerate inputs.
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include "CgalCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using namespace CgalCheck;

// GoogleTest builds a new fixture for each test, so the generator restarts from the same seed and
// a test's cases do not depend on which tests ran before it.
struct CgalSegmentCheckTest : ::testing::Test
{
  QRNSkinParameters record;
  QRNComputation computation;
  std::mt19937 rng{4085};
  std::uniform_real_distribution<double> place{-2.0, 2.0};
  QRNReal3D random() { return QRNReal3D(place(rng), place(rng), place(rng)); }
  QRNReal3D randomFlat() { return QRNReal3D(place(rng), place(rng), 0); }
};

// The one point where two segments meet, when they meet in a point.
std::optional<QRNReal3D> exactCrossing(const QRNReal3D& a0, const QRNReal3D& a1, const QRNReal3D& b0,
                                       const QRNReal3D& b1)
{
  // The result is an optional holding a variant: empty when the segments miss, a point when they
  // cross, a segment when they overlap along a line. An overlap therefore ends in nullopt here,
  // just like a miss.
  const auto result = CGAL::intersection(Segment(point(a0), point(a1)), Segment(point(b0), point(b1)));
  if (!result)
    return std::nullopt;
  if (const Point* p = boost::get<Point>(&*result))
    return toReal(*p);
  return std::nullopt;
}

TEST_F(CgalSegmentCheckTest, SegmentWithSegment)
{
  const double tol = 1e-9;
  int crossings = 0;
  for (int k = 0; k < 3000; ++k) {
    // Planar pairs cross exactly as CGAL sees them; spatial pairs are skew.
    const bool flat = k % 3 != 0;
    // Two of every three cases are flat, with z = 0 for all four ends: k = 0 is spatial, k = 1 and
    // 2 are flat. Random segments in space practically never meet, so the flat cases supply the
    // crossings.
    const QRNReal3D a0 = flat ? randomFlat() : random(), a1 = flat ? randomFlat() : random();
    const QRNReal3D b0 = flat ? randomFlat() : random(), b1 = flat ? randomFlat() : random();
    QRNSegment a(&record, a0, a1), b(&record, b0, b1);
    QRNReal3D* out = nullptr;
    const int count = a.intersects(&b, tol, out, computation);
    const std::optional<QRNReal3D> exact = exactCrossing(a0, a1, b0, b1);
    // This must come before the block below: it stops the test on a mismatch, so a nonzero count
    // there means that exact holds a value and can be dereferenced.
    ASSERT_EQ(count, exact ? 1 : 0) << "case " << k;
    if (count) {
      EXPECT_LE((out[0] - *exact).norm(), 1e-9) << "case " << k;
      // The array belongs to the caller once a crossing is reported. With a count of 0 the pointer
      // is not read or freed.
      delete[] out;
      ++crossings;
    }
  }
  // Guards against a run in which both sides agree merely because hardly anything crossed.
  EXPECT_GT(crossings, 300);

  // Degenerate pairs: CGAL finds a meeting the segment form does not report.
  const QRNReal3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
  struct Case
  {
    const char* name;
    QRNReal3D a0, a1, b0, b1;
  };
  // In each pair the meeting involves an end point, a shared stretch or a segment of zero length.
  // The first pair shares x from 1 to 2, and the last meets at the origin, inside a but at the
  // start of b.
  const std::vector<Case> cases = {
      {"collinear overlap", o, QRNReal3D(2, 0, 0), x, QRNReal3D(3, 0, 0)},
      {"shared end", o, x, x, QRNReal3D(1, 1, 0)},
      {"end on the interior", o, QRNReal3D(2, 0, 0), x, QRNReal3D(1, 1, 0)},
      {"a point on the other", x, x, o, QRNReal3D(2, 0, 0)},
      {"crossing at the other's start", QRNReal3D(-1, 0, 0), x, o, y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(CGAL::do_intersect(Segment(point(c.a0), point(c.a1)), Segment(point(c.b0), point(c.b1))));
    QRNSegment a(&record, c.a0, c.a1), b(&record, c.b0, c.b1);
    QRNReal3D* out = nullptr;
    // The tolerance is a million times wider than in the random cases, and the count is still
    // expected to be 0.
    EXPECT_EQ(a.intersects(&b, 1e-3, out, computation), 0);
  }
}

TEST_F(CgalSegmentCheckTest, SegmentWithPlane)
{
  const double tol = 1e-9;
  int crossings = 0;
  for (int k = 0; k < 3000; ++k) {
    const QRNReal3D a0 = random(), a1 = random(), p = random(), n = random();
    QRNSegment s(&record, a0, a1);
    QRNReal3D* out = nullptr;
    const int count = s.intersectsPlane(p, n, tol, out);
    const Plane plane(point(p), Vector(n.x, n.y, n.z));
    const auto exact = CGAL::intersection(Segment(point(a0), point(a1)), plane);
    // The pointer refers into the variant held by exact, so exact has to stay alive while hit is
    // used. It is null both for a miss and for a segment lying in the plane.
    const Point* hit = exact ? boost::get<Point>(&*exact) : nullptr;
    ASSERT_EQ(count, hit ? 1 : 0) << "case " << k;
    if (count) {
      EXPECT_LE((out[0] - toReal(*hit)).norm(), 1e-9) << "case " << k;
      delete[] out;
      ++crossings;
    }
  }
  EXPECT_GT(crossings, 300);

  // The plane through an end: both see the end point.
  for (int k = 0; k < 200; ++k) {
    const QRNReal3D a0 = random(), a1 = random(), n = random();
    QRNSegment s(&record, a0, a1);
    QRNReal3D* out = nullptr;
    // The plane's base point is a1 itself, so the crossing sits at the very end of the segment's
    // range and must still be counted.
    ASSERT_EQ(s.intersectsPlane(a1, n, tol, out), 1) << "case " << k;
    const auto exact = CGAL::intersection(Segment(point(a0), point(a1)), Plane(point(a1), Vector(n.x, n.y, n.z)));
    ASSERT_TRUE(exact);
    const Point* hit = boost::get<Point>(&*exact);
    ASSERT_NE(hit, nullptr);
    EXPECT_LE((out[0] - toReal(*hit)).norm(), 1e-12);
    delete[] out;
  }
  // A segment in the plane: CGAL gives the segment, the segment form nothing.
  QRNSegment inPlane(&record, QRNReal3D(0, 0, 1), QRNReal3D(1, 2, 1));
  QRNReal3D* out = nullptr;
  // The plane is z = 1, given by a normal of length 3, and both segment ends have z = 1, so there
  // is no single crossing point to return.
  EXPECT_EQ(inPlane.intersectsPlane(QRNReal3D(5, 5, 1), QRNReal3D(0, 0, 3), tol, out), 0);
  const auto exact = CGAL::intersection(Segment(Point(0, 0, 1), Point(1, 2, 1)), Plane(Point(5, 5, 1), Vector(0, 0, 3)));
  ASSERT_TRUE(exact);
  EXPECT_NE(boost::get<Segment>(&*exact), nullptr);
}

TEST_F(CgalSegmentCheckTest, SegmentWithTriangle)
{
  int hits = 0;
  for (int k = 0; k < 4000; ++k) {
    const QRNReal3D a0 = random(), a1 = random(), p = random(), q = random(), r = random();
    QRNSegment s(&record, a0, a1);
    const bool exact = CGAL::do_intersect(Segment(point(a0), point(a1)), Triangle(point(p), point(q), point(r)));
    // This call takes no tolerance, so its yes or no is compared directly with the exact
    // predicate.
    ASSERT_EQ(s.intersectsTriangle(p, q, r), exact) << "case " << k;
    hits += exact;
  }
  EXPECT_GT(hits, 300);

  // Through a corner and along an edge line: both say yes. Degenerate
  // triangles and segments in the triangle's plane: the segment form says no.
  QRNSegment up(&record, QRNReal3D(0, 0, -1), QRNReal3D(0, 0, 1));
  const QRNReal3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
  EXPECT_TRUE(up.intersectsTriangle(o, x, y));
  EXPECT_TRUE(CGAL::do_intersect(Segment(Point(0, 0, -1), Point(0, 0, 1)), Triangle(point(o), point(x), point(y))));
  // Lies in the plane z = 0 and runs through the triangle from x = 0 to x = 0.8 at y = 0.2, so
  // CGAL reports a meeting.
  QRNSegment flat(&record, QRNReal3D(-1, 0.2, 0), QRNReal3D(2, 0.2, 0));
  EXPECT_FALSE(flat.intersectsTriangle(o, x, y));
  EXPECT_TRUE(CGAL::do_intersect(Segment(Point(-1, 0.2, 0), Point(2, 0.2, 0)), Triangle(point(o), point(x), point(y))));
  // Passes through (0.5, 0, 0) at its midpoint, a point on the line to which the three collinear
  // corners collapse.
  QRNSegment across(&record, QRNReal3D(0.5, -1, -1), QRNReal3D(0.5, 1, 1));
  EXPECT_FALSE(across.intersectsTriangle(o, x, QRNReal3D(2, 0, 0)));
}

}  // namespace
