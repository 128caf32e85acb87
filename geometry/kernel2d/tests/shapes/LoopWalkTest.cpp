// The Booleans' steps against the forms they replaced, kept here as the
// references. The loop walk against the walk that asked point buckets for every
// curve met at each chain end: going straight on over plain joints (the next
// curve starts there and no other end comes near) must give the same loops (the
// same curves, in the same order and directions) or the same exception, on the
// kept pieces of the Booleans of seeded pairs and on curve lists given in any
// order and direction, with junctions, dangling curves, closed curves and
// ellipsoidic curves (compared one by one). The pieces' labels against each
// piece placed on its own. The sweep of two groups against each other alone
// against the sweep over both that skips the pairs of one group.

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ArrangementPieces.h"
#include "CurveChains.h"
#include "LoopEnds.h"
#include "LoopWalk.h"
#include "PlanarCurves.h"
#include "PointBuckets.h"
#include "PlaneSweep.h"
#include "RegionLocator.h"
#include "SideTests.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;
namespace SK = QRN::ShapeKernel;
namespace SKD = QRN::ShapeKernel::details;

namespace {

// The walk before plain joints.
namespace reference {

struct LoopFailure
{
};

bool sameObject(const Curve2D& a, const Curve2D& b)
{
  return a.implementation() && a.implementation() == b.implementation();
}

Shape2D shapeOf(const std::vector<Curve2D>& curves)
{
  try {
    return Shape2D(curves, true, true);
  } catch (const X::Exception&) {
    throw LoopFailure();
  }
}

Shape2D shapeOfChecked(const std::vector<Curve2D>& loop)
{
  try {
    return Shape2D(loop, true, true);
  } catch (const X::Exception&) {
    throw LoopFailure();
  }
}

std::vector<Shape2D> reconstruct(const std::vector<Curve2D>& input, bool leftmost, bool strict)
{
  std::vector<Shape2D> result;
  SKD::OpenCurves list;
  list.reserve(input.size());
  for (const Curve2D& c : input) {
    const Point2D s = c.startPoint(), e = c.endPoint();
    if (s.equals(e))
      result.push_back(Shape2D(std::vector<Curve2D>{c}, false, true));
    else
      list.add(c, s, e);
  }
  if (list.empty())
    return result;
  SKD::CurveChain chain;
  chain.reserve(input.size());
  const auto takeFromList = [&](std::size_t i, bool forward) {
    if (forward) {
      chain.push(list.curve(i), list.start(i));
    } else {
      const Curve2D turned = list.curve(i).inverse();
      chain.push(turned, turned.startPoint());
    }
    list.take(i);
  };
  takeFromList(list.first(), true);
  const double tol = SKD::metricTolerance(chain.front());
  std::vector<std::size_t> closing;
  std::vector<std::pair<std::size_t, bool>> meeting;
  while (!list.empty()) {
    Point2D E = chain.back().endPoint();
    bool restarted = false;
    chain.startingAt(E, closing);
    for (const std::size_t h : closing) {
      if (h >= chain.size())
        continue;
      std::vector<Curve2D> loop = chain.from(h);
      if (!Shape2D::checkBoundary(loop, true))
        throw X::InvalidGeometry();
      try {
        result.push_back(shapeOfChecked(loop));
      } catch (const LoopFailure&) {
        if (!leftmost || strict)
          throw;
      }
      chain.cut(h);
      if (chain.empty()) {
        if (list.empty())
          return result;
        takeFromList(list.first(), true);
        E = chain.back().endPoint();
        restarted = true;
        break;
      }
    }
    if (restarted)
      continue;
    list.meeting(E, false, meeting);
    if (!meeting.empty()) {
      std::vector<SKD::LoopCandidate> candidates;
      for (const auto& m : meeting)
        candidates.push_back({list.curve(m.first), m.second});
      const SKD::LoopCandidate chosen =
        candidates.size() == 1 ? candidates.front() : SKD::chooseNextLoopCurve(candidates, chain.curves(), tol, leftmost);
      bool taken = false;
      for (std::size_t k = 0; k < candidates.size(); ++k)
        if (sameObject(candidates[k].curve, chosen.curve) && candidates[k].forward == chosen.forward) {
          takeFromList(meeting[k].first, chosen.forward);
          taken = true;
          break;
        }
      if (!taken) {
        const Curve2D next = chosen.forward ? chosen.curve : chosen.curve.inverse();
        chain.push(next, next.startPoint());
      }
      continue;
    }
    if (strict)
      throw X::InvalidIntersection();
    chain.cut(0);
    if (list.empty())
      return result;
    takeFromList(list.first(), true);
  }
  try {
    result.push_back(shapeOf(chain.curves()));
  } catch (const LoopFailure&) {
    if (!leftmost || strict)
      throw;
  }
  return result;
}

std::vector<Shape2D> walkBefore(const std::vector<Curve2D>& curves, bool leftmost, bool strict)
{
  if (curves.empty())
    return {};
  try {
    return reconstruct(curves, leftmost, strict);
  } catch (const LoopFailure&) {
    if (!leftmost)
      return walkBefore(curves, true, strict);
    throw X::InvalidGeometry();
  }
}

}  // namespace reference

// The loops as text: each curve's kind and ends to the last bit, or the
// exception's text.
std::string loopsText(const std::function<std::vector<Shape2D>()>& run)
{
  try {
    std::string text;
    char buffer[160];
    for (const Shape2D& s : run()) {
      text += "loop:";
      for (const Curve2D& c : s.getBoundary()) {
        const QRNReal2D a = c.startPoint().coord(), b = c.endPoint().coord();
        std::snprintf(buffer, sizeof buffer, " %s(%.17g %.17g, %.17g %.17g)", c.isPolyLine() ? "p" : c.isArc() ? "a" : "s",
                      a.x, a.y, b.x, b.y);
        text += buffer;
      }
      text += "\n";
    }
    return text;
  } catch (const X::Exception& e) {
    return std::string("throws ") + e.what();
  }
}

void expectSameLoops(const std::vector<Curve2D>& curves, const std::string& what)
{
  for (const bool leftmost : {false, true})
    for (const bool strict : {true, false}) {
      const std::string expected =
        loopsText([&] { return reference::walkBefore(curves, leftmost, strict); });
      const std::string got = loopsText([&] { return reconstructBoundaries2(curves, leftmost, strict); });
      ASSERT_EQ(got, expected) << what << " leftmost " << leftmost << " strict " << strict;
    }
}

// A star of n corners about c, radii drawn in [r0, r1]: a simple polygon.
Shape2D walkStar(std::mt19937& random, QRNReal2D c, double r0, double r1, int n)
{
  std::uniform_real_distribution<double> radius(r0, r1);
  std::vector<Point2D> corners;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = radius(random);
    corners.push_back(pt(c.x + r * std::cos(a), c.y + r * std::sin(a)));
  }
  return Shape2D(corners, true, false);
}

