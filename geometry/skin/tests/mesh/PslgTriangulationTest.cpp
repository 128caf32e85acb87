// The constrained triangulation stand-in against Qhull's Delaunay
// triangulation (SciPy) and a NumPy area and even-odd check.

#include <SkinForge/PslgTriangulation.h>

#include <TestSupport/RunTool.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <sstream>

using SkinForge::triangulatePslg;

namespace {

using TriangleSet = std::set<std::array<std::int32_t, 3>>;

// Each triangle's indices are put in ascending order, so (2, 0, 1) and (0, 1, 2) count as the same
// triangle and neither winding nor first corner matters. The loop works on copies and leaves the
// result as it was.
TriangleSet sortedTriangles(const SkinForge::PslgTriangulation& result)
{
  TriangleSet set;
  for (std::array<std::int32_t, 3> t : result.triangles) {
    std::sort(t.begin(), t.end());
    set.insert(t);
  }
  return set;
}

std::string script(const char* name) { return std::string(SKIN_TEST_DIR) + "/python/" + name; }

// The signed area of every triangle, which must be positive (counter-clockwise).
double smallestSignedArea(const std::vector<QRNReal2D>& p, const SkinForge::PslgTriangulation& result)
{
  // Without triangles this start value is returned and passes any test for a positive area, so
  // callers must establish by other checks that there are triangles.
  double smallest = std::numeric_limits<double>::max();
  for (const auto& t : result.triangles) {
    const QRNReal2D &a = p[t[0]], &b = p[t[1]], &c = p[t[2]];
    // Half the cross product of two sides: (0,0), (1,0), (0,1) gives 0.5, and swapping the last
    // two corners gives -0.5.
    smallest = std::min(smallest, ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0);
  }
  return smallest;
}

}  // namespace

TEST(PslgTriangulationTest, RandomPointsWithTheHullMatchQhull)
{
  // The fixed seed makes every run use the same points. The generator lives outside the loop, so
  // each round draws new ones.
  std::mt19937 generator(1234);
  // The margin of 0.05 keeps the random points off the square's sides, where they would split a
  // hull segment.
  std::uniform_real_distribution<double> coordinate(0.05, 0.95);
  for (int round = 0; round < 3; ++round) {
    // The unit square's corners as the hull, random points inside.
    std::vector<QRNReal2D> points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 200; ++i)
      points.emplace_back(coordinate(generator), coordinate(generator));
    // Segments are a flat list of index pairs: 0-1, 1-2, 2-3, 3-0. They are the convex hull of the
    // points, so the constraints change nothing and the result can be compared with a plain
    // Delaunay triangulation.
    const std::vector<std::int32_t> hull = {0, 1, 1, 2, 2, 3, 3, 0};
    const auto result = triangulatePslg(points, hull, {});
    ASSERT_TRUE(result.ok);
    EXPECT_GT(smallestSignedArea(points, result), 0.0);

    std::ostringstream input;
    // Seventeen significant digits bring a double back from text unchanged; with fewer, Qhull
    // would work on slightly different points.
    input.precision(17);
    for (const QRNReal2D& p : points)
      input << p.x << ' ' << p.y << '\n';
    const auto qhull = TestSupport::RunTool({GPR_PYTHON3, script("delaunay_triangles.py")}, input.str());
    ASSERT_EQ(qhull.status, 0) << qhull.out;
    // The script's triples go in as they are read, so it has to print each one in ascending order
    // to match sortedTriangles.
    TriangleSet expected;
    std::istringstream lines(qhull.out);
    std::array<std::int32_t, 3> t;
    while (lines >> t[0] >> t[1] >> t[2])
      expected.insert(t);
    // The square's corners are co-circular: the two diagonals of a corner
    // region may differ, everything else must agree.
    const TriangleSet ours = sortedTriangles(result);
    EXPECT_EQ(ours.size(), expected.size());
    std::vector<std::array<std::int32_t, 3>> differ;
    std::set_symmetric_difference(ours.begin(), ours.end(), expected.begin(), expected.end(),
                                  std::back_inserter(differ));
    // Where one diagonal is flipped, two triangles appear only in ours and two only in the
    // expected set, which makes 4 differences.
    EXPECT_LE(differ.size(), 4u);
  }
}

