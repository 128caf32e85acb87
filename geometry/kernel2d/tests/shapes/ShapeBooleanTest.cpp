// Union, intersection and difference of simple shapes against Boost.Geometry
// and GEOS through OGR, and the loop reconstruction they end in.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ShapeTestSupport.h"

#include <geos_c.h>
#include <gtest/gtest.h>
#include <ogr_api.h>
#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;
namespace SK = QRN::ShapeKernel;

namespace {

using BgMulti = bg::model::multi_polygon<BgPolygon>;

// Shoelace area over a dense approximation of the boundary.
double area(const Shape2D& s)
{
  // Each chord adds its cross product, so the result is signed: positive for a counter-clockwise
  // boundary, negative for a clockwise one. For corners (0,0), (2,0), (2,2), (0,2) the four sides
  // add 0, 4, 4 and 0, and half of 8 is 4. The order of the curves does not matter, only their
  // direction.
  double twice = 0.0;
  for (const Curve2D& c : s.getBoundary()) {
    const std::vector<Point2D> p = c.approxByPoints(1e-4);
    // Written as i + 1 < size because size() - 1 would wrap around for an empty point list.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const QRNReal2D a = p[i].coord(), b = p[i + 1].coord();
      twice += a.x * b.y - b.x * a.y;
    }
  }
  return 0.5 * twice;
}

double area(const std::vector<Shape2D>& shapes)
{
  // The signed areas are simply added: a region covered by two shapes counts twice, and a
  // clockwise shape would cancel part of another.
  double sum = 0.0;
  for (const Shape2D& s : shapes)
    sum += area(s);
  return sum;
}

bool anyContains(const std::vector<Shape2D>& shapes, double x, double y)
{
  // An empty list contains no point, which is what an empty reference expects too.
  return std::any_of(shapes.begin(), shapes.end(), [&](const Shape2D& s) { return s.contains(pt(x, y)); });
}

BgPolygon circlePolygon(double cx, double cy, double r)
{
  std::vector<XY> corners;
  // One corner every 0.1 degree, counter-clockwise from angle 0. The polygon is inscribed, so it
  // is slightly smaller than the circle: for r = 1 by about 1.6e-6 in area.
  for (int i = 0; i < 3600; ++i)
    corners.push_back({cx + r * std::cos(i * M_PI / 1800), cy + r * std::sin(i * M_PI / 1800)});
  return bgPolygon(corners);
}

// One test case in two forms: a and b are the kernel's shapes, ra and rb the reference polygons
// for the same regions. Both forms must describe the same geometry, or the comparisons fail for
// reasons unrelated to the kernel.
struct Pair
{
  std::string name;
  Shape2D a, b;
  BgPolygon ra, rb;
};