// The kept pieces of union, intersection and difference, as the Booleans keep them.
std::vector<std::vector<Curve2D>> booleanPieces(const Shape2D& a, const Shape2D& b)
{
  std::vector<Curve2D> pieces;
  SKD::PieceLabels labels;
  SKD::classifyBoundaryPieces(a, b, pieces, labels);
  std::vector<std::vector<Curve2D>> kept(3);
  for (const auto& [i, label] : labels) {
    const Curve2D& piece = pieces[static_cast<std::size_t>(i)];
    if (label.second == 0)
      kept[0].push_back(piece);
    if (label.first == 3 || label.second == 3)
      kept[1].push_back(piece);
    if (label.first == 1 || label.second == 1)
      kept[2].push_back(piece);
  }
  return kept;
}

TEST(LoopWalk, BooleanPiecesAsTheBucketWalk)
{
  std::mt19937 random(155);
  for (int round = 0; round < 60; ++round) {
    const int n = 6 + round * 7;
    const Shape2D a = walkStar(random, {0.0, 0.0}, 5.0, 10.0, n);
    const Shape2D b = walkStar(random, {round % 3 == 0 ? 0.0 : 6.0, 1.0}, 5.0, 10.0, n + round % 5);
    const std::vector<std::vector<Curve2D>> kept = booleanPieces(a, b);
    for (std::size_t op = 0; op < kept.size(); ++op)
      expectSameLoops(kept[op], "round " + std::to_string(round) + " operation " + std::to_string(op));
    // The same pieces in another order, some reversed: junctions everywhere.
    std::vector<Curve2D> shuffled = kept[0];
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (std::size_t i = 0; i < shuffled.size(); i += 3)
      shuffled[i] = shuffled[i].inverse();
    expectSameLoops(shuffled, "round " + std::to_string(round) + " shuffled");
  }
}

TEST(LoopWalk, CurveListsAsTheBucketWalk)
{
  const std::vector<Curve2D> square = sides(ShapeTestSupport::square(0, 0, 10));
  const std::vector<Curve2D> touching = sides(ShapeTestSupport::square(10, 10, 5));
  struct Case
  {
    const char* name;
    std::vector<Curve2D> curves;
  };
  std::vector<Case> cases = {
    {"square", square},
    {"square reversed side", {square[0], square[1].inverse(), square[2], square[3]}},
    {"square out of order", {square[2], square[0], square[3], square[1]}},
    {"figure eight at a corner", {square[0], square[1], touching[0], touching[1], touching[2], touching[3], square[2],
                                  square[3]}},
    {"dangling side", {square[0], square[1], square[2], square[3], seg(10, 10, 20, 25)}},
    {"open chain", {square[0], square[1], square[2]}},
    {"closed curve among sides", {square[0], Curve2D(makeCircle(pt(30, 0), 2.0, true)), square[1], square[2], square[3]}},
    {"arc side", {square[0], square[1], square[2], Curve2D(makeArc(pt(0, 10), pt(-5, 5), pt(0, 0)))}},
    {"self-crossing loop", {seg(0, 0, 10, 10), seg(10, 10, 10, 0), seg(10, 0, 0, 10), seg(0, 10, 0, 0)}},
  };
  // Sides on the ellipsoid: every end compared one by one.
  const auto geo = [](double lon, double lat) { return Point2D(PointEllipsoidic2D(lon, lat)); };
  cases.push_back({"ellipsoidic square",
                   {Curve2D(makeSegment(geo(0, 0), geo(1, 0))), Curve2D(makeSegment(geo(1, 1), geo(1, 0))),
                    Curve2D(makeSegment(geo(1, 1), geo(0, 1))), Curve2D(makeSegment(geo(0, 1), geo(0, 0)))}});
  for (const Case& c : cases)
    expectSameLoops(c.curves, c.name);
}

// The labels of the pieces against each piece placed on its own (the prepared
// inside test of the other shape, the ray tests where it cannot tell), as the
// classification placed them before runs of curves far from the other boundary
// took the labels of their first piece: pairs overlapping a little and much,
// one inside the other, apart, and touching along a side.
TEST(LoopWalk, PieceLabelsAsEachPiecePlacedAlone)
{
  std::mt19937 random(156);
  struct Pair
  {
    std::string name;
    Shape2D a, b;
  };
  std::vector<Pair> pairs;
  for (int round = 0; round < 12; ++round) {
    const int n = 20 + 40 * round;
    pairs.push_back({"star pair " + std::to_string(round), walkStar(random, {0.0, 0.0}, 8.0, 10.0, n),
                     walkStar(random, {round % 2 ? 15.0 : 4.0, 0.5}, 8.0, 10.0, n + 3)});
  }
  pairs.push_back({"inside", walkStar(random, {0.0, 0.0}, 8.0, 10.0, 50), walkStar(random, {0.0, 0.0}, 2.0, 3.0, 40)});
  pairs.push_back({"apart", walkStar(random, {0.0, 0.0}, 8.0, 10.0, 50), walkStar(random, {40.0, 0.0}, 2.0, 3.0, 40)});
  pairs.push_back({"shared side", Shape2D(points(ShapeTestSupport::square(0, 0, 10)), true, false),
                   Shape2D(points({{10, 2}, {20, 2}, {20, 8}, {10, 8}}), true, false)});
  for (const Pair& p : pairs) {
    std::vector<Curve2D> pieces;
    SKD::PieceLabels labels;
    SKD::classifyBoundaryPieces(p.a, p.b, pieces, labels);
    ASSERT_EQ(labels.size(), pieces.size()) << p.name;
    // a's pieces come first, closing at a's start.
    const Point2D aStart = pieces.front().startPoint();
    std::size_t fromB = 1;
    while (fromB < pieces.size() && !pieces[fromB - 1].endPoint().equals(aStart))
      ++fromB;
    const SKD::RegionLocator locatorA(p.a), locatorB(p.b);
    for (const auto& [i, label] : labels) {
      const bool second = static_cast<std::size_t>(i) >= fromB;
      const Curve2D& piece = pieces[static_cast<std::size_t>(i)];
      SKD::RegionLocator::Status left = SKD::RegionLocator::Undecided, right = SKD::RegionLocator::Undecided;
      std::pair<int, int> alone;
      if ((second ? locatorA : locatorB).pieceSides(piece, left, right))
        alone = {left == SKD::RegionLocator::Inside ? 3 : (second ? 2 : 1),
                 right == SKD::RegionLocator::Inside ? (second ? 1 : 2) : 0};
      else
        alone = SKD::pieceSideLabels(second ? static_cast<const IShape2D&>(p.a) : p.b, piece, second);
      // Coincident stretches carry the labels their twin settled.
      if (label == std::make_pair(3, 0) || label == std::make_pair(1, 2))
        continue;
      ASSERT_EQ(label, alone) << p.name << " piece " << i << (second ? " of b" : " of a");
    }
  }
}

