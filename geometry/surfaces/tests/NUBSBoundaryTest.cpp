// The B-spline surfaces' boundary tracts, planar conversion, sampling grids,
// containment, line and ray crossings, reflection, shadows and the closure
// tests.
#include "SurfaceNets.h"

#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace boundary_tests {

using SurfaceNets::clamped;
using SurfaceNets::kNubs;

// A tolerance of 0.0 demands exact equality in each coordinate. The checks are EXPECT, so a miss
// is reported and the calling test goes on.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Exposes the grid builders.
class GridSurface : public QRNNUBSSurface
{
public:
  using QRNNUBSSurface::QRNNUBSSurface;
  using QRNNUBSSurface::computeGridAdapt;
  using QRNNUBSSurface::computeGridFixed;
};

// Takes the corners in counter-clockwise order, not in row order: the third corner goes to net(1,
// 1) and the fourth to net(0, 1). Swapping the last two would give a self-crossing patch.
QRNTensor<QRNReal3D, 2> bilinearNet(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c, const QRNReal3D& d)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = a;
  net(1, 0) = b;
  net(1, 1) = c;
  net(0, 1) = d;
  return net;
}

// A net of nu x nv points on z = f(x, y) over [0, size]².
template <class F>
QRNTensor<QRNReal3D, 2> heightNet(int nu, int nv, double size, F f)
{
  // Both counts must be at least 2, since the spacing divides by nu - 1 and nv - 1.
  QRNTensor<QRNReal3D, 2> net(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
    {
      // The product with size is formed first, in double, so the division is never an integer one:
      // size 2 with nu = 3 gives x = 0, 1, 2.
      const double x = size * i / (nu - 1), y = size * j / (nv - 1);
      net(i, j) = QRNReal3D(x, y, f(x, y));
    }
  return net;
}

// Signed shoelace area: positive for a counter-clockwise loop, negative for a clockwise one. The
// modulo joins the last point to the first, so a loop may repeat its first point at the end or
// not; the repeated point only adds a zero term. An empty loop gives 0.
double loopArea(const std::vector<QRNReal2D>& p)
{
  double a = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k)
  {
    const QRNReal2D& s = p[k];
    const QRNReal2D& e = p[(k + 1) % p.size()];
    a += s.x * e.y - e.x * s.y;
  }
  return 0.5 * a;
}

class NUBSBoundaryTest : public ::testing::Test
{
protected:
  // Surfaces receive a pointer to this record. It belongs to the fixture, so it outlives the
  // surfaces that a test body creates, and each test starts with a fresh one.
  QRNSkinParameters record;
};

