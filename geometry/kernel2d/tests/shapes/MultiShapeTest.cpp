// Multi-shapes: construction from curves (shared edges cancelled, gaps closed),
// from components (overlap refused), their queries, split and trim; and the
// loops and nesting that shapes are built from.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "CurveChains.h"
#include "RegionTestSupport.h"

#include <Basics/Log.h>
#include <Basics/LogSettings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

using namespace RegionTestSupport;
namespace X = QRN::EXCEPTION;
namespace SK = QRN::ShapeKernel;

namespace {

// The protected construction steps, reached as a derived class may.
struct Steps : MultiShape2D
{
  using IShape2D::buildShapesFromLoops;
  using IShape2D::findConnectedComponents;
  using MultiShape2D::closeGapsInBoundaries;
};

// Keeps order, direction and duplicates: a side shared by two squares stays in the result twice,
// so the constructor under test has something to cancel.
std::vector<Curve2D> joined(std::vector<std::vector<Curve2D>> lists)
{
  std::vector<Curve2D> all;
  for (const std::vector<Curve2D>& l : lists)
    all.insert(all.end(), l.begin(), l.end());
  return all;
}

// Turns each side round but leaves the list in its order: corners A, B, C, D give B-A, C-B, D-C,
// A-D. Neighbours in the list therefore do not run end to start, and the loop has to be found from
// the ends.
std::vector<Curve2D> reversedSides(const std::vector<XY>& corners)
{
  std::vector<Curve2D> out;
  for (const Curve2D& c : sides(corners))
    out.push_back(c.inverse());
  return out;
}

}  // namespace

TEST(MultiShape, TouchingSquaresAsOneCurveListGiveOneComponent)
{
  // The side from (1, 0) to (1, 1) occurs in both lists, once in each direction. With the pair
  // cancelled, six of the eight curves remain and bound one 2 by 1 rectangle.
  const MultiShape2D m(joined({sides(square(0, 0, 1)), sides(square(1, 0, 1))}));
  ASSERT_EQ(m.getComponents().size(), 1u);
  EXPECT_TRUE(m.isSimple());
  EXPECT_NEAR(area(m), 2.0, 1e-9);
  EXPECT_FALSE(m.contains(pt(3, 0.5)));
  // The middle of the cancelled side now lies inside the rectangle.
  EXPECT_TRUE(m.contains(pt(1, 0.5)));

  // Two apart, one inside the other's hole: three loops, two components.
  const MultiShape2D nested(joined({sides(square(0, 0, 10)), reversedSides(square(2, 2, 6)), sides(square(4, 4, 2))}));
  ASSERT_EQ(nested.getComponents().size(), 2u);
  EXPECT_EQ(holeCount(nested), 1u);
  // The outer square less its 6 by 6 hole, plus the 2 by 2 island: 68.
  EXPECT_NEAR(area(nested), 100.0 - 36.0 + 4.0, 1e-9);
}

TEST(MultiShape, GapsClosedBelowTheToleranceOnly)
{
  // The last side stops 0.5 short of the first corner.
  const std::vector<Curve2D> open = {seg(0, 0, 2, 0), seg(2, 0, 2, 2), seg(2, 2, 0, 2), seg(0, 2, 0, 0.5)};
  // The gap from (0, 0.5) to (0, 0) is 0.5 long, below 1.0, so it is bridged and the full 2 by 2
  // square results.
  const MultiShape2D closed(open, 1.0);
  EXPECT_NEAR(area(closed), 4.0, 1e-9);
  // A tolerance equal to the gap is not enough, since the comparison is strict. The form without a
  // tolerance and a tolerance of zero refuse the same curves.
  EXPECT_THROW(MultiShape2D(open, 0.5), X::InvalidGeometry);
  EXPECT_THROW(MultiShape2D{open}, X::InvalidGeometry);
  EXPECT_THROW(MultiShape2D(open, 0.0), X::InvalidGeometry);

  // Open ends pair up by distance, the first match in order taken.
  EXPECT_EQ(Steps::closeGapsInBoundaries(open, 1.0).size(), 5u);
  std::vector<Point2D> list = {pt(0, 0), pt(1, 0)};
  // From (0.9, 0) the first entry is 0.9 away and the second 0.1, so only the second is below 0.5.
  // A match is taken out of the list, which leaves one entry.
  EXPECT_TRUE(SK::details::takeMatchingEnd(pt(0.9, 0), list, 0.5).equals(pt(1, 0)));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(SK::details::takeMatchingEnd(pt(0.5, 0), list, 0.5).isValid());  // strict: 0.5 is not below 0.5
  // A search that finds nothing returns an invalid point and puts the point asked for into the
  // list, where a later end can pair with it.
  EXPECT_EQ(list.size(), 2u);
  // Finds the (0.5, 0) that the failed search left behind. Equal points match even at tolerance 0,
  // although no distance is strictly below 0.
  EXPECT_TRUE(SK::details::takeMatchingEnd(pt(0.5, 0), list, 0.0).equals(pt(0.5, 0)));
}

