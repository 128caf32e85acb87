// Intersection regions and full intersection records: the cases of two and
// three squares against Boost.Geometry, nesting, comparisons and the files; the
// throwing free functions and the value semantics.
#include <ShapeKernel/Exchange.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/IntersectionRegion.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/ShapeFunctions.h>
#include <ShapeKernel/ShapeIntersection.h>

#include "../ShapeTestSupport.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace QRN::ShapeKernel;
using namespace ShapeTestSupport;
using namespace TextTestSupport;

namespace {

// Builds axis-parallel squares, splits them by which inputs cover each part, and checks the parts
// by index keys, sample points and areas. The same corner lists feed the kernel's shapes and the
// Boost polygons, so both sides work on identical input. Two kinds of result must be kept apart:
// regions from getIntersectionRegions have their holes cut out, while records from
// fullIntersection keep the whole outer loop and name their holes by index once
// computeIntersectionHoles has run. Both kinds are also written to scratch files, read back and
// compared. The last test covers the small free functions and what default and copied objects
// hold.
std::vector<XY> squareCorners(double x, double y, double size)
{
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

Shape2D squareShape(double x, double y, double size)
{
  return Shape2D(points(squareCorners(x, y, size)), true, true);
}

// The polygon of a loop of segments.
BgPolygon polygonOf(const Shape2D& shape)
{
  // Every curve's corners go into the one outer ring, so the shape must have a single loop. A
  // curve that is not a polyline adds its start point only, which would turn an arc into its
  // chord.
  BgPolygon polygon;
  for (const Curve2D& c : shape.getBoundary()) {
    std::vector<Point2D> corners = c.isPolyLine() ? c.toPolyLine().getPoints() : std::vector<Point2D>{c.startPoint()};
    // The last point of a polyline is dropped because the next curve starts there; keeping it
    // would double each joint.
    corners.resize(c.isPolyLine() ? corners.size() - 1 : 1);
    for (const Point2D& p : corners)
      bg::append(polygon.outer(), BgPoint(p.coord().x, p.coord().y));
  }
  // Closes the ring and gives it the orientation Boost expects, so the area comes out positive
  // whichever way the loop was drawn.
  bg::correct(polygon);
  return polygon;
}

double bgArea(const std::vector<BgPolygon>& polygons)
{
  // The pieces of one difference or intersection do not overlap, so their areas can simply be
  // added; no pieces give 0.
  double area = 0.0;
  for (const BgPolygon& p : polygons)
    area += bg::area(p);
  return area;
}

// Takes the key by value, so the record it came from keeps its own order.
std::vector<int> sortedKey(std::vector<int> key)
{
  std::sort(key.begin(), key.end());
  return key;
}

}  // namespace

TEST(IntersectionRegions, TwoSquares)
{
  // a covers 0..4 both ways and b covers x 2..6, y 1..5, so they share x 2..4, y 1..4. inner spans
  // 1..3 and lies wholly inside a; far touches nothing.
  const Shape2D a = squareShape(0, 0, 4), b = squareShape(2, 1, 4), far = squareShape(10, 10, 1), inner = squareShape(1, 1, 2);
  const std::vector<IntersectionRegion> lens = getIntersectionRegions(a, b);
  // Stops the test here on a wrong count, since lens[0] to lens[2] are indexed below.
  ASSERT_EQ(lens.size(), 3u);
  std::vector<std::vector<std::int32_t>> keys;
  for (const IntersectionRegion& r : lens)
    keys.push_back(r.contained);
  // The regions come in lexicographic order of their keys: a alone, the shared part, b alone.
  // fullIntersection lists the shared part last instead.
  EXPECT_EQ(keys, (std::vector<std::vector<std::int32_t>>{{0}, {0, 1}, {1}}));
  EXPECT_TRUE(lens[1].region.contains(pt(3, 2)));
  EXPECT_FALSE(lens[1].region.contains(pt(1, 2)));
  EXPECT_TRUE(lens[1].isContainedInShape(1));
  // An index that belongs to neither input gives false, not an exception.
  EXPECT_FALSE(lens[1].isContainedInShape(5));

  // Disjoint squares give no {0, 1} entry: an empty overlap is left out and not returned as an
  // empty region.
  EXPECT_EQ(getIntersectionRegions(a, far).size(), 2u);
  const std::vector<IntersectionRegion> same = getIntersectionRegions(a, squareShape(0, 0, 4));
  // Equal squares leave nothing covered by one of them alone, so only the shared region remains.
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0].contained, (std::vector<std::int32_t>{0, 1}));

  const std::vector<IntersectionRegion> ring = getIntersectionRegions(a, inner);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].contained, (std::vector<std::int32_t>{0}));
  // The point (2, 2) is inside a but also inside inner, so the region of a alone must have a hole
  // there.
  EXPECT_FALSE(ring[0].region.contains(pt(2, 2)));
  EXPECT_TRUE(ring[0].region.contains(pt(0.5, 0.5)));
  EXPECT_EQ(ring[1].contained, (std::vector<std::int32_t>{0, 1}));

  // compare: order free, multiplicities counted.
  std::vector<IntersectionRegion> shuffled{lens[2], lens[0], lens[1]};
  EXPECT_TRUE(IntersectionRegion::compare(lens, shuffled));
  // Same length, and each entry on the right also occurs on the left; only counting shows that
  // lens[0] is there twice and lens[2] is absent.
  EXPECT_FALSE(IntersectionRegion::compare(lens, {lens[0], lens[0], lens[1]}));
  EXPECT_FALSE(IntersectionRegion::compare(lens, ring));
}

