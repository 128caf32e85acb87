// Shape2D construction: validation, orientation, corner sets, repairs, the
// failure log and the handle's sharing.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include "BoundaryRepairs.h"
#include "Shape2DImpl.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

std::vector<XY> corners(const Shape2D& s)
{
  std::vector<XY> out;
  for (const Curve2D& c : s.getBoundary()) {
    const QRNReal2D p = c.startPoint().coord();
    out.emplace_back(p.x, p.y);
  }
  return out;
}

std::vector<XY> sorted(const TolerantPointSet& set)
{
  std::vector<XY> out;
  for (const Point2D& p : set)
    out.emplace_back(p.coord().x, p.coord().y);
  return out;
}

std::string readAll(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ShapeConstruction, PolygonsFromPoints)
{
  // A closing repeat is dropped; clockwise points come out counter-clockwise.
  const Shape2D ccw(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), true, true);
  ASSERT_TRUE(ccw.isValid());
  EXPECT_EQ(ccw.getBoundary().size(), 4u);
  EXPECT_TRUE(counterClockWiseOrientation(ccw.getBoundary()));
  const Shape2D cw(points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), true, true);
  EXPECT_TRUE(counterClockWiseOrientation(cw.getBoundary()));
  EXPECT_EQ(corners(cw), (std::vector<XY>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  const Shape2D kept(points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), false, true);
  EXPECT_FALSE(counterClockWiseOrientation(kept.getBoundary()));
  EXPECT_TRUE(ccw.isEuclidean());
  EXPECT_FALSE(ccw.isEllipsoidic());
  EXPECT_FALSE(ccw.isCircle());
  EXPECT_EQ(ccw.getBoundingBox().minCoord().coord().x, 0.0);
  EXPECT_EQ(ccw.getBoundingBox().maxCoord().coord().y, 1.0);
  EXPECT_EQ(ccw.specialPoints().size(), 8u);  // four corners and four midpoints

  // Two distinct points, or fewer.
  EXPECT_THROW(Shape2D(points({{0, 0}, {1, 0}, {0, 0}}), true, true), X::DegenerateGeometry);
  EXPECT_THROW(Shape2D(std::vector<Point2D>(), true, true), X::DegenerateGeometry);
}

TEST(ShapeConstruction, CurvesInAnyDirection)
{
  std::vector<Curve2D> square = sides(ShapeTestSupport::square(0, 0, 1));
  square[1] = square[1].inverse();
  const Shape2D s(square, true, false);
  const std::vector<Curve2D> boundary = s.getBoundary();
  EXPECT_TRUE(boundary[1].equals(square[1].inverse()));
  for (std::size_t i = 0; i < boundary.size(); ++i)
    EXPECT_TRUE(boundary[i].endPoint().equals(boundary[(i + 1) % boundary.size()].startPoint())) << i;

  // One full circle.
  const Curve2D circle(makeCircle(pt(5, 5), 2.0, true));
  const Shape2D disc({circle}, true, false);
  EXPECT_TRUE(disc.isCircle());
  EXPECT_DOUBLE_EQ(disc.implementation()->circleRadius, 2.0);
  EXPECT_TRUE(disc.implementation()->circleCentre.equals(pt(5, 5)));
  // One closed polyline is no circle.
  const Shape2D ring({Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {1, 1}, {0, 0}})))}, true, false);
  EXPECT_FALSE(ring.isCircle());
  EXPECT_EQ(ring.implementation()->circleRadius, -1.0);
}

TEST(ShapeConstruction, RepairsOfStraightSides)
{
  // A two-point polyline side and a straight segment locus side become segments
  // with repair, and stay as they are without.
  const SegLocus2D locus = makeSegLocus(pt(0, 0), pt(2, 0), 0.5, 0.5);
  const Curve2D l(locus);
  const Point2D a = l.startPoint(), b = l.endPoint();
  const Point2D far = pt(b.coord().x, b.coord().y + (b.coord().y > -0.25 ? 2 : -2));
  const Point2D far2 = pt(a.coord().x, far.coord().y);
  // The polyline side lies opposite the locus: their boxes stay apart.
  const std::vector<Curve2D> loop = {l, Curve2D(makeSegment(b, far)),
                                     Curve2D(makePolyLine(std::vector<Point2D>{far, far2})),
                                     Curve2D(makeSegment(far2, a))};
  const Shape2D repaired(loop, false, true);
  const Shape2D plain(loop, false, false);
  ASSERT_EQ(repaired.getBoundary().size(), 4u);
  EXPECT_TRUE(repaired.getBoundary()[0].isSegment());
  EXPECT_TRUE(repaired.getBoundary()[2].isSegment());
  EXPECT_TRUE(plain.getBoundary()[0].isSegLocus());
  EXPECT_TRUE(plain.getBoundary()[2].isPolyLine());
}

