// The spatial index: small hand-made cases, brute force over random boxes
// (planar, ellipsoidic with boxes straddling 180 degrees, and handles), and many
// threads querying one tree that none has built yet.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Tree2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <utility>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

using PlanarTree = Tree2D<BoxEuclidean2D, PointEuclidean2D>;
using EllTree = Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D>;
using HandleTree = Tree2D<Box2D, Point2D>;

BoxEuclidean2D planarBox(double x0, double y0, double x1, double y1)
{
  return BoxEuclidean2D(QRNReal2D(x0, y0), QRNReal2D(x1, y1));
}

std::vector<int> sorted(std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<BoxEllipsoidic2D> randomEllipsoidicBoxes(std::mt19937& random, int n)
{
  std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0), half(0.0, 3.0);
  std::vector<BoxEllipsoidic2D> boxes;
  for (int i = 0; i < n; ++i) {
    BoxEllipsoidic2D b;
    // Every fourth box straddles the 180th meridian.
    const double centre = i % 4 == 0 ? 180.0 - half(random) * 0.3 : lon(random);
    b.setParameters(QRNReal2D(centre, lat(random)), QRNReal2D(half(random) + 0.5, half(random)));
    boxes.push_back(b);
  }
  return boxes;
}

// The leaf order of the tree as its build sorted it before runs already in order
// were left as they came: each node's items sorted along its box's longer side
// (y on a tie), the largest power of two no more than the count to the left,
// at least half the count.
void referenceLeafOrder(const std::vector<BoxEuclidean2D>& items, std::vector<int>& order, int start, int count)
{
  if (count == 1)
    return;
  BoxEuclidean2D box = items[order[start]];
  for (int k = start; k < start + count; ++k)
    box.extend(items[order[k]]);
  const QRNReal2D size = box.size();
  const int axis = size.y >= size.x ? 1 : 0;
  const auto key = [&](int i) {
    return axis == 0 ? (items[i].m_min.x + items[i].m_max.x) * 0.5 : (items[i].m_min.y + items[i].m_max.y) * 0.5;
  };
  std::sort(order.begin() + start, order.begin() + start + count, [&](int a, int b) { return key(a) < key(b); });
  int m = 1;
  while (m * 2 <= count)
    m *= 2;
  const int left = std::min(m, count - m / 2);
  referenceLeafOrder(items, order, start, left);
  referenceLeafOrder(items, order, start + left, count - left);
}

}  // namespace

TEST(Tree2D, EmptyAndSingle)
{
  PlanarTree empty;
  EXPECT_TRUE(empty.search(planarBox(0, 0, 1, 1)).empty());
  EXPECT_TRUE(empty.nearestSearch(PointEuclidean2D(0, 0), true).empty());
  EXPECT_TRUE(empty.getBoundingBox().empty());
  EllTree emptyEll;
  EXPECT_EQ(emptyEll.getBoundingBox().getSweeps().x, 0.0);
  HandleTree emptyHandles;
  EXPECT_FALSE(emptyHandles.getBoundingBox().isValid());

  PlanarTree one({planarBox(0, 0, 1, 1)});
  EXPECT_EQ(one.search(planarBox(0.5, 0.5, 2, 2)), std::vector<int>{0});
  EXPECT_TRUE(one.search(planarBox(5, 5, 6, 6)).empty());
}

