// The planar segment, its adapter and handle: the rules as a table, then random
// segments against GEOS through OGR.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using P = PointEuclidean2D;
using S = SegmentEuclidean2D;

// The outcome of a call: "ok", or the exception's kind and message.
std::string outcomeOf(const std::function<void()>& call)
{
  // Handlers are tried from top to bottom, so the general GeometricException stays last; placed
  // higher, it would take any kind below it that derives from it. Superposition adds its value,
  // NotImplemented and GeometricException add their message, and the other three give the bare
  // name, so expected texts must match that form exactly. An exception of another type passes
  // through to the caller.
  try {
    call();
    return "ok";
  } catch (const X::Superposition& e) {
    return std::string("Superposition ") + std::to_string(e.value());
  } catch (const X::NotImplemented& e) {
    return std::string("NotImplemented ") + e.what();
  } catch (const X::IncompatibleGeometry&) {
    return "IncompatibleGeometry";
  } catch (const X::InvalidGeometry&) {
    return "InvalidGeometry";
  } catch (const X::DegenerateGeometry&) {
    return "DegenerateGeometry";
  } catch (const X::GeometricException& e) {
    return std::string("GeometricException ") + e.what();
  }
}

std::string pointsText(const std::vector<P>& points)
{
  // std::to_string writes six decimals and substr then cuts to six characters without rounding
  // again: 10 becomes "10.000", -2 becomes "-2.000" and 1.99999 becomes "1.9999". The sign of a
  // negative zero would show as "-0.000". An empty list gives an empty string, which is how the
  // table states that nothing was met.
  std::string text;
  for (const P& p : points)
    text += "(" + std::to_string(p.x()).substr(0, 6) + "," + std::to_string(p.y()).substr(0, 6) + ")";
  return text;
}

std::string segmentText(const S& s)
{
  return pointsText({s.startPoint(), s.endPoint()});
}

}  // namespace

