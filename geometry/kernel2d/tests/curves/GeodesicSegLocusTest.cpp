// The ellipsoidal segment locus against GeodSolve (each point at its offset from
// its foot on the nominal, crossings on their partners), Planimeter (its length)
// and RhumbSolve (its crossing with a rhumb line), its rules and its handle.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "GeodesyToolRun.h"
#include "KernelOutcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

using namespace QRN::ShapeKernel;

namespace {

using E = PointEllipsoidic2D;
using GL = SegLocusEllipsoidic2D;

// Fixed notation: the tools read an exponent's "e" as a hemisphere.
std::string locusLatLon(const E& p)
{
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(14);
  out << p.latitude() << ' ' << p.longitude();
  return out.str();
}

struct Inverse
{
  double azimuth1;  // degrees
  double azimuth2;
  double distance;  // metres
};

// GeodSolve -i for every pair, in one run.
std::vector<Inverse> geodInverse(const std::vector<std::pair<E, E>>& pairs)
{
  std::ostringstream in;
  for (const auto& p : pairs)
    in << locusLatLon(p.first) << ' ' << locusLatLon(p.second) << '\n';
  std::vector<Inverse> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, in.str())) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    out.push_back({v.at(0), v.at(1), v.at(2)});
  }
  return out;
}

struct Direct
{
  E point;
  double azimuth;  // forward azimuth there, degrees
};

// GeodSolve for every (start, azimuth in degrees, distance), in one run.
std::vector<Direct> geodDirect(const std::vector<std::tuple<E, double, double>>& problems)
{
  std::ostringstream in;
  in.setf(std::ios::fixed);
  in.precision(14);
  for (const auto& p : problems)
    in << locusLatLon(std::get<0>(p)) << ' ' << std::get<1>(p) << ' ' << std::get<2>(p) << '\n';
  std::vector<Direct> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-p", "12"}, in.str())) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    out.push_back({E(v.at(1), v.at(0)), v.at(2)});
  }
  return out;
}

double turn(double degrees) { return std::remainder(degrees, 360.0); }

// For each point with its nominal length s from the locus's nominal start: its
// foot by GeodSolve, then GeodSolve -i from the foot gives the distance d(s) and
// a direction a right angle from the nominal's (right for d > 0).
void expectAtOffsetFromFoot(const GL& l, const std::vector<std::pair<double, E>>& points, double eps)
{
  const Inverse nominal = geodInverse({{l.nominalStartPoint(), l.nominalEndPoint()}}).at(0);
  std::vector<std::tuple<E, double, double>> feet;
  for (const auto& p : points)
    feet.emplace_back(l.nominalStartPoint(), nominal.azimuth1, p.first);
  const std::vector<Direct> onNominal = geodDirect(feet);
  ASSERT_EQ(onNominal.size(), points.size());
  std::vector<std::pair<E, E>> pairs;
  for (std::size_t i = 0; i < points.size(); ++i)
    pairs.emplace_back(onNominal[i].point, points[i].second);
  const std::vector<Inverse> offsets = geodInverse(pairs);
  ASSERT_EQ(offsets.size(), points.size());
  const double d0 = l.distStartPoint(), d1 = l.distEndPoint(), L = l.nominalLength();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = d0 + points[i].first / L * (d1 - d0);
    EXPECT_NEAR(offsets[i].distance, std::fabs(d), eps) << i;
    if (std::fabs(d) > 1.0) {
      EXPECT_NEAR(turn(offsets[i].azimuth1 - onNominal[i].azimuth - (d > 0.0 ? 90.0 : -90.0)), 0.0, 1e-6) << i;
    }
  }
}

// Loci of every kind of use: on the equator, splayed, left-hand, over the 180th
// meridian, long and far north.
std::vector<GL> sampleLoci()
{
  return {GL(E(0.0, 0.0), 1000.0, E(0.1, 0.0), 1000.0),      GL(E(10.0, 45.0), 0.0, E(10.3, 45.2), 5000.0),
          GL(E(10.0, 45.0), -300.0, E(10.05, 44.9), -50.0), GL(E(179.9, -30.0), 200.0, E(-179.8, -30.1), 800.0),
          GL(E(5.0, 60.0), 20000.0, E(9.0, 70.0), -15000.0)};
}

}  // namespace

