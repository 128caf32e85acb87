// The geodesic kernel's rhumb line against RhumbSolve (lengths, azimuths, points
// along it, crossings) and GeodSolve (points on geodesic partners), and its rules.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "GeodesyToolRun.h"
#include "KernelOutcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using E = PointEllipsoidic2D;
using RL = RhumbLineEllipsoidic2D;

// Latitude goes first because RhumbSolve and GeodSolve read and print it first, while the
// constructor E(longitude, latitude) takes the opposite order. Swapping the two here would put
// every tool query at the wrong place.
std::string rhumbLatLon(const E& p)
{
  std::ostringstream out;
  // Seventeen significant digits let a double survive the trip through text, so the tool works on
  // the same point as the kernel and the tight tolerances below compare geometry, not rounding.
  out.precision(17);
  out << p.latitude() << ' ' << p.longitude();
  return out.str();
}

// One line of a tool's answer to one input line.
std::vector<double> toolAnswer(const char* program, const std::vector<std::string>& args, const std::string& input)
{
  // Only the first output line is parsed, which suffices because one input line gives one answer.
  // A tool that prints nothing yields an empty vector, so the result's size tells the caller
  // whether there was an answer.
  const std::vector<std::string> out = geodesyTools::runTool(program, args, input + '\n');
  return out.empty() ? std::vector<double>() : geodesyTools::toolNumbers(out[0]);
}


}  // namespace

TEST(GeodesicRhumbLine, RulesAndErrors)
{
  const RL standard;
  // The default line runs from the equator 0.0009 degrees north along the zero meridian. At about
  // 110574 m per degree there, that is 99.517 m, and due north makes the azimuth exactly 0.
  EXPECT_DOUBLE_EQ(standard.length(), 99.51684823951692);
  EXPECT_EQ(standard.azimuth(), 0.0);
  EXPECT_TRUE(standard.endPoint().equals(E(0.0, 0.0009)));
  const E p(10.0, 45.0);
  const RL l(p, E(12.0, 46.0));
  // One call with the outcome text it must give: "ok" for a normal return, otherwise the kind of
  // error, followed for NotImplemented by the operation's name. The label only identifies the row
  // when it fails.
  struct Row
  {
    const char* what;
    std::function<void()> run;
    std::string outcome;
  };
  // The lambdas hold p and l by reference and run only in the loop below. The point at 11 east, 44
  // north is about one and a half degrees south of the line, far outside tolerance. The two
  // parallel rows pin both sides of a rule: an offset of half the tolerance is accepted, 10.0 is
  // not.
  const std::vector<Row> rows = {
    {"equal ends", [&] { RL(p, p); }, "DegenerateGeometry"},
    {"too short", [&] { makeRhumbLine(p, 0.3, 5e-7); }, "DegenerateGeometry"},
    {"split off the line", [&] { l.split({E(11.0, 44.0)}); }, "InvalidGeometry"},
    {"drift from off the line", [&] { l.driftTo(E(11.0, 44.0), 5.0); }, "InvalidGeometry"},
    {"itself", [&] { l.intersectRhumbLine(l, false); }, "Superposition"},
    {"a parallel", [&] { l.parallel(10.0); }, "NotImplemented RhumbLineEllipsoidic2D::parallel"},
    {"a parallel within the tolerance", [&] { l.parallel(0.5 * ellipsoid.tol); }, "ok"},
    {"projection of an arc",
     [&] { E a, b; l.projectArc(ArcEllipsoidic2D(), a, b); }, "NotImplemented RhumbLineEllipsoidic2D::projectArc"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.run), row.outcome) << row.what;

  // The same superposed pair that makes intersectRhumbLine throw is answered here with two points.
  EXPECT_EQ(l.getFullIntersection(l, false).size(), 2u);
  // Splitting at no points must still return the whole line as one piece, not an empty list.
  EXPECT_TRUE(l.split({}).at(0).endPoint().equals(l.endPoint()));
  double t = 0.0;
  // A parameter outside 0 to 1 extends the line, here a fifth of its length before the start.
  // parameterAt reports that as negative, while nearestPoint clamps to the start and sets the
  // parameter to exactly 0.
  const E behind = l.evaluateAt(-0.2);
  EXPECT_LT(l.parameterAt(behind), 0.0);
  EXPECT_TRUE(l.nearestPoint(behind, t).equals(p));
  EXPECT_EQ(t, 0.0);
  // A constant course is what defines a rhumb line, so the tangent's azimuth may not change along
  // it as a geodesic's would.
  EXPECT_NEAR(l.tangent(0.0).azimuth(), l.tangent(0.8).azimuth(), 1e-12);
  EXPECT_EQ(l.getChordApproximationError(0), l.getChordApproximationError(1));
  // The drift follows the rhumb line, not a geodesic off it.
  EXPECT_TRUE(l.contains(l.driftTo(p, l.length() / 3.0)));
  // The midpoint has parameter 0.5 and a quarter of the length adds 0.25, so the drift must land
  // at 0.75.
  EXPECT_NEAR(l.parameterAt(l.driftTo(l.midPoint(), l.length() / 4.0)), 0.75, 1e-9);
  // Inverse of the inverse, and split lengths adding up.
  EXPECT_TRUE(l.inverse().inverse().endPoint().equals(l.endPoint()));
  // Cutting at 0.3 and 0.6 gives pieces of 0.3, 0.3 and 0.4 of the length. The count is asserted
  // before the pieces are indexed.
  const std::vector<RL> pieces = l.split({l.evaluateAt(0.3), l.evaluateAt(0.6)});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[0].length() + pieces[1].length() + pieces[2].length(), l.length(), 1e-6);
  // Chords of segmentize: every one's middle near the line.
  const std::vector<SegmentEllipsoidic2D> chords = l.segmentize(0.01);
  // With an empty list the loop below would pass without checking a chord.
  ASSERT_GT(chords.size(), 1u);
  for (const SegmentEllipsoidic2D& c : chords) {
    double u = 0.0;
    EXPECT_LT(c.midPoint().distance(l.nearestPoint(c.midPoint(), u)), 0.011);
  }
  // The handle's factory takes radians: pi / 2 runs due east.
  const RhumbLine2D east = makeRhumbLine(Point2D(E(5.0, 20.0)), M_PI / 2.0, 1000.0);
  // Due east a rhumb line stays on its parallel. A geodesic leaving in the same direction would
  // have drifted about 3 cm towards the equator after 1000 m, far more than this tolerance, so the
  // check tells the two apart.
  EXPECT_NEAR(east.endPoint().toEllipsoidic().latitude(), 20.0, 1e-12);
  EXPECT_GT(east.endPoint().toEllipsoidic().longitude(), 5.0);
}