// n boxes of random corners in [0, 10] and sides up to 1.5.
std::vector<SKD::PlaneBox> randomBoxes(std::mt19937& random, int n)
{
  std::uniform_real_distribution<double> at(0.0, 10.0), size(0.0, 1.5);
  std::vector<SKD::PlaneBox> boxes;
  for (int i = 0; i < n; ++i) {
    const double x = at(random), y = at(random);
    boxes.push_back({x, y, x + size(random), y + size(random)});
  }
  return boxes;
}

// The boxes of the n sides of a wavy ring of radius 1 about (cx, 0), squeezed
// in y towards its left and right by `pinch` (near 1: it comes back near itself).
std::vector<SKD::PlaneBox> ringSideBoxes(int n, double cx, double pinch)
{
  const auto point = [&](int i) {
    const double a = 2.0 * M_PI * i / n, r = 1.0 + 0.02 * std::sin(37.0 * a);
    return std::make_pair(cx + r * std::cos(a), r * std::sin(a) * (1.0 - pinch * std::fabs(std::cos(a))));
  };
  std::vector<SKD::PlaneBox> boxes;
  for (int i = 0; i < n; ++i) {
    const auto [x0, y0] = point(i);
    const auto [x1, y1] = point(i + 1);
    boxes.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
  }
  return boxes;
}

TEST(LoopWalk, CrossPairsAsTheGroupedSweep)
{
  std::mt19937 random(157);
  // Random boxes, boxes sharing left sides and edges across the groups (ties of
  // the sweep's order), degenerate boxes, boxes just within and beyond the margin.
  const double margin = 0.01;
  struct Case
  {
    const char* name;
    std::vector<SKD::PlaneBox> boxes;
    std::uint32_t split;
  };
  std::vector<Case> cases;
  for (const int n : {0, 1, 7, 200})
    cases.push_back({"random", randomBoxes(random, n), static_cast<std::uint32_t>(n / 3)});
  Case ties{"ties", {}, 4};
  for (int i = 0; i < 8; ++i)
    ties.boxes.push_back({1.0, 0.5 * i, 2.0 - 0.1 * i, 0.5 * i + 1.0});
  cases.push_back(ties);
  cases.push_back({"margin", {{0, 0, 1, 1}, {0, 0, 0, 0}, {1.0 + margin, 0, 2, 1}, {1.0 + 1.5 * margin, 0, 2, 1},
                              {0, 1.0 + margin, 1, 2}, {0.5, 0.5, 0.5, 0.5}},
                   2});
  // The sides of two crossing wavy rings, runs of neighbours cut anywhere by
  // the group's end; and boxes turned round (their sides out of order).
  for (const int n : {37, 300}) {
    Case rings{"rings", ringSideBoxes(n, 0.0, 0.0), static_cast<std::uint32_t>(n)};
    for (const SKD::PlaneBox& b : ringSideBoxes(n, 0.7, 0.0))
      rings.boxes.push_back(b);
    cases.push_back(rings);
  }
  Case turned{"turned", randomBoxes(random, 50), 21};
  for (std::size_t i = 4; i < turned.boxes.size(); i += 9)
    std::swap(turned.boxes[i].x0, turned.boxes[i].x1);
  cases.push_back(turned);
  for (const Case& c : cases) {
    std::vector<std::uint32_t> groups;
    for (std::uint32_t i = 0; i < c.boxes.size(); ++i)
      groups.push_back(i < c.split ? 0u : 1u);
    auto expected = SKD::overlappingPairs(c.boxes, margin, &groups);
    auto got = SKD::crossPairs(c.boxes, c.split, margin);
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << c.name << " of " << c.boxes.size();
  }
}