TEST(GeodesicSegLocus, RulesAndErrors)
{
  const GL standard;
  EXPECT_TRUE(standard.nominalStartPoint().equals(E(0.0, 0.0)));
  EXPECT_NEAR(standard.nominalLength(), 9260.0, 1e-9);
  EXPECT_NEAR(standard.nominalEndPoint().latitude(), 0.0, 1e-12);
  EXPECT_GT(standard.nominalEndPoint().longitude(), 0.08);
  EXPECT_TRUE(standard.startPoint().equals(E(0.0, -0.5)));
  EXPECT_EQ(standard.distStartPoint(), standard.distEndPoint());
  EXPECT_EQ(standard.splay(), 0.0);

  // Both distances 0: the nominal itself, of about its length.
  const GL onNominal(E(10.0, 45.0), 0.0, E(10.3, 45.2), 0.0);
  EXPECT_TRUE(onNominal.startPoint().equals(onNominal.nominalStartPoint()));
  EXPECT_TRUE(onNominal.endPoint().equals(onNominal.nominalEndPoint()));
  EXPECT_NEAR(onNominal.length(), onNominal.nominalLength(), 1e-6);
  // Positive distances lie right of travel: south of an eastward nominal.
  const GL east(E(0.0, 0.0), 1000.0, E(0.1, 0.0), 1000.0);
  EXPECT_LT(east.startPoint().latitude(), -0.008);
  EXPECT_LT(east.evaluateAt(0.5).latitude(), -0.008);

  const GL l(E(10.0, 45.0), 100.0, E(10.3, 45.2), 500.0);
  EXPECT_LT(l.parameterAt(l.evaluateAt(-0.2)), 0.0);
  EXPECT_GT(l.parameterAt(l.evaluateAt(1.3)), 1.0);
  double t = -1.0;
  EXPECT_TRUE(l.nearestPoint(l.evaluateAt(-0.2), t).equals(l.startPoint()));
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(l.nearestPoint(l.evaluateAt(1.3), t).equals(l.endPoint()));
  EXPECT_EQ(t, 1.0);
  EXPECT_NEAR(l.parameterAt(l.evaluateAt(0.4)), 0.4, 1e-9);
  EXPECT_EQ(l.getChordApproximationError(0), l.getChordApproximationError(1));
  EXPECT_TRUE(l.tangentTowardsPoint(E(10.1, 45.1)).empty());
  EXPECT_EQ(l.specialPoints().size(), 3u + l.nominalSegment().specialPoints().size());

  const E p(10.0, 45.0), q(10.3, 45.2);
  const E offLocus = LineEllipsoidic2D(l.midPoint(), 0.0).pointFromOrigin(1.0);
  struct Row
  {
    const char* what;
    std::function<void()> run;
    std::string outcome;
  };
  const std::vector<Row> rows = {
    {"equal nominal points", [&] { GL(p, 1.0, p, 2.0); }, "DegenerateGeometry"},
    {"splay 90", [&] { makeSegLocusBySplay(p, q, 1.0, 90.0); }, "InvalidGeometry"},
    {"splay 89.9", [&] { makeSegLocusBySplay(p, q, 1.0, 89.9); }, "ok"},
    {"splay with equal points", [&] { makeSegLocusBySplay(p, p, 1.0, 10.0); }, "DegenerateGeometry"},
    {"nominal without length", [&] { GL(p, 0.0, 90.0, 1.0, 2.0); }, "DegenerateGeometry"},
    {"drift from 1 m off the locus", [&] { l.driftTo(offLocus, 10.0); }, "InvalidGeometry"},
    {"split off the locus", [&] { l.split({offLocus}); }, "InvalidGeometry"},
    {"line factory with splay 0", [&] { makeSegLocus(LineEllipsoidic2D(p, 45.0), 1.0, 0.0, p, 2.0); },
     "InvalidGeometry"},
    {"sub-locus off the nominal", [&] { makeSegLocus(p, q, 1.0, 2.0, l.nominalEvaluateAt(0.2), offLocus); },
     "InvalidGeometry"},
    {"curvature", [&] { l.curvatureAt(0.5); }, "NotImplemented SegLocusEllipsoidic2D::curvatureAt"},
    {"projection of an arc", [&] { E a, b; l.projectArc(ArcEllipsoidic2D(), a, b); },
     "NotImplemented SegLocusEllipsoidic2D::projectArc"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.run), row.outcome) << row.what;
}

