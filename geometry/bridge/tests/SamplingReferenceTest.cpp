// The curve sampling against the sampler it replaced, kept here as the
// reference: one sample at a time through toWorking, every comparison with
// the step through the kernel's geodesics or planar segments. Points,
// heights and curves must agree to the bit, for curves one at a time and in
// batches, with failures where the reference fails.
#include "BridgeFixture.h"

#include <ShapeBridge/ShapeBridge.h>

#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/VerticalDatum.h>
#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <ogr_spatialref.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace QRN::ShapeBridge;
using namespace QRN::ShapeKernel;
using QRN::GeoFrame::SpatialReferenceSystem;

namespace {

// The curve the replaced sampler walked: a 3D line, or a 2D curve at a height.
struct ReferenceSource
{
  // Not owned. When set it wins over sourceCurve and sourceHeight in all three methods, so the 2D
  // pair counts only while this is null.
  QRNLine* sourceLine = nullptr;
  Curve2D sourceCurve;
  double sourceHeight = 0.0;

  QRNReal3D evaluateSource(double t) const
  {
    if (sourceLine)
      return sourceLine->evaluateAt(t);
    const Point2D p = sourceCurve.evaluateAt(t);
    return QRNReal3D(p.coord(0), p.coord(1), sourceHeight);
  }

  // The extent that effectiveStep gets. A 3D line gives its own box. A 2D curve's box is folded
  // from its four corners, with no assumption about which corner comes first, and has no thickness
  // in z.
  QRNBox sourceBox() const
  {
    if (sourceLine)
      return sourceLine->getBoundingBox();
    const Box2D box = sourceCurve.getBoundingBox();
    QRNBox result;
    for (int i = 0; i < 4; ++i) {
      const Point2D c = box.corner(i);
      result.min.x = std::min(result.min.x, c.coord(0));
      result.min.y = std::min(result.min.y, c.coord(1));
      result.max.x = std::max(result.max.x, c.coord(0));
      result.max.y = std::max(result.max.y, c.coord(1));
    }
    result.min.z = sourceHeight;
    result.max.z = sourceHeight;
    return result;
  }

  // Parameters at which sampling must stop, so that a polyline's vertices become samples instead
  // of being cut across. Each is the length run so far over the whole length: segments of 30, 40
  // and 30 give 0, 0.3, 0.7 and 1.
  std::vector<double> sourceBreakpoints() const
  {
    if (!sourceLine && sourceCurve.isValid() && sourceCurve.isPolyLine()) {
      const std::vector<Segment2D> segments = sourceCurve.toPolyLine().getSegments();
      const double length = sourceCurve.length();
      std::vector<double> fractions{0.0};
      double run = 0.0;
      // The last segment is left out, and its end is pushed as exactly 1.0, so rounding in the
      // running sum cannot move the curve's end. Writing i + 1 < size also keeps the unsigned
      // count from wrapping when there are no segments.
      for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        run += segments[i].length();
        fractions.push_back(run / length);
      }
      fractions.push_back(1.0);
      return fractions;
    }
    return {0.0, 1.0};
  }
};

// The replaced sampler, as it stood.
struct ReferenceSampler
{
  // Keeps references to both arguments, so the bridge and the source must outlive the sampler.
  ReferenceSampler(const ShapeBridge& b, const ReferenceSource& s) : bridge(b), source(s) {}

  const ShapeBridge& bridge;
  const ReferenceSource& source;
  // Zero until run() sets it. No deviation is below zero, so refine() called earlier would split
  // down to its depth limit.
  double step = 0.0;
  // Lowest and highest working height over every sample taken, including midpoints that refine()
  // measures and then drops. The range can therefore be wider than that of the points kept.
  double low = 0.0;
  double high = 0.0;
  // Filled together by keep(): entry i of both has the same x and y, and points adds the height.
  std::vector<Point2D> kept;
  std::vector<QRNReal3D> points;

