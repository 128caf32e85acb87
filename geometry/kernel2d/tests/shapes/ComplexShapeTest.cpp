// Shapes with holes: which holes the checking constructor accepts, and the
// hole-aware inside tests and nearest points.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "RegionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace RegionTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

// Corners (0,0) to (10,10). The expected numbers in the tests are worked out by hand from this
// square, so changing it means working them out again.
const std::vector<XY> outer = square(0, 0, 10);

// The hole spans 4 to 6 in x and y, centred on (5,5), which leaves a solid area of 100 - 4 = 96.
ComplexShape2D framed()
{
  return ComplexShape2D(polygon(outer), {polygon(square(4, 4, 2))});
}

}  // namespace

TEST(ComplexShape, HolesTheConstructorAcceptsAndRejects)
{
  struct Row
  {
    std::string name;
    std::vector<std::vector<XY>> holes;
    bool accepted;
  };
  // Contact at a single point is accepted and contact along a length is rejected. The diamond
  // meets x = 0 only at (0,5), while the square at (0,4) lies along it from y = 4 to 6. Likewise
  // two holes may meet at (4,4) but may not share the side x = 4 from y = 2 to 4.
  const std::vector<Row> rows = {
    {"hole in the middle", {square(4, 4, 2)}, true},
    {"hole crossing the outer boundary", {square(9, 4, 2)}, false},
    {"hole outside", {square(20, 4, 2)}, false},
    {"hole sharing part of an edge", {square(0, 4, 2)}, false},
    {"hole touching the boundary in a corner point", {{{0, 5}, {2, 3}, {4, 5}, {2, 7}}}, true},
    {"overlapping holes", {square(2, 2, 3), square(4, 4, 3)}, false},
    {"holes touching in one point", {square(2, 2, 2), square(4, 4, 2)}, true},
    {"holes sharing an edge", {square(2, 2, 2), square(4, 2, 2)}, false},
    {"hole inside a hole", {square(2, 2, 6), square(4, 4, 2)}, false},
  };
  for (const Row& row : rows) {
    std::vector<Shape2D> holes;
    for (const std::vector<XY>& h : row.holes)
      holes.push_back(polygon(h));
    if (row.accepted) {
      const ComplexShape2D c(polygon(outer), holes);
      // The count shows that holes touching in a point stay separate and are not merged into one.
      EXPECT_EQ(c.getInternalBoundaries().size(), holes.size()) << row.name;
    } else {
      EXPECT_THROW(ComplexShape2D(polygon(outer), holes), X::InvalidGeometry) << row.name;
    }
  }
}

TEST(ComplexShape, ContainsAndNearestPointInAndOnAHole)
{
  const ComplexShape2D c = framed();
  struct Row
  {
    double x, y;
    bool inside;
    // Expected nearest point; for a point of the shape, boundary included, it is the point itself.
    double nx, ny;
  };
  // Points in the hole are kept off its centre, where all four sides are 1 away and the nearest
  // point would not be unique. From (5,5.5) the side y = 6 is 0.5 away and the others at least 1.
  const std::vector<Row> rows = {
    {1, 1, true, 1, 1},       // in the solid part
    {5, 5.5, false, 5, 6},    // inside the hole: out to its nearest side
    {4.5, 5, false, 4, 5},    // inside the hole, near another side
    {4, 5, true, 4, 5},       // on the hole's boundary
    {12, 5, false, 10, 5},    // outside the outer shape
    {10, 3, true, 10, 3},     // on the outer boundary
  };
  for (const Row& r : rows) {
    EXPECT_EQ(c.contains(pt(r.x, r.y)), r.inside) << r.x << ", " << r.y;
    const Point2D n = c.nearestPoint(pt(r.x, r.y));
    EXPECT_NEAR(n.coord().x, r.nx, 1e-9) << r.x << ", " << r.y;
    EXPECT_NEAR(n.coord().y, r.ny, 1e-9) << r.x << ", " << r.y;
  }

  // A segment inside the hole: its nearest pair is on the hole's boundary.
  const std::pair<Point2D, Point2D> p = c.nearestPoint(seg(4.8, 5, 5.2, 5));
  // The ends are each 0.8 from x = 4 or x = 6, a tie, so only the distance is checked and not
  // which pair comes back.
  EXPECT_NEAR(p.first.distance(p.second), 0.8, 1e-9);
  EXPECT_NEAR(c.distance(seg(4.8, 5, 5.2, 5)), 0.8, 1e-9);
  // Nearest boundary pair of a segment in the solid part: the hole is nearer than the outer edge.
  const std::pair<Point2D, Point2D> b = c.nearestPointOnBoundary(seg(3, 2, 3, 8));
  EXPECT_NEAR(b.first.distance(b.second), 1.0, 1e-9);
  // The first point of the pair lies on the shape. Its y is left unchecked because any height from
  // 4 to 6 gives the same distance of 1.
  EXPECT_NEAR(b.first.coord().x, 4.0, 1e-9);
}

