// The planar arc locus: a constant offset against CGAL's exact circular kernel;
// crossings of a changing offset with segments, arcs and other loci against dense
// sampling, each on both curves (the offset law by CGAL's exact distance from the
// centre); grazes and close double crossings inside one chord; the parameter
// across the left-out part of the turn; the constructions and the refusals as
// tables.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <CGAL/Exact_circular_kernel_2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;
using CK = CGAL::Exact_circular_kernel_2;

namespace {

using P = PointEuclidean2D;
using L = ArcLocusEuclidean2D;

CK::Point_2 ck(const P& p)
{
  return CK::Point_2(p.x(), p.y());
}

// CGAL's counter-clockwise arc through the locus's start, middle and end, which
// all lie on its circle when the offset is constant.
CK::Circular_arc_2 ckArcOf(const L& locus)
{
  if (locus.clockWise())
    return CK::Circular_arc_2(ck(locus.endPoint()), ck(locus.midPoint()), ck(locus.startPoint()));
  return CK::Circular_arc_2(ck(locus.startPoint()), ck(locus.midPoint()), ck(locus.endPoint()));
}

std::vector<P> ckCrossings(const L& locus, const SegmentEuclidean2D& s)
{
  using R = CGAL::CK2_Intersection_traits<CK, CK::Circular_arc_2, CK::Line_arc_2>::type;
  std::vector<R> found;
  CGAL::intersection(ckArcOf(locus), CK::Line_arc_2(CK::Segment_2(ck(s.startPoint()), ck(s.endPoint()))),
                     std::back_inserter(found));
  std::vector<P> points;
  for (const R& r : found)
    if (const auto* p = boost::get<std::pair<CK::Circular_arc_point_2, unsigned>>(&r))
      points.emplace_back(CGAL::to_double(p->first.x()), CGAL::to_double(p->first.y()));
  return points;
}

void expectSamePoints(const std::vector<P>& ours, const std::vector<P>& theirs, double tol)
{
  ASSERT_EQ(ours.size(), theirs.size());
  for (const P& t : theirs) {
    bool matched = false;
    for (const P& o : ours)
      matched = matched || o.distance(t) < tol;
    EXPECT_TRUE(matched) << t.x() << " " << t.y();
  }
}

double cross(const P& a, const P& b, const P& c)
{
  return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Crossings counted by sampling the locus densely and watching the side of the
// segment's line change where the crossing falls inside the segment.
int sampledCrossings(const L& locus, const SegmentEuclidean2D& s, int samples)
{
  const P a = s.startPoint(), b = s.endPoint();
  int count = 0;
  P previous = locus.evaluateAt(0.0);
  double side = cross(a, b, previous);
  for (int i = 1; i <= samples; ++i) {
    const P q = locus.evaluateAt(static_cast<double>(i) / samples);
    const double next = cross(a, b, q);
    if ((side < 0.0) != (next < 0.0)) {
      const double f = side / (side - next);
      const P x(previous.x() + f * (q.x() - previous.x()), previous.y() + f * (q.y() - previous.y()));
      const double along = ((x.x() - a.x()) * (b.x() - a.x()) + (x.y() - a.y()) * (b.y() - a.y())) /
                           ((b.x() - a.x()) * (b.x() - a.x()) + (b.y() - a.y()) * (b.y() - a.y()));
      if (along > 0.0 && along < 1.0)
        ++count;
    }
    previous = q;
    side = next;
  }
  return count;
}

// The offset law at p: CGAL's exact distance from the centre minus R + d(a) (R - d(a)
// for a clockwise locus), a the turned angle of p's direction from the start's.
double lawResidual(const L& locus, const P& p)
{
  const P c = locus.nominalCenterPoint(), s = locus.nominalStartPoint();
  const double distance = std::sqrt(CGAL::to_double(CGAL::squared_distance(ck(p), ck(c))));
  const double g = std::atan2(p.y() - c.y(), p.x() - c.x());
  const double g0 = std::atan2(s.y() - c.y(), s.x() - c.x());
  double turned = std::fmod(locus.clockWise() ? g0 - g : g - g0, 2.0 * M_PI);
  if (turned < 0.0)
    turned += 2.0 * M_PI;
  const double w = std::fabs(locus.nominalSweepAngle()) * M_PI / 180.0;
  const double d = locus.distStartPoint() + (locus.distEndPoint() - locus.distStartPoint()) * turned / w;
  return distance - (locus.nominalRadius() + (locus.clockWise() ? -d : d));
}

// Both residuals of a crossing: its distance from the segment and the locus's law.
void expectOnBoth(const P& p, const L& locus, const SegmentEuclidean2D& s)
{
  EXPECT_LE(Curve2D(s).distance(Point2D(p)), 0.1 * tolerance) << p.x() << " " << p.y();
  EXPECT_LE(std::fabs(lawResidual(locus, p)), 0.1 * tolerance) << p.x() << " " << p.y();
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
  } catch (const X::InvalidGeometry&) {
    return "InvalidGeometry";
  } catch (const X::GeometricException& e) {
    return "GeometricException " + e.getMessage();
  }
  return "ok";
}

L randomLocus(std::mt19937& random, bool constant)
{
  std::uniform_real_distribution<double> coord(-5.0, 5.0), radius(2.0, 6.0), azimuth(0.0, 360.0),
    sweep(20.0, 340.0), offset(-1.0, 1.0);
  std::bernoulli_distribution clockwise(0.5);
  const double s = sweep(random);
  const double d0 = offset(random);
  const double d1 = constant ? d0 : offset(random);
  return L(LineEuclidean2D(P(coord(random), coord(random)), azimuth(random)), radius(random),
           clockwise(random) ? s : -s, d0, d1);
}

}  // namespace