TEST(GeodesicSegLocus, PointsAtTheirOffsetFromTheirFootByGeodSolve)
{
  for (const GL& l : sampleLoci()) {
    SCOPED_TRACE(locusLatLon(l.nominalStartPoint()));
    std::vector<std::pair<double, E>> points;
    for (const double t : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0})
      points.emplace_back(t * l.nominalLength(), l.evaluateAt(t));
    points.emplace_back(l.nominalLength(), l.endPoint());
    expectAtOffsetFromFoot(l, points, 1e-6);
    for (const double t : {0.0, 0.3, 1.0})
      EXPECT_TRUE(l.contains(l.evaluateAt(t))) << t;
    // Sampled box.
    for (int i = 0; i <= 20; ++i)
      EXPECT_TRUE(l.getBoundingBox().contains(l.evaluateAt(i / 20.0).coord(), -1.0)) << i;
  }
}

TEST(GeodesicSegLocus, LengthAgainstPlanimeter)
{
  for (const GL& l : sampleLoci()) {
    std::ostringstream in;
    const int n = 10000;
    for (int i = 0; i <= n; ++i)
      in << locusLatLon(l.evaluateAt(static_cast<double>(i) / n)) << '\n';
    const std::vector<std::string> out = geodesyTools::runTool(PLANIMETER_PROGRAM, {"-l", "-p", "9"}, in.str());
    ASSERT_EQ(out.size(), 1u);
    const std::vector<double> v = geodesyTools::toolNumbers(out[0]);
    ASSERT_GE(v.size(), 2u);
    // 50 chords of a curve bending by at most the chord error.
    EXPECT_NEAR(l.length(), v[1], std::max(l.getChordApproximationError(50), 1e-6)) << locusLatLon(l.startPoint());
  }
}

TEST(GeodesicSegLocus, InverseSplitAndDrift)
{
  for (const GL& l : sampleLoci()) {
    SCOPED_TRACE(locusLatLon(l.nominalStartPoint()));
    const GL back = l.inverse();
    EXPECT_TRUE(back.startPoint().equals(l.endPoint()));
    EXPECT_TRUE(back.endPoint().equals(l.startPoint()));
    EXPECT_NEAR(back.distStartPoint(), -l.distEndPoint(), 1e-9);
    EXPECT_NEAR(back.distEndPoint(), -l.distStartPoint(), 1e-9);
    const GL again = back.inverse();
    EXPECT_TRUE(again.startPoint().equals(l.startPoint()) && again.endPoint().equals(l.endPoint()));
    EXPECT_TRUE(again.nominalStartPoint().equals(l.nominalStartPoint()));
    EXPECT_NEAR(again.distStartPoint(), l.distStartPoint(), 1e-9);
    EXPECT_NEAR(again.length(), l.length(), 1e-6);
    // A point of the back locus is a point of the locus.
    EXPECT_TRUE(l.contains(back.evaluateAt(0.3)));

    const E cut = l.evaluateAt(0.4);
    const std::vector<GL> halves = l.split({cut});
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(halves[0].nominalLength() + halves[1].nominalLength(), l.nominalLength(), 1e-6);
    EXPECT_TRUE(halves[0].endPoint().equals(cut));
    EXPECT_TRUE(halves[1].startPoint().equals(cut));
    EXPECT_TRUE(l.contains(halves[1].evaluateAt(0.5)));
    EXPECT_EQ(l.split({}).size(), 1u);
  }

  // Drift is measured along the locus, also from inside and on a steep splay
  // (the locus 1.12 times its nominal).
  const GL steep(E(10.0, 45.0), 0.0, E(10.0, 45.09), 5000.0);
  for (const double t0 : {0.0, 0.5}) {
    const E from = steep.evaluateAt(t0);
    const E to = steep.driftTo(from, 1000.0);
    EXPECT_TRUE(steep.contains(to));
    double along = 0.0;
    E previous = from;
    const double t1 = steep.parameterAt(to);
    for (int i = 1; i <= 200; ++i) {
      const E next = steep.evaluateAt(t0 + (t1 - t0) * i / 200.0);
      along += previous.distance(next);
      previous = next;
    }
    EXPECT_NEAR(along, 1000.0, 0.5) << t0;
  }
}