// Samples 200 by 200 points, 0.05 apart from about -0.48 to 9.47, which spans all three shapes.
// Boost decides which shapes cover a sample, and the kernel's regions must agree.
TEST(IntersectionRegions, GridPointsLieInTheRegionOfTheirCover)
{
  const std::vector<std::vector<XY>> corners = {squareCorners(0, 0, 6), squareCorners(3, 2, 6),
                                                {{1, 4}, {8, 5}, {4, 9}}};
  std::vector<Shape2D> shapes;
  std::vector<BgPolygon> polygons;
  for (const std::vector<XY>& c : corners) {
    shapes.emplace_back(points(c), true, true);
    polygons.push_back(bgPolygon(c));
  }
  // The list refers to the shapes and does not copy them, so the vector must be complete before
  // this call and stay alive during it.
  const std::vector<IntersectionRegion> regions = getIntersectionRegions(IShape2DList(shapes));
  const int n = 200;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Off the corners' grid, so no sample lies on a boundary.
      const double x = -0.5 + 10.0 * (i + 0.37) / n, y = -0.5 + 10.0 * (j + 0.61) / n;
      // Filled in rising k, so the exact comparison below also requires each region's indices to
      // be ascending. Near (4, 3) both squares cover the sample and the triangle does not, giving
      // {0, 1}.
      std::vector<std::int32_t> cover;
      for (std::size_t k = 0; k < polygons.size(); ++k)
        if (bg::within(BgPoint(x, y), polygons[k]))
          cover.push_back(static_cast<std::int32_t>(k));
      int holders = 0;
      for (const IntersectionRegion& r : regions) {
        if (r.region.contains(pt(x, y))) {
          ++holders;
          EXPECT_EQ(r.contained, cover) << x << " " << y;
        }
      }
      // One holder inside the union and none outside means that the regions neither overlap nor
      // leave gaps at the samples.
      EXPECT_EQ(holders, cover.empty() ? 0 : 1) << x << " " << y;
    }
  }
}

