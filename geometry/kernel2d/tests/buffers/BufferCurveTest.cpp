// The buffer curve in both metrics: offset points, containment, the segment
// approximation, intersections, splits, the refused pairs behind the curve
// handle, nesting, the buffer zone and the shared approximation under threads.
#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Segment2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "GeodesyToolRun.h"
#include "RegionTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace RegionTestSupport;
namespace X = QRN::EXCEPTION;
using P = PointEuclidean2D;
using G = PointEllipsoidic2D;

namespace {

std::string outcome(const std::function<void()>& call)
{
  try {
    call();
  } catch (const X::IncompatibleGeometry&) {
    return "IncompatibleGeometry";
  } catch (const X::InvalidGeometry&) {
    return "InvalidGeometry";
  } catch (const X::NotImplemented& e) {
    return std::string("NotImplemented ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "ok";
}

BufferCurveEuclidean2D planarBuffer(const Curve2D& base, double d)
{
  return makeBufferCurveEuclidean(base, d);
}

// The arc of radius r about the origin from (r, 0) to (-r, 0), either way round.
Curve2D halfCircle(double r, bool clockwise)
{
  return Curve2D(makeArc(pt(0, 0), pt(r, 0), pt(-r, 0), clockwise));
}

Curve2D geodesicSegment(double lon0, double lat0, double lon1, double lat1)
{
  return Curve2D(SegmentEllipsoidic2D(G(lon0, lat0), G(lon1, lat1)));
}

}  // namespace

TEST(BufferCurve, OffsetPointsFollowTheRightHandSide)
{
  struct Row
  {
    double d;
    XY start, end;
  };
  for (const Row& r : {Row{2.0, {0, -2}, {1, -2}}, Row{-2.0, {0, 2}, {1, 2}}, Row{0.0, {0, 0}, {1, 0}}}) {
    SCOPED_TRACE(r.d);
    const BufferCurveEuclidean2D c = planarBuffer(seg(0, 0, 1, 0), r.d);
    EXPECT_NEAR(c.startPoint().distance(P(r.start.first, r.start.second)), 0.0, 1e-12);
    EXPECT_NEAR(c.endPoint().distance(P(r.end.first, r.end.second)), 0.0, 1e-12);
    // The reversed curve runs over the same points backwards, on the other side.
    const BufferCurveEuclidean2D back = c.inverse();
    EXPECT_EQ(back.getBuffer(), -r.d);
    EXPECT_NEAR(back.startPoint().distance(c.endPoint()), 0.0, 1e-12);
    EXPECT_NEAR(back.endPoint().distance(c.startPoint()), 0.0, 1e-12);
    const std::vector<P> special = c.specialPoints();
    ASSERT_EQ(special.size(), 3u);
    EXPECT_TRUE(special[1].equals(c.midPoint()));
  }
  // On a circle the approximation stays at r + d outside a counter-clockwise arc,
  // r - d inside a clockwise one; the curvature is the base's.
  const double R = 5.0, d = 1.5;
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    const BufferCurveEuclidean2D c = planarBuffer(halfCircle(R, clockwise), d);
    const double expected = clockwise ? R - d : R + d;
    const std::vector<QRNReal2D> points = c.approxBySegment(1e-3);
    ASSERT_GE(points.size(), 3u);
    for (const QRNReal2D& q : points)
      EXPECT_NEAR(std::hypot(q.x, q.y), expected, 1e-9);
    EXPECT_NEAR(c.length(), M_PI * expected, 1e-2);
    EXPECT_NEAR(c.curvatureAt(0.3), 1.0 / R, 1e-12);
    EXPECT_EQ(c.getChordApproximationError(7), 1.0);
    EXPECT_TRUE(c.tangentTowardsPoint(P(0, 0)).empty());
    // The segmentation chains from the start to the end point.
    const std::vector<SegmentEuclidean2D> pieces = c.segmentize(1e-3);
    ASSERT_EQ(pieces.size(), points.size() - 1);
    EXPECT_TRUE(pieces.front().startPoint().equals(c.startPoint()));
    EXPECT_TRUE(pieces.back().endPoint().equals(c.endPoint()));
    for (std::size_t i = 1; i < pieces.size(); ++i)
      EXPECT_TRUE(pieces[i].startPoint().equals(pieces[i - 1].endPoint()));
  }
  // A straight base needs no halving: the parameters 0, 0.5 and 1 only.
  const std::vector<QRNReal2D> straight = planarBuffer(seg(0, 0, 4, 0), 1.0).approxBySegment(1e-6);
  ASSERT_EQ(straight.size(), 3u);
  EXPECT_NEAR(straight[1].x, 2.0, 1e-12);
  EXPECT_NEAR(straight[1].y, -1.0, 1e-12);
}

TEST(BufferCurve, ContainmentAndNearestPoints)
{
  const BufferCurveEuclidean2D right = planarBuffer(seg(0, 0, 4, 0), 1.0);
  const BufferCurveEuclidean2D left = planarBuffer(seg(0, 0, 4, 0), -1.0);
  struct Row
  {
    const char* name;
    P p;
    bool inRight, inLeft;
  };
  for (const Row& r : {Row{"right side at 1", P(2, -1), true, false}, Row{"left side at 1", P(2, 1), false, true},
                       Row{"just within 1e-6", P(2, -1 - 0.9e-6), true, false},
                       Row{"1.1e-6 off", P(2, -1 - 1.1e-6), false, false},
                       // A base point is on neither offset.
                       Row{"on the base", P(2, 0), false, false}}) {
    EXPECT_EQ(right.contains(r.p), r.inRight) << r.name;
    EXPECT_EQ(left.contains(r.p), r.inLeft) << r.name;
  }
  EXPECT_TRUE(planarBuffer(seg(0, 0, 4, 0), 0.0).contains(P(2, 0)));

  double t = -5.0;
  EXPECT_TRUE(right.nearestPoint(P(9, 3), t).equals(P(4, -1)));
  EXPECT_EQ(t, 1.0);
  EXPECT_TRUE(right.nearestPoint(P(-3, 3), t).equals(P(0, -1)));
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(right.projectPoint(P(9, 3), t).equals(P(9, -1)));
  EXPECT_NEAR(t, 9.0 / 4.0, 1e-12);
  EXPECT_NEAR(right.parameterAt(P(1, -1)), 0.25, 1e-12);
  EXPECT_TRUE(right.isLyingOn(LineEuclidean2D(P(0, -1), P(1, -1))));
  EXPECT_FALSE(right.isLyingOn(LineEuclidean2D(P(0, 0), P(1, 0))));
}

TEST(BufferCurve, IntersectionsWithLinesAndCurves)
{
  // The offset of a half circle is the half circle of radius R + d: a line y = h
  // meets it at x = +-sqrt((R + d)^2 - h^2).
  const double R = 5.0, d = 1.0;
  const BufferCurveEuclidean2D c = planarBuffer(halfCircle(R, false), d);
  for (double h : {0.5, 3.0, 5.9}) {
    SCOPED_TRACE(h);
    const double x = std::sqrt((R + d) * (R + d) - h * h);
    const std::vector<P> hits = c.intersectLine(LineEuclidean2D(P(-10, h), P(10, h)));
    ASSERT_EQ(hits.size(), 2u);
    for (const P& hit : hits) {
      EXPECT_NEAR(std::abs(hit.coord().x), x, 1e-6);
      EXPECT_NEAR(hit.coord().y, h, 1e-9);
    }
    // A ray from the line's middle counts the one point ahead.
    EXPECT_EQ(c.intersectRay(LineEuclidean2D(P(0, h), P(1, h))), 1);
    // A ray whose origin is a crossing counts it.
    EXPECT_EQ(c.intersectRay(LineEuclidean2D(P(x, h), P(x + 1, h))), 1);
  }
  // A curve: the flag does not change the answer, and both orders agree.
  const Curve2D handle(c);
  const Curve2D chord = seg(2, -1, 2, 10);
  const std::vector<Point2D> a = handle.intersect(chord, false);
  const std::vector<Point2D> b = handle.intersect(chord, true);
  const std::vector<Point2D> swapped = chord.intersect(handle, false);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_NEAR(a[0].coord().y, std::sqrt(36.0 - 4.0), 1e-6);
  EXPECT_TRUE(a[0].equals(b[0]));
  EXPECT_TRUE(a[0].equals(swapped[0]));
  // A polyline crosses it piece by piece, in either order.
  const Curve2D zigzag(makePolyLine({pt(-7, 1), pt(-3, 2), pt(0, 7), pt(3, 2), pt(7, 1)}));
  EXPECT_EQ(handle.intersect(zigzag, false).size(), 4u);
  EXPECT_EQ(zigzag.intersect(handle, false).size(), 4u);
  // Two buffer curves of one circle at different distances never meet; the inner
  // offset crosses a radius once.
  EXPECT_TRUE(handle.intersect(Curve2D(planarBuffer(halfCircle(R, false), 2.0)), false).empty());
  EXPECT_EQ(Curve2D(planarBuffer(halfCircle(R, true), 1.0)).intersect(seg(0, 0, 0, -9), false).size(), 1u);
}

TEST(BufferCurve, Split)
{
  const BufferCurveEuclidean2D c = planarBuffer(seg(0, 0, 4, 0), 1.0);
  struct Row
  {
    const char* name;
    std::vector<P> at;
    std::vector<double> cutsX;  // the pieces' start abscissas
  };
  for (const Row& r : {Row{"no points", {}, {0}}, Row{"the start alone", {P(0, -1)}, {0}},
                       Row{"the end alone", {P(4, -1)}, {0}}, Row{"one point twice", {P(1, -1), P(1, -1)}, {0, 1}},
                       Row{"out of order", {P(3, -1), P(1, -1)}, {0, 1, 3}}}) {
    SCOPED_TRACE(r.name);
    const std::vector<BufferCurveEuclidean2D> pieces = c.split(r.at);
    ASSERT_EQ(pieces.size(), r.cutsX.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].startPoint().coord().x, r.cutsX[i], 1e-9);
      EXPECT_NEAR(pieces[i].startPoint().coord().y, -1.0, 1e-9);
      EXPECT_EQ(pieces[i].getBuffer(), 1.0);
    }
    EXPECT_TRUE(pieces.back().endPoint().equals(P(4, -1)));
  }
  // A point off the curve (the base point itself among them) stops the split.
  EXPECT_EQ(outcome([&] { c.split({P(1, -1), P(2, 0)}); }), "InvalidGeometry");
  // Through the handle, pieces are buffer curves.
  const std::vector<Curve2D> parts = Curve2D(c).split({pt(2, -1)});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(parts[1].isBufferCurve());
}