// The pairs found through runs of neighbours against the sweep's: the same set
// where every visit passes; false where a visit refuses or throws (the sweep
// then decides), and for a box turned round or holding a NaN.
TEST(LoopWalk, NearPairsThroughRunsAsTheSweep)
{
  std::mt19937 random(159);
  const double margin = 0.01;
  struct Case
  {
    const char* name;
    std::vector<SKD::PlaneBox> boxes;
    bool ordered;
  };
  std::vector<Case> cases;
  for (const int n : {0, 1, 15, 16, 17, 300})
    cases.push_back({"random", randomBoxes(random, n), true});
  // A wavy ring's sides, and one that comes back near itself across the middle.
  for (const int n : {40, 1000})
    for (const double pinch : {0.0, 0.999})
      cases.push_back({pinch > 0.0 ? "pinched ring" : "ring", ringSideBoxes(n, 0.0, pinch), true});
  Case ties{"ties", {}, true};
  for (int i = 0; i < 40; ++i)
    ties.boxes.push_back({1.0, 0.5 * (i % 7), 2.0 - 0.01 * i, 0.5 * (i % 7) + 1.0});
  cases.push_back(ties);
  Case turned{"turned", cases[5].boxes, false};
  std::swap(turned.boxes[200].x0, turned.boxes[200].x1);
  turned.boxes[200].x1 -= 1.0;
  cases.push_back(turned);
  Case nan{"NaN", cases[5].boxes, false};
  nan.boxes[31].y1 = std::nan("");
  cases.push_back(nan);
  for (const Case& c : cases) {
    const auto boxOf = [&](std::size_t i) { return c.boxes[i]; };
    std::vector<std::pair<std::size_t, std::size_t>> expected, got;
    SKD::visitOverlappingPairs(c.boxes.size(), boxOf, margin, [&](std::size_t i, std::size_t j) {
      expected.emplace_back(i, j);
      return true;
    });
    const bool passed = SKD::everyNearPairPasses(c.boxes.size(), boxOf, margin, [&](std::size_t i, std::size_t j) {
      got.emplace_back(i, j);
      return true;
    });
    ASSERT_EQ(passed, c.ordered) << c.name << " of " << c.boxes.size();
    if (!c.ordered)
      continue;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << c.name << " of " << c.boxes.size();
    if (expected.empty())
      continue;
    // One pair refused, or throwing: no pass.
    const auto last = expected.back();
    EXPECT_FALSE(SKD::everyNearPairPasses(c.boxes.size(), boxOf, margin,
                                          [&](std::size_t i, std::size_t j) { return std::make_pair(i, j) != last; }))
      << c.name;
    EXPECT_FALSE(SKD::everyNearPairPasses(c.boxes.size(), boxOf, margin, [&](std::size_t i, std::size_t j) {
      if (std::make_pair(i, j) == last)
        throw QRN::EXCEPTION::Superposition();
      return true;
    })) << c.name;
  }
}

// The chains' crossing told without their trees is never more lenient than
// the chains themselves: where everyChainCrossingPasses holds, every point of
// c.intersectPolyLine(other) passes the same test. Seeded zigzags a few
// tolerances long meeting, touching, running along each other and passing
// within one to five tolerances, each going on far away from the other (a
// chain of more sides than its tree answers unbuilt); chains of trusted sides
// that start within the tolerance of the vertex before (their trees' boxes lie
// inside the sides'); and the case the check is for, two long chains meeting
// only at a shared end, which it tells without the chains.
TEST(LoopWalk, ChainCrossingsPassOnlyWhereTheChainsPass)
{
  using QRN::ShapeKernel::PolyLineEuclidean2D;
  using QRN::ShapeKernel::SegmentEuclidean2D;
  const double t = QRN::ShapeKernel::tolerance;
  const int away = static_cast<int>(SKD::kShortChainSides) + 8;
  std::mt19937 random(163);
  std::uniform_real_distribution<double> step(-6.0 * t, 6.0 * t);
  // From `at`, n random steps, then `away` steps of 10 tolerances in x (dx).
  const auto walk = [&](QRNReal2D at, int n, double dx) {
    std::vector<QRNReal2D> v{at};
    while (static_cast<int>(v.size()) <= n) {
      const QRNReal2D next(v.back().x + step(random), v.back().y + step(random));
      if (!PointEuclidean2D(next.x, next.y).equals(PointEuclidean2D(v.back().x, v.back().y)))
        v.push_back(next);
    }
    for (int k = 0; k < away; ++k)
      v.push_back(QRNReal2D(v.back().x + dx, v.back().y));
    return v;
  };
  const auto chain = [](const std::vector<QRNReal2D>& v) {
    std::vector<PointEuclidean2D> points;
    for (const QRNReal2D& p : v)
      points.emplace_back(p.x, p.y);
    return PolyLineEuclidean2D(points);
  };
  // The walk's sides, each after the first starting a little off the end of
  // the one before, kept as given.
  const auto offJoints = [](const std::vector<QRNReal2D>& v, double off) {
    std::vector<SegmentEuclidean2D> sides;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      const PointEuclidean2D to(v[i + 1].x, v[i + 1].y);
      PointEuclidean2D from(v[i].x + off, v[i].y - off);
      if (i == 0 || from.equals(to))
        from = PointEuclidean2D(v[i].x, v[i].y);
      sides.emplace_back(from, to);
    }
    return PolyLineEuclidean2D(sides, true);
  };
  struct Case
  {
    std::string name;
    PolyLineEuclidean2D c, other;
  };
  std::vector<Case> cases;
  for (int k = 0; k < 400; ++k) {
    const QRNReal2D start(step(random), step(random));
    const QRNReal2D near(start.x + step(random), start.y + step(random));
    const std::vector<QRNReal2D> mine = walk(start, 1 + k % 9, 10.0 * t);
    const std::vector<QRNReal2D> theirs = walk(near, 1 + (k / 9) % 7, -10.0 * t);
    if (k % 2)
      cases.push_back({"zigzags " + std::to_string(k), chain(mine), chain(theirs)});
    else
      cases.push_back({"off joints " + std::to_string(k), offJoints(mine, 0.45 * t), chain(theirs)});
  }
  // Two long chains of one loop meeting at their shared end, the second
  // running on far from the first; a third crossing the first.
  std::vector<QRNReal2D> first, second, across;
  const int sides = 2 * static_cast<int>(SKD::kShortChainSides);
  for (int k = 0; k <= sides; ++k) {
    const double s = static_cast<double>(k) / sides;
    first.push_back(QRNReal2D(2.0 * s, 0.2 * std::sin(M_PI * s)));
    second.push_back(QRNReal2D(2.0 + s, 3.0 * s * s));
    across.push_back(QRNReal2D(1.0 + 0.1 * s, -1.0 + 2.0 * s));
  }
  const PointEuclidean2D joint(2, 0);
  const auto atJoint = [&](const PointEuclidean2D& p) { return p.equals(joint); };
  EXPECT_TRUE(SKD::everyChainCrossingPasses(chain(second), chain(first), atJoint));
  EXPECT_FALSE(SKD::everyChainCrossingPasses(chain(across), chain(first), atJoint));
  cases.push_back({"shared end", chain(second), chain(first)});
  cases.push_back({"across", chain(across), chain(first)});
  for (const Case& k : cases) {
    // No point at all, or only points at the chains' first and last vertices.
    const std::vector<PointEuclidean2D> ends = {k.c.vertices().front(), k.c.vertices().back(), k.other.vertices().front(),
                                                k.other.vertices().back()};
    const std::vector<std::function<bool(const PointEuclidean2D&)>> tests = {
      [](const PointEuclidean2D&) { return false; },
      [&](const PointEuclidean2D& p) { return std::any_of(ends.begin(), ends.end(), [&](const auto& e) { return e.equals(p); }); },
      atJoint};
    for (std::size_t i = 0; i < tests.size(); ++i) {
      if (!SKD::everyChainCrossingPasses(k.c, k.other, tests[i]))
        continue;
      for (const PointEuclidean2D& p : k.c.intersectPolyLine(k.other, false))
        EXPECT_TRUE(tests[i](p)) << k.name << ", test " << i << ": " << p.coord().x << " " << p.coord().y;
    }
  }
}

