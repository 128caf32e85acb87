// The arc locus on the ellipsoid against GeographicLib's tools: the offset law by
// GeodSolve -i from the centre, crossings on both curves by GeodSolve and
// RhumbSolve (and a segment locus's own test), lengths by Planimeter -l,
// tangencies by the geodesic azimuths; the parameter across the left-out turn,
// the constructions and the refusals as tables.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "GeodesyToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using G = PointEllipsoidic2D;
using L = ArcLocusEllipsoidic2D;

const double kDeg = M_PI / 180.0;

std::string num(double x)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

std::string latLon(const G& p)
{
  return num(p.coord().y) + " " + num(p.coord().x);
}

struct Inverse
{
  double azi1 = NAN;  // degrees
  double azi2 = NAN;
  double s12 = NAN;  // metres
};

// One inverse problem per pair, by GeodSolve -i, or RhumbSolve -i when rhumb.
std::vector<Inverse> toolInverse(const std::vector<std::pair<G, G>>& pairs, bool rhumb = false)
{
  std::string input;
  for (const auto& pq : pairs)
    input += latLon(pq.first) + " " + latLon(pq.second) + "\n";
  std::vector<Inverse> out;
  for (const std::string& line :
       geodesyTools::runTool(rhumb ? RHUMBSOLVE_PROGRAM : GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    std::istringstream in(line);
    Inverse r;
    if (rhumb) {
      in >> r.azi1 >> r.s12;
      r.azi2 = r.azi1;
    } else {
      in >> r.azi1 >> r.azi2 >> r.s12;
    }
    out.push_back(r);
  }
  EXPECT_EQ(out.size(), pairs.size());
  return out;
}

// Degrees between two directions, folded into [0, 180].
double angleGap(double a, double b)
{
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

// The offset law minus the tool's signed distance of the points from the nominal
// circle: R - d for a clockwise locus, R + d otherwise, d at the turned angle of
// the tool's azimuth from the centre.
std::vector<double> offsetResiduals(const L& locus, const std::vector<G>& points)
{
  std::vector<std::pair<G, G>> pairs;
  for (const G& p : points)
    pairs.emplace_back(locus.nominalCenterPoint(), p);
  const std::vector<Inverse> tool = toolInverse(pairs);
  const double w = locus.nominalSweepAngle();
  const double sg = w > 0.0 ? 1.0 : -1.0;
  std::vector<double> out;
  for (const Inverse& r : tool) {
    double turned = std::fmod(sg * (r.azi1 - locus.nominalStartAngle()), 360.0);
    if (turned < 0.0)
      turned += 360.0;
    // Directions in the left-out part of the turn belong to the nearer end.
    if (turned > std::fabs(w) && turned - std::fabs(w) > (360.0 - std::fabs(w)) / 2.0)
      turned -= 360.0;
    const double d = locus.distStartPoint() + (locus.distEndPoint() - locus.distStartPoint()) * turned / std::fabs(w);
    const double expected = w > 0.0 ? locus.nominalRadius() - d : locus.nominalRadius() + d;
    out.push_back(r.s12 - expected);
  }
  return out;
}

// The points lie on the geodesic (or rhumb line) from a to b: off it by the
// azimuth gap times the distance along it, and not beyond b.
void expectOnTheLine(const G& a, const G& b, const std::vector<G>& points, bool rhumb)
{
  std::vector<std::pair<G, G>> pairs{{a, b}};
  for (const G& p : points)
    pairs.emplace_back(a, p);
  const std::vector<Inverse> tool = toolInverse(pairs, rhumb);
  for (std::size_t i = 1; i < tool.size(); ++i) {
    EXPECT_LT(tool[i].s12 * angleGap(tool[i].azi1, tool[0].azi1) * kDeg, 1e-6);
    EXPECT_LE(tool[i].s12, tool[0].s12 + 1e-6);
  }
}

// Crossings counted by sampling the locus densely and watching the side of the
// geodesic from a to b change (GeodSolve's azimuths from a), where the crossing
// falls between a and b.
int sampledCrossings(const L& locus, const G& a, const G& b, int samples)
{
  std::vector<std::pair<G, G>> pairs{{a, b}};
  for (int i = 0; i <= samples; ++i)
    pairs.emplace_back(a, locus.evaluateAt(static_cast<double>(i) / samples));
  const std::vector<Inverse> tool = toolInverse(pairs);
  const auto side = [&](const Inverse& r) { return std::remainder(r.azi1 - tool[0].azi1, 360.0); };
  int count = 0;
  for (std::size_t i = 2; i < tool.size(); ++i) {
    const double s0 = side(tool[i - 1]), s1 = side(tool[i]);
    if ((s0 < 0.0) == (s1 < 0.0) || std::fabs(s0) > 90.0 || std::fabs(s1) > 90.0)
      continue;
    const double f = s0 / (s0 - s1);
    const double along = tool[i - 1].s12 + f * (tool[i].s12 - tool[i - 1].s12);
    if (along < tool[0].s12)
      ++count;
  }
  return count;
}

std::string outcomeOf(const std::function<void()>& f)
{
  try {
    f();
  } catch (const X::DegenerateGeometry&) {
    return "DegenerateGeometry";
  } catch (const X::IncompatibleGeometry&) {
    return "IncompatibleGeometry";
  } catch (const X::NotImplemented& e) {
    return "NotImplemented " + e.getMessage();
  } catch (const X::InvalidGeometry& e) {
    return "InvalidGeometry " + e.getMessage();
  } catch (const X::GeometricException& e) {
    return "GeometricException " + e.getMessage();
  }
  return "ok";
}

struct Case
{
  const char* name;
  G centre;
  double radius;
  double start;
  double sweep;
  double d0;
  double d1;
};

// Clockwise and counter-clockwise, across the 180th meridian, near a pole, a
// constant offset, and an offset crossing zero.
const std::vector<Case> kCases = {
  {"clockwise", G(5, 45), 50000, 30, 120, 500, 3000},
  {"counter-clockwise", G(-70, -35), 30000, 200, -250, -1000, 2000},
  {"across 180", G(179.8, 10), 80000, 10, 200, 100, 100},
  {"near the pole", G(30, 87), 120000, 300, 150, -5000, 5000},
};

L locusOf(const Case& c)
{
  return L(LineEllipsoidic2D(c.centre, c.start), c.radius, c.sweep, c.d0, c.d1);
}

}  // namespace

TEST(GeodesicArcLocus, PointsFollowTheOffsetLawByGeodSolve)
{
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const L locus = locusOf(c);
    std::vector<G> points;
    for (int i = -2; i <= 22; ++i)
      points.push_back(locus.evaluateAt(i / 20.0));
    for (const double r : offsetResiduals(locus, points))
      EXPECT_LT(std::fabs(r), 1e-6);
    // The ends are the law's, and the tangent of a constant offset is square to
    // the radius.
    EXPECT_TRUE(locus.startPoint().equals(points[2]));
    EXPECT_TRUE(locus.endPoint().equals(points[22]));
    if (c.d0 == c.d1) {
      const G q = locus.evaluateAt(0.4);
      const Inverse radial = toolInverse({{locus.nominalCenterPoint(), q}})[0];
      EXPECT_LT(angleGap(locus.tangent(0.4).azimuth(), radial.azi2 + (c.sweep > 0 ? 90.0 : -90.0)), 1e-8);
    }
    // Inside, the parameter comes back and the points are contained.
    for (double t : {0.1, 0.5, 0.9}) {
      EXPECT_NEAR(locus.parameterAt(locus.evaluateAt(t)), t, 1e-9);
      EXPECT_TRUE(locus.contains(locus.evaluateAt(t)));
    }
  }
}