TEST(Tree2D, ThreeItemsInARow)
{
  PlanarTree tree({planarBox(0, 0, 1, 1), planarBox(2, 0, 3, 1), planarBox(4, 0, 5, 1)});
  EXPECT_EQ(tree.search(planarBox(2.5, 0.5, 2.6, 0.6)), std::vector<int>{1});
  EXPECT_EQ(sorted(tree.nearestSearch(PointEuclidean2D(1.5, 0.5), true)), (std::vector<int>{0, 1}));
  // Within twice the tolerance a touching box overlaps.
  EXPECT_EQ(tree.search(planarBox(1.0 + 1.5e-6, 0, 1.5, 1)), std::vector<int>{0});
  EXPECT_TRUE(tree.search(planarBox(1.0 + 2.5e-6, 0, 1.5, 1)).empty());
  const BoxEuclidean2D all = tree.getBoundingBox();
  EXPECT_EQ(all.m_min.x, 0.0);
  EXPECT_EQ(all.m_max.x, 5.0);
  tree.clear();
  EXPECT_EQ(tree.search(PointEuclidean2D(4.5, 0.5)), std::vector<int>{2});
  // Copies carry the built state and answer alike.
  PlanarTree copy(tree);
  EXPECT_EQ(copy.search(PointEuclidean2D(0.5, 0.5)), std::vector<int>{0});
  PlanarTree assigned;
  assigned = tree;
  EXPECT_EQ(assigned.search(PointEuclidean2D(2.5, 0.5)), std::vector<int>{1});
  // Moves take the built and the unbuilt state over.
  PlanarTree moved(std::move(copy));
  EXPECT_EQ(moved.search(PointEuclidean2D(4.5, 0.5)), std::vector<int>{2});
  PlanarTree unbuilt({planarBox(0, 0, 1, 1), planarBox(2, 0, 3, 1)});
  PlanarTree movedUnbuilt(std::move(unbuilt));
  EXPECT_EQ(movedUnbuilt.search(PointEuclidean2D(2.5, 0.5)), std::vector<int>{1});
  EXPECT_EQ(movedUnbuilt.getBoundingBox().m_max.x, 3.0);
  // A point inside two overlapping items gives both.
  PlanarTree overlapping({planarBox(0, 0, 2, 2), planarBox(1, 1, 3, 3), planarBox(5, 5, 6, 6)});
  EXPECT_EQ(sorted(overlapping.search(PointEuclidean2D(1.5, 1.5))), (std::vector<int>{0, 1}));
}

