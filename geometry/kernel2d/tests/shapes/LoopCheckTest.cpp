// The loop check's short cuts against the check that asks every pair: two
// segments meeting at a joint that turns by enough are passed without their
// crossing computed, the area of a loop of segments and polylines is summed
// from the ends the check read, and the corner sets are made when first asked
// for. The answers (valid, refused, the exception and its text, the orientation,
// the corner sets) stay those of every pair asked and of the eager sets, on
// rings far from the origin, nearly straight joints, spikes, folds and touches.
// A ring of points, whose shape keeps its sides as segments and makes their
// handles when asked, gives the shape the sides' handles give, in either turn;
// so does a loop of segments held by value.

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "BoundaryRepairs.h"
#include "BoxSweep.h"
#include "PlanarCurves.h"
#include "Shape2DImpl.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

// What a check answered: "valid", "refused", or the exception's text.
std::string outcome(const std::function<bool()>& check)
{
  try {
    return check() ? "valid" : "refused";
  } catch (const X::Exception& e) {
    return std::string("throws ") + e.what();
  }
}

// The check as it asks every pair of curves whose boxes come near, in the
// sweep's order: the crossings of segments from c's segment, the others from
// the handles.
bool everyPairChecked(std::vector<Curve2D>& curves)
{
  if (!Shape2D::checkBoundary(curves, false))
    return false;
  const std::size_t n = curves.size();
  std::vector<details::PlaneBox> boxes;
  for (const Curve2D& c : curves)
    boxes.push_back(details::planeBoxOf(c));
  const auto allowed = [&](std::size_t b, std::size_t c, const Point2D& p) {
    const bool nextJoint = c == b + 1 && (curves[b].endPoint().equals(p) || curves[c].startPoint().equals(p));
    const bool closingJoint = b == 0 && c == n - 1 && (curves[c].endPoint().equals(p) || curves[0].startPoint().equals(p));
    return nextJoint || closingJoint;
  };
  for (const auto& pair : details::overlappingPairs(boxes, 2.0 * tolerance)) {
    const std::size_t b = pair.first, c = pair.second;
    const details::PlanarCurve vb = details::planarCurveOf(curves[b]), vc = details::planarCurveOf(curves[c]);
    std::vector<Point2D> points;
    if (vb.segment && vc.segment) {
      for (const PointEuclidean2D& p : vc.segment->intersectSegment(*vb.segment, false))
        points.emplace_back(p);
    } else {
      points = intersectNoEx(curves[b], curves[c]);
    }
    for (const Point2D& p : points)
      if (!allowed(b, c, p))
        return false;
  }
  return true;
}

std::vector<XY> setOf(const TolerantPointSet& set)
{
  std::vector<XY> out;
  for (const Point2D& p : set)
    out.emplace_back(p.coord().x, p.coord().y);
  return out;
}

// A star of n corners about (cx, cy): radii from r0 to r1 at random, turned
// corners at random angles.
std::vector<XY> star(std::mt19937& random, int n, double cx, double cy, double r0, double r1)
{
  std::uniform_real_distribution<double> radius(r0, r1);
  std::vector<XY> out;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = radius(random);
    out.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return out;
}

// The same boundary curve by curve, box and corner sets.
void expectSameShape(const std::string& what, const Shape2D& shape, const Shape2D& expected)
{
  const std::vector<Curve2D> a = shape.getBoundary(), b = expected.getBoundary();
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].isPolyLine(), b[i].isPolyLine()) << what << " " << i;
    const std::vector<Point2D> pa = a[i].isPolyLine() ? a[i].toPolyLine().getPoints()
                                                      : std::vector<Point2D>{a[i].startPoint(), a[i].endPoint()};
    const std::vector<Point2D> pb = b[i].isPolyLine() ? b[i].toPolyLine().getPoints()
                                                      : std::vector<Point2D>{b[i].startPoint(), b[i].endPoint()};
    ASSERT_EQ(pa.size(), pb.size()) << what << " " << i;
    for (std::size_t k = 0; k < pa.size(); ++k)
      EXPECT_EQ(XY(pa[k].coord().x, pa[k].coord().y), XY(pb[k].coord().x, pb[k].coord().y)) << what << " " << i;
  }
  const BoxEuclidean2D boxA = shape.getBoundingBox().toEuclidean(), boxB = expected.getBoundingBox().toEuclidean();
  EXPECT_EQ(XY(boxA.m_min.x, boxA.m_min.y), XY(boxB.m_min.x, boxB.m_min.y)) << what;
  EXPECT_EQ(XY(boxA.m_max.x, boxA.m_max.y), XY(boxB.m_max.x, boxB.m_max.y)) << what;
  EXPECT_EQ(setOf(shape.implementation()->convexVertices()), setOf(expected.implementation()->convexVertices())) << what;
  EXPECT_EQ(setOf(shape.implementation()->concaveVertices()), setOf(expected.implementation()->concaveVertices()))
    << what;
}