// A failed construction from curves leaves its input in the log; the tolerance form does not log.
TEST(MultiShape, FailedConstructionLogsItsCurves)
{
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folderName[] = "/tmp/multishape_log_XXXXXX";
  ASSERT_NE(mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  QRN::Lumeno::Log::init(folder);
  QRN::Lumeno::LogSettings settings;
  // Without HTML the records are plain text, which the searches below depend on.
  settings.setHtmlFormat(false);
  settings.setLogTemplate(L"");
  settings.setLevel(QRN::Lumeno::Log::LEVEL_DEBUG);
  QRN::Lumeno::LogSettings::setSettings(settings);
  QRN::Lumeno::Log::getInstance();
  // Opens the file afresh on each call, so each check sees what has been written up to that
  // moment.
  const auto logText = [&] {
    std::ifstream in(folder + "/Lumenolog.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string caption = "MultiShape2D creation failed with the following boundary:";
  // The free ends (0, 0) and (0.5, 3.25) are more than 3 apart, so a tolerance of 0.1 cannot join
  // them. The uneven coordinates make the second segment easy to recognise in the log.
  const std::vector<Curve2D> open = {seg(0, 0, 1, 0), seg(1, 0, 0.5, 3.25)};
  // The tolerance form has to run first: after the logging form the caption would already be in
  // the file, and its absence could not be checked.
  EXPECT_THROW(MultiShape2D(open, 0.1), X::InvalidGeometry);
  EXPECT_EQ(logText().find(caption), std::string::npos);
  EXPECT_THROW(MultiShape2D{open}, X::InvalidGeometry);
  const std::string text = logText();
  EXPECT_NE(text.find(caption), std::string::npos);
  // One curve per record, its fields separated by tabs: the kind, then start x, start y, end x,
  // end y.
  EXPECT_NE(text.find("seg\t1\t0\t0.5\t3.25"), std::string::npos) << text;
  std::filesystem::remove_all(folder);
}

TEST(MultiShape, ComponentsMustNotOverlap)
{
  // a covers [0, 2] x [0, 2] and b covers [1, 3] x [1, 3], so they share the unit square from (1,
  // 1) to (2, 2); far begins at x = 5 and meets neither.
  const ComplexShape2D a(polygon(square(0, 0, 2))), b(polygon(square(1, 1, 2))), far(polygon(square(5, 0, 1)));
  EXPECT_THROW(MultiShape2D(std::vector<ComplexShape2D>{a, b}), X::InvalidGeometry);
  const MultiShape2D m(std::vector<ComplexShape2D>{a, far});
  EXPECT_EQ(m.getComponents().size(), 2u);
  EXPECT_FALSE(m.isConnected());
  // An island inside another component's hole does not overlap it.
  const ComplexShape2D framed(polygon(square(0, 0, 10)), {polygon(square(2, 2, 6))});
  EXPECT_EQ(MultiShape2D(std::vector<ComplexShape2D>{framed, ComplexShape2D(polygon(square(4, 4, 2)))})
              .getComponents()
              .size(),
            2u);
}

TEST(MultiShape, QueriesOverComponents)
{
  const ComplexShape2D small(polygon(square(0, 0, 1))), large(polygon(square(5, 0, 3)));
  const MultiShape2D m(std::vector<ComplexShape2D>{small, large});
  // The large square is listed second and still comes back first, so the order of the input does
  // not decide this.
  EXPECT_TRUE(m.getFirstExternalShape().equals(large.getFirstExternalShape()));
  EXPECT_EQ(m.getBoundary().size(), 8u);
  EXPECT_EQ(m.getBoundaryLoops().size(), 2u);

  // Taken before the multi-shape computes its own box. If the two shared one box object, widening
  // it would show here or in a box asked for afterwards; both are checked.
  const Box2D before = small.getBoundingBox();
  const Box2D box = m.getBoundingBox();
  EXPECT_NEAR(box.maxCoord().coord().x, 8.0, 1e-12);
  // The component's own box is not widened by the multi-shape's.
  EXPECT_NEAR(small.getBoundingBox().maxCoord().coord().x, 1.0, 1e-12);
  EXPECT_NEAR(before.maxCoord().coord().x, 1.0, 1e-12);

  // (3, 0.5) is 2 away from both squares, from x = 1 and from x = 5. The expected point lies on
  // the component listed first.
  const Point2D n = m.nearestPoint(pt(3, 0.5));
  EXPECT_NEAR(n.coord().x, 1.0, 1e-9);
  // The line x = 4 is 3 from the small square and 1 from the large one, so the search has to go on
  // past the first component to find the nearer pair.
  const std::pair<Point2D, Point2D> c = m.nearestPoint(seg(4, -1, 4, 5));
  EXPECT_NEAR(c.first.distance(c.second), 1.0, 1e-9);
  EXPECT_NEAR(m.distance(pt(4.5, 1)), 0.5, 1e-9);
  // The line enters and leaves each square: x = 0, 1, 5 and 8.
  EXPECT_EQ(m.intersect(makeLine(pt(-1, 0.5), pt(10, 0.5))).size(), 4u);

  EXPECT_TRUE(m.contains(polygon(square(6, 1, 1))));
  // This square runs from x = 0.5 to 5.5: it overlaps both components but also covers the space
  // between them, so it is not contained.
  EXPECT_FALSE(m.contains(polygon(square(0.5, 0, 5))));
  EXPECT_TRUE(CompatibleShape2D(m).getComponents().size() == 2u);
}

TEST(MultiShape, OnTheEllipsoid)
{
  // Corners are given as longitude and latitude in degrees, and the shape is built with the same
  // flags as the plane helper polygon.
  const auto geodesic = [](double lon, double lat, double size) {
    std::vector<Point2D> corners;
    for (const XY& c : square(lon, lat, size))
      corners.push_back(Point2D(QRN::ShapeKernel::PointEllipsoidic2D(c.first, c.second)));
    return Shape2D(corners, true, false);
  };
  // a spans longitudes 2.0 to 2.01 and b 2.005 to 2.015, with latitudes shifted alike, so they
  // overlap in a quarter of each; far is a whole degree to the east.
  const Shape2D a = geodesic(2.0, 45.0, 0.01), b = geodesic(2.005, 45.005, 0.01), far = geodesic(3.0, 45.0, 0.01);
  const MultiShape2D apart(std::vector<ComplexShape2D>{ComplexShape2D(a), ComplexShape2D(far)});
  EXPECT_TRUE(apart.isEllipsoidic());
  EXPECT_NEAR(apart.getBoundingBox().maxCoord().coord().x, 3.01, 1e-6);
  EXPECT_NEAR(a.getBoundingBox().maxCoord().coord().x, 2.01, 1e-6);
  const MultiShape2D u = makeUnion(a, b);
  ASSERT_TRUE(u.isConnected());
  // The first point lies in b alone. The second is east of a and south of b, in the notch of the
  // L-shaped outline, so a union that merely filled the common box would fail.
  EXPECT_TRUE(u.contains(Point2D(QRN::ShapeKernel::PointEllipsoidic2D(2.012, 45.012))));
  EXPECT_FALSE(u.contains(Point2D(QRN::ShapeKernel::PointEllipsoidic2D(2.012, 45.002))));
  const MultiShape2D d = makeDifference(a, b);
  ASSERT_TRUE(d.isConnected());
  // (2.008, 45.008) lies in the part shared with b and is removed; (2.002, 45.008) is west of b's
  // edge at 2.005 and stays.
  EXPECT_FALSE(d.contains(Point2D(QRN::ShapeKernel::PointEllipsoidic2D(2.008, 45.008))));
  EXPECT_TRUE(d.contains(Point2D(QRN::ShapeKernel::PointEllipsoidic2D(2.002, 45.008))));
}

TEST(MultiShape, EmptyMultiShape)
{
  const MultiShape2D e;
  // An empty multi-shape answers the plain queries with false, an invalid shape or an empty list.
  // Those that need a boundary to work on throw InvalidGeometry instead.
  EXPECT_FALSE(e.isValid());
  EXPECT_FALSE(e.isEuclidean());
  EXPECT_FALSE(e.contains(pt(0, 0)));
  EXPECT_FALSE(e.getFirstExternalShape().isValid());
  EXPECT_TRUE(e.specialPoints().empty());
  EXPECT_THROW(e.getBoundary(), X::InvalidGeometry);
  EXPECT_THROW(e.getBoundaryLoops(), X::InvalidGeometry);
  EXPECT_THROW(e.nearestPoint(pt(0, 0)), X::InvalidGeometry);
  EXPECT_THROW(e.nearestPointOnBoundary(seg(0, 0, 1, 0)), X::InvalidGeometry);
  // Caught by hand rather than with EXPECT_THROW because the message is checked too; FAIL reports
  // a call that returns.
  try {
    e.getBoundingBox();
    FAIL();
  } catch (const X::InvalidGeometry& ex) {
    EXPECT_EQ(ex.getMessageW(), L"Invalid geometric object in MultiShape2D::getBoundingBox: the shape is empty");
  }
}

TEST(MultiShape, SplitAndTrim)
{
  const MultiShape2D m(polygon(square(0, 0, 2)));
  const Line2D middle = makeLine(pt(1, -1), pt(1, 3));
  // The first of the pair is the part to the left of the line's direction, the second the part to
  // the right.
  const std::pair<MultiShape2D, MultiShape2D> halves = m.split(middle);
  ASSERT_TRUE(halves.first.isConnected());
  ASSERT_TRUE(halves.second.isConnected());
  EXPECT_NEAR(area(halves.first), 2.0, 1e-9);
  EXPECT_NEAR(area(halves.second), 2.0, 1e-9);
  // The line runs up: its left is x < 1.
  EXPECT_TRUE(halves.first.contains(pt(0.5, 1)));
  EXPECT_TRUE(halves.second.contains(pt(1.5, 1)));
  // True keeps the part on the right of the line, false the part on the left.
  EXPECT_TRUE(m.trim(middle, true).equals(halves.second));
  EXPECT_TRUE(m.trim(middle, false).equals(halves.first));

  // The whole square lies left of x = 5, so it all goes into the first result and the second is an
  // empty multi-shape, not an error.
  const std::pair<MultiShape2D, MultiShape2D> missed = m.split(makeLine(pt(5, -1), pt(5, 3)));
  EXPECT_NEAR(area(missed.first), 4.0, 1e-9);
  EXPECT_FALSE(missed.second.isValid());

  // A holed square cut through its hole: two U-shaped halves.
  const MultiShape2D framed(ComplexShape2D(polygon(square(0, 0, 10)), {polygon(square(4, 4, 2))}));
  const std::pair<MultiShape2D, MultiShape2D> us = framed.split(makeLine(pt(5, -1), pt(5, 11)));
  // 100 less the 2 by 2 hole is 96, and the cut through the middle shares it equally.
  EXPECT_NEAR(area(us.first), 48.0, 1e-9);
  EXPECT_NEAR(area(us.second), 48.0, 1e-9);
  EXPECT_FALSE(us.first.contains(pt(4.5, 5)));
}

TEST(MultiShape, MovesKeepEveryComponent)
{
  const MultiShape2D m(std::vector<ComplexShape2D>{ComplexShape2D(polygon(square(0, 0, 1))),
                                                   ComplexShape2D(polygon(square(3, 0, 1)))});
  // The line gives only the direction, here straight up, and the second argument the distance: the
  // second square moves to [3, 4] x [2, 3].
  const MultiShape2D moved = m.translate(makeLine(pt(0, 0), pt(0, 1)), 2.0);
  EXPECT_TRUE(moved.contains(pt(3.5, 2.5)));
  EXPECT_FALSE(moved.contains(pt(3.5, 0.5)));
  // The angle is in degrees: half a turn about the origin takes the second square to [-4, -3] x
  // [-1, 0].
  const MultiShape2D turned = m.rotate(pt(0, 0), 180.0);
  EXPECT_TRUE(turned.contains(pt(-3.5, -0.5)) || turned.contains(pt(-3.5, 0.5)));
  EXPECT_EQ(turned.getComponents().size(), 2u);
}

TEST(ShapesFromLoops, LoopsOfLooseCurves)
{
  // Two sides are turned round and all four shuffled, so neither list order nor direction gives
  // the loop away; the builder has to turn curves itself. The outline must still come out
  // counter-clockwise.
  std::vector<Curve2D> square4 = sides(square(0, 0, 2));
  square4[1] = square4[1].inverse();
  square4[3] = square4[3].inverse();
  std::mt19937 random(7);
  std::shuffle(square4.begin(), square4.end(), random);
  const std::vector<Shape2D> one = Steps::buildShapesFromLoops(square4);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(counterClockWiseOrientation(one[0].getBoundary()));
  EXPECT_TRUE(one[0].contains(pt(1, 1)));

  // Two squares sharing a corner: the leftmost turn closes each on itself.
  const std::vector<Shape2D> two =
    Steps::buildShapesFromLoops(joined({sides(square(0, 0, 1)), sides(square(1, 1, 1))}));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].getBoundary().size(), 4u);
  EXPECT_EQ(two[1].getBoundary().size(), 4u);

  // A full circle starts and ends at the same point, so a single curve closes a loop by itself.
  const std::vector<Shape2D> circle = Steps::buildShapesFromLoops({Curve2D(makeCircle(pt(0, 0), 1, false))});
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_TRUE(circle[0].isCircle());

  // Two sides of a triangle, and a chain with a gap in its middle.
  EXPECT_THROW(Steps::buildShapesFromLoops({seg(0, 0, 1, 0), seg(1, 0, 0, 1)}), X::InvalidGeometry);
  EXPECT_THROW(Steps::buildShapesFromLoops({seg(0, 0, 1, 0), seg(2, 0, 2, 1), seg(2, 1, 0, 0)}), X::InvalidGeometry);
}

namespace {

// The loop walk as it once asked every curve taken for its ends: the reference
// of the walk that keeps the ends the pool read.
std::vector<Shape2D> shapesWalkingEachCurvesEnds(const std::vector<Curve2D>& curves)
{
  // Holds the curves not yet walked. Each one taken leaves the pool, so every curve is used once
  // and the walk ends when the pool is empty.
  SK::details::OpenCurves pool;
  for (const Curve2D& c : curves)
    pool.add(c, c.startPoint(), c.endPoint());
  std::vector<Shape2D> shapes;
  SK::details::CurveChain path;
  std::vector<std::pair<std::size_t, bool>> meeting;
  std::vector<std::size_t> closing;
  while (!pool.empty()) {
    Curve2D c;
    if (path.empty()) {
      const std::size_t i = pool.first();
      c = pool.curve(i);
      pool.take(i);
    } else {
      // The flag of a match tells whether the curve starts at the path's end. If it ends there it
      // is inverted, so every candidate leads away from the path.
      pool.meeting(path.back().endPoint(), true, meeting);
      std::vector<std::pair<Curve2D, std::size_t>> candidates;
      for (const auto& m : meeting)
        candidates.emplace_back(m.second ? pool.curve(m.first) : pool.curve(m.first).inverse(), m.first);
      if (candidates.empty())
        throw X::InvalidGeometry();
      std::size_t best = 0;
      double bestAngle = 0.0;
      const Line2D t = path.back().tangent(1.0);
      // With a single candidate the loop does not run and no tangent is asked for: best stays 0.
      // Among several the smallest angle wins, and the strict comparison keeps the earliest on a
      // tie.
      for (std::size_t i = 0; candidates.size() > 1 && i < candidates.size(); ++i) {
        const double a = t.angleBetween(candidates[i].first.tangent(0.0));
        if (i == 0 || a < bestAngle) {
          best = i;
          bestAngle = a;
        }
      }
      pool.take(candidates[best].second);
      c = candidates[best].first;
    }
    path.push(c, c.startPoint());
    // Looks for curves in the path that start where the new one ends. Such a curve closes a loop
    // that may begin in the middle of the path.
    path.startingAt(c.endPoint(), closing);
    if (!closing.empty()) {
      // Only the part from the closing curve onward becomes a shape. The curves before it stay in
      // the path, and the walk goes on from the last of them.
      shapes.emplace_back(path.from(closing.front()), true, true);
      path.cut(closing.front());
    }
  }
  // Curves left over when the pool is empty form a chain that never closed.
  if (!path.empty())
    throw X::InvalidGeometry();
  return shapes;
}

}  // namespace

TEST(ShapesFromLoops, WalkKeepsTheEndsThePoolRead)
{
  // Rings of segments and arcs, two touching at a corner (a walk entering the
  // other ring there closes it first and goes on along the path left), shuffled
  // with curves turned round: the same shapes, curve for curve.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 40; ++k) {
    std::vector<Curve2D> curves;
    const auto ring = [&](double cx, double cy, double r, int n) {
      for (int i = 0; i < n; ++i) {
        // The last side ends at angle 2 pi, whose computed sine is about -2.4e-16 and not 0. The
        // ring therefore closes within the tolerance but not bit for bit, so it matters which of
        // two equal ends is kept.
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        const Point2D p = pt(cx + r * std::cos(a0), cy + r * std::sin(a0));
        const Point2D q = pt(cx + r * std::cos(a1), cy + r * std::sin(a1));
        if (i % 2)
          curves.emplace_back(makeSegment(p, q));
        else
          curves.emplace_back(makeArc(p, pt(cx + 1.1 * r * std::cos((a0 + a1) / 2), cy + 1.1 * r * std::sin((a0 + a1) / 2)), q));
      }
    };
    const double r = 1 + u(rng);
    const int n = 3 + static_cast<int>(6 * u(rng));
    ring(0, 0, r, n);
    // Touching the first at its corner at angle 0, from outside.
    ring(2 * r, 0, r, 4 + static_cast<int>(4 * u(rng)));
    if (k % 2)
      ring(10, 10, 0.5 + u(rng), 3 + static_cast<int>(4 * u(rng)));
    for (Curve2D& c : curves)
      if (u(rng) < 0.4)
        c = c.inverse();
    std::shuffle(curves.begin(), curves.end(), rng);
    // Both walks get the same shuffled list, so they start from the same curve and their results
    // can be compared index by index.
    const std::vector<Shape2D> expected = shapesWalkingEachCurvesEnds(curves);
    const std::vector<Shape2D> got = Steps::buildShapesFromLoops(curves);
    ASSERT_EQ(got.size(), expected.size()) << k;
    for (std::size_t s = 0; s < got.size(); ++s) {
      const std::vector<Curve2D> a = got[s].getBoundary(), b = expected[s].getBoundary();
      ASSERT_EQ(a.size(), b.size()) << k;
      for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, not within a tolerance, since a different choice between nearly equal
        // ends would show only in the last bits. The midpoint tells an arc from a chord with the
        // same ends.
        EXPECT_EQ(a[i].startPoint().coord().x, b[i].startPoint().coord().x) << k;
        EXPECT_EQ(a[i].startPoint().coord().y, b[i].startPoint().coord().y) << k;
        EXPECT_EQ(a[i].midPoint().coord().x, b[i].midPoint().coord().x) << k;
        EXPECT_EQ(a[i].endPoint().coord().y, b[i].endPoint().coord().y) << k;
      }
    }
  }
}