TEST(PlanarArcLocus, ConstantOffsetCrossesSegmentsAsItsConcentricArcDoes)
{
  std::mt19937 random(63);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  int points = 0;
  for (int i = 0; i < 400; ++i) {
    const L locus = randomLocus(random, true);
    // The offset moves the point to R - d on a clockwise locus, R + d otherwise.
    const double sg = locus.clockWise() ? -1.0 : 1.0;
    const double expected = locus.nominalRadius() + sg * locus.distStartPoint();
    for (double t : {0.0, 0.3, 1.0})
      EXPECT_NEAR(locus.evaluateAt(t).distance(locus.nominalCenterPoint()), expected, 1e-12);
    const SegmentEuclidean2D s(P(coord(random), coord(random)), P(coord(random), coord(random)));
    const LineEuclidean2D line(s.startPoint(), s.endPoint());
    if (std::fabs(line.projectPoint(locus.nominalCenterPoint()).distance(locus.nominalCenterPoint()) - expected) <
        1e-3)
      continue;
    const std::vector<P> theirs = ckCrossings(locus, s);
    bool ambiguous = false;
    for (const P& p : theirs)
      ambiguous = ambiguous || p.distance(locus.startPoint()) < 1e-5 || p.distance(locus.endPoint()) < 1e-5 ||
                  p.distance(s.startPoint()) < 1e-5 || p.distance(s.endPoint()) < 1e-5;
    if (ambiguous)
      continue;
    SCOPED_TRACE(i);
    const std::vector<P> ours = locus.intersectSegment(s, false);
    expectSamePoints(ours, theirs, 1e-7);
    // The segment's handle hands the pair to the locus.
    EXPECT_EQ(Curve2D(s).intersect(Curve2D(locus), false).size(), ours.size());
    points += static_cast<int>(ours.size());
  }
  EXPECT_GT(points, 100);
}