TEST_F(NUBSBoundaryTest, CanonicalTractsAndNodesRunCounterClockwise)
{
  // C is lifted to z = 1, so the patch is not planar while its four sides are still straight
  // lines.
  const QRNReal3D A(0, 0, 0), B(1, 0, 0), C(1, 1, 1), D(0, 1, 0);
  QRNNUBSSurface s(&record, clamped(1, {}), clamped(1, {}), bilinearNet(A, B, C, D), kNubs);
  ASSERT_TRUE(s.init(true));
  EXPECT_EQ(s.getNumExternalBoundaryTracts(), 4);
  const QRNReal3D starts[4] = {A, B, C, D};
  for (int k = 0; k < 4; ++k)
  {
    SCOPED_TRACE(k);
    expectNear(s.getExternalBoundaryNode(k), starts[k], 0.0);
    // The caller owns the returned tract. The cast below works on the bare pointer, so ownership
    // stays here.
    std::unique_ptr<QRNLine> tract(s.getExternalBoundaryTract(k));
    auto* segment = dynamic_cast<QRNSegment*>(tract.get());
    ASSERT_NE(segment, nullptr);
    expectNear(segment->getStart(), starts[k], 1e-15);
    // Each side must end where the next begins; for k = 3 the modulo leads back to A, which closes
    // the boundary.
    expectNear(segment->getEnd(), starts[(k + 1) % 4], 1e-15);
  }
  // A node index past the last one wraps round: 7 modulo 4 is 3, the corner D.
  expectNear(s.getExternalBoundaryNode(7), D, 0.0);

  // A curved side follows the net's boundary row, reversed on side 2.
  QRNTensor<QRNReal3D, 2> net(3, 2);
  net(0, 0) = A;
  net(1, 0) = QRNReal3D(0.5, -0.5, 0);
  net(2, 0) = B;
  net(0, 1) = D;
  net(1, 1) = QRNReal3D(0.5, 1.5, 0.3);
  net(2, 1) = C;
  QRNNUBSSurface curved(&record, clamped(2, {}), clamped(1, {}), net, kNubs);
  ASSERT_TRUE(curved.init(true));
  // Sides 0 and 2 are the edges v = 0 and v = 1, which have degree 2 here; the other two have
  // degree 1.
  for (int side : {0, 2})
  {
    std::unique_ptr<QRNLine> tract(curved.getCanonicalBoundaryTract(side));
    ASSERT_NE(dynamic_cast<QRNNUBSCurve*>(tract.get()), nullptr);
    // Side 2 runs against u to keep the boundary counter-clockwise, so t = 0.3 on it is the
    // surface point (0.7, 1).
    for (double t : {0.0, 0.3, 0.8, 1.0})
      expectNear(tract->evaluateAt(t), side == 0 ? curved.evaluateAt(t, 0.0) : curved.evaluateAt(1.0 - t, 1.0),
                 1e-12);
  }

  // The rational surface keeps even a straight side rational, with its weights.
  QRNMatrix w(2, 2);
  w(0, 0) = 1;
  // The weight 3 at B leaves side 0 straight but moves points along it: at t = 0.5, x is 1.5 /
  // (0.5 + 1.5) = 0.75. A plain segment would give 0.5, so the tract has to carry the weights.
  w(1, 0) = 3;
  w(1, 1) = 1;
  w(0, 1) = 1;
  QRNNURBSSurface rational(&record, clamped(1, {}), clamped(1, {}), bilinearNet(A, B, C, D), w);
  ASSERT_TRUE(rational.init(true));
  std::unique_ptr<QRNLine> side0(rational.getCanonicalBoundaryTract(0));
  ASSERT_NE(dynamic_cast<QRNNURBSCurve*>(side0.get()), nullptr);
  for (double t : {0.25, 0.5})
    expectNear(side0->evaluateAt(t), rational.evaluateAt(t, 0.0), 1e-12);
}

TEST_F(NUBSBoundaryTest, LoopTractsBecomeSegmentsWhenStraight)
{
  QRNNUBSSurface s(&record, clamped(1, {}), clamped(1, {}),
                   bilinearNet({0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}), kNubs);
  ASSERT_TRUE(s.init(true));
  // The loop is given in parameters and closed by repeating its first point. The last argument
  // makes it external, so it replaces the four canonical sides as the boundary.
  ASSERT_NE(s.insBoundaryLoop({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}}, true), nullptr);
  const int n = s.getNumExternalBoundaryTracts();
  ASSERT_GE(n, 1);
  for (int k = 0; k < n; ++k)
  {
    std::unique_ptr<QRNLine> tract(s.getExternalBoundaryTract(k));
    ASSERT_NE(tract, nullptr);
    // Tract k has to start at node k, whatever number of tracts the loop yields.
    expectNear(tract->evaluateAt(0.0), s.getExternalBoundaryNode(k), 1e-12);
    // Only with one tract per side of the square is every tract sure to be a whole side, and so a
    // segment.
    if (n == 4)
      EXPECT_NE(dynamic_cast<QRNSegment*>(tract.get()), nullptr);
  }
}