TEST(GeodesicRhumbLine, AgainstRhumbSolve)
{
  struct Case
  {
    E a;
    E b;
  };
  // Ordinary, across the 180th meridian, near a pole, the default's 0.0009 degrees.
  for (const Case& c : {Case{E(10.0, 45.0), E(12.0, 46.0)}, Case{E(179.0, -10.0), E(-178.5, -12.0)},
                        Case{E(20.0, 89.5), E(80.0, 89.8)}, Case{E(0.0, 0.0), E(0.0, 0.0009)}}) {
    // Each case solves the same pair of ends in the kernel and in the tool, then compares length,
    // azimuth and 201 points along the line.
    const RL l(c.a, c.b);
    // With -i the tool solves the inverse problem and prints the azimuth in degrees, then the
    // length in metres.
    const std::vector<double> inv =
      toolAnswer(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, rhumbLatLon(c.a) + ' ' + rhumbLatLon(c.b));
    ASSERT_GE(inv.size(), 2u);
    EXPECT_NEAR(l.length(), inv[1], 1e-6) << rhumbLatLon(c.a);
    // The kernel's azimuth is in radians and is converted first. The remainder folds whole turns
    // away: 350 and -10 degrees name the same course, and their difference of 360 becomes 0.
    EXPECT_NEAR(std::remainder(l.azimuth() * 180.0 / M_PI - inv[0], 360.0), 0.0, 1e-9);
    // Points along it by RhumbSolve -L, each inside the box.
    std::ostringstream la, lo, az, in;
    la.precision(17);
    lo.precision(17);
    az.precision(17);
    in.precision(17);
    la << c.a.latitude();
    lo << c.a.longitude();
    az << inv[0];
    // 200 steps give 201 distances, both ends included. The product is a double before the
    // division, so i = 50 gives exactly a quarter of the length with no integer truncation.
    const int n = 200;
    for (int i = 0; i <= n; ++i)
      in << inv[1] * i / n << '\n';
    // With -L the start and azimuth are fixed on the command line and each input line is a
    // distance. The azimuth is the tool's own, so the expected points owe nothing to the kernel's
    // solution.
    const std::vector<std::string> out =
      geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-L", la.str(), lo.str(), az.str(), "-p", "12"}, in.str());
    // One answer per distance is required before the loop below indexes the output by i.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(n + 1));
    for (int i = 0; i <= n; ++i) {
      const std::vector<double> v = geodesyTools::toolNumbers(out[static_cast<std::size_t>(i)]);
      // The tool prints latitude first, so the two values are swapped for the constructor.
      const E expected(v[1], v[0]);
      EXPECT_LT(l.evaluateAt(static_cast<double>(i) / n).distance(expected), 1e-6);
      EXPECT_TRUE(l.getBoundingBox().contains(expected, -1.0)) << i;
    }
  }
}