  Point2D sample(double t, double& h)
  {
    const Point2D p = bridge.toWorking(source.evaluateSource(t), h);
    low = std::min(low, h);
    high = std::max(high, h);
    return p;
  }

  void keep(const Point2D& p, double h)
  {
    kept.push_back(p);
    points.push_back(QRNReal3D(p.coord(0), p.coord(1), h));
  }

  // How far the curve strays from the chord p0-p1 at its midpoint sample m. With p0 (0,0), p1
  // (10,0) and m (5,3) it is 3. A chord no longer than the step is not used as a segment; the
  // distance to the farther end stands in, so a closed curve whose ends coincide is still split.
  // The negated comparison sends a NaN length the same way, and so does a kernel exception.
  double deviation(const Point2D& p0, const Point2D& p1, const Point2D& m) const
  {
    const auto far = [&] { return std::max(p1.distance(m), p0.distance(m)); };
    if (!(p0.distance(p1) > step))
      return far();
    try {
      double t = 0.0;
      return m.distance(makeSegment(p0, p1).nearestPoint(m, t));
    } catch (...) {
      return far();
    }
  }

  // Adds the points after p0 up to and including p1; p0 must already be kept, and p1 is always the
  // last one added. The depth is decremented before the test, so a call with 20 allows 19 levels
  // of halving, at most 524288 pieces for one span.
  void refine(double t0, double t1, const Point2D& p0, const Point2D& p1, double h1, int depth)
  {
    if (--depth == 0) {
      keep(p1, h1);
      return;
    }
    const double tm = (t0 + t1) * 0.5;
    double hm = 0.0;
    const Point2D m = sample(tm, hm);
    // Strictly less: a deviation equal to the step still splits, and so does a NaN, until the
    // depth runs out.
    if (deviation(p0, p1, m) < step) {
      keep(p1, h1);
      return;
    }
    // The first half must be finished before the second, because points are appended in the order
    // they are reached and that order is the order along the curve.
    refine(t0, tm, p0, m, hm, depth);
    refine(tm, t1, m, p1, h1, depth);
  }

  // Meant for one call per sampler, since kept and points are appended to and never cleared. It
  // fills points, low and high as well as returning the curve.
  Curve2D run()
  {
    step = bridge.effectiveStep(source.sourceBox());
    const std::vector<double> params = source.sourceBreakpoints();
    double h0 = 0.0;
    // The first point bypasses sample(), because low and high still hold 0. Heights between 2 and
    // 3 would otherwise report a low of 0.
    Point2D p0 = bridge.toWorking(source.evaluateSource(params[0]), h0);
    low = high = h0;
    keep(p0, h0);
    for (std::size_t u = 1; u < params.size(); ++u) {
      double h1 = 0.0;
      const Point2D p1 = sample(params[u], h1);
      refine(params[u - 1], params[u], p0, p1, h1, 20);
      p0 = p1;
    }
    // Two points become a plain segment, more become a polyline. expectSameCurve compares this
    // kind too, so the choice is part of the reference.
    return kept.size() == 2 ? Curve2D(makeSegment(kept[0], kept[1])) : Curve2D(makePolyLine(kept));
  }
};

// Equality alone would take 0.0 and -0.0 for the same, hence the sign bit. Two NaNs of the same
// sign count as equal, whatever their payload.
bool sameBits(double a, double b)
{
  return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

void expectSamePoints(const std::vector<QRNReal3D>& got, const std::vector<QRNReal3D>& want)
{
  // Guards the indexing below. A fatal failure leaves only this helper, and the calling test goes
  // on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(sameBits(got[i].x, want[i].x)) << "point " << i << " x " << got[i].x << " " << want[i].x;
    EXPECT_TRUE(sameBits(got[i].y, want[i].y)) << "point " << i << " y " << got[i].y << " " << want[i].y;
    EXPECT_TRUE(sameBits(got[i].z, want[i].z)) << "point " << i << " z " << got[i].z << " " << want[i].z;
  }
}

