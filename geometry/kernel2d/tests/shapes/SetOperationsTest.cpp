// The n-ary set operations on regions with holes against Boost.Geometry and
// GEOS (through OGR), and the labels of the boundary arrangement they rest on.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"
#include "RegionTestSupport.h"

#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace RegionTestSupport;
namespace SK = QRN::ShapeKernel;

namespace {

std::unique_ptr<OGRGeometry> ogr(const BgPolygon& p)
{
  std::ostringstream wkt;
  wkt << bg::wkt(p);
  OGRGeometry* g = nullptr;
  const std::string text = wkt.str();
  OGRGeometryFactory::createFromWkt(text.c_str(), nullptr, &g);
  return std::unique_ptr<OGRGeometry>(g);
}

double ogrArea(const OGRGeometry* g)
{
  const OGRwkbGeometryType t = wkbFlatten(g->getGeometryType());
  if (t == wkbPolygon || t == wkbMultiPolygon || t == wkbGeometryCollection)
    return dynamic_cast<const OGRSurface*>(g) ? dynamic_cast<const OGRSurface*>(g)->get_Area()
                                               : dynamic_cast<const OGRGeometryCollection*>(g)->get_Area();
  return 0.0;
}

struct Case
{
  std::string name;
  Region a, b;
};

std::vector<Case> cases()
{
  const Region framed{square(0, 0, 10), {square(4, 4, 2)}};
  const Region twoHoles{square(0, 0, 10), {square(1, 1, 2), square(6, 6, 2)}};
  return {
    {"holed square and a square over its hole", framed, {square(3, 3, 4), {}}},
    {"holed square and a square crossing its edge", framed, {square(8, 2, 4), {}}},
    {"two holed squares overlapping", framed, {square(5, 5, 10), {square(11, 11, 2)}}},
    {"two holes and a bar across one", twoHoles, {{{0.5, 1.5}, {3.5, 1.5}, {3.5, 2.5}, {0.5, 2.5}}, {}}},
    {"disjoint", framed, {square(20, 0, 3), {}}},
    {"square inside a hole", framed, {square(4.5, 4.5, 1), {}}},
  };
}

// Area, component count and hole count of the kernel's result beside Boost.Geometry's.
void expectSame(const MultiShape2D& got, const BgMulti& want, double geosArea, const std::string& what)
{
  EXPECT_NEAR(area(got), bg::area(want), 1e-6) << what;
  EXPECT_NEAR(bg::area(want), geosArea, 1e-9) << what;
  EXPECT_EQ(got.getComponents().size(), want.size()) << what;
  EXPECT_EQ(holeCount(got), holeCount(want)) << what;
  for (double x = -0.75; x < 16; x += 1.5)
    for (double y = -0.75; y < 16; y += 1.5)
      EXPECT_EQ(got.contains(pt(x, y)), bg::covered_by(BgPoint(x, y), want)) << what << " at " << x << ", " << y;
}

}  // namespace

TEST(SetOperations, RegionsWithHolesAgainstBoostGeometryAndGeos)
{
  for (const Case& c : cases()) {
    const ComplexShape2D a = c.a.kernel(), b = c.b.kernel();
    const BgPolygon ra = c.a.reference(), rb = c.b.reference();
    const std::unique_ptr<OGRGeometry> ga = ogr(ra), gb = ogr(rb);
    BgMulti u, i, d;
    bg::union_(ra, rb, u);
    bg::intersection(ra, rb, i);
    bg::difference(ra, rb, d);
    const std::unique_ptr<OGRGeometry> gu(ga->Union(gb.get())), gi(ga->Intersection(gb.get())),
      gd(ga->Difference(gb.get()));
    expectSame(makeUnion(a, b), u, ogrArea(gu.get()), c.name + ": union");
    expectSame(makeIntersection(a, b), i, ogrArea(gi.get()), c.name + ": intersection");
    expectSame(makeDifference(a, b), d, ogrArea(gd.get()), c.name + ": difference");
  }
}

