// The n-ary set operations on regions with holes against Boost.Geometry and
// GEOS (through OGR), and the labels of the boundary arrangement they rest on.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"
#include "RegionTestSupport.h"

#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// Each piece's side sets name exactly the shapes that cover a point just beside it.
TEST(SetOperations, ArrangementLabelsAgainstCoveredBy)
{
  const std::vector<XY> c0 = square(0, 0, 4), c1 = square(2, 1, 4), c2 = {{1, -1}, {3, -1}, {3, 6}, {1, 6}};
  const std::vector<Shape2D> shapes = {polygon(c0), polygon(c1), polygon(c2)};
  const std::vector<BgPolygon> refs = {bgPolygon(c0), bgPolygon(c1), bgPolygon(c2)};
  const std::vector<ArrangementPiece> pieces = SK::details::boundaryArrangement(IShape2DList(shapes));
  ASSERT_FALSE(pieces.empty());
  for (const ArrangementPiece& p : pieces) {
    const Point2D m = p.piece.midPoint();
    const Line2D t = p.piece.tangent(0.5);
    const QRNReal2D d = t.pointFromOrigin(1.0).coord() - t.origin().coord();
    const double e = 1e-3;
    const BgPoint left(m.coord().x - d.y * e, m.coord().y + d.x * e);
    const BgPoint right(m.coord().x + d.y * e, m.coord().y - d.x * e);
    std::vector<int> wantLeft, wantRight;
    for (int k = 0; k < 3; ++k) {
      if (bg::covered_by(left, refs[k]))
        wantLeft.push_back(k);
      if (bg::covered_by(right, refs[k]))
        wantRight.push_back(k);
    }
    EXPECT_EQ(p.leftShapes, wantLeft) << m.coord().x << ", " << m.coord().y;
    EXPECT_EQ(p.rightShapes, wantRight) << m.coord().x << ", " << m.coord().y;
  }
}