TEST(GeodesicRhumbLine, CrossingsCheckedByTheTools)
{
  const RL l(E(10.0, 45.0), E(12.0, 46.0));
  // This geodesic runs from north of the rhumb line to south of it, so there is one crossing.
  const SegmentEllipsoidic2D s(E(10.5, 46.5), E(11.5, 44.5));
  const std::vector<E> x = l.intersectSegment(s, false);
  ASSERT_EQ(x.size(), 1u);
  const std::vector<double> fromStart =
    toolAnswer(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, rhumbLatLon(l.startPoint()) + ' ' + rhumbLatLon(x[0]));
  // Only points on the line are seen from its start at the line's own azimuth, so an equal course
  // proves the crossing lies on it.
  EXPECT_NEAR(std::remainder(fromStart[0] - l.azimuth() * 180.0 / M_PI, 360.0), 0.0, 1e-7);
  const std::vector<double> a =
    toolAnswer(GEODSOLVE_PROGRAM, {"-i", "-p", "9"}, rhumbLatLon(s.startPoint()) + ' ' + rhumbLatLon(x[0]));
  const std::vector<double> b =
    toolAnswer(GEODSOLVE_PROGRAM, {"-i", "-p", "9"}, rhumbLatLon(x[0]) + ' ' + rhumbLatLon(s.endPoint()));
  // The third number of GeodSolve's inverse answer is the distance. A crossing off the geodesic
  // would make the two legs together longer than the segment.
  EXPECT_NEAR(a[2] + b[2], s.length(), 1e-6);
  // Through the handles the segment's crossing is the same point.
  const std::vector<Point2D> viaSegment = Curve2D(s).intersect(Curve2D(l), false);
  ASSERT_EQ(viaSegment.size(), 1u);
  EXPECT_TRUE(viaSegment[0].toEllipsoidic().equals(x[0]));

  // Two rhumb lines: the point is on both, seen from each start at its azimuth.
  const RL m(E(10.2, 46.2), E(11.8, 45.0));
  const std::vector<E> y = l.intersectRhumbLine(m, false);
  ASSERT_EQ(y.size(), 1u);
  for (const RL* line : {&l, &m}) {
    const std::vector<double> inv =
      toolAnswer(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, rhumbLatLon(line->startPoint()) + ' ' + rhumbLatLon(y[0]));
    EXPECT_NEAR(std::remainder(inv[0] - line->azimuth() * 180.0 / M_PI, 360.0), 0.0, 1e-7);
  }
  // Where the lines cross, their smallest distance is zero, so the nearest point has to be the
  // crossing itself.
  E onOther;
  EXPECT_TRUE(l.nearestPointRhumbLine(m, onOther).equals(y[0]));

  // A meridian line through it, and a ray pointing away.
  EXPECT_EQ(l.intersectLine(LineEllipsoidic2D(E(11.0, 40.0), 0.0)).size(), 1u);
  // LineEllipsoidic2D takes its azimuth in degrees, unlike makeRhumbLine. From latitude 40 the
  // rhumb line lies to the north, near 45.5, so a ray at 180 degrees never meets it.
  EXPECT_EQ(l.intersectRay(LineEllipsoidic2D(E(11.0, 40.0), 180.0)), 0);

  // A curve with both ends at a pole is turned round once, not for ever.
  const SegmentEllipsoidic2D polar(E(10.0, 90.0), E(20.0, 89.9999995));
  EXPECT_TRUE(l.intersectSegment(polar, false).empty());
  const RL fromPole(E(10.0, 89.9999995), E(30.0, 89.9999999));
  EXPECT_TRUE(l.intersectRhumbLine(fromPole, false).empty());
}