// Runs a table of rules on two segments along the x axis. Results are compared as text, so one
// table can hold points, parameters, counts and exception kinds side by side. A row that expects
// an exception wraps its call in outcomeOf; thrown from an unwrapped row, the exception would end
// the loop and leave the later rows unchecked.
TEST(PlanarSegment, Rules)
{
  const S ten(P(0, 0), P(10, 0));
  const S two(P(0, 0), P(2, 0));
  struct Row
  {
    const char* what;
    // Held as a callable, so the work happens in the loop at the end and not while the table is
    // being built.
    std::function<std::string()> result;
    std::string expected;
  };
  // Written by the nearest and projected row through a reference capture. It has to be declared
  // before the table and outlive the loop that runs the rows, as do the two segments above.
  double t = -1;
  const std::vector<Row> rows = {
    {"default", [] { return segmentText(S()) + std::to_string(S().length()); },
     "(0.0000,0.0000)(1.0000,0.0000)1.000000"},
    {"ends 5e-7 apart", [] { return outcomeOf([] { S(P(0, 0), P(5e-7, 0)); }); }, "DegenerateGeometry"},
    {"ends 2e-6 apart", [] { return outcomeOf([] { S(P(0, 0), P(2e-6, 0)); }); }, "ok"},
    {"by length 5e-7", [] { return outcomeOf([] { makeSegmentByLength(5e-7, P(0, 0), P(0, 0)); }); },
     "DegenerateGeometry"},
    {"line and negative length",
     [] {
       // Azimuth 0 points along positive y, so a length of -3 runs backwards from (1,1) to (1,-2).
       // The segment's own length still comes out as positive 3.
       const S s(LineEuclidean2D(P(1, 1), 0.0), -3.0);
       return segmentText(s) + std::to_string(s.length());
     },
     "(1.0000,1.0000)(1.0000,-2.000)3.000000"},
    {"snapped parameters",
     [&] {
       // The three numbers are joined without a separator: the expected text reads 0.000000, then
       // 1.000000, then 0.500000.
       return std::to_string(ten.parameterAt(P(0.0000005, 0))) + std::to_string(ten.parameterAt(P(9.9999995, 0))) +
              std::to_string(ten.parameterAt(P(5, 0)));
     },
     "0.0000001.0000000.500000"},
    {"nearest and projected",
     [&] {
       // Both calls write t, so t is appended in a separate statement after each. The point (12,3)
       // lies past the end at x = 10: nearestPoint stops at the end with parameter 1, while
       // projectPoint goes on along the line to (12,0) with 12 / 10 = 1.2.
       std::string text = pointsText({ten.nearestPoint(P(12, 3), t)});
       text += std::to_string(t);
       text += pointsText({ten.projectPoint(P(12, 3), t)});
       return text + std::to_string(t);
     },
     "(10.000,0.0000)1.000000(12.000,0.0000)1.200000"},
    {"contains",
     [&] { return std::to_string(ten.contains(P(10.0000005, 0))) + std::to_string(ten.contains(P(5, 0.000002))); },
     "10"},
    {"touching end to start", [&] { return pointsText(two.intersectSegment(S(P(2, 0), P(3, 0)), false)); },
     "(2.0000,0.0000)"},
    {"collinear overlap without a shared end",
     [&] { return outcomeOf([&] { two.intersectSegment(S(P(1, 0), P(3, 0)), false); }); }, "Superposition -1"},
    {"reversed copy", [&] { return outcomeOf([&] { two.intersectSegment(S(P(2, 0), P(0, 0)), false); }); },
     "Superposition -1"},
    {"sharing the start and overlapping",
     [&] { return outcomeOf([&] { two.intersectSegment(S(P(0, 0), P(1, 0)), false); }); }, "Superposition -1"},
    {"collinear apart", [&] { return pointsText(two.intersectSegment(S(P(2.5, 0), P(4, 0)), false)); }, ""},
    {"crossing", [&] { return pointsText(two.intersectSegment(S(P(1, -1), P(1, 1)), false)); }, "(1.0000,0.0000)"},
    {"parallel", [&] { return pointsText(two.intersectSegment(S(P(0, 1), P(2, 1)), false)); }, ""},
    {"full intersection of an overlap", [&] { return pointsText(two.getFullIntersection(S(P(1, 0), P(3, 0)), false)); },
     "(2.0000,0.0000)(1.0000,0.0000)"},
    {"lying on the line", [&] { return outcomeOf([&] { two.intersectLine(LineEuclidean2D(P(-5, 0), 90.0)); }); },
     "Superposition -1"},
    {"line just beyond the end", [&] { return pointsText(two.intersectLine(LineEuclidean2D(P(2.0000005, 5), 180.0))); },
     "(2.0000,0.0000)"},
    {"split order",
     [&] {
       // The cuts are passed as 7 and then 2, yet the pieces come back in the direction of the
       // segment: 0 to 2, 2 to 7, 7 to 10.
       std::string text;
       for (const S& piece : ten.split({P(7, 0), P(2, 0)}))
         text += segmentText(piece);
       return text;
     },
     "(0.0000,0.0000)(2.0000,0.0000)(2.0000,0.0000)(7.0000,0.0000)(7.0000,0.0000)(10.000,0.0000)"},
    {"split at the start", [&] { return std::to_string(ten.split({P(0, 0)}).size()); }, "1"},
    {"split off the segment", [&] { return outcomeOf([&] { ten.split({P(5, 1)}); }); }, "InvalidGeometry"},
    {"parallel segments' nearest points",
     [&] {
       // Every pair of points facing each other is 1 apart here, so the distance alone does not
       // settle the answer; the row pins the choice to the two start points. The call stands in
       // its own statement because it fills out, which is read afterwards.
       P out;
       const P mine = two.nearestPointSegment(S(P(0, 1), P(2, 1)), out);
       return pointsText({mine, out});
     },
     "(0.0000,0.0000)(0.0000,1.0000)"},
    {"rotated 90", [] { return segmentText(S(P(1, 0), P(2, 0)).rotate(P(0, 0), 90)); },
     "(0.0000,-1.000)(0.0000,-2.000)"},
    {"offset right",
     [] {
       // The segment runs towards positive y, so a positive offset lies to its right, at x = 2,
       // and the direction is kept.
       return pointsText({S(P(0, 0), P(0, 5)).parallel(2).startPoint().toEuclidean(),
                          S(P(0, 0), P(0, 5)).parallel(2).endPoint().toEuclidean()});
     },
     "(2.0000,0.0000)(2.0000,5.0000)"},
    {"segmentize", [&] { return outcomeOf([&] { Curve2D(ten).segmentize(0.1); }); },
     "GeometricException Feature Not Request."},
    {"tangent towards a point", [&] { return outcomeOf([&] { Curve2D(ten).tangentTowardsPoint(Point2D(P(1, 1))); }); },
     "NotImplemented SegmentEuclidean2D::tangentTowardsPoint"},
    {"drift back from beyond the end", [&] { return pointsText({ten.driftTo(P(12, 1), 1.0)}); }, "(11.000,0.0000)"},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's label tells which rule
  // broke.
  for (const Row& row : rows)
    EXPECT_EQ(row.result(), row.expected) << row.what;
}

// Checks that the Curve2D and Segment2D handles pass calls on to the planar segment with the same
// results, and that they refuse mixed metrics, ends too close together and calls on a default
// handle.
TEST(PlanarSegment, AdapterAndHandle)
{
  const Curve2D c(S(P(0, 0), P(2, 4)));
  EXPECT_EQ(c.midPoint().coord().x, 1.0);
  EXPECT_EQ(c.midPoint().coord().y, 2.0);
  // The parameter is not held to the range 0 to 1: 1.5 continues past the end to 1.5 * (2,4) =
  // (3,6).
  EXPECT_EQ(c.evaluateAt(1.5).coord().x, 3.0);
  EXPECT_EQ(c.evaluateAt(1.5).coord().y, 6.0);
  EXPECT_EQ(c.curvatureAt(0.3), 0.0);
  EXPECT_EQ(c.getChordApproximationError(7), 1.0);
  // The tangent at a point off the segment passes through its foot.
  const Line2D tangent = c.tangent(Point2D(P(4, 0)));
  // The foot of (4,0) on the direction (2,4) has the parameter (4*2 + 0*4) / (4 + 16) = 0.4, which
  // gives (0.8,1.6).
  EXPECT_NEAR(tangent.origin().coord().x, 0.8, 1e-12);
  EXPECT_NEAR(tangent.origin().coord().y, 1.6, 1e-12);
  // Azimuths are measured from the positive y axis towards positive x, so atan2 takes dx first and
  // dy second: about 26.57 degrees here.
  EXPECT_NEAR(tangent.azimuth(), std::atan2(2.0, 4.0) * 180 / M_PI, 1e-9);
  const Curve2D back = c.inverse();
  EXPECT_TRUE(back.isSegment());
  EXPECT_EQ(back.startPoint().coord().y, 4.0);

  const Segment2D s = makeSegment(Point2D(P(0, 0)), Point2D(P(3, 4)));
  EXPECT_EQ(s.length(), 5.0);
  double t = 0;
  const Point2D foot = s.nearestPoint(Point2D(P(3, 0)), t);
  // With the direction (3,4) and length 5, the foot of (3,0) has t = 9 / 25 = 0.36, hence
  // (1.08,1.44).
  EXPECT_NEAR(foot.coord().x, 1.08, 1e-12);
  EXPECT_NEAR(foot.coord().y, 1.44, 1e-12);
  EXPECT_NEAR(t, 0.36, 1e-12);
  const Segment2D up = makeSegmentByLength(Line2D(LineEuclidean2D(P(1, 1), 0.0)), 10.0);
  EXPECT_NEAR(up.endPoint().coord().x, 1.0, 1e-12);
  EXPECT_NEAR(up.endPoint().coord().y, 11.0, 1e-12);
  EXPECT_THROW(makeSegment(Point2D(P(0, 0)), Point2D(PointEllipsoidic2D(1, 1))), X::IncompatibleGeometry);
  EXPECT_THROW(makeSegment(Point2D(P(0, 0)), Point2D(P(5e-7, 0))), X::DegenerateGeometry);
  // A default handle differs from a default SegmentEuclidean2D, which is a usable segment of
  // length 1: here both calls throw, each with its own kind.
  EXPECT_THROW(Segment2D().toEllipsoidic(), X::IncompatibleGeometry);
  EXPECT_THROW(Segment2D().length(), X::InvalidGeometry);

  // The handle's nearest point answers the other curve's point.
  Point2D mine;
  // The other curve is nearest at its start (0,2). Its foot on s has the parameter 8 / 25 = 0.32,
  // so the out parameter receives (0.96,1.28), the point on s itself.
  const Point2D theirs = s.nearestPoint(Curve2D(S(P(0, 2), P(-5, 2))), mine);
  EXPECT_NEAR(theirs.coord().x, 0.0, 1e-12);
  EXPECT_NEAR(theirs.coord().y, 2.0, 1e-12);
  EXPECT_NEAR(mine.coord().x, 0.96, 1e-12);

  // Projections between two planar segments: one way computes, the other is NI.
  Point2D a, b;
  const Curve2D A(S(P(0, 0), P(10, 0)));
  const Curve2D B(S(P(2, 3), P(5, 1)));
  const auto pair = A.projectOnCurve(B, a, b);
  EXPECT_NEAR(pair.first.coord().x, 0.0, 1e-12);
  EXPECT_EQ(outcomeOf([&] { A.projectCurve(B, a, b); }), "NotImplemented SegmentEuclidean2D::projectOnSegment");
  // The zero-length segment of a point.
  const Curve2D dot = makeDegenerateCurve(Point2D(P(3, 3)));
  // This factory gets round the rule that rejects ends closer than the tolerance, as makeSegment
  // did above: the curve is still a segment, with length 0, and distances are measured from its
  // single point.
  EXPECT_TRUE(dot.isSegment());
  EXPECT_EQ(dot.length(), 0.0);
  EXPECT_NEAR(dot.distance(Point2D(P(3, 7))), 4.0, 1e-12);
}

// Checks which class ends a call between a segment and each partner kind, by outcome alone;
// coordinates are not compared. The class and method named in a NotImplemented message show where
// the dispatch stopped, so implementing an operation means changing the expected text here.
TEST(SegmentSupport, EveryPartnerKindInBothMetrics)
{
  // Partners not built yet answer NotImplemented from their own class, or the
  // segment from its own; a partner of the other metric is refused first.
  const Curve2D planar(S(P(0, 0), P(1, 1)));
  const Curve2D geodesic(SegmentEllipsoidic2D(PointEllipsoidic2D(0, 0), PointEllipsoidic2D(1, 1)));
  struct Row
  {
    // Also the stem of the class names in the expected messages, so it must be spelled as in the
    // class: "Arc" yields "ArcEuclidean2D".
    std::string kind;
    Curve2D planarPartner;
    Curve2D geodesicPartner;
  };
  const std::vector<Row> rows = {
    {"Arc", Curve2D(ArcEuclidean2D()), Curve2D(ArcEllipsoidic2D())},
    {"WindSpiral", Curve2D(WindSpiralEuclidean2D()), Curve2D(WindSpiralEllipsoidic2D())},
    {"SegLocus", Curve2D(SegLocusEuclidean2D()), Curve2D(SegLocusEllipsoidic2D())},
    {"ArcLocus", Curve2D(ArcLocusEuclidean2D(LineEuclidean2D(P(5, 5), 0.0), 2.0, 90.0, 0.1, 0.5)),
     Curve2D(ArcLocusEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(3, 3), 0.0), 50000.0, 90.0, 100.0, 500.0))},
    {"MovingSpiral", Curve2D(MovingSpiralEuclidean2D()), Curve2D(MovingSpiralEllipsoidic2D())},
    {"PolyLine", Curve2D(PolyLineEuclidean2D()), Curve2D(PolyLineEllipsoidic2D())},
    {"RhumbLine", Curve2D(RhumbLineEuclidean2D()), Curve2D(RhumbLineEllipsoidic2D())},
  };
  const std::string ni = "NotImplemented ";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Point2D q, a, b;
    const Curve2D& other = row.planarPartner;
    const std::string planarClass = row.kind + "Euclidean2D";
    // nearest point and intersection: the partner's segment operation.
    // (The planar polyline, arc, arc locus and rhumb line compute them.)
    const bool built =
      row.kind == "PolyLine" || row.kind == "Arc" || row.kind == "ArcLocus" || row.kind == "RhumbLine";
    // Answers "ok" for the kinds that compute the operation, and otherwise the NotImplemented text
    // passed in.
    const auto expected = [&](const std::string& text) { return built ? std::string("ok") : text; };
    EXPECT_EQ(outcomeOf([&] { planar.nearestPoint(other, q); }), expected(ni + planarClass + "::nearestPointSegment"));
    EXPECT_EQ(outcomeOf([&] { other.nearestPoint(planar, q); }), expected(ni + planarClass + "::nearestPointSegment"));
    // (The planar segment locus intersects segments too.)
    const auto crossing = [&](const std::string& text) {
      // A wider set than for the nearest point: the segment locus and the wind spiral intersect a
      // planar segment, although their nearest point to one still ends in NotImplemented.
      return built || row.kind == "SegLocus" || row.kind == "WindSpiral" ? std::string("ok") : text;
    };
    EXPECT_EQ(outcomeOf([&] { planar.intersect(other, false); }), crossing(ni + planarClass + "::intersectSegment"));
    EXPECT_EQ(outcomeOf([&] { other.intersect(planar, false); }), crossing(ni + planarClass + "::intersectSegment"));
    // The planar segment projects only segments.
    EXPECT_EQ(outcomeOf([&] { other.projectOnCurve(planar, a, b); }), ni + "SegmentEuclidean2D::project" + row.kind);
    // The receiver and argument change roles on the way, so projectCurve on the partner ends in
    // the segment's projectOn method, and projectOnCurve in its project method. For an arc the
    // text is "SegmentEuclidean2D::projectOnArc". This holds even for partners whose nearest point
    // is computed.
    EXPECT_EQ(outcomeOf([&] { other.projectCurve(planar, a, b); }), ni + "SegmentEuclidean2D::projectOn" + row.kind);
    // Metric first.
    EXPECT_EQ(outcomeOf([&] { planar.nearestPoint(row.geodesicPartner, q); }), "IncompatibleGeometry");
    EXPECT_EQ(outcomeOf([&] { row.geodesicPartner.projectOnCurve(planar, a, b); }), "IncompatibleGeometry");
    // The mismatch is refused with the geodesic segment as receiver too, and also for partners
    // whose planar intersection is computed.
    EXPECT_EQ(outcomeOf([&] { geodesic.intersect(other, true); }), "IncompatibleGeometry");

    const Curve2D& ell = row.geodesicPartner;
    const std::string ellClass = row.kind + "Ellipsoidic2D";
    // (The geodesic polyline, segment locus and arc locus compute them.)
    // (The geodesic spirals compute them too; the default wind spiral's centre is
    // this segment's start, which has no turn angle on it.)
    if (row.kind == "MovingSpiral" || row.kind == "WindSpiral") {
      const std::string spiral = row.kind == "MovingSpiral" ? "ok" : "InvalidGeometry";
      EXPECT_EQ(outcomeOf([&] { geodesic.nearestPoint(ell, q); }), spiral);
      EXPECT_EQ(outcomeOf([&] { ell.projectOnCurve(geodesic, a, b); }), spiral);
      EXPECT_EQ(outcomeOf([&] { ell.projectCurve(geodesic, a, b); }), spiral);
      // Leaves before the NotImplemented expectations below, which do not hold for the spirals.
      continue;
    }
    if (row.kind == "PolyLine" || row.kind == "SegLocus" || row.kind == "ArcLocus") {
      EXPECT_EQ(outcomeOf([&] { geodesic.nearestPoint(ell, q); }), "ok");
      EXPECT_EQ(outcomeOf([&] { ell.projectOnCurve(geodesic, a, b); }), "ok");
      EXPECT_EQ(outcomeOf([&] { ell.projectCurve(geodesic, a, b); }), "ok");
      continue;
    }
    // (The geodesic rhumb line and arc compute their nearest point and projection
    // of a segment; the rhumb line's projection onto a segment stays the
    // segment's to end. This segment starts at the arc's centre, which has no
    // foot on it.)
    const bool rhumb = row.kind == "RhumbLine";
    if (row.kind == "Arc") {
      EXPECT_EQ(outcomeOf([&] { geodesic.nearestPoint(ell, q); }), "ok");
      EXPECT_EQ(outcomeOf([&] { ell.projectOnCurve(geodesic, a, b); }), "ok");  // the generic projection onto an arc
      EXPECT_EQ(outcomeOf([&] { ell.projectCurve(geodesic, a, b); }), "DegenerateGeometry");
      continue;
    }
    EXPECT_EQ(outcomeOf([&] { geodesic.nearestPoint(ell, q); }), rhumb ? "ok" : ni + ellClass + "::nearestPointSegment");
    // The two directions differ for the rhumb line: projecting it onto the segment stops in the
    // segment's class, while projecting the segment onto it, checked last, succeeds.
    const std::string projected = outcomeOf([&] { ell.projectOnCurve(geodesic, a, b); });
    if (row.kind == "RhumbLine")
      EXPECT_EQ(projected, ni + "SegmentEllipsoidic2D::projectRhumbLine");
    else if (row.kind == "BufferCurve")
      EXPECT_EQ(projected, ni + ellClass + "::projectSegment");
    else
      EXPECT_EQ(projected, ni + ellClass + "::projectOnSegment");
    EXPECT_EQ(outcomeOf([&] { ell.projectCurve(geodesic, a, b); }), rhumb ? "ok" : ni + ellClass + "::projectSegment");
  }

  // Buffer curves intersect segments; their nearest points and projections with
  // a segment are refused in either order.
  const Curve2D planarBuffer(BufferCurveEuclidean2D(Curve2D(S(P(0, 1), P(1, 0))), 0.1));
  // Like the planar pair, this base segment runs across the diagonal from (0,0) to (1,1), so the
  // intersection calls meet real crossings.
  const Curve2D geodesicBuffer(BufferCurveEllipsoidic2D(
    Curve2D(SegmentEllipsoidic2D(PointEllipsoidic2D(0, 1), PointEllipsoidic2D(1, 0))), 1000.0));
  Point2D q, a, b;
  EXPECT_EQ(outcomeOf([&] { planar.intersect(planarBuffer, false); }), "ok");
  EXPECT_EQ(outcomeOf([&] { planarBuffer.intersect(planar, false); }), "ok");
  EXPECT_EQ(outcomeOf([&] { geodesic.intersect(geodesicBuffer, false); }), "ok");
  for (const Curve2D* buffer : {&planarBuffer, &geodesicBuffer}) {
    // Comparing addresses picks the segment of the buffer's own metric, so the refusals below do
    // not come from mixed metrics.
    const Curve2D& segment = buffer == &planarBuffer ? planar : geodesic;
    EXPECT_EQ(outcomeOf([&] { segment.nearestPoint(*buffer, q); }), "IncompatibleGeometry");
    EXPECT_EQ(outcomeOf([&] { buffer->nearestPoint(segment, q); }), "IncompatibleGeometry");
  }
  // The metrics differ here: the planar call gets as far as the segment's unimplemented method,
  // whereas the geodesic calls are refused as incompatible.
  EXPECT_EQ(outcomeOf([&] { planarBuffer.projectOnCurve(planar, a, b); }), ni + "SegmentEuclidean2D::projectBufferCurve");
  EXPECT_EQ(outcomeOf([&] { geodesicBuffer.projectOnCurve(geodesic, a, b); }), "IncompatibleGeometry");
  EXPECT_EQ(outcomeOf([&] { geodesicBuffer.projectCurve(geodesic, a, b); }), "IncompatibleGeometry");
  EXPECT_EQ(outcomeOf([&] { planar.nearestPoint(geodesicBuffer, q); }), "IncompatibleGeometry");
}