// Wavy rings cross many times: many pieces, slivers as separate components.
TEST(SetOperations, WavyRingsAgainstBoostGeometry)
{
  const auto ring = [](double cx) {
    std::vector<XY> v;
    for (int i = 0; i < 200; ++i) {
      const double a = 2.0 * M_PI * i / 200;
      const double r = 100.0 + 4.0 * std::sin(13.0 * a);
      v.push_back({cx + r * std::cos(a), r * std::sin(a)});
    }
    return v;
  };
  const Shape2D a = polygon(ring(0)), b = polygon(ring(70));
  const BgPolygon ra = bgPolygon(ring(0)), rb = bgPolygon(ring(70));
  BgMulti u, i, d;
  bg::union_(ra, rb, u);
  bg::intersection(ra, rb, i);
  bg::difference(ra, rb, d);
  const std::vector<std::pair<MultiShape2D, const BgMulti*>> results = {
    {makeUnion(a, b), &u}, {makeIntersection(a, b), &i}, {makeDifference(a, b), &d}};
  for (const auto& r : results) {
    EXPECT_NEAR(area(r.first), bg::area(*r.second), 1e-6 * bg::area(*r.second));
    EXPECT_EQ(r.first.getComponents().size(), r.second->size());
    EXPECT_EQ(holeCount(r.first), holeCount(*r.second));
  }
}

// Round boundaries: two discs and their lens, and a disc holed by a disc.
TEST(SetOperations, DiscsAgainstTheirAreas)
{
  const auto disc = [](double x, double r) { return Shape2D({Curve2D(makeCircle(pt(x, 0), r, false))}, true, true); };
  const Shape2D a = disc(0, 2), b = disc(2, 2);
  // Two radius-2 discs two apart: the lens is 2 r^2 acos(d / 2r) - (d / 2) sqrt(4 r^2 - d^2).
  const double lens = 2.0 * 4.0 * std::acos(0.5) - 2.0 * std::sqrt(4.0 - 1.0);
  const double disc4 = M_PI * 4.0;
  EXPECT_NEAR(area(makeIntersection(a, b)), lens, 1e-3);
  EXPECT_NEAR(area(makeUnion(a, b)), 2.0 * disc4 - lens, 1e-3);
  EXPECT_NEAR(area(makeDifference(a, b)), disc4 - lens, 1e-3);
  EXPECT_TRUE(makeUnion(a, b).isConnected());

  const MultiShape2D ring = makeDifference(disc(0, 3), disc(0.5, 1));
  ASSERT_TRUE(ring.isConnected());
  EXPECT_EQ(holeCount(ring), 1u);
  EXPECT_NEAR(area(ring), M_PI * 8.0, 1e-3);
  EXPECT_FALSE(ring.contains(pt(0.5, 0)));
  EXPECT_TRUE(ring.contains(pt(-2, 0)));
  // The ring's hole filled again by a disc over it.
  const MultiShape2D filled = makeUnion(ring, disc(0.5, 1.5));
  EXPECT_EQ(holeCount(filled), 0u);
  EXPECT_NEAR(area(filled), M_PI * 9.0, 1e-3);
}

TEST(SetOperations, SquareMinusInnerSquareIsOneComponentWithOneHole)
{
  const MultiShape2D d = makeDifference(polygon(square(0, 0, 4)), polygon(square(1, 1, 2)));
  ASSERT_EQ(d.getComponents().size(), 1u);
  EXPECT_EQ(d.getComponents()[0].getInternalBoundaries().size(), 1u);
  EXPECT_NEAR(area(d), 12.0, 1e-9);
  EXPECT_FALSE(makeDifference(polygon(square(1, 1, 2)), polygon(square(0, 0, 4))).isValid());
}

