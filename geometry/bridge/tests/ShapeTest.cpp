// Footprints, obstacles and boundary rings of kit surfaces and kernel shapes,
// in a working system equal to the local one; footprints checked by shapely.
#include "BridgeFixture.h"

#include <ShapeBridge/ShapeBridge.h>

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Shape2D.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

using namespace QRN::ShapeBridge;
using BridgeTest::kE;
using BridgeTest::kN;
using namespace QRN::ShapeKernel;

namespace {


// A flat 100 by 50 rectangle, counterclockwise from (kE, kN). The polygon gets the record's
// address, so the caller's record must outlive it.
std::unique_ptr<QRNPolygon> rectangle(QRNSkinParameters& record, double z)
{
  auto polygon = std::make_unique<QRNPolygon>(
      &record, std::vector<QRNReal3D>{{kE, kN, z}, {kE + 100, kN, z}, {kE + 100, kN + 50, z}, {kE, kN + 50, z}});
  EXPECT_TRUE(polygon->init(true));
  return polygon;
}

// The WKT polygon of a ring of points (closed here).
std::string ringWkt(const std::vector<std::vector<double>>& rings)
{
  // Each ring is a flat list x0, y0, x1, y1 and so on, left open; its first point is written again
  // to close it, so it must hold at least one. The first ring is the outer one, the rest are
  // holes. Fifteen digits leave eight decimals on a northing of 5000000, well below the 1e-6 that
  // shapely compares with.
  std::ostringstream out;
  out.precision(15);
  out << "POLYGON(";
  for (std::size_t r = 0; r < rings.size(); ++r) {
    out << (r ? ",(" : "(");
    const std::vector<double>& ring = rings[r];
    for (std::size_t i = 0; i + 1 < ring.size(); i += 2)
      out << ring[i] << ' ' << ring[i + 1] << ", ";
    out << ring[0] << ' ' << ring[1] << ')';
  }
  out << ')';
  return out.str();
}

// Takes only the start of each piece, since its end is the start of the next. The rings come out
// open, as ringWkt expects them.
std::vector<std::vector<double>> shapeRings(const IShape2D& shape)
{
  std::vector<std::vector<double>> rings;
  for (const std::vector<Curve2D>& loop : shape.getBoundaryLoops()) {
    rings.emplace_back();
    for (const Curve2D& curve : loop) {
      for (const Segment2D& piece : curve.segmentize(1e-6)) {
        const Point2D p = Curve2D(piece).startPoint();
        rings.back().push_back(p[0]);
        rings.back().push_back(p[1]);
      }
    }
  }
  return rings;
}

// shapely: the footprint equals the expected polygon within the tolerance.
bool shapelyEquals(const std::string& footprint, const std::string& expected)
{
  // simplify(0) drops points lying along a straight edge, and normalize settles the starting point
  // and direction. Without them equals_exact, which compares vertex by vertex, would reject the
  // same outline split or started differently. Each polygon takes one input line.
  static const char* kScript =
      "import sys\n"
      "from shapely import wkt\n"
      "a, b = [wkt.loads(l) for l in sys.stdin.read().splitlines()]\n"
      "print('yes' if a.simplify(0).normalize().equals_exact(b.normalize(), 1e-6) else 'no')\n";
  const TestSupport::ToolResult result =
      TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, footprint + "\n" + expected + "\n");
  EXPECT_EQ(result.status, 0);
  return result.out.find("yes") != std::string::npos;
}

Point2D at(double x, double y)
{
  return Point2D(PointEuclidean2D(kE + x, kN + y));
}

std::vector<Curve2D> square(double x0, double y0, double size)
{
  const Point2D a = at(x0, y0), b = at(x0 + size, y0), c = at(x0 + size, y0 + size), d = at(x0, y0 + size);
  return {Curve2D(makeSegment(a, b)), Curve2D(makeSegment(b, c)), Curve2D(makeSegment(c, d)),
          Curve2D(makeSegment(d, a))};
}

// Spells out the corners that rectangle() builds from kE and kN, so the two must change together.
const std::string kRectangle = "POLYGON((500000 5000000, 500100 5000000, 500100 5000050, 500000 5000050, 500000 5000000))";

}  // namespace