TEST(GeodesicSegLocus, CrossingsOnTheirPartnersByTheTools)
{
  const GL l(E(10.0, 45.0), 300.0, E(10.3, 45.2), 2000.0);
  // A geodesic segment across it.
  const SegmentEllipsoidic2D s(E(10.1, 45.3), E(10.2, 44.95));
  const std::vector<E> x = l.intersectSegment(s, false);
  ASSERT_EQ(x.size(), 1u);
  const std::vector<Inverse> onSegment = geodInverse({{s.startPoint(), x[0]}, {x[0], s.endPoint()}});
  EXPECT_NEAR(onSegment[0].distance + onSegment[1].distance, s.length(), 1e-6);
  expectAtOffsetFromFoot(l, {{l.parameterAt(x[0]) * l.nominalLength(), x[0]}}, 1e-5);
  // The same through the handles, either way round.
  EXPECT_TRUE(Curve2D(s).intersect(Curve2D(l), false).at(0).toEllipsoidic().equals(x[0]));
  EXPECT_TRUE(Curve2D(l).intersect(Curve2D(s), false).at(0).toEllipsoidic().equals(x[0]));

  // Another locus.
  const GL m(E(10.05, 45.25), -100.0, E(10.25, 44.9), -400.0);
  const std::vector<E> y = l.intersectSegLocus(m, false);
  ASSERT_EQ(y.size(), 1u);
  expectAtOffsetFromFoot(l, {{l.parameterAt(y[0]) * l.nominalLength(), y[0]}}, 1e-5);
  expectAtOffsetFromFoot(m, {{m.parameterAt(y[0]) * m.nominalLength(), y[0]}}, 1e-5);

  // A circle about a point near the locus: its crossings at the radius.
  const ArcEllipsoidic2D circle(l.evaluateAt(0.5), 3000.0, true);
  const std::vector<E> z = l.intersectArc(circle, false);
  ASSERT_EQ(z.size(), 2u);
  for (const E& p : z) {
    EXPECT_NEAR(geodInverse({{circle.centerPoint(), p}}).at(0).distance, 3000.0, 1e-5);
    expectAtOffsetFromFoot(l, {{l.parameterAt(p) * l.nominalLength(), p}}, 1e-5);
  }

  // A rhumb line: on it as RhumbSolve sees it from its start, on the locus as
  // GeodSolve sees it from the foot.
  const RhumbLineEllipsoidic2D r(E(10.0, 45.25), E(10.3, 44.9));
  const std::vector<E> w = r.intersectSegLocus(l, false);
  ASSERT_EQ(w.size(), 1u);
  const std::vector<std::string> rhumb = geodesyTools::runTool(
    RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, locusLatLon(r.startPoint()) + ' ' + locusLatLon(w[0]) + '\n');
  ASSERT_EQ(rhumb.size(), 1u);
  EXPECT_NEAR(turn(geodesyTools::toolNumbers(rhumb[0]).at(0) - r.azimuth() * 180.0 / M_PI), 0.0, 1e-7);
  expectAtOffsetFromFoot(l, {{l.parameterAt(w[0]) * l.nominalLength(), w[0]}}, 1e-5);
  EXPECT_TRUE(Curve2D(l).intersect(Curve2D(r), false).at(0).toEllipsoidic().equals(w[0]));
  E onLocus;
  EXPECT_TRUE(r.nearestPointSegLocus(l, onLocus).equals(w[0]));
  // A ray towards it and one away from it.
  const LineEllipsoidic2D towards(E(10.15, 45.3), 180.0);
  EXPECT_EQ(l.intersectLine(towards).size(), 1u);
  EXPECT_EQ(l.intersectRay(towards), 1);
  EXPECT_EQ(l.intersectRay(towards.rotate(180.0)), 0);
}

TEST(GeodesicSegLocus, NearestPointsAgainstDenseSamples)
{
  const GL l(E(10.0, 45.0), 300.0, E(10.3, 45.2), 2000.0);
  // A segment beside the locus, not crossing it.
  const SegmentEllipsoidic2D s(E(10.1, 45.15), E(10.3, 45.3));
  E onSegment;
  const E mine = l.nearestPointSegment(s, onSegment);
  EXPECT_TRUE(l.contains(mine));
  EXPECT_TRUE(s.contains(onSegment));
  // No sampled pair is nearer than the answer (within a metre of sampling).
  double best = 1e300;
  for (int i = 0; i <= 200; ++i) {
    double t = 0.0;
    const E p = l.evaluateAt(i / 200.0);
    best = std::min(best, p.distance(s.nearestPoint(p, t)));
  }
  EXPECT_LT(mine.distance(onSegment), best + 1e-6);
  EXPECT_GT(mine.distance(onSegment), best - 1.0);
  // A crossing answers with itself.
  const SegmentEllipsoidic2D across(E(10.1, 45.3), E(10.2, 44.95));
  E q;
  EXPECT_TRUE(l.nearestPointSegment(across, q).equals(l.intersectSegment(across, false).at(0)));
  EXPECT_TRUE(q.equals(l.intersectSegment(across, false).at(0)));
}

