// The planar wind and moving spirals: construction with its checks and snaps, the
// evaluation and the derived spirals, projections and tangencies, crossings, and
// the pairs the curve dispatch reaches, with their exact texts.

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/SpiralTangencySteps.h>
#include <ShapeKernel/WindSpiral2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "../support/KernelOutcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;
using kernelTests::outcomeOfCall;

namespace {

const double kPi = 3.141592653589793;

// Shoelace area of a shape's boundary over a dense approximation.
double bufferArea(const Shape2D& zone)
{
  // The sum is signed: a boundary running counter-clockwise gives a positive area, and a loop the
  // other way is subtracted.
  double twice = 0.0;
  // No closing term joins one curve to the next, so the result is an area only if each boundary
  // curve starts where the previous one ended.
  for (const Curve2D& c : zone.getBoundary()) {
    const std::vector<Point2D> p = c.approxByPoints(1e-4);
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
      twice += p[i].coord(0) * p[i + 1].coord(1) - p[i + 1].coord(0) * p[i].coord(1);
  }
  return 0.5 * twice;
}
const PointEuclidean2D origin(0.0, 0.0);
// It is built from origin, so it must stay below it: globals in one source file are initialised in
// the order they are defined.
const LineEuclidean2D north(origin, 0.0);

// A quarter turn clockwise about the origin from (0, 10) to (10, 0).
WindSpiralEuclidean2D quarterTurn(double delay = 0.0)
{
  // The final line fixes the heading at the end, not the end point: moving clockwise about the
  // origin, the heading is 180 at (10, 0). The line itself passes through the origin, and with a
  // delay the end lies elsewhere.
  return WindSpiralEuclidean2D(origin, PointEuclidean2D(0.0, 10.0), LineEuclidean2D(origin, 180.0), delay, true);
}

}  // namespace