TEST(ComplexShape, ContainsAShapeOnlyAwayFromItsHoles)
{
  const ComplexShape2D c = framed();
  EXPECT_TRUE(c.contains(polygon(square(1, 1, 2))));
  EXPECT_FALSE(c.contains(polygon(square(3, 3, 2))));       // over the hole's edge
  // This square crosses no boundary and lies within the outer one, so only the hole itself can
  // rule it out.
  EXPECT_FALSE(c.contains(polygon(square(4.5, 4.5, 1))));   // in the hole
  EXPECT_FALSE(c.contains(polygon(square(8, 8, 4))));       // out of the outer shape
}

TEST(ComplexShape, QueriesAndConversions)
{
  const ComplexShape2D c = framed();
  EXPECT_TRUE(c.isValid());
  EXPECT_TRUE(c.isConnected());
  EXPECT_FALSE(c.isSimple());
  EXPECT_TRUE(ComplexShape2D(polygon(outer)).isSimple());
  EXPECT_EQ(c.getBoundary().size(), 8u);
  ASSERT_EQ(c.getBoundaryLoops().size(), 2u);
  EXPECT_EQ(c.getBoundaryLoops()[1].size(), 4u);
  // The line y = 5 crosses the boundary at x = 0, 4, 6 and 10.
  EXPECT_EQ(c.intersect(makeLine(pt(-1, 5), pt(11, 5))).size(), 4u);

  const Shape2D disc({Curve2D(makeCircle(pt(0, 0), 5, false))}, true, true);
  EXPECT_TRUE(ComplexShape2D(disc).isCircle());
  // The outer boundary is still a circle, but a hole is enough to make the answer false.
  EXPECT_FALSE(ComplexShape2D(disc, {polygon(square(-1, -1, 2))}).isCircle());

  EXPECT_FALSE(ComplexShape2D().isValid());
  EXPECT_FALSE(ComplexShape2D().toMultiShape2D().isValid());
  const MultiShape2D m = c.toMultiShape2D();
  ASSERT_TRUE(m.isConnected());
  EXPECT_NEAR(area(m), 96.0, 1e-9);

  const std::vector<BoundaryComponent2D> loops =
    getBoundaryLoops(ComplexShape2D(polygon(outer), {polygon(square(1, 1, 2)), polygon(square(6, 6, 2))}));
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].external.size(), 4u);
  EXPECT_EQ(loops[0].internals.size(), 2u);
  const std::vector<BoundaryComponent2D> simple = getBoundaryLoops(polygon(outer));
  ASSERT_EQ(simple.size(), 1u);
  EXPECT_TRUE(simple[0].internals.empty());
  // A simple shape reads as its multi-shape does: the same curves, none when empty.
  const Shape2D sector({Curve2D(makeArc(pt(1, 0), pt(0.6, 0.8), pt(0, 1))), seg(0, 1, 0, 0), seg(0, 0, 1, 0)}, true, false);
  for (const Shape2D& s : {polygon(outer), sector, Shape2D()}) {
    const std::vector<BoundaryComponent2D> direct = getBoundaryLoops(s), whole = getBoundaryLoops(s.toMultiShape2D());
    // Stops the test here on a mismatch, since the loops below index both results by the same k.
    ASSERT_EQ(direct.size(), whole.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
      ASSERT_EQ(direct[k].external.size(), whole[k].external.size());
      // Curves are compared position by position, so their order has to match as well.
      for (std::size_t i = 0; i < direct[k].external.size(); ++i)
        EXPECT_EQ(direct[k].external[i].implementation(), whole[k].external[i].implementation());
      EXPECT_EQ(direct[k].internals.size(), whole[k].internals.size());
    }
  }
}

TEST(ComplexShape, MovesCarryTheHoles)
{
  // The hole moves to x = 7 to 9, so (8,5) falls in it and (5,5), its old centre, becomes solid.
  const ComplexShape2D moved = framed().translate(makeLine(pt(0, 0), pt(1, 0)), 3.0);
  EXPECT_FALSE(moved.contains(pt(8, 5)));
  EXPECT_TRUE(moved.contains(pt(5, 5)));
  const ComplexShape2D turned = framed().rotate(pt(0, 0), 90.0);
  ASSERT_EQ(turned.getInternalBoundaries().size(), 1u);
  // The probe is turned by the same call as the shape, so the check does not depend on which way
  // positive angles run.
  const Point2D inHole = pt(5, 5).rotate(pt(0, 0), 90.0);
  EXPECT_FALSE(turned.contains(inHole));
  // Being outside the shape could also mean missing the outer boundary; this shows the point
  // really is in the hole.
  EXPECT_TRUE(turned.getInternalBoundaries()[0].contains(inHole));
}
