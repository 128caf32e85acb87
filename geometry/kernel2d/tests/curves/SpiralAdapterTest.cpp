// The spiral adapters over the spiral classes as they stand: which operation of
// which object each pair reaches, told by the exact NotImplemented text, the
// metric checked before anything is computed, and the answers the adapters give
// themselves.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiral2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "CurveSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

// Runs spiral operations and compares how each call ends with a fixed expectation. Four constant
// curves, a wind and a moving spiral in each of the two metrics, are shared by the first three
// tests; nothing changes them, so those tests do not depend on their order. The first two tests
// list calls as rows of a table, and expectRows runs each row through outcome, which turns a
// return or an exception into a string. The third uses outcome directly on all four spirals. The
// last needs no spiral and checks the curvature formula with numbers alone.
const Curve2D planarWind{WindSpiralEuclidean2D()};
const Curve2D planarMoving{MovingSpiralEuclidean2D()};
const Curve2D geoWind{WindSpiralEllipsoidic2D()};
const Curve2D geoMoving{MovingSpiralEllipsoidic2D()};

// One point and one line exist per metric, so the same call can be made with a matching argument
// and with a mismatched one.
const Point2D planarPoint{PointEuclidean2D(1.0, 2.0)};
const Point2D geoPoint{PointEllipsoidic2D(0.1, 0.8)};
const Line2D planarLine{LineEuclidean2D(PointEuclidean2D(0.0, 0.0), PointEuclidean2D(1.0, 1.0))};
const Line2D geoLine{LineEllipsoidic2D(PointEllipsoidic2D(0.1, 0.8), 0.3)};

// What a call ends in: the exception's kind and, for NotImplemented, its text.
std::string outcome(const std::function<void()>& call)
{
  try {
    // Handlers are tried in order, so the two specific kinds must stay ahead of std::exception.
    // Something thrown that does not derive from std::exception is not turned into a string; it
    // leaves this function and fails the test.
    call();
  } catch (const X::NotImplemented& e) {
    return e.what();
  } catch (const X::IncompatibleGeometry&) {
    // Only the kind is kept here, so rows expecting this string say nothing about the exception's
    // message.
    return "IncompatibleGeometry";
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  // Reached only when the call threw nothing. A row expecting this string proves that the call
  // completed, not that its result is right.
  return "returned";
}

// One table entry: a label, the call, and the string outcome must give for it. The call is stored
// rather than made, so that its exception is raised inside outcome and not while the table is
// being built.
struct Row
{
  const char* call;
  std::function<void()> run;
  const char* expected;
};

void expectRows(const std::vector<Row>& rows)
{
  // EXPECT_EQ does not stop the test, so a mismatch in one row still lets the later rows run; the
  // label tells which one failed.
  for (const Row& row : rows)
    EXPECT_EQ(outcome(row.run), row.expected) << row.call;
}

}  // namespace

