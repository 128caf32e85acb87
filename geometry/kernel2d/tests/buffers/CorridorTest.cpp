// The corridors: the hall way against Boost.Geometry's flat-ended buffers with
// round joins, its checks, and the one-sided offset of open and closed chains.
#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/HallWay.h>
#include <ShapeKernel/Settings.h>

#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace BufferTestSupport;
namespace D = QRN::ShapeKernel::details;
namespace X = QRN::EXCEPTION;

namespace {

std::vector<Curve2D> path(const std::vector<XY>& p)
{
  std::vector<Curve2D> out;
  for (std::size_t i = 0; i + 1 < p.size(); ++i)
    out.push_back(seg(p[i].first, p[i].second, p[i + 1].first, p[i + 1].second));
  return out;
}

std::wstring messageOf(const std::vector<Curve2D>& curves, double w)
{
  try {
    makeHallWay(curves, w);
    return L"(accepted)";
  } catch (const X::DegenerateGeometry& e) {
    return e.getMessageW();
  }
}

}  // namespace

TEST(HallWay, Bands)
{
  // One segment: the 2w-wide rectangle, its boundary in six pieces.
  const D::HallWayElement e = D::buildHallWayElement(seg(0, 0, 4, 0), 0.5);
  ASSERT_TRUE(e.shape.isValid());
  EXPECT_NEAR(loopArea(e.shape.getBoundary()), 4.0, 1e-12);
  EXPECT_TRUE(e.startPlus.equals(pt(0, -0.5)));
  EXPECT_TRUE(e.endMinus.equals(pt(4, 0.5)));
  const std::vector<Curve2D> boundary =
    D::hallWayBoundary(e, Curve2D(seg(0, 0, 4, 0)).parallel(-0.5), Curve2D(seg(0, 0, 4, 0)).parallel(0.5));
  ASSERT_EQ(boundary.size(), 6u);
  EXPECT_TRUE(boundary[1].endPoint().equals(pt(4, 0)));
  EXPECT_TRUE(boundary[4].endPoint().equals(pt(0, 0)));

  // Sectors on the outer side of a joint only: the right side of a left turn, the
  // left side of a right turn; none straight on, apart or after the empty element.
  const D::HallWayElement east = D::buildHallWayElement(seg(0, 0, 4, 0), 0.5);
  struct Row
  {
    std::string name;
    D::HallWayElement previous;
    Curve2D next;
    std::size_t sectors;
    XY inside;  // a point of the first sector
  };
  const std::vector<Row> rows = {
    {"left turn", east, seg(4, 0, 4, 3), 1, {4.3, -0.3}},
    {"right turn", east, seg(4, 0, 4, -3), 1, {4.3, 0.3}},
    {"straight on", east, seg(4, 0, 8, 0), 0, {0, 0}},
    {"apart", east, seg(5, 0, 5, 3), 0, {0, 0}},
    {"first curve", D::HallWayElement(), seg(4, 0, 4, 3), 0, {0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<Shape2D> s = D::jointSectors(r.previous, D::buildHallWayElement(r.next, 0.5));
    ASSERT_EQ(s.size(), r.sectors);
    if (!s.empty()) {
      EXPECT_TRUE(s[0].contains(pt(r.inside.first, r.inside.second)));
      EXPECT_NEAR(loopArea(s[0].getBoundary()), M_PI * 0.25 / 4, 1e-4);
    }
  }
  EXPECT_FALSE(D::makeSector(pt(0, 0), pt(1, 0), pt(1, 0)).isValid());
}

// The band of a segment, made from its corners, against the band made from its
// six curves as the corridor makes any band: the same sides in the same order,
// or no shape from either; the parallels' ends as their handles give them.
TEST(HallWay, SegmentBandAsFromItsCurves)
{
  const auto sidesOf = [](const Curve2D& c, double w, std::string& text) {
    const Curve2D minus = c.parallel(-w), plus = c.parallel(w);
    D::HallWayElement e;
    e.curve = c;
    e.startMinus = minus.startPoint();
    e.endMinus = minus.endPoint();
    e.startPlus = plus.startPoint();
    e.endPlus = plus.endPoint();
    try {
      return Shape2D(D::hallWayBoundary(e, minus, plus), true, false).getBoundary();
    } catch (const X::Exception& x) {
      text = x.what();
      return std::vector<Curve2D>();
    }
  };
  const double t = QRN::ShapeKernel::tolerance;
  struct Row
  {
    std::string name;
    Curve2D curve;
    double w;
  };
  const std::vector<Row> rows = {
    {"along x", seg(0, 0, 4, 0), 0.5},
    {"backwards, steep", seg(3, 7, 2.5, -1), 2.0},
    {"far out", seg(1e6, -2e6, 1e6 + 3, -2e6 + 1), 0.25},
    {"at the minimal half-width", seg(0.3, 0.1, 1.7, 2.9), t},
    {"a little wider", seg(-1, 2, 4, -3), 3 * t},
    {"shorter than the width", seg(0, 0, 1e-4, 1e-4), 1.0},
    {"about the tolerance long", seg(0, 0, 3 * t, 0), 0.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string refused;
    const std::vector<Curve2D> expected = sidesOf(r.curve, r.w, refused);
    const D::HallWayElement element = D::buildHallWayElement(r.curve, r.w);
    // The parallels' ends, each in its own field.
    const Curve2D minus = r.curve.parallel(-r.w), plus = r.curve.parallel(r.w);
    const std::vector<std::pair<Point2D, Point2D>> ends = {{element.startMinus, minus.startPoint()},
                                                           {element.startPlus, plus.startPoint()},
                                                           {element.endMinus, minus.endPoint()},
                                                           {element.endPlus, plus.endPoint()}};
    for (const auto& [got, want] : ends)
      for (const int k : {0, 1})
        EXPECT_EQ(got.coord(k), want.coord(k));
    const Shape2D& band = element.shape;
    if (expected.empty())
      continue;  // the fallbacks decide, as for any band
    ASSERT_TRUE(band.isValid()) << refused;
    const std::vector<Curve2D> sides = band.getBoundary();
    ASSERT_EQ(sides.size(), expected.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(sides[i].isSegment());
      for (const int k : {0, 1}) {
        EXPECT_EQ(sides[i].startPoint().coord(k), expected[i].startPoint().coord(k));
        EXPECT_EQ(sides[i].endPoint().coord(k), expected[i].endPoint().coord(k));
      }
    }
  }
}

TEST(HallWay, AgainstBoostGeometry)
{
  const std::vector<XY> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  BgMulti ring;
  bg::difference(bgBuffer(bgPolygon(square(0, 0, 1)), 0.25, false), bgBuffer(bgPolygon(square(0, 0, 1)), -0.25, false),
                 ring);
  BgMultiLine twoLines;
  twoLines.push_back(bgLine({{0, 0}, {4, 0}}));
  twoLines.push_back(bgLine({{0, 3}, {4, 3}}));
  struct Row
  {
    std::string name;
    std::vector<Curve2D> chain;
    double w;
    BgMulti expected;
    std::size_t components;
  };
  std::vector<Curve2D> polylineThenSegment = {Curve2D(makePolyLine({pt(0, 0), pt(3, 0), pt(3, 3), pt(6, 4)})),
                                              seg(6, 4, 8, 2)};
  // Nearly straight, with three steps of 1e-4 to 7e-4 in the middle: the
  // parallels of the long steps cross within 1e-3 of each other, and the thin
  // sectors' arcs run along them within a tenth of the tolerance.
  const std::vector<XY> shortSteps = {{0x1.39041ee3e6408p+3, 0x1.4ab3335d76a4ep+3},
                                      {0x1.68c17c54b421ep+3, 0x1.6efc534aa10cdp+3},
                                      {0x1.68c27835f793fp+3, 0x1.6efd0fa332375p+3},
                                      {0x1.68c6be86b74e8p+3, 0x1.6f00977371d8ap+3},
                                      {0x1.68c9619c2dcb6p+3, 0x1.6f029ec8cd69ap+3},
                                      {0x1.83d703177e071p+3, 0x1.834c0a4f1bc72p+3}};
  const double shortStepsWidth = 0x1.16ceeba3c90b2p+1;
  const std::vector<Row> rows = {
    {"one segment", {seg(0, 0, 4, 0)}, 0.5, bgBuffer(bgLine({{0, 0}, {4, 0}}), 0.5, true), 1},
    {"a corner", path({{0, 0}, {4, 0}, {4, 3}}), 0.5, bgBuffer(bgLine({{0, 0}, {4, 0}, {4, 3}}), 0.5, true), 1},
    {"two curves apart", {seg(0, 0, 4, 0), seg(0, 3, 4, 3)}, 0.5, bgBuffer(twoLines, 0.5, true), 2},
    {"a polyline and a segment", polylineThenSegment, 0.4,
     bgBuffer(bgLine({{0, 0}, {3, 0}, {3, 3}, {6, 4}, {8, 2}}), 0.4, true), 1},
    // Every corner of a closed chain is rounded, the closing one too.
    {"closed square", path(unit), 0.25, ring, 1},
    {"steps a ten-thousandth long between long ones", path(shortSteps), shortStepsWidth,
     bgBuffer(bgLine(shortSteps), shortStepsWidth, true), 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CompatibleShape2D corridor = makeHallWay(r.chain, r.w);
    EXPECT_EQ(corridor.getComponents().size(), r.components);
    const double expected = bg::area(r.expected);
    EXPECT_NEAR(area(corridor), expected, 1e-3 * expected);
    EXPECT_LT(symmetricDifference(bgShape(corridor), r.expected), 1e-3 * expected);
  }
}

TEST(HallWay, BandsAFewTolerancesWide)
{
  // Where two bands a tolerance or two wide meet, the end of one's parallel
  // lies on the other's within the tolerance of its end without equalling it,
  // and the list has arcs (sectors, or curves of the chain).
  struct Row
  {
    std::string name;
    std::vector<Curve2D> chain;
    double w;
    std::size_t components;
  };
  const std::vector<Row> rows = {
    // Three segments, the middle joint turning right, the other one a sector.
    {"one and a half tolerances",
     path({{0x1.41c234606beacp+0, 0x1.169760c33c2bp+2},
           {-0x1.0e7f8afb5721p-3, 0x1.b257fb24fcd01p+1},
           {-0x1.250a0a8de4956p-1, 0x1.b7caf7ff99b6fp+1},
           {-0x1.ea3bef1ea7344p-2, 0x1.7e717c6a2e55cp+1}}),
     1.5 * tolerance, 1},
    {"three tolerances, a step of a thousandth",
     path({{-0x1.c3fc32b87936cp+1, -0x1.0acbaf4e71ee4p+2},
           {-0x1.150d86486cf8bp+2, -0x1.f984ac038437ap+1},
           {-0x1.1518506e75d67p+2, -0x1.f98f5f9db880dp+1},
           {-0x1.e81a9034c1122p+2, -0x1.16a06e2ad97fep+2}}),
     3.0 * tolerance, 1},
    // A polyline turning back, then an arc on from its end: two components,
    // as GEOS unites the same bands and sectors.
    {"the tolerance, a polyline and an arc",
     {Curve2D(makePolyLine({pt(0x1.4d6e19909d61p-2, 0x1.da15c81770638p-1), pt(0x1.81f981aeb0838p-4, 0x1.66878a5d948fp-5),
                            pt(0x1.5561a2dd0faa4p+0, -0x1.111db8d3ef0e5p-1)})),
      Curve2D(makeArc(pt(0x1.da64601c633bep+0, 0x1.2a0e080c8ee67p-1), pt(0x1.5561a2dd0faa6p+0, -0x1.111db8d3ef0e5p-1),
                      pt(0x1.52c6daac0ed3p+1, 0x1.85cf64cc8dc39p+0), false))},
     tolerance, 2},
    // Two bands just over the tolerance wide turning back on each other: each
    // band's half caps lie a tolerance apart along one line, the other band's
    // parallel starts beside the line past the cap's end.
    {"a tolerance and a tenth, turning back",
     path({{0x1.aa29ad1c6aeccp+1, -0x1.d4e6c28116ce3p+1},
           {0x1.2a6cc84f48d1dp+2, -0x1.591ba52cfff13p+2},
           {0x1.1556fb9bc1bf4p+2, -0x1.8affa921c2b1bp+1}}),
     1.1 * tolerance, 1},
    {"a tolerance and a tenth, three segments",
     path({{0x1.0855d079eec0cp+2, -0x1.b5cb1043d3c3p+0},
           {0x1.5355d45ed7e3ap+2, -0x1.7e8d9dca96b69p-1},
           {0x1.68db2e38fd591p+2, 0x1.3b47a8216f76p-5},
           {0x1.88c0c95c41f79p+2, -0x1.ae85d83fa6a03p-1}}),
     1.1 * tolerance, 1},
    // A turn of about a right angle: each band's inner corner lies within the
    // tolerance of the other's outer side and cuts it a short side before the
    // sector, whose line passes the bands' crossing past its end.
    {"a tolerance and a tenth, a right angle",
     path({{0x1.76e4e6e286ab6p+0, -0x1.5dd54ce640d79p-1},
           {0x1.f439d8cb1154ap+0, -0x1.19f43d7bcf14ep+0},
           {-0x1.a1471fa0117p-4, -0x1.784244550bfc6p+1}}),
     1.1 * tolerance, 1},
    {"a tolerance and a tenth, a short step before the turn",
     path({{-0x1.d0b6670a9eef9p+1, 0x1.e59edaf770177p-1},
           {-0x1.d0b9fb0b42c95p+1, 0x1.e57b931bf7e43p-1},
           {-0x1.ca8b74bdbb0f3p+0, 0x1.d62d2a67bcc38p-2}}),
     1.1 * tolerance, 1},
    // A step a dozen tolerances long turning back beside the first band: the
    // sector at its end crosses that band's side just inside its sweep, where
    // the line of the side passes half a tolerance from the sector's centre.
    {"a tolerance and a tenth, a short step turning back",
     path({{0x1.0c97b7b17e01ep+2, 0x1.fc2adec62fcd5p+0},
           {0x1.65be84890ca4fp+2, 0x1.48d30e604f859p+1},
           {0x1.65be5aae2976p+2, 0x1.48d2dc261eed6p+1},
           {0x1.65c9288d47f0cp+2, 0x1.48e8b2874003ap+1}}),
     1.1 * tolerance, 1},
    {"just above the tolerance, turning back",
     path({{-0x1.1c2bd76ff9408p+2, -0x1.f0c4481341fap+0},
           {-0x1.5d669af480166p+2, -0x1.32a1be95e2edp-2},
           {-0x1.64c191d69c8dep+2, -0x1.8a82330180266p+1}}),
     1.000001 * tolerance, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double length = 0.0;
    // The chain as one line, its arcs finely sampled.
    std::vector<XY> line;
    for (const Curve2D& c : r.chain) {
      length += c.length();
      std::vector<Point2D> p;
      if (c.isPolyLine()) {
        p = c.toPolyLine().getPoints();
      } else {
        const int n = c.isArc() ? 2000 : 1;
        for (int k = 0; k <= n; ++k)
          p.push_back(c.evaluateAt(static_cast<double>(k) / n));
      }
      for (std::size_t k = line.empty() ? 0 : 1; k < p.size(); ++k)
        line.emplace_back(p[k].coord(0), p[k].coord(1));
    }
    const CompatibleShape2D corridor = makeHallWay(r.chain, r.w);
    EXPECT_EQ(corridor.getComponents().size(), r.components);
    // Within the tolerance of the buffer's outline, about twice the chain long.
    const BgMulti expected = bgBuffer(bgLine(line), r.w, true);
    EXPECT_LT(symmetricDifference(bgShape(corridor), expected), 2.0 * length * tolerance);
  }
}

TEST(HallWay, HalfWidthChecks)
{
  const std::vector<Curve2D> chain = {seg(0, 0, 4, 0)};
  const std::wstring zero = L"Error in makeHallWay: semi_width must not be zero";
  const std::wstring negative = L"Error in makeHallWay: semi_width must not be negative";
  struct Row
  {
    double w;
    std::wstring outcome;
  };
  const std::vector<Row> rows = {
    {tolerance, L"(accepted)"}, {0.99 * tolerance, zero}, {0.0, zero}, {-0.5 * tolerance, zero},
    {-tolerance, negative},     {-1.0, negative},
  };
  for (const Row& r : rows)
    EXPECT_EQ(messageOf(chain, r.w), r.outcome) << r.w;
  // At the smallest half-width accepted the band is built (its half caps are at
  // the tolerance and the six-piece outline was refused: an empty corridor came
  // back). A corridor is never empty: where the union of bands cannot be made,
  // the caller hears of it.
  // Along a slanting segment the half caps come out just under the tolerance and
  // are no segments at all.
  const std::vector<std::vector<Curve2D>> chains = {chain, {seg(3.36076, 1.02763, 6.04029, -0.763452)},
                                                    path({{0, 0}, {4, 0}, {4, 3}}),
                                                    {Curve2D(makePolyLine({pt(0, 0), pt(3, 0), pt(3, 3)}))}};
  for (const std::vector<Curve2D>& c : chains) {
    double length = 0.0;
    for (const Curve2D& curve : c)
      length += curve.length();
    try {
      const CompatibleShape2D corridor = makeHallWay(c, tolerance);
      EXPECT_NEAR(area(corridor), 2 * tolerance * length, 1e-3 * 2 * tolerance * length) << c.size();
    } catch (const X::GeometricException& e) {
      EXPECT_GT(c.size() + (c.front().isPolyLine() ? 1 : 0), 1u) << "a single band: " << e.what();
    }
  }
  EXPECT_EQ(messageOf({}, 1.0), L"Geometric object is degenerate");
  EXPECT_THROW(makeHallWay(chain, std::numeric_limits<double>::quiet_NaN()), X::InvalidGeometry);
  EXPECT_THROW(makeHallWay(chain, std::numeric_limits<double>::infinity()), X::InvalidGeometry);
}

TEST(OffsetLine, OpenAndClosedChains)
{
  // Turning left, the right offsets get an arc of radius d about the corner.
  const std::vector<Curve2D> left = bufferizeCurves(path({{0, 0}, {4, 0}, {4, 3}}), 0.5);
  ASSERT_EQ(left.size(), 3u);
  ASSERT_TRUE(left[1].isArc());
  EXPECT_TRUE(left[1].toArc().centerPoint().equals(pt(4, 0)));
  EXPECT_NEAR(left[1].toArc().radius(), 0.5, 1e-12);
  EXPECT_TRUE(left.front().startPoint().equals(pt(0, -0.5)));
  EXPECT_TRUE(left.back().endPoint().equals(pt(4.5, 3)));
  // Turning right, the offsets are cut at their crossing.
  const std::vector<Curve2D> right = bufferizeCurves(path({{0, 0}, {4, 0}, {4, -3}}), 0.5);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_TRUE(right[0].endPoint().equals(pt(3.5, -0.5)));
  EXPECT_TRUE(right[1].startPoint().equals(pt(3.5, -0.5)));
  EXPECT_TRUE(right[1].endPoint().equals(pt(3.5, -3)));
  // A closed chain: one closed loop, here the square shrunk by the distance.
  const std::vector<Curve2D> closed = bufferizeCurves(path({{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}}), 0.5);
  ASSERT_FALSE(closed.empty());
  EXPECT_TRUE(closed.front().startPoint().equals(closed.back().endPoint()));
  EXPECT_NEAR(loopArea(closed), 2.0 * 1.0, 1e-9);
  const std::vector<Curve2D> grown = bufferizeCurves(path({{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}}), -0.5);
  EXPECT_NEAR(loopArea(grown), 6 + 0.5 * 10 + M_PI * 0.25, 1e-3);

  EXPECT_TRUE(bufferizeCurves({}, 1.0).empty());
  EXPECT_THROW(bufferizeCurves(path({{0, 0}, {1, 0}}), std::numeric_limits<double>::quiet_NaN()), X::InvalidGeometry);
}