TEST(GeodesicArcLocus, LengthAgreesWithPlanimeter)
{
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const L locus = locusOf(c);
    const auto perimeter = [&](int n) {
      std::string input;
      for (int i = 0; i <= n; ++i)
        input += latLon(locus.evaluateAt(static_cast<double>(i) / n)) + "\n";
      const std::vector<std::string> out = geodesyTools::runTool(PLANIMETER_PROGRAM, {"-l", "-p", "9"}, input);
      EXPECT_EQ(out.size(), 1u);
      return out.empty() ? NAN : geodesyTools::toolNumbers(out[0])[1];
    };
    // The stored length is that of fifty chords...
    EXPECT_NEAR(locus.length(), perimeter(50), 1e-6);
    // ... short of the curve's by about the chords' sagitta law, L x theta^2 / 24.
    const double measured = perimeter(10000);
    const double theta = std::fabs(c.sweep) * kDeg / 50.0;
    EXPECT_LE(locus.length(), measured + 1e-6);
    EXPECT_LE(measured - locus.length(), 1.5 * measured * theta * theta / 24.0);
  }
}

TEST(GeodesicArcLocus, CrossingsLieOnBothCurves)
{
  std::mt19937 random(41);
  int found = 0, bandFound = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const L locus = locusOf(c);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0), distance(0.0, 1.6 * c.radius);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      // Segments and rhumb lines between points about the centre.
      double fa = 0.0;
      EllipsoidicEngine::LLPoint a, b;
      // Drawn in a fixed order: argument order differs between compilers.
      const double azA = azimuth(random), dA = distance(random);
      const double azB = azimuth(random), dB = distance(random);
      EllipsoidicEngine::Direct(EllipsoidicEngine::LLPoint(c.centre.coord()), dA, azA * kDeg, a, fa);
      EllipsoidicEngine::Direct(EllipsoidicEngine::LLPoint(c.centre.coord()), dB, azB * kDeg, b, fa);
      const G pa(a.lon / kDeg, a.lat / kDeg), pb(b.lon / kDeg, b.lat / kDeg);
      const SegmentEllipsoidic2D segment(pa, pb);
      const std::vector<G> crossings = locus.intersectSegment(segment, false);
      expectOnTheLine(pa, pb, crossings, false);
      bool nearAnEnd = false;
      for (const G& p : crossings)
        for (const G& end : {pa, pb, locus.startPoint(), locus.endPoint()})
          nearAnEnd = nearAnEnd || toolInverse({{p, end}})[0].s12 < 10.0;
      if (!nearAnEnd)
        EXPECT_EQ(static_cast<int>(crossings.size()), sampledCrossings(locus, pa, pb, 4000));
      for (const double r : offsetResiduals(locus, crossings))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      found += static_cast<int>(crossings.size());

      const RhumbLineEllipsoidic2D rhumb(pa, pb);
      const std::vector<G> rhumbCrossings = locus.intersectRhumbLine(rhumb, false);
      expectOnTheLine(pa, pb, rhumbCrossings, true);
      for (const double r : offsetResiduals(locus, rhumbCrossings))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      found += static_cast<int>(rhumbCrossings.size());

      // A segment locus beside the segment: on it by its own test, on this locus
      // by GeodSolve; the nearest points either way round are one pair.
      const SegLocusEllipsoidic2D band(pa, 200.0, pb, 1500.0);
      const std::vector<G> bandCrossings = locus.intersectSegLocus(band, false);
      for (const G& p : bandCrossings)
        EXPECT_TRUE(band.contains(p));
      for (const double r : offsetResiduals(locus, bandCrossings))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      EXPECT_EQ(Curve2D(band).intersect(Curve2D(locus), false).size(), bandCrossings.size());
      Point2D onBand, onLocus;
      const Point2D mine = Curve2D(locus).nearestPoint(Curve2D(band), onBand);
      const Point2D theirs = Curve2D(band).nearestPoint(Curve2D(locus), onLocus);
      EXPECT_LT(toolInverse({{mine.toEllipsoidic(), onLocus.toEllipsoidic()}})[0].s12, 1e-3);
      EXPECT_LT(toolInverse({{theirs.toEllipsoidic(), onBand.toEllipsoidic()}})[0].s12, 1e-3);
      bandFound += static_cast<int>(bandCrossings.size());
    }
  }
  EXPECT_GT(found, 20);
  EXPECT_GT(bandFound, 5);
}

