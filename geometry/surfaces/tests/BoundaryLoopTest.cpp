// Trimming loops: cleaning and tract splitting, the containment tests, the
// triangle test and the reversal, on small analytic surfaces.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<QRNReal2D>;

// Compares without a tolerance, because init must pass on the coordinates it keeps unchanged.
bool samePoints(const Points& a, const Points& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y)
      return false;
  return true;
}

// Two chords of length 1 meeting at (1, 0) with a turn of `degrees`, closed back to the start.
Points turn(double degrees)
{
  // The first chord runs along +u, so the heading of the second chord is itself the turn at (1,
  // 0). The last point makes a sharp turn at the third: about 102 degrees for turn(30) and 71 for
  // turn(60).
  const double r = degrees * M_PI / 180.0;
  return {{0, 0}, {1, 0}, {1 + std::cos(r), std::sin(r)}, {0.5, 2}};
}

TEST(BoundaryLoopTest, InitCleansPointsAndSplitsTractsAtCorners)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  CylinderPatch cylinder(&record, 1.0);
  const QRNReal2D a{0, 0}, b{1, 0}, c{1, 1}, d{0, 1};
  struct Case
  {
    const char* name;
    QRNSurface* surface;
    Points input;
    bool ok;
    Points points;
    std::vector<int> sizes;
  };
  // A corner is stored twice, as the end of one tract and the start of the next, so the sizes add
  // up to the point count. A turn of 30 degrees stays within a tract, 60 splits it. Repeats are
  // dropped only against the point before, so a closed square keeps its final a. Fewer than three
  // different points make init fail.
  const std::vector<Case> cases = {
      {"closed square", &plane, {a, b, c, d, a}, true, {a, b, b, c, c, d, d, a}, {2, 2, 2, 2}},
      {"open square", &plane, {a, b, c, d}, true, {a, b, b, c, c, d}, {2, 2, 2}},
      {"repeats against the last kept point", &plane, {a, b, b, {1, 1e-9}, c, d}, true, {a, b, b, c, c, d},
       {2, 2, 2}},
      {"two points", &plane, {a, b}, false, {a, b}, {}},
      {"three points, two the same", &plane, {a, b, b}, false, {a, b, b}, {}},
      {"30 degree turn", &plane, turn(30), true, {{0, 0}, {1, 0}, turn(30)[2], turn(30)[2], {0.5, 2}}, {3, 2}},
      {"60 degree turn", &plane, turn(60), true,
       {{0, 0}, {1, 0}, {1, 0}, turn(60)[2], turn(60)[2], {0.5, 2}}, {2, 2, 2}},
      {"reversal", &plane, {a, {2, 0}, b, {0.5, 2}}, true, {a, {2, 0}, {2, 0}, b, b, {0.5, 2}}, {2, 2, 2}},
      // u = -pi and u = pi are one seam line of the cylinder: both points stay, the
      // zero chord between them is a tract of its own.
      {"seam points", &cylinder, {{0, 0}, {M_PI, 0}, {-M_PI, 0}, {-M_PI, 1}, {0, 1}}, true,
       {{0, 0}, {M_PI, 0}, {M_PI, 0}, {-M_PI, 0}, {-M_PI, 0}, {-M_PI, 1}, {-M_PI, 1}, {0, 1}}, {2, 2, 2, 2}},
  };
  for (const Case& item : cases)
  {
    // The whole input goes in as one tract; finding the corners is left to init.
    QRNBoundaryLoop loop({int(item.input.size())}, item.input, item.surface, true);
    EXPECT_EQ(loop.init(), item.ok) << item.name;
    if (item.ok)
    {
      EXPECT_TRUE(samePoints(loop.points, item.points)) << item.name;
      EXPECT_EQ(loop.tractSizes, item.sizes) << item.name;
    }
    else
      EXPECT_TRUE(samePoints(loop.points, item.input)) << item.name << ": a failing init changes nothing";
  }
}