TEST(GeodesicSegLocus, Factories)
{
  const E p1(10.0, 45.0), p2(10.3, 45.2);
  const GL l(p1, 100.0, p2, 700.0);
  // Sub-locus between two nominal points: its distances follow the nominal.
  const E a = l.nominalSegment().evaluateAt(0.25), b = l.nominalSegment().evaluateAt(0.75);
  const GL sub = makeSegLocus(p1, p2, 100.0, 700.0, a, b);
  EXPECT_NEAR(sub.distStartPoint(), 250.0, 1e-3);
  EXPECT_NEAR(sub.distEndPoint(), 550.0, 1e-3);
  EXPECT_TRUE(sub.startPoint().equals(l.evaluateAt(0.25)));
  // Four points: the locus ends of l give back its distances.
  const GL four = makeSegLocus(p1, p2, l.startPoint(), l.endPoint());
  EXPECT_NEAR(four.distStartPoint(), 100.0, 1e-6);
  EXPECT_NEAR(four.distEndPoint(), 700.0, 1e-6);
  // The segment and two locus points: nominal between their feet.
  const GL fromPoints(SegmentEllipsoidic2D(p1, p2), l.evaluateAt(0.2), l.evaluateAt(0.9));
  EXPECT_TRUE(fromPoints.startPoint().equals(l.evaluateAt(0.2)));
  EXPECT_NEAR(fromPoints.distStartPoint(), 220.0, 1e-3);
  EXPECT_NEAR(fromPoints.distEndPoint(), 640.0, 1e-3);
  // Line factory: the nominal end where 100 m have splayed to 700 m.
  const GL byLine = makeSegLocus(LineEllipsoidic2D(p1, p2), 100.0, l.splay(), p1, 700.0);
  EXPECT_NEAR(byLine.nominalLength(), l.nominalLength(), 1e-3);
  // A segment's parallel is the locus at its distance at both ends.
  const Curve2D parallel = SegmentEllipsoidic2D(p1, p2).parallel(50.0);
  ASSERT_TRUE(parallel.isSegLocus());
  EXPECT_NEAR(parallel.toSegLocus().distEndPoint(), 50.0, 1e-12);
  // The locus's own parallel lies d further right.
  const Curve2D wider = l.parallel(200.0);
  ASSERT_TRUE(wider.isPolyLine());
  EXPECT_NEAR(wider.startPoint().toEllipsoidic().distance(l.startPoint()), 200.0, 1e-3);
}

TEST(GeodesicSegLocus, WithoutNominalRotateAndTranslate)
{
  // The nominal is found from the locus ends and the distances alone, on either
  // side; GeodSolve puts each given end at its distance, square off the nominal.
  const E q1(10.0, 45.0), q2(10.25, 45.1);
  struct Case
  {
    double d1, d2;
  };
  for (const Case c : {Case{0, 0}, Case{0, 500}, Case{0, -500}, Case{300, 0}, Case{-300, 0}, Case{300, 500},
                       Case{-300, 500}, Case{300, -500}, Case{-300, -500}}) {
    SCOPED_TRACE(testing::Message() << c.d1 << ' ' << c.d2);
    const GL l = makeSegLocusWithoutNominal(q1, q2, c.d1, c.d2);
    EXPECT_LT(l.startPoint().distance(q1), 1e-3);
    EXPECT_LT(l.endPoint().distance(q2), 1e-3);
    EXPECT_NEAR(l.distStartPoint(), c.d1, 1e-3);
    EXPECT_NEAR(l.distEndPoint(), c.d2, 1e-3);
    expectAtOffsetFromFoot(l, {{0.0, q1}, {l.nominalLength(), q2}}, 1e-3);
  }
  // An end inside the other's circle leaves no tangent.
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { makeSegLocusWithoutNominal(q1, E(10.001, 45.0), 0.0, 500.0); }),
            "GeometricException");
  EXPECT_TRUE(makeSegLocusWithoutNominal(Point2D(q1), Point2D(q2), 300.0, 500.0).isEllipsoidic());

  // Turned or moved, the locus keeps its distances and its ends go where the
  // points go.
  const GL l(E(10.0, 45.0), 300.0, E(10.3, 45.2), -200.0);
  const E centre(10.1, 45.3);
  const GL turned = l.rotate(centre, 40.0);
  EXPECT_LT(turned.startPoint().distance(l.startPoint().rotate(centre, 40.0)), 1e-3);
  EXPECT_LT(turned.endPoint().distance(l.endPoint().rotate(centre, 40.0)), 1e-3);
  EXPECT_NEAR(turned.distStartPoint(), 300.0, 1e-3);
  EXPECT_NEAR(turned.distEndPoint(), -200.0, 1e-3);
  const LineEllipsoidic2D north(E(0.0, 0.0), 0.0);
  const GL moved = l.translate(north, 2000.0);
  EXPECT_LT(moved.startPoint().distance(north.moveTo(l.startPoint()).pointFromOrigin(2000.0)), 1e-3);
  EXPECT_NEAR(moved.distEndPoint(), -200.0, 1e-3);
}