TEST(SpiralAdapters, PlanarPairsReachTheOperationTheyAreHandedTo)
{
  // Default-built curves are enough, since the rows check where a call ends and never a computed
  // position.
  const Curve2D arc{ArcEuclidean2D()};
  const Curve2D segment{SegmentEuclidean2D()};
  const Curve2D segLocus{SegLocusEuclidean2D()};
  const Curve2D arcLocus{ArcLocusEuclidean2D()};
  const Curve2D rhumb{RhumbLineEuclidean2D(PointEuclidean2D(0.0, 0.0), PointEuclidean2D(3.0, 1.0))};
  // Built from the segment above, so it has to be declared after it.
  const Curve2D buffer{BufferCurveEuclidean2D(segment, 0.5)};
  const Curve2D& M = planarMoving;
  const Curve2D& W = planarWind;
  // These only receive results. The lambdas hold them by reference, which is valid because
  // expectRows runs every row before this function returns.
  Point2D q;
  Point2D a;
  Point2D b;
  expectRows({
    // Crossings with a moving spiral end in the spiral's own routine in either order.
    {"M x arc", [&] { M.intersect(arc, false); }, "MovingSpiralEuclidean2D::intersectArc"},
    {"arc x M", [&] { arc.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectArc"},
    {"M x segment", [&] { M.intersect(segment, false); }, "MovingSpiralEuclidean2D::intersectSegment"},
    {"segment x M", [&] { segment.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectSegment"},
    {"M x wind", [&] { M.intersect(W, false); }, "MovingSpiralEuclidean2D::intersectWindSpiral"},
    {"wind x M", [&] { W.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectWindSpiral"},
    {"M x seg locus", [&] { M.intersect(segLocus, false); }, "MovingSpiralEuclidean2D::intersectSegLocus"},
    {"seg locus x M", [&] { segLocus.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectSegLocus"},
    {"M x M", [&] { M.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectMovingSpiral"},
    {"arc locus x M", [&] { arcLocus.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectArcLocus"},
    // The rhumb line hands its crossing to its segment, which hands it back.
    {"rhumb x M", [&] { rhumb.intersect(M, false); }, "MovingSpiralEuclidean2D::intersectSegment"},
    // (the buffer curve computes its own crossing)
    {"buffer x M", [&] { buffer.intersect(M, false); }, "returned"},
    // Nearest points: the two spirals meet in the moving spiral's routine.
    {"wind nearest M", [&] { W.nearestPoint(M, q); }, "MovingSpiralEuclidean2D::nearestPointWindSpiral"},
    {"M nearest wind", [&] { M.nearestPoint(W, q); }, "MovingSpiralEuclidean2D::nearestPointWindSpiral"},
    {"arc nearest wind", [&] { arc.nearestPoint(W, q); }, "WindSpiralEuclidean2D::nearestPointArc"},
    {"rhumb nearest wind", [&] { rhumb.nearestPoint(W, q); }, "WindSpiralEuclidean2D::nearestPointSegment"},
    {"rhumb nearest M", [&] { rhumb.nearestPoint(M, q); }, "MovingSpiralEuclidean2D::nearestPointSegment"},
    // (the buffer curve refuses its nearest points)
    {"buffer nearest wind", [&] { buffer.nearestPoint(W, q); }, "IncompatibleGeometry"},
    {"buffer nearest M", [&] { buffer.nearestPoint(M, q); }, "IncompatibleGeometry"},
    // Projections are the spiral's own.
    {"segment onto wind", [&] { segment.projectOnCurve(W, a, b); }, "WindSpiralEuclidean2D::projectSegment"},
    {"arc onto M", [&] { arc.projectOnCurve(M, a, b); }, "MovingSpiralEuclidean2D::projectArc"},
    {"wind onto rhumb", [&] { rhumb.projectCurve(W, a, b); }, "WindSpiralEuclidean2D::projectOnRhumbLine"},
  });
}

// A refusal proves the order of the checks only beside its matching call. With planarPoint,
// planarWind.driftTo ends in "WindSpiralEuclidean2D::driftTo"; with geoPoint it ends in
// IncompatibleGeometry, so the metric was compared before the unbuilt operation was reached. A new
// operation should get both rows.
TEST(SpiralAdapters, OtherMetricIsRefusedFirstAndUnbuiltOperationsNameThemselves)
{
  const Curve2D geoArc{ArcEllipsoidic2D()};
  const Curve2D geoSegment{SegmentEllipsoidic2D()};
  Point2D q;
  Point2D a;
  Point2D b;
  expectRows({
    {"planar wind nearest geo arc", [&] { geoArc.nearestPoint(planarWind, q); }, "IncompatibleGeometry"},
    {"planar M x geo segment", [&] { planarMoving.intersect(geoSegment, false); }, "IncompatibleGeometry"},
    {"geo M onto planar", [&] { geoMoving.projectOnCurve(planarWind, a, b); }, "IncompatibleGeometry"},
    {"planar wind driftTo geo", [&] { planarWind.driftTo(geoPoint, 1.0); }, "IncompatibleGeometry"},
    {"planar wind driftTo", [&] { planarWind.driftTo(planarPoint, 1.0); }, "WindSpiralEuclidean2D::driftTo"},
    {"geo wind driftTo planar", [&] { geoWind.driftTo(planarPoint, 1.0); }, "IncompatibleGeometry"},
    {"geo wind driftTo", [&] { geoWind.driftTo(geoPoint, 1.0); }, "WindSpiralEllipsoidic2D::driftTo"},
    {"planar M driftTo", [&] { planarMoving.driftTo(planarPoint, 1.0); }, "MovingSpiralEuclidean2D::driftTo"},
    {"planar M x geo line", [&] { planarMoving.intersect(geoLine); }, "IncompatibleGeometry"},
    {"planar M x line", [&] { planarMoving.intersect(planarLine); }, "MovingSpiralEuclidean2D::intersectLine"},
    // The planar moving spiral's constructions on its extension.
    {"planar M tangents geo", [&] { planarMoving.tangentTowardsPoint(geoPoint); }, "IncompatibleGeometry"},
    {"planar M tangents", [&] { planarMoving.tangentTowardsPoint(planarPoint); },
     "Not implemented: makeExtendedMovingSpiral Euclidean"},
    {"planar M tangency geo spiral",
     [&] { planarMoving.toMovingSpiral().tangencySegmentsTowardsMovingSpiral(geoMoving.toMovingSpiral()); },
     "IncompatibleGeometry"},
    {"planar M tangency",
     [&] { planarMoving.toMovingSpiral().tangencySegmentsTowardsMovingSpiral(planarMoving.toMovingSpiral()); },
     "Not implemented: makeExtendedMovingSpiral Euclidean"},
    {"geo M tangency planar spiral",
     [&] { geoMoving.toMovingSpiral().tangencySegmentsTowardsMovingSpiral(planarMoving.toMovingSpiral()); },
     "IncompatibleGeometry"},
    {"planar M extend", [&] { planarMoving.toMovingSpiral().extend(); },
     "Not implemented: makeExtendedMovingSpiral Euclidean"},
    {"free extend of planar M", [&] { makeExtendedMovingSpiral(planarMoving.toMovingSpiral()); },
     "Not implemented: makeExtendedMovingSpiral Euclidean"},
    {"free extend of geo M", [&] { makeExtendedMovingSpiral(geoMoving.toMovingSpiral()); }, "returned"},
    {"free approximation of wind", [&] { getApproximation(geoWind.toWindSpiral()); }, "returned"},
    {"geo wind curvature", [&] { geoWind.curvatureAt(0.5); }, "WindSpiralEllipsoidic2D::curvatureAt"},
    {"geo M curvature", [&] { geoMoving.curvatureAt(0.5); }, "MovingSpiralEllipsoidic2D::curvatureAt"},
  });
}

// The point calls are checked only for completing without an exception; their coordinates are not
// compared. For lines, false is the answer within the spiral's own metric, while a line of the
// other metric must throw instead of also giving false.
TEST(SpiralAdapters, FixedPointsComeFromTheEvaluationAndNoSpiralLiesOnALine)
{
  struct Spiral
  {
    // References suffice here because they bind to the constants at the top, which outlive the
    // loop.
    const Curve2D& curve;
    const Line2D& ownLine;
    const Line2D& otherLine;
    // The outcome string expected from all three of startPoint, midPoint and endPoint.
    std::string evaluation;
  };
  for (const Spiral& s : {Spiral{planarWind, planarLine, geoLine, "returned"},
                          Spiral{geoWind, geoLine, planarLine, "returned"},
                          Spiral{planarMoving, planarLine, geoLine, "returned"},
                          Spiral{geoMoving, geoLine, planarLine, "returned"}}) {
    SCOPED_TRACE(s.evaluation);
    EXPECT_EQ(outcome([&] { s.curve.startPoint(); }), s.evaluation);
    EXPECT_EQ(outcome([&] { s.curve.midPoint(); }), s.evaluation);
    EXPECT_EQ(outcome([&] { s.curve.endPoint(); }), s.evaluation);
    EXPECT_FALSE(s.curve.isLyingOn(s.ownLine));
    EXPECT_THROW(s.curve.isLyingOn(s.otherLine), X::IncompatibleGeometry);
  }
}

// The formula the planar wind spiral's curvature uses, on curves of known
// curvature given by their derivatives with respect to a parameter.
TEST(SpiralAdapters, PlanarCurvatureFromTheDerivatives)
{
  const double r = 2.5;
  // Zero, both signs and more than one quadrant are covered, so a sign slip in either derivative's
  // components would show.
  for (double u : {0.0, 0.7, 2.0, -1.3}) {
    // A circle of radius r, either way round.
    const QRNReal2D d1(-r * std::sin(u), r * std::cos(u));
    // At u = 0 the derivatives are (0, 2.5) and (-2.5, 0): their cross product is 6.25, the cube
    // of the speed is 15.625, and the quotient is 0.4 = 1 / r.
    const QRNReal2D d2(-r * std::cos(u), -r * std::sin(u));
    EXPECT_NEAR(details::planarCurvature(d1, d2), 1.0 / r, 1e-15);
    // Running the circle backwards negates the first derivative but not the second. The cross
    // product changes sign, yet the same positive value is expected, so the curvature must be
    // unsigned.
    EXPECT_NEAR(details::planarCurvature(QRNReal2D(-d1.x, -d1.y), d2), 1.0 / r, 1e-15);
    // The parabola y = x^2 at x = u, and a reparametrisation x = 3v of it.
    const double k = 2.0 / std::pow(1.0 + 4.0 * u * u, 1.5);
    EXPECT_NEAR(details::planarCurvature(QRNReal2D(1.0, 2.0 * u), QRNReal2D(0.0, 2.0)), k, 1e-15);
    // With x = 3v, y = 9v^2, so the derivatives are (3, 18v) = (3, 6u) and (0, 18). The cross
    // product is 54 and the cubed speed gains a factor of 27; 54 / 27 = 2 restores the numerator
    // of k, so the curvature does not depend on the parameter. The tolerance is ten times that of
    // the line above.
    EXPECT_NEAR(details::planarCurvature(QRNReal2D(3.0, 6.0 * u), QRNReal2D(0.0, 18.0)), k, 1e-14);
  }
  // A straight line has none.
  EXPECT_EQ(details::planarCurvature(QRNReal2D(1.0, 2.0), QRNReal2D(0.0, 0.0)), 0.0);
}