TEST(SetOperations, ListFormsAndEmptyResults)
{
  const std::vector<Shape2D> three = {polygon(square(0, 0, 2)), polygon(square(1, 0, 2)), polygon(square(10, 0, 1))};
  const MultiShape2D u = makeUnion(IShape2DList(three));
  EXPECT_EQ(u.getComponents().size(), 2u);
  EXPECT_NEAR(area(u), 7.0, 1e-9);
  // Only two of the three overlap: nothing lies in all three.
  EXPECT_FALSE(makeIntersection(IShape2DList(three)).isValid());
  EXPECT_FALSE(makeIntersection(polygon(square(0, 0, 1)), polygon(square(5, 5, 1))).isValid());

  const std::vector<Shape2D> overlapping = {polygon(square(0, 0, 3)), polygon(square(1, 1, 3)), polygon(square(2, 0, 3))};
  const MultiShape2D common = makeIntersection(IShape2DList(overlapping));
  ASSERT_TRUE(common.isConnected());
  EXPECT_NEAR(area(common), 2.0, 1e-9);  // [2, 3] x [1, 3]

  const std::vector<Shape2D> none;
  EXPECT_FALSE(makeUnion(IShape2DList(none)).isValid());

  // A shared edge has a shape on each side and is dropped from the union.
  const MultiShape2D touching = makeUnion(polygon(square(0, 0, 1)), polygon(square(1, 0, 1)));
  ASSERT_EQ(touching.getComponents().size(), 1u);
  EXPECT_NEAR(area(touching), 2.0, 1e-9);

  const Shape2D s = polygon(square(0, 0, 3));
  const MultiShape2D self = makeIntersection(s, s);
  ASSERT_TRUE(self.isConnected());
  EXPECT_TRUE(self.equals(s));
  EXPECT_NEAR(area(self), 9.0, 1e-9);
}

// Two squares sharing a side whose ends lie a fraction of the tolerance apart,
// on either side of x = 1 and y = 1 (lines the index of piece ends may cut its
// cells along): the side is one piece, the first square on one side of it and
// the second on the other, and the union one square.
TEST(SetOperations, SideSharedWithinTheToleranceIsOnePiece)
{
  const double t = SK::tolerance;
  for (const double dx : {-0.4 * t, 0.4 * t})
    for (const double dy : {-0.4 * t, 0.4 * t}) {
      const std::vector<XY> b = {{1 + dx, dy}, {2, dy}, {2, 1 + dy}, {1 + dx, 1 + dy}};
      const std::vector<Shape2D> shapes = {polygon(square(0, 0, 1)), polygon(b)};
      const std::string name = "offset " + std::to_string(dx / t) + ", " + std::to_string(dy / t);
      int along = 0;
      for (const ArrangementPiece& p : SK::details::boundaryArrangement(IShape2DList(shapes))) {
        if (std::fabs(p.piece.midPoint().coord().x - 1.0) > 2 * t)
          continue;
        ++along;
        EXPECT_EQ(p.leftShapes.size() + p.rightShapes.size(), 2u) << name;
        EXPECT_NE(p.leftShapes, p.rightShapes) << name;
      }
      EXPECT_EQ(along, 1) << name;
      const MultiShape2D u = makeUnion(IShape2DList(shapes));
      EXPECT_EQ(u.getComponents().size(), 1u) << name;
      EXPECT_NEAR(area(u), 2.0, 1e-5) << name;
    }
}

namespace {

// Each piece's side sets name exactly the shapes that cover a point just beside it.
void expectLabelsCoveredBy(const std::vector<ArrangementPiece>& pieces, const std::vector<BgPolygon>& refs,
                           const std::string& name)
{
  ASSERT_FALSE(pieces.empty()) << name;
  for (const ArrangementPiece& p : pieces) {
    const Point2D m = p.piece.midPoint();
    const Line2D t = p.piece.tangent(0.5);
    const QRNReal2D d = t.pointFromOrigin(1.0).coord() - t.origin().coord();
    const double e = 1e-3;
    const BgPoint left(m.coord().x - d.y * e, m.coord().y + d.x * e);
    const BgPoint right(m.coord().x + d.y * e, m.coord().y - d.x * e);
    std::vector<int> wantLeft, wantRight;
    for (std::size_t k = 0; k < refs.size(); ++k) {
      if (bg::covered_by(left, refs[k]))
        wantLeft.push_back(static_cast<int>(k));
      if (bg::covered_by(right, refs[k]))
        wantRight.push_back(static_cast<int>(k));
    }
    EXPECT_EQ(p.leftShapes, wantLeft) << name << " at " << m.coord().x << ", " << m.coord().y;
    EXPECT_EQ(p.rightShapes, wantRight) << name << " at " << m.coord().x << ", " << m.coord().y;
  }
}

}  // namespace