TEST(PlanarArcLocus, ChangingOffsetCrossingsLieOnBothCurves)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  int points = 0;
  for (int i = 0; i < 300; ++i) {
    const L locus = randomLocus(random, false);
    const SegmentEuclidean2D s(P(coord(random), coord(random)), P(coord(random), coord(random)));
    SCOPED_TRACE(i);
    const std::vector<P> ours = locus.intersectSegment(s, false);
    for (const P& p : ours)
      expectOnBoth(p, locus, s);
    bool nearAnEnd = false;
    for (const P& p : ours)
      nearAnEnd = nearAnEnd || p.distance(s.startPoint()) < 1e-4 || p.distance(s.endPoint()) < 1e-4 ||
                  p.distance(locus.startPoint()) < 1e-4 || p.distance(locus.endPoint()) < 1e-4;
    if (!nearAnEnd)
      EXPECT_EQ(static_cast<int>(ours.size()), sampledCrossings(locus, s, 20000));
    points += static_cast<int>(ours.size());
  }
  EXPECT_GT(points, 80);
}

TEST(PlanarArcLocus, CrossingsWithArcsAndLociLieOnBoth)
{
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coord(-5.0, 5.0), radius(1.0, 6.0), azimuth(0.0, 360.0),
    sweep(20.0, 340.0);
  // Crossings of dense polylines of both curves count what the curves should give.
  const auto dense = [](const std::function<P(double)>& at) {
    std::vector<P> points;
    for (int k = 0; k <= 4000; ++k)
      points.push_back(at(k / 4000.0));
    return PolyLineEuclidean2D(points);
  };
  const auto nearAnEnd = [](const std::vector<P>& points, const std::vector<P>& ends) {
    for (const P& p : points)
      for (const P& e : ends)
        if (p.distance(e) < 1e-3)
          return true;
    return false;
  };
  int arcPoints = 0, locusPoints = 0;
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    const L locus = randomLocus(random, false);
    const PolyLineEuclidean2D locusChords = dense([&](double t) { return locus.evaluateAt(t); });
    const ArcEuclidean2D arc(LineEuclidean2D(P(coord(random), coord(random)), azimuth(random)), radius(random),
                             sweep(random));
    // On the arc by CGAL's exact distance from its centre; on the locus by its law.
    const std::vector<P> onArc = locus.intersectArc(arc, false);
    for (const P& p : onArc) {
      const double fromCentre = std::sqrt(CGAL::to_double(CGAL::squared_distance(ck(p), ck(arc.centerPoint()))));
      EXPECT_LE(std::fabs(fromCentre - arc.radius()), 0.1 * tolerance);
      EXPECT_LE(std::fabs(lawResidual(locus, p)), 0.1 * tolerance);
      EXPECT_TRUE(arc.contains(p));
    }
    const std::vector<P> arcChordsCross =
      locusChords.intersectPolyLine(dense([&](double t) { return arc.evaluateAt(t); }), false);
    if (!nearAnEnd(arcChordsCross, {locus.startPoint(), locus.endPoint(), arc.startPoint(), arc.endPoint()}))
      EXPECT_EQ(onArc.size(), arcChordsCross.size());
    arcPoints += static_cast<int>(onArc.size());

    const L other = randomLocus(random, false);
    const std::vector<P> onLocus = locus.intersectArcLocus(other, false);
    for (const P& p : onLocus) {
      EXPECT_LE(std::fabs(lawResidual(locus, p)), 0.1 * tolerance);
      EXPECT_LE(std::fabs(lawResidual(other, p)), 0.1 * tolerance);
    }
    const std::vector<P> locusChordsCross =
      locusChords.intersectPolyLine(dense([&](double t) { return other.evaluateAt(t); }), false);
    if (!nearAnEnd(locusChordsCross, {locus.startPoint(), locus.endPoint(), other.startPoint(), other.endPoint()}))
      EXPECT_EQ(onLocus.size(), locusChordsCross.size());
    locusPoints += static_cast<int>(onLocus.size());
  }
  EXPECT_GT(arcPoints, 20);
  EXPECT_GT(locusPoints, 10);
}

