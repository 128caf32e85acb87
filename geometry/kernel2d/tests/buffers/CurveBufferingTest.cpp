// The buffer outline of a chain: offsets, caps, joins, the clean-up passes and the
// start point, and the zones against the exact areas and Boost.Geometry.
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/CurveBuffering.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MultiCurve2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFactories.h>

#include <GeometryTestSupport/Tolerance.h>

#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace BufferTestSupport;
namespace D = QRN::ShapeKernel::details;
namespace X = QRN::EXCEPTION;

namespace {

std::vector<Curve2D> path(const std::vector<XY>& p)
{
  std::vector<Curve2D> out;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    out.push_back(seg(p[i].first, p[i].second, p[i + 1].first, p[i + 1].second));
  return out;
}

// The degenerate curve of a planar point is a segment of length 0.
Curve2D zeroLength(double x, double y)
{
  return makeDegenerateCurve(pt(x, y));
}

::testing::AssertionResult near(const Point2D& p, double x, double y, double tol = 1e-9)
{
  return GeometryTestSupport::nearerThan(p.toEuclidean(), PointEuclidean2D(x, y), tol);
}

}  // namespace

TEST(CurveBuffering, OutlineSteps)
{
  // Polylines become their segments, other curves stay.
  const std::vector<Curve2D> exploded =
    D::explodePolyLines({Curve2D(makePolyLine({pt(0, 0), pt(1, 0), pt(1, 1)})), seg(1, 1, 0, 1)});
  ASSERT_EQ(exploded.size(), 3u);
  for (const Curve2D& c : exploded)
    EXPECT_TRUE(c.isSegment());

  // An open segment: right side, end cap, left side back, start cap.
  const std::vector<Curve2D> outline = D::buildOffsetOutline({seg(0, 0, 4, 0)}, true, 0.5);
  ASSERT_EQ(outline.size(), 4u);
  const XY corners[] = {{0, -0.5}, {4, -0.5}, {4, 0.5}, {0, 0.5}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(near(outline[i].startPoint(), corners[i].first, corners[i].second)) << i;
    EXPECT_TRUE(near(outline[i].endPoint(), corners[(i + 1) % 4].first, corners[(i + 1) % 4].second)) << i;
  }
  // A closed chain gets neither caps nor the other side.
  EXPECT_EQ(D::buildOffsetOutline(sides(square(0, 0, 1)), true, 0.5).size(), 4u);
  EXPECT_EQ(D::buildOffsetOutline({seg(0, 0, 4, 0)}, false, 0.5).size(), 1u);

  // Joins: none where the offsets meet; an arc of the radius bulging on the
  // offset side; the last piece back to the first unless skipped.
  struct JoinRow
  {
    std::string name;
    double d;
    unsigned skipLast;
    std::size_t pieces;
    XY bulge;  // a point of the first join
  };
  const std::vector<JoinRow> joins = {
    {"outer corner to the right", 0.5, 1, 3, {4 + 0.5 * M_SQRT1_2, -0.5 * M_SQRT1_2}},
    {"outer corner to the left, joined back", -0.5, 0, 4, {4 + 0.5 * M_SQRT1_2, 0.5 * M_SQRT1_2}},
  };
  for (const JoinRow& r : joins) {
    SCOPED_TRACE(r.name);
    // East then north for d > 0 (outer corner on the right); east then south for d < 0.
    std::vector<Curve2D> pieces = D::buildOffsetOutline(
      r.d > 0 ? path({{0, 0}, {4, 0}, {4, 3}}) : path({{0, 0}, {4, 0}, {4, -3}}), false, r.d);
    D::joinOffsetPieces(pieces, r.d <= 0, r.skipLast, std::fabs(r.d));
    ASSERT_EQ(pieces.size(), r.pieces);
    ASSERT_TRUE(pieces[1].isArc());
    EXPECT_NEAR(pieces[1].toArc().radius(), 0.5, 1e-9);
    EXPECT_TRUE(near(pieces[1].toArc().centerPoint(), 4, 0));
    EXPECT_NEAR(pieces[1].distance(pt(r.bulge.first, r.bulge.second)), 0.0, 1e-9);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
      EXPECT_TRUE(pieces[i].endPoint().equals(pieces[i + 1].startPoint())) << i;
  }
  std::vector<Curve2D> straight = D::buildOffsetOutline(path({{0, 0}, {1, 0}, {2, 0}}), false, 0.5);
  D::joinOffsetPieces(straight, false, 1, 0.5);
  EXPECT_EQ(straight.size(), 2u);
  // Offset ends farther apart than a diameter get a segment.
  std::vector<Curve2D> apart = {seg(0, 0, 1, 0), seg(3, 0, 4, 0)};
  D::joinOffsetPieces(apart, false, 1, 0.5);
  ASSERT_EQ(apart.size(), 3u);
  EXPECT_TRUE(apart[1].isSegment());
}