// A loop of plane segments held by value, as the loop walk hands it over, against
// the handles of the same segments, in its own turn and turned round: the
// check's outcome, the curves as it left them, and the shape or its refusal.
void expectSegmentsAsHandles(const std::string& name, const std::vector<Curve2D>& curves)
{
  for (const bool turned : {false, true}) {
    std::vector<Curve2D> handles;
    if (turned)
      for (auto it = curves.rbegin(); it != curves.rend(); ++it)
        handles.push_back(it->inverse());
    else
      handles = curves;
    std::vector<SegmentEuclidean2D> segments;
    for (const Curve2D& c : handles) {
      const details::PlanarCurve view = details::planarCurveOf(c);
      if (!view.segment)
        return;
      segments.push_back(*view.segment);
    }
    const std::string what = name + (turned ? " turned" : "");
    details::CheckedLoop byValue(segments, nullptr), byHandles(handles, nullptr);
    const std::string reference = outcome([&] { return byHandles.check(); });
    ASSERT_EQ(outcome([&] { return byValue.check(); }), reference) << what;
    if (reference != "valid")
      continue;
    const std::vector<Curve2D> a = byValue.curves(), b = byHandles.curves();
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(XY(a[i].startPoint().coord().x, a[i].startPoint().coord().y),
                XY(b[i].startPoint().coord().x, b[i].startPoint().coord().y))
        << what << " " << i;
      EXPECT_EQ(XY(a[i].endPoint().coord().x, a[i].endPoint().coord().y),
                XY(b[i].endPoint().coord().x, b[i].endPoint().coord().y))
        << what << " " << i;
    }
    Shape2D shape, expected;
    const std::string made = outcome([&] {
      expected = byHandles.shape();
      return true;
    });
    ASSERT_EQ(outcome([&] {
                shape = byValue.shape();
                return true;
              }),
              made)
      << what;
    if (made == "valid")
      expectSameShape(what, shape, expected);
  }
}

// The shape of a ring of points against the shape of its sides' handles, with
// and without repair, the ring in its own turn and turned round: the outcome,
// the boundary curve by curve, the box and the corner sets.
void expectRingAsSides(const std::string& name, const std::vector<Curve2D>& curves)
{
  if (curves.size() < 3)
    return;
  std::vector<Point2D> ring;
  for (const Curve2D& c : curves) {
    if (!details::planarCurveOf(c).segment)
      return;
    ring.push_back(c.startPoint());
  }
  for (const bool turned : {false, true}) {
    std::vector<Point2D> corners = ring;
    if (turned)
      std::reverse(corners.begin(), corners.end());
    std::vector<Curve2D> handles;
    for (std::size_t i = 0; i < corners.size(); ++i)
      handles.emplace_back(makeSegment(corners[i], corners[(i + 1) % corners.size()]));
    for (const bool repair : {false, true}) {
      const std::string what = name + (turned ? " turned" : "") + (repair ? " repaired" : "");
      Shape2D expected, shape;
      const std::string reference = outcome([&] {
        expected = Shape2D(handles, true, repair);
        return true;
      });
      ASSERT_EQ(outcome([&] {
                  shape = Shape2D(corners, true, repair);
                  return true;
                }),
                reference)
        << what;
      if (reference != "valid")
        continue;
      expectSameShape(what, shape, expected);
    }
  }
}

}  // namespace

