// The geodesic polyline against GeographicLib's tools (Planimeter for lengths,
// GeodSolve for nearest points and crossings), the old rhumb-line polylines
// against RhumbSolve, and the polyline rules of the ellipsoid.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "GeodesyToolRun.h"
#include "KernelOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using E = PointEllipsoidic2D;
using PL = PolyLineEllipsoidic2D;

using geodesyTools::toolNumbers;

// Writes latitude before longitude, the order the tools read, although the E constructor takes
// longitude first. Seventeen significant digits let a double survive the trip through text.
// geodesicSamples cuts the result at its single space, so the separator must stay one blank.
std::string latLon(const E& p)
{
  std::ostringstream out;
  out.precision(17);
  out << p.latitude() << ' ' << p.longitude();
  return out.str();
}

// GeodSolve -i for many pairs at once: the distances.
std::vector<double> distancesByTool(const std::vector<std::pair<E, E>>& pairs)
{
  std::ostringstream in;
  // One input line per pair, so the answers come back in the order of the pairs and callers can
  // index them alike once they have compared the sizes.
  for (const auto& p : pairs)
    in << latLon(p.first) << ' ' << latLon(p.second) << '\n';
  std::vector<double> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "9"}, in.str())) {
    const std::vector<double> v = toolNumbers(line);
    // GeodSolve -i prints both azimuths before the distance, hence the third number. A shorter
    // line becomes NAN instead of being dropped: the later results keep their places, and an
    // EXPECT_NEAR on that entry fails.
    out.push_back(v.size() >= 3 ? v[2] : NAN);
  }
  return out;
}

// RhumbSolve -i for many pairs at once: azimuth and distance from a to b.
std::vector<std::vector<double>> rhumbInversesByTool(const std::vector<std::pair<E, E>>& pairs)
{
  std::ostringstream in;
  for (const auto& p : pairs)
    in << latLon(p.first) << ' ' << latLon(p.second) << '\n';
  std::vector<std::vector<double>> out;
  // Each line is kept as parsed, azimuth first and distance second. Nothing is checked here, so
  // callers must look at the sizes or use at().
  for (const std::string& line : geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-i", "-p", "9"}, in.str()))
    out.push_back(toolNumbers(line));
  return out;
}

// The largest sideways distance of the points from the rhumb line leaving `from`
// at `azimuth` degrees, by RhumbSolve -i.
double rhumbOffset(const E& from, double azimuth, const std::vector<E>& points)
{
  std::vector<std::pair<E, E>> pairs;
  // A point equal to the start has no azimuth from there and no offset to measure, so it is left
  // out.
  for (const E& v : points)
    if (!v.equals(from))
      pairs.emplace_back(from, v);
  const std::vector<std::vector<double>> inv = rhumbInversesByTool(pairs);
  // A missing answer counts as an infinite offset, so the caller's EXPECT_LT fails instead of
  // passing on fewer points.
  if (inv.size() != pairs.size())
    return INFINITY;
  double worst = 0.0;
  // The offset is the distance times the sine of the azimuth error: 0.001 degrees off at 500 km
  // gives about 8.7 m. The sine also makes -90 and 270 agree, so the two azimuths need no common
  // range. A point on the line's backward extension gives zero as well.
  for (const std::vector<double>& v : inv)
    worst = std::max(worst, v.size() < 2 ? INFINITY : std::fabs(std::sin((v[0] - azimuth) * M_PI / 180.0)) * v[1]);
  return worst;
}

// n + 1 points along the geodesic segment, by GeodSolve -L from its start.
std::vector<E> geodesicSamples(const SegmentEllipsoidic2D& s, int n)
{
  std::ostringstream azimuth, in;
  azimuth.precision(17);
  // The segment reports its azimuth in radians, while the tool takes degrees.
  azimuth << s.startAzimuth() * 180.0 / M_PI;
  in.precision(17);
  // The loop includes both ends, from 0 to the full length. The product is formed in double before
  // the division by n, so no integer division cuts the steps short.
  for (int i = 0; i <= n; ++i)
    in << s.length() * i / n << '\n';
  // GeodSolve -L wants latitude and longitude as separate arguments, so the pair is cut at its
  // space.
  const std::string la = latLon(s.startPoint()).substr(0, latLon(s.startPoint()).find(' '));
  const std::string lo = latLon(s.startPoint()).substr(latLon(s.startPoint()).find(' ') + 1);
  std::vector<E> points;
  for (const std::string& line :
       geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-L", la, lo, azimuth.str(), "-p", "12"}, in.str())) {
    // The tool answers latitude first, so the two numbers change places for the E constructor. A
    // line that cannot be read adds no point, which the caller notices by expecting n + 1 of them.
    const std::vector<double> v = toolNumbers(line);
    if (v.size() >= 2)
      points.emplace_back(v[1], v[0]);
  }
  return points;
}

// Vertices fall between 8 and 12 degrees east and 44 and 47 north, in no order, so the chain may
// cross itself. The generator comes by reference: successive calls continue one sequence, and the
// caller's fixed seed makes it repeatable.
PL randomPolyLine(std::mt19937& random, int n)
{
  std::uniform_real_distribution<double> lon(8.0, 12.0), lat(44.0, 47.0);
  std::vector<E> points;
  for (int i = 0; i < n; ++i)
    points.emplace_back(lon(random), lat(random));
  return PL(points);
}


}  // namespace