TEST(CurveBuffering, SafeParallel)
{
  // An arc of radius 1 offset by 2 towards its centre has no parallel: the chord
  // of the two offset end points stands in.
  const Curve2D arc(makeArc(pt(0, 0), pt(1, 1), false, makeLine(pt(0, 0), pt(0, 1))));
  const Curve2D quarter(makeArc(pt(1, 0), pt(0, 1), 1.0, false));
  const Curve2D replaced = D::safeParallel(quarter, -2.0);
  EXPECT_TRUE(replaced.isSegment());
  const Point2D s = quarter.tangent(0.0).rotate(90.0).pointFromOrigin(-2.0);
  const Point2D e = quarter.tangent(1.0).rotate(90.0).pointFromOrigin(-2.0);
  EXPECT_TRUE(replaced.startPoint().equals(s));
  EXPECT_TRUE(replaced.endPoint().equals(e));
  // A parallel that exists is the parallel.
  EXPECT_NEAR(D::safeParallel(quarter, 0.5).length(), quarter.length() * 1.5, 1e-9);
  // Failures other than an invalid parallel propagate.
  const Point2D a = Point2D(PointEllipsoidic2D(2.0, 48.0)), b = Point2D(PointEllipsoidic2D(2.5, 48.3));
  EXPECT_THROW(D::safeParallel(Curve2D(makeRhumbLine(a, b)), 100.0), X::NotImplemented);
  EXPECT_THROW(bufferizeCurveChain({Curve2D(makeRhumbLine(a, b))}, 100.0), X::NotImplemented);
  (void)arc;
}