// Pairs of a loop's curves known to pass because a checked loop passed them:
// with origins the runs leave out only pairs of one checked loop's curves in
// that loop's order, neighbours here where neighbours there (and the closing
// pair there only as the closing pair here); every other near pair is visited.
// Layouts: a checked loop whole, turned to start elsewhere, backwards, two
// loops' halves, stretches cut by a detour (neighbours there, apart here),
// the whole loop followed by a detour (its closing pair apart here), random.
TEST(LoopWalk, CheckedStretchesLeaveOutOnlyPairsTheirLoopPassed)
{
  std::mt19937 random(160);
  const double margin = 0.01;
  const std::uint32_t n = 160;
  // The checked loops' curves: a pinched ring's sides, so that curves far
  // apart along it come near.
  const std::vector<SKD::PlaneBox> sides = ringSideBoxes(static_cast<int>(n), 0.0, 0.999);
  const std::vector<SKD::PlaneBox> smallSides = ringSideBoxes(16, 0.0, 0.0);
  struct Case
  {
    const char* name;
    std::vector<std::uint32_t> code;
    std::vector<SKD::PlaneBox> boxes;
    std::uint32_t small = 0;
  };
  const auto code = SKD::LoopOrigins::codeOf;
  std::vector<Case> cases;
  // small: the number of curves of checked loop 2, where not n.
  const auto add = [&](const char* name, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& curves,
                       std::uint32_t small = 0) {
    Case c{name, {}, {}, small};
    for (const auto& [loop, k] : curves) {
      c.code.push_back(loop == 0 ? 0u : code(loop, k));
      // A curve of no checked loop: a box over the end of the one before.
      const SKD::PlaneBox& b = loop == 0 && !c.boxes.empty() ? c.boxes.back() : small && loop == 2 ? smallSides[k] : sides[k];
      c.boxes.push_back(loop == 0 ? SKD::PlaneBox{b.x1, b.y1, b.x1 + 0.001, b.y1 + 0.001} : b);
    }
    cases.push_back(c);
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> whole, turned, backwards, halves, detour, closing;
  for (std::uint32_t k = 0; k < n; ++k) {
    whole.emplace_back(1, k);
    turned.emplace_back(1, (k + 37) % n);
    backwards.emplace_back(1, n - 1 - k);
    halves.emplace_back(k < n / 2 ? 1 : 2, k);
    closing.emplace_back(1, k);
  }
  for (std::uint32_t k = 0; k < n; ++k) {
    detour.emplace_back(1, k);
    if (k == 47 || k == 95)
      for (int d = 0; d < 16; ++d)
        detour.emplace_back(0, 0);
  }
  for (int d = 0; d < 16; ++d)
    closing.emplace_back(0, 0);
  add("whole", whole);
  add("turned", turned);
  add("backwards", backwards);
  add("halves", halves);
  add("detour", detour);
  add("closing apart", closing);
  // A checked loop of 16 curves whole, then another's: its closing pair is no
  // pair of neighbours here.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> small;
  for (std::uint32_t k = 0; k < 16; ++k)
    small.emplace_back(2, k);
  for (std::uint32_t k = 16; k < n; ++k)
    small.emplace_back(1, k);
  add("small loop", small, 16);
  for (int r = 0; r < 20; ++r) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mixed;
    for (std::uint32_t k = 0; k < n; ++k)
      mixed.emplace_back(random() % 3 ? 1 : random() % 3, random() % 4 ? k : random() % n);
    add("random", mixed);
  }
  for (const Case& c : cases) {
    SKD::LoopOrigins origins;
    origins.code = c.code;
    origins.sizes = {0, n, c.small ? c.small : n};
    const std::size_t m = c.code.size();
    const auto boxOf = [&](std::size_t i) { return c.boxes[i]; };
    std::vector<std::pair<std::size_t, std::size_t>> all, visited;
    ASSERT_TRUE(SKD::everyNearPairPasses(m, boxOf, margin, [&](std::size_t i, std::size_t j) {
      all.emplace_back(i, j);
      return true;
    }));
    ASSERT_TRUE(SKD::everyNearPairPasses(m, boxOf, margin, [&](std::size_t i, std::size_t j) {
      visited.emplace_back(i, j);
      return true;
    }, &origins));
    std::sort(all.begin(), all.end());
    std::sort(visited.begin(), visited.end());
    std::vector<std::pair<std::size_t, std::size_t>> left;
    std::set_difference(all.begin(), all.end(), visited.begin(), visited.end(), std::back_inserter(left));
    EXPECT_EQ(left.size() + visited.size(), all.size()) << c.name << ": a pair visited that the sweep has not";
    for (const auto& [i, j] : left) {
      const std::uint32_t a = c.code[i], b = c.code[j], shift = SKD::LoopOrigins::kShift;
      const std::uint32_t ka = a & SKD::LoopOrigins::kIndex, kb = b & SKD::LoopOrigins::kIndex;
      const bool sameLoop = a != 0 && (a >> shift) == (b >> shift);
      const bool closingThere = ka == 0 && kb == origins.sizes[a >> shift] - 1, closingHere = i == 0 && j == m - 1;
      const bool neighboursThere = kb == ka + 1, neighboursHere = j == i + 1;
      EXPECT_TRUE(sameLoop && ka < kb && neighboursThere == neighboursHere && closingThere == closingHere &&
                  !(closingHere && !closingThere))
        << c.name << ": pair " << i << ", " << j << " left out";
    }
    if (std::string(c.name) == "whole" || std::string(c.name) == "turned" || std::string(c.name) == "halves")
      EXPECT_FALSE(left.empty()) << c.name << ": no pair left out";
  }
}