// The curve's vertices: the segments' starts, then the last end.
std::vector<QRNReal2D> verticesOf(const Curve2D& curve)
{
  // Shared vertices are listed once, so n segments give n + 1 vertices. The curve must have at
  // least one segment, as the last end is read from back().
  std::vector<Segment2D> segments;
  if (curve.isSegment())
    segments.push_back(curve.toSegment());
  else
    segments = curve.toPolyLine().getSegments();
  std::vector<QRNReal2D> vertices;
  for (const Segment2D& s : segments)
    vertices.push_back(s.startPoint().coord());
  vertices.push_back(segments.back().endPoint().coord());
  return vertices;
}

void expectSameCurve(const Curve2D& got, const Curve2D& want)
{
  ASSERT_EQ(got.isSegment(), want.isSegment());
  const std::vector<QRNReal2D> a = verticesOf(got);
  const std::vector<QRNReal2D> b = verticesOf(want);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(sameBits(a[i].x, b[i].x) && sameBits(a[i].y, b[i].y)) << "vertex " << i;
  }
}

// A degree-1 B-spline through the points, as the layer library builds 3D lines.
std::shared_ptr<QRNNUBSCurve> lineThrough(const std::vector<QRNReal3D>& points)
{
  // Static because each line is given its address and is used long after this function has
  // returned.
  static QRNSkinParameters record;
  const std::vector<double> parameters = QRNNUBSCurve::chooseParametersForInterpolation(points, 0.5);
  // Repeating 0 and 1 at the ends clamps the curve to its first and last point. Parameters 0, 0.4,
  // 1 become knots 0, 0, 0.4, 1, 1: the five that three points at degree 1 need.
  std::vector<double> knots{0.0};
  knots.insert(knots.end(), parameters.begin(), parameters.end());
  knots.push_back(1.0);
  auto line = std::make_shared<QRNNUBSCurve>(&record, knots, points, QRNGeometricalObject::NUBS_CURVE);
  EXPECT_TRUE(line->init(true));
  return line;
}

Point2D at(bool geographic, double x, double y)
{
  return geographic ? Point2D(PointEllipsoidic2D(x, y)) : Point2D(PointEuclidean2D(x, y));
}

// Seeded curves about a centre, of sizes from centimetres to kilometres
// (scale: metres per local unit): polylines, arcs and 3D lines.
struct Curves
{
  std::vector<Curve2D> curves;
  std::vector<std::shared_ptr<QRNNUBSCurve>> lines;
};

// The fixed seed repeats the same curves on each run, and adding or reordering a draw changes all
// that follow. A span draw of 0 gives 10^1 = 10 metres, which at a scale of 111000 is about 9.0e-5
// degrees. The 60 rounds make 60 polylines, 60 lines and 15 arcs.
Curves curvesAbout(double cx, double cy, double scale, bool geographic, unsigned seed)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> count(2, 6);
  Curves made;
  for (int i = 0; i < 60; ++i) {
    // Spans from 0.05 to 2000 metres, as a power of ten.
    const double span = std::pow(10.0, -1.3 + 4.6 * (unit(random) + 1.0) / 2.0) / scale;
    const int n = count(random);
    std::vector<Point2D> vertices;
    std::vector<QRNReal3D> points;
    double x = cx + unit(random) * 50.0 / scale;
    double y = cy + unit(random) * 50.0 / scale;
    // A random walk: each step is at most one span along each axis. The polyline and the 3D line
    // share x and y, and the line's heights lie between 0 and 2.
    for (int k = 0; k < n; ++k) {
      vertices.push_back(at(geographic, x, y));
      points.push_back(QRNReal3D(x, y, 1.0 + unit(random)));
      x += unit(random) * span;
      y += unit(random) * span;
    }
    made.curves.push_back(Curve2D(makePolyLine(vertices)));
    made.lines.push_back(lineThrough(points));
    if (i % 4 == 0) {
      // Three points on a circle of radius span about the centre, at 0, 0.7 and 1.9 radians, so
      // they never fall on one line.
      const Point2D a = at(geographic, cx + span, cy);
      const Point2D b = at(geographic, cx + span * std::cos(0.7), cy + span * std::sin(0.7));
      const Point2D c = at(geographic, cx + span * std::cos(1.9), cy + span * std::sin(1.9));
      made.curves.push_back(Curve2D(makeArc(a, b, c)));
    }
  }
  return made;
}