TEST(BufferCurve, MovesNestingAndTheBufferZone)
{
  const BufferCurveEuclidean2D c = planarBuffer(seg(0, 0, 4, 0), 1.0);
  // parallel nests: the new curve's base is this curve, the offsets add up along
  // the normal only because the base is straight.
  const Curve2D nested = c.parallel(0.5);
  ASSERT_TRUE(nested.isBufferCurve());
  const BufferCurveEuclidean2D& inner = nested.toBufferCurve().toEuclidean();
  EXPECT_EQ(inner.getBuffer(), 0.5);
  EXPECT_TRUE(inner.getCurve().isBufferCurve());
  EXPECT_TRUE(nested.startPoint().equals(pt(0, -1.5)));
  EXPECT_TRUE(Curve2D(planarBuffer(halfCircle(5, false), 1.0)).parallel(-1.0).startPoint().equals(pt(5, 0)));

  const BufferCurveEuclidean2D turned = c.rotate(P(0, 0), 90.0);
  EXPECT_TRUE(turned.getCurve().startPoint().equals(pt(0, 0)));
  EXPECT_NEAR(turned.startPoint().distance(P(0, 0)), 1.0, 1e-9);
  EXPECT_NEAR(turned.length(), 4.0, 1e-9);
  const BufferCurveEuclidean2D moved = c.translate(LineEuclidean2D(P(0, 0), P(0, 1)), 3.0);
  EXPECT_TRUE(moved.startPoint().equals(P(0, 2)));

  // The zone of the curve is the chain (curve, reversed curve) buffered: here a
  // stadium of length 4 and half-width e.
  const double e = 0.5;
  const Shape2D zone = c.bufferize(e);
  const Shape2D chain = bufferizeToShape({Curve2D(c), Curve2D(c.inverse())}, e);
  EXPECT_NEAR(loopArea(zone.getBoundary()), loopArea(chain.getBoundary()), 1e-9);
  EXPECT_NEAR(std::abs(loopArea(zone.getBoundary())), 2 * e * 4 + M_PI * e * e, 1e-2);
  // Over a half circle of radius 5 at 1: half a ring from 5.5 to 6.5 with two
  // half-disc caps.
  const Shape2D ring = planarBuffer(halfCircle(5.0, false), 1.0).bufferize(e);
  EXPECT_NEAR(std::abs(loopArea(ring.getBoundary())), M_PI * (6.5 * 6.5 - 5.5 * 5.5) / 2 + M_PI * e * e, 0.05);
  EXPECT_TRUE(zone.contains(pt(2, -1.4)));
  EXPECT_FALSE(zone.contains(pt(2, -0.4)));
}