TEST(PlanarArcLocus, GrazesAndCloseDoubleCrossingsInsideOneChord)
{
  // Chords of this locus are about a metre long; the touching segment and one
  // pushed 0.1 mm inside cross it once and twice between the same two vertices.
  const L locus(LineEuclidean2D(P(0, 0), 0.0), 100.0, 90.0, 0.0, 10.0);
  const double t = 0.5037;
  const LineEuclidean2D touching = locus.tangent(t);
  const P at = locus.evaluateAt(t);
  const QRNReal2D inward = (locus.nominalCenterPoint().coord() - at.coord()) / locus.nominalCenterPoint().distance(at);
  struct Row
  {
    const char* name;
    double shift;
    int count;
  };
  for (const Row& row : {Row{"outside", -1e-4, 0}, Row{"touching", 0.0, 1}, Row{"inside", 1e-4, 2}}) {
    SCOPED_TRACE(row.name);
    const P o(at.coord() + inward * row.shift);
    const SegmentEuclidean2D s(P(o.coord() - touching.direction() * 5.0), P(o.coord() + touching.direction() * 5.0));
    const std::vector<P> ours = locus.intersectSegment(s, false);
    if (row.count == 1) {
      // A graze may come back as two points within the tolerance of each other.
      ASSERT_GE(ours.size(), 1u);
      for (const P& p : ours)
        EXPECT_LT(p.distance(at), 1e-3);
      continue;
    }
    ASSERT_EQ(static_cast<int>(ours.size()), row.count);
    for (const P& p : ours)
      expectOnBoth(p, locus, s);
    if (row.count == 2)
      EXPECT_GT(ours[0].distance(ours[1]), 0.1);
  }
}

TEST(PlanarArcLocus, ParameterAcrossTheLeftOutTurnAndAtTheSeam)
{
  // A quarter turn: every direction outside it counts past the end, by angle
  // alone.
  const L quarter(LineEuclidean2D(P(1, 2), 0.0), 10.0, 90.0, 1.0, 3.0);
  for (double turned : {100.0, 300.0, 45.0, 0.0}) {
    SCOPED_TRACE(turned);
    EXPECT_NEAR(quarter.parameterAt(quarter.evaluateAt(turned / 90.0)), turned / 90.0, 1e-9);
  }
  EXPECT_NEAR(quarter.parameterAt(P(quarter.startPoint().coord() * 3.0 - quarter.nominalCenterPoint().coord() * 2.0)),
              0.0, 1e-12);
  // A whole turn starts and ends on one direction; the distance tells them apart.
  const L whole(LineEuclidean2D(P(0, 0), 30.0), 10.0, -360.0, 0.0, 2.0);
  EXPECT_NEAR(whole.parameterAt(whole.startPoint()), 0.0, 1e-9);
  EXPECT_NEAR(whole.parameterAt(whole.endPoint()), 1.0, 1e-9);
  EXPECT_TRUE(whole.contains(whole.endPoint()));
  EXPECT_TRUE(whole.contains(whole.evaluateAt(0.999)));
  double t = 0.0;
  // (The offset grows, so the foot of a point straight out lies a little off the end.)
  const P foot = whole.projectPoint(P(whole.endPoint().coord() * 1.05), t);
  EXPECT_NEAR(t, 1.0, 1e-3);
  EXPECT_LT(foot.distance(whole.endPoint()), 0.05);
  EXPECT_EQ(outcomeOf([&] { quarter.parameterAt(quarter.nominalCenterPoint()); }), "InvalidGeometry");
}