TEST(PlanarSpiral, ConstructorTable)
{
  // The constructor call is held in a function so that it runs, and throws, inside outcomeOfCall.
  // Rows that expect a failure leave the angles at their defaults, which are not read.
  struct Row
  {
    const char* name;
    std::function<WindSpiralEuclidean2D()> make;
    std::string outcome;
    double theta0 = 0.0, theta1 = 0.0, delay = 0.0;
    bool clockWise = false;
  };
  const PointEuclidean2D touch(0.0, 10.0);
  // Counter-clockwise azimuths are reduced by a turn, so 120 to 30 becomes -240 to -330. Clockwise
  // from 300 to 60 would cross the centre direction and is refused. An azimuth of -10 is out of
  // range, but -0.0000001 snaps to 0. Equal azimuths give a whole turn, equal angles an error. A
  // clockwise spiral already heads along azimuth 90 at (0, 10), so a final line of 90 leaves no
  // sweep.
  const std::vector<Row> rows = {
    {"quarter turn clockwise", [] { return WindSpiralEuclidean2D(north, 0.0, 90.0, 1.0, 10.0); }, "ok", 0, 90, -10,
     true},
    {"counter-clockwise", [] { return WindSpiralEuclidean2D(north, 0.0, -90.0, 1.0, 10.0); }, "ok", 0, -90, 10,
     false},
    {"negative delay taken by size", [] { return WindSpiralEuclidean2D(north, 30.0, 120.0, 2.0, -5.0); }, "ok", 30,
     120, -5, true},
    {"start snaps to 0", [] { return WindSpiralEuclidean2D(north, -0.0000001, 90.0, 1.0, 0.0); }, "ok", 0, 90, 0,
     true},
    {"through the centre direction", [] { return WindSpiralEuclidean2D(north, -10.0, 90.0, 1.0, 0.0); },
     "InvalidGeometry"},
    {"equal angles", [] { return WindSpiralEuclidean2D(north, 0.0, 0.0000001, 1.0, 0.0); }, "DegenerateGeometry"},
    {"beyond a turn", [] { return WindSpiralEuclidean2D(north, 0.0, 361.0, 1.0, 0.0); }, "InvalidGeometry"},
    {"negative radius", [] { return WindSpiralEuclidean2D(north, 0.0, 90.0, -5.0, 0.0); }, "InvalidGeometry"},
    {"tiny radius", [] { return WindSpiralEuclidean2D(north, 0.0, 90.0, 1e-7, 0.0); }, "DegenerateGeometry"},
    {"azimuths 30 to 120", [] { return WindSpiralEuclidean2D(north, 30.0, 120.0, 1.0, 0.0, true); }, "ok", 30, 120,
     0, true},
    {"azimuths 120 to 30 anticlockwise", [] { return WindSpiralEuclidean2D(north, 120.0, 30.0, 1.0, 0.0, false); },
     "ok", -240, -330, 0, false},
    {"azimuths 300 to 60", [] { return WindSpiralEuclidean2D(north, 300.0, 60.0, 1.0, 0.0, true); },
     "InvalidGeometry"},
    {"azimuths -10 and 50", [] { return WindSpiralEuclidean2D(north, -10.0, 50.0, 1.0, 0.0, true); },
     "InvalidGeometry"},
    {"azimuth -0.0000001 snaps", [] { return WindSpiralEuclidean2D(north, -0.0000001, 50.0, 1.0, 0.0, true); }, "ok",
     0, 50, 0, true},
    {"equal azimuths: a whole turn", [] { return WindSpiralEuclidean2D(north, 0.0, 0.0, 1.0, 0.0, true); }, "ok", 0,
     360, 0, true},
    {"centre, touch and angles", [&] { return WindSpiralEuclidean2D(origin, touch, 0.0, 90.0, 10.0); }, "ok", 0, 90,
     -10, true},
    {"touch at the centre", [&] { return WindSpiralEuclidean2D(origin, origin, 0.0, 90.0, 10.0); },
     "DegenerateGeometry"},
    {"final line, quarter turn", [] { return quarterTurn(); }, "ok", 0, 90, 0, true},
    {"final line already met", [&] { return WindSpiralEuclidean2D(origin, touch, LineEuclidean2D(origin, 90.0), 0.0, true); },
     "DegenerateGeometry"},
    {"end point, quarter turn",
     [&] { return WindSpiralEuclidean2D(origin, touch, PointEuclidean2D(10.0, 0.0), 0.0, true); }, "ok", 0, 90, 0,
     true},
    {"end point at the centre", [&] { return WindSpiralEuclidean2D(origin, touch, origin, 5.0, true); },
     "DegenerateGeometry"},
    {"end point, touch at the centre",
     [&] { return WindSpiralEuclidean2D(origin, origin, PointEuclidean2D(3.0, 0.0), 5.0, true); },
     "DegenerateGeometry"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The spiral is declared outside the call so that the checks below can use it. After an
    // expected failure it still holds the default spiral, hence the skip.
    WindSpiralEuclidean2D s;
    ASSERT_EQ(outcomeOfCall([&] { s = row.make(); }), row.outcome);
    if (row.outcome != "ok")
      continue;
    EXPECT_NEAR(s.theta0(), row.theta0, 1e-9);
    EXPECT_NEAR(s.theta1(), row.theta1, 1e-9);
    EXPECT_NEAR(s.delayAngle(), row.delay, 1e-9);
    EXPECT_EQ(s.clockWise(), row.clockWise);
    // The radius is read from the spiral because some rows derive it from points: a touch point 10
    // from the centre with a delay of 10 degrees gives about 1.736.
    EXPECT_NEAR(s.windEffectRatio(), s.radius() * std::sin(std::fabs(row.delay) * kPi / 180.0), 1e-12);
    // The box holds the polyline with its margin.
    for (const PointEuclidean2D& p : s.getApproximation().getPoints())
      EXPECT_TRUE(s.getBoundingBox().contains(p, 0.0));
  }
  // The quarter turn's ends, and the stored angles behind the public ones.
  const WindSpiralEuclidean2D q = quarterTurn();
  EXPECT_TRUE(q.startPoint().equals(PointEuclidean2D(0.0, 10.0)));
  EXPECT_TRUE(q.endPoint().equals(PointEuclidean2D(10.0, 0.0)));
  // Stored angles are in radians and have the opposite sign to the public ones, so a public 90 is
  // stored as minus half pi.
  EXPECT_NEAR(q.storedTheta1(), -kPi / 2.0, 1e-12);
  // The default spiral keeps its positive delay.
  EXPECT_NEAR(WindSpiralEuclidean2D().delayAngle(), -15.0, 1e-12);
}

TEST(PlanarSpiral, FactoriesAndExtension)
{
  // The touch point is 5 from the origin (3, 4, 5 triangle), the same radius that is passed
  // explicitly to the line form, so both forms must end at the same point.
  const PointEuclidean2D touch(3.0, 4.0);
  const WindSpiralEuclidean2D byPoints = makeWindSpiral(origin, touch, 0.0, 90.0, 10.0);
  const WindSpiralEuclidean2D byLine = makeWindSpiral(LineEuclidean2D(origin, touch), 0.0, 90.0, 5.0, 10.0);
  EXPECT_TRUE(byPoints.endPoint().equals(byLine.endPoint()));
  // Handles: degrees in, degrees out, the metric from the first point.
  const WindSpiral2D h = makeWindSpiral(Line2D(north), 30.0, 120.0, 2.0, 5.0);
  EXPECT_NEAR(h.theta0(), 30.0, 1e-12);
  // The handle factory applies the same sign rule as the planar class: a delay of 5 on a clockwise
  // turn reads back as -5.
  EXPECT_NEAR(h.delayAngle(), -5.0, 1e-12);
  EXPECT_TRUE(h.clockWise());
  EXPECT_TRUE(makeWindSpiral(Point2D(origin), Point2D(touch), 0.0, 90.0, 1.0).isEuclidean());
  // Both points must share a metric; a planar centre with an ellipsoidic touch point is refused
  // instead of being converted.
  EXPECT_EQ(outcomeOfCall([&] { makeWindSpiral(Point2D(origin), Point2D(PointEllipsoidic2D(1, 1)), 0.0, 90.0, 1.0); }),
            "IncompatibleGeometry");
  const WindSpiralEuclidean2D part(north, 20.0, 90.0, 2.0, 5.0);
  // Extension widens 20 to 90 into 0 to 360 about the same centre and keeps the delay. Applying it
  // again changes nothing.
  const WindSpiralEuclidean2D whole = makeExtendedWindSpiral(part);
  EXPECT_NEAR(whole.theta0(), 0.0, 1e-12);
  EXPECT_NEAR(whole.theta1(), 360.0, 1e-12);
  EXPECT_NEAR(whole.delayAngle(), part.delayAngle(), 1e-12);
  EXPECT_NEAR(makeExtendedWindSpiral(whole).theta1(), 360.0, 1e-12);
  // A planar spiral whose angles run down from 90 to 0 cannot be extended, unlike its ellipsoidic
  // counterpart, which becomes 360 to 0.
  EXPECT_EQ(outcomeOfCall([&] { makeExtendedWindSpiral(WindSpiralEuclidean2D(north, 90.0, 0.0, 2.0, 5.0)); }),
            "DegenerateGeometry");
  // The tolerance is close to rounding, so length() has to agree with the length of the
  // approximating polyline, not with a separate integral.
  EXPECT_NEAR(getApproximation(h).length(), h.length(), 1e-12);
}

TEST(PlanarSpiral, ZeroDelayIsAnArcAndTheDerivedSpiralsMeet)
{
  const double r = 7.0;
  const WindSpiralEuclidean2D s(north, 10.0, 200.0, r, 0.0);
  // Without a delay the distance to the centre stays at 7 and the curvature at 1/7, and the
  // curvature is positive for this clockwise turn.
  for (const double t : {0.0, 0.3, 0.5, 1.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(s.evaluateAt(t).distance(origin), r, 1e-9);
    EXPECT_NEAR(s.curvatureAt(t), 1.0 / r, 1e-9);
  }
  const WindSpiralEuclidean2D w(north, 10.0, 200.0, r, 20.0);
  // The ends are included because the round trip through a point must not push the parameter out
  // of the range from 0 to 1 by more than the tolerance.
  for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0})
    EXPECT_NEAR(w.parameterAt(w.evaluateAt(t)), t, 1e-6) << t;
  // The centre is not on the curve, and it gives no direction from which to read an angle.
  EXPECT_THROW(w.parameterAt(origin), X::InvalidGeometry);
  EXPECT_TRUE(w.contains(w.evaluateAt(0.5)));
  // Scaling the coordinates by 1 + 0.001/d, where d is the distance to the centre, moves the point
  // outwards by exactly 0.001. That is enough for contains to reject it.
  const PointEuclidean2D mid = w.evaluateAt(0.5);
  EXPECT_FALSE(w.contains(PointEuclidean2D(mid.coord() * (1.0 + 1e-3 / mid.distance(origin)))));
  const WindSpiralEuclidean2D back = w.inverse();
  EXPECT_TRUE(back.startPoint().equals(w.endPoint()));
  // Reversing twice must restore the original angles, so inverse has to swap them without adding
  // an offset or a turn.
  EXPECT_NEAR(back.inverse().theta0(), w.theta0(), 1e-12);
  EXPECT_NEAR(back.inverse().theta1(), w.theta1(), 1e-12);
  // Neighbouring pieces share the split point, and the last one must still finish at the end of
  // the original.
  const std::vector<WindSpiralEuclidean2D> pieces = w.split({w.evaluateAt(0.5)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(pieces[0].endPoint().equals(pieces[1].startPoint()));
  EXPECT_TRUE(pieces[1].endPoint().equals(w.endPoint()));
  // A split point at an end would leave an empty piece, so it is dropped and the spiral comes back
  // whole.
  EXPECT_EQ(w.split({w.startPoint()}).size(), 1u);
  EXPECT_THROW(w.split({origin}), X::InvalidGeometry);
  // A rotation of the plane and a translation move every point alike.
  const PointEuclidean2D pivot(2.0, -1.0);
  EXPECT_TRUE(w.rotate(pivot, 30.0).evaluateAt(0.4).equals(w.evaluateAt(0.4).rotate(pivot, 30.0)));
  // The direction of the line has no effect when the distance is zero, so the translation must be
  // the identity.
  EXPECT_TRUE(w.translate(north, 0.0).evaluateAt(0.4).equals(w.evaluateAt(0.4)));
  // Segments and offsets.
  const std::vector<SegmentEuclidean2D> segs = w.segmentize(1e-3);
  // Both calls use the same tolerance, and n segments join n + 1 vertices.
  EXPECT_EQ(segs.size() + 1, w.approxBySegment(1e-3).size());
  const std::vector<Point2D> offset = w.parallel(0.5).toPolyLine().getPoints();
  // The offset polyline is compared vertex by vertex, so the curve must be sampled with the
  // tolerance that yields the same number of points. The size check comes first because the loop
  // indexes both vectors.
  const std::vector<Point2D> onCurve = Curve2D(w).approxByPoints(w.getChordApproximationError(100));
  ASSERT_EQ(offset.size(), onCurve.size());
  for (std::size_t i = 0; i < offset.size(); ++i)
    EXPECT_NEAR(offset[i].distance(onCurve[i]), 0.5, 1e-9);
  EXPECT_EQ(w.specialPoints().size(), 4u);
  // The stadium around the arc-like spiral: both offsets, a half disc at each end.
  EXPECT_NEAR(bufferArea(w.bufferize(1.0)), 2.0 * w.length() + kPi, 1e-3 * w.length());
}

TEST(PlanarSpiral, ProjectionsAndTangencies)
{
  const WindSpiralEuclidean2D s(north, 0.0, 90.0, 10.0, 0.0);
  double t = 0.0;
  const PointEuclidean2D on = s.evaluateAt(0.3);
  EXPECT_TRUE(s.projectPoint(on, t).equals(on));
  EXPECT_NEAR(t, 0.3, 1e-9);
  // The projection runs along the ray from the centre, and the centre itself has no such ray.
  // projectPoint calls this degenerate, while parameterAt reports it as invalid geometry.
  EXPECT_THROW(s.projectPoint(origin, t), X::DegenerateGeometry);
  // Beyond the end on the end's ray: the extension, then the end.
  const PointEuclidean2D beyond = s.evaluateAt(1.2);
  // evaluateAt accepts 1.2 and continues to 108 degrees. projectPoint keeps that overrun in the
  // parameter, while nearestPoint clamps it to exactly 1.
  s.projectPoint(beyond, t);
  EXPECT_GT(t, 1.0);
  EXPECT_TRUE(s.nearestPoint(beyond, t).equals(s.endPoint()));
  EXPECT_EQ(t, 1.0);
  // The final line's parallel touches the end of a spiral built from it.
  const WindSpiralEuclidean2D q = quarterTurn(10.0);
  // The spiral was built to finish with heading 180, so one of the tangents parallel to that
  // azimuth must touch at its end. The test accepts either position in the result.
  const std::vector<PointEuclidean2D> par = q.tangencyPointsOfParallel(LineEuclidean2D(origin, 180.0));
  ASSERT_EQ(par.size(), 2u);
  EXPECT_TRUE(par[0].equals(q.endPoint()) || par[1].equals(q.endPoint()));
  const LineEuclidean2D east(origin, 90.0);
  const LineEuclidean2D along = s.tangencyLineOfParallel(east);
  // The tangent must point the same way as the given line, not merely lie parallel to it, so the
  // sign of x matters.
  EXPECT_GT(along.direction().x, 0.0);
  EXPECT_NEAR(std::fabs(along.direction().y), 0.0, 1e-9);
  // Leaving tangentially, meeting the line at 30 degrees ahead.
  const LineEuclidean2D wall(PointEuclidean2D(20.0, 0.0), 180.0);
  // The leg starts on the spiral along its tangent and ends on the wall, the line x = 20 heading
  // south.
  const SegmentEuclidean2D leg = s.tangencySegmentAtFixedAngle(wall, 30.0);
  EXPECT_TRUE(wall.contains(leg.endPoint()));
  const LineEuclidean2D legLine(leg.startPoint(), leg.endPoint());
  const PointEuclidean2D foot = leg.startPoint();
  // derivativeAtTime takes a stored angle, not a parameter, so the parameter u is first mapped to
  // theta0 + u * (theta1 - theta0). Adding the derivative to the foot gives a second point on the
  // tangent. The sine is zero at both 0 and 180 degrees, so the sense of the tangent does not
  // matter.
  EXPECT_NEAR(std::sin(legLine.angleBetween(LineEuclidean2D(foot, PointEuclidean2D(foot.coord() + s.derivativeAtTime(
                                                      s.storedTheta0() + s.parameterAt(foot) * (s.storedTheta1() - s.storedTheta0()))))) *
                       kPi / 180.0),
              0.0, 1e-9);
  EXPECT_NEAR(std::fabs(legLine.angleBetween(wall)), 30.0, 1e-6);
  // An angle of 0 asks for a tangent parallel to the line itself.
  EXPECT_EQ(outcomeOfCall([&] { s.tangencySegmentAtFixedAngle(wall, 0.0); }), "DegenerateGeometry");
}

TEST(PlanarSpiral, TangencyStepsAndSearches)
{
  // The sweep starts at 0 and has no delay, so the parameters map evenly onto a quarter circle of
  // radius 10.
  const WindSpiral2D h(WindSpiralEuclidean2D(north, 0.0, 90.0, 10.0, 0.0));
  const auto params = [](const std::vector<details::TangencyCandidate>& c) {
    std::vector<double> out;
    for (const auto& x : c)
      out.push_back(x.parameter);
    return out;
  };
  // For a target at 0.95 the starts are halfway to the end, (0.95 + 1) / 2 = 0.975, then the
  // mirrored 1 - 0.95 = 0.05, then 0.95 - 0.1 = 0.85. The order matters, as a search tries its
  // starts in sequence.
  const std::vector<double> late = params(details::tangentTowardsPointCandidates(h, h.evaluateAt(0.95)));
  ASSERT_GE(late.size(), 3u);
  EXPECT_NEAR(late[0], 0.975, 1e-9);
  EXPECT_NEAR(late[1], 0.05, 1e-9);
  EXPECT_NEAR(late[2], 0.85, 1e-9);
  // Near the other end the figures mirror those above: 0.05 + 0.1 = 0.15, half of 0.05, and 1 -
  // 0.05 = 0.95. Only the first three are pinned; more may follow.
  const std::vector<double> early = params(details::tangentTowardsPointCandidates(h, h.evaluateAt(0.05)));
  ASSERT_GE(early.size(), 3u);
  EXPECT_NEAR(early[0], 0.15, 1e-9);
  EXPECT_NEAR(early[1], 0.025, 1e-9);
  EXPECT_NEAR(early[2], 0.95, 1e-9);
  // The centre as target has no projection to start from.
  EXPECT_EQ(outcomeOfCall([&] { details::tangentTowardsPointCandidates(h, Point2D(origin)); }), "DegenerateGeometry");
  // The counter is passed by reference and carries over between steps. At 3 it must not grow
  // further, and the step must still return a finite parameter.
  int counter = 3;
  const Point2D far(PointEuclidean2D(30.0, 30.0));
  const details::TangencyStep stuck = details::tangentTowardsPointStep(h, 0.999, far, counter);
  EXPECT_EQ(counter, 3);
  counter = 0;
  // Starting from 0, one step may raise the counter but not beyond 3.
  details::tangentTowardsPointStep(h, 0.999, far, counter);
  EXPECT_LE(counter, 3);
  EXPECT_TRUE(std::isfinite(stuck.next));
  // The parameters where the drift runs square to a line are those of the
  // spiral's own tangency points.
  const WindSpiral2D delayed(WindSpiralEuclidean2D(north, 0.0, 90.0, 10.0, 12.0));
  const Line2D east(LineEuclidean2D(PointEuclidean2D(3.0, 4.0), 90.0));
  const auto tp = details::parallelTangencyParameters(delayed, east);
  // The pair of parameters must come in the same order as the tangency points, because first is
  // matched with index 0 and second with index 1.
  const std::vector<Point2D> touching = delayed.tangencyPointsOfParallel(east);
  ASSERT_EQ(touching.size(), 2u);
  EXPECT_TRUE(delayed.evaluateAt(tp.first).equals(touching[0]));
  EXPECT_TRUE(delayed.evaluateAt(tp.second).equals(touching[1]));
  // A line parallel to the tangent gives no error.
  const Line2D t = h.tangent(0.4);
  // The line is the spiral's own tangent at 0.4, so the step starts on the solution and must stay
  // there. Any drift would keep an iteration from settling.
  const details::TangencyStep flat = details::parallelTangencyStep(h, t, 0.4);
  EXPECT_NEAR(flat.error, 0.0, 1e-9);
  EXPECT_NEAR(flat.next, 0.4, 1e-9);

  // A tangent running due north: azimuths either side of 0 still agree, so the
  // touch point leaving towards the target comes first.
  const WindSpiralEuclidean2D ccw(LineEuclidean2D(origin, 90.0), 0.0, -180.0, 10.0, 0.0);
  // The target lies due north of (10, 0), where this counter-clockwise spiral starts by heading
  // north. The other tangent of the full circle touches at (-8, 6), where travel points away from
  // the target, so it must not come first.
  const std::vector<PointEuclidean2D> towards = ccw.tangentTowardsPoint(PointEuclidean2D(10.0, 30.0));
  ASSERT_FALSE(towards.empty());
  EXPECT_NEAR(towards[0].x(), 10.0, 1e-6);
  EXPECT_NEAR(towards[0].y(), 0.0, 1e-6);

  // A bitangent running due north, leaving the lower spiral along its travel.
  const WindSpiralEuclidean2D low(LineEuclidean2D(origin, 90.0), 0.0, -180.0, 10.0, 0.0);
  const WindSpiralEuclidean2D high(LineEuclidean2D(PointEuclidean2D(0.0, 40.0), 90.0), 0.0, -180.0, 10.0, 0.0);
  // Both spirals start at x = 10 heading north, so the expected leg runs from (10, 0) to (10, 40).
  // Its start must lie on the spiral the method is called on.
  const std::vector<SegmentEuclidean2D> up = low.tangencySegmentsTowardsWindSpiral(high);
  ASSERT_FALSE(up.empty());
  EXPECT_NEAR(up[0].startPoint().x(), 10.0, 1e-6);
  EXPECT_NEAR(up[0].startPoint().y(), 0.0, 1e-6);
  EXPECT_NEAR(up[0].endPoint().y(), 40.0, 1e-6);

  // Bitangents of two spirals side by side touch both; same centres give none.
  const WindSpiralEuclidean2D a(north, 0.0, 180.0, 10.0, 5.0);
  // This is the same spiral moved 40 east, far enough from the radius of 10 that the two do not
  // meet.
  const WindSpiralEuclidean2D b(LineEuclidean2D(PointEuclidean2D(40.0, 0.0), 0.0), 0.0, 180.0, 10.0, 5.0);
  const std::vector<SegmentEuclidean2D> legs = a.tangencySegmentsTowardsWindSpiral(b);
  // An empty result would let the loop below pass without checking anything.
  ASSERT_FALSE(legs.empty());
  EXPECT_LE(legs.size(), 2u);
  for (const SegmentEuclidean2D& leg : legs) {
    // A leg may run from a to b or from b to a, depending on the direction of travel, so the end
    // lying on a is found first.
    const bool fromA = a.contains(leg.startPoint());
    const PointEuclidean2D onA = fromA ? leg.startPoint() : leg.endPoint();
    const PointEuclidean2D onB = fromA ? leg.endPoint() : leg.startPoint();
    EXPECT_TRUE(a.contains(onA));
    EXPECT_TRUE(b.contains(onB));
    const LineEuclidean2D line(leg.startPoint(), leg.endPoint());
    // The leg and the tangent may point in opposite directions, and the sine treats both as
    // parallel.
    EXPECT_NEAR(std::sin(line.angleBetween(a.tangent(onA)) * kPi / 180.0), 0.0, 1e-6);
    EXPECT_NEAR(std::sin(line.angleBetween(b.tangent(onB)) * kPi / 180.0), 0.0, 1e-6);
  }
  EXPECT_TRUE(a.tangencySegmentsTowardsWindSpiral(WindSpiralEuclidean2D(north, 0.0, 90.0, 20.0, 5.0)).empty());
}

TEST(PlanarSpiral, Crossings)
{
  const WindSpiralEuclidean2D s(north, 0.0, 90.0, 10.0, 10.0);
  // A line from the centre inside the turn meets it once, on the spiral.
  const std::vector<PointEuclidean2D> once = s.intersectLine(LineEuclidean2D(origin, 45.0));
  ASSERT_EQ(once.size(), 1u);
  EXPECT_LE(std::fabs(s.signedDistance(once[0])), 0.1 * 1e-6);
  // intersectRay returns a count. The direction 45 lies inside the quarter turn, while 225 points
  // away from it and must not count the crossing behind the origin.
  EXPECT_EQ(s.intersectRay(LineEuclidean2D(origin, 45.0)), 1);
  EXPECT_EQ(s.intersectRay(LineEuclidean2D(origin, 225.0)), 0);
  // A segment ending on the spiral's end point gives exactly that point.
  const PointEuclidean2D end = s.endPoint();
  // The segment begins 5 away from the spiral's end and finishes on it.
  const SegmentEuclidean2D toEnd(PointEuclidean2D(end.x() + 3.0, end.y() + 4.0), end);
  const std::vector<PointEuclidean2D> atEnd = s.intersectSegment(toEnd, false);
  ASSERT_EQ(atEnd.size(), 1u);
  // Exact equality is intended: the known end point must be returned as it is, not as a nearby
  // value from the iteration.
  EXPECT_EQ(atEnd[0].x(), end.x());
  EXPECT_EQ(atEnd[0].y(), end.y());
  // Far curves give nothing; the same spiral twice is a superposition.
  EXPECT_TRUE(s.intersectSegment(SegmentEuclidean2D(PointEuclidean2D(100, 100), PointEuclidean2D(101, 100)), false).empty());
  // Coinciding curves share infinitely many points, so an exception takes the place of a point
  // list.
  EXPECT_EQ(outcomeOfCall([&] { s.intersectWindSpiral(s, false); }), "Superposition");
  // Another spiral, an arc and through the dispatch, each point on both curves.
  const WindSpiralEuclidean2D other(LineEuclidean2D(PointEuclidean2D(8.0, 0.0), 0.0), 0.0, -120.0, 10.0, 10.0);
  const std::vector<PointEuclidean2D> both = s.intersectWindSpiral(other, false);
  // The two turns sweep towards each other from centres 8 apart, so there must be a crossing;
  // without this check the loop could run over nothing.
  ASSERT_FALSE(both.empty());
  for (const PointEuclidean2D& p : both)
    EXPECT_TRUE(s.contains(p) && other.contains(p));
  // The delay makes the distance from the centre grow from 10 along the turn, so a circle of
  // radius 11 about the same centre is crossed once.
  const ArcEuclidean2D arc = makeCircle(origin, 11.0, true);
  const std::vector<PointEuclidean2D> onArc = s.intersectArc(arc, false);
  ASSERT_EQ(onArc.size(), 1u);
  EXPECT_NEAR(onArc[0].distance(origin), 11.0, 1e-6);
  // Calling through the arc's handle must find the same single point, which covers the dispatch
  // with the operands swapped.
  EXPECT_EQ(Curve2D(arc).intersect(Curve2D(s), false).size(), 1u);
  // Loci: every point kept lies on both curves.
  const ArcLocusEuclidean2D ring(LineEuclidean2D(origin, 0.0), 10.5, 180.0, 0.5, 0.5);
  const std::vector<PointEuclidean2D> onRing = s.intersectArcLocus(ring, false);
  // The loop checks membership only, so the result must be known to be non-empty first.
  ASSERT_FALSE(onRing.empty());
  for (const PointEuclidean2D& p : onRing)
    EXPECT_TRUE(ring.contains(p) && s.contains(p));
  const SegLocusEuclidean2D band(PointEuclidean2D(-2.0, -2.0), 0.5, PointEuclidean2D(20.0, 20.0), 0.5);
  const std::vector<PointEuclidean2D> onBand = s.intersectSegLocus(band, false);
  ASSERT_FALSE(onBand.empty());
  for (const PointEuclidean2D& p : onBand)
    EXPECT_TRUE(band.contains(p) && s.contains(p));
  // The diagonal leaves the centre at azimuth 45, inside the quarter turn, and therefore meets the
  // spiral once.
  const std::vector<Point2D> viaPolyline =
    Curve2D(PolyLineEuclidean2D({origin, PointEuclidean2D(20.0, 20.0)})).intersect(Curve2D(s), false);
  EXPECT_EQ(viaPolyline.size(), 1u);
}

TEST(PlanarSpiral, WindSpiralPairsThroughTheDispatch)
{
  // Braces are needed here: with parentheses, Curve2D w(WindSpiralEuclidean2D()) would declare a
  // function instead of an object.
  const Curve2D w{WindSpiralEuclidean2D()};
  const Curve2D arc{ArcEuclidean2D()};
  const Curve2D segment{SegmentEuclidean2D(PointEuclidean2D(5, 5), PointEuclidean2D(6, 5))};
  const Curve2D segLocus{SegLocusEuclidean2D()};
  const Curve2D arcLocus{ArcLocusEuclidean2D()};
  const Curve2D moving{MovingSpiralEuclidean2D()};
  const Curve2D polyline{PolyLineEuclidean2D({PointEuclidean2D(5, 5), PointEuclidean2D(6, 5)})};
  const Curve2D rhumb{RhumbLineEuclidean2D()};
  const Curve2D buffer{BufferCurveEuclidean2D()};
  // These only receive output. The calls in the table are expected to throw, so their contents are
  // never checked.
  Point2D q, a, b;
  const std::string ni = "NotImplemented WindSpiralEuclidean2D::";
  struct Row
  {
    const char* name;
    std::function<void()> call;
    std::string text;
  };
  // The texts show where each call lands. nearestPoint and projectOnCurve end in the wind spiral's
  // method for the calling curve, while projectCurve ends in its projectOn method. A rhumb line is
  // handled as a segment for the nearest point but has its own methods for projection. A change of
  // route changes the text, even though the exception type stays the same.
  const std::vector<Row> rows = {
    {"wind near wind", [&] { w.nearestPoint(w, q); }, "nearestPointWindSpiral"},
    {"arc near wind", [&] { arc.nearestPoint(w, q); }, "nearestPointArc"},
    {"arc locus near wind", [&] { arcLocus.nearestPoint(w, q); }, "nearestPointArcLocus"},
    {"seg locus near wind", [&] { segLocus.nearestPoint(w, q); }, "nearestPointSegLocus"},
    {"segment near wind", [&] { segment.nearestPoint(w, q); }, "nearestPointSegment"},
    {"rhumb near wind", [&] { rhumb.nearestPoint(w, q); }, "nearestPointSegment"},
    {"arc onto wind", [&] { arc.projectOnCurve(w, a, b); }, "projectArc"},
    {"segment onto wind", [&] { segment.projectOnCurve(w, a, b); }, "projectSegment"},
    {"wind onto wind", [&] { w.projectOnCurve(w, a, b); }, "projectWindSpiral"},
    {"seg locus onto wind", [&] { segLocus.projectOnCurve(w, a, b); }, "projectSegLocus"},
    {"arc locus onto wind", [&] { arcLocus.projectOnCurve(w, a, b); }, "projectArcLocus"},
    {"polyline onto wind", [&] { polyline.projectOnCurve(w, a, b); }, "projectPolyLine"},
    {"rhumb onto wind", [&] { rhumb.projectOnCurve(w, a, b); }, "projectRhumbLine"},
    {"buffer onto wind", [&] { buffer.projectOnCurve(w, a, b); }, "projectBufferCurve"},
    {"moving onto wind", [&] { moving.projectOnCurve(w, a, b); }, "projectMovingSpiral"},
    {"wind on wind", [&] { w.projectCurve(w, a, b); }, "projectOnWindSpiral"},
    {"wind on seg locus", [&] { segLocus.projectCurve(w, a, b); }, "projectOnSegLocus"},
    {"wind on arc locus", [&] { arcLocus.projectCurve(w, a, b); }, "projectOnArcLocus"},
    {"wind on polyline", [&] { polyline.projectCurve(w, a, b); }, "projectOnPolyLine"},
    {"wind on rhumb", [&] { rhumb.projectCurve(w, a, b); }, "projectOnRhumbLine"},
    {"wind on buffer", [&] { buffer.projectCurve(w, a, b); }, "projectOnBufferCurve"},
    {"wind on moving", [&] { moving.projectCurve(w, a, b); }, "projectOnMovingSpiral"},
    {"driftTo", [&] { w.driftTo(Point2D(origin), 1.0); }, "driftTo"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // NotImplemented outcomes include the message, so the class name and the method are both
    // compared exactly.
    EXPECT_EQ(outcomeOfCall(row.call), ni + row.text);
  }
  // The moving spiral's nearest point to a wind spiral is refused in both orders.
  EXPECT_EQ(outcomeOfCall([&] { w.nearestPoint(moving, q); }),
            "NotImplemented MovingSpiralEuclidean2D::nearestPointWindSpiral");
  // The moving spiral's class answers whichever curve makes the call, unlike the table above,
  // where the wind spiral answers.
  EXPECT_EQ(outcomeOfCall([&] { moving.nearestPoint(w, q); }),
            "NotImplemented MovingSpiralEuclidean2D::nearestPointWindSpiral");
  // Against a crossing polyline: a point of each.
  const WindSpiralEuclidean2D s(north, 0.0, 90.0, 10.0, 10.0);
  const Curve2D crossing{PolyLineEuclidean2D({origin, PointEuclidean2D(20.0, 20.0)})};
  Point2D onPolyline;
  // The returned point lies on the curve the method is called on, and the output argument receives
  // the point on the other curve.
  const Point2D onSpiral = Curve2D(s).nearestPoint(crossing, onPolyline);
  EXPECT_TRUE(s.contains(onSpiral.toEuclidean()));
  EXPECT_TRUE(crossing.contains(onPolyline));
  // Projections onto an arc and a segment through the generic bodies.
  PointEuclidean2D pa(0, 0), pb(0, 0);
  // The returned pair lies on the circle, and pa and pb are the matching points on the spiral.
  // Swapping the two would fail the distance check, as the spiral stays well inside radius 20.
  const auto onArc = s.projectOnArc(makeCircle(origin, 20.0, true), pa, pb);
  EXPECT_NEAR(onArc.first.distance(origin), 20.0, 1e-6);
  EXPECT_TRUE(s.contains(pa) && s.contains(pb));
}

TEST(PlanarSpiral, MovingSpiral)
{
  // These are the arguments of the planar quarter turn, so the ends and the stored angle must
  // match those of the wind spiral.
  const MovingSpiralEuclidean2D m(origin, PointEuclidean2D(0.0, 10.0), LineEuclidean2D(origin, 180.0), 0.0, true);
  EXPECT_TRUE(m.startPoint().equals(PointEuclidean2D(0.0, 10.0)));
  EXPECT_TRUE(m.endPoint().equals(PointEuclidean2D(10.0, 0.0)));
  EXPECT_NEAR(m.storedTheta1(), -kPi / 2.0, 1e-12);
  EXPECT_TRUE(m.clockWise());
  EXPECT_TRUE(m.clockWiseExpansion());
  // Inversion flips the direction of travel but not the direction of expansion, so the two flags
  // must be stored separately.
  EXPECT_FALSE(m.inverse().clockWise());
  EXPECT_TRUE(m.inverse().clockWiseExpansion());
  EXPECT_EQ(m.split({}).size(), 1u);
  EXPECT_EQ(m.split({m.startPoint(), m.endPoint()}).size(), 1u);
  const std::vector<MovingSpiralEuclidean2D> pieces = m.split({m.evaluateAt(0.25)});
  ASSERT_EQ(pieces.size(), 2u);
  // The parameter is linear in the stored angle, so a split at 0.25 falls a quarter of the way
  // through the sweep, and the next piece resumes at that same angle.
  EXPECT_NEAR(pieces[0].storedTheta1(), m.storedTheta0() + 0.25 * (m.storedTheta1() - m.storedTheta0()), 1e-9);
  EXPECT_NEAR(pieces[1].storedTheta0(), pieces[0].storedTheta1(), 1e-12);
  EXPECT_THROW(m.split({PointEuclidean2D(50.0, 50.0)}), X::InvalidGeometry);
  // Moving clockwise, the heading at the touch point is already 90, so this final line leaves no
  // sweep.
  EXPECT_EQ(outcomeOfCall([&] {
              MovingSpiralEuclidean2D(origin, PointEuclidean2D(0.0, 10.0), LineEuclidean2D(origin, 90.0), 0.0, true);
            }),
            "DegenerateGeometry");

  const Curve2D M{m};
  // The refusals come in three kinds: a method of the class itself, the planar factory, and the
  // extension. The last two have fixed texts without a class name.
  const std::string refused = "NotImplemented MovingSpiralEuclidean2D::";
  const std::string planar = "NotImplemented Not implemented: makeMovingSpiral Euclidean";
  const std::string extension = "NotImplemented Not implemented: makeExtendedMovingSpiral Euclidean";
  const Curve2D arc{ArcEuclidean2D()};
  const Curve2D segLocus{SegLocusEuclidean2D()};
  const Curve2D arcLocus{ArcLocusEuclidean2D()};
  const Curve2D wind{WindSpiralEuclidean2D()};
  const Curve2D polyline{PolyLineEuclidean2D({PointEuclidean2D(5, 5), PointEuclidean2D(6, 5)})};
  const Curve2D rhumb{RhumbLineEuclidean2D()};
  const Curve2D buffer{BufferCurveEuclidean2D()};
  const Curve2D segment{SegmentEuclidean2D(PointEuclidean2D(5, 5), PointEuclidean2D(6, 5))};
  Point2D q, a, b;
  // The table stores the whole text, not a suffix as in the wind spiral's table, because its rows
  // do not share one prefix.
  struct Row
  {
    const char* name;
    std::function<void()> call;
    std::string outcome;
  };
  // Tangents and bitangents report the extension's text, because the search needs the extended
  // spiral before anything else. The arc row is refused even when nothing could cross, so no early
  // empty result hides the gap. A rhumb line is dispatched as a segment. The five factory rows and
  // the planar function share one text.
  const std::vector<Row> rows = {
    {"arc near M", [&] { arc.nearestPoint(M, q); }, refused + "nearestPointArc"},
    {"arc locus near M", [&] { arcLocus.nearestPoint(M, q); }, refused + "nearestPointArcLocus"},
    {"seg locus near M", [&] { segLocus.nearestPoint(M, q); }, refused + "nearestPointSegLocus"},
    {"segment near M", [&] { segment.nearestPoint(M, q); }, refused + "nearestPointSegment"},
    {"M near M", [&] { M.nearestPoint(M, q); }, refused + "nearestPointMovingSpiral"},
    {"arc onto M", [&] { arc.projectOnCurve(M, a, b); }, refused + "projectArc"},
    {"wind onto M", [&] { wind.projectOnCurve(M, a, b); }, refused + "projectWindSpiral"},
    {"polyline onto M", [&] { polyline.projectOnCurve(M, a, b); }, refused + "projectPolyLine"},
    {"M on wind", [&] { wind.projectCurve(M, a, b); }, refused + "projectOnWindSpiral"},
    {"M on M", [&] { M.projectCurve(M, a, b); }, refused + "projectOnMovingSpiral"},
    {"M on buffer", [&] { buffer.projectCurve(M, a, b); }, refused + "projectOnBufferCurve"},
    {"M x line", [&] { M.intersect(Line2D(north)); }, refused + "intersectLine"},
    {"M x arc, far apart", [&] { M.intersect(arc, false); }, refused + "intersectArc"},
    {"rhumb x M", [&] { M.intersect(rhumb, false); }, refused + "intersectSegment"},
    {"driftTo", [&] { M.driftTo(Point2D(origin), 1.0); }, refused + "driftTo"},
    {"tangents", [&] { M.tangentTowardsPoint(Point2D(PointEuclidean2D(30, 30))); }, extension},
    {"bitangents", [&] { M.toMovingSpiral().tangencySegmentsTowardsMovingSpiral(M.toMovingSpiral()); }, extension},
    {"factory line, angles", [&] { makeMovingSpiral(Line2D(north), 10.0, 0.1, 0.0, 90.0); }, planar},
    {"factory points, angles",
     [&] { makeMovingSpiral(Point2D(origin), Point2D(PointEuclidean2D(0, 10)), 0.1, 0.0, 90.0); }, planar},
    {"factory line, sweep", [&] { makeMovingSpiral(Line2D(north), 10.0, 0.1, 90.0, true); }, planar},
    {"factory points, sweep",
     [&] { makeMovingSpiral(Point2D(origin), Point2D(PointEuclidean2D(0, 10)), 0.1, 90.0, true); }, planar},
    {"planar function", [&] { makeMovingSpiral(north, 10.0, 0.1, 0.0, 90.0); }, planar},
    {"planar extension", [&] { makeExtendedMovingSpiral(m); }, extension},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(outcomeOfCall(row.call), row.outcome);
  }
  PointEuclidean2D pa(0, 0), pb(0, 0);
  // Projection onto a segment does work for this class, unlike the refused pairs above. Only the
  // absence of an exception is checked, not the points.
  EXPECT_NO_THROW(m.projectOnSegment(SegmentEuclidean2D(PointEuclidean2D(20, -5), PointEuclidean2D(20, 15)), pa, pb));
  // The expected area is a band of width 2 along the curve plus two half discs of radius 1, which
  // together add pi. The tolerance is ten times wider than the one used for the wind spiral.
  EXPECT_NEAR(bufferArea(m.bufferize(1.0)), 2.0 * m.length() + kPi, 1e-2 * m.length());
  // Only the first vertex of the offset is checked; it must lie one unit from the start of the
  // spiral.
  EXPECT_NEAR(m.parallel(1.0).startPoint().distance(Point2D(m.startPoint())), 1.0, 1e-9);
}