std::vector<Pair> pairs()
{
  const auto poly = [](const std::vector<XY>& c) { return Shape2D(points(c), true, false); };
  const std::vector<XY> figureLeft = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // Enough sides for the shapes' box grids, with reflex corners.
  const auto wavy = [](double cx, double cy, int waves) {
    // The radius runs between 1.2 and 1.8 around the centre and the angle only grows, so the
    // outline never crosses itself.
    std::vector<XY> v;
    for (int i = 0; i < 96; ++i) {
      const double a = 2 * M_PI * i / 96, r = 1.5 + 0.3 * std::sin(waves * a);
      v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
  };
  // The centres lie about 1.17 apart, less than the smallest radius of either outline, so the two
  // overlap and their sides cross many times.
  const std::vector<XY> wavyA = wavy(2.5, 2.5, 7), wavyB = wavy(3.6, 2.9, 5);
  const std::vector<XY> figureRight = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
  // The names steer the test: "circle" within a name, "many sides" and "b in a" are matched there
  // to choose tolerances and checks, so renaming an entry changes how it is judged. New figures
  // should stay within -1 to 6.5 on both axes, the range in which points are sampled.
  std::vector<Pair> out = {
    {"disjoint", poly(square(0, 0, 2)), poly(square(5, 5, 1)), bgPolygon(square(0, 0, 2)), bgPolygon(square(5, 5, 1))},
    {"full edge", poly(square(0, 0, 2)), poly(square(2, 0, 2)), bgPolygon(square(0, 0, 2)), bgPolygon(square(2, 0, 2))},
    {"half edge", poly(square(0, 0, 2)), poly(square(2, 1, 2)), bgPolygon(square(0, 0, 2)), bgPolygon(square(2, 1, 2))},
    {"overlap", poly(square(0, 0, 2)), poly(square(1, 1, 2)), bgPolygon(square(0, 0, 2)), bgPolygon(square(1, 1, 2))},
    {"identical", poly(square(0, 0, 2)), poly(square(0, 0, 2)), bgPolygon(square(0, 0, 2)), bgPolygon(square(0, 0, 2))},
    {"b in a", poly(square(0, 0, 4)), poly(square(1, 1, 1)), bgPolygon(square(0, 0, 4)), bgPolygon(square(1, 1, 1))},
    {"vertex touch", poly(figureLeft), poly(figureRight), bgPolygon(figureLeft), bgPolygon(figureRight)},
    {"square with circle", poly(square(0, 0, 2)), Shape2D({Curve2D(makeCircle(pt(2, 1), 0.8, true))}, true, false),
     bgPolygon(square(0, 0, 2)), circlePolygon(2, 1, 0.8)},
    {"many sides", poly(wavyA), poly(wavyB), bgPolygon(wavyA), bgPolygon(wavyB)},
    // Tangent to the top and bottom sides at the square's corners; the side
    // rays from those sides' middles graze the circle.
    {"square with tangent circle", poly(square(0, 0, 2)),
     Shape2D({Curve2D(makeCircle(pt(2, 1), 1.0, true))}, true, false),
     bgPolygon(square(0, 0, 2)), circlePolygon(2, 1, 1.0)},
  };
  return out;
}

void expectAgrees(const std::string& what, const std::vector<Shape2D>& got, const BgMulti& reference,
                  double areaTol)
{
  // Area alone cannot tell where a result lies, so it is followed by an orientation check for each
  // shape and by sampled points compared one by one.
  EXPECT_NEAR(area(got), bg::area(reference), areaTol) << what;
  for (const Shape2D& s : got)
    EXPECT_GT(area(s), 0.0) << what << ": counter-clockwise";
  // The fixed seed repeats the same sequence on every run, so a reported point can be found again.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-1.0, 6.5);
  for (int i = 0; i < 10000; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    const BgPoint q(x, y);
    // Points close to an outline are skipped, since there tolerance and the polygon standing in
    // for a circle could decide the answer. The ring is measured as a linestring because the
    // distance to a polygon is zero for every point inside it.
    bool nearEdge = false;
    for (const BgPolygon& p : reference)
      nearEdge = nearEdge || bg::distance(q, bg::model::linestring<BgPoint>(p.outer().begin(), p.outer().end())) < 2e-3;
    if (nearEdge)
      continue;
    // A mismatch ends this helper at the first bad point instead of reporting thousands; the
    // caller carries on with its next check.
    ASSERT_EQ(anyContains(got, x, y), bg::covered_by(q, reference)) << what << " at " << x << ", " << y;
  }
}

// GEOS's area of the operation on the same reference polygons.
double geosArea(const BgPolygon& a, const BgPolygon& b, int op)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
  std::ostringstream wa, wb;
  // Seventeen significant digits let a double survive the trip through text unchanged, so GEOS
  // works on the same coordinates as Boost.
  wa.precision(17);
  wb.precision(17);
  wa << bg::wkt(a);
  wb << bg::wkt(b);
  GEOSGeometry* ga = GEOSWKTReader_read_r(h, reader, wa.str().c_str());
  GEOSGeometry* gb = GEOSWKTReader_read_r(h, reader, wb.str().c_str());
  // 0 is union and 1 intersection; any other value gives a minus b.
  GEOSGeometry* r = op == 0 ? GEOSUnion_r(h, ga, gb) : op == 1 ? GEOSIntersection_r(h, ga, gb) : GEOSDifference_r(h, ga, gb);
  // No area is negative, so if the call below fails and leaves this value, the comparison fails as
  // well.
  double result = -1.0;
  GEOSArea_r(h, r, &result);
  // Geometries and reader are released through the context handle, so the context itself has to be
  // finished last.
  for (GEOSGeometry* g : {ga, gb, r})
    GEOSGeom_destroy_r(h, g);
  GEOSWKTReader_destroy_r(h, reader);
  GEOS_finish_r(h);
  return result;
}

using OgrGeometry = std::unique_ptr<OGRGeometry>;