TEST(RhumbLineSupport, EveryPartnerKindOnTheEllipsoid)
{
  // Each per-kind operation of the rhumb line reached through the partner's
  // dispatch: computed here, NotImplemented here, or handed to the partner's
  // mirror operation, which is then asked directly for the answer to expect.
  const RL l(E(10.0, 45.0), E(12.0, 46.0));
  const Curve2D rhumb(l);
  using Call = std::function<void()>;
  // A filled text is compared as it stands and its partner is then nullptr, which must not be
  // called. An empty text means the partner's call supplies the expectation.
  struct Cell
  {
    std::string text;  // the expected outcome, or empty: the partner's answer
    Call partner;
  };
  // The four cells belong to the partner's nearestPoint, projectOnCurve, projectCurve and
  // intersect, in that order. So project holds the outcome of projecting the partner on the rhumb
  // line, and projectOn that of projecting the rhumb line on the partner.
  struct Row
  {
    std::string kind;
    Curve2D other;
    Cell nearest, project, projectOn, intersect;
  };
  const std::string ni = "NotImplemented ";
  const Cell ok{"ok", nullptr};
  // Scratch outputs for the direct partner calls. Only the outcome of a call is compared, so their
  // values are never read.
  E a, b;
  const ArcEllipsoidic2D arc(E(11.0, 45.5), 20000.0, true);
  const SegmentEllipsoidic2D segment(E(10.5, 46.5), E(11.5, 44.5));
  const WindSpiralEllipsoidic2D wind;
  const SegLocusEllipsoidic2D locus(E(10.5, 46.5), 100.0, E(11.5, 44.5), 300.0);
  const ArcLocusEllipsoidic2D arcLocus;
  const MovingSpiralEllipsoidic2D moving;
  const PolyLineEllipsoidic2D poly({E(10.5, 46.5), E(11.0, 45.0), E(11.5, 44.5)});
  const RL other(E(10.2, 46.2), E(11.8, 45.0));
  const BufferCurveEllipsoidic2D buffer;
  // Rows with empty texts need no known answer for a default-built partner: whatever its own
  // operation does, success or error, the dispatch must do too. For BufferCurve both projection
  // cells ask projectRhumbLine.
  const std::vector<Row> rows = {
    {"Arc", Curve2D(arc), {ni + "RhumbLineEllipsoidic2D::nearestPointArc", nullptr},
     {ni + "RhumbLineEllipsoidic2D::projectArc", nullptr}, {"", [&] { arc.projectRhumbLine(l, a, b); }}, ok},
    {"Segment", Curve2D(segment), ok, ok, {ni + "SegmentEllipsoidic2D::projectRhumbLine", nullptr}, ok},
    {"WindSpiral", Curve2D(wind), {"", [&] { wind.nearestPointRhumbLine(l, a); }},
     {"", [&] { wind.projectOnRhumbLine(l, a, b); }}, {"", [&] { wind.projectRhumbLine(l, a, b); }},
     {"", [&] { wind.intersectRhumbLine(l, false); }}},
    {"SegLocus", Curve2D(locus), ok, {ni + "SegLocusEllipsoidic2D::projectOnRhumbLine", nullptr},
     {ni + "SegLocusEllipsoidic2D::projectRhumbLine", nullptr}, ok},
    {"ArcLocus", Curve2D(arcLocus), {ni + "RhumbLineEllipsoidic2D::nearestPointArcLocus", nullptr},
     {"", [&] { arcLocus.projectOnRhumbLine(l, a, b); }}, {"", [&] { arcLocus.projectRhumbLine(l, a, b); }},
     {"", [&] { arcLocus.intersectRhumbLine(l, false); }}},
    {"MovingSpiral", Curve2D(moving), {"", [&] { moving.nearestPointRhumbLine(l, a); }},
     {"", [&] { moving.projectOnRhumbLine(l, a, b); }}, {"", [&] { moving.projectRhumbLine(l, a, b); }},
     {"", [&] { moving.intersectRhumbLine(l, false); }}},
    {"PolyLine", Curve2D(poly), {"", [&] { poly.nearestPointRhumbLine(l, a); }},
     {"", [&] { poly.projectOnRhumbLine(l, a, b); }}, {"", [&] { poly.projectRhumbLine(l, a, b); }},
     {"", [&] { poly.intersectRhumbLine(l, false); }}},
    {"RhumbLine", Curve2D(other), ok, ok, ok, ok},
    {"BufferCurve", Curve2D(buffer), {"", [&] { buffer.nearestPointRhumbLine(l, a); }},
     {"", [&] { buffer.projectRhumbLine(l, a, b); }}, {"", [&] { buffer.projectRhumbLine(l, a, b); }},
     {"", [&] { buffer.intersectRhumbLine(l, false); }}},
  };
  // The direct call is made only when its cell is checked, and its error is turned into text in
  // the same way as that of the dispatched call.
  const auto expected = [](const Cell& c) {
    return c.text.empty() ? kernelTests::outcomeOfCall(c.partner) : c.text;
  };
  // A Euclidean curve cannot be combined with an ellipsoidic one, and the mismatch must be
  // reported before any operation for the pair is tried.
  const Curve2D planar(SegmentEuclidean2D(PointEuclidean2D(0, 0), PointEuclidean2D(1, 1)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Point2D q, p1, p2;
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { row.other.nearestPoint(rhumb, q); }), expected(row.nearest));
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { row.other.projectOnCurve(rhumb, p1, p2); }), expected(row.project));
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { row.other.projectCurve(rhumb, p1, p2); }), expected(row.projectOn));
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { row.other.intersect(rhumb, false); }), expected(row.intersect));
    // A planar partner is refused first.
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { planar.intersect(rhumb, false); }), "IncompatibleGeometry");
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { planar.projectCurve(rhumb, p1, p2); }), "IncompatibleGeometry");
  }
}