TEST(LoopCheck, ShortCutsAnswerAsEveryPair)
{
  std::mt19937 random(155);
  std::vector<std::pair<std::string, std::vector<Curve2D>>> loops;
  // Stars and rings, small and large, near the origin and at map coordinates.
  for (const double offset : {0.0, 4.0e5, 6.0e6})
    for (const double size : {1e-3, 1.0, 1e3, 1e5})
      for (const int n : {3, 7, 40, 400}) {
        loops.emplace_back("star", sides(star(random, n, offset, -offset, 0.5 * size, size)));
        loops.emplace_back("ring", sides(star(random, n, offset, offset, size, size * (1.0 + 1e-9))));
      }
  // Nearly straight joints: sides split with their middles moved off the line.
  for (const double off : {0.0, 1e-12, 1e-9, 1e-7, 1e-6, 2e-6, 5e-6, 1e-5, 1e-3}) {
    loops.emplace_back("bent side", sides({{0, 0}, {1, off}, {2, 0}, {2, 2}, {0, 2}}));
    loops.emplace_back("bent long side", sides({{0, 0}, {5e3, off}, {1e4, 0}, {1e4, 10}, {0, 10}}));
  }
  // Sides so long and so nearly straight that their lines' crossing is rounded
  // far from the joint.
  for (const double length : {1e5, 1e6})
    for (const double off : {3e-6, 1e-5, 1e-4})
      loops.emplace_back("bent very long side", sides({{0, 0}, {length, off}, {2 * length, 0}, {2 * length, 10}, {0, 10}}));
  // Spikes down to a fold, and sides that come back onto an earlier one.
  for (const double h : {9.0, 1e-2, 1e-3})
    for (const double w : {1.0, 1e-3, 1e-5, 4e-6, 2e-6, 1e-6, 5e-7, 0.0}) {
      loops.emplace_back("spike", sides({{0, 0}, {10, 0}, {10, 1}, {5, 1}, {5, 1 + h}, {5 - w, 1}, {0, 1}}));
      loops.emplace_back("closing spike", sides({{5, 1 + h}, {5 - w, 1}, {0, 1}, {0, 0}, {10, 0}, {10, 1}, {5, 1}}));
    }
  // A needle whose two sides are the first pair the sweep asks.
  for (const double h : {1.0, 1e-2, 1e-3})
    for (const double w : {1e-5, 4e-6, 1e-6, 5e-7, 1e-7})
      loops.emplace_back("needle", sides({{1, -1}, {0, 0}, {-h, 0}, {0, w}, {1, 1 + w}}));
  // Joints where a side starts a rounding away from where the one before ends.
  for (const double off : {1e-12, 1e-9, 5e-7}) {
    std::vector<Curve2D> ring = sides(star(random, 40, 0, 0, 1, 2));
    const Point2D start = ring[7].startPoint();
    ring[7] = Curve2D(makeSegment(pt(start.coord().x + off, start.coord().y), ring[7].endPoint()));
    loops.emplace_back("joint off by " + std::to_string(off), ring);
  }
  loops.emplace_back("fold", sides({{0, 0}, {2, 0}, {1, 0}, {1, 1}}));
  loops.emplace_back("two sides", std::vector<Curve2D>{seg(0, 0, 1, 0), seg(1, 0, 0, 0)});
  for (const double gap : {1e-3, 2e-6, 1e-6, 5e-7, 0.0, -1e-3})
    loops.emplace_back("touch", sides({{0, 0}, {4, 0}, {4, 3}, {2, 3}, {2, 1 + gap}, {1, 1}, {1, 3}, {0, 3}}));
  // Polylines beside segments.
  loops.emplace_back("polyline and segment",
                     std::vector<Curve2D>{Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {2, 0.5}, {2, 2}}))), seg(2, 2, 0, 0)});
  // Arcs beside segments and arcs: sectors of every sweep, lenses and arcs on
  // their chords down to a bulge within the tolerance, an arc leaving a side
  // tangentially, one folding back along it, and one coming down onto a far
  // side.
  const auto arc = [](const XY& a, const XY& m, const XY& b) {
    return Curve2D(makeArc(pt(a.first, a.second), pt(m.first, m.second), pt(b.first, b.second)));
  };
  for (const double sweep : {0.01, 0.5, 1.5, 3.0, 3.14159, 4.0, 6.0, 6.28}) {
    const XY a{1, 0}, m{std::cos(sweep / 2), std::sin(sweep / 2)}, b{std::cos(sweep), std::sin(sweep)};
    loops.emplace_back("sector", std::vector<Curve2D>{arc(a, m, b), seg(b.first, b.second, 0, 0), seg(0, 0, 1, 0)});
  }
  for (const double bulge : {1e-7, 1e-6, 1e-3, 0.5, 1.0}) {
    loops.emplace_back("lens", std::vector<Curve2D>{arc({0, 0}, {1, bulge}, {2, 0}), arc({2, 0}, {1, -bulge}, {0, 0})});
    loops.emplace_back("arc on its chord", std::vector<Curve2D>{arc({0, 0}, {1, bulge}, {2, 0}), seg(2, 0, 0, 0)});
  }
  loops.emplace_back("tangent arc", std::vector<Curve2D>{seg(0, 0, 1, 0), arc({1, 0}, {1 + std::sqrt(0.5), 1 - std::sqrt(0.5)}, {2, 1}),
                                                         seg(2, 1, 0, 1), seg(0, 1, 0, 0)});
  loops.emplace_back("arc folding back", std::vector<Curve2D>{seg(0, 0, 2, 0), arc({2, 0}, {1, 1}, {2, 2}), seg(2, 2, 0, 2), seg(0, 2, 0, 0)});
  for (const double gap : {1e-3, 2e-6, 1e-6, 5e-7, 0.0, -1e-3})
    loops.emplace_back("arc touch", std::vector<Curve2D>{seg(0, 0, 4, 0), seg(4, 0, 4, 3), arc({4, 3}, {2, gap}, {0, 3}), seg(0, 3, 0, 0)});
  // Coordinates that are not numbers or not finite, at the first corner, inside
  // and at the last: the ring of points answers as its sides' handles.
  for (const double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
    for (const std::size_t at : {0, 2, 4})
      for (const bool x : {true, false}) {
        std::vector<XY> corners{{0, 0}, {4, 0}, {4, 3}, {2, 4}, {0, 3}};
        (x ? corners[at].first : corners[at].second) = bad;
        const std::string name = "not finite " + std::to_string(bad) + " at " + std::to_string(at) + (x ? " x" : " y");
        expectRingAsSides(name, sides(corners));
        expectSegmentsAsHandles(name, sides(corners));
      }
  for (auto& [name, curves] : loops) {
    std::vector<Curve2D> a = curves, b = curves;
    const std::string reference = outcome([&] { return everyPairChecked(a); });
    ASSERT_EQ(outcome([&] { return Shape2D::checkBoundary(b, true); }), reference) << name;
    expectRingAsSides(name, curves);
    expectSegmentsAsHandles(name, curves);
    if (reference != "valid")
      continue;
    // The orientation, and the corner sets of the curves as the shape took them
    // (or the refusal of a joint that folds back).
    std::vector<Curve2D> oriented = curves;
    Shape2D::checkBoundary(oriented, false);
    if (!counterClockWiseOrientation(oriented)) {
      std::vector<Curve2D> reversed;
      for (auto it = oriented.rbegin(); it != oriented.rend(); ++it)
        reversed.push_back(it->inverse());
      oriented = reversed;
    }
    TolerantPointSet concave, convex;
    const std::string corners = outcome([&] {
      classifyBoundaryVertices(oriented, concave, convex);
      return true;
    });
    Shape2D shape;
    ASSERT_EQ(outcome([&] {
                shape = Shape2D(curves, true, false);
                return true;
              }),
              corners)
      << name;
    if (corners != "valid")
      continue;
    EXPECT_TRUE(shape.getBoundary().front().startPoint().equals(oriented.front().startPoint())) << name;
    EXPECT_EQ(setOf(shape.implementation()->convexVertices()), setOf(convex)) << name;
    EXPECT_EQ(setOf(shape.implementation()->concaveVertices()), setOf(concave)) << name;
  }
  // Where the sides do not each start exactly where the one before ends: a
  // side turned round (the walk of ends turns it back), a joint two
  // tolerances apart.
  std::vector<std::pair<std::string, std::vector<Curve2D>>> ragged;
  {
    std::vector<Curve2D> ring = sides(star(random, 40, 0, 0, 1, 2));
    ring[11] = ring[11].inverse();
    ragged.emplace_back("side turned round", ring);
    ring[11] = ring[11].inverse();
    const Point2D start = ring[20].startPoint();
    ring[20] = Curve2D(makeSegment(pt(start.coord().x + 2.0 * tolerance, start.coord().y), ring[20].endPoint()));
    ragged.emplace_back("joint two tolerances apart", ring);
  }
  for (const auto& [name, curves] : ragged) {
    std::vector<Curve2D> a = curves, b = curves;
    ASSERT_EQ(outcome([&] { return Shape2D::checkBoundary(b, true); }), outcome([&] { return everyPairChecked(a); }))
      << name;
    expectSegmentsAsHandles(name, curves);
  }
}