OgrGeometry ogrOf(const BgPolygon& p)
{
  std::ostringstream wkt;
  wkt.precision(17);
  wkt << bg::wkt(p);
  const std::string text = wkt.str();
  // The parser moves this pointer forward as it reads, hence a separate variable; text must stay
  // alive until parsing is done.
  const char* cursor = text.c_str();
  OGRGeometry* g = nullptr;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one. After a failure the caller's check for a null geometry stops the comparison.
  EXPECT_EQ(OGRGeometryFactory::createFromWkt(&cursor, nullptr, &g), OGRERR_NONE);
  return OgrGeometry(g);
}

// The kernel's result as OGR polygons, each boundary densely approximated.
OgrGeometry ogrOf(const std::vector<Shape2D>& shapes)
{
  auto all = std::make_unique<OGRMultiPolygon>();
  for (const Shape2D& s : shapes) {
    auto ring = std::make_unique<OGRLinearRing>();
    for (const Curve2D& c : s.getBoundary())
      for (const Point2D& q : c.approxByPoints(1e-4))
        ring->addPoint(q.coord().x, q.coord().y);
    // Adds the first point again if the ring does not already end on it.
    ring->closeRings();
    OGRPolygon polygon;
    // addRingDirectly takes ownership, so the ring is released to it. addGeometry below stores a
    // copy, which is why polygon can be a local that dies with each pass.
    polygon.addRingDirectly(ring.release());
    all->addGeometry(&polygon);
  }
  return all;
}

// Points and lines (a touch, a shared edge) have no area.
double ogrArea(const OGRGeometry& g)
{
  // Flattening drops the Z and M variants of the type code, so one comparison per kind is enough.
  const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
  if (type == wkbPolygon || type == wkbMultiPolygon)
    return OGR_G_Area(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&g)));
  double sum = 0.0;
  // An overlay can return a mix of polygons, lines and points. The recursion adds up the polygons
  // and lets the rest count as zero.
  if (type == wkbGeometryCollection)
    for (const OGRGeometry* member : *g.toGeometryCollection())
      sum += ogrArea(*member);
  return sum;
}

// OGR's union, intersection or difference of the reference polygons; the
// symmetric difference with the kernel's result has no area.
void expectOgrAgrees(const std::string& what, const std::vector<Shape2D>& got, const Pair& p, int op,
                     double areaTol)
{
  const OgrGeometry a = ogrOf(p.ra), b = ogrOf(p.rb);
  ASSERT_TRUE(a && b) << what;
  // Each OGR overlay returns a new geometry that the caller owns, so it goes straight into a
  // unique_ptr.
  const OgrGeometry reference(op == 0   ? a->Union(b.get())
                              : op == 1 ? a->Intersection(b.get())
                                        : a->Difference(b.get()));
  ASSERT_TRUE(reference) << what;
  const OgrGeometry kernel = ogrOf(got);
  EXPECT_NEAR(ogrArea(*kernel), ogrArea(*reference), areaTol) << what;
  // Equal areas may still lie in different places: two unit squares side by side agree in area,
  // yet their symmetric difference is 2. This check catches that.
  const OgrGeometry apart(kernel->SymDifference(reference.get()));
  ASSERT_TRUE(apart) << what;
  EXPECT_LT(ogrArea(*apart), areaTol) << what;
}

}  // namespace