TEST(GeodesicArcLocus, CrossingsWithArcsAndLociLieOnBoth)
{
  int arcPoints = 0, locusPoints = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const L locus = locusOf(c);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      // Partners centred about the locus's nominal circle, at several sizes.
      const G centre = LineEllipsoidic2D(c.centre, 40.0 * k).pointFromOrigin(c.radius * (0.3 + 0.2 * k));
      const ArcEllipsoidic2D arc(LineEllipsoidic2D(centre, 15.0 * k), c.radius * (0.5 + 0.15 * k), 300.0);
      const std::vector<G> onArc = locus.intersectArc(arc, false);
      std::vector<std::pair<G, G>> pairs;
      for (const G& p : onArc)
        pairs.emplace_back(centre, p);
      // On the arc by GeodSolve's distance from its centre.
      for (const Inverse& r : toolInverse(pairs))
        EXPECT_LE(std::fabs(r.s12 - arc.radius()), 0.1 * ellipsoid.tol);
      for (const double r : offsetResiduals(locus, onArc))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      arcPoints += static_cast<int>(onArc.size());

      const L other(LineEllipsoidic2D(centre, 15.0 * k), c.radius * (0.5 + 0.15 * k), k % 2 ? 250.0 : -250.0, 300.0,
                    -900.0);
      const std::vector<G> onLocus = locus.intersectArcLocus(other, false);
      for (const double r : offsetResiduals(locus, onLocus))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      for (const double r : offsetResiduals(other, onLocus))
        EXPECT_LE(std::fabs(r), 0.1 * ellipsoid.tol);
      locusPoints += static_cast<int>(onLocus.size());
    }
  }
  EXPECT_GT(arcPoints, 8);
  EXPECT_GT(locusPoints, 8);
}

