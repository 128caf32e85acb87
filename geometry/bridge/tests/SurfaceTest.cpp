// Surface meshes (a PLY file read back by CGAL and meshio), height slices and
// polygons lifted onto a local plane.
#include "BridgeFixture.h"
#include "SliceHeights.h"

#include <ShapeBridge/ShapeBridge.h>

#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/PLY.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

using namespace QRN::ShapeBridge;
using BridgeTest::kE;
using BridgeTest::kN;
using namespace QRN::ShapeKernel;
using QRN::EXCEPTION::ShapeBridgeException;

namespace {


// The surface is built with the record's address, so the record must be declared before the
// surface and outlive it.
std::unique_ptr<QRNPolygon> polygon(QRNSkinParameters& record, const std::vector<QRNReal3D>& corners)
{
  auto surface = std::make_unique<QRNPolygon>(&record, corners);
  EXPECT_TRUE(surface->init(true));
  return surface;
}

}  // namespace

TEST(BridgeSurfaceTest, MeshOfARectangle)
{
  // A step of 1000 metres is far above the rectangle's size, so no extra vertices are expected:
  // four corners of three coordinates make 12 numbers, and two triangles make 6 indices.
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 1000.0);
  QRNSkinParameters record;
  const auto surface = polygon(record, {{kE, kN, 4}, {kE + 100, kN, 4}, {kE + 100, kN + 50, 4}, {kE, kN + 50, 4}});
  const Shape2DMesh mesh = bridge.getShapeMesh(surface.get());
  ASSERT_EQ(mesh.meshCoordinates.size(), 12u);
  ASSERT_EQ(mesh.meshIndices.size(), 6u);
  for (std::int32_t index : mesh.meshIndices) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 4);
  }
  // The corners may come in any order, so each vertex is only required to have x at 0 or 100 and y
  // at 0 or 50.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(mesh.meshCoordinates[3 * k + 2], 4.0, 1e-9);
    const double x = mesh.meshCoordinates[3 * k] - kE;
    const double y = mesh.meshCoordinates[3 * k + 1] - kN;
    EXPECT_TRUE((std::fabs(x) < 1e-6 || std::fabs(x - 100) < 1e-6) && (std::fabs(y) < 1e-6 || std::fabs(y - 50) < 1e-6));
  }
  // Numbered in order of first use: the first triangle names 0, 1, 2.
  EXPECT_EQ(mesh.meshIndices[0], 0);
  EXPECT_EQ(mesh.meshIndices[1], 1);
  EXPECT_EQ(mesh.meshIndices[2], 2);
}

TEST(BridgeSurfaceTest, TwoThreadsMeshTwoSurfacesAtOnce)
{
  // Run under ThreadSanitizer too: the two meshes meet in the surface kit's
  // node pools, which lock themselves; the bridge takes no lock.
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 5.0);
  QRNSkinParameters record;
  // The bridge and the record are shared by both threads, while each call builds its own sphere.
  // Three rounds give the threads more time to overlap, and only the last mesh is returned.
  auto mesh = [&bridge, &record](double radius) {
    QRNSphere sphere(&record, QRNReal3D(kE, kN, 0), radius, true);
    EXPECT_TRUE(sphere.init(false));
    Shape2DMesh last;
    for (int round = 0; round < 3; ++round)
      last = bridge.getShapeMesh(&sphere);
    return last;
  };
  // Made before the second thread starts, as the undisturbed result to compare with.
  const Shape2DMesh alone = mesh(30.0);
  Shape2DMesh other;
  std::thread thread([&] { other = mesh(30.0); });
  const Shape2DMesh here = mesh(20.0);
  // The other mesh is written by the thread and may be read only after this join.
  thread.join();
  ASSERT_GT(alone.meshIndices.size(), 20u);
  // Compared without a tolerance: meshing beside another thread must give the very same numbers in
  // the same order.
  EXPECT_EQ(other.meshIndices, alone.meshIndices);
  EXPECT_EQ(other.meshCoordinates, alone.meshCoordinates);
  EXPECT_GT(here.meshIndices.size(), 20u);
}