// The sweep's sort of left sides against std::sort: runs up and down of
// lengths long and short (a wavy ring's), ties of x broken by index, signed
// zeros, too many runs (the plain sort), one key and none.
TEST(LoopWalk, SweepKeysAsSorted)
{
  std::mt19937 random(158);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<std::vector<double>> cases = {{}, {1.0}, {0.0, -0.0, 0.0, -0.0}};
  for (const int n : {12, 1000, 10000}) {
    std::vector<double> wavy, random100, ties;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * M_PI * i / n, r = 1000.0 + 20.0 * std::sin(37.0 * a);
      wavy.push_back(r * std::cos(a));
      random100.push_back(i % 100 == 0 ? u(random) : random100.empty() ? 0.0 : random100.back() + std::fabs(u(random)));
      ties.push_back(std::floor(4.0 * std::sin(a)));
    }
    cases.push_back(wavy);
    cases.push_back(random100);
    cases.push_back(ties);
    std::vector<double> noise;
    for (int i = 0; i < n; ++i)
      noise.push_back(u(random));
    cases.push_back(noise);
  }
  for (const std::vector<double>& xs : cases) {
    std::vector<SKD::SweepKey> keys;
    for (std::uint32_t i = 0; i < xs.size(); ++i)
      keys.push_back({xs[i], i});
    std::vector<SKD::SweepKey> expected = keys;
    std::sort(expected.begin(), expected.end(), [](const SKD::SweepKey& a, const SKD::SweepKey& b) {
      return a.x0 < b.x0 || (a.x0 == b.x0 && a.index < b.index);
    });
    SKD::sortSweepKeys(keys);
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
      ASSERT_EQ(keys[k].index, expected[k].index) << "of " << keys.size() << " at " << k;
  }
}

// A piece's status with its middle handed over against the status asked of
// the piece alone, for every kind the locator reads: inside, outside, a middle
// on the boundary with twentieths off it (they decide), along the boundary
// (undecided), arcs and polylines, and a shape off the plane (no middle of the
// plane to ask).
TEST(LoopWalk, PieceStatusWithItsMiddleAsAsked)
{
  const Shape2D square(points(ShapeTestSupport::square(0, 0, 10)), true, false);
  const Shape2D ring(std::vector<Curve2D>{Curve2D(SK::makeArc(pt(5, 0), pt(10, 5), pt(5, 10))),
                                          Curve2D(SK::makeArc(pt(5, 10), pt(0, 5), pt(5, 0)))},
                     true, false);
  const Shape2D polar(std::vector<Point2D>{Point2D(SK::PointEllipsoidic2D(0.0, 0.0)),
                                           Point2D(SK::PointEllipsoidic2D(0.01, 0.0)),
                                           Point2D(SK::PointEllipsoidic2D(0.01, 0.01))},
                      true, false);
  const std::vector<Curve2D> pieces = {
    seg(1, 1, 2, 2),
    seg(11, 1, 12, 2),
    seg(-1, 5, 1, 5),
    seg(-3, 5, 1, 5),
    seg(0, 2, 0, 8),
    seg(10, 0, 10, 10),
    Curve2D(SK::makeArc(pt(1, 1), pt(2, 1.5), pt(3, 1))),
    Curve2D(SK::makeArc(pt(-1, 4), pt(0, 5), pt(-1, 6))),
    Curve2D(SK::PolyLine2D(SK::PolyLineEuclidean2D(
      std::vector<SK::PointEuclidean2D>{{-2, 5}, {-1, 5}, {0, 5}, {2, 5}, {2, 6}}))),
    Curve2D(SK::PolyLine2D(SK::PolyLineEuclidean2D(std::vector<SK::PointEuclidean2D>{{0, 1}, {0, 9}, {3, 9}}))),
  };
  for (const Shape2D* shape : {&square, &ring, &polar}) {
    const SKD::RegionLocator locator(*shape);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const SKD::PlanarCurve view = SKD::planarCurveOf(pieces[k]);
      ASSERT_TRUE(view.planar) << k;
      EXPECT_EQ(locator.pieceStatus(pieces[k], view, SKD::planarPointAt(pieces[k], view, 0.5)),
                locator.pieceStatus(pieces[k], view))
        << "shape " << (shape == &square ? "square" : shape == &ring ? "ring" : "polar") << ", piece " << k;
    }
  }
}

// The pair keys' sort against std::sort: dense keys by the bits (every key
// below the bound shuffled, words' first and last bits, a bound off a word's
// size, as many keys as words and one fewer for the plain sort), keys found
// twice (both kept), sparse keys, one key and none.
TEST(LoopWalk, DistinctKeysAsSorted)
{
  std::mt19937 random(159);
  const auto shuffled = [&](std::vector<std::uint64_t> keys) {
    std::shuffle(keys.begin(), keys.end(), random);
    return keys;
  };
  const auto below = [](std::uint64_t bound) {
    std::vector<std::uint64_t> keys(bound);
    std::iota(keys.begin(), keys.end(), std::uint64_t(0));
    return keys;
  };
  // Seven keys: seven words below 448, eight below 512.
  const std::vector<std::uint64_t> edges = {0, 63, 64, 127, 128, 191, 447};
  std::vector<std::uint64_t> twice = below(300);
  twice.push_back(64);
  twice.push_back(299);
  // A thousand keys over 160,000 (the sort) and over 64,000 (the bits).
  std::vector<std::uint64_t> spread, packed;
  for (std::uint64_t k = 0; k < 1000; ++k) {
    spread.push_back(k * 159);
    packed.push_back((k * 7919) % 64000);
  }
  struct Case
  {
    const char* name;
    std::vector<std::uint64_t> keys;
    std::uint64_t bound;
  };
  const std::vector<Case> cases = {
    {"none", {}, 64},
    {"one", {5}, 64},
    {"every key", shuffled(below(160000)), 160000},
    {"a bound off a word", shuffled(below(1000)), 1000},
    {"words' edges, as many as words", shuffled(edges), 448},
    {"words' edges, one fewer than words", shuffled(edges), 512},
    {"found twice", shuffled(twice), 300},
    {"sparse", shuffled(spread), 160000},
    {"a thousand in a thousand words", shuffled(packed), 64000},
  };
  for (const Case& c : cases) {
    std::vector<std::uint64_t> keys = c.keys, expected = c.keys;
    std::sort(expected.begin(), expected.end());
    SKD::sortDistinctKeys(keys, c.bound);
    EXPECT_EQ(keys, expected) << c.name;
  }
}