TEST(BoundaryLoopTest, ToleranceContainmentUsesWindingAndSurfaceDistance)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  const Points ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Points cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // The answers must not depend on the direction of the loop, so both orders run through the same
  // checks.
  for (const Points& points : {ccw, cw})
  {
    // With a tolerance the result is 1 for inside, 0 for outside and 2 for a point within tol of
    // the loop. The two-argument form knows only in and out.
    const QRNBoundaryLoop loop({4}, points, &plane, true);
    EXPECT_EQ(loop.contains(0.5, 0.5, 1e-6), 1);
    EXPECT_EQ(loop.contains(1.5, 0.5, 1e-6), 0);
    EXPECT_EQ(loop.contains(1.0 + 1e-7, 0.5, 1e-6), 2) << "just outside, within tol";
    EXPECT_EQ(loop.contains(1.0 - 1e-7, 0.5, 1e-6), 2) << "just inside, within tol";
    EXPECT_EQ(loop.contains(0.0, 0.0, 1e-6), 2) << "a vertex";
    EXPECT_TRUE(loop.contains(0.5, 0.5));
    EXPECT_FALSE(loop.contains(1.5, 0.5));
  }
  // On the cylinder, parameter points u = pi - e and u = -pi + e are one surface
  // point apart by 2e: a point across the seam is near the loop in space.
  CylinderPatch cylinder(&record, 1.0);
  const QRNBoundaryLoop seam({4}, {{-M_PI, 0}, {0, 0}, {0, 1}, {-M_PI, 1}}, &cylinder, true);
  // The loop covers u from -pi to 0. For u = pi - 1e-9 the nearest loop point in the parameter
  // plane is at u = 0, on the opposite side of the cylinder, so the result is 0 although the edge
  // at -pi is close in space.
  EXPECT_EQ(seam.contains(M_PI - 1e-9, 0.5, 1e-6), 0) << "the nearest loop point in (u, v) is far in space too";
  EXPECT_EQ(seam.contains(-M_PI + 1e-9, 0.5, 1e-6), 2);

  // A loop without points contains nothing and must not need a surface to say so.
  const QRNBoundaryLoop empty;
  EXPECT_EQ(empty.contains(0.5, 0.5, 1e-6), 0);
  EXPECT_FALSE(empty.contains(0.5, 0.5));
}

TEST(BoundaryLoopTest, TriangleClassification)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  const QRNBoundaryLoop loop({4}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, &plane, true);
  struct Case
  {
    const char* name;
    QRNReal2D corners[3];
    int expected;
  };
  // The result is 1 for wholly inside, 0 for wholly outside and 2 for anything that meets the
  // loop. A gap of 5e-9 counts as contact. The last triangle crosses no edge and has all its
  // corners outside, yet it surrounds the unit square, so corner and edge tests alone would miss
  // it.
  const Case cases[] = {
      {"inside", {{0.2, 0.2}, {0.4, 0.2}, {0.3, 0.4}}, 1},
      {"outside", {{2, 2}, {3, 2}, {2.5, 3}}, 0},
      {"cutting an edge", {{0.8, 0.5}, {1.2, 0.5}, {1.0, 0.7}}, 2},
      {"touching within 1e-8", {{1 + 5e-9, 0.5}, {2, 0.5}, {1.5, 0.7}}, 2},
      {"holding the loop", {{-1, -1}, {5, -1}, {-1, 5}}, 2},
  };
  for (const Case& item : cases)
    EXPECT_EQ(loop.containsTriangle(item.corners), item.expected) << item.name;
  const QRNBoundaryLoop empty;
  EXPECT_EQ(empty.containsTriangle(cases[0].corners), 0);
}

TEST(BoundaryLoopTest, ReverseTwiceRestoresAndShadowProjects)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 1, 1);
  QRNBoundaryLoop loop({5}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, &bowl, true);
  ASSERT_TRUE(loop.init());
  const QRNBoundaryLoop original = loop;
  loop.reverse();
  // The loop starts at (0, 0) in either direction, so the second point has to show the reversal:
  // it changes from (1, 0) to (0, 1).
  EXPECT_EQ(loop.points.front().x, 0);
  EXPECT_EQ(loop.points[1].y, 1) << "the closing corner leads the reversed loop";
  loop.reverse();
  EXPECT_TRUE(samePoints(loop.points, original.points));
  EXPECT_EQ(loop.tractSizes, original.tractSizes);

  // computeXYShadow allocates the array and hands it to the caller, who frees it with delete[]. It
  // holds x, y pairs, one for each of the 8 stored points, doubled corners included.
  double* xy = nullptr;
  const int n = loop.computeXYShadow(xy);
  ASSERT_EQ(n, 8);
  for (int k = 0; k < n; ++k)
  {
    // On this surface the x and y of a point equal its parameters, so the values can be compared
    // exactly.
    EXPECT_EQ(xy[2 * k], loop.points[k].x);
    EXPECT_EQ(xy[2 * k + 1], loop.points[k].y);
  }
  delete[] xy;
}

} // namespace