struct Case
{
  const char* name;
  ShapeBridge bridge;
  Curves curves;
};

// Every curve through the converter one at a time and in one batch, against
// the reference.
void expectAsReference(const Case& c, double height)
{
  SCOPED_TRACE(c.name);
  // Both vectors grow by one entry per curve, in the same order, so that batch result i can be
  // held against want[i].
  std::vector<CurveRequest> requests;
  std::vector<std::vector<QRNReal3D>> want;
  for (const Curve2D& curve : c.curves.curves) {
    ReferenceSource source;
    source.sourceCurve = curve;
    source.sourceHeight = height;
    ReferenceSampler reference{c.bridge, source};
    reference.run();
    expectSamePoints(c.bridge.getCurvePoints(curve, height), reference.points);
    // getCurve reads the curve at height 0.
    ReferenceSource flat;
    flat.sourceCurve = curve;
    ReferenceSampler atZero{c.bridge, flat};
    expectSameCurve(c.bridge.getCurve(curve), atZero.run());
    want.push_back(reference.points);
    CurveRequest request;
    request.curve = curve;
    request.height = height;
    requests.push_back(request);
  }
  for (const auto& line : c.curves.lines) {
    // A 3D line carries its own heights, so the height argument plays no part here.
    ReferenceSource source;
    source.sourceLine = line.get();
    ReferenceSampler reference{c.bridge, source};
    const Curve2D wantCurve = reference.run();
    double low = 0.0;
    double high = 0.0;
    expectSameCurve(c.bridge.getCurveObstacle(line.get(), low, high), wantCurve);
    EXPECT_TRUE(sameBits(low, reference.low) && sameBits(high, reference.high));
    expectSamePoints(c.bridge.getCurvePoints(line.get()), reference.points);
    want.push_back(reference.points);
    CurveRequest request;
    request.line = line.get();
    requests.push_back(request);
  }
  const std::vector<CurvePoints> batch = c.bridge.getCurvePoints(requests);
  ASSERT_EQ(batch.size(), want.size());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    EXPECT_FALSE(batch[i].failure) << "curve " << i;
    expectSamePoints(batch[i].points, want[i]);
  }
}

// UTM 32N with mean-sea-level heights, as the layer library reads a file.
SpatialReferenceSystem utm32Msl()
{
  OGRSpatialReference utm;
  utm.importFromEPSG(32632);
  // Puts easting before northing whatever axis order the authority defines, matching the x and y
  // of the curves.
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return SpatialReferenceSystem(&utm, QRN::GeoFrame::VerticalDatum::FromAIXM("MSL"));
}

}  // namespace