TEST(ShapeBooleans, PairsAgainstBoostGeometry)
{
  for (const Pair& p : pairs()) {
    SCOPED_TRACE(p.name);
    // Circles are 3600-gons in the references; the many crossings of the wavy
    // pair put the references themselves some 1e-8 apart.
    const double areaTol = p.name.find("circle") != std::string::npos ? 2e-3 : p.name == "many sides" ? 1e-6 : 1e-9;
    // Both references start from the same polygons, so the error of replacing a circle does not
    // separate them. Circle pairs are therefore held to 1e-6 here instead of 2e-3, while plain
    // pairs keep 1e-9.
    const double referenceTol = std::min(areaTol, 1e-6);
    BgMulti u, i, d;
    bg::union_(p.ra, p.rb, u);
    bg::intersection(p.ra, p.rb, i);
    bg::difference(p.ra, p.rb, d);
    // The two references agree before they judge.
    EXPECT_NEAR(geosArea(p.ra, p.rb, 0), bg::area(u), referenceTol);
    EXPECT_NEAR(geosArea(p.ra, p.rb, 1), bg::area(i), referenceTol);
    EXPECT_NEAR(geosArea(p.ra, p.rb, 2), bg::area(d), referenceTol);

    // ogrOp: 0 union, 1 intersection, 2 difference.
    const auto run = [&](const char* what, const std::function<std::vector<Shape2D>()>& op, const BgMulti& reference,
                         int ogrOp) {
      // An exception is turned into a failure that names pair and operation, so the remaining
      // operations and pairs still run.
      try {
        const std::vector<Shape2D> got = op();
        expectAgrees(p.name + " " + what, got, reference, areaTol);
        expectOgrAgrees(p.name + " " + what + " (OGR)", got, p, ogrOp, areaTol);
      } catch (const X::GeometricException& e) {
        ADD_FAILURE() << p.name << " " << what << " threw " << std::string(e.what());
      }
    };
    run("union", [&] { return SK::unionShapeNoEx(p.a, p.b); }, u, 0);
    // For pairs that are disjoint or only touch, the reference is empty. As every returned shape
    // must have positive area, the area check then leaves room for nothing but slivers below
    // areaTol.
    run("intersection", [&] { return SK::intersectNoEx(p.a, p.b); }, i, 1);
    // Boost's difference has the hole and an area of 16 - 1 = 15, while the kernel's result is the
    // whole of a with 16, so the common comparison cannot be used.
    if (p.name == "b in a") {
      // A simple shape holds no hole: b's loop inside a is left out.
      const std::vector<Shape2D> d1 = SK::differenceNoEx(p.a, p.b);
      ASSERT_EQ(d1.size(), 1u);
      EXPECT_NEAR(area(d1.front()), area(p.a), 1e-9);
      EXPECT_EQ(SK::difference(p.a, p.b).size(), 1u);
    } else {
      run("difference", [&] { return SK::differenceNoEx(p.a, p.b); }, d, 2);
    }
  }
}

TEST(ShapeBooleans, ThrowingForms)
{
  const Shape2D a(points(square(0, 0, 2)), true, false);
  const Shape2D far(points(square(5, 5, 1)), true, false);
  const Shape2D overlapping(points(square(1, 1, 2)), true, false);
  // These forms return one shape, or throw when the result is not exactly one: two separate
  // squares here, nothing left for a minus a below. The areas follow from a 1 by 1 overlap of two
  // squares of area 4: union 4 + 4 - 1 = 7, difference 4 - 1 = 3.
  EXPECT_THROW(SK::unionShape(a, far), X::InvalidGeometry);
  EXPECT_NEAR(area(SK::unionShape(a, overlapping)), 7.0, 1e-9);
  EXPECT_THROW(SK::intersect(a, far), X::EmptyIntersection);
  EXPECT_NEAR(area(SK::intersect(a, overlapping)), 1.0, 1e-9);
  EXPECT_THROW(SK::difference(a, a), X::InvalidGeometry);
  EXPECT_NEAR(area(SK::difference(a, overlapping)), 3.0, 1e-9);
  const std::vector<Shape2D> nested =
    SK::differenceNoEx(Shape2D(points(square(0, 0, 4)), true, false), Shape2D(points(square(1, 1, 1)), true, false));
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_NEAR(area(nested.front()), 16.0, 1e-9);
}

TEST(ShapeBooleans, DiscMinusATriangleTouchingItFromInside)
{
  // The disc's loop is one arc, its single vertex on the triangle's corner
  // that touches the circle there from inside: yet the disc is no hole of it.
  const double tip = 1.0 - 0.5 * SK::tolerance;
  const Shape2D disc({Curve2D(makeCircle(pt(0, 0), 1.0, false))}, true, false);
  // The case depends on the circle starting at the touching point, so that is established first.
  ASSERT_TRUE(disc.getBoundary().front().startPoint().equals(pt(0, 1)));
  const Shape2D triangle({seg(-0.3, -0.2, 0.3, -0.2), seg(0.3, -0.2, 0, tip), seg(0, tip, -0.3, -0.2)}, true, false);
  const std::vector<Shape2D> rest = SK::differenceNoEx(disc, triangle);
  ASSERT_EQ(rest.size(), 1u);
  // The triangle has area 0.36, but it would be a hole and is left out, so the full disc is
  // expected and not 2.78. The tolerance covers the approximation of the arc by chords.
  EXPECT_NEAR(area(rest.front()), M_PI, 1e-3);
}