TEST(BufferCurve, RefusedPairsAndOutPoints)
{
  const BufferCurveEuclidean2D c = planarBuffer(seg(0, 0, 4, 0), 1.0);
  const Curve2D buffer(c);
  const SegmentEuclidean2D s(P(1, 5), P(3, 6));
  const std::vector<Curve2D> partners = {
    Curve2D(s), halfCircle(2, false), Curve2D(makePolyLine({pt(0, 3), pt(1, 4), pt(2, 3)})),
    Curve2D(planarBuffer(seg(0, 5, 4, 5), 1.0))};
  Point2D q(P(7, 7)), a(P(7, 7)), b(P(7, 7));
  for (const Curve2D& other : partners) {
    SCOPED_TRACE(other.isSegment() ? "segment" : other.isArc() ? "arc" : other.isPolyLine() ? "polyline" : "buffer");
    EXPECT_EQ(outcome([&] { buffer.nearestPoint(other, q); }), "IncompatibleGeometry");
    EXPECT_EQ(outcome([&] { other.nearestPoint(buffer, q); }), "IncompatibleGeometry");
    for (const auto& call : std::vector<std::function<void()>>{
           [&] { buffer.projectCurve(other, a, b); }, [&] { buffer.projectOnCurve(other, a, b); },
           [&] { other.projectCurve(buffer, a, b); }, [&] { other.projectOnCurve(buffer, a, b); }}) {
      const std::string r = outcome(call);
      // The planar segment and arc refuse their projections themselves.
      EXPECT_TRUE(r == "IncompatibleGeometry" || r.rfind("NotImplemented", 0) == 0) << r;
    }
    // Through a dispatch entry the caller's out-points are not reached.
    EXPECT_TRUE(q.equals(pt(7, 7)));
  }
  EXPECT_EQ(outcome([&] { buffer.driftTo(pt(1, 1), 1.0); }), "IncompatibleGeometry");
  // The class leaves its out-point alone; the adapter's slot writes the zero point.
  P other(7, 7), o1(7, 7), o2(7, 7);
  EXPECT_EQ(outcome([&] { c.nearestPointSegment(s, other); }), "IncompatibleGeometry");
  EXPECT_EQ(outcome([&] { c.projectOnSegment(s, o1, o2); }), "IncompatibleGeometry");
  EXPECT_TRUE(other.equals(P(7, 7)));
  EXPECT_TRUE(o1.equals(P(7, 7)) && o2.equals(P(7, 7)));
  const Segment2D segmentHandle(s);
  EXPECT_EQ(outcome([&] { buffer.implementation()->nearestPointSegment(*segmentHandle.implementation(), q); }),
            "IncompatibleGeometry");
  EXPECT_TRUE(q.equals(pt(0, 0)));
  a = pt(7, 7);
  EXPECT_EQ(outcome([&] { buffer.implementation()->projectSegment(*segmentHandle.implementation(), a, b); }),
            "IncompatibleGeometry");
  EXPECT_TRUE(a.equals(pt(0, 0)) && b.equals(pt(0, 0)));

  // The kind queries.
  EXPECT_TRUE(buffer.isBufferCurve());
  EXPECT_FALSE(buffer.isSegment() || buffer.isArc() || buffer.isPolyLine() || buffer.isRhumbLine());
  EXPECT_TRUE(buffer.toBufferCurve().isEuclidean());
  EXPECT_EQ(outcome([&] { buffer.toBufferCurve().toEllipsoidic(); }), "IncompatibleGeometry");
  EXPECT_EQ(buffer.getChordApproximationError(3), 1.0);
  // A point of the other metric is refused before anything is computed.
  EXPECT_EQ(outcome([&] { buffer.contains(Point2D(G(1, 1))); }), "IncompatibleGeometry");
}