TEST(BridgeSamplingReference, PointsHeightsAndCurvesAsTheSamplerItReplaced)
{
  BridgeTest::initTables();
  const double e = BridgeTest::kE;
  const double n = BridgeTest::kN;
  const SpatialReferenceSystem utm33 = SpatialReferenceSystem::FromEPSG(32633);
  const Line2D eastward(LineEuclidean2D(PointEuclidean2D(e, n), 30.0));
  const Line2D northward(LineEllipsoidic2D(PointEllipsoidic2D(9.0, 45.1), 0.0));
  const Case cases[] = {
      // Projected into geographic: geodesic measures, settled by bounds.
      {"UTM into geographic", ShapeBridge(BridgeTest::geographic(), BridgeTest::utm32(), 0.01),
       curvesAbout(e, n, 1.0, false, 1)},
      {"UTM with sea-level heights into geographic", ShapeBridge(BridgeTest::geographic(), utm32Msl(), 0.01),
       curvesAbout(e, n, 1.0, false, 2)},
      {"UTM into geographic, coarse step", ShapeBridge(BridgeTest::geographic(), BridgeTest::utm32(), 0.7),
       curvesAbout(e, n, 1.0, false, 3)},
      {"UTM into geographic, derived step", ShapeBridge(BridgeTest::geographic(), BridgeTest::utm32(), 0.0),
       curvesAbout(e, n, 1.0, false, 4)},
      // Geographic into projected: planar measures.
      {"geographic into UTM", ShapeBridge(BridgeTest::utm32(), BridgeTest::geographic(), 0.01),
       curvesAbout(9.0, 45.1, 111000.0, true, 5)},
      {"UTM 32 into UTM 33", ShapeBridge(utm33, BridgeTest::utm32(), 0.001), curvesAbout(e, n, 1.0, false, 6)},
      // Local frames.
      {"frame into UTM", ShapeBridge(BridgeTest::utm32(), eastward, 3.0, 0.01), curvesAbout(0.0, 0.0, 1.0, false, 7)},
      {"frame into geographic", ShapeBridge(BridgeTest::geographic(), northward, 0.0, 0.01),
       curvesAbout(0.0, 0.0, 1.0, false, 8)},
  };
  // A height other than 0 tells the points read at the given height from getCurve's, which are
  // read at 0.
  for (const Case& c : cases)
    expectAsReference(c, 2.5);
}

// A batch holding curves that cannot be converted: each gets what it throws
// alone (a null line its refusal, a curve off the projection GeoFrame's
// failure), the others their points.
TEST(BridgeSamplingReference, BatchFailuresAreThoseOfEachCurveAlone)
{
  const ShapeBridge bridge(BridgeTest::geographic(), BridgeTest::utm32(), 0.01);
  const double e = BridgeTest::kE;
  const double n = BridgeTest::kN;
  const Curve2D good(makePolyLine({at(false, e, n), at(false, e + 30, n + 40), at(false, e + 60, n + 10)}));
  // An easting of 50,000 km lies far outside what the projection can invert.
  const Curve2D off(makeSegment(at(false, 5e7, n), at(false, 5e7 + 10, n)));
  // Request 2 is left as constructed, with neither a line nor a curve, and is expected to be
  // refused as a null line.
  std::vector<CurveRequest> requests(4);
  requests[0].curve = good;
  requests[1].curve = off;
  requests[3].curve = good;
  requests[3].height = 7.0;
  const std::vector<CurvePoints> batch = bridge.getCurvePoints(requests);
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_FALSE(batch[0].failure);
  expectSamePoints(batch[0].points, bridge.getCurvePoints(good, 0.0));
  // The last good curve comes after two failures, which shows that results keep the position of
  // their request.
  expectSamePoints(batch[3].points, bridge.getCurvePoints(good, 7.0));
  ASSERT_TRUE(batch[1].failure);
  EXPECT_TRUE(batch[1].points.empty());
  // Stays 0 unless the single call throws, so the check after it proves that there is a code to
  // compare with.
  int alone = 0;
  try {
    bridge.getCurvePoints(off, 0.0);
  } catch (const QRN::EXCEPTION::GeoFrameException& x) {
    alone = x.getCode();
  }
  ASSERT_NE(alone, 0);
  try {
    std::rethrow_exception(batch[1].failure);
  } catch (const QRN::EXCEPTION::GeoFrameException& x) {
    EXPECT_EQ(x.getCode(), alone);
  }
  ASSERT_TRUE(batch[2].failure);
  EXPECT_EQ(BridgeTest::messageOf([&] { std::rethrow_exception(batch[2].failure); }), L"The line to convert is NULL");
}
