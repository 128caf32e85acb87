// The planar segment locus: construction and its limits, offsets along the
// nominal, parameters, split, inverse, intersections (splay-0 loci against GEOS's
// offset curve) and the factories.

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <GeometryTestSupport/Tolerance.h>

#include "KernelOutcome.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using P = PointEuclidean2D;
using SL = SegLocusEuclidean2D;


::testing::AssertionResult near(const P& a, const P& b, double eps = 1e-9)
{
  return GeometryTestSupport::nearerThan(a, b, eps);
}

// Signed offset of p from the nominal line of the locus, positive to the right.
double offsetFromNominal(const SL& l, const P& p)
{
  const P a = l.nominalStartPoint();
  const P b = l.nominalEndPoint();
  const double L = a.distance(b);
  return -((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / L;
}

}  // namespace

TEST(PlanarSegLocus, ConstructionAndLimits)
{
  const SL standard;
  EXPECT_TRUE(near(standard.startPoint(), P(0, -1)));
  EXPECT_TRUE(near(standard.endPoint(), P(1, -1)));
  EXPECT_DOUBLE_EQ(standard.distEndPoint(), 1.0);
  EXPECT_DOUBLE_EQ(standard.length(), 1.0);

  const SL l(P(0, 0), 1.0, P(10, 0), 3.0);
  EXPECT_TRUE(near(l.startPoint(), P(0, -1)));
  EXPECT_TRUE(near(l.endPoint(), P(10, -3)));
  EXPECT_NEAR(l.splay(), std::atan(0.2) * 180.0 / M_PI, 1e-12);
  EXPECT_NEAR(l.length(), std::sqrt(104.0), 1e-12);
  EXPECT_NEAR(l.distEndPoint(), 3.0, 1e-12);
  const SL left(P(0, 0), -2.0, P(10, 0), -2.0);
  EXPECT_TRUE(near(left.startPoint(), P(0, 2)));
  EXPECT_TRUE(near(left.endPoint(), P(10, 2)));

  const double tol = tolerance;
  struct Row
  {
    const char* what;
    std::function<void()> run;
    const char* outcome;
  };
  const std::vector<Row> rows = {
    {"nominal exactly tol long", [&] { SL(P(0, 0), 1.0, P(tol, 0), 1.0); }, "ok"},
    {"nominal shorter than tol", [&] { SL(P(0, 0), 1.0, P(0.5 * tol, 0), 1.0); }, "InvalidGeometry"},
    {"splay 89", [&] { makeSegLocusBySplay(P(0, 0), P(1, 0), 1.0, 89.0); }, "ok"},
    {"splay 90 - tol / 2", [&] { makeSegLocusBySplay(P(0, 0), P(1, 0), 1.0, 90.0 - 0.5 * tol); }, "InvalidGeometry"},
    {"nominal evaluation at 1 + tol", [&] { l.nominalEvaluateAt(1.0 + tol); }, "ok"},
    {"nominal evaluation at 1.01", [&] { l.nominalEvaluateAt(1.01); }, "InvalidGeometry"},
    {"split at a point off the locus", [&] { l.split({P(5, 5)}); }, "InvalidGeometry"},
    {"coinciding feet", [&] { SL(SegmentEuclidean2D(P(0, 0), P(10, 0)), P(3, 1), P(3, -2)); }, "InvalidGeometry"},
    {"four points, locus end on the left",
     [&] { makeSegLocus(P(0, 0), P(10, 0), P(0, 1), P(10, -1)); }, "InvalidGeometry"},
    {"four points, locus end on its nominal end",
     [&] { makeSegLocus(P(0, 0), P(10, 0), P(0, 0), P(10, -1)); }, "DegenerateGeometry"},
    {"line factory with splay 0", [&] { makeSegLocus(LineEuclidean2D(P(0, 0), P(1, 0)), 1.0, 0.0, P(0, 0), 2.0); },
     "InvalidGeometry"},
    {"sub-locus off the nominal line",
     [&] { makeSegLocus(P(0, 0), P(10, 0), 1.0, 3.0, P(2, 0), P(4, 1)); }, "InvalidGeometry"},
    {"nearest point of a segment", [&] { P o; l.nearestPointSegment(SegmentEuclidean2D(), o); }, "NotImplemented SegLocusEuclidean2D::nearestPointSegment"},
    {"mixed metrics", [&] { makeSegLocus(Point2D(P(0, 0)), Point2D(PointEllipsoidic2D(0, 1)), 1.0, 2.0); },
     "IncompatibleGeometry"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.run), row.outcome) << row.what;
}

TEST(PlanarSegLocus, PointsAndParameters)
{
  std::mt19937 random(4);
  std::uniform_real_distribution<double> coord(-50.0, 50.0), dist(-5.0, 5.0);
  for (int k = 0; k < 50; ++k) {
    const P a(coord(random), coord(random)), b(coord(random), coord(random));
    const double d0 = dist(random), d1 = dist(random);
    const SL l(a, d0, b, d1);
    // Each locus point lies at the linearly changing offset from its nominal foot,
    // and its nominal parameter is its own parameter.
    for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
      const P q = l.nominalEvaluateAt(t);
      EXPECT_NEAR(offsetFromNominal(l, q), d0 + t * (d1 - d0), 1e-9);
      EXPECT_NEAR(l.nominalParameterAt(q), l.parameterAt(q), 1e-9);
      EXPECT_TRUE(l.contains(q));
    }
    const SL back = l.inverse();
    EXPECT_TRUE(near(back.startPoint(), l.endPoint()));
    EXPECT_TRUE(near(back.endPoint(), l.startPoint()));
    EXPECT_NEAR(back.distStartPoint(), -l.distEndPoint(), 1e-9);
    EXPECT_NEAR(back.distEndPoint(), -l.distStartPoint(), 1e-9);
    const SL again = back.inverse();
    EXPECT_TRUE(near(again.startPoint(), l.startPoint()) && near(again.endPoint(), l.endPoint()));
    // Rotation and translation carry the locus with its distances.
    const SL turned = l.rotate(P(1, 2), 30.0);
    EXPECT_TRUE(near(turned.startPoint(), l.startPoint().rotate(P(1, 2), 30.0), 1e-9));
    EXPECT_NEAR(turned.distEndPoint(), l.distEndPoint(), 1e-9);
  }

  const SL l(P(0, 0), 1.0, P(10, 0), 3.0);
  double t = -1.0;
  const P beyond(12, -3.4);
  EXPECT_EQ(l.parameterAt(beyond), 1.0);
  EXPECT_EQ(l.parameterAt(P(-3, 0)), 0.0);
  const P foot = l.projectPoint(beyond, t);
  EXPECT_EQ(t, 1.0);
  EXPECT_GT(foot.x(), 10.0);
  EXPECT_TRUE(near(l.nearestPoint(beyond, t), l.endPoint()));
  EXPECT_TRUE(near(l.nearestPoint(P(-3, 0), t), l.startPoint()));
  EXPECT_EQ(t, 0.0);
  // Within the tolerance beyond an end, and twice it.
  const LineEuclidean2D along(l.startPoint(), l.endPoint());
  EXPECT_TRUE(l.contains(along.pointFromOrigin(l.length() + 0.5 * tolerance)));
  EXPECT_FALSE(l.contains(along.pointFromOrigin(l.length() + 2.0 * tolerance)));
  EXPECT_FALSE(l.contains(along.pointFromOrigin(-2.0 * tolerance)));
  // Drift along the locus, also from its end.
  EXPECT_TRUE(near(l.driftTo(l.startPoint(), 1.0), along.pointFromOrigin(1.0)));
  EXPECT_TRUE(near(l.driftTo(l.endPoint(), -1.0), along.pointFromOrigin(l.length() - 1.0)));
  EXPECT_EQ(l.approxBySegment(5.0).size(), 2u);
  EXPECT_EQ(l.getChordApproximationError(7), tolerance);
  EXPECT_TRUE(l.tangentTowardsPoint(P(3, 3)).empty());
  EXPECT_EQ(l.specialPoints().size(), 3u + SegmentEuclidean2D(P(0, 0), P(10, 0)).specialPoints().size());
}