TEST(CurveBuffering, CleanUp)
{
  struct Row
  {
    std::string name;
    std::vector<Curve2D> pieces;
    std::vector<XY> after;  // start points of the pieces left, then the last end
    bool polyline;          // the first piece left is a polyline
  };
  const Curve2D arcIn(makeArc(pt(-1, 1), pt(0, 0), 1.0, false));
  const std::vector<Row> rows = {
    {"zero length removed", {seg(0, 0, 1, 0), zeroLength(1, 0), seg(1, 0, 1, 1)}, {{0, 0}, {1, 0}, {1, 1}}, false},
    {"short piece merged at its midpoint",
     {seg(0, 0, 1, 0), seg(1, 0, 1, 4e-6), seg(1, 4e-6, 1, 1)},
     {{0, 0}, {1, 2e-6}, {1, 1}},
     false},
    {"short piece after an arc merged into the next", {arcIn, seg(0, 0, 4e-6, 0), seg(4e-6, 0, 1, 1)}, {{-1, 1}, {0, 0}, {1, 1}}, false},
    {"short piece before an arc merged into the previous",
     {seg(1, 1, 0, 4e-6), seg(0, 4e-6, 0, 0), arcIn.inverse()},
     {{1, 1}, {0, 0}, {-1, 1}},
     false},
    {"spike replaced", path({{-1, 1}, {0, 0}, {2, 0}, {1, 1e-6}, {1, 3}}), {{-1, 1}, {0, 0}, {1, 1e-6}, {1, 3}}, false},
    {"spike removed", path({{-1, 1}, {0, 0}, {2, 0}, {0, 5e-7}, {1, 3}}), {{-1, 1}, {0, 5e-7}, {1, 3}}, false},
    // The replaced piece and the next make a second spike, found on going back.
    {"spike behind a spike", path({{-1, 1}, {0, 0}, {4, 0}, {1, 1e-6}, {0.5, 1.5e-6}, {3, 3}}),
     {{-1, 1}, {0, 0}, {0.5, 1.5e-6}, {3, 3}}, false},
    // The last two pieces: the bridge runs to the first piece's start.
    {"spike at the end of the list", path({{-1, 1}, {0, 0}, {1, -2}, {3, -2}, {1, -2 + 5e-7}}),
     {{-1, 1}, {0, 0}, {1, -2}, {-1, 1}}, false},
    {"spike turning back less than 150 degrees stays",
     path({{-1, 1}, {0, 0}, {2, 0}, {1, 0.9}, {1, 3}}),
     {{-1, 1}, {0, 0}, {2, 0}, {1, 0.9}, {1, 3}},
     false},
    {"five flat segments become one polyline", path({{0, 0}, {1, 1e-6}, {2, 0}, {3, 1e-6}, {4, 0}, {5, 1e-6}}), {{0, 0}, {5, 1e-6}}, true},
    {"four stay", path({{0, 0}, {1, 1e-6}, {2, 0}, {3, 1e-6}, {4, 0}}), {{0, 0}, {1, 1e-6}, {2, 0}, {3, 1e-6}, {4, 0}}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<Curve2D> v = r.pieces;
    D::removeZeroLengthSegments(v);
    D::simplifyCurvesForBuffer(v, 0.0);
    ASSERT_EQ(v.size() + 1, r.after.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      EXPECT_TRUE(near(v[i].startPoint(), r.after[i].first, r.after[i].second, 1e-12)) << i;
    EXPECT_TRUE(near(v.back().endPoint(), r.after.back().first, r.after.back().second, 1e-12));
    EXPECT_EQ(v.front().isPolyLine(), r.polyline);
  }
  // A nearly straight arc is flattened within simpTol (0.001 of the distance).
  std::vector<Curve2D> flat = {Curve2D(makeArc(pt(0, 0), pt(1, 0), -1000.0, false))};
  D::simplifyCurvesForBuffer(flat, 1.0);
  ASSERT_FALSE(flat.empty());
  for (const Curve2D& c : flat)
    EXPECT_FALSE(c.isArc());
  std::vector<Curve2D> round = {Curve2D(makeArc(pt(0, 0), pt(1, 0), -1.0, false))};
  D::simplifyCurvesForBuffer(round, 1.0);
  EXPECT_TRUE(round[0].isArc());

  // The greedy point run keeps every point within the tolerance of its chord.
  std::vector<Point2D> wavy;
  for (int i = 0; i <= 40; ++i)
    wavy.push_back(pt(0.1 * i, 0.01 * std::sin(0.5 * i)));
  const PolyLine2D reduced = D::simplifyPointRun(wavy, 0.004);
  const Curve2D reducedCurve(reduced);
  EXPECT_LT(reduced.getPointCount(), 41);
  EXPECT_GT(reduced.getPointCount(), 2);
  for (const Point2D& p : wavy)
    EXPECT_LE(reducedCurve.distance(p), 0.004 + 1e-12);
  EXPECT_TRUE(reduced.getPoints().front().equals(wavy.front()));
  EXPECT_TRUE(reduced.getPoints().back().equals(wavy.back()));
}

namespace reference {

// The clean-up passes as they were first written, each into a second list; the
// library's passes work in their list in place and must leave the same pieces.
Curve2D segment(const Point2D& a, const Point2D& b)
{
  return Curve2D(makeSegment(a, b));
}

bool turnsMore(const Curve2D& a, const Curve2D& b, double limit)
{
  return std::fabs(a.tangent(1.0).angleBetween(b.tangent(0.0))) > limit;
}

void flatten(std::vector<Curve2D>& pieces, double simpTol)
{
  std::vector<Curve2D> out;
  for (const Curve2D& c : pieces) {
    std::vector<Segment2D> parts;
    if (c.isPolyLine())
      parts = c.toPolyLine().getSegments();
    else if (c.isArc() && c.getChordApproximationError(8) < simpTol)
      parts = c.segmentize(simpTol);
    if (c.isSegment() || (!c.isPolyLine() && parts.empty()))
      out.push_back(c);
    out.insert(out.end(), parts.begin(), parts.end());
  }
  pieces.swap(out);
}

void removeTinySegmentsAndSpikes(std::vector<Curve2D>& v, double minLen)
{
  std::vector<Curve2D> before;
  std::size_t k = 0;
  const auto at = [&](std::size_t j) -> Curve2D& { return j < before.size() ? before[j] : v[k + (j - before.size())]; };
  while (k < v.size()) {
    const std::size_t i = before.size();
    const std::size_t n = i + (v.size() - k);
    Curve2D& piece = v[k];
    Curve2D* next = k + 1 < v.size() ? &v[k + 1] : nullptr;
    if (piece.isSegment() && piece.length() < minLen) {
      const bool prevSeg = i > 0 && before.back().isSegment();
      const bool nextSeg = next && next->isSegment();
      if (prevSeg && nextSeg) {
        const Point2D j = piece.midPoint();
        before.back() = segment(before.back().startPoint(), j);
        *next = segment(j, next->endPoint());
      } else if (prevSeg) {
        before.back() = segment(before.back().startPoint(), piece.endPoint());
      } else if (nextSeg) {
        *next = segment(piece.startPoint(), next->endPoint());
      } else {
        before.push_back(v[k++]);
        continue;
      }
      ++k;
      continue;
    }
    if (next && piece.isSegment() && next->isSegment() && turnsMore(piece, *next, 150.0) &&
        (piece.distance(next->endPoint()) < minLen || next->distance(piece.startPoint()) < minLen)) {
      const Point2D e = i == 0 ? at(n - 1).endPoint() : before.back().endPoint();
      const Point2D s = at((i + 2) % n).startPoint();
      k += 2;
      if (!e.equals(s))
        v[--k] = segment(e, s);
      if (i > 0) {
        v[--k] = before.back();
        before.pop_back();
      }
      continue;
    }
    before.push_back(v[k++]);
  }
  v.swap(before);
}

void joinStraightRuns(std::vector<Curve2D>& v, double simpTol)
{
  std::vector<Curve2D> out;
  std::size_t k = 0;
  while (v.size() >= k + 5) {
    if (!v[k].isSegment()) {
      out.push_back(v[k++]);
      continue;
    }
    std::size_t m = k + 1;
    while (m < v.size() && v[m].isSegment() && !turnsMore(v[m - 1], v[m], 10.0))
      ++m;
    if (m < k + 5) {
      out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + static_cast<std::ptrdiff_t>(m));
      k = m;
      continue;
    }
    std::vector<Point2D> points{v[k].startPoint()};
    for (std::size_t j = k; j < m; ++j)
      points.push_back(v[j].endPoint());
    out.emplace_back(D::simplifyPointRun(points, simpTol));
    k = m;
  }
  out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  v.swap(out);
}

}  // namespace reference

namespace {

// The clean-up of v with distance d leaves the pieces of the reference passes:
// kinds, ends and polyline vertices the same bits.
void expectCleanUpOfTwoListPasses(std::vector<Curve2D> v, double d)
{
  const auto bits = [](const Point2D& p) { return std::make_pair(p.coord(0), p.coord(1)); };
  std::vector<Curve2D> expected = v;
  const double minLen = 10.0 * tolerance;
  const double simpTol = std::max(minLen, 0.001 * std::fabs(d));
  // A merge that makes a degenerate segment throws in both.
  bool thrown = false;
  try {
    reference::flatten(expected, simpTol);
    reference::removeTinySegmentsAndSpikes(expected, minLen);
    reference::joinStraightRuns(expected, simpTol);
  } catch (const X::GeometricException&) {
    thrown = true;
  }
  if (thrown) {
    EXPECT_THROW(D::simplifyCurvesForBuffer(v, d), X::GeometricException);
    return;
  }
  D::simplifyCurvesForBuffer(v, d);
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(v[i].isSegment(), expected[i].isSegment()) << i;
    ASSERT_EQ(v[i].isPolyLine(), expected[i].isPolyLine()) << i;
    EXPECT_EQ(bits(v[i].startPoint()), bits(expected[i].startPoint())) << i;
    EXPECT_EQ(bits(v[i].endPoint()), bits(expected[i].endPoint())) << i;
    if (v[i].isPolyLine())
      EXPECT_EQ(v[i].toPolyLine().getPointCount(), expected[i].toPolyLine().getPointCount()) << i;
  }
}

}  // namespace