TEST(SetOperations, ArrangementLabelsAgainstCoveredBy)
{
  const std::vector<XY> c0 = square(0, 0, 4), c1 = square(2, 1, 4), c2 = {{1, -1}, {3, -1}, {3, 6}, {1, 6}};
  const std::vector<Shape2D> shapes = {polygon(c0), polygon(c1), polygon(c2)};
  expectLabelsCoveredBy(SK::details::boundaryArrangement(IShape2DList(shapes)),
                        {bgPolygon(c0), bgPolygon(c1), bgPolygon(c2)}, "three rectangles");
}

// The sides a piece takes over the joint from the segment before it, among
// boundaries of segments: a wedge whose tip is the joint covers the next
// side's first piece and not the side before (its meetings there must be asked
// again); a hole inside another shape that meets no boundary (the hole's first
// side does not start where the outer loop's last one ends). Both list orders.
TEST(SetOperations, ArrangementLabelsOverJoints)
{
  const std::vector<XY> a = square(0, 0, 4), wedge = {{4, 4}, {1, 3.5}, {1, 4.5}};
  const std::vector<XY> outer = square(0, 0, 10), hole = square(4, 4, 2), around = square(3, 3, 4);
  BgPolygon holed = bgPolygon(outer);
  holed.inners().emplace_back();
  for (const XY& c : hole)
    bg::append(holed.inners().back(), BgPoint(c.first, c.second));
  bg::correct(holed);
  const MultiShape2D withHole = ComplexShape2D(polygon(outer), {polygon(hole)}).toMultiShape2D();
  struct Case
  {
    std::string name;
    std::vector<MultiShape2D> shapes;
    std::vector<BgPolygon> refs;
  };
  const std::vector<Case> cases = {
    {"wedge at a joint", {polygon(a).toMultiShape2D(), polygon(wedge).toMultiShape2D()}, {bgPolygon(a), bgPolygon(wedge)}},
    {"wedge first", {polygon(wedge).toMultiShape2D(), polygon(a).toMultiShape2D()}, {bgPolygon(wedge), bgPolygon(a)}},
    {"hole inside a square", {withHole, polygon(around).toMultiShape2D()}, {holed, bgPolygon(around)}},
    {"square about a hole", {polygon(around).toMultiShape2D(), withHole}, {bgPolygon(around), holed}},
  };
  for (const Case& c : cases)
    expectLabelsCoveredBy(SK::details::boundaryArrangement(IShape2DList(c.shapes)), c.refs, c.name);
}