TEST(SegLocusHandle, MetricsFactoriesAndNullObject)
{
  const SegLocus2D none;
  EXPECT_FALSE(none.isValid());
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { none.splay(); }), "InvalidGeometry");
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { none.toEllipsoidic(); }), "IncompatibleGeometry");

  const SegLocus2D planar(SegLocusEuclidean2D{});
  EXPECT_TRUE(planar.isEuclidean());
  EXPECT_FALSE(planar.isEllipsoidic());
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { planar.toEllipsoidic(); }), "IncompatibleGeometry");

  const Point2D p1(E(10.0, 45.0)), p2(E(10.3, 45.2));
  SegLocus2D copy;
  {
    const SegLocus2D l = makeSegLocus(p1, p2, 100.0, 700.0);
    ASSERT_TRUE(l.isEllipsoidic());
    copy = l;
  }
  // The ellipsoidic handle's derived values keep d1 = d0 + L tan(splay).
  EXPECT_NEAR(copy.distStartPoint() + copy.nominalLength() * std::tan(copy.splay() * M_PI / 180.0),
              copy.distEndPoint(), 1e-6);
  EXPECT_TRUE(copy.inverse().startPoint().equals(copy.endPoint()));
  EXPECT_TRUE(copy.nominalSegment().isEllipsoidic());
  const Segment2D nominal = makeSegment(p1, p2);
  struct Row
  {
    const char* what;
    std::function<void()> run;
    std::string outcome;
  };
  const Point2D planarPoint(PointEuclidean2D(1.0, 2.0));
  const std::vector<Row> rows = {
    {"mixed metrics", [&] { makeSegLocus(planarPoint, p2, 1.0, 2.0); }, "IncompatibleGeometry"},
    {"by splay", [&] { makeSegLocusBySplay(p1, p2, 1.0, 5.0); }, "ok"},
    {"sub-locus", [&] { makeSegLocus(p1, p2, 1.0, 2.0, nominal.evaluateAt(0.2), nominal.evaluateAt(0.6)); }, "ok"},
    {"four points", [&] { makeSegLocus(p1, p2, copy.startPoint(), copy.endPoint()); }, "ok"},
    {"segment and distances", [&] { makeSegLocus(nominal, 1.0, 2.0); }, "ok"},
    {"segment and splay", [&] { makeSegLocusBySplay(nominal, 1.0, 2.0); }, "ok"},
    {"segment, distances and points",
     [&] { makeSegLocus(nominal, 1.0, 2.0, nominal.evaluateAt(0.2), nominal.evaluateAt(0.6)); }, "ok"},
    {"segment and locus points", [&] { makeSegLocus(nominal, copy.evaluateAt(0.1), copy.evaluateAt(0.7)); }, "ok"},
    // The line factory takes its metric from the point, not from the line.
    {"line factory, planar point", [&] { makeSegLocus(Line2D(LineEllipsoidic2D(E(10.0, 45.0), 30.0)), 1.0, 5.0, planarPoint, 2.0); },
     "IncompatibleGeometry"},
    {"line factory", [&] { makeSegLocus(Line2D(LineEllipsoidic2D(E(10.0, 45.0), 30.0)), 1.0, 5.0, p1, 2.0); }, "ok"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.run), row.outcome) << row.what;
}

