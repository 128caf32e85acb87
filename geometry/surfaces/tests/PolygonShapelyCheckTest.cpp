// The polygon against Shapely in its own parameter plane: containment with the
// edge tolerance on random concave outlines in a tilted plane, with and
// without a hole; the entry and exit of lines and the horizontal crossings;
// stitching and adjacency of two squares.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Inherits the constructors and makes rayBoundaryIntersections publicly callable, so the tests can
// use it directly.
class Polygon : public QRNPolygon
{
public:
  using QRNPolygon::QRNPolygon;
  using QRNPolygon::rayBoundaryIntersections;
};

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. After a
// failed run the test goes on, and the callers' ASSERT on reading the answers stops it.
std::string runPython(const std::string& script, const std::string& input)
{
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", script}, input);
  EXPECT_EQ(result.status, 0) << result.out;
  return result.out;
}

// A star outline in the plane through c spanned by a and b (unit, orthogonal).
std::vector<QRNReal3D> star(std::mt19937& random, const QRNReal3D& c, const QRNReal3D& a, const QRNReal3D& b,
                            double rMin, double rMax, int n)
{
  // Each vertex has its own angle, rising in equal steps, and only the radius is random. The
  // outline can therefore be concave but cannot cross itself, and it runs counter-clockwise seen
  // against a cross b.
  std::uniform_real_distribution<double> radius(rMin, rMax);
  std::vector<QRNReal3D> points;
  for (int i = 0; i < n; ++i)
  {
    const double t = 2 * M_PI * i / n, r = radius(random);
    points.push_back(c + r * std::cos(t) * a + r * std::sin(t) * b);
  }
  return points;
}

// An empty ring still writes its line break. The containment script depends on this: a blank
// second line means no hole, and the tolerance stays on the third.
void writeRing(std::ostream& out, const std::vector<QRNReal2D>& ring)
{
  for (const QRNReal2D& p : ring)
    out << p.x << " " << p.y << " ";
  out << "\n";
}

// Expected codes are 0 for outside or within the hole, 1 for inside and 2 for closer than tol to
// an edge. The edge bands are tested before the areas, so a point just outside the outline, or
// just inside the hole, still gives 2.
TEST(PolygonShapelyCheck, ContainmentWithAndWithoutAHole)
{
  const char* script = R"(
import sys
from shapely.geometry import Polygon, LinearRing, Point
lines = sys.stdin.read().split('\n')
def ring(line):
    v = [float(x) for x in line.split()]
    return [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
outer = ring(lines[0])
hole = ring(lines[1]) if lines[1].strip() else None
tol = float(lines[2])
po, ro = Polygon(outer), LinearRing(outer)
for line in lines[3:]:
    f = line.split()
    if not f:
        continue
    p = Point(float(f[0]), float(f[1]))
    if hole and LinearRing(hole).distance(p) < tol:
        print(2)
    elif hole and Polygon(hole).contains(p):
        print(0)
    elif ro.distance(p) < tol:
        print(2)
    else:
        print(1 if po.contains(p) else 0)
)";
  QRNSkinParameters record;
  std::mt19937 random(103);
  const double tol = 0.01;
  // The dot product is -1 + 0 + 1 = 0, so after normalising the two span the tilted plane without
  // distortion.
  const QRNReal3D a = QRNReal3D(1, 0, 1).versor(), b = QRNReal3D(-1, 2, 1).versor();
  for (int round = 0; round < 4; ++round)
  {
    Polygon p(&record, star(random, {0.3, -0.2, 1.0}, a, b, 0.25, 0.5, 17));
    ASSERT_TRUE(p.init(true));
    std::vector<QRNReal2D> outer, hole;
    // Shapely gets the outline in the polygon's own parameter coordinates, the same ones that
    // contains(u, v, tol) takes.
    for (const QRNReal3D& v : p.getVertices())
      outer.push_back(p.parametricPointAt(v));
    if (round % 2 == 1)
    {
      // Vertices 0 and 8 of 17 lie almost opposite each other, so their midpoint is at most about
      // 0.13 from the star's centre. With its radius of 0.08 the hole ends within 0.21, while the
      // outline stays at least 0.245 away, so the two never meet whatever radii are drawn.
      const QRNReal2D centre = (outer[0] + outer[8]) * 0.5;
      for (int i = 0; i < 7; ++i)
      {
        // The negative angle makes the hole run clockwise in the parameter plane.
        const double t = -2 * M_PI * i / 7;
        hole.push_back(centre + QRNReal2D(0.08 * std::cos(t), 0.08 * std::sin(t)));
      }
      ASSERT_TRUE(p.insBoundaryLoop({int(hole.size())}, hole, false));
    }
    std::ostringstream in;
    in.precision(17);
    writeRing(in, outer);
    writeRing(in, hole);
    in << tol << "\n";
    // The outline reaches at most 0.5 from its centre, so a square of 0.6 to each side yields
    // points inside, outside and near the edges.
    std::uniform_real_distribution<double> coordinate(-0.6, 0.6);
    std::vector<QRNReal2D> queries;
    for (int i = 0; i < 600; ++i)
    {
      queries.push_back(QRNReal2D(coordinate(random), coordinate(random)) + (outer[0] + outer[8]) * 0.5);
      in << queries.back().x << " " << queries.back().y << "\n";
    }
    std::istringstream read(runPython(script, in.str()));
    for (const QRNReal2D& q : queries)
    {
      // No valid answer is -1, and the ASSERT below ends the test if the script printed fewer
      // answers than there are queries.
      int expected = -1;
      ASSERT_TRUE(read >> expected);
      EXPECT_EQ(p.contains(q.x, q.y, tol), expected) << "round " << round << " at " << q.x << " " << q.y;
      // The 3D form agrees on the plane and refuses points off it.
      const QRNReal3D P = p.evaluateAt(q.x, q.y);
      EXPECT_EQ(p.contains(P, tol), expected);
      // The shift of 0.02 along the normal leaves the parameter point alone but exceeds tol, so
      // the answer must be 0 even where the flat form gives 1 or 2.
      EXPECT_EQ(p.contains(P + 2 * tol * p.getNormalVersor(), tol), 0);
    }
  }
}

