// The spatial index with a NaN or infinite coordinate at the first, a middle or
// the last vertex: over the segment boxes of a vertex walk (planar, ellipsoidic
// and handle boxes) and over planar polylines, every item and crossing a brute
// force finds is still found.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Tree2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// Ordered comparisons with NaN are false, so minima, maxima and sort orders built over such a
// coordinate stop following the usual rules.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One way to spoil a walk: the vertex at this position gets the value as its x, while its y stays
// finite.
struct BadVertex
{
  const char* name;
  int position;  // -1: none
  double value;
};

// 101 vertices give 100 segments, and vertex 50 is the exact middle. Spoiling vertex 50 touches
// segments 49 and 50, while spoiling vertex 0 or 100 touches a single segment.
const int kVertices = 101;

// The first row leaves the walk finite and serves as the control for the others.
const BadVertex kCases[] = {
  {"none", -1, 0.0},          {"NaN first", 0, kNaN},     {"NaN middle", 50, kNaN},
  {"NaN last", kVertices - 1, kNaN}, {"+inf first", 0, kInf}, {"+inf middle", 50, kInf},
  {"+inf last", kVertices - 1, kInf}, {"-inf first", 0, -kInf}, {"-inf middle", 50, -kInf},
  {"-inf last", kVertices - 1, -kInf},
};

// A walk eastwards with small steps north and south, in degrees-sized units so
// that the same coordinates serve as longitudes and latitudes.
std::vector<QRNReal2D> walk(const BadVertex& bad, unsigned seed)
{
  // The engine is seeded afresh on each call, so one seed gives the same walk for all rows of the
  // table, apart from the spoilt coordinate.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(0.05, 0.3), turn(-0.4, 0.4);
  std::vector<QRNReal2D> vertices;
  QRNReal2D p(-10.0, 20.0);
  for (int i = 0; i < kVertices; ++i) {
    vertices.push_back(p);
    p = QRNReal2D(p.x + step(random), p.y + turn(random));
  }
  // The value is written after the walk is finished. Written earlier, it would carry over into the
  // x of all later vertices.
  if (bad.position >= 0)
    vertices[bad.position].x = bad.value;
  return vertices;
}

// Segment s joins vertices s and s + 1, so position 50 matches s = 49 through the second test and
// s = 50 through the first.
bool touchesBadVertex(const BadVertex& bad, int segment)
{
  return bad.position >= 0 && (segment == bad.position || segment + 1 == bad.position);
}

std::vector<int> sorted(std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

// The tree is built over all boxes, the spoilt ones included, but queried with the finite ones, so
// a bad box may not hide its neighbours.
template <class Box, class Point, class MakeBox>
void expectEverySearchAsBruteForce(const BadVertex& bad, MakeBox makeBox)
{
  const std::vector<QRNReal2D> vertices = walk(bad, 7);
  std::vector<Box> items;
  for (int i = 0; i + 1 < kVertices; ++i)
    items.push_back(makeBox(vertices[i], vertices[i + 1]));
  Tree2D<Box, Point> tree(items);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (touchesBadVertex(bad, i))
      continue;
    std::vector<int> expected;
    // Spoilt boxes are not skipped here: where the overlap test accepts one, the tree has to
    // report it too. Since j rises, the expected list is already in order and just the tree's
    // answer needs sorting.
    for (int j = 0; j < static_cast<int>(items.size()); ++j)
      if (items[i].overlaps(items[j], -1.0))
        expected.push_back(j);
    ASSERT_EQ(sorted(tree.search(items[i])), expected) << "query " << i;
  }
}

}  // namespace

TEST(NonFiniteIndex, BoxSetsFindWhatABruteForceFinds)
{
  for (const BadVertex& bad : kCases) {
    SCOPED_TRACE(bad.name);
    expectEverySearchAsBruteForce<BoxEuclidean2D, PointEuclidean2D>(
      bad, [](const QRNReal2D& a, const QRNReal2D& b) { return BoxEuclidean2D(a, b); });
    // Points wrap an infinite longitude into NaN.
    expectEverySearchAsBruteForce<BoxEllipsoidic2D, PointEllipsoidic2D>(
      bad, [](const QRNReal2D& a, const QRNReal2D& b) {
        return BoxEllipsoidic2D(PointEllipsoidic2D(a), PointEllipsoidic2D(b));
      });
    expectEverySearchAsBruteForce<Box2D, Point2D>(bad, [](const QRNReal2D& a, const QRNReal2D& b) {
      return makeBoundingBox(Point2D(PointEuclidean2D(a)), Point2D(PointEuclidean2D(b)));
    });
  }
}