TEST(GeodesicArcLocus, ParameterAcrossTheLeftOutTurnAndAtTheSeam)
{
  // The part of the turn a quarter leaves out is split at its middle: past the
  // end up to there, before the start beyond.
  const L quarter(LineEllipsoidic2D(G(5, 45), 0.0), 20000.0, 90.0, 100.0, 500.0);
  for (double turned : {100.0, -60.0, 200.0, -120.0}) {
    SCOPED_TRACE(turned);
    EXPECT_NEAR(quarter.parameterAt(quarter.evaluateAt(turned / 90.0)), turned / 90.0, 1e-9);
  }
  EXPECT_FALSE(quarter.contains(quarter.evaluateAt(100.0 / 90.0)));
  // A whole turn starts and ends on one direction; the distance tells them apart.
  const L whole(LineEllipsoidic2D(G(5, 45), 30.0), 20000.0, 360.0, 0.0, 2000.0);
  EXPECT_NEAR(whole.parameterAt(whole.startPoint()), 0.0, 1e-9);
  EXPECT_NEAR(whole.parameterAt(whole.endPoint()), 1.0, 1e-9);
  double t = 0.0;
  whole.nearestPoint(whole.evaluateAt(0.999), t);
  EXPECT_NEAR(t, 0.999, 1e-6);
}

