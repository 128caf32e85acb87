// Mesh vertices placed on B-spline surfaces over a front edge: triangle apices
// and quadrilateral corners at the requested distances and sides.
#include "SurfaceNets.h"

#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace vertex_tests {

using SurfaceNets::clamped;
using SurfaceNets::kNubs;

// The bilinear patch over the unit square maps (u, v) to (u, v, 0), so parameters and coordinates
// can be read as the same numbers in the tests below.
std::unique_ptr<QRNNUBSSurface> plane(QRNSkinParameters* record)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 0);
  net(1, 0) = QRNReal3D(1, 0, 0);
  net(1, 1) = QRNReal3D(1, 1, 0);
  net(0, 1) = QRNReal3D(0, 1, 0);
  auto s = std::make_unique<QRNNUBSSurface>(record, clamped(1, {}), clamped(1, {}), net, kNubs);
  // EXPECT, not ASSERT: the fatal form returns without a value and so cannot be used in a function
  // that returns one.
  EXPECT_TRUE(s->init(true));
  return s;
}

// The evenly spaced x and y make the patch follow x = 3u and y = 3v; only z bends.
std::unique_ptr<QRNNUBSSurface> bentBicubic(QRNSkinParameters* record)
{
  QRNTensor<QRNReal3D, 2> net(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      net(i, j) = QRNReal3D(i, j, 0.6 * std::sin(i * 1.3) * std::cos(j * 0.9));
  auto s = std::make_unique<QRNNUBSSurface>(record, clamped(3, {}), clamped(3, {}), net, kNubs);
  EXPECT_TRUE(s->init(true));
  return s;
}

// Projects w - m onto the direction. Only the sign matters: positive means that w lies on that
// side of the edge midpoint m.
double side(const QRNReal2D& w, const QRNReal2D& m, const QRNReal2D& direction)
{
  return (w.x - m.x) * direction.x + (w.y - m.y) * direction.y;
}

TEST(NUBSVertexTest, PlaneApexAndQuadCorners)
{
  QRNSkinParameters record;
  auto s = plane(&record);
  QRNReal3D P3;
  QRNReal2D w3;
  // The edge runs in +u at v = 0.5 and the apex falls below it, at 0.5 - 0.2 = 0.3. The
  // quadrilaterals further down, built on the same edge, go to the other side.
  ASSERT_TRUE(s->thirdVertex({0.3, 0.5, 0}, {0.3, 0.5}, {0.7, 0.5, 0}, {0.7, 0.5}, P3, w3, 0.2));
  EXPECT_NEAR(P3.x, 0.5, 1e-9);
  EXPECT_NEAR(P3.y, 0.3, 1e-9);
  EXPECT_NEAR(w3.y, 0.3, 1e-9);

  struct Case
  {
    bool square;
    double h, far;
  };
  // A square of the edge's length when h reaches it, else a rectangle of height h.
  for (const Case& c : {Case{true, 0.5, 0.9}, Case{false, 0.2, 0.7}, Case{true, 0.2, 0.7}})
  {
    QRNReal3D Q3, Q4;
    QRNReal2D q3, q4;
    // Parameters come before points here, the reverse of thirdVertex, which takes point and
    // parameter pairs. The third corner stands over the second edge end, the fourth over the
    // first.
    ASSERT_TRUE(s->verticesForQuad({0.3, 0.5}, {0.7, 0.5}, {0.3, 0.5, 0}, {0.7, 0.5, 0}, c.square, c.h, Q3, Q4, q3,
                                   q4));
    EXPECT_NEAR(Q3.x, 0.7, 1e-3);
    EXPECT_NEAR(Q3.y, c.far, 1e-3);
    EXPECT_NEAR(Q4.x, 0.3, 1e-3);
    EXPECT_NEAR(Q4.y, c.far, 1e-3);
  }

  double u = 0.5, v = 0.5;
  // Points at distance 1 from both centres do exist on this patch, near (0.5, 0.866), so the
  // refusal is not for want of a solution.
  EXPECT_FALSE(s->spheresIntersection({0, 0, 0}, {1, 0, 0}, 1, 1, u, v, 1e-3, -1));
}

TEST(NUBSVertexTest, BorderEdgesFallBackToSampling)
{
  QRNSkinParameters record;
  auto s = plane(&record);
  // The apex would lie beyond the far side: the best sample is on that side.
  QRNReal3D P3;
  QRNReal2D w3;
  // With the ends swapped, the apex side is +v. Height 1.2 would put it at (0.5, 1.2), outside the
  // square, so the sampled point on v = 1 is returned instead.
  ASSERT_TRUE(s->thirdVertex({0.7, 0, 0}, {0.7, 0}, {0.3, 0, 0}, {0.3, 0}, P3, w3, 1.2));
  EXPECT_NEAR(P3.y, 1.0, 1e-6);
  EXPECT_GT(P3.x, 0.0);
  EXPECT_LT(P3.x, 1.0);
  // An edge beyond the side v = 1 with its apex outside: nothing to sample.
  EXPECT_FALSE(s->thirdVertex({0.7, 1, 0}, {0.7, 1.02}, {0.3, 1, 0}, {0.3, 1.02}, P3, w3, 0.2));
}

TEST(NUBSVertexTest, CurvedSurfacesKeepDistancesAndSides)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    // Each factory hands over a raw pointer that the caller must own, which is why the bicubic one
    // calls release() and the loop wraps the result in a unique_ptr.
    std::function<QRNNUBSSurface*()> make;
    QRNReal2D w1, w2;
  };
  const Case cases[] = {
      {"cylinder", [&] { return QRNNURBSSurface::createCone({0, 0, 0}, QRNMatrix3D(), 2.0, 1.0, 1.0, &record); },
       {0.2, 0.5}, {0.24, 0.5}},
      {"bicubic", [&] { return bentBicubic(&record).release(); }, {0.4, 0.45}, {0.5, 0.5}},
      {"sphere", [&] { return QRNNURBSSurface::createSphere({1, 2, 3}, 2.0, &record); }, {0.3, 0.4}, {0.33, 0.45}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QRNNUBSSurface> s(c.make());
    ASSERT_NE(s, nullptr);
    const QRNReal3D P1 = s->evaluateAt(c.w1.x, c.w1.y), P2 = s->evaluateAt(c.w2.x, c.w2.y);
    const double L = (P2 - P1).norm(), h = 0.8 * L;
    const QRNReal2D D(c.w1.x - c.w2.x, c.w1.y - c.w2.y), m(0.5 * (c.w1.x + c.w2.x), 0.5 * (c.w1.y + c.w2.y));
    // The distance from the apex to either edge end: half the edge and the height are the legs.
    // With h = 0.8 L it is about 0.943 L.
    const double r = std::sqrt(0.25 * L * L + h * h);

    QRNReal3D P3;
    QRNReal2D w3;
    ASSERT_TRUE(s->thirdVertex(P1, c.w1, P2, c.w2, P3, w3, h));
    EXPECT_NEAR((P3 - P1).norm(), r, 0.02 * r);
    EXPECT_NEAR((P3 - P2).norm(), r, 0.02 * r);
    // (-D.y, D.x) is D turned by a quarter, so the apex must lie on that side of the edge in the
    // parameter plane. The quad corners use the opposite vector.
    EXPECT_GT(side(w3, m, {-D.y, D.x}), 0.0);

    QRNReal3D Q3, Q4;
    QRNReal2D q3, q4;
    ASSERT_TRUE(s->verticesForQuad(c.w1, c.w2, P1, P2, false, h, Q3, Q4, q3, q4));
    // A corner is h from the edge end it stands over and one diagonal from the other, about 1.281
    // L here. Checking both distances also catches swapped corners.
    const double diag = std::sqrt(L * L + h * h);
    EXPECT_NEAR((Q3 - P2).norm(), h, 0.02 * diag);
    EXPECT_NEAR((Q3 - P1).norm(), diag, 0.02 * diag);
    EXPECT_NEAR((Q4 - P1).norm(), h, 0.02 * diag);
    EXPECT_NEAR((Q4 - P2).norm(), diag, 0.02 * diag);
    EXPECT_GT(side(q3, m, {D.y, -D.x}), 0.0);
    EXPECT_GT(side(q4, m, {D.y, -D.x}), 0.0);
    // Both corners lie on the surface where they were solved.
    for (const auto& [point, w] : {std::pair{Q3, q3}, std::pair{Q4, q4}})
      EXPECT_LT((s->evaluateAt(w.x, w.y) - point).norm(), 1e-12);
  }
}

}  // namespace vertex_tests