// containsAt answers as contains and then parameterAt: the same holding and the
// same parameter to the bit, on the rules' points about the tolerance bands and
// on points strewn about random sides at a few tolerances.
TEST(PlanarSegment, ContainsAtIsContainsThenParameterAt)
{
  const S side(P(1.0, 2.0), P(5.0, 5.0));  // length 5, unit (0.8, 0.6), normal (-0.6, 0.8)
  // Builds a point from a distance along the side and a signed distance to its left, both in
  // length units: at(1.0, 0) is (1.8,2.6), with parameter 1 / 5 = 0.2.
  const auto at = [&](double along, double off) {
    return P(1.0 + 0.8 * along - 0.6 * off, 2.0 + 0.6 * along + 0.8 * off);
  };
  const double tol = tolerance;
  struct Case
  {
    const char* name;
    P p;
    bool holds;
    // Compared only where holds is true; the rows that miss carry 0.0 as a filler.
    double t;
  };
  // The bands are lengths, not parameters. At 2 * tol before the start the parameter is -0.4 *
  // tol, which a band of tol in parameter units would still accept, yet the row expects a miss.
  const Case cases[] = {
    {"middle", at(2.5, 0.0), true, 0.5},
    {"off within the tolerance", at(1.0, 0.5 * tol), true, 0.2},
    {"off past the tolerance", at(1.0, 2.0 * tol), false, 0.0},
    {"before the start within it: snapped to 0", at(-0.5 * tol, 0.0), true, 0.0},
    {"past the start beyond it", at(-2.0 * tol, 0.0), false, 0.0},
    {"inside the start's band: snapped to 0", at(0.5 * tol, 0.0), true, 0.0},
    {"inside the end's band: snapped to 1", at(5.0 - 0.5 * tol, 0.0), true, 1.0},
    {"past the end within it: snapped to 1", at(5.0 + 0.5 * tol, 0.0), true, 1.0},
    {"past the end beyond it", at(5.0 + 2.0 * tol, 0.0), false, 0.0},
  };
  for (const Case& c : cases) {
    double t = -1.0;
    ASSERT_EQ(side.containsAt(c.p, t), c.holds) << c.name;
    EXPECT_EQ(side.contains(c.p), c.holds) << c.name;
    if (c.holds) {
      // Exact equality ties containsAt to parameterAt bit by bit; the looser check that follows
      // ties both to the table.
      EXPECT_EQ(t, side.parameterAt(c.p)) << c.name;
      EXPECT_NEAR(t, c.t, 1e-9) << c.name;
    }
  }

  // The seed is fixed, but the standard leaves the distribution's algorithm to the library, so the
  // sampled points can differ between platforms. The count at the end is therefore held to a range
  // and not to one number.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coord(-1e3, 1e3), unit(-1.0, 1.0), along(-0.01, 1.01);
  int held = 0;
  for (int i = 0; i < 20000; ++i) {
    const P a(coord(random), coord(random));
    const P b(a.x() + 10.0 * unit(random), a.y() + 10.0 * unit(random));
    // A segment with coinciding ends cannot be built: its constructor throws DegenerateGeometry.
    if (a.equals(b))
      continue;
    const S s(a, b);
    const QRNReal2D u = (b.coord() - a.coord()).normalized();
    // A third each about the start's band, the end's and along the side.
    const double band = 3.0 * tol / s.length();
    // f is a fraction of the side, so the band divides by the length: on a side 10 long it is 0.3
    // * tol, which is 3 * tol in distance. The last third runs from 1% before the start to 1% past
    // the end.
    const double f = i % 3 == 0 ? band * unit(random) : i % 3 == 1 ? 1.0 + band * unit(random) : along(random);
    // Spreads points up to three tolerances to either side, so roughly a third fall within one.
    // Raising this factor lowers the number held and can push it below the bound checked at the
    // end.
    const double off = 3.0 * tol * unit(random);
    const P q(a.x() + (b.x() - a.x()) * f - u.y * off, a.y() + (b.y() - a.y()) * f + u.x * off);
    double t = -1.0;
    const bool holds = s.containsAt(q, t);
    ASSERT_EQ(holds, s.contains(q)) << i;
    if (holds) {
      // Needs the same floating-point operations in both methods; a rearranged but mathematically
      // equal formula could fail here in the last bit.
      ASSERT_EQ(t, s.parameterAt(q)) << i;
      ++held;
    }
  }
  // Both sides of the bands are met.
  EXPECT_GT(held, 5000);
  EXPECT_LT(held, 15000);
}