TEST(PslgTriangulationTest, SegmentsAreEdgesAndHolesStayEmpty)
{
  // An L-shaped outer loop (not convex) around a square hole.
  std::vector<QRNReal2D> points = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4},
                                   {0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> coordinate(0.1, 3.9);
  while (points.size() < 120) {
    const QRNReal2D p(coordinate(generator), coordinate(generator));
    // Draws with both coordinates above 2 are thrown away, those inside the hole square are kept.
    // The hole therefore contains input points that no triangle may use.
    if (!(p.x > 2.0 && p.y > 2.0))  // also points in the notch and the hole
      points.push_back(p);
  }
  points.emplace_back(3.5, 3.5);  // beyond the outer loop: gets no triangle
  // Points 0 to 5 form the outer loop and 6 to 9 the hole's loop. Both run counter-clockwise, so
  // it is not the direction that marks the hole but the point (1, 1) passed below.
  const std::vector<std::int32_t> segments = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 6, 7, 7, 8, 8, 9, 9, 6};
  const auto result = triangulatePslg(points, segments, {QRNReal2D(1.0, 1.0)});
  ASSERT_TRUE(result.ok);
  EXPECT_GT(smallestSignedArea(points, result), 0.0);

  std::set<std::pair<std::int32_t, std::int32_t>> edges;
  std::set<std::int32_t> used;
  for (const auto& t : result.triangles)
    for (int k = 0; k < 3; ++k) {
      // Neighbouring triangles walk a shared edge in opposite directions, so edges are stored with
      // the smaller index first. The lookup below does the same: segment 5-0 is sought as 0-5.
      edges.insert({std::min(t[k], t[(k + 1) % 3]), std::max(t[k], t[(k + 1) % 3])});
      used.insert(t[k]);
    }
  for (std::size_t k = 0; k < segments.size(); k += 2)
    EXPECT_TRUE(edges.count({std::min(segments[k], segments[k + 1]), std::max(segments[k], segments[k + 1])}))
        << segments[k] << "-" << segments[k + 1];
  EXPECT_FALSE(used.count(static_cast<std::int32_t>(points.size() - 1)));

  std::ostringstream input;
  input.precision(17);
  for (const QRNReal2D& p : points)
    input << "P " << p.x << ' ' << p.y << '\n';
  // The script gets the loops as vertex lists, not as segment pairs; the indices count the P lines
  // from 0.
  input << "L 0 1 2 3 4 5\nL 6 7 8 9\n";
  for (const auto& t : result.triangles)
    input << "T " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
  const auto check = TestSupport::RunTool({GPR_PYTHON3, script("region_check.py")}, input.str());
  ASSERT_EQ(check.status, 0) << check.out;
  double area = 0.0, expected = 0.0;
  // The start value -1 makes the check for 0 below fail if the script's output cannot be parsed.
  int inside = -1;
  std::sscanf(check.out.c_str(), "area %lf expected %lf\ninside %d", &area, &expected, &inside);
  EXPECT_NEAR(area, expected, 1e-9);
  // The outer loop is a 4 by 4 square without its 2 by 2 corner, 16 - 4 = 12, and the hole takes
  // away 1.
  EXPECT_DOUBLE_EQ(expected, 12.0 - 1.0);
  EXPECT_EQ(inside, 0);

  // Without the hole point the inner square is filled.
  const auto filled = triangulatePslg(points, segments, {});
  ASSERT_TRUE(filled.ok);
  EXPECT_GT(filled.triangles.size(), result.triangles.size());
}

TEST(PslgTriangulationTest, FailuresComeBackAsFailedTriangulations)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<QRNReal2D> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case
  {
    const char* name;
    std::vector<QRNReal2D> points;
    std::vector<std::int32_t> segments;
    std::vector<QRNReal2D> holes;
  };
  // The crossing segments are the square's diagonals, which meet at (0.5, 0.5); that is no input
  // point, so they could only be kept by adding one. In the repeated point case, points 1 and 3
  // are both (1, 0).
  const std::vector<Case> cases = {
      {"crossing segments", square, {0, 2, 1, 3}, {}},
      {"repeated point", {{0, 0}, {1, 0}, {1, 1}, {1, 0}}, {0, 1, 1, 2}, {}},
      {"NaN coordinate", {{0, 0}, {1, 0}, {nan, 1}}, {}, {}},
      {"infinite coordinate", {{0, 0}, {1, 0}, {0, inf}}, {}, {}},
      {"infinite hole point", square, {0, 1, 1, 2, 2, 3, 3, 0}, {{inf, 0.5}}},
      {"index out of range", square, {0, 4}, {}},
      {"odd segment list", square, {0, 1, 2}, {}},
      {"two points", {{0, 0}, {1, 0}}, {}, {}},
      {"collinear points", {{0, 0}, {1, 0}, {2, 0}}, {}, {}},
  };
  for (const Case& c : cases) {
    const auto result = triangulatePslg(c.points, c.segments, c.holes);
    EXPECT_FALSE(result.ok) << c.name;
    // A failed result must not carry a partial list of triangles.
    EXPECT_TRUE(result.triangles.empty()) << c.name;
  }
  // A segment through an input point is split there, needing no new point.
  const auto through = triangulatePslg({{0, 0}, {2, 0}, {1, 0}, {1, 1}}, {0, 1, 1, 3, 3, 0}, {});
  // Point 2 lies in the middle of segment 0-1, which becomes 0-2 and 2-1. The triangle 0, 1, 3 is
  // thereby cut into two at point 2.
  EXPECT_TRUE(through.ok);
  EXPECT_EQ(through.triangles.size(), 2u);
}