// A hemisphere in a local frame at a UTM origin, its working mesh through PLY.
TEST(BridgeSurfaceTest, CurvedMeshReadBackByCgalAndMeshio)
{
  // The local origin lies 3000 metres east of (kE, kN) at height 20, and its axis runs at 45
  // degrees, through a second point one metre east and one north. The mesh is therefore shifted,
  // turned and raised.
  const ShapeBridge bridge(
      BridgeTest::utm32(),
      Line2D(LineEuclidean2D(PointEuclidean2D(kE + 3000, kN), PointEuclidean2D(kE + 3001, kN + 1))), 20.0, 0.5);
  QRNSkinParameters record;
  QRNSphere sphere(&record, QRNReal3D(0, 0, 0), 30.0, true);
  ASSERT_TRUE(sphere.init(false));
  const Shape2DMesh mesh = bridge.getShapeMesh(&sphere);
  const std::size_t vertices = mesh.meshCoordinates.size() / 3;
  const std::size_t triangles = mesh.meshIndices.size() / 3;
  ASSERT_GT(triangles, 20u);
  // Triangles must share vertices. If each had its own three, the two counts would be equal.
  ASSERT_LT(vertices, mesh.meshIndices.size());

  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/mesh.ply";
  {
    std::ofstream ply(path);
    // Seventeen significant digits bring a double back unchanged from text.
    ply.precision(17);
    ply << "ply\nformat ascii 1.0\nelement vertex " << vertices
        << "\nproperty double x\nproperty double y\nproperty double z\nelement face " << triangles
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    // The same shift is taken off each vertex, which leaves the shape as it is, and heights are
    // written unshifted for the check on the dome's top.
    for (std::size_t k = 0; k < vertices; ++k)
      ply << mesh.meshCoordinates[3 * k] - kE << ' ' << mesh.meshCoordinates[3 * k + 1] - kN << ' '
          << mesh.meshCoordinates[3 * k + 2] << '\n';
    for (std::size_t t = 0; t < triangles; ++t)
      ply << "3 " << mesh.meshIndices[3 * t] << ' ' << mesh.meshIndices[3 * t + 1] << ' ' << mesh.meshIndices[3 * t + 2]
          << '\n';
  }
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  CGAL::Surface_mesh<Kernel::Point_3> cgal;
  ASSERT_TRUE(CGAL::IO::read_PLY(path, cgal));
  EXPECT_TRUE(CGAL::is_valid_polygon_mesh(cgal));
  // An equal face count shows that the reader took in each triangle of the mesh.
  EXPECT_EQ(cgal.number_of_faces(), triangles);
  EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));

  const TestSupport::ToolResult meshio = TestSupport::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys, meshio\nm = meshio.read(sys.argv[1])\nprint(len(m.points), sum(len(c.data) for c in m.cells), "
       "m.points[:, 2].max())\n",
       path});
  ASSERT_EQ(meshio.status, 0);
  // Passes the printed line through echo so that the fixture's number reader can split it into
  // vertex count, triangle count and greatest height.
  const std::vector<double> numbers = BridgeTest::runNumbers({"echo", meshio.out}, "");
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0], static_cast<double>(vertices));
  EXPECT_EQ(numbers[1], static_cast<double>(triangles));
  // The top of the dome is 30 m above the 20 m origin, near the ellipsoid normal.
  EXPECT_NEAR(numbers[2], 50.0, 0.5);
}

TEST(BridgeSurfaceTest, SlicePlaneHeights)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double big = std::numeric_limits<double>::max();
  struct Case
  {
    double low, high, step;
    std::vector<double> planes;
  };
  // As many planes as whole steps fit in the range, spread evenly inside it. For 1 to 10 with step
  // 3, three fit, so four slices of 2.25 give 3.25, 5.5 and 7.75. The range's ends are never
  // planes. A step above the range, a flat or inverted range, and a zero, negative or NaN step
  // give none.
  const Case cases[] = {
      {0, 10, 3, {2.5, 5, 7.5}}, {1, 10, 3, {3.25, 5.5, 7.75}}, {0, 10, 10, {5}}, {0, 10, 20, {}}, {4, 4, 1, {}},
      {0, 10, 0, {}},            {0, 10, -1, {}},               {0, 10, nan, {}}, {big, -big, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const std::vector<double> planes = slicePlaneHeights(c.low, c.high, c.step);
    ASSERT_EQ(planes.size(), c.planes.size());
    for (std::size_t k = 0; k < planes.size(); ++k)
      EXPECT_NEAR(planes[k], c.planes[k], 1e-12);
  }
  // This step would ask for about 1e13 planes, which must be refused and not attempted.
  EXPECT_THROW(slicePlaneHeights(0, 10, 1e-12), ShapeBridgeException);
}