TEST_F(NUBSBoundaryTest, PlanarConversion)
{
  // Builds a square of side 2 whose corner (2, 2) is raised by bend; 0 gives an exact plane.
  const auto flat = [&](double bend)
  {
    auto s = std::make_unique<QRNNUBSSurface>(&record, clamped(1, {}), clamped(1, {}),
                                              bilinearNet({0, 0, 0}, {2, 0, 0}, {2, 2, bend}, {0, 2, 0}), kNubs);
    // An ASSERT macro returns void and cannot be used in a lambda that returns a value, hence
    // EXPECT.
    EXPECT_TRUE(s->init(true));
    return s;
  };
  auto plain = flat(0.0);
  std::unique_ptr<QRNPolygon> polygon(plain->convertToPolygon());
  ASSERT_NE(polygon, nullptr);
  ASSERT_EQ(polygon->getVertices().size(), 4u);
  expectNear(polygon->getVertices()[2], {2, 2, 0}, 0.0);

  // The hole comes across with its area (0.5 of the side squared).
  auto holed = flat(0.0);
  ASSERT_NE(holed->insBoundaryLoop({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}}, false),
            nullptr);
  std::unique_ptr<QRNSurface> shape(holed->convertToPlanarShape());
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->boundaryLoops.size(), 1u);
  const QRNBoundaryLoop& hole = shape->boundaryLoops.front();
  EXPECT_FALSE(hole.external);
  // The hole covers half of each parameter range on a side of 2, so it measures 1 by 1.
  EXPECT_NEAR(std::fabs(loopArea(hole.points)), 1.0, 1e-9);
  // The negative sign means that the hole runs clockwise in the shape, although the loop was
  // inserted counter-clockwise.
  EXPECT_LT(loopArea(hole.points), 0.0);
  // The hole spans 0.5 to 1.5 in x and y: (1, 1) lies in it and counts as outside, while (0.2,
  // 0.2) lies in the material around it.
  EXPECT_EQ(shape->contains(QRNReal3D(1.0, 1.0, 0.0), 1e-6), 0);
  EXPECT_EQ(shape->contains(QRNReal3D(0.2, 0.2, 0.0), 1e-6), 1);
  // The conversion leaves the source surface its own loop.
  EXPECT_EQ(holed->boundaryLoops.size(), 1u);

  // A bend of 1e-7 passes the surface's tolerance but not the conversion.
  auto bent = flat(1e-7);
  EXPECT_TRUE(bent->isPlanar(record.tolerance));
  EXPECT_EQ(std::unique_ptr<QRNSurface>(bent->convertToPlanarShape()), nullptr);

  // An external loop of straight tracts: through the complex shape to a polygon.
  auto trimmed = flat(0.0);
  ASSERT_NE(trimmed->insBoundaryLoop({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}}, true),
            nullptr);
  // The direct polygon conversion refuses a surface with an external loop; the planar conversion
  // below does produce a polygon from it.
  EXPECT_EQ(std::unique_ptr<QRNPolygon>(trimmed->convertToPolygon()), nullptr);
  std::unique_ptr<QRNSurface> square(trimmed->convertToPlanarShape());
  ASSERT_NE(square, nullptr);
  auto* squarePolygon = dynamic_cast<QRNPolygon*>(square.get());
  ASSERT_NE(squarePolygon, nullptr);
  for (const QRNReal3D& p : squarePolygon->getVertices())
  {
    // Each coordinate must be 0.5 or 1.5, the loop's 0.25 and 0.75 times the side of 2. The test
    // does not depend on the vertex the polygon starts with or on its direction.
    EXPECT_NEAR(std::fabs(p.x - 1.0), 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(p.y - 1.0), 0.5, 1e-9);
  }

  // Degree 2 with a curved side: no polygon, a complex shape of its four sides.
  QRNTensor<QRNReal3D, 2> bulge = heightNet(3, 2, 2.0, [](double, double) { return 0.0; });
  // The middle point moves within the plane z = 0, so the surface stays planar while its side v =
  // 0 bows outward.
  bulge(1, 0) = QRNReal3D(1.0, -0.5, 0.0);
  QRNNUBSSurface quadratic(&record, clamped(2, {}), clamped(1, {}), bulge, kNubs);
  ASSERT_TRUE(quadratic.init(true));
  EXPECT_EQ(std::unique_ptr<QRNPolygon>(quadratic.convertToPolygon()), nullptr);
  std::unique_ptr<QRNComplexShape> complex(quadratic.convertToComplexShape());
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->getBoundaryCurves().size(), 4u);
  std::unique_ptr<QRNSurface> planar(quadratic.convertToPlanarShape());
  ASSERT_NE(planar, nullptr);
  EXPECT_NE(dynamic_cast<QRNComplexShape*>(planar.get()), nullptr);
  // This point is (1, -0.025, 0), below the chord y = 0 but above the curved side, which reaches y
  // = -0.25. It is contained only if the shape keeps the curve instead of its chord.
  EXPECT_NE(planar->contains(quadratic.evaluateAt(0.5, 0.1), 1e-6), 0);
}