TEST(PlanarSegLocus, Split)
{
  const SL l(P(0, 0), 1.0, P(10, 0), 3.0);
  const std::vector<SL> whole = l.split({l.startPoint(), l.endPoint()});
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_TRUE(near(whole[0].startPoint(), l.startPoint()) && near(whole[0].endPoint(), l.endPoint()));
  const std::vector<SL> pieces = l.split({l.nominalEvaluateAt(0.3), l.nominalEvaluateAt(0.7)});
  ASSERT_EQ(pieces.size(), 3u);
  double nominal = 0.0;
  for (const SL& piece : pieces) {
    EXPECT_NEAR(piece.splay(), l.splay(), 1e-12);
    nominal += piece.nominalLength();
  }
  EXPECT_NEAR(nominal, l.nominalLength(), 1e-9);
  EXPECT_TRUE(near(pieces[1].startPoint(), l.nominalEvaluateAt(0.3)));
  EXPECT_TRUE(near(pieces[2].endPoint(), l.endPoint()));
  // Two cuts closer than the tolerance: one piece fewer, no failure.
  const P cut = l.nominalEvaluateAt(0.5);
  const P close = LineEuclidean2D(l.startPoint(), l.endPoint()).pointFromOrigin(0.5 * l.length() + 0.2 * tolerance);
  EXPECT_EQ(l.split({cut, close}).size(), 2u);
}