TEST(CurveBuffering, CleanUpInPlaceKeepsThePiecesOfTheTwoListPasses)
{
  // Joined offsets of seeded wavy chains with tiny steps and sharp turns: tiny
  // segments, spikes (at the start and the end of the list too), flattened joins
  // and straight runs.
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<XY> p;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < 40; ++i) {
      const double step = random() % 4 == 0 ? 2e-6 + 6e-6 * u(random) : 0.2 + 2 * u(random);
      x += step * (random() % 5 == 0 ? -1 : 1);
      y += (random() % 3 == 0 ? 0.0 : 2 * (u(random) - 0.5)) * step;
      if (p.empty() || p.back() != XY{x, y})
        p.push_back({x, y});
    }
    const double d = (0.05 + u(random)) * (seed % 2 ? 1 : -1);
    std::vector<Curve2D> v = D::explodePolyLines(path(p));
    v = D::buildOffsetOutline(v, seed % 4 != 3, d);
    D::joinOffsetPieces(v, d <= 0.0, 0, std::fabs(d));
    D::removeZeroLengthSegments(v);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectCleanUpOfTwoListPasses(v, d);
  }
}

TEST(CurveBuffering, CleanUpStraightRunsSeeTheSidesATinySideMoved)
{
  // A run of five sides along x, then a tiny side (8e-6 and 9e-6, under 10 tol)
  // merged into its neighbours at its middle: the turns the spike test measured
  // before the merge no longer hold after it.
  const double c20 = std::cos(20.0 * M_PI / 180.0), s20 = std::sin(20.0 * M_PI / 180.0);
  const double e = 5 + 8e-6;
  struct Row
  {
    std::string name;
    std::vector<XY> points;
  };
  const std::vector<Row> rows = {
    // The run's last side met the tiny one straight, and meets the side after
    // it 20 degrees off: the run ends there.
    {"the side after turns", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {e, 0}, {e + c20, s20},
                              {e + 2 * c20, 2 * s20}}},
    // A side of 1.2e-5 before a tiny side across: moved to its middle it leans
    // 20.6 degrees off the run it went on straight.
    {"the side before leans", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5 + 1.2e-5, 0},
                               {5 + 1.2e-5, 9e-6}, {5 + 1.2e-5, 1}, {5 + 1.2e-5, 2}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    expectCleanUpOfTwoListPasses(path(r.points), 0.5);
  }
}