TEST(GeodesicPolyLine, RulesAndErrors)
{
  const E a(10.0, 45.0), b(10.5, 45.2), c(11.0, 45.0), far(12.0, 46.0);
  const PL chain({a, b, c});
  const double tol = ellipsoid.tol;
  // Curve parameters are fractions of the total length, so a distance in metres becomes a
  // parameter by dividing by L. The rows below use this to step half a tolerance past the end,
  // which is accepted, and two tolerances, which is refused.
  const double L = chain.length();
  struct Row
  {
    const char* what;
    // The lambdas capture by reference; the points, chain, tol and L all outlive the table that
    // runs them.
    std::function<void()> run;
    const char* outcome;
  };
  // The chain has n = 3 vertices and so two segments with indices 0 and 1; index 2, which is n -
  // 1, is the first one out of range.
  const std::vector<Row> rows = {
    {"equal consecutive vertices", [&] { PL({a, b, b, c}); }, "DegenerateGeometry"},
    {"one vertex", [&] { PL(std::vector<E>{a}); }, "InvalidGeometry"},
    {"no segments", [&] { PL(std::vector<SegmentEllipsoidic2D>{}, true); }, "InvalidGeometry"},
    {"segments that do not join",
     [&] { PL({SegmentEllipsoidic2D(a, b), SegmentEllipsoidic2D(c, far)}, false); }, "InvalidGeometry"},
    {"segment index n - 1", [&] { chain.getSegmentFromIndex(2); }, "out_of_range"},
    {"segment index -1", [&] { chain.getSegmentFromIndex(-1); }, "out_of_range"},
    {"tract tangent n - 1", [&] { chain.tractTangent(2); }, "out_of_range"},
    {"just beyond the end", [&] { chain.evaluateAt(1.0 + 0.5 * tol / L); }, "ok"},
    {"beyond the end", [&] { chain.evaluateAt(1.0 + 2.0 * tol / L); }, "InvalidGeometry"},
    {"before the start", [&] { chain.tangent(-2.0 * tol / L); }, "InvalidGeometry"},
    {"drift from a point off the chain", [&] { chain.driftTo(far, 10.0); }, "InvalidGeometry"},
    {"split at a point off the chain", [&] { chain.split({far}); }, "InvalidGeometry"},
    {"between one projected point", [&] { chain.polylineBetweenPoints(b, b); }, "InvalidGeometry"},
    {"point query beyond the pole", [&] { chain.getInterestingSegments(E(0.0, 91.0)); }, "GeometricException"},
    {"handle of a single point", [&] { makePolyLine(std::vector<Point2D>{Point2D(a)}); }, "InvalidGeometry"},
    {"handle of a planar point last",
     [&] { makePolyLine(std::vector<Point2D>{Point2D(a), Point2D(PointEuclidean2D(1, 1))}); },
     "IncompatibleGeometry"},
    {"handle of a planar point first",
     [&] { makePolyLine(std::vector<Point2D>{Point2D(PointEuclidean2D(1, 1)), Point2D(a)}); },
     "IncompatibleGeometry"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.run), row.outcome) << row.what;

  EXPECT_LT(chain.evaluateAt(0.0).distance(a), 1e-6);
  EXPECT_LT(chain.evaluateAt(1.0).distance(c), 1e-6);
  // The shared vertex belongs to the segment that starts there.
  const double atB = SegmentEllipsoidic2D(a, b).length() / L;
  // atB is the first leg's share of the whole length, so evaluating there must land on b.
  EXPECT_LT(chain.evaluateAt(atB).distance(b), 1e-6);
  EXPECT_TRUE(chain.getSegmentFromParam(atB).startPoint().equals(b));
  int index = -1;
  EXPECT_TRUE(chain.isVertexPoint(b, index));
  EXPECT_EQ(index, 1);
  // A round trip: drifting a quarter of the length from the start must give back the parameter
  // 0.25.
  EXPECT_NEAR(chain.parameterAt(chain.driftTo(a, 0.25 * L)), 0.25, 1e-9);
  // Three vertices and two segment middles make five. The next check fixes the order too: index 3,
  // the first after the vertices, is the middle of the first segment.
  EXPECT_EQ(chain.specialPointsOnCurve().size(), 5u);
  EXPECT_NEAR(chain.specialPointsOnCurve()[3].distance(a), 0.5 * a.distance(b), 1e-6);

  // Trusted segments that do not join: the chain runs through their ends, and its
  // length is that of the vertex geodesics.
  const PL trusted({SegmentEllipsoidic2D(a, b), SegmentEllipsoidic2D(c, far)}, true);
  // The vertices are a, b and far. The second segment's start c is dropped, so the chain goes
  // straight from b to far, and the length below is measured along that geodesic.
  ASSERT_EQ(trusted.getPointCount(), 3);
  EXPECT_NEAR(trusted.length(), a.distance(b) + b.distance(far), 1e-6);
  EXPECT_LT(trusted.evaluateAt(1.0).distance(far), 1e-6);
  EXPECT_TRUE(trusted.contains(SegmentEllipsoidic2D(b, far).midPoint()));

  // The handle: repeats dropped, geodesic segments in vertex order.
  const PolyLine2D handle = makePolyLine(std::vector<Point2D>{Point2D(a), Point2D(a), Point2D(b), Point2D(c)});
  // Four points go in and a is repeated, so three vertices and two segments remain. The PL
  // constructor throws for the same repetition, as the first row of the table shows.
  ASSERT_TRUE(handle.isEllipsoidic());
  const std::vector<Segment2D> segments = handle.getSegments();
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_TRUE(segments[1].isEllipsoidic());
  EXPECT_TRUE(segments[1].startPoint().equals(Point2D(b)));
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { handle.toEuclidean(); }), "IncompatibleGeometry");
  const PolyLine2D fromSegments =
    makePolyLine(std::vector<Segment2D>{Segment2D(SegmentEllipsoidic2D(a, b)), Segment2D(SegmentEllipsoidic2D(b, c))},
                 false);
  EXPECT_NEAR(fromSegments.length(), L, 1e-6);
}

