// The planar rhumb line: the held segment's answers under the rhumb-line kind,
// through the concrete class and through the curve handle.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <GeometryTestSupport/Tolerance.h>

#include "KernelOutcome.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QRN::ShapeKernel;

namespace {

using P = PointEuclidean2D;

// A failure is reported at the line inside this helper, not at the caller's, so the printed
// location alone does not tell which check failed.
void expectPlanarNear(const P& a, double x, double y)
{
  EXPECT_TRUE(GeometryTestSupport::near(a, P(x, y), 1e-12));
}

}  // namespace

TEST(PlanarRhumbLine, ConstructionAndRules)
{
  // Azimuth runs clockwise from +y: 90 degrees leads from (1, 1) to (3, 1), and 0 degrees leads to
  // (1, 3).
  expectPlanarNear(RhumbLineEuclidean2D(P(1, 1), 90.0, 2.0).endPoint(), 3, 1);
  expectPlanarNear(RhumbLineEuclidean2D(P(1, 1), 0.0, 2.0).endPoint(), 1, 3);
  // A default-constructed line is not degenerate; it ends at (1, 0).
  expectPlanarNear(RhumbLineEuclidean2D().endPoint(), 1, 0);
  // Through the handle the planar azimuth is read in degrees.
  const RhumbLine2D east = makeRhumbLine(Point2D(P(0, 0)), 90.0, 10.0);
  expectPlanarNear(Curve2D(east).endPoint().toEuclidean(), 10, 0);

  const RhumbLineEuclidean2D line(P(0, 0), P(4, 0));
  // Output arguments for the calls that are expected to throw; their contents are never read.
  Point2D a, b;
  struct Row
  {
    const char* name;
    // std::function lets one table hold lambdas with and without captures. Some capture line, a
    // and b by reference, so these must outlive the loop that runs the rows.
    std::function<void()> call;
    std::string outcome;
  };
  // A length of tolerance / 2 is rejected just like zero. Both projection rows expect the
  // segment's method name, even with a rhumb line as receiver, so renaming that method changes
  // these outcomes.
  const std::vector<Row> rows = {
    {"zero length by the factory", [] { makeRhumbLine(P(0, 0), 45.0, 0.0); }, "DegenerateGeometry"},
    {"below tolerance by the factory", [] { makeRhumbLine(P(0, 0), 45.0, tolerance / 2); }, "DegenerateGeometry"},
    {"zero length constructor", [] { RhumbLineEuclidean2D(P(0, 0), 45.0, 0.0); }, "DegenerateGeometry"},
    {"equal points", [] { makeRhumbLine(P(2, 2), P(2, 2)); }, "DegenerateGeometry"},
    {"segmentize", [&] { line.segmentize(1.0); }, "GeometricException"},
    {"projection onto a segment",
     [&] { Curve2D(SegmentEuclidean2D(P(0, 1), P(4, 1))).projectCurve(Curve2D(line), a, b); },
     "NotImplemented SegmentEuclidean2D::projectOnSegment"},
    {"projection onto a rhumb line",
     [&] { Curve2D(RhumbLineEuclidean2D(P(0, 1), P(4, 1))).projectCurve(Curve2D(line), a, b); },
     "NotImplemented SegmentEuclidean2D::projectOnSegment"},
    {"nearest point of a segment locus", [&] { Curve2D(line).nearestPoint(Curve2D(SegLocus2D()), a); },
     "InvalidGeometry"},
    {"other metric",
     [&] { Curve2D(line).intersect(Curve2D(makeRhumbLine(Point2D(PointEllipsoidic2D(0, 0)), 0.5, 9.0)), false); },
     "IncompatibleGeometry"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.call), row.outcome) << row.name;
}