TEST(ShapeConstruction, BowTieIsLoggedAndRefused)
{
  char folderName[] = "/tmp/shape_log_XXXXXX";
  ASSERT_NE(mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  QRN::Lumeno::Log::init(folder);
  QRN::Lumeno::LogSettings settings;
  settings.setHtmlFormat(false);
  settings.setLogTemplate(L"");
  settings.setLevel(QRN::Lumeno::Log::LEVEL_DEBUG);
  QRN::Lumeno::LogSettings::setSettings(settings);
  QRN::Lumeno::Log::getInstance();

  Shape2D handle(points(square(10, 10, 1)), true, true);
  const Shape2DImpl* before = handle.implementation();
  try {
    handle = Shape2D(points({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true, true);
    FAIL() << "a bow tie was accepted";
  } catch (const X::InvalidGeometry& e) {
    EXPECT_EQ(e.getMessageW(), L"Invalid geometric object");
  }
  // The failed construction left the handle as it was.
  EXPECT_EQ(handle.implementation(), before);
  const std::string sep = QRN::Lumeno::Log::newLine;
  const std::string log = readAll(folder + "/Lumenolog.txt");
  EXPECT_EQ(log, "DEBUG - Shape2D creation failed with the following boundary:"
                 "seg\t0\t0\t1\t1\n" + sep + "seg\t1\t1\t1\t0\n" + sep + "seg\t1\t0\t0\t1\n" + sep +
                   "seg\t0\t1\t0\t0\n" + sep + "\n");
  std::filesystem::remove_all(folder);
}

TEST(ShapeConstruction, CopiesShareTheRecord)
{
  const Shape2D a(points(square(0, 0, 1)), true, true);
  const Shape2D b = a;
  EXPECT_EQ(a.implementation(), b.implementation());
  Shape2D c;
  EXPECT_FALSE(c.isValid());
  EXPECT_TRUE(c.isEmpty());
  c = a;
  EXPECT_EQ(c.implementation(), a.implementation());
  EXPECT_THROW(Shape2D().getBoundary(), X::InvalidGeometry);
  EXPECT_TRUE(Shape2D().specialPoints().empty());
  EXPECT_THROW(Shape2D().contains(pt(0, 0)), X::InvalidGeometry);
  EXPECT_THROW(Shape2D().translate(makeLine(pt(0, 0), pt(1, 0)), 1.0), X::InvalidGeometry);
}

TEST(ShapeConstruction, ShapeListViewsWithoutOwning)
{
  const std::vector<Shape2D> shapes = {Shape2D(points(square(0, 0, 1)), true, true),
                                       Shape2D(points(square(2, 0, 1)), true, true)};
  const IShape2DList list(shapes);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.empty());
  EXPECT_EQ(&list[1], &shapes[1]);
  try {
    list.at(2);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
  }
  const IShape2DList one(shapes[0]);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(&one.at(0), &shapes[0]);
  try {
    one.at(1);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector subscript");
  }
  // A temporary would leave the view dangling.
  static_assert(!std::is_constructible<IShape2DList, std::vector<Shape2D>&&>::value, "");
  static_assert(!std::is_constructible<IShape2DList, Shape2D&&>::value, "");
}

TEST(ShapeConstruction, ValidationTable)
{
  struct Case
  {
    const char* name;
    std::vector<Curve2D> curves;
    bool check;
    bool valid;
  };
  std::vector<Curve2D> reversedSecond = sides(square(0, 0, 1));
  reversedSecond[1] = reversedSecond[1].inverse();
  const std::vector<Case> cases = {
    {"square", sides(square(0, 0, 1)), true, true},
    {"second side reversed", reversedSecond, true, true},
    {"open chain", {seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1)}, true, false},
    {"gap", {seg(0, 0, 1, 0), seg(1.5, 0, 1, 1), seg(1, 1, 0, 0)}, true, false},
    {"empty", {}, true, false},
    {"figure eight checked", sides({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true, false},
    {"figure eight unchecked", sides({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), false, true},
  };
  for (const Case& c : cases) {
    std::vector<Curve2D> curves = c.curves;
    EXPECT_EQ(Shape2D::checkBoundary(curves, c.check), c.valid) << c.name;
  }
  std::vector<Curve2D> curves = reversedSecond;
  ASSERT_TRUE(Shape2D::checkBoundary(curves, true));
  EXPECT_TRUE(curves[1].startPoint().equals(pt(1, 0)));
}

TEST(ShapeConstruction, CornerSets)
{
  TolerantPointSet concave, convex;
  classifyBoundaryVertices(sides(square(0, 0, 1)), concave, convex);
  EXPECT_EQ(sorted(convex), (std::vector<XY>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_TRUE(concave.empty());
  classifyBoundaryVertices(sides({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), concave, convex);
  EXPECT_EQ(sorted(concave), (std::vector<XY>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_TRUE(convex.empty());
  // An L: five left turns, one right turn.
  classifyBoundaryVertices(sides({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), concave, convex);
  EXPECT_EQ(convex.size(), 5u);
  EXPECT_EQ(sorted(concave), (std::vector<XY>{{1, 1}}));
  // A straight joint is in neither set.
  classifyBoundaryVertices(sides({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}), concave, convex);
  EXPECT_EQ(convex.size(), 4u);
  EXPECT_EQ(convex.count(pt(1, 0)), 0u);
  // One closed polyline: its own vertices and its closing vertex.
  classifyBoundaryVertices({Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})))}, concave, convex);
  EXPECT_EQ(sorted(convex), (std::vector<XY>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  // A joint that doubles back along the same line for good is a cusp.
  try {
    classifyBoundaryVertices({seg(0, 0, 1, 0), seg(1, 0, 0, 0)}, concave, convex);
    FAIL();
  } catch (const X::InvalidGeometry& e) {
    EXPECT_EQ(e.getMessageW(), L"Error computing convex vertices for Shape2D");
  }
  // The set's order treats points within the tolerance as one.
  TolerantPointSet set;
  set.insert(pt(1, 1));
  set.insert(pt(1 + 1e-9, 1));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.count(pt(1, 1 - 1e-9)), 1u);
}


TEST(ShapeConstruction, JointChecksRefuseWhatTheCornerSetsRefuse)
{
  // A shape turns only the joints that may fold back and classifies its corners
  // when first asked: the joint check must refuse just what the classification
  // refuses, joints of arcs too, or a refused loop would become a shape.
  const Curve2D bow(makeArc(pt(0, 0), pt(1, 0.5), pt(2, 0)));
  const struct
  {
    const char* name;
    std::vector<Curve2D> loop;
    bool refused;
  } rows[] = {
    {"arc and its way back", {bow, bow.inverse()}, true},
    {"segment and its way back", {seg(0, 0, 1, 0), seg(1, 0, 0, 0)}, true},
    {"arc on its chord", {bow, seg(2, 0, 0, 0)}, false},
    {"arc between segments", {seg(0, -1, 0, 0), bow, seg(2, 0, 2, -1), seg(2, -1, 0, -1)}, false},
    {"polyline and arc", {Curve2D(makePolyLine(points({{2, 0}, {2, -1}, {0, -1}, {0, 0}}))), bow}, false},
  };
  const auto outcome = [](const std::function<void()>& f) -> std::string {
    try {
      f();
      return "passes";
    } catch (const X::InvalidGeometry& e) {
      return std::string("throws ") + e.what();
    }
  };
  for (const auto& row : rows) {
    TolerantPointSet concave, convex;
    const std::string expected = outcome([&] { classifyBoundaryVertices(row.loop, concave, convex); });
    EXPECT_EQ(expected != "passes", row.refused) << row.name;
    EXPECT_EQ(outcome([&] { details::checkPlaneJoints(row.loop); }), expected) << row.name;
  }
}
TEST(ShapeConstruction, Orientation)
{
  const std::vector<Curve2D> ccw = sides(square(0, 0, 1));
  EXPECT_TRUE(counterClockWiseOrientation(ccw));
  std::vector<Curve2D> cw;
  for (auto it = ccw.rbegin(); it != ccw.rend(); ++it)
    cw.push_back(it->inverse());
  EXPECT_FALSE(counterClockWiseOrientation(cw));
  EXPECT_TRUE(counterClockWiseOrientation(sides({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})));
  EXPECT_THROW(counterClockWiseOrientation({}), X::InvalidGeometry);

  // A loop whose first curve is an arc; on a full circle the ray from its middle
  // crosses that same curve again, and that crossing counts.
  struct Case
  {
    const char* name;
    std::vector<Curve2D> loop;
    bool ccw;
  };
  const Curve2D dome(makeArc(pt(2, 0), pt(1, 1), pt(0, 0)));
  const std::vector<Case> cases = {
    {"counter-clockwise circle", {Curve2D(makeCircle(pt(2, 1), 1.0, false))}, true},
    {"clockwise circle", {Curve2D(makeCircle(pt(2, 1), 1.0, true))}, false},
    {"dome first", {dome, seg(0, 0, 2, 0)}, true},
    {"dome first, clockwise", {dome.inverse(), seg(2, 0, 0, 0)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(counterClockWiseOrientation(c.loop), c.ccw) << c.name;
  // Oriented, the clockwise circle turns round and answers its disc.
  const Shape2D disc({Curve2D(makeCircle(pt(2, 1), 1.0, true))}, true, false);
  EXPECT_TRUE(counterClockWiseOrientation(disc.getBoundary()));
  EXPECT_TRUE(disc.contains(pt(2, 1)));
  EXPECT_FALSE(disc.contains(pt(4, 1)));
}

TEST(ShapeConstruction, StraightRunRepair)
{
  // A self-crossing polyline of four segments splits at its crossing.
  std::vector<Curve2D> crossing = {Curve2D(makePolyLine(points({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}})))};
  details::repairStraightRuns(crossing, 5);
  EXPECT_GE(crossing.size(), 2u);
  // A run of five or more segments is merged first, then split.
  std::vector<Curve2D> run = sides({{0, 0}, {2, 2}, {3, 2}, {2, 0}, {0, 2}, {-1, 1}});
  details::repairStraightRuns(run, 5);
  EXPECT_GE(run.size(), 2u);
  EXPECT_TRUE(run[0].isPolyLine());
  // A clean square is left as it is.
  std::vector<Curve2D> square = sides(ShapeTestSupport::square(0, 0, 1));
  details::repairStraightRuns(square, 5);
  EXPECT_EQ(square.size(), 4u);
  EXPECT_TRUE(square[0].isSegment());
  EXPECT_EQ(details::straightSegmentCount(seg(0, 0, 1, 0)), 1);
  EXPECT_EQ(details::straightSegmentCount(Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {1, 1}})))), 2);
  EXPECT_EQ(details::straightSegmentCount(Curve2D(makeCircle(pt(0, 0), 1.0, true))), 0);
}

TEST(ShapeConstruction, MixedStraightRunMergedAsFromItsSideHandles)
{
  // A run of plane segments and polylines is merged from their sides as they
  // are; the merge from the sides' handles through the factory, then split
  // where it crosses itself, is the reference, piece for piece and bit for bit.
  const auto poly = [](const std::vector<std::pair<double, double>>& p) { return Curve2D(makePolyLine(points(p))); };
  struct Row
  {
    const char* name;
    std::vector<Curve2D> run;
  };
  const std::vector<Row> rows = {
    {"segments round a polyline", {seg(0, 0, 4, 0), poly({{4, 0}, {4.5, 1}, {4.7, 2}, {4.8, 3}}), seg(4.8, 3, 0, 3),
                                   seg(0, 3, 0, 0)}},
    {"polylines only", {poly({{0, 0}, {1, 0.1}, {2, 0.3}, {3, 0.2}}), poly({{3, 0.2}, {3, 2}, {0.5, 2.5}, {0, 0}})}},
    {"a polyline crossing itself", {seg(0, 0, 5, 0), poly({{5, 0}, {5, 3}, {4, 1}, {6, 1}, {5.5, 4}}),
                                    seg(5.5, 4, 0, 4), seg(0, 4, 0, 0)}},
    {"sides off the last vertex by a tolerance", {seg(0, 0, 3, 0), poly({{3 + 4e-7, 0}, {3, 2}, {1.5, 2.5}}),
                                                 seg(1.5, 2.5, 0, 2), seg(0, 2, 0, 0)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Segment2D> handles;
    for (const Curve2D& c : row.run) {
      if (c.isSegment()) {
        handles.push_back(c.toSegment());
      } else {
        const std::vector<Segment2D> own = c.toPolyLine().getSegments();
        handles.insert(handles.end(), own.begin(), own.end());
      }
    }
    std::vector<Curve2D> expected;
    for (const PolyLine2D& piece : makePolyLine(handles, true).selfSplit())
      expected.emplace_back(piece);
    std::vector<Curve2D> got = row.run;
    details::repairStraightRuns(got, 5);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_TRUE(got[i].isPolyLine()) << i;
      const std::vector<Point2D> a = got[i].toPolyLine().getPoints(), b = expected[i].toPolyLine().getPoints();
      ASSERT_EQ(a.size(), b.size()) << i;
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].coord(0), b[k].coord(0)) << i << " " << k;
        EXPECT_EQ(a[k].coord(1), b[k].coord(1)) << i << " " << k;
      }
      EXPECT_EQ(got[i].length(), expected[i].length()) << i;
      // The sides' boxes and running lengths too: the box of the whole, a point
      // along it.
      const auto same = [&](const Point2D& p, const Point2D& q, const char* what) {
        EXPECT_EQ(p.coord(0), q.coord(0)) << what << " " << i;
        EXPECT_EQ(p.coord(1), q.coord(1)) << what << " " << i;
      };
      same(got[i].getBoundingBox().minCoord(), expected[i].getBoundingBox().minCoord(), "box minimum");
      same(got[i].getBoundingBox().maxCoord(), expected[i].getBoundingBox().maxCoord(), "box maximum");
      same(got[i].evaluateAt(0.37), expected[i].evaluateAt(0.37), "point at 0.37");
    }
  }
}

TEST(ShapeConstruction, MergedRingMatchesThePolylineOfItsPoints)
{
  // A repaired ring of points becomes one polyline whose lengths come from its
  // sides: the same lengths, positions and box, bit for bit, as the polyline
  // made from the vertices.
  std::vector<XY> ccw;
  for (int i = 0; i < 40; ++i) {
    const double a = 2.0 * M_PI * i / 40;
    const double r = 10.0 + 0.7 * std::sin(7.0 * a);
    ccw.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  std::vector<XY> cw = {ccw.front()};
  cw.insert(cw.end(), ccw.rbegin(), ccw.rend() - 1);
  // Turned round, the clockwise list runs from its first point as the
  // counter-clockwise one does.
  for (const std::vector<XY>& input : {ccw, cw}) {
    const Shape2D shape(points(input), true, true);
    const std::vector<Curve2D> boundary = shape.getBoundary();
    ASSERT_EQ(boundary.size(), 1u);
    ASSERT_TRUE(boundary[0].isPolyLine());
    std::vector<XY> order = ccw;
    order.push_back(order.front());
    const Curve2D reference(makePolyLine(points(order)));
    EXPECT_EQ(boundary[0].length(), reference.length());
    for (const double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      EXPECT_EQ(boundary[0].evaluateAt(t).coord().x, reference.evaluateAt(t).coord().x) << t;
      EXPECT_EQ(boundary[0].evaluateAt(t).coord().y, reference.evaluateAt(t).coord().y) << t;
    }
    EXPECT_EQ(boundary[0].getBoundingBox().minCoord().coord().x, reference.getBoundingBox().minCoord().coord().x);
    EXPECT_EQ(boundary[0].getBoundingBox().maxCoord().coord().y, reference.getBoundingBox().maxCoord().coord().y);
  }

  // A polyline of segments: joined sides keep their own lengths; a trusted
  // side that does not join is measured from the last vertex.
  const std::vector<PointEuclidean2D> v = {{0, 0}, {3, 1}, {3.5, 4}, {-1, 2.25}};
  std::vector<SegmentEuclidean2D> joined;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    joined.emplace_back(v[i], v[i + 1]);
  const PolyLineEuclidean2D ofPoints(v), ofSegments(joined, false);
  EXPECT_EQ(ofSegments.length(), ofPoints.length());
  EXPECT_EQ(ofSegments.evaluateAt(0.6).x(), ofPoints.evaluateAt(0.6).x());
  const PolyLineEuclidean2D loose({SegmentEuclidean2D({0, 0}, {1, 0}), SegmentEuclidean2D({1, 0.5}, {2, 0})}, true);
  EXPECT_EQ(loose.length(), 2.0);
  EXPECT_EQ(loose.getBoundingBox().m_max.y, 0.0);
}

TEST(ShapeConstruction, RingOfPointsMatchesItsSidesWhateverTheirKind)
{
  // A ring of points against the shape of its sides made one by one in order
  // (plane segments as such, other sides through makeSegment, which refuses
  // mixed kinds): the first refusal, or the same corners.
  const Point2D g(PointEllipsoidic2D(2.0, 45.0));
  const auto outcome = [](const std::function<Shape2D()>& make) {
    try {
      std::ostringstream out;
      for (const XY& c : corners(make()))
        out << c.first << ' ' << c.second << ';';
      return out.str();
    } catch (const std::exception& e) {
      return std::string("throws ") + e.what();
    }
  };
  const struct
  {
    const char* name;
    std::vector<Point2D> ring;
  } cases[] = {
    {"plane", {pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1)}},
    {"geodetic first", {g, pt(1, 0), pt(1, 1), pt(0, 1)}},
    {"geodetic inside", {pt(0, 0), pt(1, 0), g, pt(0, 1)}},
    {"geodetic last", {pt(0, 0), pt(1, 0), pt(1, 1), g}},
    {"equal points before a geodetic one", {pt(0, 0), pt(1, 0), pt(1, 0), pt(1, 1), g}},
    {"equal points next to a geodetic one", {pt(0, 0), pt(1, 0), pt(1, 0), g, pt(0, 1)}},
    {"equal points after a geodetic one", {pt(0, 0), g, pt(1, 1), pt(1, 1), pt(0, 1)}},
    {"equal plane points", {pt(0, 0), pt(1, 0), pt(1, 0), pt(1, 1), pt(0, 1)}},
  };
  for (const auto& c : cases)
    for (const bool repair : {false, true}) {
      const std::string ours = outcome([&] { return Shape2D(c.ring, true, repair); });
      const std::string reference = outcome([&] {
        // The closing repeat is looked for first (mixed kinds refused there).
        static_cast<void>(c.ring.front().equals(c.ring.back()));
        std::vector<Curve2D> sides;
        for (std::size_t i = 0; i < c.ring.size(); ++i) {
          const Point2D& a = c.ring[i];
          const Point2D& b = c.ring[(i + 1) % c.ring.size()];
          if (a.isEuclidean() && b.isEuclidean())
            sides.emplace_back(SegmentEuclidean2D(a.toEuclidean(), b.toEuclidean()));
          else
            sides.emplace_back(makeSegment(a, b));
        }
        return Shape2D(sides, true, repair);
      });
      EXPECT_EQ(ours, reference) << c.name << (repair ? ", repaired" : "");
    }
}

TEST(ShapeConstruction, PolygonVertexReduction)
{
  const auto segments = [](const std::vector<XY>& c) {
    std::vector<Segment2D> out;
    for (const Curve2D& s : sides(c))
      out.push_back(s.toSegment());
    return out;
  };
  const auto starts = [](const std::vector<Segment2D>& s) {
    std::vector<XY> out;
    for (const Segment2D& x : s)
      out.emplace_back(Curve2D(x).startPoint().coord().x, Curve2D(x).startPoint().coord().y);
    return out;
  };
  // The square with its side midpoints: the straight joints go, lowest first.
  std::vector<Segment2D> eight = segments({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}});
  details::reducePolygonVertices(eight, 4);
  EXPECT_EQ(starts(eight), (std::vector<XY>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  // A regular hexagon down to a triangle.
  std::vector<XY> hex;
  for (int i = 0; i < 6; ++i)
    hex.emplace_back(std::cos(i * M_PI / 3.0), std::sin(i * M_PI / 3.0));
  std::vector<Segment2D> six = segments(hex);
  details::reducePolygonVertices(six, 3);
  ASSERT_EQ(six.size(), 3u);
  // The corners' rounding decides among the equal joints: every other corner stays.
  for (const Segment2D& side : six)
    EXPECT_NEAR(Curve2D(side).length(), std::sqrt(3.0), 1e-12);
  // The cheapest joint is the closing one: the chain then starts with the old second side.
  std::vector<Segment2D> closing = segments({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  details::reducePolygonVertices(closing, 4);
  EXPECT_EQ(starts(closing), (std::vector<XY>{{2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  // Nothing below three, nothing when already small enough.
  std::vector<Segment2D> small = segments(square(0, 0, 1));
  details::reducePolygonVertices(small, 2);
  EXPECT_EQ(small.size(), 4u);
}