TEST(ShapeBooleans, UnionOfMany)
{
  // The first two squares do not touch; only the third, listed after them, joins them. It overlaps
  // each by 0.5 by 1.5, giving 17 - 1.5 = 15.5. The fourth stays alone, and the checks below
  // expect it second.
  const std::vector<Shape2D> chain = {Shape2D(points(square(0, 0, 2)), true, false),
                                      Shape2D(points(square(4, 0, 2)), true, false),
                                      Shape2D(points(square(1.5, 0.5, 3)), true, false),
                                      Shape2D(points(square(10, 10, 1)), true, false)};
  const std::vector<Shape2D> merged = SK::unionShape(chain);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_NEAR(area(merged[0]), 4 + 4 + 9 - 0.5 * 1.5 - 0.5 * 1.5, 1e-9);
  EXPECT_NEAR(area(merged[1]), 1.0, 1e-9);
  const std::vector<Shape2D> three(chain.begin(), chain.begin() + 3);
  EXPECT_NEAR(area(SK::unionInSingleShape(three)), area(merged[0]), 1e-9);
  // An empty list gives an invalid shape and no exception; a list that leaves more than one piece
  // throws.
  EXPECT_FALSE(SK::unionInSingleShape({}).isValid());
  EXPECT_THROW(SK::unionInSingleShape(chain), X::InvalidGeometry);
}