TEST(BridgeSurfaceTest, BreakSurface)
{
  const ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.01);
  QRNSkinParameters record;
  const auto flat = polygon(record, {{kE, kN, 2}, {kE + 100, kN, 2}, {kE + 100, kN + 50, 2}, {kE, kN + 50, 2}});
  // With no height range there is nothing to cut, so one slice comes back whose lowest and highest
  // values are both the surface's height.
  const std::vector<Shape2DObstacle> one = bridge.breakSurface(flat.get(), 1.0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].obstacleMinHeight, 2.0);
  EXPECT_DOUBLE_EQ(one[0].obstacleMaxHeight, 2.0);

  // Rises from 0 to 10 over its 50 metres of northing, so horizontal planes cut it into strips.
  const auto tilted = polygon(record, {{kE, kN, 0}, {kE + 100, kN, 0}, {kE + 100, kN + 50, 10}, {kE, kN + 50, 10}});
  // Step 3 gives three planes and four slices, step 10 one plane and two slices. Step 20, NaN and
  // 0 give no plane and leave the surface whole.
  for (double step : {3.0, 10.0, 20.0, std::numeric_limits<double>::quiet_NaN(), 0.0}) {
    SCOPED_TRACE(step);
    const std::vector<Shape2DObstacle> slices = bridge.breakSurface(tilted.get(), step);
    // Sewn against the planes: n planes cut the tilted square into n + 1 slices.
    const std::size_t expected = step == 3.0 ? 4u : (step == 10.0 ? 2u : 1u);
    ASSERT_EQ(slices.size(), expected);
    // The slices' order is not assumed. Only their joint range is checked, which must still reach
    // both ends of the surface.
    double low = slices[0].obstacleMinHeight;
    double high = slices[0].obstacleMaxHeight;
    for (const Shape2DObstacle& s : slices) {
      low = std::min(low, s.obstacleMinHeight);
      high = std::max(high, s.obstacleMaxHeight);
    }
    EXPECT_NEAR(low, 0.0, 1e-9);
    EXPECT_NEAR(high, 10.0, 1e-9);
  }
  EXPECT_THROW(bridge.breakSurface(tilted.get(), 1e-12), ShapeBridgeException);
}

TEST(BridgeSurfaceTest, PolygonOnALocalPlane)
{
  ShapeBridge bridge(BridgeTest::utm32(), BridgeTest::utm32(), 0.01);
  const std::vector<Point2D> ring{Point2D(PointEuclidean2D(kE, kN)), Point2D(PointEuclidean2D(kE + 3, kN)),
                                  Point2D(PointEuclidean2D(kE + 3, kN + 4))};
  struct Case
  {
    // Coefficients a, b, c, d of ax + by + cz + d = 0, so a point is lifted to z = -(ax + by + d)
    // / c. {0, 0, 1, -2} gives 2 everywhere, and {1, 0, 1, 0} gives -x: -kE at the first vertex
    // and 3 less at the other two.
    PlaneParameters plane;
    double zAtOrigin;
    double dzByX;
  };
  for (const Case& c : {Case{{0, 0, 1, -2}, 2.0, 0.0}, Case{{1, 0, 1, 0}, -kE, -1.0}}) {
    // The caller owns the returned surface, hence the unique_ptr.
    std::unique_ptr<QRNSurface> surface(bridge.getPolygon(ring, c.plane, 0.001));
    ASSERT_NE(surface, nullptr);
    const std::vector<QRNReal3D>& vertices = static_cast<QRNPolygon*>(surface.get())->getVertices();
    ASSERT_EQ(vertices.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(vertices[k].x, ring[k][0], 1e-6);
      EXPECT_NEAR(vertices[k].y, ring[k][1], 1e-6);
      EXPECT_NEAR(vertices[k].z, c.zAtOrigin + c.dzByX * (vertices[k].x - kE), 1e-6);
    }
    // A copy owns its own tolerance record: it outlives the polygon.
    std::unique_ptr<QRNSurface> copy(surface->copy());
    // Destroying the original first is the point of the check: the copy's parameters are read, and
    // the copy initialised, only afterwards.
    surface.reset();
    EXPECT_DOUBLE_EQ(copy->getParameters()->tolerance, 0.001);
    EXPECT_TRUE(copy->init(true));
  }
  // A ring the kit refuses: every point on one line.
  const std::vector<Point2D> line{Point2D(PointEuclidean2D(kE, kN)), Point2D(PointEuclidean2D(kE + 1, kN)),
                                  Point2D(PointEuclidean2D(kE + 2, kN))};
  // The plane is an ordinary horizontal one, so the null result comes from the ring alone. Refusal
  // is told by a null pointer, not by an exception.
  EXPECT_EQ(bridge.getPolygon(line, PlaneParameters{0, 0, 1, 0}, 0.001), nullptr);
  // A vertical plane lifts no point to a height.
  EXPECT_EQ(bridge.getPolygon(ring, PlaneParameters{1, 0, 0, 0}, 0.001), nullptr);
}