TEST(PlanarSegLocus, Intersections)
{
  const SL l(P(0, 0), 1.0, P(10, 0), 3.0);
  // Crossing a segment and another locus.
  const std::vector<P> x = l.intersectSegment(SegmentEuclidean2D(P(5, -10), P(5, 10)), false);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_TRUE(near(x[0], l.nominalEvaluateAt(0.5)));
  const SL across(P(5, -10), 0.0, P(5, 10), 0.0);
  ASSERT_EQ(l.intersectSegLocus(across, false).size(), 1u);
  // Lines that meet outside both boxes, and overlapping loci.
  EXPECT_TRUE(l.intersectSegLocus(SL(P(20, 10), 0.0, P(21, 12), 0.0), false).empty());
  // (The same line from x = 5 to 15: an overlap, no longer an empty answer.)
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { l.intersectSegLocus(SL(P(5, 0), 2.0, P(15, 0), 4.0), false); }), "Superposition");
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { l.intersectSegment(SegmentEuclidean2D(l.endPoint(), l.nominalEvaluateAt(0.5)), false); }),
            "Superposition");
  // Lines and rays.
  EXPECT_EQ(l.intersectLine(LineEuclidean2D(P(3, 5), P(3, 6))).size(), 1u);
  EXPECT_EQ(l.intersectRay(LineEuclidean2D(P(3, 5), P(3, 6))), 0);
  EXPECT_EQ(l.intersectRay(LineEuclidean2D(P(3, 5), P(3, 4))), 1);
  EXPECT_TRUE(l.intersectLine(LineEuclidean2D(P(0, 5), P(1, 5))).empty());
}

TEST(PlanarSegLocus, SplayZeroAgainstGeosOffsetCurve)
{
  // A locus of constant distance d is GEOS's offset curve at -d (GEOS offsets to
  // the left for positive widths).
  GEOSContextHandle_t geos = GEOS_init_r();
  std::mt19937 random(8);
  std::uniform_real_distribution<double> coord(-100.0, 100.0), dist(-10.0, 10.0);
  for (int k = 0; k < 50; ++k) {
    const P a(coord(random), coord(random)), b(coord(random), coord(random));
    double d = dist(random);
    if (std::fabs(d) < 0.1)
      d = 1.0;
    const SL l(a, d, b, d);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, 2, 2);
    GEOSCoordSeq_setXY_r(geos, seq, 0, a.x(), a.y());
    GEOSCoordSeq_setXY_r(geos, seq, 1, b.x(), b.y());
    GEOSGeometry* line = GEOSGeom_createLineString_r(geos, seq);
    GEOSGeometry* offset = GEOSOffsetCurve_r(geos, line, -d, 8, GEOSBUF_JOIN_MITRE, 5.0);
    ASSERT_NE(offset, nullptr);
    const GEOSCoordSequence* out = GEOSGeom_getCoordSeq_r(geos, offset);
    unsigned int n = 0;
    GEOSCoordSeq_getSize_r(geos, out, &n);
    ASSERT_EQ(n, 2u);
    double x0, y0, x1, y1;
    GEOSCoordSeq_getXY_r(geos, out, 0, &x0, &y0);
    GEOSCoordSeq_getXY_r(geos, out, 1, &x1, &y1);
    // GEOS may run the offset either way.
    const bool forward = near(l.startPoint(), P(x0, y0), 1e-7) && near(l.endPoint(), P(x1, y1), 1e-7);
    const bool backward = near(l.startPoint(), P(x1, y1), 1e-7) && near(l.endPoint(), P(x0, y0), 1e-7);
    EXPECT_TRUE(forward || backward) << k;
    // The locus's own parallel by the same distance on the other side is the nominal.
    const Curve2D back = l.parallel(-d);
    EXPECT_TRUE(near(back.startPoint().toEuclidean(), a, 1e-7));
    EXPECT_TRUE(near(back.endPoint().toEuclidean(), b, 1e-7));
    GEOSGeom_destroy_r(geos, offset);
    GEOSGeom_destroy_r(geos, line);
  }
  GEOS_finish_r(geos);
}