TEST(ShapeReconstruction, SquareSidesInEveryOrderAndDirection)
{
  const std::vector<Curve2D> sides = ShapeTestSupport::sides(square(0, 0, 1));
  // next_permutation visits all 24 orders only when it starts from the sorted one.
  std::vector<int> order = {0, 1, 2, 3};
  int runs = 0;
  do {
    // Bit k reverses the k-th curve of the current order: flips = 5, binary 0101, reverses the
    // first and the third.
    for (int flips = 0; flips < 16; ++flips) {
      std::vector<Curve2D> curves;
      for (int k = 0; k < 4; ++k)
        curves.push_back((flips >> k) & 1 ? sides[order[k]].inverse() : sides[order[k]]);
      for (const bool leftmost : {false, true}) {
        const std::vector<Shape2D> loops = SK::reconstructBoundaries(curves, leftmost);
        ASSERT_EQ(loops.size(), 1u);
        // The area is signed, so this also requires a counter-clockwise loop, even when all four
        // sides were handed over reversed.
        ASSERT_NEAR(area(loops[0]), 1.0, 1e-12);
      }
      ++runs;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  // 24 orders times 16 direction patterns.
  EXPECT_EQ(runs, 384);
}

TEST(ShapeReconstruction, DanglingCurvesAndFigureEight)
{
  // The chain starts on the dangling curve and finds no way on.
  std::vector<Curve2D> curves = {seg(1, 1, 2, 2)};
  for (const Curve2D& c : ShapeTestSupport::sides(square(0, 0, 1)))
    curves.push_back(c);
  EXPECT_THROW(SK::reconstructBoundaries(curves, true), X::InvalidIntersection);
  const std::vector<Shape2D> kept = SK::reconstructBoundaries2(curves, true, false);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(area(kept[0]), 1.0, 1e-12);

  // Two squares meeting at (1, 1): two loops whichever way the junction turns.
  std::vector<Curve2D> eight = ShapeTestSupport::sides(square(0, 0, 1));
  for (const Curve2D& c : ShapeTestSupport::sides(square(1, 1, 1)))
    eight.push_back(c);
  for (const bool leftmost : {false, true}) {
    const std::vector<Shape2D> loops = SK::reconstructBoundaries(eight, leftmost);
    ASSERT_EQ(loops.size(), 2u) << leftmost;
    EXPECT_NEAR(area(loops[0]) + area(loops[1]), 2.0, 1e-12);
  }
  EXPECT_TRUE(SK::reconstructBoundaries({}, true).empty());
  // A closed curve is a shape of its own.
  const std::vector<Shape2D> disc = SK::reconstructBoundaries({Curve2D(makeCircle(pt(0, 0), 1.0, true))}, true);
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_TRUE(disc[0].isCircle());
}

TEST(ShapeSplit, SplitAndTrimKeepTheArea)
{
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  const Line2D up = makeLine(pt(0.5, -1), pt(0.5, 2));
  const std::vector<Shape2D> halves = unit.split(up);
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_NEAR(area(halves[0]), 0.5, 1e-12);
  EXPECT_NEAR(area(halves[1]), 0.5, 1e-12);
  // The line points upwards: false keeps what lies to its left, true what lies to its right. The
  // centre points confirm the sides, which equal areas of 0.5 could not.
  const std::vector<Shape2D> left = unit.trim(up, false), right = unit.trim(up, true);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_LT(left[0].centerPoint().coord().x, 0.5);
  EXPECT_GT(right[0].centerPoint().coord().x, 0.5);

  // Along a side, and missing the shape: the square itself.
  const std::vector<Shape2D> along = unit.split(makeLine(pt(-1, 0), pt(2, 0)));
  ASSERT_EQ(along.size(), 1u);
  EXPECT_NEAR(area(along[0]), 1.0, 1e-12);
  EXPECT_EQ(unit.split(makeLine(pt(5, 0), pt(5, 1))).size(), 1u);

  // Through both arms of a U: three shapes, no chord across the gap.
  const std::vector<XY> u = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
  const Shape2D shapeU(points(u), true, false);
  const std::vector<Shape2D> parts = shapeU.split(makeLine(pt(-1, 5), pt(11, 5)));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_NEAR(area(parts), bg::area(bgPolygon(u)), 1e-9);
  // The line runs in the direction of growing x, so its left side is above it: the two arm tops, 3
  // by 5 each.
  EXPECT_NEAR(area(shapeU.trim(makeLine(pt(-1, 5), pt(11, 5)), false)), 2 * 3 * 5, 1e-9);

  // Through an arched side.
  const Shape2D arched({seg(0, 10, 0, 0), seg(0, 0, 10, 0), seg(10, 0, 10, 10),
                        Curve2D(makeArc(pt(10, 10), pt(5, 15), pt(0, 10)))},
                       true, false);
  // The line enters through the bottom side and leaves through the arc. The whole is a 10 by 10
  // square plus a half disc of radius 5, 100 + 12.5 pi.
  const std::vector<Shape2D> pieces = arched.split(makeLine(pt(4, -1), pt(4, 20)));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(area(pieces), 100 + M_PI * 12.5, 1e-3);
  EXPECT_THROW(Shape2D().split(up), X::InvalidGeometry);
}

TEST(ShapeSplit, DiscOfOneCircle)
{
  // Oriented on construction, so a clockwise circle splits like the other.
  const double d = 0.3;
  struct Case
  {
    const char* name;
    Line2D line;
    double smaller;  // the circular segment's area, r = 1
  };
  // For d = 0.3 the smaller part is about 1.266 - 0.286 = 0.980, leaving about 2.162 for the
  // other. A line through the centre gives two equal halves.
  const std::vector<Case> cases = {
    {"off the centre", makeLine(pt(d, -2), pt(d, 2)), std::acos(d) - d * std::sqrt(1 - d * d)},
    {"through the centre", makeLine(pt(2, 0), pt(-2, 0)), M_PI / 2},
    // The circle starts at (0, 1): the line meets it at its joint.
    {"through the start", makeLine(pt(0, -2), pt(0, 2)), M_PI / 2},
  };
  for (const bool clockWise : {false, true}) {
    const Shape2D disc({Curve2D(makeCircle(pt(0, 0), 1.0, clockWise))}, true, false);
    ASSERT_TRUE(disc.getBoundary().front().startPoint().equals(pt(0, 1)));
    // Start and end of the closed circle coincide at a point on this line, so a test of the end
    // points alone would wrongly take the whole circle for part of it.
    EXPECT_FALSE(disc.getBoundary().front().isLyingOn(makeLine(pt(0, -2), pt(0, 2))));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (clockWise ? ", clockwise" : ", counter-clockwise"));
      const std::vector<Shape2D> parts = disc.split(c.line);
      ASSERT_EQ(parts.size(), 2u);
      // The sum is of signed areas, so parts that kept a clockwise direction would give -pi and
      // fail.
      EXPECT_NEAR(area(parts), M_PI, 1e-3);
      // Taking the minimum keeps the check independent of the order in which the parts are
      // returned.
      EXPECT_NEAR(std::min(area(parts[0]), area(parts[1])), c.smaller, 1e-3);
      EXPECT_EQ(disc.trim(c.line, true).size(), 1u);
    }
  }
}
