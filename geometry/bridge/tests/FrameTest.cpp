// The converter's frame and point services against GeographicLib's CartConvert
// (local east-north-up coordinates) and GeoConvert (grid convergence).
#include "BridgeFixture.h"

#include <ShapeBridge/ShapeBridge.h>

#include <GeoFrame/GeoFrameException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace QRN::ShapeBridge;
using namespace QRN::ShapeKernel;
using QRN::EXCEPTION::ShapeBridgeException;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kLat0 = 45.0;
constexpr double kLon0 = 9.0;
constexpr double kH0 = 100.0;

std::string triple(double a, double b, double c)
{
  char text[128];
  std::snprintf(text, sizeof text, "%.12f %.12f %.12f\n", a, b, c);
  return text;
}

Line2D ellipsoidalOrigin(double azimuth)
{
  return Line2D(LineEllipsoidic2D(PointEllipsoidic2D(kLon0, kLat0), azimuth));
}

}  // namespace

// Azimuth 90 -> rotation 0, 0 -> 90, 180 -> -90: the local point, turned by
// that rotation into east-north-up, must land where CartConvert puts it, and
// toLocal must take CartConvert's forward result back.
TEST(BridgeFrameTest, EllipsoidalOriginLinesAgainstCartConvert)
{
  struct Case
  {
    double azimuth;
    double rotation;
  };
  const Case cases[] = {{90.0, 0.0}, {0.0, 90.0}, {180.0, -90.0}, {30.0, 60.0}};
  const QRNReal3D locals[] = {{30.0, -20.0, 5.0}, {-250.0, 400.0, -12.0}, {1500.0, 800.0, 0.0}};
  for (const Case& c : cases) {
    const ShapeBridge bridge(BridgeTest::geographic(), ellipsoidalOrigin(c.azimuth), kH0, 0.01);
    const double t = c.rotation * kDegree;
    for (const QRNReal3D& local : locals) {
      SCOPED_TRACE(c.azimuth);
      const double east = local.x * std::cos(t) - local.y * std::sin(t);
      const double north = local.x * std::sin(t) + local.y * std::cos(t);
      const std::vector<double> expected = BridgeTest::runNumbers(
          {"CartConvert", "-p", "12", "-r", "-l", "45", "9", "100"}, triple(east, north, local.z));
      ASSERT_EQ(expected.size(), 3u);
      double h = 0.0;
      const Point2D p = bridge.toWorking(local, h);
      EXPECT_NEAR(p[1], expected[0], 1e-8);
      EXPECT_NEAR(p[0], expected[1], 1e-8);
      EXPECT_NEAR(h, expected[2], 1e-3);

      const std::vector<double> enu = BridgeTest::runNumbers({"CartConvert", "-p", "9", "-l", "45", "9", "100"},
                                                             triple(p[1], p[0], 0.0));
      ASSERT_EQ(enu.size(), 3u);
      const QRNReal3D back = bridge.toLocal(p);
      EXPECT_NEAR(back.x, enu[0] * std::cos(t) + enu[1] * std::sin(t), 1e-3);
      EXPECT_NEAR(back.y, enu[1] * std::cos(t) - enu[0] * std::sin(t), 1e-3);
      EXPECT_NEAR(back.z, enu[2], 1e-3);
    }
  }
}

// A point whose working height is 0 comes back from toLocal unchanged.
TEST(BridgeFrameTest, ToLocalInvertsToWorkingAtHeightZero)
{
  const ShapeBridge bridge(BridgeTest::geographic(), ellipsoidalOrigin(37.0), 0.0, 0.01);
  const QRNReal3D local(120.0, -340.0, 0.0);
  double h = 0.0;
  const Point2D p = bridge.toWorking(local, h);
  const QRNReal3D lifted = bridge.toLocal(p);
  double h2 = 0.0;
  const Point2D again = bridge.toWorking(lifted, h2);
  EXPECT_NEAR(h2, 0.0, 1e-6);
  EXPECT_NEAR(again.distance(p), 0.0, 1e-6);
  EXPECT_NEAR(lifted.x, local.x, 0.05);
  EXPECT_NEAR(lifted.y, local.y, 0.05);
}

// A grid-north line in UTM 32N away from the central meridian: the frame's x
// axis must point along grid north, whose true azimuth is GeoConvert's
// convergence.
TEST(BridgeFrameTest, EuclideanGridNorthFollowsConvergence)
{
  const double e0 = 560000.0;
  const double n0 = 5000000.0;
  const ShapeBridge bridge(BridgeTest::utm32(),
                           Line2D(LineEuclidean2D(PointEuclidean2D(e0, n0), PointEuclidean2D(e0, n0 + 10.0))), 50.0,
                           0.01);
  const std::vector<double> gamma =
      BridgeTest::runNumbers({"GeoConvert", "-c", "-p", "9"}, "32n 560000 5000000\n");
  ASSERT_EQ(gamma.size(), 2u);

  double h0 = 0.0;
  const Point2D origin = bridge.toWorking(QRNReal3D(0, 0, 0), h0);
  EXPECT_NEAR(origin[0], e0, 1e-6);
  EXPECT_NEAR(origin[1], n0, 1e-6);
  EXPECT_NEAR(h0, 50.0, 1e-6);

  double h1 = 0.0;
  const Point2D ahead = bridge.toWorking(QRNReal3D(1000, 0, 0), h1);
  EXPECT_NEAR((ahead[0] - e0) / (ahead[1] - n0), 0.0, 1e-6);

  const std::vector<double> geoOrigin = BridgeTest::runNumbers({"GeoConvert", "-p", "12"}, "32n 560000 5000000\n");
  char utm[128];
  std::snprintf(utm, sizeof utm, "32n %.6f %.6f\n", ahead[0], ahead[1]);
  const std::vector<double> geoAhead = BridgeTest::runNumbers({"GeoConvert", "-p", "12"}, utm);
  ASSERT_EQ(geoOrigin.size(), 2u);
  ASSERT_EQ(geoAhead.size(), 2u);
  char args[3][32];
  std::snprintf(args[0], 32, "%.12f", geoOrigin[0]);
  std::snprintf(args[1], 32, "%.12f", geoOrigin[1]);
  std::snprintf(args[2], 32, "%.6f", h0);
  const std::vector<double> enu = BridgeTest::runNumbers({"CartConvert", "-p", "9", "-l", args[0], args[1], args[2]},
                                                         triple(geoAhead[0], geoAhead[1], h1));
  ASSERT_EQ(enu.size(), 3u);
  EXPECT_NEAR(std::atan2(enu[0], enu[1]) / kDegree, gamma[0], 2e-5);
  EXPECT_GT(std::fabs(gamma[0]), 0.3);
}