// The plain joints against the question to the buckets for every joint
// (exactly two ends within three tolerances of it), and the ends near a point
// against the buckets' answer: on the Booleans' pieces, and where the answer
// cannot come from one cell's count of ends: a third end in the cell, near or
// apart, a joint by a cell's side with an end across it, the two ends of a
// joint in cells side by side, and ends crowding one x.
TEST(LoopWalk, PlainJointsAsTheBucketQuestion)
{
  const auto expectAsQuestion = [](const std::vector<Curve2D>& curves, const std::string& what) {
    SKD::LoopEnds ends;
    SKD::PointBuckets buckets;
    std::vector<PointEuclidean2D> planeEnds;
    for (const Curve2D& c : curves)
      if (ends.add(c)) {
        planeEnds.push_back(c.startPoint().toEuclidean());
        planeEnds.push_back(c.endPoint().toEuclidean());
        buckets.add(static_cast<std::uint32_t>(planeEnds.size() - 2), planeEnds[planeEnds.size() - 2]);
        buckets.add(static_cast<std::uint32_t>(planeEnds.size() - 1), planeEnds.back());
      }
    ends.finish();
    std::vector<char> expected(ends.size(), 0);
    std::vector<std::uint32_t> found;
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
      found.clear();
      buckets.within(planeEnds[2 * k + 1], 3.0 * tolerance, found);
      expected[k] = planeEnds[2 * k + 1].equals(planeEnds[2 * k + 2]) && found.size() == 2;
    }
    EXPECT_EQ(ends.plainJoints(), expected) << what;
    // The ends near each end and near points just within and beyond the reach
    // of one: every end within two tolerances in x and in y. (Not at exactly
    // the reach: there the buckets may not look across a cell's side; an end
    // that far equals no point within rounding of the one asked about.)
    const double t = tolerance;
    const std::size_t step = std::max<std::size_t>(1, planeEnds.size() / 300);
    for (std::size_t i = 0; i < planeEnds.size(); i += step)
      for (const QRNReal2D d : {QRNReal2D{0, 0}, QRNReal2D{1.99 * t, 0}, QRNReal2D{-1.99 * t, 0}, QRNReal2D{0, 1.99 * t},
                                QRNReal2D{2.01 * t, 0}, QRNReal2D{-1.5 * t, -2.01 * t}, QRNReal2D{-1.99 * t, 1.99 * t}}) {
        const PointEuclidean2D q(planeEnds[i].x() + d.x, planeEnds[i].y() + d.y);
        std::vector<std::uint32_t> near, within;
        ends.near(q, near);
        for (std::uint32_t id = 0; id < planeEnds.size(); ++id)
          if (std::fabs(planeEnds[id].x() - q.x()) <= 2.0 * t && std::fabs(planeEnds[id].y() - q.y()) <= 2.0 * t)
            within.push_back(id);
        std::sort(near.begin(), near.end());
        ASSERT_EQ(near, within) << what << " near " << q.x() << " " << q.y();
      }
  };
  std::mt19937 random(162);
  for (const int n : {50, 700, 3000}) {
    const Shape2D a = walkStar(random, {0.0, 0.0}, 5.0, 10.0, n);
    const Shape2D b = walkStar(random, {6.0, 1.0}, 5.0, 10.0, n + 3);
    const std::vector<std::vector<Curve2D>> kept = booleanPieces(a, b);
    for (std::size_t op = 0; op < kept.size(); ++op)
      expectAsQuestion(kept[op], "n " + std::to_string(n) + " operation " + std::to_string(op));
  }
  // Cells are 64 tolerances wide from the origin.
  const double t = tolerance, cell = 64.0 * t;
  const double mid = 10.5 * cell, side = 11.0 * cell;
  struct Case
  {
    const char* name;
    QRNReal2D joint, after;  // the joint as the first curve ends and as the second starts
    std::vector<QRNReal2D> others;  // ends of further curves
  };
  std::vector<Case> cases = {
    {"alone", {mid, mid}, {mid, mid}, {}},
    {"third end apart in the cell", {mid, mid}, {mid, mid}, {{mid + 20.0 * t, mid}}},
    {"third end near", {mid, mid}, {mid, mid}, {{mid + 2.0 * t, mid}}},
    {"by a side, nothing across", {side + t, mid}, {side + t, mid}, {}},
    {"by a side, an end across", {side + t, mid}, {side + t, mid}, {{side - t, mid}}},
    {"ends in two cells", {side - 0.4 * t, mid}, {side + 0.4 * t, mid}, {}},
  };
  // Many ends on one x (a comb's teeth), apart and one of them near the joint.
  std::vector<QRNReal2D> teeth, nearTooth;
  for (int i = 1; i <= 40; ++i) {
    teeth.push_back({mid, mid + 5.0 * t * i});
    nearTooth.push_back({mid, mid + (i == 20 ? 2.5 * t : 5.0 * t * (i - 20))});
  }
  cases.push_back({"ends on one x", {mid, mid}, {mid, mid}, teeth});
  cases.push_back({"ends on one x, one near", {mid, mid}, {mid, mid}, nearTooth});
  for (const Case& c : cases) {
    std::vector<Curve2D> curves{seg(0.0, 1.0, c.joint.x, c.joint.y), seg(c.after.x, c.after.y, 1.0, 0.0)};
    for (const QRNReal2D& o : c.others)
      curves.push_back(seg(o.x, o.y, -1.0, -1.0));
    expectAsQuestion(curves, c.name);
    // The same curves the other way round and in the other order.
    std::vector<Curve2D> turned;
    for (auto it = curves.rbegin(); it != curves.rend(); ++it)
      turned.push_back(it->inverse());
    expectAsQuestion(turned, std::string(c.name) + " turned");
  }
}