TEST(GeodesicArcLocus, TangenciesTouchByTheGeodesicAzimuths)
{
  const L locus = locusOf(kCases[0]);
  // From a point outside: the geodesic to it leaves each touching point along
  // the locus's tangent.
  const G outside(7.5, 45.2);
  const std::vector<G> touching = locus.tangentTowardsPoint(outside);
  ASSERT_FALSE(touching.empty());
  for (const G& q : touching) {
    const Inverse r = toolInverse({{q, outside}})[0];
    const double gap = angleGap(r.azi1, locus.tangent(q).azimuth());
    EXPECT_LT(std::min(gap, 180.0 - gap) * kDeg, ellipsoid.tol3);
  }

  // Between two whole clockwise turns, a segment each way runs along both:
  // each touches both.
  const L turn = makeExtendedArcLocus(locus);
  const L other(LineEllipsoidic2D(G(6.5, 45.1), 200.0), 30000.0, 360.0, 200.0, 1500.0);
  const std::vector<SegmentEllipsoidic2D> bitangents = turn.tangencySegmentsTowardsArcLoci(other);
  EXPECT_EQ(bitangents.size(), 2u);
  for (std::size_t k = 0; k < bitangents.size(); ++k) {
    // The first runs from this locus to the other, the second back.
    const SegmentEllipsoidic2D& s = bitangents[k];
    const L& from = k == 0 ? turn : other;
    const L& to = k == 0 ? other : turn;
    EXPECT_TRUE(from.contains(s.startPoint()));
    EXPECT_TRUE(to.contains(s.endPoint()));
    const Inverse r = toolInverse({{s.startPoint(), s.endPoint()}})[0];
    const double atStart = angleGap(r.azi1, from.tangent(s.startPoint()).azimuth());
    const double atEnd = angleGap(r.azi2, to.tangent(s.endPoint()).azimuth());
    EXPECT_LT(std::min(atStart, 180.0 - atStart) * kDeg, ellipsoid.tol3);
    EXPECT_LT(std::min(atEnd, 180.0 - atEnd) * kDeg, ellipsoid.tol3);
  }

  // At a fixed angle to a line: touching the locus, meeting the line at the angle.
  const LineEllipsoidic2D line(G(6.2, 44.0), 0.0);
  const SegmentEllipsoidic2D fixed = locus.tangencySegmentAtFixedAngle(line, 60.0);
  const Inverse r = toolInverse({{fixed.startPoint(), fixed.endPoint()}})[0];
  const double atStart = angleGap(r.azi1, locus.tangent(fixed.startPoint()).azimuth());
  EXPECT_LT(std::min(atStart, 180.0 - atStart) * kDeg, ellipsoid.tol3);
  const Inverse onLine = toolInverse({{line.origin(), fixed.endPoint()}})[0];
  const double met = angleGap(r.azi2, onLine.azi2);
  EXPECT_NEAR(std::min(met, 180.0 - met), 60.0, 1e-6);
}