TEST(BufferCurve, EmptyAndMismatchedCurves)
{
  // The empty curve only takes assignments.
  const BufferCurveEuclidean2D empty;
  for (const auto& call : std::vector<std::function<void()>>{
         [&] { empty.startPoint(); }, [&] { empty.length(); }, [&] { empty.split({}); },
         [&] { empty.bufferize(1.0); }, [&] { empty.parallel(1.0); }, [&] { empty.tangentTowardsPoint(P(0, 0)); },
         [&] { empty.getChordApproximationError(2); }, [&] { empty.curvatureAt(0.5); }})
    EXPECT_EQ(outcome(call), "InvalidGeometry");
  BufferCurveEuclidean2D assigned;
  assigned = planarBuffer(seg(0, 0, 1, 0), 1.0);
  EXPECT_TRUE(assigned.startPoint().equals(P(0, -1)));

  // The default handle: no metric object, every curve operation invalid.
  const BufferCurve2D none;
  EXPECT_EQ(outcome([&] { none.toEuclidean(); }), "IncompatibleGeometry");
  EXPECT_FALSE(none.isEuclidean() || none.isEllipsoidic());
  const Curve2D noneCurve(none);
  EXPECT_TRUE(noneCurve.isBufferCurve());
  EXPECT_EQ(outcome([&] { noneCurve.length(); }), "InvalidGeometry");

  // The factory takes the base's metric; the metric classes accept any base.
  EXPECT_TRUE(makeBufferCurve(geodesicSegment(0, 0, 1, 1), 100.0).isEllipsoidic());
  EXPECT_TRUE(makeBufferCurve(seg(0, 0, 1, 1), 1.0).isEuclidean());
  EXPECT_EQ(outcome([&] { makeBufferCurve(Curve2D(), 1.0); }), "InvalidGeometry");
  const BufferCurveEuclidean2D mismatched = makeBufferCurveEuclidean(geodesicSegment(0, 0, 1, 1), 100.0);
  EXPECT_EQ(outcome([&] { mismatched.startPoint(); }), "IncompatibleGeometry");
}

