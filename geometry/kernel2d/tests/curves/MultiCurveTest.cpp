// Paths of curves: planar paths of segments and arcs checked by exact geometry
// and against GEOS (through OGR), paths on the ellipsoid against GeodSolve.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MultiCurve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GeodesyToolRun.h"

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using P = PointEuclidean2D;
using G = PointEllipsoidic2D;

Curve2D seg(double x0, double y0, double x1, double y1)
{
  return Curve2D(SegmentEuclidean2D(P(x0, y0), P(x1, y1)));
}

// (0,0) -> (2,0) -> (2,2) -> (0,2): three members of length 2.
MultiCurve2D uPath()
{
  return MultiCurve2D({seg(0, 0, 2, 0), seg(2, 0, 2, 2), seg(2, 2, 0, 2)});
}

double px(const Point2D& p)
{
  return p.coord().x;
}
double py(const Point2D& p)
{
  return p.coord().y;
}

std::vector<double> lengths(const std::vector<MultiCurve2D>& paths)
{
  std::vector<double> out;
  for (const MultiCurve2D& m : paths)
    out.push_back(m.length());
  return out;
}

void expectLengths(const std::vector<MultiCurve2D>& paths, const std::vector<double>& expected)
{
  const std::vector<double> got = lengths(paths);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-9) << "path " << i;
}

}  // namespace

TEST(MultiCurve, EvaluatesAndLocatesAlongTwoSegments)
{
  const MultiCurve2D path({seg(0, 0, 1, 0), seg(1, 0, 1, 1)});
  EXPECT_FALSE(path.isEmpty());
  EXPECT_DOUBLE_EQ(path.length(), 2.0);
  EXPECT_EQ(path.getCurves().size(), 2u);
  EXPECT_TRUE(path.startPoint() == Point2D(P(0, 0)));
  EXPECT_TRUE(path.endPoint() == Point2D(P(1, 1)));
  struct Row { double t, x, y; };
  for (const Row& r : {Row{0, 0, 0}, Row{0.25, 0.5, 0}, Row{0.5, 1, 0}, Row{0.75, 1, 0.5}, Row{1, 1, 1}}) {
    const Point2D p = path.evaluateAt(r.t);
    EXPECT_NEAR(px(p), r.x, 1e-12) << r.t;
    EXPECT_NEAR(py(p), r.y, 1e-12) << r.t;
  }
  EXPECT_NEAR(path.parameterAt(Point2D(P(1, 0.5))), 0.75, 1e-12);
  EXPECT_NEAR(path.parameterAt(Point2D(P(0.3, -4))), 0.15, 1e-12);
  // Overshoots within 1e-5 of the length drift past the end.
  const Point2D past = path.evaluateAt(1.000001);
  EXPECT_NEAR(py(past), 1.000002, 1e-12);
  EXPECT_NO_THROW(path.evaluateAt(-0.000004));
  for (const double t : {1.01, -0.01}) {
    try {
      path.evaluateAt(t);
      ADD_FAILURE() << t;
    } catch (const X::GeometricException& e) {
      EXPECT_EQ(e.getMessage(), "MultiCurve2D::evaluateAt Failed");
    }
  }
}

TEST(MultiCurve, ConstructionAndEmptyPaths)
{
  EXPECT_THROW(MultiCurve2D({seg(0, 0, 1, 0), seg(1, 0.1, 1, 1)}), X::InvalidGeometry);
  const MultiCurve2D empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.length(), 0.0);
  EXPECT_TRUE(MultiCurve2D(std::vector<Curve2D>()).isEmpty());
  EXPECT_THROW(empty.startPoint(), X::InvalidGeometry);
  EXPECT_THROW(empty.endPoint(), X::InvalidGeometry);
  EXPECT_THROW(empty.parameterAt(Point2D(P(0, 0))), X::InvalidGeometry);
  EXPECT_THROW(empty.split(std::vector<Point2D>()), X::InvalidGeometry);
  EXPECT_THROW(empty.evaluateAt(0.5), X::InvalidGeometry);
  EXPECT_TRUE(empty.inverse().isEmpty());

  // Copies and swaps keep members, lengths and the box index.
  MultiCurve2D a = uPath();
  MultiCurve2D b({seg(5, 5, 6, 5)});
  swap(a, b);
  EXPECT_DOUBLE_EQ(a.length(), 1.0);
  EXPECT_DOUBLE_EQ(b.length(), 6.0);
  EXPECT_NEAR(a.parameterAt(Point2D(P(5.5, 7))), 0.5, 1e-12);
  EXPECT_NEAR(b.parameterAt(Point2D(P(3, 1))), 0.5, 1e-12);
  const Box2D box = b.getBoundingBox();
  EXPECT_TRUE(box.isValid());
}