TEST_F(NUBSBoundaryTest, GridsFollowTheSpans)
{
  GridSurface one(&record, clamped(1, {}), clamped(1, {}), bilinearNet({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}),
                  kNubs);
  ASSERT_TRUE(one.init(true));
  // A direction with no cells is refused.
  EXPECT_FALSE(one.computeGridFixed(0, 3));
  ASSERT_TRUE(one.computeGridFixed(1, 1));
  ASSERT_EQ(one.grid.triangles.size(), 2u);
  // The single cell is split along the diagonal from (1, 0) to (0, 1). Both triangles run
  // counter-clockwise in the parameters and start at opposite corners.
  const QRNReal2D expected[2][3] = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {0, 1}, {1, 0}}};
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_EQ(one.grid.triangles[t].params[k].x, expected[t][k].x);
      EXPECT_EQ(one.grid.triangles[t].params[k].y, expected[t][k].y);
      expectNear(one.grid.triangles[t].points[k], one.evaluateAt(expected[t][k].x, expected[t][k].y), 0.0);
    }

  struct Case
  {
    std::vector<double> interior;
    std::size_t triangles;
  };
  // Eleven interior knots cut the range into twelve equal spans.
  const std::vector<double> twelve = {1 / 12., 2 / 12., 3 / 12., 4 / 12., 5 / 12., 6 / 12.,
                                      7 / 12., 8 / 12., 9 / 12., 10 / 12., 11 / 12.};
  // One span: (3 + 1) cells a direction; 12 spans: 12 cells.
  for (const Case& c : {Case{{}, 32u}, Case{twelve, 2u * 12u * 12u}})
  {
    // A clamped cubic needs four control points more than it has interior knots: 4 for one span,
    // 15 for twelve.
    const int n = static_cast<int>(c.interior.size()) + 4;
    GridSurface s(&record, clamped(3, c.interior), clamped(3, c.interior),
                  heightNet(n, n, 1.0, [](double x, double y) { return x * y; }), kNubs);
    ASSERT_TRUE(s.init(true));
    ASSERT_TRUE(s.computeGridAdapt(30));
    // Each cell gives two triangles, so four cells a direction make 2 * 4 * 4 = 32 and twelve make
    // 288.
    EXPECT_EQ(s.grid.triangles.size(), c.triangles);
  }
}

TEST_F(NUBSBoundaryTest, ContainmentRangesEdgesAndTriangles)
{
  QRNTensor<QRNReal3D, 2> net = heightNet(3, 3, 1.0, [](double x, double y) { return x * y; });
  // Column v = 0 collapsed to a pole.
  for (int i = 0; i < 3; ++i)
    net(i, 0) = QRNReal3D(0.5, 0, 0);
  QRNNUBSSurface s(&record, clamped(2, {}), clamped(2, {}), net, kNubs);
  ASSERT_TRUE(s.init(true));
  const double tol = 1e-3;
  struct Case
  {
    double u, v;
    bool plain;
    // 0 is outside, 1 inside and 2 on the boundary.
    int tolerant;
  };
  // Just outside the range, 5e-9 still counts as the edge but 2e-8 does not, although both are far
  // within tol in space. Near v = 0 the point is about 1e-6 from the pole and so on the boundary;
  // at v = 0.999 it is slightly more than 1e-3 from the edge v = 1, and so inside.
  const Case cases[] = {
      // On a parameter edge the point meets that edge in space: 2.
      {0.5, 0.5, true, 1},       {1 + 5e-9, 0.5, false, 2}, {-5e-9, 0.5, false, 2},
      {1 + 2e-8, 0.5, false, 0}, {0.5, 1e-6, true, 2},      {0.5, 0.999, true, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << c.u << ", " << c.v);
    EXPECT_EQ(s.contains(c.u, c.v), c.plain);
    EXPECT_EQ(s.contains(c.u, c.v, tol), c.tolerant);
  }
  const QRNReal2D inner[3] = {{0.2, 0.2}, {0.4, 0.2}, {0.2, 0.4}};
  // Only the first corner touches the edge u = 0, and that is enough to turn the result from 1
  // into 2.
  const QRNReal2D border[3] = {{0.0, 0.2}, {0.4, 0.2}, {0.2, 0.4}};
  EXPECT_EQ(s.containsTriangle(inner), 1);
  EXPECT_EQ(s.containsTriangle(border), 2);

  std::vector<double> us;
  s.addCanonicalHorizontalBoundaryIntersections(1.5, us);
  EXPECT_TRUE(us.empty());
  // The line v = 1 coincides with the upper edge and still yields both ends of the range, whereas
  // v = 1.5 above misses the domain and adds nothing.
  s.addCanonicalHorizontalBoundaryIntersections(1.0, us);
  EXPECT_EQ(us, (std::vector<double>{0.0, 1.0}));
}