TEST(BufferCurve, EllipsoidicOffsetsAgreeWithGeodSolve)
{
  struct Row
  {
    double lon0, lat0, lon1, lat1, d;
  };
  for (const Row& r : {Row{10, 20, 11, 21, 1000.0}, Row{-70, -40, -60, -45, -25000.0}, Row{0, 80, 90, 80, 5000.0}}) {
    SCOPED_TRACE(r.lon0);
    const Curve2D base = geodesicSegment(r.lon0, r.lat0, r.lon1, r.lat1);
    const BufferCurveEllipsoidic2D c = makeBufferCurveEllipsoidic(base, r.d);
    const double azimuth = base.tangent(0.0).azimuth();
    const std::string input = geodesyTools::toolNumber(r.lat0) + " " + geodesyTools::toolNumber(r.lon0) + " " +
                              geodesyTools::toolNumber(azimuth + 90.0) + " " + geodesyTools::toolNumber(r.d) + "\n";
    const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-p", "12"}, input);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<double> v = geodesyTools::toolNumbers(lines[0]);
    ASSERT_GE(v.size(), 2u);
    const G start = c.startPoint();
    EXPECT_NEAR(start.coord().y, v[0], 1e-9);
    EXPECT_NEAR(geodesyTools::azimuthGap(start.coord().x, v[1]), 0.0, 1e-9);
    // Every vertex of the segmentation lies on the curve.
    for (const SegmentEllipsoidic2D& s : c.segmentize(10.0))
      EXPECT_TRUE(c.contains(s.startPoint()));
  }
}

TEST(BufferCurve, AcrossTheAntimeridianTheApproximationEnds)
{
  const BufferCurveEllipsoidic2D c = makeBufferCurveEllipsoidic(geodesicSegment(179.5, 1.0, -179.5, 1.5), 2000.0);
  const std::vector<QRNReal2D> points = c.approxBySegment(1.0);
  ASSERT_GE(points.size(), 3u);
  // The chords were judged on their own midpoints: a handful of them, none
  // crowded at the antimeridian by halving.
  EXPECT_LT(points.size(), 10u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_GT(std::abs(points[i].x), 179.0);
    if (i > 0)
      EXPECT_GT(G(points[i]).distance(G(points[i - 1])), 10000.0) << i;
  }
  EXPECT_GT(c.length(), 100000.0);
  const std::vector<SegmentEllipsoidic2D> pieces = c.segmentize(1.0);
  EXPECT_EQ(pieces.size(), points.size() - 1);
  // Cut at its middle, on the antimeridian, into two buffer curves that meet there.
  const std::vector<BufferCurveEllipsoidic2D> halves = c.split({c.midPoint()});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_TRUE(halves[0].endPoint().equals(c.midPoint()));
  EXPECT_TRUE(halves[1].startPoint().equals(c.midPoint()));
  EXPECT_TRUE(halves[1].endPoint().equals(c.endPoint()));
}

TEST(BufferCurve, CopiesShareOneApproximationAcrossThreads)
{
  const BufferCurveEuclidean2D c = planarBuffer(halfCircle(5.0, false), 1.0);
  std::vector<double> lengths(8, 0.0);
  std::vector<std::thread> threads;
  // All threads ask at once, so that the first fill meets the others.
  std::atomic<int> waiting{static_cast<int>(lengths.size())};
  for (std::size_t i = 0; i < lengths.size(); ++i)
    threads.emplace_back([copy = c, &lengths, &waiting, i] {
      --waiting;
      while (waiting.load() > 0)
        std::this_thread::yield();
      lengths[i] = Curve2D(copy).length();
    });
  for (std::thread& t : threads)
    t.join();
  for (double l : lengths)
    EXPECT_EQ(l, lengths[0]);
  EXPECT_NEAR(lengths[0], 6.0 * M_PI, 1e-2);
}