TEST(PlanarArcLocus, ApproximationLengthAndProjection)
{
  std::mt19937 random(5);
  for (int i = 0; i < 20; ++i) {
    const L locus = randomLocus(random, false);
    SCOPED_TRACE(i);
    // The length is the chords': a little short of a dense polyline's.
    double dense = 0.0;
    P previous = locus.startPoint();
    for (int k = 1; k <= 100000; ++k) {
      const P q = locus.evaluateAt(k / 100000.0);
      dense += q.distance(previous);
      previous = q;
    }
    EXPECT_LE(locus.length(), dense + 1e-9);
    EXPECT_GT(locus.length(), dense * (1.0 - 1e-3));
    // The stored polyline stays within its chord error of the curve.
    const Curve2D chords(locus.approximation());
    const double error = locus.getChordApproximationError(100);
    for (int k = 0; k <= 997; ++k)
      EXPECT_LE(chords.distance(Point2D(locus.evaluateAt(k / 997.0))), error * 1.5 + 1e-12);
    // A point pushed off the locus projects back to the point it came from.
    const double tk = 0.37;
    const P on = locus.evaluateAt(tk);
    const LineEuclidean2D normal = locus.tangent(tk).rotate(90.0);
    double t = 0.0;
    const P foot = locus.projectPoint(normal.pointFromOrigin(0.2), t);
    EXPECT_LT(foot.distance(on), 10.0 * tolerance);
    EXPECT_NEAR(t, tk, 1e-6);
    EXPECT_NEAR(std::fabs(locus.computeErrorAtPoint(normal.pointFromOrigin(0.2))), 0.2, 0.2 * 0.05);
  }
}

