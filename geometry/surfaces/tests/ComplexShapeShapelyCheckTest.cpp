// The complex shape against Shapely in its own parameter plane, on the
// outline sampled finely (a circular arc closed by a cubic, or by its chord,
// in a tilted plane): containment with the boundary tolerance, and the first
// and last crossings of lines with the outline.
#include <SurfKit/QRNComplexShape.h>

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {


class Shape : public QRNComplexShape
{
public:
  using QRNComplexShape::QRNComplexShape;
  using QRNComplexShape::rayBoundaryIntersections;
};

std::string runPython(const std::string& script, const std::string& input)
{
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", script}, input);
  EXPECT_EQ(result.status, 0) << result.out;
  return result.out;
}

class ComplexShapeShapely : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const double c = std::cos(0.5), s = std::sin(0.5);
    const QRNMatrix3D tilt(QRNReal3D(1, 0, 0), QRNReal3D(0, c, s), QRNReal3D(0, -s, c));
    const QRNReal3D centre(0.3, -0.2, 1);
    arc.reset(new QRNArc(&record, 1.0, 1.0, 0.0, 1.5 * M_PI, centre, tilt));
    ASSERT_TRUE(arc->init(true));
    // Back from the arc's end to its start, bulging inwards.
    const QRNReal3D a = arc->evaluateAt(1), b = arc->evaluateAt(0);
    const QRNReal3D inward = centre - 0.5 * (a + b);
    closing.reset(new QRNNUBSCurve(&record, {0, 0, 0, 0, 1, 1, 1, 1},
                                   {a, a + (b - a) / 3 + 0.4 * inward, a + 2 * (b - a) / 3 + 0.4 * inward, b},
                                   QRNGeometricalObject::NUBS_CURVE));
    ASSERT_TRUE(closing->init(true));
    shape.reset(new Shape(&record, {arc.get(), closing.get()}));
    ASSERT_TRUE(shape->init(true));
    ring = sampled(*shape);
  }

  std::string sampled(Shape& s) const
  {
    std::ostringstream out;
    out.precision(17);
    for (QRNLine* curve : s.getBoundaryCurves())
      for (int k = 0; k < 4000; ++k) {
        const QRNReal2D uv = s.parametricPointAt(curve->evaluateAt(k / 4000.0));
        out << uv.x << " " << uv.y << " ";
      }
    return out.str() + "\n";
  }

  QRNSkinParameters record;
  std::unique_ptr<QRNArc> arc;
  std::unique_ptr<QRNNUBSCurve> closing;
  std::unique_ptr<Shape> shape;
  std::string ring;
};

TEST_F(ComplexShapeShapely, Containment)
{
  const char* script = R"(
import sys
from shapely.geometry import Polygon, LinearRing, Point
lines = sys.stdin.read().split('\n')
v = [float(x) for x in lines[0].split()]
outline = [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
tol = float(lines[1])
poly, ring = Polygon(outline), LinearRing(outline)
for line in lines[2:]:
    f = line.split()
    if not f:
        continue
    p = Point(float(f[0]), float(f[1]))
    d = ring.distance(p)
    print(2 if d < tol else (1 if poly.contains(p) else 0), d)
)";
  const double tol = 0.01;
  std::ostringstream in;
  in.precision(17);
  in << ring << tol << "\n";
  std::mt19937 random(29);
  std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
  std::vector<QRNReal2D> queries;
  const QRNReal2D centre = shape->parametricPointAt(QRNReal3D(0.3, -0.2, 1));
  for (int i = 0; i < 800; ++i) {
    queries.push_back(centre + QRNReal2D(coordinate(random), coordinate(random)));
    in << queries.back().x << " " << queries.back().y << "\n";
  }
  std::istringstream read(runPython(script, in.str()));
  int boundary = 0;
  for (const QRNReal2D& q : queries) {
    int expected = -1;
    double distance = 0;
    ASSERT_TRUE(read >> expected >> distance);
    // The sampled outline is within 1e-6 of the curves: skip queries that close to tol.
    if (std::fabs(distance - tol) < 1e-5)
      continue;
    boundary += expected == 2;
    EXPECT_EQ(shape->contains(q.x, q.y, tol), expected) << q.x << " " << q.y;
    const QRNReal3D P = shape->evaluateAt(q.x, q.y);
    EXPECT_EQ(shape->contains(P, tol), expected);
  }
  EXPECT_GT(boundary, 0);
}

TEST_F(ComplexShapeShapely, LineEntryAndExit)
{
  // Per query "x y dx dy": the parameters along the unit direction of the
  // first and last crossing of the whole line with the outline.
  const char* script = R"(
import sys, math
from shapely.geometry import LineString, LinearRing
lines = sys.stdin.read().split('\n')
v = [float(x) for x in lines[0].split()]
ring = LinearRing([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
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
    x, y, dx, dy = map(float, f)
    cut = LineString([(x - 100 * dx, y - 100 * dy), (x + 100 * dx, y + 100 * dy)]).intersection(ring)
    s = sorted((px - x) * dx + (py - y) * dy for px, py in points(cut))
    print(len(s), ' '.join('%.17g' % t for t in ([s[0], s[-1]] if len(s) >= 2 else s)))
)";
  // The arc closed by its chord: the general crossing search of the B-spline
  // curves works span by span and can miss a crossing, the arc and the
  // segment answer in closed form.
  QRNSegment chord(&record, arc->evaluateAt(1), arc->evaluateAt(0));
  ASSERT_TRUE(chord.init(true));
  Shape closed(&record, {arc.get(), &chord});
  ASSERT_TRUE(closed.init(true));
  Shape* shape = &closed;
  std::ostringstream in;
  in.precision(17);
  in << sampled(closed);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> offset(-0.8, 0.8), angle(0, 2 * M_PI);
  const QRNReal2D centre = shape->parametricPointAt(QRNReal3D(0.3, -0.2, 1));
  struct Query {
    QRNReal2D p, d;
  };
  std::vector<Query> queries;
  for (int i = 0; i < 60; ++i) {
    const double a = angle(random);
    queries.push_back({centre + QRNReal2D(offset(random), offset(random)), QRNReal2D(std::cos(a), std::sin(a))});
    in << queries.back().p.x << " " << queries.back().p.y << " " << queries.back().d.x << " " << queries.back().d.y
       << "\n";
  }
  std::istringstream read(runPython(script, in.str()));
  const QRNReal3D eu = shape->getOrientation().column(0), ev = shape->getOrientation().column(1);
  for (const Query& q : queries) {
    std::size_t count = 0;
    ASSERT_TRUE(read >> count);
    std::vector<double> expected(std::min<std::size_t>(count, 2));
    for (double& e : expected)
      ASSERT_TRUE(read >> e);
    const QRNReal3D P = shape->evaluateAt(q.p.x, q.p.y);
    const QRNReal3D D = q.d.x * eu + q.d.y * ev;
    const std::vector<double> got = shape->rayBoundaryIntersections(P, D, 1e-9);
    ASSERT_EQ(got.size(), expected.size()) << q.p.x << " " << q.p.y;
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], expected[k], 1e-5);
  }
}

}  // namespace