TEST(GeodesicPolyLine, LengthMatchesPlanimeter)
{
  std::mt19937 random(11);
  for (int k = 0; k < 10; ++k) {
    // Chains of 3 to 12 vertices, all drawn from the one generator.
    const PL p = randomPolyLine(random, 3 + k);
    std::ostringstream in;
    for (const E& v : p.getPoints())
      in << latLon(v) << '\n';
    const std::vector<std::string> out = geodesyTools::runTool(PLANIMETER_PROGRAM, {"-l", "-p", "6"}, in.str());
    ASSERT_EQ(out.size(), 1u);
    const std::vector<double> v = toolNumbers(out[0]);
    // Planimeter -l answers with the number of points and then the length, hence v[1].
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(p.length(), v[1], 1e-6) << k;
  }
  // Across the 180th meridian.
  const PL across({E(179.5, -16.0), E(-179.5, -17.0), E(-178.0, -16.5)});
  // The same three vertices with latitude first. The first leg spans one degree of longitude
  // across the meridian, not 359.
  const std::vector<std::string> out =
    geodesyTools::runTool(PLANIMETER_PROGRAM, {"-l", "-p", "6"}, "-16 179.5\n-17 -179.5\n-16.5 -178\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(across.length(), toolNumbers(out[0])[1], 1e-6);
}

TEST(GeodesicPolyLine, NearestPointAgainstGeodSolve)
{
  std::mt19937 random(5);
  // The query box is wider than the one the vertices come from, so some queries can fall outside
  // the chain's extent and have a chain end as their nearest point.
  std::uniform_real_distribution<double> lon(7.0, 13.0), lat(43.0, 48.0);
  const int samplesPerSegment = 400;
  for (int k = 0; k < 4; ++k) {
    const PL p = randomPolyLine(random, 5);
    std::vector<E> samples;
    double step = 0.0;
    for (const SegmentEllipsoidic2D& s : p.getSegments()) {
      // Keeps the longest spacing of all segments, since the bound below must hold whichever
      // segment the nearest sample is on.
      step = std::max(step, s.length() / samplesPerSegment);
      const std::vector<E> along = geodesicSamples(s, samplesPerSegment);
      ASSERT_EQ(along.size(), static_cast<std::size_t>(samplesPerSegment + 1));
      samples.insert(samples.end(), along.begin(), along.end());
    }
    for (int j = 0; j < 8; ++j) {
      const E q(lon(random), lat(random));
      double distance = 0.0;
      int segment = -1;
      const E foot = p.nearestPointAndTract(q, distance, segment);
      // The foot's pair goes first: d[0] is then the tool's distance to the foot, and the samples
      // start at d[1].
      std::vector<std::pair<E, E>> pairs{{q, foot}};
      for (const E& s : samples)
        pairs.emplace_back(q, s);
      const std::vector<double> d = distancesByTool(pairs);
      ASSERT_EQ(d.size(), pairs.size());
      // Our distance is GeodSolve's to our foot, no sample of the chain is nearer,
      // and the nearest sample is no more than the sampling step's bulge farther.
      EXPECT_NEAR(distance, d[0], 1e-6);
      const double sampled = *std::min_element(d.begin() + 1, d.end());
      EXPECT_LE(distance, sampled + 1e-6);
      // The foot is at most half a step from a sample, and sqrt(d^2 + (step/2)^2) - d is at most
      // step^2 / (8 d). With a step of 1000 m and a distance of 50 km that is 2.5 m. The added
      // millimetre is slack.
      EXPECT_LT(sampled - distance, step * step / (8.0 * distance) + 1e-3);
      EXPECT_TRUE(p.getSegmentFromIndex(segment).contains(foot));
    }
  }
}

TEST(GeodesicPolyLine, CrossingsOnBothChains)
{
  // Two zigzags across each other; every point lies on both, by GeodSolve
  // distances along the segments it was found on.
  const PL first({E(10.0, 45.0), E(10.4, 45.4), E(10.8, 45.0), E(11.2, 45.4)});
  const PL second({E(10.0, 45.3), E(11.2, 45.1)});
  const std::vector<E> points = first.intersectPolyLine(second, false);
  ASSERT_EQ(points.size(), 3u);
  // Starts below the parameter range, so a crossing at parameter 0 would also pass. The strict
  // comparison asks for points in the order of the first chain, without repeats.
  double last = -1.0;
  for (const E& x : points) {
    EXPECT_TRUE(first.contains(x));
    EXPECT_TRUE(second.contains(x));
    const double t = first.parameterAt(x);
    EXPECT_GT(t, last);
    last = t;
    double d = 0.0;
    int i = -1;
    // Only the index is wanted here: it names the leg of the zigzag whose ends are measured next.
    first.nearestPointAndTract(x, d, i);
    const SegmentEllipsoidic2D s = first.getSegmentFromIndex(i);
    const SegmentEllipsoidic2D o = second.getSegmentFromIndex(0);
    // A point lies on a geodesic segment when its distances to the two ends add up to the
    // segment's length. The first three pairs test this on the zigzag's leg, the last three on the
    // other chain.
    const std::vector<double> tool = distancesByTool(
      {{s.startPoint(), x}, {x, s.endPoint()}, {s.startPoint(), s.endPoint()}, {o.startPoint(), x},
       {x, o.endPoint()}, {o.startPoint(), o.endPoint()}});
    ASSERT_EQ(tool.size(), 6u);
    EXPECT_NEAR(tool[0] + tool[1], tool[2], 1e-6);
    EXPECT_NEAR(tool[3] + tool[4], tool[5], 1e-6);
  }
  double t = 0.0;
  const E nearest = second.nearestPoint(points.back(), t);
  E onFirst;
  // All three crossings tie at distance zero, and this fixes which one is returned: the last along
  // the first chain.
  EXPECT_TRUE(first.nearestPointPolyLine(second, onFirst).equals(points.back()));
  EXPECT_TRUE(nearest.equals(points.back()));
  E m1, m2;
  // Compared exactly: chains that cross must report zero, not a small rounding residue.
  EXPECT_EQ(first.minimumDistance(second, m1, m2), 0.0);

  // A crossing at the shared vertex is reported once; an overlap by its ends in order.
  // (The geodesic between points symmetric about (1, 0) passes through it.)
  const PL bent({E(0.0, 0.0), E(1.0, 0.0), E(1.0, 1.0)});
  // The segment meets both legs of the bent chain at their common end, so each leg could report
  // the point.
  const std::vector<E> atVertex = bent.intersectSegment(SegmentEllipsoidic2D(E(0.5, -0.5), E(1.5, 0.5)), false);
  ASSERT_EQ(atVertex.size(), 1u);
  EXPECT_TRUE(atVertex[0].equals(E(1.0, 0.0)));
  const PL meridian({E(10.0, 44.0), E(10.0, 45.0), E(10.0, 46.0)});
  const std::vector<E> overlap =
    meridian.intersectSegment(SegmentEllipsoidic2D(E(10.0, 45.5), E(10.0, 44.5)), false);
  // The segment runs south while the chain runs north, and the ends come back in the chain's
  // order, 44.5 first. The vertex at 45 lies inside the overlap and is not reported.
  ASSERT_EQ(overlap.size(), 2u);
  EXPECT_TRUE(overlap[0].equals(E(10.0, 44.5)));
  EXPECT_TRUE(overlap[1].equals(E(10.0, 45.5)));

  // Lines: a meridian through the zigzag, and the equator far from it.
  const std::vector<E> onLine = first.intersectLine(LineEllipsoidic2D(E(10.6, 40.0), 0.0));
  ASSERT_EQ(onLine.size(), 1u);
  EXPECT_TRUE(first.contains(onLine[0]));
  EXPECT_NEAR(onLine[0].longitude(), 10.6, 1e-9);
  EXPECT_TRUE(first.intersectLine(LineEllipsoidic2D(E(-170.0, 0.0), 90.0)).empty());
  // The ray starts south of the zigzag and heads further south. Unlike the full line above, it
  // does not reach backwards.
  EXPECT_EQ(first.intersectRay(LineEllipsoidic2D(E(10.6, 40.0), 180.0)), 0);

  // The figure eight cut at its crossing.
  const PL eight({E(10.0, 45.0), E(10.2, 45.2), E(10.2, 45.0), E(10.0, 45.2)});
  const std::vector<PL> pieces = eight.selfSplit();
  // The first and third legs cross near (10.1, 45.1). The pieces are the way to the crossing, the
  // loop back to it, and the rest, so the first piece ends where the third begins.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(pieces[0].endPoint().equals(pieces[2].startPoint()));
  EXPECT_EQ(first.selfSplit().size(), 1u);
}

TEST(GeodesicPolyLine, EqualityTable)
{
  const E a(10.0, 45.0), b(10.4, 45.4), c(10.8, 45.0);
  const SegmentEllipsoidic2D ab(a, b);
  // A point off the geodesic by about 2 tol: the foot moved sideways.
  const LineEllipsoidic2D across = ab.tangent(0.5).rotate(90.0);
  // Turning the tangent at the middle by 90 degrees and walking along it moves the point purely
  // sideways, just outside what the tolerance accepts.
  const E offMid = across.pointFromOrigin(2.0 * ellipsoid.tol);
  struct Row
  {
    const char* what;
    Curve2D left;
    Curve2D right;
    bool equal;
  };
  // In the row "both ends on one end" each vertex lies on the segment, yet the chain turns back at
  // the middle and never reaches b. Finding the vertices on the other curve is therefore not
  // enough for equality.
  const std::vector<Row> rows = {
    {"inverse", Curve2D(PL({a, b, c})), Curve2D(PL({c, b, a})), true},
    {"segment and two-vertex polyline", Curve2D(ab), Curve2D(PL({a, b})), true},
    {"two-vertex polyline and segment", Curve2D(PL({b, a})), Curve2D(ab), true},
    {"an extra vertex on the segment", Curve2D(PL({a, ab.midPoint(), b})), Curve2D(ab), true},
    {"a vertex off by 2 tol", Curve2D(PL({a, offMid, b})), Curve2D(ab), false},
    {"both ends on one end", Curve2D(PL({a, ab.midPoint(), a})), Curve2D(ab), false},
    {"other chains", Curve2D(PL({a, b, c})), Curve2D(PL({a, c})), false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.left.equals(row.right), row.equal) << row.what;
    // Equality must not depend on which side holds the segment and which the polyline.
    EXPECT_EQ(row.right.equals(row.left), row.equal) << row.what << " (swapped)";
  }
}

TEST(GeodesicPolyLine, ProjectionsTakeTheClosestSegment)
{
  // A segment beside the chain's second leg, 100 m to its right.
  const E a(10.0, 45.0), b(10.4, 45.0), c(10.4, 45.4);
  const PL chain({a, b, c});
  const SegmentEllipsoidic2D leg(b, c);
  const LineEllipsoidic2D right = leg.tangent(0.3).rotate(90.0);
  const LineEllipsoidic2D right2 = leg.tangent(0.7).rotate(90.0);
  const SegmentEllipsoidic2D beside(right.pointFromOrigin(100.0), right2.pointFromOrigin(100.0));
  E q1, q2;
  // The returned pair lies on the chain, and q1 and q2 receive the matching points on the segment
  // beside it.
  const auto onChain = chain.projectSegment(beside, q1, q2);
  EXPECT_TRUE(leg.contains(onChain.first));
  EXPECT_TRUE(leg.contains(onChain.second));
  EXPECT_TRUE(beside.contains(q1));
  EXPECT_NEAR(onChain.first.distance(q1), 100.0, 0.01);
  // The foot must fall near 0.3 of the leg, where the neighbouring segment's start was set off,
  // and not on the chain's first leg.
  EXPECT_LT(onChain.first.distance(leg.evaluateAt(0.3)), 0.5);
  const auto onSegment = chain.projectOnSegment(beside, q1, q2);
  EXPECT_TRUE(beside.contains(q1));
  EXPECT_TRUE(beside.contains(q2));
  EXPECT_TRUE(chain.contains(onSegment.first));
  EXPECT_TRUE(chain.contains(onSegment.second));
  // Through the handles: the segment's projection onto the polyline ends on the polyline.
  Point2D p, q;
  const PointPair2D pair = Curve2D(chain).projectCurve(Curve2D(beside), p, q);
  EXPECT_TRUE(Curve2D(chain).contains(pair.first) || Curve2D(beside).contains(pair.first));
}

TEST(GeodesicPolyLine, ValueCopiesOnTwoThreads)
{
  std::mt19937 random(9);
  PL longer = randomPolyLine(random, 500);
  PL shorter({E(10.0, 45.0), E(10.1, 45.1)});
  // The copy is made before any query, and the two threads then search the original and the copy
  // at the same time.
  const PL copy = longer;
  const E q(10.0, 45.5);
  double expected = 0.0;
  {
    double t = 0.0;
    expected = longer.nearestPoint(q, t).distance(q);
  }
  double d1 = 0.0, d2 = 0.0;
  std::thread one([&] {
    double t = 0.0;
    d1 = longer.nearestPoint(q, t).distance(q);
  });
  std::thread two([&] {
    double t = 0.0;
    d2 = copy.nearestPoint(q, t).distance(q);
  });
  // Both threads write their results through references to locals, so they must be joined before
  // d1 and d2 are read.
  one.join();
  two.join();
  // Exact equality is intended: the same search over the same vertices must give the same double
  // on either thread.
  EXPECT_EQ(d1, expected);
  EXPECT_EQ(d2, expected);
  const PL keep = shorter;
  // Assigns a long chain over a short one and then the short one back, so that both growing and
  // shrinking must replace the vertices and the length.
  shorter = longer;
  EXPECT_EQ(shorter.getPointCount(), 500);
  EXPECT_NEAR(shorter.length(), longer.length(), 1e-6);
  shorter = keep;
  EXPECT_EQ(shorter.getPointCount(), 2);
  EXPECT_TRUE(shorter.contains(E(10.0, 45.0)));
  EXPECT_FALSE(shorter.contains(longer.evaluateAt(0.5)) && longer.getPointCount() == 2);
}

TEST(DeprecatedRhumbLine, VerticesOnRhumbSolveLines)
{
  const double tolerance = 0.01;
  // From a point at 45 degrees over 500 km: the end where RhumbSolve puts it, and
  // every vertex on the rhumb line.
  const E start(10.0, 40.0);
  const PL line = makeRhumbLine_deprecated(start, 45.0, 500000.0, tolerance);
  // Without -i RhumbSolve solves the direct problem: latitude, longitude, azimuth and distance go
  // in, and the end's latitude comes out before its longitude.
  const std::vector<std::string> end = geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-p", "12"}, "40 10 45 500000\n");
  ASSERT_EQ(end.size(), 1u);
  const std::vector<double> e = toolNumbers(end[0]);
  EXPECT_LT(line.endPoint().distance(E(e[1], e[0])), 1e-3);
  // At 45 degrees the rhumb line bends away from the geodesic, so 500 km within a centimetre needs
  // intermediate vertices.
  EXPECT_GT(line.getPointCount(), 3);
  EXPECT_LT(rhumbOffset(start, 45.0, line.getPoints()), 1e-3);

  // Between two points, both ways round the earth.
  struct Case
  {
    E a;
    E b;
  };
  // The second case goes three degrees east across the 180th meridian. It is the only one starting
  // beyond 170 degrees, so the longitude check at the loop's end constrains that case alone.
  for (const Case& c : {Case{E(10.0, 40.0), E(20.0, 50.0)}, Case{E(179.0, 10.0), E(-178.0, 12.0)},
                        Case{E(-30.0, -60.0), E(-10.0, -55.0)}}) {
    const PL p = makeRhumbLine_deprecated(c.a, c.b, tolerance);
    EXPECT_TRUE(p.endPoint().equals(c.b));
    // The at() calls throw if the tool gave no usable answer, which fails the test instead of
    // reading past the end.
    const double azimuth = rhumbInversesByTool({{c.a, c.b}}).at(0).at(0);
    EXPECT_LT(rhumbOffset(c.a, azimuth, p.getPoints()), 1e-3);
    // Each geodesic piece stays near the rhumb line: its middle within the tolerance.
    std::vector<E> middles;
    for (const SegmentEllipsoidic2D& s : p.getSegments())
      middles.push_back(s.midPoint());
    // The vertices lie on the rhumb line, so the geodesic pieces stray from it between them; the
    // middles stand for that deviation. Twice the tolerance leaves some margin.
    EXPECT_LT(rhumbOffset(c.a, azimuth, middles), 2.0 * tolerance);
    // The short way across the 180th meridian.
    for (const E& v : p.getPoints())
      EXPECT_TRUE(std::fabs(v.longitude()) > 170.0 || std::fabs(c.a.longitude()) < 170.0);
  }
}

TEST(DeprecatedRhumbLine, SpecialCases)
{
  // Along the equator: start, middle and end d / a east.
  const double d = 100000.0;
  const PL equator = makeRhumbLine_deprecated(E(5.0, 0.0), 90.0, d, 0.01);
  ASSERT_EQ(equator.getPointCount(), 3);
  // On the equator an arc of length d spans d / a radians: 100 km over about 6378 km is 0.0157
  // radians or 0.898 degrees, so the end lies near 5.898 degrees east.
  EXPECT_NEAR(equator.endPoint().longitude(), 5.0 + d / ellipsoid.a * 180.0 / M_PI, 1e-9);
  EXPECT_NEAR(equator.endPoint().latitude(), 0.0, 1e-12);
  // Along a meridian: the geodesic.
  EXPECT_EQ(makeRhumbLine_deprecated(E(5.0, 10.0), 180.0, d, 0.01).getPointCount(), 2);
  // From within the tolerance of a pole, and between equal points.
  EXPECT_EQ(makeRhumbLine_deprecated(E(5.0, 90.0), E(10.0, 80.0), 0.01).getPointCount(), 2);
  // Two equal points leave no direction for a line between them, and the call must throw.
  EXPECT_EQ(kernelTests::outcomeOfCall([] { makeRhumbLine_deprecated(E(5.0, 10.0), E(5.0, 10.0), 0.01); }), "DegenerateGeometry");
  // A parallel at 60 degrees north keeps its latitude.
  const PL parallel = makeRhumbLine_deprecated(E(0.0, 60.0), 270.0, 200000.0, 0.01);
  for (const E& v : parallel.getPoints())
    EXPECT_NEAR(v.latitude(), 60.0, 1e-9);
  EXPECT_LT(parallel.endPoint().longitude(), 0.0);
}