TEST(BridgeShapeTest, SurfaceFootprintsObstaclesAndRings)
{
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.01);
  QRNSkinParameters record;

  struct Case
  {
    const char* name;
    bool hole;
    bool emptyLoop;
  };
  for (const Case& c : {Case{"rectangle", false, false}, Case{"hole", true, false}, Case{"empty loop", false, true}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QRNPolygon> surface = rectangle(record, 3.0);
    // The hole is given in the surface's own plane, measured from its first corner: 20 to 40 along
    // x and 10 to 30 along y, as the checks on rings[1] confirm. It runs clockwise, against the
    // outer ring.
    if (c.hole)
      ASSERT_NE(surface->insBoundaryLoop({{20, 10}, {20, 30}, {40, 30}, {40, 10}}, false), nullptr);
    // Adds a loop with no tracts by hand, linking it back to its surface.
    if (c.emptyLoop) {
      surface->boundaryLoops.emplace_back();
      surface->boundaryLoops.back().surface = surface.get();
    }
    // Neither the hole nor the empty loop may count among the external tracts.
    ASSERT_EQ(surface->getNumExternalBoundaryTracts(), 4);

    // The hole never reaches the footprint or the obstacle.
    EXPECT_TRUE(shapelyEquals(ringWkt(shapeRings(bridge.getShape(surface.get()))), kRectangle));
    double low = 0.0;
    double high = 0.0;
    const CompatibleShape2D obstacle = bridge.getShapeObstacle(surface.get(), 0.0, 10.0, low, high);
    EXPECT_TRUE(shapelyEquals(ringWkt(shapeRings(obstacle)), kRectangle));
    EXPECT_DOUBLE_EQ(low, 0.0);
    EXPECT_DOUBLE_EQ(high, 10.0);
    // The given range is widened to take in the surface, not cut to it: 5 to 6 with a surface at 3
    // gives 3 to 6, while 0 to 10 above already held it.
    bridge.getShapeObstacle(surface.get(), 5.0, 6.0, low, high);
    EXPECT_DOUBLE_EQ(low, 3.0);
    EXPECT_DOUBLE_EQ(high, 6.0);

    // Four straight tracts: eight points, every corner twice.
    const std::vector<std::vector<QRNReal3D>> rings = bridge.getShapePoints(surface.get());
    // Unlike the footprint, the rings keep each loop, and an empty loop keeps its place as an
    // empty ring.
    ASSERT_EQ(rings.size(), c.hole || c.emptyLoop ? 2u : 1u);
    ASSERT_EQ(rings[0].size(), 8u);
    EXPECT_NEAR(rings[0].front().x, rings[0].back().x, 1e-6);
    EXPECT_NEAR(rings[0].front().y, rings[0].back().y, 1e-6);
    // Points 1 and 2, 3 and 4, 5 and 6 are the end of one tract and the start of the next. The
    // fourth corner pair is the last and first point, compared above.
    for (std::size_t i = 1; i + 1 < 8; i += 2) {
      EXPECT_NEAR(rings[0][i].x, rings[0][i + 1].x, 1e-6);
      EXPECT_NEAR(rings[0][i].y, rings[0][i + 1].y, 1e-6);
    }
    for (const QRNReal3D& p : rings[0])
      EXPECT_NEAR(p.z, 3.0, 1e-9);
    if (c.emptyLoop)
      EXPECT_TRUE(rings[1].empty());
    if (c.hole) {
      ASSERT_FALSE(rings[1].empty());
      for (const QRNReal3D& p : rings[1]) {
        EXPECT_GE(p.x, kE + 20 - 1e-6);
        EXPECT_LE(p.x, kE + 40 + 1e-6);
        EXPECT_GE(p.y, kN + 10 - 1e-6);
        EXPECT_LE(p.y, kN + 30 + 1e-6);
      }
    }
  }
}

TEST(BridgeShapeTest, KernelShapesAtALocalHeight)
{
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.01);
  // Both squares go in as one flat list of eight curves, wound the same way. The shape itself must
  // sort them into two loops.
  std::vector<Curve2D> curves = square(0, 0, 100);
  const std::vector<Curve2D> inner = square(30, 30, 20);
  curves.insert(curves.end(), inner.begin(), inner.end());
  const MultiShape2D shape(curves);
  ASSERT_EQ(shape.getBoundaryLoops().size(), 2u);

  const std::vector<std::vector<QRNReal3D>> rings = bridge.getShapePoints(shape, 2.5);
  ASSERT_EQ(rings.size(), 2u);
  for (const std::vector<QRNReal3D>& ring : rings) {
    EXPECT_GE(ring.size(), 5u);
    for (const QRNReal3D& p : ring)
      EXPECT_NEAR(p.z, 2.5, 1e-9);
  }
  // The hole is listed in the opposite direction to the curves given, which makes no difference
  // once shapely has normalized both.
  EXPECT_TRUE(shapelyEquals(ringWkt(shapeRings(bridge.getShape(shape))),
                            "POLYGON((500000 5000000, 500100 5000000, 500100 5000100, 500000 5000100, 500000 5000000),"
                            "(500030 5000030, 500030 5000050, 500050 5000050, 500050 5000030, 500030 5000030))"));
}

TEST(BridgeShapeTest, NullSurfaceIsRefused)
{
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.01);
  double low = 0.0;
  double high = 0.0;
  const auto message = BridgeTest::messageOf;
  const std::wstring text = L"The surface to convert is NULL";
  // The cast picks the surface overload, as getShape and getShapePoints take kernel shapes too.
  EXPECT_EQ(message([&] { bridge.getShape(static_cast<QRNSurface*>(nullptr)); }), text);
  EXPECT_EQ(message([&] { bridge.getShapeObstacle(nullptr, 0, 1, low, high); }), text);
  EXPECT_EQ(message([&] { bridge.getShapePoints(static_cast<QRNSurface*>(nullptr)); }), text);
  EXPECT_EQ(message([&] { bridge.getShapeMesh(nullptr); }), text);
  EXPECT_EQ(message([&] { bridge.breakSurface(nullptr, 1.0); }), text);
}