TEST(PlanarArcLocus, Constructions)
{
  const LineEuclidean2D north(P(0, 0), 0.0);
  // A spiral growing 10 per degree, outward over a clockwise quarter.
  const L spiral = makeSpiral(north, 0.0, 90.0, 1000.0, 10.0);
  EXPECT_NEAR(spiral.startPoint().distance(P(0, 0)), 1000.0, 1e-9);
  EXPECT_NEAR(spiral.endPoint().distance(P(0, 0)), 1900.0, 1e-9);
  EXPECT_NEAR(spiral.startPoint().y(), 1000.0, 1e-9);
  EXPECT_NEAR(spiral.endPoint().x(), 1900.0, 1e-9);

  // Extended to a whole turn, the offset law runs on: 0 to 1 over 90 degrees
  // gives 0 to 4; a whole turn comes back as it is.
  const L quarter(north, 10.0, 90.0, 0.0, 1.0);
  const L extended = makeExtendedArcLocus(quarter);
  EXPECT_NEAR(extended.nominalSweepAngle(), 360.0, 1e-9);
  EXPECT_NEAR(extended.distStartPoint(), 0.0, 1e-12);
  EXPECT_NEAR(extended.distEndPoint(), 4.0, 1e-9);
  EXPECT_LT(extended.evaluateAt(0.25).distance(quarter.endPoint()), 1e-9);
  const L again = makeExtendedArcLocus(extended);
  EXPECT_NEAR(again.distEndPoint(), 4.0, 1e-9);
  EXPECT_NEAR(again.nominalSweepAngle(), 360.0, 1e-9);

  // Turning by nothing keeps the locus; turned, it follows its nominal arc.
  const L same = quarter.rotate(P(3, 4), 0.0);
  EXPECT_LT(same.startPoint().distance(quarter.startPoint()), 1e-12);
  EXPECT_LT(same.endPoint().distance(quarter.endPoint()), 1e-12);
  EXPECT_LT(same.nominalCenterPoint().distance(quarter.nominalCenterPoint()), 1e-12);
  const L turned = quarter.rotate(P(3, 4), 90.0);
  const ArcEuclidean2D turnedArc = quarter.nominalArc().rotate(P(3, 4), 90.0);
  EXPECT_LT(turned.nominalStartPoint().distance(turnedArc.startPoint()), 1e-9);
  EXPECT_LT(turned.nominalEndPoint().distance(turnedArc.endPoint()), 1e-9);
  EXPECT_NEAR(turned.distEndPoint(), 1.0, 1e-12);

  // Reversed, split and cut between two of its points.
  const L back = quarter.inverse();
  EXPECT_LT(back.startPoint().distance(quarter.endPoint()), 1e-9);
  EXPECT_LT(back.endPoint().distance(quarter.startPoint()), 1e-9);
  EXPECT_LT(back.evaluateAt(0.3).distance(quarter.evaluateAt(0.7)), 1e-9);
  const std::vector<L> halves = quarter.split({quarter.midPoint()});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_NEAR(halves[0].length() + halves[1].length(), quarter.length(), 1e-3);
  EXPECT_LT(halves[1].startPoint().distance(quarter.midPoint()), 1e-9);
  const P p = quarter.evaluateAt(0.2), q = quarter.evaluateAt(0.8);
  const L forth = makeArcLocus(north, 10.0, 90.0, 0.0, 1.0, p, q);
  EXPECT_LT(forth.startPoint().distance(p), 1e-9);
  EXPECT_LT(forth.endPoint().distance(q), 1e-9);
  const L reverse = makeArcLocus(north, 10.0, 90.0, 0.0, 1.0, q, p);
  EXPECT_LT(reverse.startPoint().distance(q), 1e-9);
  EXPECT_LT(reverse.endPoint().distance(p), 1e-9);
  EXPECT_EQ(outcomeOf([&] { makeArcLocus(north, 10.0, 90.0, 0.0, 1.0, p, P(20, 20)); }), "InvalidGeometry");

  // From an arc with the distances of two points; by splay.
  const ArcEuclidean2D arc(north, 10.0, 90.0);
  const L through(arc, P(0, 12), P(9, 0));
  EXPECT_NEAR(through.distStartPoint(), -2.0, 1e-9);
  EXPECT_NEAR(through.distEndPoint(), 1.0, 1e-9);
  const L splayed = makeArcLocusBySplay(north, 10.0, 90.0, 1.0, 10.0);
  EXPECT_NEAR(splayed.splay(), 10.0, 1e-9);

  // From its ends, offsets and radius alone, a locus is found again: on the nominal
  // arc, one end off it, both.
  struct Row
  {
    double d0, d1, sweep;
  };
  for (const Row& row : {Row{0, 0, 90}, Row{0, 3, -120}, Row{3, 0, -120}, Row{2, 6, 90}, Row{2, 6, -120}}) {
    SCOPED_TRACE(std::to_string(row.d0) + " " + std::to_string(row.d1) + " " + std::to_string(row.sweep));
    const L original(LineEuclidean2D(P(5, 45), 30.0), 20.0, row.sweep, row.d0, row.d1);
    const L found = makeArcLocusWithoutNominal(original.startPoint(), original.endPoint(), row.d0, row.d1, 20.0,
                                               original.clockWise());
    EXPECT_LT(found.startPoint().distance(original.startPoint()), 1e-6);
    EXPECT_LT(found.endPoint().distance(original.endPoint()), 1e-6);
    EXPECT_NEAR(found.nominalRadius(), 20.0, 1e-9);
  }
}