TEST(PlanarRhumbLine, AnswersAsItsSegment)
{
  const RhumbLineEuclidean2D line(P(1, 1), P(5, 4));
  const Curve2D c(line);
  expectPlanarNear(c.evaluateAt(0.0).toEuclidean(), 1, 1);
  expectPlanarNear(c.evaluateAt(1.0).toEuclidean(), 5, 4);
  expectPlanarNear(c.evaluateAt(0.5).toEuclidean(), 3, 2.5);
  expectPlanarNear(c.midPoint().toEuclidean(), 3, 2.5);
  // The parameter is a fraction of the whole line and is not clamped to 1: at 2.0 it gives 1 + 2 *
  // 4 = 9 and 1 + 2 * 3 = 7.
  expectPlanarNear(c.evaluateAt(2.0).toEuclidean(), 9, 7);
  // The ends differ by (4, 3), hence exactly 5.
  EXPECT_DOUBLE_EQ(c.length(), 5.0);
  EXPECT_EQ(c.curvatureAt(0.3), 0.0);
  EXPECT_EQ(c.getChordApproximationError(7), 1.0);
  EXPECT_TRUE(c.contains(Point2D(P(3, 2.5))));
  // Raising the midpoint by 0.1 puts it 0.1 * 4 / 5 = 0.08 off the line, which must be refused.
  EXPECT_FALSE(c.contains(Point2D(P(3, 2.6))));

  const Curve2D back = c.inverse();
  // Reversal must keep the curve kind and not fall back to a plain segment.
  EXPECT_TRUE(back.isRhumbLine());
  expectPlanarNear(back.startPoint().toEuclidean(), 5, 4);
  expectPlanarNear(back.endPoint().toEuclidean(), 1, 1);
  EXPECT_DOUBLE_EQ(back.length(), 5.0);
  // Equal both ways, and to the segment with the same ends.
  EXPECT_TRUE(back.equals(c));
  // Equality looks at geometry alone, so neither the direction nor the curve kind makes a
  // difference.
  EXPECT_TRUE(c.equals(Curve2D(SegmentEuclidean2D(P(1, 1), P(5, 4)))));

  // The tangent at a point runs through its foot along the line.
  const LineEuclidean2D t = line.tangent(P(3, 2.5 + 5));
  double s = 0.0;
  const P foot = line.projectPoint(P(3, 2.5 + 5), s);
  EXPECT_NEAR(t.origin().distance(foot), 0.0, 1e-12);
  EXPECT_NEAR(t.azimuth(), LineEuclidean2D(P(1, 1), P(5, 4)).azimuth(), 1e-12);

  const auto pieces = line.split({P(3, 2.5)});
  ASSERT_EQ(pieces.size(), 2u);
  // The cut is at the midpoint, so each piece should measure 2.5. The second piece must start at
  // the cut, which fixes the order of the result.
  EXPECT_DOUBLE_EQ(pieces[0].length() + pieces[1].length(), 5.0);
  expectPlanarNear(pieces[1].startPoint(), 3, 2.5);
  const RhumbLineEuclidean2D moved = line.translate(LineEuclidean2D(P(0, 0), 0.0), 2.0);
  // Azimuth 0 points along +y, so a shift by 2 takes (1, 1) to (1, 3).
  expectPlanarNear(moved.startPoint(), 1, 3);
  EXPECT_EQ(line.specialPoints().size(), 3u);

  // Crossings and nearest points with segments and rhumb lines, both orders.
  const RhumbLineEuclidean2D cross(P(1, 4), P(5, 1));
  const SegmentEuclidean2D crossSegment(P(1, 4), P(5, 1));
  for (const Curve2D& other : {Curve2D(cross), Curve2D(crossSegment)}) {
    for (const auto& pts : {c.intersect(other, false), other.intersect(c, false)}) {
      ASSERT_EQ(pts.size(), 1u);
      expectPlanarNear(pts[0].toEuclidean(), 3, 2.5);
    }
    Point2D q;
    // For crossing curves the nearest point is the crossing itself. Only the returned point is
    // checked, not q.
    expectPlanarNear(c.nearestPoint(other, q).toEuclidean(), 3, 2.5);
  }
  // A parallel rhumb line projects by its segment.
  Point2D a, b;
  const RhumbLineEuclidean2D above(P(0, 10), P(10, 10));
  const auto pair = Curve2D(RhumbLineEuclidean2D(P(2, 0), P(6, 0))).projectOnCurve(Curve2D(above), a, b);
  P pa, pb;
  // Receiver and argument are swapped against the handle call above. What this call returns must
  // therefore appear in a and b there, and what it writes to pa and pb must appear in the returned
  // pair.
  const auto direct = above.projectRhumbLine(RhumbLineEuclidean2D(P(2, 0), P(6, 0)), pa, pb);
  // Seen from the projected line: its own points first, the partner's in the out-points.
  expectPlanarNear(a.toEuclidean(), direct.first.coord().x, direct.first.coord().y);
  expectPlanarNear(b.toEuclidean(), direct.second.coord().x, direct.second.coord().y);
  expectPlanarNear(pair.first.toEuclidean(), pa.coord().x, pa.coord().y);
  expectPlanarNear(pair.second.toEuclidean(), pb.coord().x, pb.coord().y);
  P sa, sb;
  // The same projection on the bare segments has to match in all four points. No coordinates are
  // spelled out, so this proves agreement with the segment, not the position itself.
  const auto bySegment = above.segment().projectSegment(SegmentEuclidean2D(P(2, 0), P(6, 0)), sa, sb);
  expectPlanarNear(direct.first, bySegment.first.coord().x, bySegment.first.coord().y);
  expectPlanarNear(direct.second, bySegment.second.coord().x, bySegment.second.coord().y);
  expectPlanarNear(pa, sa.coord().x, sa.coord().y);
  expectPlanarNear(pb, sb.coord().x, sb.coord().y);
}