// A wavy ring of n corners about (cx, 0), as the Boolean benchmark's: 37 waves
// of 2 % of its radius 1000.
std::vector<QRNReal2D> wavyRing(int n, double cx)
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = 1000.0 + 20.0 * std::sin(37.0 * a);
    v.push_back({cx + r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

Shape2D ringShape(const std::vector<QRNReal2D>& v)
{
  std::vector<Point2D> corners;
  for (const QRNReal2D& p : v)
    corners.push_back(pt(p.x, p.y));
  return Shape2D(corners, true, false);
}

// The joints the walk takes as plain without its table are joints the table
// finds plain, and leaving their ends out of it changes no other answer: for
// the kept pieces of each operation, the operands' own far sides read as the
// walk reads them. Rings crossing far from the joints, and joints where the
// shortcut's conditions fail: two spike tips of one ring 1.5 tolerances apart
// (a valid ring; the table sees the other tip within its reach), 3.5 apart
// (beyond it), a vertex of the other shape on a corner and two tolerances off.
TEST(LoopWalk, KnownPlainJointsAreOnesTheTableFindsPlain)
{
  const double t = tolerance;
  const auto spiked = [](double gap) {
    std::vector<QRNReal2D> v = wavyRing(400, 0.0);
    const QRNReal2D tip{-500.0, 0.0};
    const double dx = v[150].x - tip.x, dy = v[150].y - tip.y, len = std::hypot(dx, dy);
    v[200] = tip;
    v[150] = {tip.x + gap * dx / len, tip.y + gap * dy / len};
    return v;
  };
  const std::vector<QRNReal2D> ring = wavyRing(400, 0.0);
  const QRNReal2D corner = ring[200];
  struct Case
  {
    const char* name;
    Shape2D a, b;
    bool aKnown;  // whether joints of a's loop are expected to be known at all
  };
  const std::vector<Case> cases = {
    {"crossing rings", ringShape(ring), ringShape(wavyRing(400, 700.0)), true},
    {"spike tips 1.5 tolerances apart", ringShape(spiked(1.5 * t)), ringShape(wavyRing(400, 1700.0)), false},
    {"spike tips 3.5 tolerances apart", ringShape(spiked(3.5 * t)), ringShape(wavyRing(400, 1700.0)), true},
    {"a corner on a corner", ringShape(ring),
     ringShape({corner, {corner.x - 1.0, corner.y - 0.5}, {corner.x - 1.0, corner.y + 0.5}}), true},
    {"a corner two tolerances off",
     ringShape(ring),
     ringShape({{corner.x - 2.0 * t, corner.y}, {corner.x - 1.0, corner.y - 0.5}, {corner.x - 1.0, corner.y + 0.5}}),
     true},
  };
  for (const Case& c : cases)
    for (const bool swapped : {false, true}) {
      const Shape2D& a = swapped ? c.b : c.a;
      const Shape2D& b = swapped ? c.a : c.b;
      std::vector<Curve2D> pieces;
      std::vector<std::pair<int, int>> labels;
      SKD::LoopOrigins origins;
      SKD::classifyBoundaryPieces(a, b, pieces, labels, &origins);
      // Known joints of a's loop over the three operations.
      const std::uint32_t loopA = swapped ? 2 : 1;
      std::size_t knownOfA = 0;
      const std::vector<std::function<bool(int, int)>> keeps = {
        [](int, int right) { return right == 0; },
        [](int left, int right) { return left == 3 || right == 3; },
        [](int left, int right) { return left == 1 || right == 1; }};
      for (std::size_t op = 0; op < keeps.size(); ++op) {
        const std::string what = std::string(c.name) + (swapped ? " swapped" : "") + " operation " + std::to_string(op);
        SKD::LoopEnds full, reduced;
        std::vector<std::uint32_t> code;
        std::vector<char> farOwn;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          if (labels[i].first < 0 || !keeps[op](labels[i].first, labels[i].second))
            continue;
          // An operand's own side: the very handle of its boundary.
          const std::uint32_t l = origins.code[i] >> SKD::LoopOrigins::kShift;
          const std::uint32_t k = origins.code[i] & SKD::LoopOrigins::kIndex;
          const bool own = l != 0 && origins.segments[l] &&
                           (*origins.handles[l])[k].implementation() == pieces[i].implementation();
          if (own ? full.add(pieces[i], (*origins.segments[l])[k]) : full.add(pieces[i])) {
            (void)(own ? reduced.add(pieces[i], (*origins.segments[l])[k]) : reduced.add(pieces[i]));
            code.push_back(origins.code[i]);
            farOwn.push_back(own && origins.apart[i]);
          }
        }
        full.finish();
        const std::vector<char> known = SKD::knownPlainJoints(full, code, farOwn, origins.separation);
        const std::vector<char> plain = full.plainJoints();
        ASSERT_EQ(known.size(), plain.size()) << what;
        for (std::size_t j = 0; j < known.size(); ++j) {
          EXPECT_TRUE(!known[j] || plain[j]) << what << " joint " << j;
          knownOfA += known[j] && code[j] >> SKD::LoopOrigins::kShift == loopA ? 1 : 0;
        }
        reduced.finish(known);
        EXPECT_EQ(reduced.plainJoints(), plain) << what;
        std::vector<std::uint32_t> got, expected;
        for (std::size_t j = 0; j < full.size(); ++j)
          for (const PointEuclidean2D& p : {full.planeStart(j), full.planeEnd(j)}) {
            if ((j > 0 && known[j - 1] && p.equals(full.planeStart(j))) || (known[j] && p.equals(full.planeEnd(j))))
              continue;
            full.near(p, expected);
            reduced.near(p, got);
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, expected) << what << " near " << p.x() << " " << p.y();
          }
      }
      EXPECT_EQ(knownOfA > 0, c.aKnown) << c.name << (swapped ? " swapped" : "");
    }
}

}  // namespace