namespace {

// A segment's pieces at meeting points the way the arrangement cut them with
// point handles: positions stably sorted, equal neighbours merged by
// sortAndMergeNeighbours.
std::vector<Curve2D> segmentPiecesOfHandles(const SK::SegmentEuclidean2D& segment, const std::vector<Point2D>& cuts)
{
  const SK::PointEuclidean2D a = segment.startPoint(), b = segment.endPoint();
  const QRNReal2D u = (b.coord() - a.coord()).normalized();
  const double length = segment.length();
  std::vector<SK::SplitPosition> items;
  for (const Point2D& p : cuts) {
    const QRNReal2D w = p.coord() - a.coord();
    const double along = w.x * u.x + w.y * u.y, across = std::fabs(w.x * u.y - w.y * u.x);
    if (across > 2.0 * SK::tolerance || along < -SK::tolerance || along > length + SK::tolerance)
      continue;
    if (along > SK::tolerance && along < length - SK::tolerance)
      items.push_back({along / length, p});
  }
  if (items.empty())
    return {Curve2D(segment)};
  items.push_back({0.0, Point2D(a)});
  items.push_back({1.0, Point2D(b)});
  SK::details::sortAndMergeNeighbours(items);
  if (items.size() <= 2)
    return {Curve2D(segment)};
  std::vector<Curve2D> pieces;
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    if (!items[i].point.equals(items[i + 1].point))
      pieces.emplace_back(SK::SegmentEuclidean2D(items[i].point.toEuclidean(), items[i + 1].point.toEuclidean()));
  return pieces;
}

void expectSamePieces(const std::vector<Curve2D>& got, const std::vector<Curve2D>& want, const std::string& what)
{
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].startPoint().coord().x, want[i].startPoint().coord().x) << what << " piece " << i;
    EXPECT_EQ(got[i].startPoint().coord().y, want[i].startPoint().coord().y) << what << " piece " << i;
    EXPECT_EQ(got[i].endPoint().coord().x, want[i].endPoint().coord().x) << what << " piece " << i;
    EXPECT_EQ(got[i].endPoint().coord().y, want[i].endPoint().coord().y) << what << " piece " << i;
  }
}

}  // namespace

// The segment cut at its meeting points on plane coordinates: the pieces of the
// handle path, point for point, where cuts repeat, fall within the tolerance of
// each other or of the ends, lie beside the segment or beyond it.
TEST(SetOperations, SegmentPiecesAsTheSortedHandles)
{
  const double t = SK::tolerance;
  const SK::SegmentEuclidean2D s(SK::PointEuclidean2D(0, 0), SK::PointEuclidean2D(10, 0));
  struct Row
  {
    std::string name;
    std::vector<XY> cuts;
  };
  const std::vector<Row> rows = {
    {"one cut", {{4, 0}}},
    {"a cut twice, apart in the list", {{4, 0}, {6, 0}, {4, 0}}},
    {"three within the tolerance in a row", {{5, 0}, {5 + 0.4 * t, 0}, {5 + 0.8 * t, 0}}},
    {"near the start, then the start's equal", {{0.5 * t, 0}, {1.5 * t, 0}, {2.2 * t, 0}}},
    {"near the end", {{10 - 1.5 * t, 0}, {10 - 2.5 * t, 0}, {3, 0}}},
    {"only cuts equal to the ends' neighbours", {{1.5 * t, 0}, {10 - 1.5 * t, 0}}},
    {"beside the segment and beyond it", {{3, 1.5 * t}, {4, 3 * t}, {-0.5, 0}, {10.5, 0}, {7, -1.9 * t}}},
    {"equal positions from different points", {{5, 1.5 * t}, {5, -1.5 * t}, {5, 0}}},
  };
  for (const Row& row : rows) {
    std::vector<Point2D> cuts;
    for (const XY& p : row.cuts)
      cuts.push_back(pt(p.first, p.second));
    expectSamePieces(SK::details::piecesAtMeetings(Curve2D(s), cuts), segmentPiecesOfHandles(s, cuts), row.name);
  }
  // Seeded slanted segments with clustered cuts (many within the tolerance of
  // each other), beside and beyond the segment too.
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int round = 0; round < 300; ++round) {
    const double x0 = u(rng) * 10, y0 = u(rng) * 10, a = u(rng) * 6.3, len = 0.01 + u(rng) * 5;
    const SK::SegmentEuclidean2D g(SK::PointEuclidean2D(x0, y0),
                                    SK::PointEuclidean2D(x0 + len * std::cos(a), y0 + len * std::sin(a)));
    std::vector<Point2D> cuts;
    const int n = 1 + static_cast<int>(u(rng) * 40);
    double along = u(rng);
    for (int k = 0; k < n; ++k) {
      along = u(rng) < 0.5 ? along + (u(rng) - 0.5) * 4 * t / len : u(rng) * 1.1 - 0.05;
      const double off = (u(rng) - 0.5) * 5 * t;
      cuts.push_back(pt(x0 + along * len * std::cos(a) - off * std::sin(a), y0 + along * len * std::sin(a) + off * std::cos(a)));
    }
    expectSamePieces(SK::details::piecesAtMeetings(Curve2D(g), cuts), segmentPiecesOfHandles(g, cuts),
                     "seeded round " + std::to_string(round));
  }
}