// Pairs with a polyline take the polylines' own crossings, without handles; the
// reference asks the handles. Rings whose far sides touch, cross, run back along
// each other or pass within the tolerance, cut into polylines and segments every
// way round, so that each pair kind (polyline with polyline, with a segment
// before it or after it, and the closing pair) meets the contact.
TEST(LoopCheck, PolyLinePairsAnswerAsTheirHandles)
{
  std::vector<std::pair<std::string, std::vector<XY>>> rings;
  for (const double gap : {1e-3, 2e-6, 1e-6, 5e-7, 0.0, -1e-7, -1e-3}) {
    // A corner coming down onto a far side (crossing it below zero).
    rings.emplace_back("touch " + std::to_string(gap),
                       std::vector<XY>{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, gap}, {1, 3}, {0, 3}});
    // A side running back along a far one.
    rings.emplace_back("overlap " + std::to_string(gap),
                       std::vector<XY>{{0, 0}, {4, 0}, {4, 2}, {3, 2}, {3, gap}, {1, gap}, {1, 2}, {0, 2}});
  }
  rings.emplace_back("cross", std::vector<XY>{{0, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 1}, {1, 1}, {0, 2}});
  rings.emplace_back("simple", std::vector<XY>{{0, 0}, {4, 0}, {4, 1}, {3, 3}, {1, 2}, {0, 3}});
  const auto polyline = [](const std::vector<XY>& corners, std::size_t from, std::size_t to) {
    std::vector<XY> run;
    for (std::size_t i = from; i <= to; ++i)
      run.push_back(corners[i % corners.size()]);
    return Curve2D(makePolyLine(points(run)));
  };
  for (const auto& [name, ring] : rings) {
    const std::size_t n = ring.size();
    for (std::size_t turn = 0; turn < n; ++turn) {
      std::vector<XY> corners(ring.begin() + turn, ring.end());
      corners.insert(corners.end(), ring.begin(), ring.begin() + turn);
      const std::vector<Curve2D> segments = sides(corners);
      const std::size_t half = n / 2;
      std::vector<std::pair<std::string, std::vector<Curve2D>>> loops;
      loops.emplace_back("two polylines", std::vector<Curve2D>{polyline(corners, 0, half), polyline(corners, half, n)});
      std::vector<Curve2D> first{polyline(corners, 0, half)}, last(segments.begin(), segments.begin() + half);
      first.insert(first.end(), segments.begin() + half, segments.end());
      last.push_back(polyline(corners, half, n));
      loops.emplace_back("polyline then sides", first);
      loops.emplace_back("sides then polyline", last);
      for (auto& [cut, curves] : loops) {
        const std::string what = name + " turned " + std::to_string(turn) + " " + cut;
        std::vector<Curve2D> a = curves, b = curves;
        const std::string reference = outcome([&] { return everyPairChecked(a); });
        EXPECT_EQ(outcome([&] { return Shape2D::checkBoundary(b, true); }), reference) << what;
      }
    }
  }
}