// A channel z = (2x - 1)² over [0, 1]², straight along y.
std::unique_ptr<QRNNUBSSurface> channel(QRNSkinParameters* record)
{
  // The middle points at z = -1 are not on the surface: at u = 0.5 the height is 0.25 - 0.5 + 0.25
  // = 0. With x at 0, 0.5, 1 and y at 0, 1, the parameters u and v equal x and y, which the tests
  // use.
  QRNTensor<QRNReal3D, 2> net(3, 2);
  for (int j = 0; j < 2; ++j)
  {
    net(0, j) = QRNReal3D(0, j, 1);
    net(1, j) = QRNReal3D(0.5, j, -1);
    net(2, j) = QRNReal3D(1, j, 1);
  }
  auto s = std::make_unique<QRNNUBSSurface>(record, clamped(2, {}), clamped(1, {}), net, kNubs);
  EXPECT_TRUE(s->init(true));
  return s;
}

TEST_F(NUBSBoundaryTest, LinesRaysAndReflections)
{
  auto s = channel(&record);
  // The solutions of (2x - 1)² = 0.5, about 0.146 and 0.854, where the height z = 0.5 meets the
  // channel walls.
  const double tol = 1e-6, near = 0.5 - std::sqrt(0.5) / 2.0, far = 0.5 + std::sqrt(0.5) / 2.0;
  double u = -1, v = -1, t = 0;
  // The line along x at z = 0.5 from x = 0.6: the nearer crossing is behind.
  ASSERT_EQ(s->intersectsStraightLine({0.6, 0.5, 0.5}, {1, 0, 0}, u, v, t, tol), 1);
  // The crossings lie at t = 0.254 and t = -0.454 along the line; the first is expected. The
  // reversed ray below finds the other one at t = 0.454.
  EXPECT_NEAR(t, far - 0.6, 1e-6);
  EXPECT_NEAR(u, far, 1e-6);
  ASSERT_EQ(s->intersectsRay({0.6, 0.5, 0.5}, {-1, 0, 0}, u, v, t, tol), 1);
  EXPECT_NEAR(t, 0.6 - near, 1e-6);
  EXPECT_NEAR(v, 0.5, 1e-6);
  // Nothing in front: the ray leaves the channel upward.
  EXPECT_EQ(s->intersectsRay({0.5, 0.5, 2.0}, {0, 0, 1}, u, v, t, tol), 0);
  EXPECT_EQ(s->intersectsRay({0.5, 0.5, 2.0}, {0, 0, -1}, u, v, t, tol), 1);
  // The floor of the channel at x = 0.5 has z = 0, two units below the start.
  EXPECT_NEAR(t, 2.0, 1e-6);

  // A ray that crosses twice reflects at the first crossing.
  QRNReal3D q(7, 7, 7), r(7, 7, 7);
  // The direction has length 2 on purpose: the expected reflection is computed from the unit
  // vector d, so the result must not scale with the input.
  const int c = s->computeReflectedRay({-1, 0.5, 0.5}, {2, 0, 0}, q, r, tol);
  ASSERT_NE(c, 0);
  expectNear(q, {near, 0.5, 0.5}, 1e-6);
  const double slope = 4.0 * (2.0 * near - 1.0);  // dz/dx of the channel
  // Gradient of z - f(x), scaled to length 1 below. Its sign does not matter, as the normal enters
  // the reflection formula twice. Here the slope is about -2.83 and the reflected ray about
  // (-0.778, 0, -0.629).
  QRNReal3D normal(-slope, 0, 1);
  normal = (1.0 / normal.norm()) * normal;
  const QRNReal3D d(1, 0, 0);
  expectNear(r, d - (2.0 * d.dot(normal)) * normal, 1e-6);
  // From inside the channel the crossing behind does not count.
  ASSERT_NE(s->computeReflectedRay({0.5, 0.5, 0.5}, {1, 0, 0}, q, r, tol), 0);
  expectNear(q, {far, 0.5, 0.5}, 1e-6);

  // A zero direction has no reflection: the call returns 0 and must leave both outputs as they
  // were. The sevens make any write visible.
  QRNReal3D untouchedQ(7, 7, 7), untouchedR(7, 7, 7);
  EXPECT_EQ(s->computeReflectedRay({0, 0, 0}, {0, 0, 0}, untouchedQ, untouchedR, tol), 0);
  expectNear(untouchedQ, {7, 7, 7}, 0.0);
  expectNear(untouchedR, {7, 7, 7}, 0.0);

  QRNSegment down(&record, {0.5, 0.5, 1}, {0.5, 0.5, -2});
  ASSERT_TRUE(s->coarseSegmentIntersection(down, u, v));
  // The intersection is a coarse one, so u is held to 0.05 only.
  EXPECT_NEAR(u, 0.5, 0.05);
  QRNSegment above(&record, {0.5, 0.5, 1}, {0.5, 0.5, 3});
  EXPECT_FALSE(s->coarseSegmentIntersection(above, u, v));
}