TEST(IntersectionRegions, SaveAndLoad)
{
  ScratchFolder folder;
  const std::string path = folder.file("regions.txt");
  // Widens the path char by char, which is right only while the path is plain ASCII.
  const std::wstring wide(path.begin(), path.end());
  std::vector<IntersectionRegion> regions = getIntersectionRegions(squareShape(0, 0, 4), squareShape(2, 1, 4));
  // A region that no input covers cannot come from an intersection, so it is added by hand to test
  // the empty index list in both directions.
  regions.emplace_back(squareShape(20, 20, 1), std::vector<std::int32_t>{});
  IntersectionRegion::save(wide, regions);
  const std::string text = readAll(path);
  EXPECT_NE(text.find("\n#\ncontained 0 1\n$\n"), std::string::npos);
  // An empty list still writes its keyword, with no trailing space.
  EXPECT_NE(text.find("\n#\ncontained\n$\n"), std::string::npos);
  const std::vector<IntersectionRegion> back = IntersectionRegion::load(wide);
  EXPECT_TRUE(IntersectionRegion::compare(back, regions));
  EXPECT_TRUE(back.back().contained.empty());

  EXPECT_THROW(IntersectionRegion::save(L"/nonexistent/r.txt", regions), QRN::EXCEPTION::GeometricException);
  EXPECT_THROW(IntersectionRegion::load(L"/nonexistent/r.txt"), std::exception);
  // The index line comes before any shape has been read, so there is no region to attach it to.
  writeAll(path, "ShapeKernel 1.0.0\ncontained 0\n");
  EXPECT_THROW(IntersectionRegion::load(wide), std::out_of_range);
}

TEST(ShapeIntersections, PairsAgainstBoostGeometry)
{
  struct Case
  {
    const char* name;
    std::vector<XY> a, b;
    // The expected keys in the order of the records, which is checked as well: each square alone
    // first, the shared part last.
    std::vector<std::vector<int>> keys;
  };
  const std::vector<Case> cases = {
    {"disjoint", squareCorners(0, 0, 2), squareCorners(5, 5, 2), {{0}, {1}}},
    {"overlapping", squareCorners(0, 0, 4), squareCorners(2, 1, 4), {{0}, {1}, {0, 1}}},
    {"nested", squareCorners(0, 0, 6), squareCorners(2, 2, 2), {{0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    const Shape2D a(points(c.a), true, true), b(points(c.b), true, true);
    const std::vector<ShapeIntersection> records = fullIntersection(a, b);
    ASSERT_EQ(records.size(), c.keys.size()) << c.name;
    const BgPolygon pa = bgPolygon(c.a), pb = bgPolygon(c.b);
    // Lists, because a difference or an intersection may fall into several pieces or be empty.
    std::vector<BgPolygon> onlyA, onlyB, both;
    bg::difference(pa, pb, onlyA);
    bg::difference(pb, pa, onlyB);
    bg::intersection(pa, pb, both);
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].contained, c.keys[i]) << c.name;
      // A key of two indices means the shared part; otherwise its one index picks the side. For
      // the overlapping pair the shared part is 2 by 3 = 6, which leaves 16 - 6 = 10 for each
      // square alone.
      const double expected = c.keys[i].size() == 2 ? bgArea(both) : bgArea(c.keys[i][0] == 0 ? onlyA : onlyB);
      // A nested pair's {0} record is a's whole loop: the hole is b's record.
      const double area = bg::area(polygonOf(records[i].shape));
      // Here the record's area is 6 * 6 = 36, while Boost's difference would give 36 - 4 = 32.
      if (std::string(c.name) == "nested" && c.keys[i] == std::vector<int>{0})
        EXPECT_NEAR(area, bg::area(pa), 1e-9) << c.name;
      else
        EXPECT_NEAR(area, expected, 1e-9) << c.name << " " << i;
    }
  }
}