TEST(PlanarSegLocus, Factories)
{
  const P p1(0, 0), p2(10, 0);
  // Sub-locus: the distances follow the line between the feet.
  const SL sub = makeSegLocus(p1, p2, 1.0, 3.0, P(2, 0), P(7, 0));
  EXPECT_NEAR(sub.distStartPoint(), 1.4, 1e-12);
  EXPECT_NEAR(sub.distEndPoint(), 2.4, 1e-12);
  // Four points on the right-hand perpendiculars.
  const SL four = makeSegLocus(p1, p2, P(0, -2), P(10, -5));
  EXPECT_NEAR(four.distStartPoint(), 2.0, 1e-12);
  EXPECT_NEAR(four.distEndPoint(), 5.0, 1e-12);
  // Line factory: d2 < d1 with a positive splay puts the nominal end behind.
  const SL behind = makeSegLocus(LineEuclidean2D(P(0, 0), P(1, 0)), 3.0, 10.0, P(0, 0), 1.0);
  EXPECT_LT(behind.nominalEndPoint().x(), 0.0);
  EXPECT_NEAR(behind.distStartPoint(), -3.0, 1e-12);
  // Segment and two locus points, the feet running against the segment.
  const SL fromPoints(SegmentEuclidean2D(p1, p2), P(8, -1), P(2, 1));
  EXPECT_TRUE(near(fromPoints.startPoint(), P(8, -1)));
  EXPECT_TRUE(near(fromPoints.endPoint(), P(2, 1)));
  // Through the handles.
  const SegLocus2D handle = makeSegLocus(Point2D(p1), Point2D(p2), 1.0, 3.0);
  ASSERT_TRUE(handle.isEuclidean());
  EXPECT_NEAR(handle.distEndPoint(), 3.0, 1e-12);
  EXPECT_NEAR(handle.splay(), std::atan(0.2) * 180.0 / M_PI, 1e-12);
  EXPECT_TRUE(handle.startPoint().equals(Point2D(P(0, -1))));
  const SegLocus2D fromSegment = makeSegLocus(Segment2D(SegmentEuclidean2D(p1, p2)), Point2D(P(8, -1)), Point2D(P(2, 1)));
  EXPECT_TRUE(fromSegment.endPoint().equals(Point2D(P(2, 1))));
}

TEST(PlanarSegLocus, WithoutNominalAndFillet)
{
  // The nominal is found from the locus ends and the distances alone, on either
  // side: the locus built on it ends at the given points with the given distances.
  const P q1(0, 0), q2(20, 5);
  struct Case
  {
    double d1, d2;
  };
  for (const Case c : {Case{0, 0}, Case{0, 5}, Case{0, -5}, Case{3, 0}, Case{-3, 0}, Case{3, 5}, Case{-3, 5},
                       Case{3, -5}, Case{-3, -5}}) {
    const SL l = makeSegLocusWithoutNominal(q1, q2, c.d1, c.d2);
    EXPECT_TRUE(near(l.startPoint(), q1, 1e-7)) << c.d1 << ' ' << c.d2;
    EXPECT_TRUE(near(l.endPoint(), q2, 1e-7)) << c.d1 << ' ' << c.d2;
    EXPECT_NEAR(l.distStartPoint(), c.d1, 1e-9);
    EXPECT_NEAR(l.distEndPoint(), c.d2, 1e-7);
  }
  // A locus end inside the other's circle leaves no tangent.
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { makeSegLocusWithoutNominal(q1, P(1, 0), 0.0, 5.0); }),
            "GeometricException");
  EXPECT_TRUE(makeSegLocusWithoutNominal(Point2D(q1), Point2D(q2), 3.0, 5.0).isEuclidean());

  // The fillet of two loci touches each once: its ends lie on them and its circle
  // is the radius away from each locus's line, so it meets each line only there.
  const SL a(P(0, 0), 1.0, P(10, 0), 2.0);
  const SL b(P(20, -10), -1.0, P(12, 10), -1.5);
  for (const bool clockWise : {true, false}) {
    const ArcEuclidean2D fillet = makeArc(a, b, 2.0, clockWise);
    const LineEuclidean2D la(a.startPoint(), a.endPoint());
    const LineEuclidean2D lb(b.startPoint(), b.endPoint());
    for (const LineEuclidean2D* line : {&la, &lb})
      EXPECT_NEAR(fillet.centerPoint().distance(line->projectPoint(fillet.centerPoint())), 2.0, 1e-9);
    EXPECT_TRUE(near(la.projectPoint(fillet.centerPoint()), fillet.startPoint(), 1e-9));
    EXPECT_TRUE(near(lb.projectPoint(fillet.centerPoint()), fillet.endPoint(), 1e-9));
    EXPECT_EQ(fillet.clockWise(), clockWise);
  }
}