TEST(PlanarSegment, AgreesWithGeosThroughOgr)
{
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  // Counts the pairs that meet, so that the test cannot pass on empty intersections alone.
  int crossings = 0;
  for (int i = 0; i < 1000; ++i) {
    const P a0(coord(random), coord(random)), a1(coord(random), coord(random));
    const P b0(coord(random), coord(random)), b1(coord(random), coord(random));
    const S a(a0, a1), b(b0, b1);
    OGRLineString la, lb;
    la.addPoint(a0.x(), a0.y());
    la.addPoint(a1.x(), a1.y());
    lb.addPoint(b0.x(), b0.y());
    lb.addPoint(b1.x(), b1.y());

    const std::vector<P> mine = a.intersectSegment(b, false);
    // OGR hands over a new geometry that the caller must free, hence the unique_ptr; a null result
    // means the operation failed.
    std::unique_ptr<OGRGeometry> theirs(la.Intersection(&lb));
    ASSERT_TRUE(theirs);
    if (theirs->IsEmpty()) {
      EXPECT_TRUE(mine.empty());
    } else {
      // Two crossing segments share one point. An overlap would give a line instead, and the
      // assertion stops the test before such a result is read as a point.
      ASSERT_EQ(wkbFlatten(theirs->getGeometryType()), wkbPoint);
      ASSERT_EQ(mine.size(), 1u);
      const OGRPoint* p = theirs->toPoint();
      EXPECT_NEAR(mine[0].x(), p->getX(), 1e-9);
      EXPECT_NEAR(mine[0].y(), p->getY(), 1e-9);
      ++crossings;
    }
    P out;
    const P near = a.nearestPointSegment(b, out);
    // Compares the distance between the two points and not the points themselves, since crossing
    // segments give 0 wherever they meet.
    EXPECT_NEAR(near.distance(out), la.Distance(&lb), 1e-9);

    const P q(coord(random), coord(random));
    OGRPoint oq(q.x(), q.y());
    double t = 0;
    const P foot = a.nearestPoint(q, t);
    // Project answers a distance from the start of the line, so the parameter is scaled by the
    // length first. Points beyond an end give 0 or the full length on both sides.
    EXPECT_NEAR(t * a.length(), la.Project(&oq), 1e-9);
    OGRPoint along;
    la.Value(t * a.length(), &along);
    EXPECT_NEAR(foot.x(), along.getX(), 1e-9);
    EXPECT_NEAR(foot.y(), along.getY(), 1e-9);
    EXPECT_NEAR(foot.distance(q), la.Distance(&oq), 1e-9);
  }
  EXPECT_GT(crossings, 50);
}