TEST(ShapeIntersections, ListHolesAndSort)
{
  // Three squares one inside the other, spanning 0..10, 2..8 and 4..6.
  const Shape2D outer = squareShape(0, 0, 10), middle = squareShape(2, 2, 6), inner = squareShape(4, 4, 2);
  std::vector<ShapeIntersection> nested = fullIntersection(std::vector<Shape2D>{outer, middle, inner});
  std::vector<std::vector<int>> keys;
  for (const ShapeIntersection& r : nested)
    keys.push_back(sortedKey(r.contained));
  // Each key is sorted before the comparison, so the order of indices within a record is left
  // open; the order of the records is not.
  EXPECT_EQ(keys, (std::vector<std::vector<int>>{{0}, {0, 1}, {0, 1, 2}}));
  EXPECT_TRUE(fullIntersection(std::vector<Shape2D>{}).empty());

  // Built by hand so that each record's position is known: the numbers in holes are positions in
  // this vector, not indices of input shapes.
  std::vector<ShapeIntersection> records{ShapeIntersection(outer, {0}), ShapeIntersection(middle, {0, 1}),
                                         ShapeIntersection(inner, {0, 1, 2})};
  computeIntersectionHoles(records);
  // Holes are listed at every depth: the outer record names the inner square too, although middle
  // lies between them.
  EXPECT_EQ(records[0].holes, (std::vector<int>{1, 2}));
  EXPECT_EQ(records[1].holes, (std::vector<int>{2}));
  EXPECT_TRUE(records[2].holes.empty());
  std::vector<ShapeIntersection> sorted = records;
  sortIntersectionHoles(sorted);
  // Sorting puts a record after all of its holes, so the innermost comes first.
  EXPECT_TRUE(sorted[0].shape.equals(inner));
  EXPECT_TRUE(sorted[1].shape.equals(middle));
  EXPECT_TRUE(sorted[2].shape.equals(outer));
  // The hole numbers follow the move. inner went from position 2 to 0, so middle's {2} becomes
  // {0}, and outer's {1, 2} becomes {0, 1}.
  EXPECT_EQ(sorted[1].holes, (std::vector<int>{0}));
  EXPECT_EQ(sorted[2].holes, (std::vector<int>{0, 1}));
  // The same regions in another order, the indices too.
  EXPECT_TRUE(ShapeIntersection::compare(records, sorted));
  // Reversing {0, 1, 2} to {2, 1, 0} leaves the same set of covering shapes, and compare must not
  // mind.
  std::vector<ShapeIntersection> reversedKeys = records;
  std::reverse(reversedKeys[2].contained.begin(), reversedKeys[2].contained.end());
  EXPECT_TRUE(ShapeIntersection::compare(records, reversedKeys));
  std::vector<ShapeIntersection> wrongHoles = records;
  wrongHoles[0].holes = {1};
  EXPECT_FALSE(ShapeIntersection::compare(records, wrongHoles));
  EXPECT_FALSE(records[0] == wrongHoles[0]);
  // Read from left to right: the equality comes first and its result is compared with false. The
  // operator sees only the bare numbers {2} and {0}, while compare has both lists to resolve them.
  EXPECT_TRUE(records[1] == sorted[1] == false);  // holes renumbered differ as sets
  std::vector<ShapeIntersection> bad = records;
  // Position 7 does not exist in a list of three, so renumbering must throw and not read past the
  // end.
  bad[0].holes.push_back(7);
  EXPECT_THROW(sortIntersectionHoles(bad), std::out_of_range);
  EXPECT_TRUE(records[1].isContainedInShape(1));
  EXPECT_FALSE(records[1].isContainedInShape(2));
}