TEST(CurveBuffering, ExtremePoint)
{
  double t = 5.0;
  // Open: the first piece at 0.
  EXPECT_EQ(D::findExtremePoint(path({{0, 0}, {1, 0}, {1, 1}}), t), 0u);
  EXPECT_EQ(t, 0.0);
  // Farthest along the first tangent (east): the right side's middle.
  EXPECT_EQ(D::findExtremePoint(sides({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}}), t), 1u);
  EXPECT_NEAR(t, 1.0, 1e-12);
  // An arc's tangency point wins over its sample points.
  const std::vector<Curve2D> stadium = {seg(0, -1, 4, -1), Curve2D(makeArc(pt(4, -1), pt(4, 1), -1.0, false)),
                                        seg(4, 1, 0, 1), Curve2D(makeArc(pt(0, 1), pt(0, -1), -1.0, false))};
  EXPECT_EQ(D::findExtremePoint(stadium, t), 1u);
  EXPECT_TRUE(near(stadium[1].evaluateAt(t), 5, 0, 1e-9));
}

TEST(CurveBuffering, ZonesAgainstBoostGeometry)
{
  const std::vector<XY> zigzag = {{0, 0}, {6, 0}, {6, 3}, {5, 1}, {4, 3}, {3, 1}, {2, 3}, {1, 1}, {0, 3}};
  struct Row
  {
    std::string name;
    std::vector<Curve2D> outline;
    BgMulti expected;
    double exact;  // 0 where only Boost.Geometry answers
  };
  const std::vector<Row> rows = {
    {"segment through its own bufferize", seg(0, 0, 4, 0).bufferize(0.5).getBoundary(),
     bgBuffer(bgLine({{0, 0}, {4, 0}}), 0.5, false), 4 + M_PI / 4},
    {"segment as an open chain: flat ends", bufferizeCurveChain({seg(0, 0, 4, 0)}, 0.5),
     bgBuffer(bgLine({{0, 0}, {4, 0}}), 0.5, true), 4.0},
    {"unit square out", bufferizeCurveChain(sides(square(0, 0, 1)), 0.5),
     bgBuffer(bgPolygon(square(0, 0, 1)), 0.5, false), 3 + M_PI / 4},
    {"unit square in", bufferizeCurveChain(sides(square(0, 0, 1)), -0.25),
     bgBuffer(bgPolygon(square(0, 0, 1)), -0.25, false), 0.25},
    {"zigzag: the inner loops gone", bufferizeCurveChain(sides(zigzag), 0.3), bgBuffer(bgPolygon(zigzag), 0.3, false),
     0.0},
    {"gaps bridged",
     bufferizeCurveChain({seg(0, 0, 2, 0), seg(2.002, 0, 2.002, 2), seg(2.002, 2, 0, 2), seg(0, 2.002, 0, 0)}, 0.25),
     bgBuffer(bgPolygon({{0, 0}, {2.002, 0}, {2.002, 2}, {0, 2}}), 0.25, false), 0.0},
    // Offset to the left the clockwise lobe grows and the other shrinks.
    {"figure eight: one lobe", bufferizeCurveChain(sides({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), -0.01),
     bgBuffer(bgPolygon({{1, 1}, {2, 2}, {2, 0}}), 0.01, false), 0.0},
    // To the right the start point lies on the loop the join leaves at the
    // clockwise lobe's corner (2, 2), which runs the zone's way.
    {"figure eight to the right: the other lobe, not a corner loop",
     bufferizeCurveChain(sides({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 0.01),
     bgBuffer(bgPolygon({{1, 1}, {0, 2}, {0, 0}}), 0.01, false), 0.0},
    {"uneven figure eight to the right: the larger lobe",
     bufferizeCurveChain(sides({{-1, -1}, {2, 2}, {2, 0}, {-1, 3}}), 0.05),
     bgBuffer(bgPolygon({{1, 1}, {-1, 3}, {-1, -1}}), 0.05, false), 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_FALSE(r.outline.empty());
    EXPECT_TRUE(r.outline.front().startPoint().equals(r.outline.back().endPoint()));
    const BgPolygon got = bgLoop(r.outline);
    const double area = bg::area(r.expected);
    EXPECT_NEAR(loopArea(r.outline), area, 1e-3 * area);
    if (r.exact > 0.0)
      EXPECT_NEAR(loopArea(r.outline), r.exact, 1e-4 * r.exact);
    EXPECT_LT(symmetricDifference(got, r.expected), 1e-3 * area);
  }
}

TEST(CurveBuffering, ClosedCurvesGrowTheRegionTheyBound)
{
  // A closed curve has no ends to round: its zone is the region it bounds grown
  // by the distance, wherever it starts and whichever way it runs (a closed
  // multi-curve running clockwise too, once shrunk). A closed polyline that
  // crosses itself keeps the zone of the curve there and back: offset on one
  // side, one of its lobes would shrink.
  const double d = 0.5;
  const double rounded = 4 + 4 * 2 * d + M_PI * d * d;
  const auto closedPolyline = [](const std::vector<XY>& corners, std::size_t start, bool clockwise) {
    std::vector<XY> v = corners;
    std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(start), v.end());
    if (clockwise)
      std::reverse(v.begin(), v.end());
    v.push_back(v.front());
    return v;
  };
  struct Row
  {
    std::string name;
    std::function<Shape2D()> zone;
    double area;
  };
  std::vector<Row> rows;
  for (std::size_t start = 0; start < 4; ++start)
    for (const bool clockwise : {false, true}) {
      const std::vector<XY> v = closedPolyline(square(0, 0, 2), start, clockwise);
      const std::string name = "square from vertex " + std::to_string(start) + (clockwise ? ", clockwise" : "");
      rows.push_back({name + " as a polyline", [v, d] { return Curve2D(makePolyLine(points(v))).bufferize(d); }, rounded});
      rows.push_back({name + " as a polyline, -d", [v, d] { return Curve2D(makePolyLine(points(v))).bufferize(-d); },
                      rounded});
      rows.push_back({name + " as a multi-curve", [v, d] { return MultiCurve2D(path(v)).bufferize(d); }, rounded});
    }
  for (const bool clockwise : {false, true})
    rows.push_back({std::string("full circle") + (clockwise ? ", clockwise" : ""),
                    [clockwise, d] { return Curve2D(ArcEuclidean2D(PointEuclidean2D(1, 2), 1.0, clockwise)).bufferize(d); },
                    M_PI * (1 + d) * (1 + d)});
  const std::vector<XY> eight = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
  BgMulti eightZone = bgBuffer(bgLine(eight), 0.2, false);
  rows.push_back({"figure eight", [eight] { return Curve2D(makePolyLine(points(eight))).bufferize(0.2); },
                  bg::area(eightZone.front().outer())});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Shape2D zone = r.zone();
    ASSERT_TRUE(zone.isValid());
    EXPECT_NEAR(loopArea(zone.getBoundary()), r.area, 2e-3 * r.area);
  }
}

TEST(CurveBuffering, BadInput)
{
  EXPECT_TRUE(bufferizeCurveChain({}, 1.0).empty());
  try {
    bufferizeToShape({}, 1.0);
    FAIL();
  } catch (const X::GeometricException& e) {
    EXPECT_EQ(e.getMessageW(), L"Shape2D MakeEasilySatisfiedShape failed.");
  }
  // Distances and coordinates that are not finite are refused at every entry,
  // before the offsets (which failed deep inside, or built a corridor).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Shape2D square1 = polygon(square(0, 0, 1));
  const MultiShape2D multi(square1);
  const Arc2D circle = makeCircle(pt(0, 0), 1.0, false);
  struct Row
  {
    std::string name;
    std::function<void(double)> call;
  };
  const std::vector<Row> rows = {
    {"chain", [](double d) { bufferizeCurveChain({seg(0, 0, 1, 0)}, d); }},
    {"curve", [](double d) { seg(0, 0, 1, 0).bufferize(d); }},
    {"shape", [&](double d) { square1.bufferize(d); }},
    {"multi-shape", [&](double d) { multi.bufferize(d); }},
    {"empty multi-shape", [](double d) { MultiShape2D().bufferize(d); }},
    {"multi-shape inside a region", [&](double d) { multi.bufferize(d, 1.0, square1); }},
    {"multi-shape outside a region", [&](double d) { multi.bufferize(1.0, d, square1); }},
    {"shape with a circle, inside", [&](double d) { square1.bufferizeWithCircle(d, 1.0, circle); }},
    {"shape with a circle, outside", [&](double d) { square1.bufferizeWithCircle(1.0, d, circle); }},
    {"offset line", [](double d) { bufferizeCurves({seg(0, 0, 1, 0)}, d); }},
    {"hall way", [](double d) { makeHallWay({seg(0, 0, 1, 0)}, d); }},
    {"start point", [](double v) { bufferizeCurveChain({seg(v, 0, 1, 0)}, 1.0); }},
    {"end point", [](double v) { seg(0, 0, 1, v).bufferize(1.0); }},
    {"polyline vertex", [](double v) { bufferizeToShape({Curve2D(makePolyLine({pt(0, 0), pt(1, v), pt(2, 0)}))}, 1.0); }},
    {"arc radius", [](double v) { bufferizeCurves({Curve2D(makeArc(pt(0, 0), pt(v, 0), 2.0, false))}, 1.0); }},
    {"hall way point", [](double v) { makeHallWay({seg(0, 0, 1, 0), seg(1, 0, v, 1)}, 1.0); }},
    {"offset line point", [](double v) { bufferizeCurves({seg(0, v, 1, 0)}, 1.0); }},
    // Finite ends whose middle point overflows.
    {"segment's middle", [](double) { bufferizeCurveChain({seg(1.7e308, 0, 1.7e308, 1)}, 1.0); }},
  };
  for (const Row& r : rows)
    for (const double v : {nan, inf, -inf}) {
      SCOPED_TRACE(r.name + " " + std::to_string(v));
      try {
        r.call(v);
        ADD_FAILURE() << "accepted";
      } catch (const X::InvalidGeometry& e) {
        EXPECT_EQ(e.getMessageW(), L"Invalid geometric object");
      } catch (const X::GeometricException& e) {
        // A curve the kernel refuses to build at all is refused as well.
        const std::string name = r.name;
        EXPECT_TRUE(name == "arc radius") << "threw " << e.what();
      }
    }
}

TEST(CurveBuffering, RegionsShrunkAway)
{
  // A 10 x 1 rectangle shrunk by half its width or more is the empty set (the
  // offsets crossed over and traced a loop the other way round, of area 0.12 at
  // 0.6 and 28.8 at 2); by less, the inner rectangle.
  const Shape2D rect = polygon({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
  const Config::MultiBufferizeAlgorithm before = Config::getMultiBufferizeAlgorithm();
  struct Row
  {
    double d;
    double area;  // 0: the empty set
  };
  for (const Row& r : std::vector<Row>{{0.4, 9.2 * 0.2}, {0.5, 0.0}, {0.6, 0.0}, {2.0, 0.0}}) {
    SCOPED_TRACE(r.d);
    const std::vector<Curve2D> outline = bufferizeCurveChain(rect.getBoundary(), -r.d);
    const Shape2D shape = rect.bufferize(-r.d);
    const std::vector<Curve2D> offset = bufferizeCurves(rect.getBoundary(), -r.d);
    if (r.area == 0.0) {
      EXPECT_TRUE(outline.empty());
      EXPECT_FALSE(shape.isValid());
      EXPECT_TRUE(offset.empty());
    } else {
      EXPECT_NEAR(loopArea(outline), r.area, 1e-9);
      EXPECT_NEAR(loopArea(shape.getBoundary()), r.area, 1e-9);
      EXPECT_NEAR(loopArea(offset), r.area, 1e-9);
    }
    for (const Config::MultiBufferizeAlgorithm algorithm : {Config::MULTI_BUFFER_BANDS, Config::MULTI_BUFFER_OFFSET}) {
      Config::setMultiBufferizeAlgorithm(algorithm);
      EXPECT_NEAR(area(MultiShape2D(rect).bufferize(-r.d)), r.area, 1e-9) << algorithm;
    }
  }
  Config::setMultiBufferizeAlgorithm(before);
  // A hole shrunk away leaves the grown outer boundary alone.
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_OFFSET);
  const MultiShape2D holed(ComplexShape2D(polygon(square(0, 0, 10)), {polygon({{4, 4}, {6, 4}, {6, 4.5}, {4, 4.5}})}));
  const MultiShape2D grown = holed.bufferize(0.5);
  EXPECT_EQ(holeCount(grown), 0u);
  EXPECT_NEAR(area(grown), 100 + 4 * 10 * 0.5 + M_PI * 0.25, 1e-3);
  Config::setMultiBufferizeAlgorithm(before);
}

TEST(CurveBuffering, GeodesicSegmentZone)
{
  const Curve2D s(makeSegment(Point2D(PointEllipsoidic2D(2.0, 48.0)), Point2D(PointEllipsoidic2D(2.02, 48.01))));
  const Shape2D zone = s.bufferize(100.0);
  ASSERT_TRUE(zone.isValid());
  std::size_t samples = 0;
  for (const Curve2D& c : zone.getBoundary())
    for (const Point2D& p : c.approxByPoints(0.01)) {
      EXPECT_NEAR(s.distance(p), 100.0, 0.1);
      ++samples;
    }
  EXPECT_GT(samples, 20u);
  EXPECT_TRUE(zone.contains(s.midPoint()));
}

TEST(CurveBuffering, PlanarCurvesAnswerAsHandles)
{
  // The entries run their steps over planar segments, arcs and polylines held by
  // value; the same steps over handles are the reference, and every outline must
  // come out the same to the last bit: kinds, order and end points.
  const auto same = [](const std::vector<Curve2D>& a, const std::vector<Curve2D>& b) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << a.size() << " curves against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
      const QRNReal2D p = a[i].startPoint().coord(), q = b[i].startPoint().coord();
      const QRNReal2D r = a[i].endPoint().coord(), u = b[i].endPoint().coord();
      if (a[i].isSegment() != b[i].isSegment() || a[i].isArc() != b[i].isArc() || p.x != q.x || p.y != q.y ||
          r.x != u.x || r.y != u.y)
        return ::testing::AssertionFailure() << "curve " << i << " differs";
    }
    return ::testing::AssertionSuccess();
  };
  for (unsigned seed = 0; seed < 60; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int n = 3 + static_cast<int>(random() % 30);
    std::vector<Point2D> p;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
      if (seed % 3 == 0) {
        x += 0.5 + 4 * u(random);
        y += 8 * (u(random) - 0.5);
        p.push_back(pt(x, y));
      } else {
        const double a = 2 * M_PI * i / n, r = 10 + (seed % 3 == 1 ? 4 * u(random) : 8 * std::sin(5 * a));
        p.push_back(pt(r * std::cos(a), r * std::sin(a)));
      }
    }
    const double d = (0.1 + 3 * u(random)) * (random() % 2 ? 1 : -1);
    std::vector<std::vector<Curve2D>> chains;
    if (seed % 3 == 0) {
      const Curve2D line(makePolyLine(p));
      chains = {{line, line.inverse()}, {line}};
      // An arc on the way, and a chain of segments that does not close.
      chains.push_back({seg(x, y, x + 3, y), Curve2D(makeArc(pt(x + 3, y), pt(x + 5, y + 2), 2.0, false)), line.inverse()});
      chains.push_back(path({{0, 0}, {x, y}, {x, 0}, {0.5 * x, 3}}));
    } else {
      chains.push_back(Shape2D(p, true, false).getBoundary());
    }
    for (std::size_t c = 0; c < chains.size(); ++c) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " chain " + std::to_string(c) + " d " + std::to_string(d));
      EXPECT_TRUE(same(bufferizeCurveChain(chains[c], d), D::chainOutlineOverHandles(chains[c], d)));
      EXPECT_TRUE(same(bufferizeCurves(chains[c], d), D::offsetLineOverHandles(chains[c], d)));
    }
  }
}
