// Paths of curves: planar paths of segments and arcs checked by exact geometry,
// paths on the ellipsoid checked against GeodSolve.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MultiCurve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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

// The size assertion guards the indexing of expected. A failed ASSERT returns only from this
// helper, so the calling test carries on with its next check.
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
  // The parameter is a fraction of the whole length, not of a member. With length 2, t = 0.75 is
  // 1.5 along the path, so 0.5 into the second segment, at (1, 0.5).
  for (const Row& r : {Row{0, 0, 0}, Row{0.25, 0.5, 0}, Row{0.5, 1, 0}, Row{0.75, 1, 0.5}, Row{1, 1, 1}}) {
    const Point2D p = path.evaluateAt(r.t);
    EXPECT_NEAR(px(p), r.x, 1e-12) << r.t;
    EXPECT_NEAR(py(p), r.y, 1e-12) << r.t;
  }
  EXPECT_NEAR(path.parameterAt(Point2D(P(1, 0.5))), 0.75, 1e-12);
  // A point off the path gets the parameter of its nearest point: (0.3, -4) drops to (0.3, 0), and
  // 0.3 of length 2 is 0.15.
  EXPECT_NEAR(path.parameterAt(Point2D(P(0.3, -4))), 0.15, 1e-12);
  // Overshoots within 1e-5 of the length drift past the end.
  const Point2D past = path.evaluateAt(1.000001);
  // The parameter stands for 2.000002 of length. Taking off the first member's 1 leaves 1.000002
  // on the second, so y passes 1 instead of being clamped.
  EXPECT_NEAR(py(past), 1.000002, 1e-12);
  // On length 2 this is 8e-6 before the start, still inside the margin. The values in the next
  // loop miss by 0.02 and must throw.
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
  // Each member has to start where the one before it ends; a gap of 0.1 is enough to refuse the
  // whole path.
  EXPECT_THROW(MultiCurve2D({seg(0, 0, 1, 0), seg(1, 0.1, 1, 1)}), X::InvalidGeometry);
  const MultiCurve2D empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.length(), 0.0);
  EXPECT_TRUE(MultiCurve2D(std::vector<Curve2D>()).isEmpty());
  EXPECT_THROW(empty.startPoint(), X::InvalidGeometry);
  EXPECT_THROW(empty.endPoint(), X::InvalidGeometry);
  EXPECT_THROW(empty.parameterAt(Point2D(P(0, 0))), X::InvalidGeometry);
  // An empty path throws even with no points to cut at, whereas a filled path given no points
  // comes back as one piece. Length and inverse still answer for an empty path.
  EXPECT_THROW(empty.split(std::vector<Point2D>()), X::InvalidGeometry);
  EXPECT_THROW(empty.evaluateAt(0.5), X::InvalidGeometry);
  EXPECT_TRUE(empty.inverse().isEmpty());

  // Copies and swaps keep members, lengths and the box index.
  MultiCurve2D a = uPath();
  MultiCurve2D b({seg(5, 5, 6, 5)});
  // After the swap a holds the single segment and b the three-member path. The parameter checks
  // below would expose lengths or boxes left with the wrong owner: (3, 1) is nearest to (2, 1),
  // which is 3 of b's 6.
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
    // The exception names every tied member, here all three, so a caller can see which curves
    // compete.
    EXPECT_EQ(e.m_indices, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(e.getMessage(), "");
  }
  // The junction (2,0) found through both members is one point.
  EXPECT_NEAR(path.parameterAt(Point2D(P(3, -1))), 2.0 / 6.0, 1e-12);
  // Moving up to y = 1.2 breaks the tie: the top member is 0.8 away, the others 1 and 1.2. The hit
  // (1, 2) lies 5 along the path.
  EXPECT_NEAR(path.parameterAt(Point2D(P(1, 1.2))), 5.0 / 6.0, 1e-12);

  // Every point of an arc is nearest to its centre.
  const ArcEuclidean2D arc(P(0, 0), P(0, 1), P(0, -1), true);
  const MultiCurve2D withArc({seg(-3, 1, 0, 1), Curve2D(arc)});
  try {
    withArc.parameterAt(Point2D(P(0, 0)));
    ADD_FAILURE() << "no ambiguity at the centre";
  } catch (const X::MultiCurveNearestPointException& e) {
    // The segment ends at (0, 1), also at distance 1 from the centre, so the check asks only that
    // the arc is among the indices and leaves the rest of the set open.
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
  // This is an eighth of a turn into the arc. Starting at -90 degrees about (1, 1), it reaches -45
  // degrees, hence the offsets of sqrt(0.5).
  const Point2D mid = path.evaluateAt((1.0 + M_PI / 4.0) / total);
  EXPECT_NEAR(px(mid), 1.0 + std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(py(mid), 1.0 - std::sqrt(0.5), 1e-9);
  // From the centre (1, 1), the point (3, -1) lies in the -45 degree direction, so its nearest
  // point on the arc is mid again.
  EXPECT_NEAR(path.parameterAt(Point2D(P(3, 1 - 2))), (1.0 + M_PI / 4.0) / total, 1e-9);
  const MultiCurve2D back = path.inverse();
  EXPECT_TRUE(back.startPoint() == Point2D(P(2, 1)));
  EXPECT_TRUE(back.endPoint() == Point2D(P(0, 0)));
  // Reversal maps t to 1 - t. The parameters cover both members, so the arc's direction is tested
  // as well as the segment's.
  for (const double t : {0.1, 0.5, 0.9}) {
    const Point2D a = path.evaluateAt(t);
    const Point2D b = back.evaluateAt(1.0 - t);
    EXPECT_NEAR(a.distance(b), 0.0, 1e-9) << t;
  }
  // The cut falls inside the arc, so the first piece keeps the whole segment plus half the arc and
  // the second keeps the other half.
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
  // Expected lengths are the differences between cut positions along the 6 units. In the last row
  // the cuts lie at 0.5 and 4.5, which gives 0.5, 4 and 1.5.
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
  // This point has a single nearest member, 0.5 away, so the refusal comes from being off the path
  // and not from a tie.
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
  // The arguments after the point are its distance from the path, its arc length along it and the
  // index of its member; subCurve takes these records without a new search.
  const MultiCurveNearestPoint onFirst(Point2D(P(0.5, 0)), 0, 0.5, 0);
  const MultiCurveNearestPoint onLast(Point2D(P(1.5, 2)), 0, 4.5, 2);
  // A start that lies after the end yields an empty path, not a reversed piece.
  EXPECT_TRUE(path.subCurve(onLast, onFirst).isEmpty());
  const MultiCurve2D across = path.subCurve(onFirst, onLast);
  // The two outer members are trimmed to 1.5 and 0.5 and the middle one stays whole, which makes
  // the 4 below.
  ASSERT_EQ(across.getCurves().size(), 3u);
  EXPECT_NEAR(across.length(), 4.0, 1e-12);
  EXPECT_TRUE(across.startPoint() == onFirst.point);
  EXPECT_TRUE(across.endPoint() == onLast.point);

  EXPECT_NEAR(path.subCurve(0.1, 0.2).length(), 0.6, 1e-9);
  EXPECT_NEAR(path.subCurve(0.1, 0.9).length(), 4.8, 1e-9);
  EXPECT_NEAR(path.subCurve(Point2D(P(2, 1)), Point2D(P(1, 2))).length(), 2.0, 1e-12);
  // A cut at a member's end keeps only the members that run on.
  EXPECT_NEAR(path.subCurve(Point2D(P(2, 0)), Point2D(P(2, 2))).length(), 2.0, 1e-12);
  // The two refusals differ in kind: (1, 1) is equally near to several members, while (1, 0.5) has
  // one nearest member but does not lie on it.
  EXPECT_THROW(path.subCurve(Point2D(P(1, 1)), Point2D(P(2, 2))), X::MultiCurveNearestPointException);
  EXPECT_THROW(path.subCurve(Point2D(P(1, 0.5)), Point2D(P(2, 2))), X::InvalidGeometry);
  // Valid member indices here are 0 to 2, so index 3 is out of range even though the point and arc
  // length match the path's end.
  EXPECT_THROW(path.subCurve(MultiCurveNearestPoint(Point2D(P(0, 0)), 0, 0, 0),
                             MultiCurveNearestPoint(Point2D(P(0, 2)), 0, 6, 3)),
               std::out_of_range);
}

TEST(MultiCurve, BufferRadiusBelowTolerance)
{
  // The value 1e-9 is above zero yet still refused, so the limit is a small tolerance and not zero
  // itself.
  for (const double r : {0.0, -1.0, 1e-9}) {
    try {
      uPath().bufferize(r);
      ADD_FAILURE() << r;
    } catch (const X::DegenerateGeometry& e) {
      EXPECT_EQ(e.getMessage(), "MultiCurve2D::bufferize: buffer_radius must be positive");
    }
  }
  // With an acceptable radius an empty path fails with a standard out_of_range, unlike the
  // InvalidGeometry of the other queries on empty paths.
  EXPECT_THROW(MultiCurve2D().bufferize(1.0), std::out_of_range);
}

namespace {

// Fifteen significant digits leave 13 decimals on a two-digit degree value, about 1e-8 m on the
// ground and well below the 1e-6 tolerances used with the tool.
std::string geoNumber(double x)
{
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

// Geodesic distance between pairs, by GeodSolve -i.
std::vector<double> toolDistances(const std::vector<std::pair<G, G>>& pairs)
{
  // GeodSolve reads latitude before longitude, so y is written ahead of x. One line per pair keeps
  // the results in the order of the pairs.
  std::string input;
  for (const auto& pq : pairs)
    input += geoNumber(pq.first.coord().y) + " " + geoNumber(pq.first.coord().x) + " " +
             geoNumber(pq.second.coord().y) + " " + geoNumber(pq.second.coord().x) + "\n";
  std::vector<double> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    std::istringstream in(line);
    // The distance comes third, so both azimuths must be read to reach it. A line that does not
    // parse leaves 0, which the callers' comparisons would then reject.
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
  // Only the two geodesic legs come from the tool; the arc's share is the library's own length.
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
    // The same test is repeated in the checking loop and has to agree with this one. Each
    // parameter adds two pairs, start to point and point to end, read back as d[2k] and d[2k + 1].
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
  // The remaining arc is 0.001 of the total and the straight distance cannot exceed it, so the
  // bound leaves a factor of two.
  EXPECT_LT(onArc.distance(Point2D(arc.endPoint())), 0.002 * total);

  expectLengths(path.split(std::vector<Point2D>{Point2D(b)}), {legs[0], legs[1] + arc.length()});
  EXPECT_NEAR(path.subCurve(0.2, 0.7).length(), 0.5 * total, 1e-5);
  EXPECT_NEAR(path.inverse().length(), total, 1e-6);
  EXPECT_TRUE(path.inverse().endPoint() == Point2D(a));
}

TEST(MultiCurve, EllipsoidicArcsRunInTheirDirection)
{
  // Swapping the outer points while keeping the middle one gives the same arc run both ways.
  const G north(3.5, 49.5), east(3.6, 49.45), south(3.5, 49.4);
  for (const ArcEllipsoidic2D& arc : {ArcEllipsoidic2D(north, east, south), ArcEllipsoidic2D(south, east, north)}) {
    SCOPED_TRACE(arc.clockWise() ? "clockwise" : "counter-clockwise");
    const MultiCurve2D path({Curve2D(arc)});
    for (const double t : {0.1, 0.5, 0.9}) {
      const Point2D p = path.evaluateAt(t);
      // A path that ignored the direction would give 1 - t, which 0.1 and 0.9 reveal but 0.5
      // cannot. The arc's own parameter is compared only to 1e-3, the path's round trip to 1e-9.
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
  // The members tie at arc lengths 1, 3 and 5; the pair keeps the outer two and drops the middle
  // one.
  EXPECT_NEAR(middle.first.arcLength, 1.0, 1e-12);
  EXPECT_NEAR(middle.second.arcLength, 5.0, 1e-12);

  const MultiCurve2D line({seg(0, 0, 4, 0), seg(4, 0, 10, 0)});
  Point2D p, q;
  const auto none = line.projectCurve(std::vector<Curve2D>(), p, q);
  // With no curves the out-point stays as constructed, and the arc lengths keep the starting
  // values of a minimum and maximum search, so first lies above second.
  EXPECT_FALSE(p.isValid());
  EXPECT_EQ(none.first.arcLength, std::numeric_limits<double>::max());
  EXPECT_EQ(none.second.arcLength, -std::numeric_limits<double>::max());

  // A curve crossing into the arc's sector is sampled and refined: compare with
  // the projections of 2000 of its points onto the half circle.
  const ArcEuclidean2D bent(P(-0.5, -0.5), P(0.3, -0.1), P(0.5, 0.5));
  const auto across = round.projectCurve(Curve2D(bent), p, q);
  // Both starting values lie outside the arc's range of 0 to pi, so the first sample replaces
  // them.
  double lowest = 10.0, highest = -10.0;
  for (int k = 0; k <= 2000; ++k) {
    const P x = bent.evaluateAt(k / 2000.0);
    // On the unit half circle starting at (-1, 0), arc length is pi minus the polar angle: (0.5,
    // 0.5) gives 3 pi / 4. Points below the axis fall to the nearer end, 0 or pi.
    const double s = x.y() >= 0 ? M_PI - std::atan2(x.y(), x.x()) : (x.x() < 0 ? 0.0 : M_PI);
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  EXPECT_NEAR(across.first.arcLength, lowest, 1e-3);
  // The curve's end points project to 0 and 3 pi / 4 only. The maximum, pi, comes from its
  // interior, around (0.3, -0.1), so projecting the ends alone would miss it.
  EXPECT_NEAR(across.second.arcLength, highest, 1e-3);
  // The out-point lies on the curve being projected, not on the path it is projected onto.
  EXPECT_TRUE(bent.contains(q.toEuclidean()));
  EXPECT_THROW(MultiCurve2D().projectPoint(Point2D(P(0, 0))), X::InvalidGeometry);
  EXPECT_THROW(MultiCurve2D().projectCurve(seg(0, 0, 1, 0), p, q), X::InvalidGeometry);
}