TEST(ShapeIntersections, PrintAndLoad)
{
  ScratchFolder folder;
  const std::string path = folder.file("records.txt");
  std::vector<ShapeIntersection> records = fullIntersection(squareShape(0, 0, 4), squareShape(2, 1, 4));
  // Must run before printing and comparing, as it fills the holes that the file stores.
  computeIntersectionHoles(records);
  ShapeIntersection::print(path, records);
  const std::string text = readAll(path);
  EXPECT_EQ(text.substr(0, 10), "shape\neuc\n");
  // Indices are separated by tabs here, and an empty holes list still keeps the tab after its
  // keyword.
  EXPECT_NE(text.find("\n#\ncontained\t0\t1\nholes\t\n$\n"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  const std::vector<ShapeIntersection> back = ShapeIntersection::load(path);
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < back.size(); ++i)
    EXPECT_TRUE(back[i] == records[i]) << i;

  // Spaces are part of the token: "contained 0 1" is no index line.
  writeAll(path, "shape\neuc\nseg\t0\t0\t1\t0\nseg\t1\t0\t0\t1\nseg\t0\t1\t0\t0\n#\ncontained 0 1\nholes\t\t2\n$\n"
                 "contained\t5\n");
  const std::vector<ShapeIntersection> spaced = ShapeIntersection::load(path);
  ASSERT_EQ(spaced.size(), 1u);  // the second record has no "$"
  EXPECT_TRUE(spaced[0].contained.empty());
  // The empty token between the two tabs is skipped. Position 2 is kept although only one record
  // was loaded: reading does not check the range.
  EXPECT_EQ(spaced[0].holes, (std::vector<int>{2}));

  // The file ends inside the shape, before its "#". That throws, whereas a record lacking only its
  // "$" is dropped silently.
  writeAll(path, "shape\neuc\nseg\t0\t0\t1\t0\n");
  EXPECT_THROW(ShapeIntersection::load(path), QRN::EXCEPTION::GeometricException);
  EXPECT_THROW(ShapeIntersection::load(folder.file("missing.txt")), QRN::EXCEPTION::GeometricException);
  EXPECT_THROW(ShapeIntersection::print(std::string("/nonexistent/x.txt"), records),
               QRN::EXCEPTION::GeometricException);
  std::ofstream closed;
  records[0].print(closed);  // writes nothing, throws nothing

  // A comma-decimal locale changes neither file.
  CommaLocale comma;
  // Without a comma locale the checks below would pass without testing anything, so the test fails
  // instead. The locale stays changed until the end of the test.
  ASSERT_TRUE(comma.active());
  ShapeIntersection::print(path, records);
  EXPECT_EQ(readAll(path), text);
  const std::vector<ShapeIntersection> again = ShapeIntersection::load(path);
  ASSERT_EQ(again.size(), records.size());
  EXPECT_TRUE(again[0] == records[0]);
  // The corner at 2.5, 1.5 gives the file fractional numbers, where a decimal comma would show.
  std::vector<IntersectionRegion> regions = getIntersectionRegions(squareShape(0, 0, 4), squareShape(2.5, 1.5, 1000));
  const std::wstring wide(path.begin(), path.end());
  IntersectionRegion::save(wide, regions);
  const std::string saved = readAll(path);
  EXPECT_NE(saved.find("\t2.5\t"), std::string::npos);
  EXPECT_EQ(saved.find("2,5"), std::string::npos);
  EXPECT_NE(saved.find("\ncontained 0 1\n"), std::string::npos);
  EXPECT_TRUE(IntersectionRegion::compare(IntersectionRegion::load(wide), regions));
}

TEST(KernelFreeFunctions, ThrowingFormsAnglesAndCopies)
{
  // Azimuths run clockwise from north: x0 and x1 are the eastward lines at heights 0 and 1 and
  // never meet, while y is the vertical line through x = 5.
  const Line2D x0 = makeLine(pt(0, 0), 90.0), x1 = makeLine(pt(0, 1), 90.0), y = makeLine(pt(5, -5), 0.0);
  EXPECT_THROW(intersect(x0, x1), QRN::EXCEPTION::EmptyIntersection);
  EXPECT_EQ(intersect(x0, y).size(), 1u);
  const Curve2D far = seg(0, 10, 1, 10), cross = seg(2, -1, 2, 1);
  EXPECT_THROW(nearestIntersect(x0, far), QRN::EXCEPTION::EmptyIntersection);
  EXPECT_THROW(nearestIntersect(far, x0), QRN::EXCEPTION::EmptyIntersection);
  EXPECT_THROW(intersect(far, x0), QRN::EXCEPTION::EmptyIntersection);
  // The lines carrying these two segments would meet at (2, 10), but cross ends at y = 1, so the
  // bounded segments have no common point.
  EXPECT_THROW(intersect(far, cross), QRN::EXCEPTION::EmptyIntersection);
  EXPECT_NEAR(nearestIntersect(x0, cross).coord().x, 2.0, 1e-12);
  EXPECT_EQ(intersect(seg(0, 0, 4, 0), cross).size(), 1u);
  // If nothing were thrown here the block would pass unnoticed, but the first check of this test
  // has already demanded the exception.
  try {
    intersect(x0, x1);
  } catch (const QRN::EXCEPTION::EmptyIntersection& e) {
    EXPECT_STREQ(e.what(), "Geometric objects are expected to intersect but their intersection is empty");
  }

  const Point2D a = pt(0, 0), b = pt(1, 0), c = pt(1, 1);
  // Exact equality is meant: the free function must return the very value of the two-line form,
  // sign included.
  EXPECT_EQ(angleToDeg(a, b, c), a.lineTo(b).angleBetween(a.lineTo(c)));
  EXPECT_NEAR(std::fabs(angleToDeg(a, b, c)), 45.0, 1e-12);
  // The parentheses matter: another grouping of the factors could round differently and break the
  // exact comparison.
  EXPECT_EQ(angleToRad(a, b, c), angleToDeg(a, b, c) * (3.141592653589793 / 180));

  // The line gives only the direction, here east, so the unit square moves to x 3..4.
  const Shape2D moved = translate(squareShape(0, 0, 1), makeLine(pt(0, 0), 90.0), 3.0);
  EXPECT_TRUE(moved.contains(pt(3.5, 0.5)));
  EXPECT_TRUE(rotate(squareShape(0, 0, 1), pt(0, 0), 180.0).contains(pt(-0.5, -0.5)));
  EXPECT_NEAR(translate(seg(0, 0, 1, 0), makeLine(pt(0, 0), 0.0), 2.0).startPoint().coord().y, 2.0, 1e-12);
  // A positive angle turns clockwise: an eastward line ends up heading south, and below the point
  // (1, 0) goes to (0, -1).
  EXPECT_NEAR(rotate(x0, pt(0, 0), 90.0).azimuth(), 180.0, 1e-9);
  EXPECT_NEAR(translate(x0, makeLine(pt(0, 0), 0.0), 1.0).origin().coord().y, 1.0, 1e-12);
  EXPECT_NEAR(rotate(seg(1, 0, 2, 0), pt(0, 0), 90.0).startPoint().coord().y, -1.0, 1e-12);

  // Copies outlive their sources.
  Shape2D copy;
  IntersectionRegion regionCopy;
  ShapeIntersection recordCopy;
  {
    const Shape2D source = squareShape(0, 0, 2);
    copy = source;
    regionCopy = IntersectionRegion(source, {3});
    recordCopy = ShapeIntersection(source, {1});
  }
  EXPECT_TRUE(copy.contains(pt(1, 1)));
  EXPECT_TRUE(regionCopy.region.contains(pt(1, 1)));
  EXPECT_TRUE(recordCopy.shape.contains(pt(1, 1)));
  EXPECT_TRUE(Shape2D().isEmpty());
  EXPECT_FALSE(copy.isEmpty());
  EXPECT_TRUE(MultiShape2D().isEmpty());
  const std::vector<Shape2D> list{copy, squareShape(5, 5, 1)};
  const IShape2DList view(list);
  EXPECT_EQ(view.size(), 2u);
  EXPECT_FALSE(view.empty());
  // Equal addresses show that the view hands out the caller's own shapes, so the vector must
  // outlive it.
  EXPECT_EQ(&view.at(1), &list[1]);
  EXPECT_EQ(&view[0], &list[0]);

  // A default result has distance 0, the same as a true hit on the boundary, so only the validity
  // of its point tells the two apart.
  const PointOnShapeBoundary none;
  EXPECT_FALSE(none.point.isValid());
  EXPECT_FALSE(none.curve.isValid());
  EXPECT_EQ(none.distance, 0.0);
  EXPECT_EQ(none.parameter, 0.0);
  EXPECT_EQ(none.loopIndex, 0);
  EXPECT_EQ(none.curveIndex, 0);
}