TEST(PlanarArcLocus, RefusalsAndOperationsNotBuilt)
{
  const LineEuclidean2D north(P(0, 0), 0.0);
  const L locus(north, 10.0, 90.0, 0.0, 1.0);
  const Curve2D handle(locus);
  const Curve2D otherMetric(SegmentEllipsoidic2D(PointEllipsoidic2D(0, 0), PointEllipsoidic2D(1, 1)));
  const Curve2D spiral{MovingSpiralEuclidean2D()};
  Point2D a, b;
  struct Row
  {
    const char* name;
    std::function<void()> call;
    std::string expected;
  };
  const std::vector<Row> rows = {
    {"negative distance from the centre", [&] { L(north, 10.0, 90.0, 11.0, 0.0); }, "InvalidGeometry"},
    {"no sweep", [&] { L(north, 10.0, 0.0, 0.0, 1.0); }, "DegenerateGeometry"},
    {"splay of 90 degrees", [&] { makeArcLocusBySplay(north, 10.0, 90.0, 1.0, 90.0); }, "InvalidGeometry"},
    {"by the radius and two points", [&] { makeArcLocus(north, 10.0, 90.0, P(0, 10), P(10, 0)); },
     "NotImplemented ArcLocusEuclidean2D makeArcLocus"},
    {"a curve of the other metric, first", [&] { handle.intersect(otherMetric, false); }, "IncompatibleGeometry"},
    {"nearest point of the other metric", [&] { handle.nearestPoint(otherMetric, a); }, "IncompatibleGeometry"},
    {"an ellipsoidal point", [&] { handle.distance(Point2D(PointEllipsoidic2D(1, 1))); }, "IncompatibleGeometry"},
    {"a moving spiral's own crossing", [&] { handle.intersect(spiral, false); },
     "NotImplemented MovingSpiralEuclidean2D::intersectArcLocus"},
    {"projection onto a polyline, the polyline's to answer",
     [&] { handle.projectOnCurve(Curve2D(PolyLineEuclidean2D({P(0, 0), P(1, 1), P(2, 0)})), a, b); },
     "NotImplemented PolyLineEuclidean2D::projectArcLocus"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(outcomeOf(row.call), row.expected) << row.name;
}

TEST(ArcLocusHandle, FactoriesDecideTheMetricAndConversionsCheckIt)
{
  const ArcLocus2D none;
  EXPECT_FALSE(none.isValid());
  const Arc2D planarArc(ArcEuclidean2D(LineEuclidean2D(P(0, 0), 0.0), 10.0, 90.0));
  const Arc2D ellArc(ArcEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(5, 45), 0.0), 10000.0, 90.0));
  const ArcLocus2D planar = makeArcLocus(planarArc, 1.0, 2.0);
  const ArcLocus2D ell = makeArcLocus(ellArc, 10.0, 20.0);
  EXPECT_TRUE(planar.isEuclidean());
  EXPECT_TRUE(ell.isEllipsoidic());
  EXPECT_EQ(outcomeOf([&] { planar.toEllipsoidic(); }), "IncompatibleGeometry");
  EXPECT_EQ(outcomeOf([&] { ell.toEuclidean(); }), "IncompatibleGeometry");
  EXPECT_TRUE(makeExtendedArcLocus(planar).isEuclidean());
  EXPECT_TRUE(makeExtendedArcLocus(ell).isEllipsoidic());
  EXPECT_NEAR(makeExtendedArcLocus(ell).distEndPoint(), 50.0, 1e-9);
  EXPECT_NEAR(makeArcLocusBySplay(planarArc, 1.0, 0.0).distEndPoint(), 1.0, 1e-12);
  EXPECT_EQ(outcomeOf([&] { makeArcLocusWithoutNominal(Point2D(), Point2D(P(1, 1)), 0.0, 0.0, 5.0, true); }),
            "InvalidGeometry");
  EXPECT_EQ(outcomeOf([&] { makeArcLocus(Arc2D(), 1.0, 2.0); }), "InvalidGeometry");

  // The nearest points between a locus and a segment, either way round, are the
  // same pair exchanged.
  const Curve2D locus(planar.toEuclidean());
  const Curve2D segment(SegmentEuclidean2D(P(20, 20), P(30, 5)));
  Point2D onSegment, onLocus;
  const Point2D mine = locus.nearestPoint(segment, onSegment);
  const Point2D theirs = segment.nearestPoint(locus, onLocus);
  EXPECT_LT(mine.toEuclidean().distance(onLocus.toEuclidean()), 1e-6);
  EXPECT_LT(theirs.toEuclidean().distance(onSegment.toEuclidean()), 1e-6);
}