namespace {

std::vector<XY> turned(const std::vector<XY>& corners, double turn, double cx, double cy)
{
  std::vector<XY> out;
  for (const XY& p : corners) {
    const double dx = p.first - cx, dy = p.second - cy;
    out.push_back({cx + dx * std::cos(turn) - dy * std::sin(turn), cy + dx * std::sin(turn) + dy * std::cos(turn)});
  }
  return out;
}

std::vector<XY> star(std::mt19937& rng, double cx, double cy, int n, double inner, double outer)
{
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double phase = u(rng) * 6.28;
  std::vector<XY> out;
  for (int k = 0; k < n; ++k) {
    const double t = phase + 2.0 * M_PI * k / n, r = (k % 2 ? inner : outer) * (0.8 + 0.4 * u(rng));
    out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return out;
}

Shape2D polylineShape(const std::vector<XY>& corners)
{
  std::vector<SK::PointEuclidean2D> p;
  for (const XY& c : corners)
    p.emplace_back(c.first, c.second);
  p.push_back(p.front());
  return Shape2D(std::vector<Curve2D>{Curve2D(SK::PolyLineEuclidean2D(p))}, true, false);
}

// The pieces an intersection keeps (a side holding every shape), in order.
std::vector<ArrangementPiece> keptByIntersection(std::vector<ArrangementPiece> pieces, int count)
{
  std::vector<int> all;
  for (int k = 0; k < count; ++k)
    all.push_back(k);
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [&](const ArrangementPiece& p) { return p.leftShapes != all && p.rightShapes != all; }),
               pieces.end());
  return pieces;
}

// The list's intersection pieces with and without those ending outside a
// shape: the same pieces, bit for bit, in the same order, with the same sets.
void expectSameKeptPieces(const IShape2DList& list, const std::string& what)
{
  const std::vector<ArrangementPiece> whole =
    SK::details::decidedArrangement(list, SK::details::SideQuestion::Intersection);
  const std::vector<ArrangementPiece> inside = SK::details::intersectionArrangement(list);
  const int n = static_cast<int>(list.size());
  const std::vector<ArrangementPiece> want = keptByIntersection(whole, n), got = keptByIntersection(inside, n);
  EXPECT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    const Curve2D &g = got[i].piece, &w = want[i].piece;
    for (const double t : {0.0, 0.5, 1.0}) {
      EXPECT_EQ(g.evaluateAt(t).coord().x, w.evaluateAt(t).coord().x) << what << " piece " << i << " at " << t;
      EXPECT_EQ(g.evaluateAt(t).coord().y, w.evaluateAt(t).coord().y) << what << " piece " << i << " at " << t;
    }
    EXPECT_EQ(g.length(), w.length()) << what << " piece " << i;
    EXPECT_EQ(got[i].leftShapes, want[i].leftShapes) << what << " piece " << i;
    EXPECT_EQ(got[i].rightShapes, want[i].rightShapes) << what << " piece " << i;
  }
}

}  // namespace