TEST(BridgeFrameTest, EuclideanOriginNeedsProjectedWorkingSystem)
{
  const Line2D line(LineEuclidean2D(PointEuclidean2D(9.0, 45.0), PointEuclidean2D(9.0, 46.0)));
  try {
    ShapeBridge bridge(BridgeTest::geographic(), line, 0.0, 0.01);
    FAIL() << "accepted";
  } catch (const ShapeBridgeException& e) {
    EXPECT_EQ(e.getMessageW(), L"The working reference system is not projected and the origin is euclidean");
  }
  // The converter keeps its local system.
  ShapeBridge bridge(BridgeTest::geographic(), BridgeTest::geographic(), 0.01);
  EXPECT_THROW(bridge.setLocalSystem(line, 0.0), ShapeBridgeException);
  double h = 0.0;
  const Point2D p = bridge.toWorking(QRNReal3D(9.5, 45.5, 3.0), h);
  EXPECT_NEAR(p[0], 9.5, 1e-12);
  EXPECT_NEAR(p[1], 45.5, 1e-12);
  EXPECT_NEAR(h, 3.0, 1e-9);
}

TEST(BridgeFrameTest, CopyKeepsItsSystemWhenTheOriginalSwitches)
{
  ShapeBridge original(BridgeTest::geographic(), ellipsoidalOrigin(0.0), kH0, 0.5);
  const ShapeBridge copy(original);
  ShapeBridge assigned(BridgeTest::geographic(), BridgeTest::geographic(), 7.0);
  assigned = original;
  double before = 0.0;
  const Point2D p = copy.toWorking(QRNReal3D(10, 20, 30), before);
  original.setLocalSystem(BridgeTest::geographic());
  original.setApprox(3.0);
  for (const ShapeBridge* b : {&copy, static_cast<const ShapeBridge*>(&assigned)}) {
    double h = 0.0;
    EXPECT_NEAR(b->toWorking(QRNReal3D(10, 20, 30), h).distance(p), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(h, before);
    EXPECT_DOUBLE_EQ(b->getApprox(), 0.5);
  }
}

TEST(BridgeFrameTest, ConvertersOnTwoThreadsBuildTheirFramesAtOnce)
{
  // Run under ThreadSanitizer too: each converter builds the WGS 84 system
  // of its frame itself, and the two first uses meet. (The fixture's tables
  // are read first, on this thread.)
  BridgeTest::initTables();
  const QRNReal3D local(-250.0, 400.0, -12.0);
  auto convert = [&local] {
    const ShapeBridge bridge(BridgeTest::geographic(), ellipsoidalOrigin(30.0), kH0, 0.01);
    double h = 0.0;
    const Point2D p = bridge.toWorking(local, h);
    return std::vector<double>{p[0], p[1], h};
  };
  std::vector<double> other;
  std::thread thread([&] { other = convert(); });
  const std::vector<double> here = convert();
  thread.join();
  EXPECT_EQ(other, here);
  EXPECT_EQ(convert(), here);
}

TEST(BridgeFrameTest, DerivedStepAndWorkingBox)
{
  ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.0);
  const QRNBox point(QRNReal3D(500000, 5000000, 3), QRNReal3D(500000, 5000000, 3));
  const QRNBox wide(QRNReal3D(500000, 5000000, 0), QRNReal3D(500600, 5000800, 9));
  EXPECT_DOUBLE_EQ(bridge.effectiveStep(point), 0.1);
  EXPECT_NEAR(bridge.effectiveStep(wide), 1.0, 1e-9);
  bridge.setApprox(-2.0);
  EXPECT_NEAR(bridge.effectiveStep(wide), 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(bridge.getApprox(), -2.0);
  bridge.setApprox(0.25);
  EXPECT_DOUBLE_EQ(bridge.effectiveStep(wide), 0.25);

  const Box2D box = bridge.workingBox(wide);
  EXPECT_NEAR(box.minCoord()[0], 500000, 1e-6);
  EXPECT_NEAR(box.minCoord()[1], 5000000, 1e-6);
  EXPECT_NEAR(box.maxCoord()[0], 500600, 1e-6);
  EXPECT_NEAR(box.maxCoord()[1], 5000800, 1e-6);
}

TEST(BridgeFrameTest, ExceptionTexts)
{
  EXPECT_EQ(ShapeBridgeException().getMessageW(), L"Exception in ShapeBridge");
  EXPECT_STREQ(ShapeBridgeException(std::string("narrow")).what(), "narrow");
  const ShapeBridgeException wide(std::wstring(L"wide"));
  ShapeBridgeException copy;
  copy = wide;
  EXPECT_EQ(copy.getMessageW(), L"wide");
}