TEST(Tree2D, LeafOrderAsTheSortingBuildGivesIt)
{
  // A search over everything gives the items in leaf order, which settles the
  // order of every answer.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> pos(0.0, 100.0), ext(0.0, 3.0);
  const auto side = [](double x0, double y0, double x1, double y1) {
    return planarBox(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
  };
  std::vector<std::pair<const char*, std::vector<BoxEuclidean2D>>> cases;
  std::vector<BoxEuclidean2D> rising, falling, arc, tied, zigzag, scattered;
  for (int i = 0; i < 37; ++i) {
    rising.push_back(side(i, 0.1 * i, i + 1, 0.1 * (i + 1)));
    falling.push_back(side(40 - i, 0.5 * i, 39 - i, 0.5 * (i + 1)));
    // A quarter circle: the longer side of the nodes turns from x to y.
    const double a = 0.04 * i, b = 0.04 * (i + 1);
    arc.push_back(side(50 * std::cos(a), 50 * std::sin(a), 50 * std::cos(b), 50 * std::sin(b)));
    // Runs of equal centres, rising and falling.
    tied.push_back(side(i / 3, 0, i / 3 + 1, 0.5));
    zigzag.push_back(side(i % 2 == 0 ? i : 40 - i, 0, (i % 2 == 0 ? i : 40 - i) + 1, 1));
    const double x = pos(random), y = pos(random);
    scattered.push_back(planarBox(x, y, x + ext(random), y + ext(random)));
  }
  std::vector<BoxEuclidean2D> fallingTies = tied;
  std::reverse(fallingTies.begin(), fallingTies.end());
  cases = {{"rising", rising}, {"falling", falling},  {"arc", arc},
           {"tied", tied},     {"falling ties", fallingTies}, {"zigzag", zigzag},
           {"scattered", scattered}, {"two falling", {side(3, 0, 4, 1), side(1, 0, 2, 1)}}};
  for (const auto& c : cases) {
    for (const int n : {2, 3, 5, 16, 17, 37}) {
      const std::vector<BoxEuclidean2D> items(c.second.begin(), c.second.begin() + std::min<std::size_t>(n, c.second.size()));
      std::vector<int> expected(items.size());
      for (std::size_t i = 0; i < items.size(); ++i)
        expected[i] = static_cast<int>(i);
      referenceLeafOrder(items, expected, 0, static_cast<int>(items.size()));
      PlanarTree tree(items);
      EXPECT_EQ(tree.search(planarBox(-1000, -1000, 1000, 1000)), expected) << c.first << " " << n;
    }
  }
}

// A tree not built yet answers a search as the built one, item for item in its
// order: the chains of sides a short polyline gives and scattered boxes, up to
// and past the few items it may try one by one and a list long enough for its
// first questions to be scanned (300), queries that meet none, one or
// several items, boxes just within and just beyond twice the tolerance of the
// query, a box with a NaN corner and an endless one. The unbuilt copy is asked
// each query first; a tree asked every query in turn builds at some point.
TEST(Tree2D, UnbuiltTreeAnswersAsBuilt)
{
  std::mt19937 random(156);
  std::uniform_real_distribution<double> pos(0.0, 50.0), ext(0.0, 2.0), unit(0.0, 1.0);
  const double e = 2.0 * tolerance;
  for (const int n : {1, 2, 3, 8, 63, 64, 65, 200, 300}) {
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<BoxEuclidean2D> items;
      double x = 0.0, y = 0.0;
      for (int i = 0; i < n; ++i) {
        if (kind == 0) {
          // A wavy chain of sides: neighbours touch at their shared vertex.
          const double nx = x + 1.0 + unit(random), ny = y + unit(random) - 0.5;
          items.push_back(planarBox(x, std::min(y, ny), nx, std::max(y, ny)));
          x = nx;
          y = ny;
        } else {
          const double x0 = pos(random), y0 = pos(random);
          items.push_back(planarBox(x0, y0, x0 + ext(random), y0 + ext(random)));
        }
      }
      if (kind == 2 && n >= 3) {
        items[1] = planarBox(std::nan(""), 0.0, 1.0, 1.0);
        items[2] = planarBox(-HUGE_VAL, 10.0, 5.0, 10.5);
      }
      std::vector<BoxEuclidean2D> queries;
      for (const BoxEuclidean2D& b : items) {
        if (!std::isfinite(b.m_min.x))
          continue;
        // A point inside, one just within and one just beyond the overlap margin.
        queries.push_back(planarBox(b.m_max.x, b.m_max.y, b.m_max.x, b.m_max.y));
        queries.push_back(planarBox(b.m_max.x + 0.99 * e, b.m_min.y, b.m_max.x + 0.99 * e, b.m_min.y));
        queries.push_back(planarBox(b.m_max.x + 1.01 * e, b.m_min.y, b.m_max.x + 1.01 * e, b.m_min.y));
        queries.push_back(planarBox(b.m_min.x - 0.3, b.m_min.y - 0.3, b.m_min.x + 0.3, b.m_min.y + 0.3));
      }
      queries.push_back(planarBox(-100.0, -100.0, -90.0, -90.0));
      queries.push_back(planarBox(-1000.0, -1000.0, 1000.0, 1000.0));
      // A nearest search always builds.
      PlanarTree built(items);
      built.nearestSearch(PointEuclidean2D(0.0, 0.0), true);
      PlanarTree askedInTurn(items);
      for (std::size_t q = 0; q < queries.size(); ++q) {
        const std::vector<int> expected = built.search(queries[q]);
        PlanarTree fresh(items);
        ASSERT_EQ(fresh.search(queries[q]), expected) << "n " << n << " kind " << kind << " query " << q;
        ASSERT_EQ(askedInTurn.search(queries[q]), expected) << "n " << n << " kind " << kind << " query " << q;
      }
    }
  }
}

TEST(Tree2D, PlanarAgainstBruteForce)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> pos(0.0, 1000.0), ext(0.0, 20.0);
  std::vector<BoxEuclidean2D> boxes;
  for (int i = 0; i < 2000; ++i) {
    const double x = pos(random), y = pos(random);
    boxes.push_back(planarBox(x, y, x + ext(random), y + ext(random)));
  }
  PlanarTree tree(boxes);
  for (int q = 0; q < 200; ++q) {
    const double x = pos(random), y = pos(random);
    const BoxEuclidean2D query = planarBox(x, y, x + ext(random) * 3, y + ext(random) * 3);
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
      if (query.overlaps(boxes[i], -1.0))
        expected.push_back(i);
    EXPECT_EQ(sorted(tree.search(query)), expected) << q;
    // The truly nearest item is among the candidates, and every candidate may be it.
    const PointEuclidean2D p(pos(random), pos(random));
    double best = 1e300;
    for (const BoxEuclidean2D& b : boxes)
      best = std::min(best, b.approximatedDistance(p));
    const std::vector<int> candidates = tree.nearestSearch(p, true);
    ASSERT_FALSE(candidates.empty());
    bool found = false;
    for (int i : candidates)
      found = found || boxes[i].approximatedDistance(p) == best;
    EXPECT_TRUE(found) << q;
  }
}

