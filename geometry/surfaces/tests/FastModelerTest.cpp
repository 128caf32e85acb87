// The fast modeller: face counts and failures of the planar builders, the
// helix bands (patch counts, band edges on the carrier, the caller's matrix),
// the perfect helix's half turns and remainders, spiral strips against
// Shapely's polygon of the analytic strip, and the reflector from grid files.
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#ifndef REFLECTOR_FIXTURES
#define REFLECTOR_FIXTURES "."
#endif

namespace fast_modeler_test {

const double kPi = 3.141592653589793;

using Surfaces = std::vector<std::unique_ptr<QRNSurface>>;

Surfaces owned(const std::vector<QRNSurface*>& list)
{
  Surfaces result;
  for (QRNSurface* s : list)
    result.emplace_back(s);
  return result;
}

void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol, const std::string& what = "")
{
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(FastModelerTest, PlanarBuildersCountsOrderAndFailures)
{
  QRNSkinParameters record;
  const QRNReal3D origin(0, 0, 0);
  const QRNMatrix3D identity;
  struct Case
  {
    const char* name;
    int sides, upper, lower;
    std::size_t faces;
  } cases[] = {
      {"triangle, open", 3, 0, 0, 3}, {"hexagon, closed", 6, 1, 1, 8}, {"pentagon, lower only", 5, 0, 1, 6},
      {"two sides", 2, 1, 1, 0},      {"no sides", 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Surfaces faces = owned(QRNFastModeler::createPrism(1.0, c.sides, 2.0, c.upper, c.lower, origin, identity, &record));
    ASSERT_EQ(faces.size(), c.faces) << c.name;
    if (c.faces == 0)
      continue;
    // Circumradius s / (2 sin(pi / n)): s / sqrt(3) for the triangle.
    auto* first = static_cast<QRNPolygon*>(faces[0].get());
    expectNear(first->getVertices()[0], QRNReal3D(1.0 / (2.0 * std::sin(kPi / c.sides)), 0, 0), 1e-15, c.name);
    if (c.lower) {
      auto* lower = static_cast<QRNPolygon*>(faces.back().get());
      EXPECT_EQ(lower->getVertices().size(), static_cast<std::size_t>(c.sides));
      EXPECT_NEAR(lower->normalAt(0, 0).z, 1.0, 1e-12) << c.name << ": the lower base points into the prism";
    }
    if (c.upper) {
      auto* upper = static_cast<QRNPolygon*>(faces[c.sides].get());
      EXPECT_NEAR(upper->getVertices()[0].z, 2.0, 0.0) << c.name;
      EXPECT_NEAR(upper->normalAt(0, 0).z, 1.0, 1e-12) << c.name;
    }
  }
  // A quarter turn about z moves the first corner from +x to +y.
  const QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
  Surfaces turned = owned(QRNFastModeler::createPrism(1.0, 4, 1.0, 0, 0, QRNReal3D(5, 0, 0), quarter, &record));
  ASSERT_EQ(turned.size(), 4u);
  expectNear(static_cast<QRNPolygon*>(turned[0].get())->getVertices()[0],
             QRNReal3D(5, 1.0 / std::sqrt(2.0), 0), 1e-15);

  // A pyramid (upper base of size 0) builds its sides; asking for the
  // degenerate upper face as well gives nothing at all.
  EXPECT_EQ(owned(QRNFastModeler::createPyramidFrustum(0, 0, 2, 2, 1, 0, 1, origin, identity, &record)).size(), 5u);
  EXPECT_TRUE(QRNFastModeler::createPyramidFrustum(0, 0, 2, 2, 1, 1, 1, origin, identity, &record).empty());
  Surfaces frustum = owned(QRNFastModeler::createPyramidFrustum(1, 1, 2, 2, 1, 1, 1, origin, identity, &record));
  ASSERT_EQ(frustum.size(), 6u);
  // Both bases point into the frustum.
  EXPECT_NEAR(frustum[4]->normalAt(0, 0).z, -1.0, 1e-12);
  EXPECT_NEAR(frustum[5]->normalAt(0, 0).z, 1.0, 1e-12);

  std::unique_ptr<QRNSurface> rectangle(QRNFastModeler::createRectangle(2, 1, QRNReal3D(0, 0, 3), identity, &record));
  ASSERT_NE(rectangle, nullptr);
  EXPECT_NEAR(rectangle->normalAt(0, 0).z, -1.0, 1e-12);
  expectNear(static_cast<QRNPolygon*>(rectangle.get())->getVertices()[0], QRNReal3D(1, 0.5, 3), 0.0);
  EXPECT_EQ(QRNFastModeler::createRectangle(5e-4, 5e-4, origin, identity, &record), nullptr);
}

// The band's frame: local coordinates about the carrier origin.
struct Band
{
  QRNReal3D origin;
  QRNMatrix3D frame;
  QRNReal3D local(const QRNReal3D& p) const { return frame.transposed() * (p - origin); }
};

// The loop's corners in order: its tracts repeat the point where one ends
// and the next starts, and the last point closes the loop.
std::vector<QRNReal3D> loopPoints(QRNSurface& patch)
{
  std::vector<QRNReal3D> points;
  QRNBoundaryLoop* loop = patch.getExternalBoundaryLoop();
  if (!loop)
    return points;
  for (const QRNReal2D& uv : loop->points) {
    const QRNReal3D p = patch.evaluateAt(uv);
    if (points.empty() || !p.isEqual(points.back(), 1e-12))
      points.push_back(p);
  }
  if (points.size() > 1 && points.back().isEqual(points.front(), 1e-12))
    points.pop_back();
  return points;
}

// Whether the local point lies on the band of turns at pitch and width: its
// height above the lower edge at one of its total angles in [0, 2 pi turns].
bool onBand(const QRNReal3D& p, double turns, double pitch, double width, double tol)
{
  double angle = std::atan2(p.y, p.x);
  if (angle < 0)
    angle += 2 * kPi;
  for (int m = -1; m <= static_cast<int>(turns) + 1; ++m) {
    const double total = angle + 2 * kPi * m;
    if (total < -tol || total > 2 * kPi * turns + tol)
      continue;
    const double above = p.z - pitch * total / (2 * kPi);
    if (above > -tol && above < width + tol)
      return true;
  }
  return false;
}

TEST(FastModelerTest, HelixBandsTwoPatchesPerTurn)
{
  QRNSkinParameters record;
  const double pitch = 2.0, width = 0.5;
  const QRNReal3D centre(1, 2, 3);
  const QRNMatrix3D frame = rotationMatrix(0.2, 0.5, -0.4);
  struct Case
  {
    double turns;
    std::size_t patches;
  } cases[] = {{2.0, 4}, {2.5, 5}, {0.7, 2}, {0.3, 1}, {1e-9, 0}};
  for (const Case& c : cases) {
    // Start radius 3 at the bottom, end radius 2 at the top.
    Surfaces patches = owned(QRNFastModeler::createHelix(2.0, 3.0, c.turns, pitch, 0.0, width, centre, frame, &record));
    ASSERT_EQ(patches.size(), c.patches) << c.turns << " turns";
    const double height = c.turns * pitch + width;
    const Band band{centre - frame * QRNReal3D(0, 0, width / 2), frame};
    QRNReal3D end;
    for (std::size_t k = 0; k < patches.size(); ++k) {
      ASSERT_EQ(patches[k]->getType(), QRNGeometricalObject::NURBS_SURFACE);
      const std::vector<QRNReal3D> points = loopPoints(*patches[k]);
      ASSERT_EQ(points.size(), 4u) << k;
      for (const QRNReal3D& p : points) {
        const QRNReal3D l = band.local(p);
        // On the carrier: the radius runs linearly from 3 at z = 0 to 2 at the top.
        EXPECT_NEAR(std::hypot(l.x, l.y), 3.0 - l.z / height, 1e-9) << c.turns << " turns, patch " << k;
        // Between the helices; the cone's rational parametrisation bends the
        // edges off the exact helix a little between its knots.
        EXPECT_TRUE(onBand(l, c.turns, pitch, width, 0.05 * pitch)) << c.turns << " turns, patch " << k;
      }
      // Each patch starts at angle 0 or pi (u = 0 or 0.5), half a rise above the last.
      const QRNReal3D first = band.local(points[0]);
      EXPECT_NEAR(first.y, 0.0, 1e-9) << k;
      EXPECT_EQ(first.x > 0, k % 2 == 0) << k;
      EXPECT_NEAR(first.z, pitch * k / 2.0, 1e-9) << k;
      end = band.local(points[2]);
    }
    if (c.patches == 0)
      continue;
    // The end edge at u = f reaches the carrier's top; at u = 1/2 and 1 the
    // circle's parametrisation gives the exact angle.
    const double f = c.turns - std::floor(c.turns - 1e-8);
    EXPECT_NEAR(end.z, height, 1e-9) << c.turns;
    const double r = std::hypot(end.x, end.y);
    const double angleTol = f == 0.5 || f == 1.0 ? 1e-9 : 0.02;
    EXPECT_NEAR(end.x / r, std::cos(2 * kPi * f), angleTol) << c.turns;
    EXPECT_NEAR(end.y / r, std::sin(2 * kPi * f), angleTol) << c.turns;
  }
}

TEST(FastModelerTest, HelixLeavesTheCallersMatrixAndTurnsByTheStartAngle)
{
  QRNSkinParameters record;
  const QRNMatrix3D frame = rotationMatrix(0.3, 0.0, 0.0);
  const QRNMatrix3D kept = frame;
  const QRNReal3D centre(0, 0, 0);
  std::vector<QRNReal3D> starts;
  for (int call = 0; call < 2; ++call) {
    Surfaces patches = owned(QRNFastModeler::createHelix(1.0, 1.0, 1.0, 1.0, 30.0, 0.2, centre, frame, &record));
    ASSERT_EQ(patches.size(), 2u);
    starts.push_back(loopPoints(*patches[0])[0]);
  }
  EXPECT_TRUE(frame == kept);
  // Both calls start 30 degrees from the matrix's own +x, not 60 the second time.
  const QRNReal3D local = frame.transposed() * starts[1];
  EXPECT_NEAR(std::atan2(local.y, local.x), kPi / 6, 1e-9);
  expectNear(starts[0], starts[1], 0.0);

  // A carrier that cannot be built gives nothing.
  EXPECT_TRUE(QRNFastModeler::createHelix(1.0, std::nan(""), 2.0, 1.0, 0.0, 0.2, centre, frame, &record).empty());
}

TEST(FastModelerTest, PerfectHelixHalfTurnsAndRemainders)
{
  QRNSkinParameters record;
  const double radius = 2.0, pitch = 3.0, width = 0.5;
  const QRNReal3D centre(0, 0, 1);
  const QRNMatrix3D frame;
  struct Case
  {
    double turns;
    std::size_t patches;
  } cases[] = {{1.0, 2}, {1.75, 4}, {1.25, 3}, {0.5, 1}};
  for (const Case& c : cases) {
    Surfaces patches =
        owned(QRNFastModeler::createPerfectHelix(radius, c.turns, pitch, 0.0, width, centre, frame, &record));
    ASSERT_EQ(patches.size(), c.patches) << c.turns;
    const double height = c.turns * pitch + width;
    const Band band{centre - QRNReal3D(0, 0, width / 2), frame};
    for (std::size_t k = 0; k < patches.size(); ++k) {
      ASSERT_EQ(patches[k]->getType(), QRNGeometricalObject::CYLINDER_SURFACE);
      QRNBoundaryLoop* loop = patches[k]->getExternalBoundaryLoop();
      ASSERT_NE(loop, nullptr);
      // A full half turn spans half the circumference 4 pi in arc length.
      if (k + 1 < patches.size() || c.turns == 1.0) {
        double lo = 1e9, hi = -1e9;
        for (const QRNReal2D& uv : loop->points) {
          lo = std::min(lo, uv.x);
          hi = std::max(hi, uv.x);
        }
        EXPECT_NEAR(hi - lo, 2 * kPi, 1e-12) << c.turns << " turns, patch " << k;
      }
      // The edges are exact helices: every loop point on the band.
      for (const QRNReal3D& p : loopPoints(*patches[k]))
        EXPECT_TRUE(onBand(band.local(p), c.turns, pitch, width, 1e-9)) << c.turns << " turns, patch " << k;
    }
    // The end edge at angle 2 pi f, from turns . pitch up to H.
    const std::vector<QRNReal3D> last = loopPoints(*patches.back());
    const double f = c.turns - std::floor(c.turns - 1e-8);
    const QRNReal3D endLow = band.local(last[1]), endHigh = band.local(last[2]);
    EXPECT_NEAR(std::cos(std::atan2(endLow.y, endLow.x)), std::cos(2 * kPi * f), 1e-9) << c.turns;
    EXPECT_NEAR(std::sin(std::atan2(endLow.y, endLow.x)), std::sin(2 * kPi * f), 1e-9) << c.turns;
    EXPECT_NEAR(endLow.z, c.turns * pitch, 1e-9) << c.turns;
    EXPECT_NEAR(endHigh.z, height, 1e-9) << c.turns;
  }
}

std::string runPython(const std::string& script, const std::string& input)
{
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", script}, input);
  EXPECT_EQ(result.status, 0) << result.out;
  return result.out;
}

// Local xy of a planar point.
QRNReal2D planar(const QRNReal3D& p, const QRNReal3D& centre, const QRNMatrix3D& frame)
{
  const QRNReal3D l = frame.transposed() * (p - centre);
  return QRNReal2D(l.x, l.y);
}

TEST(FastModelerTest, SpiralStripsMatchTheAnalyticStrip)
{
  QRNSkinParameters record;
  const QRNReal3D centre(1, -1, 2);
  const QRNMatrix3D frame = rotationMatrix(0.7, -0.3, 0.2);
  struct Case
  {
    const char* name;
    bool logarithmic;
    double r0, r1, a0, a1, width;
  } cases[] = {
      {"archimedes", false, 1.0, 4.0, 0.0, 540.0, 0.4},
      {"archimedes shrinking", false, 5.0, 2.0, 90.0, 400.0, 0.6},
      {"logarithmic", true, 1.0, 6.0, 30.0, 600.0, 0.3},
  };
  const char* script = R"(
import sys, math
from shapely.geometry import Polygon
lines = sys.stdin.read().split('\n')
def ring(line):
    v = [float(x) for x in line.split()]
    return Polygon([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
built = ring(lines[0]).buffer(0)
kind, r0, r1, a0, a1, w = lines[1].split()
r0, r1, a0, a1, w = float(r0), float(r1), math.radians(float(a0)), math.radians(float(a1)), float(w)
# Each bounding curve is a spiral of its own between its end radii.
def radius(t, start, end):
    s = (t - a0) / (a1 - a0)
    return start * (end / start) ** s if kind == 'log' else start + (end - start) * s
n = 4000
ts = [a0 + (a1 - a0) * i / n for i in range(n + 1)]
def curve(start, end, angles):
    return [(radius(t, start, end) * math.cos(t), radius(t, start, end) * math.sin(t)) for t in angles]
outer = curve(r0 + w / 2, r1 + w / 2, ts)
inner = curve(r0 - w / 2, r1 - w / 2, list(reversed(ts)))
exact = Polygon(outer + inner).buffer(0)
print(built.area, exact.area, built.symmetric_difference(exact).area, exact.length)
)";
  for (const Case& c : cases) {
    const auto build =
        c.logarithmic ? &QRNFastModeler::createLogarithmicSpiral : &QRNFastModeler::createArchimedesSpiral;
    Surfaces strip = owned(build(c.r0, c.r1, c.a0, c.a1, c.width, centre, frame, &record));
    ASSERT_EQ(strip.size(), 1u) << c.name;
    auto* shape = static_cast<QRNComplexShape*>(strip[0].get());
    ASSERT_EQ(shape->getType(), QRNGeometricalObject::COMPLEX_SHAPE);
    // Outer spiral, end segment, inner spiral backwards, start segment: a closed chain.
    const std::vector<QRNLine*>& curves = shape->getBoundaryCurves();
    ASSERT_EQ(curves.size(), 4u) << c.name;
    for (std::size_t k = 0; k < 4; ++k)
      expectNear(curves[k]->evaluateAt(1.0), curves[(k + 1) % 4]->evaluateAt(0.0), 1e-6, c.name);
    const QRNReal2D start = planar(curves[0]->evaluateAt(0.0), centre, frame);
    const double a0 = c.a0 * kPi / 180;
    EXPECT_NEAR(start.x, (c.r0 + c.width / 2) * std::cos(a0), 1e-6) << c.name;
    EXPECT_NEAR(start.y, (c.r0 + c.width / 2) * std::sin(a0), 1e-6) << c.name;

    std::ostringstream input;
    input.precision(17);
    for (const QRNReal3D& p : loopPoints(*shape)) {
      const QRNReal2D l = planar(p, centre, frame);
      input << l.x << " " << l.y << " ";
    }
    input << "\n" << (c.logarithmic ? "log" : "arch") << " " << c.r0 << " " << c.r1 << " " << c.a0 << " " << c.a1
          << " " << c.width << "\n";
    std::istringstream out(runPython(script, input.str()));
    double built = 0, exact = 0, difference = 0, perimeter = 0;
    ASSERT_TRUE(out >> built >> exact >> difference >> perimeter) << c.name;
    // The samples keep a sagitta of r0 / 100: no chord strays farther.
    const double sagitta = c.r0 / 100;
    EXPECT_NEAR(built, exact, sagitta * perimeter) << c.name;
    EXPECT_LT(difference, sagitta * perimeter) << c.name;
    EXPECT_GT(difference, 0.0) << c.name;
  }

  // A logarithmic strip whose inner curve would start below 1e-8 gives
  // nothing; an Archimedes strip from the centre still samples.
  EXPECT_TRUE(QRNFastModeler::createLogarithmicSpiral(0.2, 3.0, 0, 360, 0.4, centre, frame, &record).empty());
  Surfaces fromCentre = owned(QRNFastModeler::createArchimedesSpiral(0.0, 3.0, 0, 360, 0.2, centre, frame, &record));
  ASSERT_EQ(fromCentre.size(), 1u);
  QRNBoundaryLoop* loop = fromCentre[0]->getExternalBoundaryLoop();
  ASSERT_NE(loop, nullptr);
  EXPECT_GT(loop->points.size(), 10u);
}

std::string writeFile(const TestSupport::TempFolder& folder, const std::string& name, const std::string& text)
{
  const std::string path = folder.path() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

TEST(FastModelerTest, ReflectorPassesThroughItsGridAndTrimsOnTheEllipse)
{
  QRNSkinParameters record;
  const std::string grid = std::string(REFLECTOR_FIXTURES) + "/grid-3x3.txt";
  const double heights[3][3] = {{0.0, 0.1, 0.2}, {0.3, 0.45, 0.5}, {0.6, 0.7, 0.85}};
  const QRNMatrix3D frame = rotationMatrix(0.5, 0.1, -0.2);
  const QRNReal3D centre(10, 20, 30);
  struct Case
  {
    const char* name;
    double ellipse[4];
    bool trim, keepInside, loop;
  } cases[] = {
      {"untrimmed", {0, 0, 0.8, 1.5}, false, true, false},
      {"taller ellipse kept", {0, 0, 0.8, 1.5}, true, true, true},
      {"wider ellipse as a hole", {0.1, -0.2, 0.7, 0.5}, true, false, true},
      {"touching the bounds", {0, 0, 1, 2}, true, true, true},
      {"past the bounds", {0, 0, 1.01, 2}, true, true, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QRNNUBSSurface> surface(
        QRNFastModeler::createGraspReflector(grid.c_str(), c.trim, c.keepInside, c.ellipse, centre, frame, &record));
    ASSERT_NE(surface, nullptr) << c.name;
    EXPECT_EQ(surface->getUDegree(), 1);
    EXPECT_EQ(surface->getVDegree(), 1);
    // Nodes at x -1 + i, y -2 + 2 j, the last ones on the end bounds.
    // The placed surface is ready for queries: its box and inversion follow the placement.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const QRNReal3D node = centre + frame * QRNReal3D(-1 + i, -2 + 2 * j, heights[i][j]);
        expectNear(surface->evaluateAt(i / 2.0, j / 2.0), node, 1e-12, c.name);
        double u = -1, v = -1;
        EXPECT_TRUE(surface->parametersAt(node, u, v)) << c.name;
        EXPECT_NEAR(u, i / 2.0, 1e-7) << c.name;
        EXPECT_NEAR(v, j / 2.0, 1e-7) << c.name;
        for (int k = 0; k < 3; ++k) {
          EXPECT_LE(surface->getBoundingBox().min[k], node[k] + 1e-12) << c.name;
          EXPECT_GE(surface->getBoundingBox().max[k], node[k] - 1e-12) << c.name;
        }
      }
    QRNBoundaryLoop* loop = c.keepInside ? surface->getExternalBoundaryLoop()
                                         : (surface->boundaryLoops.empty() ? nullptr : &surface->boundaryLoops.front());
    EXPECT_EQ(surface->boundaryLoops.size(), c.loop ? 1u : 0u) << c.name;
    if (!c.loop || !loop)
      continue;
    EXPECT_EQ(loop->external, c.keepInside) << c.name;
    const double step = (1.0 + 2.0) / 10.0;
    ASSERT_GT(loop->points.size(), 2 * kPi * std::min(c.ellipse[2], c.ellipse[3]) / step) << c.name;
    for (const QRNReal2D& uv : loop->points) {
      const QRNReal3D p = frame.transposed() * (surface->evaluateAt(uv) - centre);
      const double dx = (p.x - c.ellipse[0]) / c.ellipse[2], dy = (p.y - c.ellipse[1]) / c.ellipse[3];
      EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-9) << c.name;
    }
  }
}

TEST(FastModelerTest, MalformedGridFilesGiveNull)
{
  QRNSkinParameters record;
  TestSupport::TempFolder folder("reflector");
  const double ellipse[4] = {0, 0, 0.5, 0.5};
  const std::string heights = "0 1 2\n3 4 5\n6 7 8\n";
  struct Case
  {
    const char* name;
    std::string text;
    bool reads;
  } cases[] = {
      {"the fixture's form", "title\n-1 -2 1 2\n3 3\n" + heights, true},
      {"a first line of 3000 characters", std::string(3000, '#') + "\n-1 -2 1 2\n3 3\n" + heights, true},
      {"three bounds", "title\n-1 -2 1\n3 3\n" + heights, false},
      {"one count", "title\n-1 -2 1 2\n3\n" + heights, false},
      {"one column", "title\n-1 -2 1 2\n1 9\n" + heights, false},
      {"negative counts", "title\n-1 -2 1 2\n-3 -3\n" + heights, false},
      {"a product past what the file holds", "title\n-1 -2 1 2\n100000 100000\n" + heights, false},
      {"a product past int", "title\n-1 -2 1 2\n2147483647 2147483647\n" + heights, false},
      {"eight heights", "title\n-1 -2 1 2\n3 3\n0 1 2 3 4 5 6 7\n", false},
      {"a word among the heights", "title\n-1 -2 1 2\n3 3\n0 1 2 3 x 5 6 7 8\n", false},
      {"no header", "", false},
      {"a flat grid of one point", "title\n0 0 0 0\n2 2\n0 0 0 0\n", false},
  };
  for (const Case& c : cases) {
    const std::string path = writeFile(folder, "grid.txt", c.text);
    std::unique_ptr<QRNNUBSSurface> surface(
        QRNFastModeler::createGraspReflector(path.c_str(), true, true, ellipse, QRNReal3D(), QRNMatrix3D(), &record));
    EXPECT_EQ(surface != nullptr, c.reads) << c.name;
  }
  EXPECT_EQ(QRNFastModeler::createGraspReflector((folder.path() + "/missing.txt").c_str(), false, true, ellipse,
                                                 QRNReal3D(), QRNMatrix3D(), &record),
            nullptr);
}

}  // namespace fast_modeler_test