TEST_F(NUBSBoundaryTest, ShadowsOfTheNetAndTheLoop)
{
  auto s = channel(&record);
  for (bool flag : {false, true})
  {
    double* xy = nullptr;
    // Without an external loop the flag falls back to the net.
    const int n = s->computeXYShadow(xy, flag);
    // The call allocates the array and hands it over, so it is released with delete[].
    std::unique_ptr<double[]> owned(xy);
    ASSERT_EQ(n, 6);
    // Points are stored as x, y pairs, row after row of the 3 x 2 net. Row 1, column 1 is point 3,
    // at xy[6] and xy[7].
    EXPECT_EQ(xy[2 * (1 * 2 + 1)], 0.5);
    EXPECT_EQ(xy[2 * (1 * 2 + 1) + 1], 1.0);
  }
  ASSERT_NE(s->insBoundaryLoop({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}, true), nullptr);
  double* xy = nullptr;
  const int n = s->computeXYShadow(xy, true);
  std::unique_ptr<double[]> owned(xy);
  ASSERT_GE(n, 4);
  // With an external loop the shadow starts at the loop's first point; x equals u on this surface,
  // hence 0.2.
  EXPECT_NEAR(xy[0], 0.2, 1e-12);
}

TEST_F(NUBSBoundaryTest, ClosureHalfAndSphereRecognition)
{
  const double t = record.tolerance;
  // A closed ring of rows: row 0 repeats as the last row.
  QRNTensor<QRNReal3D, 2> ring(5, 3);
  const QRNReal3D around[5] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j)
      ring(i, j) = around[i] + QRNReal3D(0, 0, j);
  QRNTensor<QRNReal3D, 2> point(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      point(i, j) = QRNReal3D(1, 2, 3);
  QRNTensor<QRNReal3D, 2> twoRows(2, 3);
  for (int j = 0; j < 3; ++j)
    twoRows(0, j) = twoRows(1, j) = QRNReal3D(0, j, 0);
  QRNTensor<QRNReal3D, 2> transposed(3, 5);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j)
      transposed(j, i) = ring(i, j);
  // 1 means closed along the first index, 2 along the second and 0 not closed. Equal first and
  // last rows are not sufficient: a net shrunk to one point and a net of just two equal rows both
  // give 0.
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(ring, t), 1);
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(transposed, t), 2);
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(point, t), 0);
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(twoRows, t), 0);

  // A symmetric arch along x: the v iso-lines are half turns.
  QRNTensor<QRNReal3D, 2> arch(2, 4);
  // The profile mirrors in y, and its first and last legs point along +z and -z, so the end
  // tangents are opposite, as in a half turn.
  const QRNReal3D profile[4] = {{0, 1, 0}, {0, 1, 1}, {0, -1, 1}, {0, -1, 0}};
  for (int j = 0; j < 4; ++j)
  {
    arch(0, j) = profile[j];
    arch(1, j) = profile[j] + QRNReal3D(3, 0, 0);
  }
  QRNNUBSSurface half(&record, clamped(1, {}), clamped(3, {}), arch, kNubs);
  ASSERT_TRUE(half.init(true));
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(arch, t), 0);
  EXPECT_EQ(half.checkIfHalf(), 2);
  EXPECT_EQ(half.checkIfSphere(), 0);

  // Poles at u = 0 and u = 1.
  QRNTensor<QRNReal3D, 2> lens(3, 3);
  for (int j = 0; j < 3; ++j)
  {
    lens(0, j) = QRNReal3D(0, 0, -1);
    // The middle row covers just the angles 0, 1 and 2 radians, so the expected 1 depends on the
    // collapsed end rows, not on a round, closed shape.
    lens(1, j) = QRNReal3D(std::cos(j * 1.0), std::sin(j * 1.0), 0);
    lens(2, j) = QRNReal3D(0, 0, 1);
  }
  QRNNUBSSurface sphere(&record, clamped(2, {}), clamped(2, {}), lens, kNubs);
  ASSERT_TRUE(sphere.init(true));
  EXPECT_EQ(sphere.checkIfSphere(), 1);

  QRNNUBSSurface flat(&record, clamped(1, {}), clamped(1, {}),
                      bilinearNet({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}), kNubs);
  ASSERT_TRUE(flat.init(true));
  EXPECT_EQ(QRNNUBSSurface::checkIfClosed(flat.getControlPoints(), t), 0);
  EXPECT_EQ(flat.checkIfHalf(), 0);
  EXPECT_EQ(flat.checkIfSphere(), 0);

  QRNReal3D p, du, dv, n;
  flat.getTriad(p, du, dv, n);
  expectNear(p, {0.15, 0.15, 0}, 1e-12);
  // The triad is taken at (0.15, 0.15) and its vectors have length 0.15, not 1.
  expectNear(n, {0, 0, 0.15}, 1e-12);
  expectNear(du, {0.15, 0, 0}, 1e-12);
}