TEST(SegLocusSupport, EveryPartnerKindInBothMetrics)
{
  // Each per-kind operation of the locus reached through the partner's dispatch
  // (the partner first, the locus as argument): the locus's own answer, its
  // NotImplemented, or the partner's operation for the pair, which is then asked
  // directly for the answer to expect. A partner of the other metric is refused first.
  using PE = PointEuclidean2D;
  const SegLocusEuclidean2D planarLocus;
  const GL ellLocus(E(10.0, 45.0), 300.0, E(10.3, 45.2), 2000.0);
  const Curve2D planar(planarLocus), ell(ellLocus);
  const std::string ni = "NotImplemented ";
  const std::string ok = "ok";
  using Call = std::function<void()>;
  struct Row
  {
    std::string kind;
    Curve2D planarPartner;
    Curve2D ellPartner;
    Call planarIntersect;  // what the planar intersection hands over to; null: computed
    Call ellIntersect;
    bool ellProjects;      // the ellipsoidic projectOn<Kind> computes
  };
  const ArcEuclidean2D arcP;
  // (Centred off the locus, so that projecting onto it needs no direction at its centre.)
  const E arcCentre = LineEllipsoidic2D(ellLocus.evaluateAt(0.5), 0.0).pointFromOrigin(500.0);
  const ArcEllipsoidic2D arcL(LineEllipsoidic2D(arcCentre, 0.0), 3000.0, 300.0);
  const WindSpiralEuclidean2D windP;
  const WindSpiralEllipsoidic2D windL;
  const ArcLocusEuclidean2D arcLocusP;
  // (A built arc locus: the default one has both ends at its centre.)
  const ArcLocusEllipsoidic2D arcLocusL(LineEllipsoidic2D(E(10.15, 45.1), 0.0), 20000.0, 90.0, 100.0, 500.0);
  const MovingSpiralEuclidean2D movingP;
  const MovingSpiralEllipsoidic2D movingL;
  const PolyLineEuclidean2D polyP;
  const PolyLineEllipsoidic2D polyL({E(10.1, 45.3), E(10.15, 45.0), E(10.2, 44.9)});
  const RhumbLineEuclidean2D rhumbP;
  const RhumbLineEllipsoidic2D rhumbL(E(10.0, 45.25), E(10.3, 44.9));
  const BufferCurveEuclidean2D bufferP;
  const BufferCurveEllipsoidic2D bufferL;
  const std::vector<Row> rows = {
    {"Arc", Curve2D(arcP), Curve2D(arcL), [&] { arcP.intersectSegLocus(planarLocus, false); }, nullptr, true},
    {"Segment", Curve2D(SegmentEuclidean2D(PE(0.5, -3), PE(0.5, 3))),
     Curve2D(SegmentEllipsoidic2D(E(10.1, 45.3), E(10.2, 44.95))), nullptr, nullptr, true},
    {"WindSpiral", Curve2D(windP), Curve2D(windL), [&] { windP.intersectSegLocus(planarLocus, false); },
     [&] { windL.intersectSegLocus(ellLocus, false); }, false},
    {"SegLocus", Curve2D(SegLocusEuclidean2D(PE(0.5, -3), 0.0, PE(0.6, 3), 0.0)),
     Curve2D(GL(E(10.05, 45.25), -100.0, E(10.25, 44.9), -400.0)), nullptr, nullptr, false},
    {"ArcLocus", Curve2D(arcLocusP), Curve2D(arcLocusL), [&] { arcLocusP.intersectSegLocus(planarLocus, false); },
     [&] { arcLocusL.intersectSegLocus(ellLocus, false); }, false},
    {"MovingSpiral", Curve2D(movingP), Curve2D(movingL), [&] { movingP.intersectSegLocus(planarLocus, false); },
     [&] { movingL.intersectSegLocus(ellLocus, false); }, false},
    {"PolyLine", Curve2D(polyP), Curve2D(polyL), [&] { polyP.intersectSegLocus(planarLocus, false); },
     [&] { polyL.intersectSegLocus(ellLocus, false); }, false},
    {"RhumbLine", Curve2D(rhumbP), Curve2D(rhumbL), [&] { rhumbP.intersectSegLocus(planarLocus, false); },
     [&] { rhumbL.intersectSegLocus(ellLocus, false); }, false},
    {"BufferCurve", Curve2D(bufferP), Curve2D(bufferL), [&] { bufferP.intersectSegLocus(planarLocus, false); },
     [&] { bufferL.intersectSegLocus(ellLocus, false); }, false},
  };
  const auto outcome = [](const Call& f) { return kernelTests::outcomeOfCall(f); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    Point2D q, a, b;
    const Curve2D& p = row.planarPartner;
    const Curve2D& e = row.ellPartner;
    // The other metric before anything else, also where the pair is not built.
    for (const Call& mixed : {Call([&] { e.nearestPoint(planar, q); }), Call([&] { e.projectOnCurve(planar, a, b); }),
                              Call([&] { e.projectCurve(planar, a, b); }), Call([&] { e.intersect(planar, false); }),
                              Call([&] { p.nearestPoint(ell, q); }), Call([&] { p.intersect(ell, true); })})
      EXPECT_EQ(outcome(mixed), "IncompatibleGeometry");

    // Planar: no nearest point of another curve; projections of and onto a
    // segment and onto an arc only.
    EXPECT_EQ(outcome([&] { p.nearestPoint(planar, q); }), ni + "SegLocusEuclidean2D::nearestPoint" + row.kind);
    EXPECT_EQ(outcome([&] { p.projectOnCurve(planar, a, b); }),
              row.kind == "Segment" ? ok : ni + "SegLocusEuclidean2D::project" + row.kind);
    EXPECT_EQ(outcome([&] { p.projectCurve(planar, a, b); }),
              row.kind == "Segment" || row.kind == "Arc" ? ok : ni + "SegLocusEuclidean2D::projectOn" + row.kind);
    EXPECT_EQ(outcome([&] { p.intersect(planar, false); }), row.planarIntersect ? outcome(row.planarIntersect) : ok);

    // Ellipsoidic: the locus finds the nearest point to every kind itself; its
    // partner's operations inside it may still be missing.
    // (Where the partner has the crossing, it answers; where it lacks the
    // crossing operation, its NotImplemented ends the search.)
    EXPECT_EQ(outcome([&] { e.nearestPoint(ell, q); }), row.ellIntersect ? outcome(row.ellIntersect) : ok);
    EXPECT_EQ(outcome([&] { e.projectOnCurve(ell, a, b); }),
              row.kind == "Segment" ? ok : ni + "SegLocusEllipsoidic2D::project" + row.kind);
    EXPECT_EQ(outcome([&] { e.projectCurve(ell, a, b); }),
              row.ellProjects ? ok : ni + "SegLocusEllipsoidic2D::projectOn" + row.kind);
    EXPECT_EQ(outcome([&] { e.intersect(ell, false); }), row.ellIntersect ? outcome(row.ellIntersect) : ok);
  }
}