TEST(ShapesFromLoops, NestingIntoComponents)
{
  // Each square lies inside the one before it. The outermost is a component, the next its hole,
  // and the third, inside the hole, a component of its own.
  const Shape2D big = polygon(square(0, 0, 10)), hole = polygon(square(2, 2, 6)), island = polygon(square(4, 4, 2));
  const std::vector<ComplexShape2D> nested = Steps::findConnectedComponents({big, hole, island});
  ASSERT_EQ(nested.size(), 2u);
  // The island comes before the big square although it was given last, so the order of the result
  // is not that of the input when shapes nest.
  EXPECT_TRUE(nested[0].getExternalBoundary().equals(island));
  EXPECT_TRUE(nested[0].getInternalBoundaries().empty());
  EXPECT_TRUE(nested[1].getExternalBoundary().equals(big));
  ASSERT_EQ(nested[1].getInternalBoundaries().size(), 1u);
  EXPECT_TRUE(nested[1].getInternalBoundaries()[0].equals(hole));

  // The inner square first: the outer one takes it as a hole when it comes.
  const std::vector<ComplexShape2D> innerFirst = Steps::findConnectedComponents({hole, big});
  ASSERT_EQ(innerFirst.size(), 1u);
  EXPECT_TRUE(innerFirst[0].getExternalBoundary().equals(big));
  EXPECT_EQ(innerFirst[0].getInternalBoundaries().size(), 1u);

  const Shape2D left = polygon(square(0, 0, 1)), right = polygon(square(3, 0, 1));
  const std::vector<ComplexShape2D> apart = Steps::findConnectedComponents({left, right});
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_TRUE(apart[0].getExternalBoundary().equals(left));
  EXPECT_TRUE(apart[1].getExternalBoundary().equals(right));

  // The same shape twice is refused: neither copy can be taken as the hole of the other.
  EXPECT_THROW(Steps::findConnectedComponents({left, left}), X::InvalidGeometry);
  // A shape inside two unrelated shapes.
  EXPECT_THROW(Steps::findConnectedComponents({polygon(square(0, 0, 4)), polygon(square(2, 0, 4)), polygon(square(2.5, 1, 1))}),
               X::InvalidGeometry);
}