// The tree returns candidates rather than one answer, so the test asks that the true nearest
// finite box is among them; extra candidates are accepted.
TEST(NonFiniteIndex, NearestCandidatesHoldTheNearestFiniteBox)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(-12.0, 20.0), y(15.0, 25.0);
  for (const BadVertex& bad : kCases) {
    SCOPED_TRACE(bad.name);
    const std::vector<QRNReal2D> vertices = walk(bad, 7);
    std::vector<BoxEuclidean2D> items;
    for (int i = 0; i + 1 < kVertices; ++i)
      items.push_back(BoxEuclidean2D(vertices[i], vertices[i + 1]));
    Tree2D<BoxEuclidean2D, PointEuclidean2D> tree(items);
    for (int round = 0; round < 50; ++round) {
      const QRNReal2D p(x(random), y(random));
      int nearest = -1;
      double best = kInf;
      for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (touchesBadVertex(bad, i))
          continue;
        // Per axis this is the gap between point and box, zero inside it. For a box from 1 to 2
        // and a point at 4 it is max(-3, 0, 2) = 2.
        const double dx = std::max({items[i].m_min.x - p.x, 0.0, p.x - items[i].m_max.x});
        const double dy = std::max({items[i].m_min.y - p.y, 0.0, p.y - items[i].m_max.y});
        if (dx * dx + dy * dy < best) {
          best = dx * dx + dy * dy;
          nearest = i;
        }
      }
      const std::vector<int> found = tree.nearestSearch(PointEuclidean2D(p), true);
      EXPECT_NE(std::find(found.begin(), found.end(), nearest), found.end()) << "point " << round;
    }
  }
}

// Finite segments alone supply the expected crossings. Further points returned by the polyline do
// not fail the test, because the comparison runs from expected to found.
TEST(NonFiniteIndex, PolyLineCrossingsFarFromTheBadVertexAreFound)
{
  for (const BadVertex& bad : kCases) {
    SCOPED_TRACE(bad.name);
    const std::vector<QRNReal2D> vertices = walk(bad, 3);
    std::vector<PointEuclidean2D> points;
    for (const QRNReal2D& v : vertices)
      points.push_back(PointEuclidean2D(v));
    const PolyLineEuclidean2D polyline(points);
    for (int i = 0; i + 1 < kVertices; ++i) {
      if (touchesBadVertex(bad, i))
        continue;
      // A short cross through the middle of segment i.
      const QRNReal2D a = vertices[i], b = vertices[i + 1];
      const QRNReal2D mid((a.x + b.x) / 2, (a.y + b.y) / 2);
      // The segment's perpendicular scaled by 0.2. For (0, 0) to (1, 0) the cross runs from (0.5,
      // -0.2) to (0.5, 0.2).
      const QRNReal2D normal(-(b.y - a.y) * 0.2, (b.x - a.x) * 0.2);
      const SegmentEuclidean2D cross(PointEuclidean2D(QRNReal2D(mid.x - normal.x, mid.y - normal.y)),
                                     PointEuclidean2D(QRNReal2D(mid.x + normal.x, mid.y + normal.y)));
      std::vector<PointEuclidean2D> expected;
      for (int j = 0; j + 1 < kVertices; ++j) {
        if (touchesBadVertex(bad, j))
          continue;
        for (const PointEuclidean2D& q :
             SegmentEuclidean2D(points[j], points[j + 1]).intersectSegment(cross, false))
          expected.push_back(q);
      }
      // The cross passes through its own segment, so an empty list would mean the reference itself
      // had failed and the loop below would check nothing.
      ASSERT_FALSE(expected.empty()) << "segment " << i;
      const std::vector<PointEuclidean2D> found = polyline.intersectSegment(cross, false);
      for (const PointEuclidean2D& q : expected) {
        const bool seen = std::any_of(found.begin(), found.end(),
                                      [&](const PointEuclidean2D& f) { return f.distance(q) < 1e-9; });
        EXPECT_TRUE(seen) << "segment " << i << " crossing at " << q.coord().x << ", " << q.coord().y;
      }
    }
  }
}