TEST(LoopCheck, ArcsOfOneCircleFollowingEachOtherMeetAtTheirJoint)
{
  using QRN::ShapeKernel::ArcEuclidean2D;
  using P = QRN::ShapeKernel::PointEuclidean2D;
  const auto arc = [](const P& centre, const P& from, const P& to, bool clockWise = false) {
    return Curve2D(ArcEuclidean2D(centre, from, to, clockWise));
  };
  // Arcs of two sectors a millionth apart: the short one, two tolerances long,
  // ends 0.77 tolerances from where the long one starts, its middle within the
  // tolerance of the long one.
  const P a0(-0x1.76bdd9b129701p-2, -0x1.7a8a12efcff7p-1), a1(-0x1.9ce2dba41a016p-1, -0x1.346cd04d1d14ap+1);
  const P b0(-0x1.76bd817fd2bd6p-2, -0x1.7a89da627ddcep-1), b1(-0x1.76bdf43a8d82ep-2, -0x1.7a89fcdb8a724p-1);
  const Curve2D shortArc = arc(P(0x1.16687bb5f3f78p-2, -0x1.ccfd085f10e9cp+0), b0, b1);
  const Curve2D longArc = arc(P(0x1.16689964c4fbfp-2, -0x1.ccfd04184467cp+0), a0, a1);
  // Half circles a tolerance and a half apart at one end, met at the other:
  // the second runs back along the first.
  const Curve2D out = arc(P(0, 0), P(2, 0), P(-2, 0));
  const Curve2D back = arc(P(0.8e-6, 0), P(-2 + 1.6e-6, 0), P(2, 0), true);
  struct Row
  {
    const char* what;
    std::vector<Curve2D> loop;
    std::string answer;
  };
  const std::vector<Row> rows = {
    {"one arc running on from the other", {shortArc, longArc, seg(a1.coord().x, a1.coord().y, b0.coord().x, b0.coord().y)},
     "valid"},
    {"one arc folding back along the other", {back, out, seg(-2, 0, -2 + 1.6e-6, 0)},
     "throws Intersection between overlying objects requested"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Curve2D> loop = row.loop;
    EXPECT_EQ(outcome([&] { return Shape2D::checkBoundary(loop, true); }), row.answer);
  }
}