TEST(MultiCurve, NearestPointAmbiguity)
{
  const MultiCurve2D path = uPath();
  // (1,1) is 1 from (1,0), (2,1) and (1,2).
  try {
    path.parameterAt(Point2D(P(1, 1)));
    ADD_FAILURE() << "no ambiguity";
  } catch (const X::MultiCurveNearestPointException& e) {
    EXPECT_EQ(e.m_indices, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(e.getMessage(), "");
  }
  // The junction (2,0) found through both members is one point.
  EXPECT_NEAR(path.parameterAt(Point2D(P(3, -1))), 2.0 / 6.0, 1e-12);
  EXPECT_NEAR(path.parameterAt(Point2D(P(1, 1.2))), 5.0 / 6.0, 1e-12);

  // Every point of an arc is nearest to its centre.
  const ArcEuclidean2D arc(P(0, 0), P(0, 1), P(0, -1), true);
  const MultiCurve2D withArc({seg(-3, 1, 0, 1), Curve2D(arc)});
  try {
    withArc.parameterAt(Point2D(P(0, 0)));
    ADD_FAILURE() << "no ambiguity at the centre";
  } catch (const X::MultiCurveNearestPointException& e) {
    EXPECT_EQ(e.m_indices.count(1), 1u);
  }
}

TEST(MultiCurve, PlanarSegmentAndArc)
{
  // (0,0) -> (1,0), then a quarter turn about (1,1) to (2,1).
  const ArcEuclidean2D arc(P(1, 1), P(1, 0), P(2, 1), false);
  const MultiCurve2D path({seg(0, 0, 1, 0), Curve2D(arc)});
  const double total = 1.0 + M_PI / 2.0;
  ASSERT_NEAR(path.length(), total, 1e-12);
  const Point2D mid = path.evaluateAt((1.0 + M_PI / 4.0) / total);
  EXPECT_NEAR(px(mid), 1.0 + std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(py(mid), 1.0 - std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(path.parameterAt(Point2D(P(3, 1 - 2))), (1.0 + M_PI / 4.0) / total, 1e-9);
  const MultiCurve2D back = path.inverse();
  EXPECT_TRUE(back.startPoint() == Point2D(P(2, 1)));
  EXPECT_TRUE(back.endPoint() == Point2D(P(0, 0)));
  for (const double t : {0.1, 0.5, 0.9}) {
    const Point2D a = path.evaluateAt(t);
    const Point2D b = back.evaluateAt(1.0 - t);
    EXPECT_NEAR(a.distance(b), 0.0, 1e-9) << t;
  }
  expectLengths(path.split(std::vector<Point2D>{mid}), {1.0 + M_PI / 4.0, M_PI / 4.0});
  const MultiCurve2D piece = path.subCurve(Point2D(P(0.5, 0)), mid);
  EXPECT_NEAR(piece.length(), 0.5 + M_PI / 4.0, 1e-9);
}

TEST(MultiCurve, SplitsAtPointsParametersAndRecords)
{
  const MultiCurve2D path = uPath();
  struct Row {
    const char* name;
    std::vector<Point2D> points;
    std::vector<double> expected;
  };
  const std::vector<Row> rows = {
    {"none", {}, {6}},
    {"junction", {Point2D(P(2, 0))}, {2, 4}},
    {"inside member 1", {Point2D(P(2, 0.5))}, {2.5, 3.5}},
    {"two junctions", {Point2D(P(2, 0)), Point2D(P(2, 2))}, {2, 2, 2}},
    {"inside members 0 and 2", {Point2D(P(0.5, 0)), Point2D(P(1.5, 2))}, {0.5, 4, 1.5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    expectLengths(path.split(r.points), r.expected);
  }
  // Parameter 1/3 falls on the junction and belongs to member 0.
  expectLengths(path.split(std::vector<double>{1.0 / 3.0}), {2, 4});
  expectLengths(path.split(std::vector<double>{0.25, 0.75}), {1.5, 3, 1.5});
  EXPECT_THROW(path.split(std::vector<Point2D>{Point2D(P(1, 0.5))}), X::InvalidGeometry);
  EXPECT_THROW(path.split(std::vector<double>{1.5}), X::GeometricException);
  // Each piece joins the next where the path was cut.
  const std::vector<MultiCurve2D> pieces = path.split(std::vector<double>{0.1, 0.5, 0.9});
  ASSERT_EQ(pieces.size(), 4u);
  for (std::size_t i = 1; i < pieces.size(); ++i)
    EXPECT_TRUE(pieces[i - 1].endPoint() == pieces[i].startPoint());
}

TEST(MultiCurve, SubCurves)
{
  const MultiCurve2D path = uPath();
  const MultiCurveNearestPoint onFirst(Point2D(P(0.5, 0)), 0, 0.5, 0);
  const MultiCurveNearestPoint onLast(Point2D(P(1.5, 2)), 0, 4.5, 2);
  EXPECT_TRUE(path.subCurve(onLast, onFirst).isEmpty());
  const MultiCurve2D across = path.subCurve(onFirst, onLast);
  ASSERT_EQ(across.getCurves().size(), 3u);
  EXPECT_NEAR(across.length(), 4.0, 1e-12);
  EXPECT_TRUE(across.startPoint() == onFirst.point);
  EXPECT_TRUE(across.endPoint() == onLast.point);

  EXPECT_NEAR(path.subCurve(0.1, 0.2).length(), 0.6, 1e-9);
  EXPECT_NEAR(path.subCurve(0.1, 0.9).length(), 4.8, 1e-9);
  EXPECT_NEAR(path.subCurve(Point2D(P(2, 1)), Point2D(P(1, 2))).length(), 2.0, 1e-12);
  // A cut at a member's end keeps only the members that run on.
  EXPECT_NEAR(path.subCurve(Point2D(P(2, 0)), Point2D(P(2, 2))).length(), 2.0, 1e-12);
  EXPECT_THROW(path.subCurve(Point2D(P(1, 1)), Point2D(P(2, 2))), X::MultiCurveNearestPointException);
  EXPECT_THROW(path.subCurve(Point2D(P(1, 0.5)), Point2D(P(2, 2))), X::InvalidGeometry);
  EXPECT_THROW(path.subCurve(MultiCurveNearestPoint(Point2D(P(0, 0)), 0, 0, 0),
                             MultiCurveNearestPoint(Point2D(P(0, 2)), 0, 6, 3)),
               std::out_of_range);
}

TEST(MultiCurve, BufferRadiusBelowTolerance)
{
  for (const double r : {0.0, -1.0, 1e-9}) {
    try {
      uPath().bufferize(r);
      ADD_FAILURE() << r;
    } catch (const X::DegenerateGeometry& e) {
      EXPECT_EQ(e.getMessage(), "MultiCurve2D::bufferize: buffer_radius must be positive");
    }
  }
  EXPECT_THROW(MultiCurve2D().bufferize(1.0), std::out_of_range);
}

namespace {

// Geodesic distance between pairs, by GeodSolve -i.
std::vector<double> toolDistances(const std::vector<std::pair<G, G>>& pairs)
{
  std::string input;
  for (const auto& pq : pairs)
    input += geodesyTools::toolNumber(pq.first.coord().y) + " " + geodesyTools::toolNumber(pq.first.coord().x) + " " +
             geodesyTools::toolNumber(pq.second.coord().y) + " " + geodesyTools::toolNumber(pq.second.coord().x) + "\n";
  std::vector<double> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    std::istringstream in(line);
    double azi1 = 0.0, azi2 = 0.0, s12 = 0.0;
    in >> azi1 >> azi2 >> s12;
    out.push_back(s12);
  }
  return out;
}

}  // namespace

TEST(MultiCurve, EllipsoidicPathAgainstGeodSolve)
{
  const G a(2, 48), b(3, 48.5), c(3.5, 49.5);
  const ArcEllipsoidic2D arc(c, G(3.6, 49.45), G(3.5, 49.4));
  const MultiCurve2D path(
    {Curve2D(SegmentEllipsoidic2D(a, b)), Curve2D(SegmentEllipsoidic2D(b, c)), Curve2D(arc)});
  const std::vector<double> legs = toolDistances({{a, b}, {b, c}});
  ASSERT_EQ(legs.size(), 2u);
  const double total = legs[0] + legs[1] + arc.length();
  EXPECT_NEAR(path.length(), total, 1e-6);

  // Points on the segments at the remaining distance from the member's start
  // and on its geodesic (distances to both ends add up).
  const double ts[] = {0.05, 0.3, 0.6};
  std::vector<std::pair<G, G>> pairs;
  std::vector<Point2D> points;
  for (const double t : ts) {
    const Point2D p = path.evaluateAt(t);
    points.push_back(p);
    const bool first = t * total < legs[0];
    pairs.push_back({first ? a : b, p.toEllipsoidic()});
    pairs.push_back({p.toEllipsoidic(), first ? b : c});
  }
  const std::vector<double> d = toolDistances(pairs);
  ASSERT_EQ(d.size(), 2 * points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double s = ts[k] * total;
    const bool first = s < legs[0];
    const double along = first ? s : s - legs[0];
    EXPECT_NEAR(d[2 * k], along, 1e-6) << ts[k];
    EXPECT_NEAR(d[2 * k] + d[2 * k + 1], first ? legs[0] : legs[1], 1e-6) << ts[k];
    EXPECT_NEAR(path.parameterAt(points[k]), ts[k], 1e-9) << ts[k];
  }
  // On the arc: at its radius from the centre, by GeodSolve.
  const Point2D onArc = path.evaluateAt(0.999);
  const std::vector<double> r = toolDistances({{arc.centerPoint(), onArc.toEllipsoidic()}});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0], arc.radius(), 1e-6);
  EXPECT_LT(onArc.distance(Point2D(arc.endPoint())), 0.002 * total);

  expectLengths(path.split(std::vector<Point2D>{Point2D(b)}), {legs[0], legs[1] + arc.length()});
  EXPECT_NEAR(path.subCurve(0.2, 0.7).length(), 0.5 * total, 1e-5);
  EXPECT_NEAR(path.inverse().length(), total, 1e-6);
  EXPECT_TRUE(path.inverse().endPoint() == Point2D(a));
}

TEST(MultiCurve, EllipsoidicArcsRunInTheirDirection)
{
  const G north(3.5, 49.5), east(3.6, 49.45), south(3.5, 49.4);
  for (const ArcEllipsoidic2D& arc : {ArcEllipsoidic2D(north, east, south), ArcEllipsoidic2D(south, east, north)}) {
    SCOPED_TRACE(arc.clockWise() ? "clockwise" : "counter-clockwise");
    const MultiCurve2D path({Curve2D(arc)});
    for (const double t : {0.1, 0.5, 0.9}) {
      const Point2D p = path.evaluateAt(t);
      EXPECT_NEAR(arc.parameterAt(p.toEllipsoidic()), t, 1e-3) << t;
      EXPECT_NEAR(path.parameterAt(p), t, 1e-9) << t;
    }
  }
}

TEST(MultiCurve, Projections)
{
  // The centre of a half circle projects onto the whole arc.
  const ArcEuclidean2D arc(P(-1, 0), P(0, 1), P(1, 0));
  const MultiCurve2D round({Curve2D(arc)});
  const auto centre = round.projectPoint(Point2D(P(0, 0)));
  EXPECT_TRUE(centre.first.point == Point2D(P(-1, 0)));
  EXPECT_TRUE(centre.second.point == Point2D(P(1, 0)));
  EXPECT_NEAR(centre.first.distance, 1.0, 1e-12);
  EXPECT_NEAR(centre.first.arcLength, 0.0, 1e-12);
  EXPECT_NEAR(centre.second.arcLength, M_PI, 1e-12);
  EXPECT_EQ(centre.second.curveIndex, 0);
  // Ambiguous between members: the first from the lowest index, the last from the highest.
  const auto middle = uPath().projectPoint(Point2D(P(1, 1)));
  EXPECT_NEAR(middle.first.arcLength, 1.0, 1e-12);
  EXPECT_NEAR(middle.second.arcLength, 5.0, 1e-12);

  const MultiCurve2D line({seg(0, 0, 4, 0), seg(4, 0, 10, 0)});
  Point2D p, q;
  const auto none = line.projectCurve(std::vector<Curve2D>(), p, q);
  EXPECT_FALSE(p.isValid());
  EXPECT_EQ(none.first.arcLength, std::numeric_limits<double>::max());
  EXPECT_EQ(none.second.arcLength, -std::numeric_limits<double>::max());

  // A curve crossing into the arc's sector is sampled and refined: compare with
  // the projections of 2000 of its points onto the half circle.
  const ArcEuclidean2D bent(P(-0.5, -0.5), P(0.3, -0.1), P(0.5, 0.5));
  const auto across = round.projectCurve(Curve2D(bent), p, q);
  double lowest = 10.0, highest = -10.0;
  for (int k = 0; k <= 2000; ++k) {
    const P x = bent.evaluateAt(k / 2000.0);
    const double s = x.y() >= 0 ? M_PI - std::atan2(x.y(), x.x()) : (x.x() < 0 ? 0.0 : M_PI);
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  EXPECT_NEAR(across.first.arcLength, lowest, 1e-3);
  EXPECT_NEAR(across.second.arcLength, highest, 1e-3);
  EXPECT_TRUE(bent.contains(q.toEuclidean()));
  EXPECT_THROW(MultiCurve2D().projectPoint(Point2D(P(0, 0))), X::InvalidGeometry);
  EXPECT_THROW(MultiCurve2D().projectCurve(seg(0, 0, 1, 0), p, q), X::InvalidGeometry);
}

namespace {

// Segments and polylines joined into one path, and the line string of the same
// vertices for GEOS (through OGR).
struct MixedPath
{
  MultiCurve2D path;
  OGRLineString line;
};

MixedPath mixedPath()
{
  const std::vector<std::vector<P>> members = {
    {P(0, 0), P(3, 1)}, {P(3, 1), P(5, 4), P(8, 4), P(9, 0)}, {P(9, 0), P(12, 2)}, {P(12, 2), P(13, 5), P(10, 7)}};
  MixedPath m;
  std::vector<Curve2D> curves;
  for (const std::vector<P>& v : members) {
    if (v.size() == 2)
      curves.emplace_back(SegmentEuclidean2D(v[0], v[1]));
    else
      curves.emplace_back(PolyLineEuclidean2D(v));
    for (std::size_t i = m.line.getNumPoints() == 0 ? 0 : 1; i < v.size(); ++i)
      m.line.addPoint(v[i].x(), v[i].y());
  }
  m.path = MultiCurve2D(curves);
  return m;
}

}  // namespace

TEST(MultiCurve, SegmentAndPolyLinePathAgainstGeos)
{
  MixedPath m = mixedPath();
  const double total = m.line.get_Length();
  ASSERT_NEAR(m.path.length(), total, 1e-12);

  // Positions of points near the path, and points at positions.
  for (const P& x : {P(1, 1), P(4.5, 2), P(7, 5), P(9.5, 1.5), P(11.5, 6.5), P(13.5, 3)}) {
    OGRPoint o(x.x(), x.y());
    EXPECT_NEAR(m.path.parameterAt(Point2D(x)) * total, m.line.Project(&o), 1e-9) << x.x() << " " << x.y();
  }
  for (const double t : {0.0, 0.1, 0.33, 0.5, 0.77, 1.0}) {
    OGRPoint at;
    m.line.Value(t * total, &at);
    const Point2D p = m.path.evaluateAt(t);
    EXPECT_NEAR(px(p), at.getX(), 1e-9) << t;
    EXPECT_NEAR(py(p), at.getY(), 1e-9) << t;
  }

  // Pieces between positions: lengths and ends as GEOS cuts them.
  const std::vector<std::pair<double, double>> spans = {{0.1, 0.4}, {0.25, 0.9}, {0.0, 1.0}, {0.6, 0.62}};
  for (const auto& span : spans) {
    SCOPED_TRACE(std::to_string(span.first) + " " + std::to_string(span.second));
    const MultiCurve2D piece = m.path.subCurve(span.first, span.second);
    std::unique_ptr<OGRLineString> sub(m.line.getSubLine(span.first, span.second, TRUE));
    ASSERT_TRUE(sub);
    EXPECT_NEAR(piece.length(), sub->get_Length(), 1e-9);
    EXPECT_NEAR(px(piece.startPoint()), sub->getX(0), 1e-9);
    EXPECT_NEAR(py(piece.endPoint()), sub->getY(sub->getNumPoints() - 1), 1e-9);
  }
  const std::vector<MultiCurve2D> parts = m.path.split(std::vector<double>{0.2, 0.5, 0.8});
  ASSERT_EQ(parts.size(), 4u);
  const double cuts[] = {0.0, 0.2, 0.5, 0.8, 1.0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::unique_ptr<OGRLineString> sub(m.line.getSubLine(cuts[i], cuts[i + 1], TRUE));
    EXPECT_NEAR(parts[i].length(), sub->get_Length(), 1e-9) << i;
    EXPECT_NEAR(px(parts[i].endPoint()), sub->getX(sub->getNumPoints() - 1), 1e-9) << i;
  }
}

namespace {

// A geodesic polygon as a shape of its sides; the point test counts crossings
// of the parallel in longitude and latitude (small shapes) until the shape's
// own inside test is built.
std::vector<Curve2D> geodesicSides(const std::vector<G>& corners)
{
  std::vector<Curve2D> sides;
  for (std::size_t i = 0; i < corners.size(); ++i)
    sides.emplace_back(SegmentEllipsoidic2D(corners[i], corners[(i + 1) % corners.size()]));
  return sides;
}

class GeodesicPolygonShape : public Shape2D
{
public:
  explicit GeodesicPolygonShape(std::vector<G> corners)
    : Shape2D(geodesicSides(corners), true, false), m_corners(std::move(corners))
  {
  }

  using Shape2D::contains;
  bool contains(const Point2D& p) const override
  {
    const QRNReal2D x = p.coord();
    bool inside = false;
    for (std::size_t i = 0, j = m_corners.size() - 1; i < m_corners.size(); j = i++) {
      const QRNReal2D a = m_corners[i].coord(), b = m_corners[j].coord();
      if ((a.y > x.y) != (b.y > x.y) && x.x < (b.x - a.x) * (x.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside;
  }

private:
  std::vector<G> m_corners;
};

// The point `side` metres to the right of the geodesic a -> b, beside the point
// `along` metres from a: its foot on that geodesic is the point at `along`.
G beside(const G& a, const G& b, double along, double side)
{
  const LineEllipsoidic2D line = a.lineTo(b);
  const G foot = line.pointFromOrigin(along);
  return line.moveTo(foot).rotate(90.0).pointFromOrigin(side);
}

}  // namespace

TEST(MultiCurve, SegmentsAndShapesProjectedOnAGeodesicPath)
{
  const G a(2, 48), b(2.3, 48.1), c(2.5, 48.3);
  const MultiCurve2D path({Curve2D(SegmentEllipsoidic2D(a, b)), Curve2D(SegmentEllipsoidic2D(b, c))});
  const double first = a.distance(b);

  // A segment beside the first member: its two ends' feet, p and q its ends.
  const G s0 = beside(a, b, 3000.0, 400.0), s1 = beside(a, b, 9000.0, -250.0);
  Point2D p, q;
  const auto along = path.projectCurve(Curve2D(SegmentEllipsoidic2D(s0, s1)), p, q);
  EXPECT_NEAR(along.first.arcLength, 3000.0, 1e-6);
  EXPECT_NEAR(along.second.arcLength, 9000.0, 1e-6);
  EXPECT_EQ(along.first.curveIndex, 0);
  EXPECT_TRUE(p == Point2D(s0));
  EXPECT_TRUE(q == Point2D(s1));
  // Run backwards it gives the same stretch with p and q exchanged.
  const auto backwards = path.projectCurve(Curve2D(SegmentEllipsoidic2D(s1, s0)), p, q);
  EXPECT_NEAR(backwards.first.arcLength, 3000.0, 1e-6);
  EXPECT_TRUE(p == Point2D(s0));
  // Beside both members, and two segments at once.
  const G t1 = beside(b, c, 5000.0, 300.0);
  const auto across = path.projectCurve(Curve2D(SegmentEllipsoidic2D(s0, t1)), p, q);
  EXPECT_NEAR(across.first.arcLength, 3000.0, 1e-6);
  EXPECT_NEAR(across.second.arcLength, first + 5000.0, 1e-6);
  EXPECT_EQ(across.second.curveIndex, 1);
  const std::vector<Curve2D> two = {Curve2D(SegmentEllipsoidic2D(s1, s0)),
                                    Curve2D(SegmentEllipsoidic2D(beside(a, b, 5000.0, 100.0), t1))};
  const auto pair = path.projectCurve(two, p, q);
  EXPECT_NEAR(pair.first.arcLength, 3000.0, 1e-6);
  EXPECT_NEAR(pair.second.arcLength, first + 5000.0, 1e-6);
  EXPECT_TRUE(q == Point2D(t1));

  // Shapes: both ends inside take the whole path without projecting; one end
  // inside takes that end; neither takes the boundary's projection.
  const GeodesicPolygonShape around({G(1.9, 47.9), G(2.7, 47.9), G(2.7, 48.4), G(1.9, 48.4)});
  const auto whole = path.projectShape(around, p, q);
  EXPECT_EQ(whole.first.arcLength, 0.0);
  EXPECT_EQ(whole.second.arcLength, path.length());
  EXPECT_EQ(whole.second.curveIndex, 1);
  EXPECT_TRUE(p == Point2D(a));
  EXPECT_TRUE(q == Point2D(c));
  const GeodesicPolygonShape overStart({G(1.9, 47.9), G(2.1, 47.9), G(2.1, 48.1), G(1.9, 48.1)});
  const auto start = path.projectShape(overStart, p, q);
  EXPECT_EQ(start.first.arcLength, 0.0);
  EXPECT_TRUE(p == Point2D(a));
  EXPECT_GT(start.second.arcLength, 0.0);
  EXPECT_LT(start.second.arcLength, first);
  // A strip beside the first member between 3 and 9 km.
  const GeodesicPolygonShape strip({s0, beside(a, b, 3000.0, 900.0), beside(a, b, 9000.0, 900.0),
                                    beside(a, b, 9000.0, 400.0)});
  const auto side = path.projectShape(strip, p, q);
  EXPECT_NEAR(side.first.arcLength, 3000.0, 1e-6);
  EXPECT_NEAR(side.second.arcLength, 9000.0, 1e-6);
}

TEST(MultiCurve, SegmentProjectedOnAGeodesicArcMember)
{
  // A segment, then a clockwise quarter circle of 3 km turning right at its end.
  const G a(2, 48), b(2.3, 48.1);
  const LineEllipsoidic2D ab = a.lineTo(b);
  const G centre = ab.moveTo(b).rotate(90.0).pointFromOrigin(3000.0);
  const ArcEllipsoidic2D turn(centre.lineTo(b), 3000.0, 90.0);
  const MultiCurve2D path({Curve2D(SegmentEllipsoidic2D(a, b)), Curve2D(turn)});
  const double first = a.distance(b);

  // Outside the circle within the arc's sector (sampled), and across it from the
  // straight member: the extremes are the feet of the segment's ends.
  const auto onCircle = [&](double azimuthFromStart, double distance) {
    return LineEllipsoidic2D(centre, turn.startAngle() + azimuthFromStart).pointFromOrigin(distance);
  };
  // Arc length along the path of a point's foot on the arc member.
  const auto alongTurn = [&](const G& x) {
    double t = 0.0;
    turn.nearestPoint(x, t);
    return first + turn.length() * t;
  };
  struct Row
  {
    const char* name;
    G from, to;
    double firstAt;
  };
  const G inSector = onCircle(20.0, 3500.0);
  const std::vector<Row> rows = {
    {"beside the arc", inSector, onCircle(70.0, 3400.0), alongTurn(inSector)},
    {"from the segment into the arc", beside(a, b, first - 1500.0, -200.0), onCircle(45.0, 3300.0), first - 1500.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Point2D p, q;
    const auto range = path.projectCurve(Curve2D(SegmentEllipsoidic2D(row.from, row.to)), p, q);
    EXPECT_NEAR(range.first.arcLength, row.firstAt, 1e-3);
    EXPECT_NEAR(range.second.arcLength, alongTurn(row.to), 1e-3);
    EXPECT_EQ(range.second.curveIndex, 1);
    EXPECT_TRUE(p == Point2D(row.from));
    EXPECT_TRUE(q == Point2D(row.to));
  }
}