TEST(GeodesicSegLocus, FilletTouchesEachLocusOnce)
{
  // The circle of the fillet is its radius away from each locus, at the fillet's
  // ends: the locus's nearest point to the centre is the fillet's end there, at
  // the radius by GeodSolve, so the circle meets the locus only there.
  const GL a(E(10.0, 45.0), 300.0, E(10.3, 45.0), 800.0);
  const GL b(E(10.45, 44.9), -200.0, E(10.35, 45.2), -600.0);
  for (const bool clockWise : {true, false}) {
    SCOPED_TRACE(clockWise);
    const ArcEllipsoidic2D fillet = makeArc(a, b, 1500.0, clockWise);
    EXPECT_EQ(fillet.clockWise(), clockWise);
    double t = 0.0;
    const E onA = a.projectPoint(fillet.centerPoint(), t);
    const E onB = b.projectPoint(fillet.centerPoint(), t);
    EXPECT_LT(onA.distance(fillet.startPoint()), 1e-5);
    EXPECT_LT(onB.distance(fillet.endPoint()), 1e-5);
    const std::vector<Inverse> radii = geodInverse({{fillet.centerPoint(), onA}, {fillet.centerPoint(), onB}});
    EXPECT_NEAR(radii.at(0).distance, 1500.0, 1e-5);
    EXPECT_NEAR(radii.at(1).distance, 1500.0, 1e-5);
  }
  // Through the handles, deciding by the first locus's start point.
  const Arc2D viaHandles = makeArc(SegLocus2D(a), SegLocus2D(b), 1500.0, true);
  EXPECT_TRUE(viaHandles.isEllipsoidic());
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { makeArc(SegLocus2D(a), SegLocus2D(SegLocusEuclidean2D()), 10.0, true); }),
            "IncompatibleGeometry");
}