TEST(GeodesicRhumbLine, CrossingsWithArcsCheckedByTheTools)
{
  const RL l(E(10.0, 45.0), E(12.0, 46.0));
  // The line is about 192 km long, so a 20 km circle round its midpoint cuts it once on each side,
  // well inside both ends.
  const ArcEllipsoidic2D circle(l.midPoint(), 20000.0, true);
  const std::vector<E> x = l.intersectArc(circle, false);
  ASSERT_EQ(x.size(), 2u);
  for (const E& p : x) {
    const std::vector<double> fromStart =
      toolAnswer(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, rhumbLatLon(l.startPoint()) + ' ' + rhumbLatLon(p));
    EXPECT_NEAR(std::remainder(fromStart.at(0) - l.azimuth() * 180.0 / M_PI, 360.0), 0.0, 1e-7);
    const std::vector<double> fromCentre =
      toolAnswer(GEODSOLVE_PROGRAM, {"-i", "-p", "9"}, rhumbLatLon(circle.centerPoint()) + ' ' + rhumbLatLon(p));
    // A point on the circle is one radius from the centre along a geodesic, which GeodSolve
    // measures independently of the kernel.
    EXPECT_NEAR(fromCentre.at(2), 20000.0, 1e-5);
  }
  // Through the arc's hand-off the same two points.
  EXPECT_EQ(Curve2D(circle).intersect(Curve2D(l), false).size(), 2u);
  // An arc of the circle that holds neither point.
  const ArcEllipsoidic2D away(LineEllipsoidic2D(l.midPoint(), std::fmod(l.azimuth() * 180.0 / M_PI + 450.0, 360.0)),
                              20000.0, 20.0);
  EXPECT_TRUE(l.intersectArc(away, false).empty());
}