// A line can cross the concave star more than twice, and only its first and last crossing are
// expected. For horizontals every crossing counts. Both kinds share one Python run, with answers
// in query order.
TEST(PolygonShapelyCheck, LineEntryExitAndHorizontalCrossings)
{
  // Per query "l x y dx dy": the parameters along the unit direction of the
  // first and last crossing of the whole line; "h v": the sorted u of the
  // crossings of the horizontal v with the outline.
  const char* script = R"(
import sys, math
from shapely.geometry import Polygon, LineString, LinearRing
lines = sys.stdin.read().split('\n')
v = [float(x) for x in lines[0].split()]
outline = [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
poly, ring = Polygon(outline), LinearRing(outline)
def points(g):
    if g.is_empty:
        return []
    if g.geom_type == 'Point':
        return [(g.x, g.y)]
    if hasattr(g, 'geoms'):
        r = []
        for part in g.geoms:
            r += points(part)
        return r
    return list(g.coords)
for line in lines[1:]:
    f = line.split()
    if not f:
        continue
    if f[0] == 'l':
        x, y, dx, dy = map(float, f[1:])
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        cut = LineString([(x - 100 * dx, y - 100 * dy), (x + 100 * dx, y + 100 * dy)]).intersection(ring)
        s = sorted((px - x) * dx + (py - y) * dy for px, py in points(cut))
        print(' '.join('%.17g' % t for t in ([s[0], s[-1]] if len(s) >= 2 else s)) or '-')
    else:
        w = float(f[1])
        cut = LineString([(-100, w), (100, w)]).intersection(ring)
        print(' '.join('%.17g' % u for u in sorted(px for px, py in points(cut))) or '-')
)";
  QRNSkinParameters record;
  std::mt19937 random(7);
    std::vector<QRNReal3D> outline = star(random, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.4, 1.0, 13);
  Polygon p(&record, outline);
  ASSERT_TRUE(p.init(true));
  std::ostringstream in;
  in.precision(17);
  for (const QRNReal3D& v : outline)
  {
    const QRNReal2D uv = p.parametricPointAt(v);
    in << uv.x << " " << uv.y << " ";
  }
  in << "\n";
  // The flag line decides which fields count: start and direction when it is set, v when it is
  // not.
  struct Query
  {
    bool line;
    QRNReal3D start, direction;
    double v;
  };
  std::vector<Query> queries;
  std::uniform_real_distribution<double> c(-0.9, 0.9), angle(0, 2 * M_PI);
  for (int i = 0; i < 80; ++i)
  {
    const double t = angle(random);
    queries.push_back({true, {c(random), c(random), 0}, {std::cos(t), std::sin(t), 0}, 0});
    // Distances along the line are the same in the parameter plane.
    const QRNReal2D start = p.parametricPointAt(queries.back().start);
    // Mapping two points and subtracting them cancels the origin of the parameter plane; mapping
    // the direction as if it were a point would leave that offset in.
    const QRNReal2D direction = p.parametricPointAt(queries.back().start + queries.back().direction) - start;
    in << "l " << start.x << " " << start.y << " " << direction.x << " " << direction.y << "\n";
    // This value is already a parameter coordinate, so it goes to the script and to the polygon
    // without conversion.
    queries.push_back({false, {}, {}, c(random)});
    in << "h " << queries.back().v << "\n";
  }
  std::istringstream read(runPython(script, in.str()));
  std::string line;
  for (const Query& q : queries)
  {
    // Reads whole lines because the number of values varies. For a miss the script prints "-",
    // which does not parse as a number and leaves expected empty.
    ASSERT_TRUE(std::getline(read, line));
    std::vector<double> expected;
    std::istringstream values(line);
    for (double x; values >> x;)
      expected.push_back(x);
    std::vector<double> got;
    if (q.line)
      got = p.rayBoundaryIntersections(q.start, q.direction, 0.0);
    else
    {
      // The script cuts from -100 to 100, so crossings on both sides of the given point's u = 0
      // are expected.
      std::vector<QRNReal2D> crossings;
      p.computeHorizontalBoundaryIntersections({0.0, q.v}, crossings);
      for (const QRNReal2D& x : crossings)
        got.push_back(x.x);
    }
    // Must be fatal, since the loop below indexes expected by the size of got. The comparison by
    // index also requires ascending order.
    ASSERT_EQ(got.size(), expected.size()) << line;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], expected[i], 1e-9) << line;
  }
}