TEST(Tree2D, EllipsoidicAcrossTheAntimeridianAgainstBruteForce)
{
  std::mt19937 random(11);
  const std::vector<BoxEllipsoidic2D> boxes = randomEllipsoidicBoxes(random, 1500);
  EllTree tree(boxes);
  std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-75.0, 75.0);
  for (int q = 0; q < 200; ++q) {
    BoxEllipsoidic2D query;
    // Every third query straddles the antimeridian.
    query.setParameters(QRNReal2D(q % 3 == 0 ? -179.5 : lon(random), lat(random)), QRNReal2D(2.0, 1.5));
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
      if (query.overlaps(boxes[i], -1.0))
        expected.push_back(i);
    EXPECT_EQ(sorted(tree.search(query)), expected) << q;
    const PointEllipsoidic2D p(q % 3 == 0 ? 179.9 : lon(random), lat(random));
    double best = 1e300;
    for (const BoxEllipsoidic2D& b : boxes)
      best = std::min(best, b.approximatedDistance(p));
    const std::vector<int> candidates = tree.nearestSearch(p, false);
    bool found = false;
    for (int i : candidates)
      found = found || boxes[i].approximatedDistance(p) <= best + 1e-6;
    EXPECT_TRUE(found) << q;
  }
}

TEST(Tree2D, HandlesAgainstBruteForceAndMixedMetrics)
{
  std::mt19937 random(5);
  std::vector<Box2D> boxes;
  for (const BoxEllipsoidic2D& b : randomEllipsoidicBoxes(random, 300))
    boxes.push_back(Box2D(b));
  HandleTree tree(boxes);
  const Box2D query(BoxEllipsoidic2D(QRNReal2D(175.0, -10.0), QRNReal2D(-175.0, 10.0)));
  std::vector<int> expected;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
    if (query.overlaps(boxes[i], -1.0))
      expected.push_back(i);
  EXPECT_EQ(sorted(tree.search(query)), expected);
  // The bounding box is a copy: changing it leaves the tree.
  Box2D all = tree.getBoundingBox();
  all.fatten(50.0);
  EXPECT_LT(tree.getBoundingBox().size().y, all.size().y);

  HandleTree mixed({Box2D(BoxEuclidean2D(QRNReal2D(0, 0))), Box2D(BoxEllipsoidic2D())});
  EXPECT_THROW(mixed.search(Point2D(PointEuclidean2D(0, 0))), QRN::EXCEPTION::IncompatibleGeometry);
  HandleTree withInvalid({Box2D(BoxEuclidean2D(QRNReal2D(0, 0))), Box2D()});
  EXPECT_THROW(withInvalid.getBoundingBox(), QRN::EXCEPTION::GeometricException);
}

TEST(Tree2D, ManyThreadsQueryOneUnbuiltTree)
{
  std::mt19937 random(3);
  const std::vector<BoxEllipsoidic2D> boxes = randomEllipsoidicBoxes(random, 3000);
  EllTree tree(boxes);
  EllTree reference(boxes);
  BoxEllipsoidic2D query;
  query.setParameters(QRNReal2D(179.0, 10.0), QRNReal2D(5.0, 5.0));
  const std::vector<int> expected = reference.search(query);
  std::vector<std::vector<int>> answers(6);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 20; ++k) {
        answers[t] = tree.search(query);
        tree.nearestSearch(PointEllipsoidic2D(10.0 * t, 5.0), false);
      }
    });
  for (std::thread& t : threads)
    t.join();
  for (const std::vector<int>& a : answers)
    EXPECT_EQ(a, expected);
}