TEST(GeodesicArcLocus, Constructions)
{
  const LineEllipsoidic2D north(G(5, 45), 0.0);
  // Extended to a whole turn, the offset law runs on: 0 to 10 over 90 degrees
  // gives 0 to 40.
  const L quarter(north, 20000.0, 90.0, 0.0, 10.0);
  const L extended = makeExtendedArcLocus(quarter);
  EXPECT_NEAR(extended.nominalSweepAngle(), 360.0, 1e-9);
  EXPECT_NEAR(extended.distEndPoint(), 40.0, 1e-9);
  EXPECT_TRUE(extended.evaluateAt(0.25).equals(quarter.endPoint()));

  // A spiral of 10 m a degree over a quarter: 1000 m out to 1900 m.
  const L spiral = makeSpiral(north, 0.0, 90.0, 1000.0, 10.0);
  const std::vector<Inverse> ends = toolInverse({{G(5, 45), spiral.startPoint()}, {G(5, 45), spiral.endPoint()}});
  EXPECT_NEAR(ends[0].s12, 1000.0, 1e-6);
  EXPECT_NEAR(ends[1].s12, 1900.0, 1e-6);

  // Turning by nothing keeps the locus; reversed, it runs back.
  const L same = quarter.rotate(G(6, 46), 0.0);
  EXPECT_TRUE(same.startPoint().equals(quarter.startPoint()));
  EXPECT_TRUE(same.endPoint().equals(quarter.endPoint()));
  const L back = quarter.inverse();
  EXPECT_TRUE(back.startPoint().equals(quarter.endPoint()));
  EXPECT_TRUE(back.evaluateAt(0.3).equals(quarter.evaluateAt(0.7)));

  // The piece between two of its points, either way; a point off it is refused.
  const G p = quarter.evaluateAt(0.2), q = quarter.evaluateAt(0.8);
  const L forth = makeArcLocus(north, 20000.0, 90.0, 0.0, 10.0, p, q);
  EXPECT_TRUE(forth.startPoint().equals(p));
  EXPECT_TRUE(forth.endPoint().equals(q));
  const L reverse = makeArcLocus(north, 20000.0, 90.0, 0.0, 10.0, q, p);
  EXPECT_TRUE(reverse.startPoint().equals(q));
  EXPECT_TRUE(reverse.endPoint().equals(p));
  EXPECT_EQ(outcomeOf([&] { makeArcLocus(north, 20000.0, 90.0, 0.0, 10.0, p, G(6, 46)); }),
            "InvalidGeometry Invalid geometric object");

  // About an arc, the offsets the distances of the given ends from its circle.
  const ArcEllipsoidic2D arc(north, 20000.0, 90.0);
  const L through(arc, quarter.evaluateAt(0.0), quarter.evaluateAt(1.0));
  EXPECT_NEAR(through.distStartPoint(), 0.0, 1e-6);
  EXPECT_NEAR(through.distEndPoint(), 10.0, 1e-6);
  const std::vector<L> halves = quarter.split({quarter.midPoint()});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_TRUE(halves[1].startPoint().equals(quarter.midPoint()));
  EXPECT_NEAR(halves[0].distEndPoint(), 5.0, 1e-6);

  // From its ends, offsets and radius alone, a locus is found again: on the nominal
  // arc, one end off it, both.
  struct Row
  {
    double d0, d1, sweep;
  };
  for (const Row& row :
       {Row{0, 0, 90}, Row{0, 300, -120}, Row{300, 0, -120}, Row{200, 600, 90}, Row{200, 600, -120}}) {
    SCOPED_TRACE(std::to_string(row.d0) + " " + std::to_string(row.d1) + " " + std::to_string(row.sweep));
    const L original(LineEllipsoidic2D(G(5, 45), 30.0), 20000.0, row.sweep, row.d0, row.d1);
    const L found = makeArcLocusWithoutNominal(original.startPoint(), original.endPoint(), row.d0, row.d1, 20000.0,
                                               original.clockWise());
    const std::vector<Inverse> gaps =
      toolInverse({{found.startPoint(), original.startPoint()}, {found.endPoint(), original.endPoint()}});
    EXPECT_LT(gaps[0].s12, 1e-4);
    EXPECT_LT(gaps[1].s12, 1e-4);
    EXPECT_NEAR(found.nominalRadius(), 20000.0, 1e-6);
  }
}

TEST(GeodesicArcLocus, RefusalsAndOperationsNotBuilt)
{
  const LineEllipsoidic2D north(G(5, 45), 0.0);
  const L locus(north, 20000.0, 90.0, 0.0, 10.0);
  const Curve2D handle(locus);
  EllipsoidicEngine::ArcLocus record;
  struct Row
  {
    const char* name;
    std::function<void()> call;
    std::string expected;
  };
  const std::vector<Row> rows = {
    {"distance from the centre below zero", [&] { L(north, 20000.0, 90.0, 30000.0, 0.0); },
     "InvalidGeometry Invalid geometric object"},
    {"no sweep", [&] { L(north, 20000.0, 1e-9, 0.0, 10.0); }, "DegenerateGeometry"},
    {"splay of 90 degrees", [&] { makeArcLocusBySplay(north, 20000.0, 90.0, 0.0, 90.0); },
     "InvalidGeometry Invalid geometric object"},
    {"record mode 3", [&] { locus.fillStructure(&record, 3); }, "InvalidGeometry Invalid geometric object"},
    {"a planar curve, first",
     [&] { handle.intersect(Curve2D(ArcLocusEuclidean2D()), false); }, "IncompatibleGeometry"},
    {"a spiral's own crossing", [&] { handle.intersect(Curve2D(WindSpiralEllipsoidic2D()), false); }, "ok"},
    {"projecting a segment locus",
     [&] {
       Point2D a, b;
       Curve2D(SegLocusEllipsoidic2D()).projectOnCurve(handle, a, b);
     },
     "NotImplemented ArcLocusEllipsoidic2D::projectSegLocus"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(outcomeOf(row.call), row.expected) << row.name;
}
