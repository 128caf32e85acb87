// The polygon as a bilinear B-spline patch and as a render representation.
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Points = std::vector<QRNReal3D>;

double planeGap(const QRNPolygon& p, const QRNReal3D& x)
{
  return std::fabs(p.getNormalVersor().dot(x - p.getOrigin()));
}

TEST(PolygonConversionTest, BilinearPatch)
{
  QRNSkinParameters record;
  {
    // A skew quadrilateral: the patch through its corners.
    const Points quad = {{0, 0, 0}, {2, 0, 0.1}, {2, 1, 0}, {0, 1, 0.1}};
    QRNPolygon p(&record, quad);
    ASSERT_TRUE(p.init(true));
    std::unique_ptr<QRNNUBSSurface> s(p.convertToBSpline());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getType(), QRNGeometricalObject::NUBS_SURFACE);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
      EXPECT_LT((s->evaluateAt(corners[i][0], corners[i][1]) - quad[i]).norm(), 1e-12) << i;
    EXPECT_TRUE(s->boundaryLoops.empty());
  }
  const struct
  {
    const char* name;
    Points vertices;
  } trimmed[] = {
      {"triangle in z = 2", {{0, 0, 2}, {3, 0, 2}, {1, 2, 2}}},
      {"pentagon in a tilted plane", {{0, 0, 0}, {2, 0, 1}, {2.5, 1, 1.75}, {1, 2, 1.5}, {-0.5, 1, 0.25}}},
  };
  for (const auto& c : trimmed)
  {
    SCOPED_TRACE(c.name);
    QRNPolygon p(&record, c.vertices);
    ASSERT_TRUE(p.init(true));
    std::unique_ptr<QRNNUBSSurface> s(p.convertToBSpline());
    ASSERT_TRUE(s);
    // The patch lies in the polygon's plane.
    for (double u : {0.0, 1.0})
      for (double v : {0.0, 1.0})
        EXPECT_LT(planeGap(p, s->evaluateAt(u, v)), 1e-12);
    const QRNBoundaryLoop* loop = s->getExternalBoundaryLoop();
    ASSERT_TRUE(loop);
    // Every vertex sits at its loop point, and the loop closes on the first one.
    for (const QRNReal3D& v : c.vertices)
    {
      double best = 1e300;
      for (const QRNReal2D& q : loop->points)
        best = std::min(best, (s->evaluateAt(q.x, q.y) - v).norm());
      EXPECT_LT(best, 1e-9);
    }
  }
}

TEST(PolygonConversionTest, RenderRepresentation)
{
  QRNSkinParameters record;
  const Points vertices = {{0, 0, 0}, {2, 0, 1}, {2.5, 1, 1.75}, {1, 2, 1.5}, {-0.5, 1, 0.25}};
  QRNPolygon p(&record, vertices);
  ASSERT_TRUE(p.init(true));
  ASSERT_TRUE(p.buildNURBSRep());
  const QRNNURBSSurfRep& rep = p.nurbsRep;
  EXPECT_EQ(rep.numUControlPoints, 2);
  EXPECT_EQ(rep.numVControlPoints, 2);
  EXPECT_EQ(rep.pointStride, 3);
  EXPECT_EQ(rep.uKnots, std::vector<float>({0, 0, 1, 1}));
  EXPECT_EQ(rep.vKnots, std::vector<float>({0, 0, 1, 1}));
  ASSERT_EQ(rep.controlPoints.size(), 12u);
  ASSERT_EQ(rep.controlNormals.size(), 12u);
  const auto point = [&](int k)
  { return QRNReal3D(rep.controlPoints[3 * k], rep.controlPoints[3 * k + 1], rep.controlPoints[3 * k + 2]); };
  const QRNReal3D p00 = point(0), du = point(1) - p00, dv = point(2) - p00;
  // A square in the plane: (1, 1) completes it, the normals are the plane's.
  EXPECT_LT((point(3) - (p00 + du + dv)).norm(), 1e-5);
  EXPECT_NEAR(du.norm(), dv.norm(), 1e-5);
  EXPECT_NEAR(du.dot(dv), 0, 1e-5);
  for (int k = 0; k < 4; ++k)
  {
    EXPECT_LT(planeGap(p, point(k)), 1e-5);
    const QRNReal3D n(rep.controlNormals[3 * k], rep.controlNormals[3 * k + 1], rep.controlNormals[3 * k + 2]);
    EXPECT_NEAR(std::fabs(n.dot(p.getNormalVersor())), 1, 1e-5);
  }
  // One trim loop: edge i from vertex i to vertex i + 1 at its place in the square.
  ASSERT_EQ(rep.trimLoops.size(), 1u);
  ASSERT_EQ(rep.trimLoops[0].size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i)
  {
    const QRNNURBSCurveRep& edge = rep.trimLoops[0][i];
    EXPECT_EQ(edge.stride, 3);
    EXPECT_EQ(edge.knots, std::vector<float>({0, 0, 1, 1}));
    ASSERT_EQ(edge.controlPoints.size(), 6u);
    for (int end = 0; end < 2; ++end)
    {
      const QRNReal3D& expected = vertices[(i + end) % vertices.size()];
      const float s = edge.controlPoints[3 * end], t = edge.controlPoints[3 * end + 1];
      EXPECT_EQ(edge.controlPoints[3 * end + 2], 1.0f);
      EXPECT_GE(s, 0.0f);
      EXPECT_LE(s, 1.0f);
      EXPECT_LT((p00 + s * du + t * dv - expected).norm(), 1e-5) << i << " " << end;
    }
  }
  // Rebuilding replaces the loops rather than adding to them.
  ASSERT_TRUE(p.buildNURBSRep());
  EXPECT_EQ(p.nurbsRep.trimLoops.size(), 1u);
  // A polygon never initialised has no box to build from.
  QRNPolygon raw(&record, vertices);
  EXPECT_FALSE(raw.buildNURBSRep());
}

}  // namespace