// The intersection leaves out the pieces that end outside a shape of the list
// before it places them: what it keeps is what the whole arrangement keeps, on
// seeded lists of every kind of meeting (crossings near the result's corners,
// shared edges and corners, equal members, disjoint members, holes, polylines).
TEST(SetOperations, IntersectionPiecesAsTheWholeArrangement)
{
  {
    std::vector<Shape2D> squares;
    for (int i = 0; i < 40; ++i)
      squares.push_back(polygon(turned(square(-5, -5, 10), i * 2.25 * M_PI / 180.0, 0, 0)));
    expectSameKeptPieces(IShape2DList(squares), "40 squares turned about their centre");
  }
  // Squares turned by nearly equal angles: sides crossing at tiny angles meet
  // within the tolerance of a third side, and some of those meeting points lie
  // far outside another square.
  for (const std::vector<double>& turns : std::vector<std::vector<double>>{
         {1.4858500927591283, 1.4889742123970409, 1.4825316630654592, 1.4890272402416411},
         {1.2842573883371928, 1.2997061120131981, 1.2900790986190009, 1.293659900452782, 1.293633923136227},
         {0.77706220914661595, 0.77183279590702736, 0.77176132599872238, 0.76536239303395781, 0.77455994737007405,
          0.76297598531973143}}) {
    std::vector<Shape2D> squares;
    for (const double t : turns)
      squares.push_back(polygon(turned(square(-5, -5, 10), t, 0, 0)));
    expectSameKeptPieces(IShape2DList(squares), std::to_string(turns.size()) + " squares turned by nearly equal angles");
  }
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int round = 0; round < 12; ++round) {
    const std::string r = " (round " + std::to_string(round) + ")";
    std::vector<Shape2D> stars, lines, turns, grid, equal, oblongs;
    for (int i = 0; i < 2 + round % 6; ++i) {
      stars.push_back(polygon(star(rng, u(rng) * 3, u(rng) * 3, 6 + 2 * static_cast<int>(u(rng) * 20), 2, 5)));
      lines.push_back(polylineShape(star(rng, u(rng) * 3, u(rng) * 3, 6 + 2 * static_cast<int>(u(rng) * 12), 2, 5)));
      grid.push_back(polygon(square(std::floor(u(rng) * 3), std::floor(u(rng) * 3), 2 + std::floor(u(rng) * 3))));
    }
    const double offset = round % 3 == 0 ? 0.0 : 0.5;
    for (int i = 0; i < 3 + 3 * round; ++i)
      turns.push_back(polygon(turned(square(-5 + offset * u(rng), -5 + offset * u(rng), 10), u(rng) * 1.57, 0, 0)));
    // Oblongs of several sizes turned about nearby centres: many of their
    // crossings lie far outside the box they all share, and some sides meet
    // the others only there.
    for (int i = 0; i < 10 + 4 * round; ++i) {
      const double w = 3 + 4 * u(rng), h = 4 + 2 * u(rng), x = u(rng) - 0.5, y = u(rng) - 0.5;
      oblongs.push_back(polygon(turned({{x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}}, u(rng) * 1.57, x, y)));
    }
    const std::vector<XY> a = star(rng, 0, 0, 12, 2, 4), b = square(-2, -2, 4);
    equal = {polygon(a), polygon(b), polygon(a), polygon(b)};
    const std::vector<Shape2D> disjoint = {polygon(square(0, 0, 2)), polygon(square(1, 1, 2)),
                                           polygon(square(5 + u(rng), 0, 1))};
    std::vector<ComplexShape2D> holed;
    for (int i = 0; i < 2 + round % 3; ++i) {
      const double x = u(rng) * 2, y = u(rng) * 2;
      holed.emplace_back(polygon(turned(square(x, y, 6), round % 2 ? 0.0 : u(rng) * 0.3, x + 3, y + 3)),
                         std::vector<Shape2D>{polygon(square(x + 1 + u(rng), y + 1 + u(rng), 1 + u(rng)))});
    }
    expectSameKeptPieces(IShape2DList(stars), "random stars" + r);
    expectSameKeptPieces(IShape2DList(lines), "stars as polylines" + r);
    expectSameKeptPieces(IShape2DList(turns), "turned squares" + r);
    expectSameKeptPieces(IShape2DList(oblongs), "turned oblongs" + r);
    expectSameKeptPieces(IShape2DList(grid), "grid squares" + r);
    expectSameKeptPieces(IShape2DList(equal), "equal members" + r);
    expectSameKeptPieces(IShape2DList(disjoint), "a disjoint member" + r);
    expectSameKeptPieces(IShape2DList(holed), "shapes with holes" + r);
  }
}
