// Loop containment against Shapely on random star-shaped loops with a hole,
// given in both orientations: the tolerance test (distance to the boundary,
// then containment), the triangle classification of loops and surfaces, and
// the centre of the external loop.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace {

using Loop = std::vector<QRNReal2D>;

// Input: the outer ring, the hole ring, then "p u v" and "t u v u v u v" lines.
// Output per query: "outer hole" codes for points, "loop surface" codes for triangles.
const char* kScript = R"(
import sys
from shapely.geometry import Polygon, LinearRing, Point
lines = sys.stdin.read().split('\n')
def ring(line):
    v = [float(x) for x in line.split()]
    return [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
outer, hole = ring(lines[0]), ring(lines[1])
tol = float(lines[2])
po, ph = Polygon(outer), Polygon(hole)
ro, rh = LinearRing(outer), LinearRing(hole)
region = Polygon(outer, [hole])
def code(poly, rng, p):
    if rng.distance(p) < tol:
        return 2
    return 1 if poly.contains(p) else 0
def tri_code(poly, rng, t):
    if t.distance(rng) < 1e-8 or t.contains(rng):
        return 2
    return 1 if poly.contains(t) else 0
for line in lines[3:]:
    f = line.split()
    if not f:
        continue
    v = [float(x) for x in f[1:]]
    if f[0] == 'p':
        p = Point(v[0], v[1])
        print(code(po, ro, p), code(ph, rh, p))
    else:
        t = Polygon([(v[0], v[1]), (v[2], v[3]), (v[4], v[5])])
        if t.distance(ro) < 1e-8 or t.distance(rh) < 1e-8 or t.contains(rh) or t.contains(ro):
            s = 2
        else:
            s = 1 if region.contains(t) else 0
        print(tri_code(po, ro, t), s)
print('%.17g %.17g' % (po.centroid.x, po.centroid.y))
)";

// Places n vertices at even angles round (0.5, 0.5), counterclockwise, each at its own random
// radius. Angles that only increase keep the ring from crossing itself. The first vertex is not
// repeated at the end, so the users of the ring close it.
Loop star(std::mt19937& random, double rMin, double rMax, int n)
{
  std::uniform_real_distribution<double> radius(rMin, rMax);
  Loop loop;
  for (int i = 0; i < n; ++i)
  {
    const double a = 2 * M_PI * i / n;
    const double r = radius(random);
    loop.emplace_back(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
  }
  return loop;
}

// Each round writes both rings and all queries into one text, runs the script once on it, and
// reads the answers back in the order the queries were written. Adding or moving a query means
// changing the writing loop, the script and the reading loop together.
TEST(ShapelyLoopCheck, ToleranceAndTriangleContainmentMatchShapely)
{
  QRNSkinParameters record;
  std::mt19937 random(2026);
  // The outer ring stays within 0.05 to 0.95, so points drawn from -0.05 to 1.05 also fall outside
  // it. Triangle corners lie at most 0.08 per axis from their first corner, which keeps many
  // triangles clear of both rings.
  std::uniform_real_distribution<double> unit(-0.05, 1.05), small(-0.08, 0.08);
  const double tol = 0.01;
  for (int round = 0; round < 4; ++round)
  {
    // Outer radii start at 0.3 and hole radii end at 0.15, so the hole lies strictly inside the
    // outer ring in each round.
    Loop outer = star(random, 0.3, 0.45, 14);
    Loop hole = star(random, 0.05, 0.15, 9);
    // Odd rounds reverse both rings to clockwise; the expected codes do not depend on orientation.
    if (round % 2 == 1)
    {
      std::reverse(outer.begin(), outer.end());
      std::reverse(hole.begin(), hole.end());
    }
    Paraboloid plane(&record, 0, 0);
    // The sizes form keeps the orientation given.
    QRNBoundaryLoop* o = plane.insBoundaryLoop({int(outer.size())}, outer, true);
    QRNBoundaryLoop* h = plane.insBoundaryLoop({int(hole.size())}, hole, false);
    ASSERT_TRUE(o && h);

    std::ostringstream in;
    // Seventeen significant digits bring a double back unchanged from text, so both sides judge
    // the same coordinates, even close to a tolerance.
    in.precision(17);
    for (const Loop* loop : {&outer, &hole})
    {
      for (const QRNReal2D& p : *loop)
        in << p.x << " " << p.y << " ";
      in << "\n";
    }
    in << tol << "\n";
    std::vector<QRNReal2D> points;
    std::vector<std::array<QRNReal2D, 3>> triangles;
    for (int i = 0; i < 400; ++i)
    {
      points.emplace_back(unit(random), unit(random));
      in << "p " << points.back().x << " " << points.back().y << "\n";
    }
    for (int i = 0; i < 300; ++i)
    {
      const QRNReal2D a(unit(random), unit(random));
      // The corners come in either winding. The stored corners are the ones written out, so the
      // order in which the random offsets are drawn cannot make the two sides disagree.
      triangles.push_back({a, a + QRNReal2D(small(random), small(random)), a + QRNReal2D(small(random), small(random))});
      in << "t";
      for (const QRNReal2D& c : triangles.back())
        in << " " << c.x << " " << c.y;
      in << "\n";
    }
    const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, in.str());
    // A failed script leaves no answers to parse, so the test stops here and shows its output.
    ASSERT_EQ(result.status, 0) << result.out;
    std::istringstream read(result.out);
    for (const QRNReal2D& p : points)
    {
      int expectedOuter = -1, expectedHole = -1;
      ASSERT_TRUE(read >> expectedOuter >> expectedHole);
      // Code 2 means nearer to the ring than tol, 1 inside and 0 outside. The point (0.5, 0.5)
      // gives 1 for both loops, since the hole loop is tested as a filled polygon of its own.
      EXPECT_EQ(o->contains(p.x, p.y, tol), expectedOuter) << "round " << round << " at " << p.x << " " << p.y;
      EXPECT_EQ(h->contains(p.x, p.y, tol), expectedHole) << "round " << round << " at " << p.x << " " << p.y;
    }
    for (const auto& t : triangles)
    {
      int expectedLoop = -1, expectedSurface = -1;
      ASSERT_TRUE(read >> expectedLoop >> expectedSurface);
      // The loop code looks at the outer ring alone, the surface code at the region with the hole
      // cut out. A triangle wholly within the hole therefore gives 1 here and 0 from the surface.
      EXPECT_EQ(o->containsTriangle(t.data()), expectedLoop) << "round " << round << " at " << t[0].x << " " << t[0].y;
      EXPECT_EQ(plane.containsTriangle(t.data()), expectedSurface)
          << "round " << round << " at " << t[0].x << " " << t[0].y;
    }
    QRNReal2D centroid;
    ASSERT_TRUE(read >> centroid.x >> centroid.y);
    // The script takes the centroid of the outer polygon without its hole, so the hole must not
    // shift the centre.
    const QRNReal2D centre = plane.getCenter();
    EXPECT_NEAR(centre.x, centroid.x, 1e-12);
    EXPECT_NEAR(centre.y, centroid.y, 1e-12);
  }
}

} // namespace