TEST_F(NUBSBoundaryTest, RecognitionOfTheCanonicalBuilders)
{
  struct Case
  {
    const char* name;
    QRNNURBSSurface* surface;
    // Expected results of the three checks; -1 skips a check for that surface.
    int closed, half, sphere;
  };
  const Case cases[] = {
      {"cylinder", QRNNURBSSurface::createCone({0, 0, 0}, QRNMatrix3D(), 2.0, 1.0, 1.0, &record), 1, -1, -1},
      {"half cylinder", QRNNURBSSurface::createHalfCone({0, 0, 0}, QRNMatrix3D(), 2.0, 1.0, 1.0, true, &record), 0,
       2, 0},
      {"sphere", QRNNURBSSurface::createSphere({1, 2, 3}, 2.0, &record), -1, -1, 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The builders return bare pointers, and each surface gets its owner here.
    std::unique_ptr<QRNNURBSSurface> s(c.surface);
    ASSERT_NE(s, nullptr);
    if (c.closed >= 0)
      EXPECT_EQ(QRNNUBSSurface::checkIfClosed(s->getControlPoints(), record.tolerance), c.closed);
    if (c.half >= 0)
      EXPECT_EQ(s->checkIfHalf(), c.half);
    if (c.sphere >= 0)
      EXPECT_EQ(s->checkIfSphere(), c.sphere);
  }
}

}  // namespace boundary_tests