TEST(PolygonShapelyCheck, TouchingVertexStartInsideAndVertexCountedTwice)
{
  QRNSkinParameters record;
  // A diamond: the line y = 1 only touches its top vertex.
  Polygon diamond(&record, std::vector<QRNReal3D>{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
  ASSERT_TRUE(diamond.init(true));
  // The line meets the outline but never enters the interior, so there is neither entry nor exit.
  EXPECT_TRUE(diamond.rayBoundaryIntersections({-2, 1, 0}, {1, 0, 0}, 0).empty());
  // Through the inside from a start inside: entry behind the start, exit ahead.
  const std::vector<double> inside = diamond.rayBoundaryIntersections({0.25, 0, 0}, {2, 0, 0}, 0);
  // The direction has length 2, yet the results are true distances: the outline is met at x = -1
  // and x = 1, which is -1.25 and 0.75 from x = 0.25. Parameters in units of the direction would
  // be half of that.
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_NEAR(inside[0], -1.25, 1e-12);
  EXPECT_NEAR(inside[1], 0.75, 1e-12);
  // Through two opposite vertices: each once.
  const std::vector<double> corners = diamond.rayBoundaryIntersections({0, -3, 0}, {0, 1, 0}, 0);
  // From y = -3 the vertices at y = -1 and y = 1 are 2 and 4 away. Two edges meet at each, but the
  // ray form reports one value per vertex, unlike the horizontal form below.
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_NEAR(corners[0], 2, 1e-12);
  EXPECT_NEAR(corners[1], 4, 1e-12);
  // A degenerate direction gives nothing.
  EXPECT_TRUE(diamond.rayBoundaryIntersections({0, 0, 0}, {0, 0, 0}, 0).empty());
  // The horizontal through a vertex between a rising and a falling edge counts it for both.
  Polygon house(&record, std::vector<QRNReal3D>{{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}});
  ASSERT_TRUE(house.init(true));
  std::vector<QRNReal2D> crossings;
  house.computeHorizontalBoundaryIntersections({0, 1}, crossings);
  // The left side is crossed once at 0, and the vertex (3, 1) counts for both of its edges, giving
  // 0, 3, 3.
  ASSERT_EQ(crossings.size(), 3u);
  EXPECT_NEAR(crossings[0].x, 0, 1e-12);
  EXPECT_NEAR(crossings[1].x, 3, 1e-12);
  EXPECT_NEAR(crossings[2].x, 3, 1e-12);
  // With an external loop only the loop counts, its vertices twice as well.
  house.insBoundaryLoop({{0, -5}, {5, 0}, {0, 5}, {-5, 0}}, true);
  house.computeHorizontalBoundaryIntersections({0, 0}, crossings);
  // The horizontal passes through two loop vertices, giving -5, -5, 5, 5. The house's own bottom
  // edge on v = 0 adds nothing, and the three crossings left in the vector from the previous call
  // are replaced.
  ASSERT_EQ(crossings.size(), 4u);
  EXPECT_NEAR(crossings[0].x, -5, 1e-12);
  EXPECT_NEAR(crossings[3].x, 5, 1e-12);
}

// The script reads five lines in a fixed order: the two squares, the stitched polygon, then the
// facing edge of A and that of B. Its equals compares the covered shape, so the starting vertex
// and extra points on a straight side do not matter.
TEST(PolygonShapelyCheck, StitchedSquaresAndAdjacentEdges)
{
  const char* script = R"(
import sys
from shapely.geometry import Polygon, LineString
from shapely.ops import unary_union
rings = []
for line in sys.stdin.read().split('\n'):
    v = [float(x) for x in line.split()]
    if v:
        rings.append([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
union = unary_union([Polygon(rings[0]), Polygon(rings[1])])
ours = Polygon(rings[2])
print('%.17g %d %d' % (union.area, 1 if ours.equals(union) else 0, 1 if ours.is_valid else 0))
print('%.17g' % LineString(rings[3]).distance(LineString(rings[4])))
print('%.17g' % LineString(rings[3]).hausdorff_distance(LineString(rings[4])))
)";
  QRNSkinParameters record;
  const std::vector<QRNReal3D> left = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<QRNReal3D> right = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  QRNPolygon P1(&record, left), P2(&record, right);
  ASSERT_TRUE(P1.init(true) && P2.init(true));
  // Needs a variable, since stitchPolygons takes the tolerance by reference and can write to it.
  double tol = 0.001;
  // The caller owns the returned polygon, and a null result means that nothing was stitched.
  std::unique_ptr<QRNPolygon> merged(QRNPolygon::stitchPolygons(P1, P2, tol));
  ASSERT_TRUE(merged);
  // Four and four vertices less the two shared ones, so (1, 0) and (1, 1) stay although they now
  // lie on straight sides.
  EXPECT_EQ(merged->getVertices().size(), 6u);

  // Side by side with a gap of 0.0005: both facing edges move to the middle line.
  const std::vector<QRNReal3D> gapped = {{1.0005, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.0005, 1, 0}};
  QRNPolygon A(&record, left), B(&record, gapped);
  ASSERT_TRUE(A.init(true) && B.init(true));
  ASSERT_TRUE(QRNPolygon::makePolygonsAdjacent(A, B, 0.001));

  std::ostringstream in;
  in.precision(17);
  // The loop runs over addresses, so the rings are not copied, and its order fixes which ring the
  // script takes as which.
  for (const auto* ring : {&left, &right, &merged->getVertices()})
  {
    for (const QRNReal3D& v : *ring)
      in << v.x << " " << v.y << " ";
    in << "\n";
  }
  in << A.getVertices()[1].x << " " << A.getVertices()[1].y << " " << A.getVertices()[2].x << " "
     << A.getVertices()[2].y << "\n";
  in << B.getVertices()[0].x << " " << B.getVertices()[0].y << " " << B.getVertices()[3].x << " "
     << B.getVertices()[3].y << "\n";
  std::istringstream read(runPython(script, in.str()));
  double area = 0, distance = 1, hausdorff = 1;
  int equal = 0, valid = 0;
  ASSERT_TRUE(read >> area >> equal >> valid >> distance >> hausdorff);
  EXPECT_NEAR(area, 2.0, 1e-12);
  EXPECT_EQ(equal, 1);
  EXPECT_EQ(valid, 1);
  EXPECT_LT(distance, 1e-12);
  // The plain distance is already zero for edges that touch in one point. The Hausdorff distance
  // bounds the farthest point too, so it is zero only when the edges coincide.
  EXPECT_LT(hausdorff, 1e-12);
  // Coinciding edges could also come from moving just one polygon. Halfway between 1 and 1.0005
  // shows that each moved by 0.00025.
  EXPECT_NEAR(A.getVertices()[1].x, 1.00025, 1e-12);
}

}  // namespace
