// The repair factories, the simple shape's moves, and the buffers of shapes and
// multi-shapes.
#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFactories.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "RegionTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace RegionTestSupport;
namespace X = QRN::EXCEPTION;
namespace D = QRN::ShapeKernel::details;

namespace {

// Order and starting corner are ignored, so a rotated or reversed loop still matches. The corners
// passed in must be distinct: only then do equal counts make the match one to one. Only start
// points are compared, not the kind of curve between them.
bool sameCorners(const Shape2D& s, const std::vector<Point2D>& corners)
{
  const std::vector<Curve2D> b = s.getBoundary();
  if (b.size() != corners.size())
    return false;
  for (const Point2D& c : corners)
    if (std::none_of(b.begin(), b.end(), [&](const Curve2D& x) { return x.startPoint().distance(c) < 1e-9; }))
      return false;
  return true;
}

}  // namespace

TEST(ShapeFactories, EasilySatisfiedShape)
{
  // Written out by hand instead of with EXPECT_THROW because the message is compared too. FAIL
  // leaves the test when nothing is thrown.
  try {
    makeEasilySatisfiedShape({});
    FAIL();
  } catch (const X::GeometricException& e) {
    EXPECT_EQ(e.getMessageW(), L"Shape2D MakeEasilySatisfiedShape failed.");
  }
  // Sides in scrambled directions pass the strict construction.
  const std::vector<Curve2D> scrambled = {seg(0, 0, 1, 0), seg(1, 1, 1, 0), seg(1, 1, 0, 1), seg(0, 0, 0, 1)};
  // The second and fourth sides run against the loop (0, 0), (1, 0), (1, 1), (0, 1).
  const Shape2D s = makeEasilySatisfiedShape(scrambled);
  EXPECT_TRUE(sameCorners(s, points(square(0, 0, 1))));
  EXPECT_TRUE(counterClockWiseOrientation(s.getBoundary()));
  // Three sides fail it: the repair chains them with a fourth and cleans the loop.
  const Shape2D closed = makeEasilySatisfiedShape({seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1)});
  // The gap from (0, 1) back to (0, 0) becomes the fourth side.
  EXPECT_TRUE(sameCorners(closed, points(square(0, 0, 1))));
  // A bow tie is repaired to its larger lobe.
  const Shape2D lobe = makeEasilySatisfiedShape(sides({{0, 0}, {3, 3}, {3, 0}, {0, 1}}));
  // The diagonals cross at (0.75, 0.75). The right lobe has base 3 on x = 3 and height 3 - 0.75 =
  // 2.25, so area 3.375; the left one has only 0.375.
  EXPECT_NEAR(loopArea(lobe.getBoundary()), 0.5 * 3 * 2.25, 1e-9);
  // Of two equal lobes the first traced (the one the first side runs into) stays.
  const Shape2D first = makeEasilySatisfiedShape(sides({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
  // The lobes meet at (1, 1) and have area 1 each. The first side runs through that point to (2,
  // 2), hence into the right lobe.
  EXPECT_TRUE(first.contains(pt(1.5, 1)));
  EXPECT_FALSE(first.contains(pt(0.5, 1)));
}

TEST(ShapeFactories, RepairSteps)
{
  // Pieces not longer than ten tolerances go, polylines piece by piece.
  const std::vector<Curve2D> kept = D::dropShortPieces(
    {seg(0, 0, 1, 0), seg(1, 0, 1 + 5e-6, 0), seg(1 + 5e-6, 0, 1 + 2.5e-5, 0),
     Curve2D(makePolyLine({pt(2, 0), pt(3, 0), pt(3, 5e-6), pt(4, 5e-6)}))},
    true, 10.0);
  // The two pieces of length 5e-6 go. The unit segment, the 2e-5 piece and the two unit pieces of
  // the polyline stay.
  ASSERT_EQ(kept.size(), 4u);
  // The survivor keeps its own length; it is not stretched over the gap left by its dropped
  // neighbour.
  EXPECT_NEAR(kept[1].length(), 2e-5, 1e-12);
  EXPECT_TRUE(kept[2].isSegment());
  // The last argument scales the limit: at a factor of 0.5 even a piece of 1e-6 is long enough to
  // stay.
  EXPECT_EQ(D::dropShortPieces({seg(0, 0, 1e-6, 0)}, true, 0.5).size(), 1u);

  // One case: the two curves, whether the first may be turned, the expected ends of the join, and
  // which curves should come back reversed.
  struct Row
  {
    std::string name;
    Curve2D a, b;
    bool mayReverseA;
    XY from, to;
    bool aReversed, bReversed;
  };
  const std::vector<Row> rows = {
    {"end to start", seg(0, 0, 1, 0), seg(1, 1, 2, 1), true, {1, 0}, {1, 1}, false, false},
    {"end to end", seg(0, 0, 1, 0), seg(2, 1, 1, 1), true, {1, 0}, {1, 1}, false, true},
    {"start to start", seg(1, 0, 0, 0), seg(1, 1, 2, 1), true, {1, 0}, {1, 1}, true, false},
    {"start not allowed", seg(1, 0, 0, 0), seg(1, 1, 2, 1), false, {0, 0}, {1, 1}, false, false},
    {"tie keeps the earlier pair", seg(0, 0, 0, 1), seg(1, 0, 1, 1), true, {0, 0}, {1, 0}, true, false},
  };
  for (const Row& r : rows) {
    // Working copies, since the call may reverse both curves in place and the originals are needed
    // for comparison below.
    Curve2D a = r.a, b = r.b;
    // The closest pair of ends is joined. In the tie row start to start and end to end are both 1
    // apart; the former wins, so the first curve is reversed and the second is not.
    const Curve2D join = D::joiningSegment(a, b, r.mayReverseA);
    EXPECT_TRUE(join.startPoint().equals(pt(r.from.first, r.from.second))) << r.name;
    EXPECT_TRUE(join.endPoint().equals(pt(r.to.first, r.to.second))) << r.name;
    // A curve counts as reversed when it now starts where the original ended, which works because
    // each curve in the table has two different ends.
    EXPECT_EQ(a.startPoint().equals(r.a.endPoint()), r.aReversed) << r.name;
    EXPECT_EQ(b.startPoint().equals(r.b.endPoint()), r.bReversed) << r.name;
    EXPECT_TRUE(a.endPoint().equals(join.startPoint()) || !r.mayReverseA) << r.name;
    EXPECT_TRUE(b.startPoint().equals(join.endPoint())) << r.name;
  }

  // An open arc is closed by its chord.
  const Curve2D arc(makeArc(pt(0, 0), pt(1, 0), pt(0, 1), false));
  const std::vector<Curve2D> closed = D::chainIntoLoop({arc});
  // Fatal, because the checks below index the second element.
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_TRUE(closed[1].isSegment());
  EXPECT_TRUE(closed[1].startPoint().equals(arc.endPoint()));
  EXPECT_TRUE(closed[1].endPoint().equals(arc.startPoint()));

  // Three sides given every which way: turned, bridged and closed.
  const std::vector<Curve2D> three = D::chainIntoLoop({seg(1, 0, 0, 0), seg(1, 1, 1, 0), seg(0.5, 1.5, 0, 1.5)});
  // The index wraps, so the end of the last side is also compared with the start of the first,
  // which covers the closure.
  for (std::size_t i = 0; i < three.size(); ++i)
    EXPECT_TRUE(three[i].endPoint().equals(three[(i + 1) % three.size()].startPoint())) << i;
  EXPECT_NO_THROW(Shape2D(three, true, false));
  const std::vector<Curve2D> square3 = D::chainIntoLoop({seg(0, 0, 1, 0), seg(1, 0, 1, 1), seg(1, 1, 0, 1)});
  // Exactly one side is added: sides that already touch get no zero-length join between them.
  ASSERT_EQ(square3.size(), 4u);
  EXPECT_TRUE(sameCorners(Shape2D(square3, true, false), points(square(0, 0, 1))));

  // There is nothing to chain in an empty list, so it throws, unlike makeSimplifiedShape, which
  // answers an empty list with an empty result.
  EXPECT_THROW(D::chainIntoLoop({}), X::DegenerateGeometry);
}

TEST(ShapeFactories, SimplifiedShapes)
{
  EXPECT_TRUE(makeSimplifiedShape({}).empty());
  // A full circle is a loop by itself and must come back as a circle, not as a chain of segments.
  const std::vector<Shape2D> one = makeSimplifiedShape({Curve2D(makeCircle(pt(0, 0), 1, false))});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one[0].isCircle());
  // Longer loops are cleaned first; every rotation gives the same square.
  const std::vector<Shape2D> squares = makeSimplifiedShape(sides(square(0, 0, 1)));
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_TRUE(sameCorners(squares[0], points(square(0, 0, 1))));
}

TEST(ShapeFactories, PolygonsAndDuplicates)
{
  // The fourth point repeats the first. Without it the remaining four are the corners of the unit
  // square.
  const Shape2D s = makeShapeRemovingDuplicate(points({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}), true);
  EXPECT_TRUE(sameCorners(s, points(square(0, 0, 1))));

  const Shape2D disc({Curve2D(makeCircle(pt(0, 0), 10, false))}, true, true);
  // The shape keeps a long straight run as one polyline: count its sides.
  const auto sidesOf = [](const Shape2D& shape) {
    // Cutting each curve into segments makes the count independent of how the shape groups its
    // straight runs.
    std::vector<Curve2D> out;
    for (const Curve2D& c : shape.getBoundary())
      for (const Segment2D& s : c.segmentize(0.01))
        out.emplace_back(s);
    return out;
  };
  const std::vector<Curve2D> octagon = sidesOf(makePolygon(disc, 8));
  EXPECT_EQ(octagon.size(), 8u);
  // The corners lie on the circle itself, so the polygon is inscribed.
  for (const Curve2D& c : octagon)
    EXPECT_NEAR(c.startPoint().distance(pt(0, 0)), 10.0, 0.01);
  const std::size_t all = Curve2D(makeCircle(pt(0, 0), 10, false)).segmentize(0.01).size();
  // Two sides cannot enclose an area. The result then has as many sides as the circle cut at 0.01.
  EXPECT_EQ(sidesOf(makePolygon(disc, 2)).size(), all);
}

TEST(ShapeMotions, EveryBoundaryPointMovesLikeAPoint)
{
  const Shape2D s = polygon({{0, 0}, {3, 0}, {3, 1}, {1, 2}});
  const Line2D along = makeLine(pt(0, 0), pt(1, 1));
  const Shape2D moved = s.translate(along, 2.0);
  std::vector<Point2D> expected;
  for (const Curve2D& c : s.getBoundary())
    expected.push_back(c.startPoint().translate(along, 2.0));
  // The expected corners come from moving each start point on its own, so the shape must agree
  // with the motion of a point.
  EXPECT_TRUE(sameCorners(moved, expected));
  EXPECT_TRUE(counterClockWiseOrientation(moved.getBoundary()));

  const Shape2D turned = s.rotate(pt(0, 0), 90.0);
  expected.clear();
  for (const Curve2D& c : s.getBoundary())
    expected.push_back(c.startPoint().rotate(pt(0, 0), 90.0));
  EXPECT_TRUE(sameCorners(turned, expected));
  EXPECT_TRUE(counterClockWiseOrientation(turned.getBoundary()));

  const Shape2D unit = polygon(square(0, 0, 1));
  // An absolute result, independent of the translation of points: two units along x take the
  // square to (2, 0).
  EXPECT_TRUE(sameCorners(unit.translate(makeLine(pt(0, 0), pt(1, 0)), 2.0), points(square(2, 0, 1))));
  const Shape2D corner = unit.rotate(pt(0, 0), 90.0);
  // Area and pivot are checked because they hold for either sense of rotation: the turned square
  // has area 1 and still has a corner at the origin.
  EXPECT_NEAR(loopArea(corner.getBoundary()), 1.0, 1e-9);
  const std::vector<Curve2D> sidesOfCorner = corner.getBoundary();
  EXPECT_TRUE(std::any_of(sidesOfCorner.begin(), sidesOfCorner.end(),
                          [](const Curve2D& c) { return c.startPoint().distance(pt(0, 0)) < 1e-9; }));

  const Shape2D disc({Curve2D(makeCircle(pt(1, 1), 2, false))}, true, true);
  EXPECT_TRUE(disc.translate(along, 1.0).contains(pt(1, 1).translate(along, 1.0)));
  EXPECT_THROW(Shape2D().rotate(pt(0, 0), 10.0), X::InvalidGeometry);
}

TEST(ShapeBuffers, ChecksAndZones)
{
  const Shape2D unit = polygon(square(0, 0, 1));
  // The circle cuts the bottom side at x = 0.25 and x = 0.75, the places where the offset distance
  // changes.
  const Arc2D circle = makeCircle(pt(0.5, 0), 0.25, false);
  // With a circle neither distance may be negative, while the plain buffer below accepts a
  // negative one and shrinks.
  EXPECT_THROW(unit.bufferizeWithCircle(-1, 1, circle), X::InvalidGeometry);
  EXPECT_THROW(unit.bufferizeWithCircle(1, -1, circle), X::InvalidGeometry);
  EXPECT_THROW(Shape2D().bufferizeWithCircle(1, 1, circle), X::InvalidGeometry);
  EXPECT_THROW(Shape2D().bufferize(1), X::InvalidGeometry);
  // The unit square gains four strips of 1 x 0.5 and four quarter discs of radius 0.5: 1 + 2 +
  // pi/4.
  EXPECT_NEAR(loopArea(unit.bufferize(0.5).getBoundary()), 3 + M_PI / 4, 1e-3);
  // Each side moves in by 0.25, leaving a square of side 0.5.
  EXPECT_NEAR(loopArea(unit.bufferize(-0.25).getBoundary()), 0.25, 1e-9);
  // Inside the circle the bottom side is offset by 1, elsewhere by 0.5, with discs
  // of radius 1 where it crosses the circle.
  const Shape2D mixed = unit.bufferizeWithCircle(1, 0.5, circle);
  // Most probes come in pairs just within and just beyond a limit. (-0.45, 1.45) tests the rounded
  // corner: it is about 0.64 from (0, 1), more than 0.5.
  const struct
  {
    XY p;
    bool inside;
  } probes[] = {{{0.5, -0.95}, true}, {{0.5, -1.05}, false}, {{-0.45, 0.9}, true}, {{-0.55, 0.9}, false},
                {{-0.45, 1.45}, false}, {{0.5, 1.45}, true}, {{0.5, 1.55}, false}};
  for (const auto& probe : probes)
    EXPECT_EQ(mixed.contains(pt(probe.p.first, probe.p.second)), probe.inside) << probe.p.first << " " << probe.p.second;
}

TEST(MultiShapeBuffers, BothAlgorithmsGiveTheSameZone)
{
  const MultiShape2D framed(ComplexShape2D(polygon(square(0, 0, 10)), {polygon(square(4, 4, 2))}));
  for (const Config::MultiBufferizeAlgorithm algorithm : {Config::MULTI_BUFFER_BANDS, Config::MULTI_BUFFER_OFFSET}) {
    // The switch is global, so both algorithms face the same expectations in turn and the setting
    // outlives the loop.
    Config::setMultiBufferizeAlgorithm(algorithm);
    // An empty multi-shape yields an invalid result instead of throwing as an empty Shape2D does.
    EXPECT_FALSE(MultiShape2D().bufferize(1.0).isValid());
    EXPECT_FALSE(MultiShape2D().bufferize(-1.0).isValid());
    // The outer square grows with rounded corners, the hole shrinks to 1 x 1.
    const MultiShape2D grown = framed.bufferize(0.5);
    // The outer square gains 40 x 0.5 = 20 plus the rounded corners, and the hole of side 2 loses
    // 0.5 on each side, leaving 1.
    EXPECT_NEAR(area(grown), 100 + 20 + M_PI / 4 - 1, 1e-3) << algorithm;
    EXPECT_EQ(holeCount(grown), 1u) << algorithm;
    // Shrinking swaps the roles: the outer square becomes 9 x 9, and the hole grows from 4 by 8 x
    // 0.5 = 4 plus its rounded corners.
    EXPECT_NEAR(area(framed.bufferize(-0.5)), 81 - (4 + 4 + M_PI / 4), 1e-3) << algorithm;
  }
  // Put back for the region check below and for later tests in the same process.
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_BANDS);
  // Buffering by region: the shape lies inside the region; nothing outside it.
  EXPECT_NEAR(area(framed.bufferize(0.5, 0, polygon(square(-1, -1, 20)))), 100 + 20 + M_PI / 4 - 1, 1e-3);
}

// The switch is set before the threads start and only read while they buffer.
TEST(MultiShapeBuffers, SwitchReadFromSeveralThreads)
{
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_OFFSET);
  const MultiShape2D square2(polygon(square(0, 0, 2)));
  // Atomic because all the threads increment it.
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) {
        // An exception that left the thread function would end the whole process; caught here, it
        // only leaves the count short.
        try {
          // The 2 x 2 square buffered by 1 has area 4 + 8 + pi = 12 + pi.
          if (!MultiShape2D().bufferize(1.0).isValid() && std::fabs(area(square2.bufferize(1.0)) - (12 + M_PI)) < 1e-3)
            ++answered;
        } catch (...) {
        }
      }
    });
  // Joining comes before the switch is changed and the counter read; the threads also hold
  // references to locals of this test.
  for (std::thread& t : threads)
    t.join();
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_BANDS);
  // Four threads with 20 rounds each; one wrong area or one exception makes the total smaller.
  EXPECT_EQ(answered.load(), 80);
}
