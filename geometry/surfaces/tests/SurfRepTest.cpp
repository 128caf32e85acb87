// The surface drawing record: the float layout of plain and rational nets,
// knots after the multiplicity adjustment, the canonical boundary, the
// surface's own record with its normals and trim loops, and the two angle
// helpers beside it.
#include "SurfaceNets.h"

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSSurfRep.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using SurfaceNets::clamped;
using SurfaceNets::randomNet;

constexpr QRNGeometricalObject::Type kPlain = QRNGeometricalObject::NUBS_SURFACE;

TEST(SurfRep, PlainAndRationalLayouts)
{
  QRNSkinParameters record;
  const QRNTensor<QRNReal3D, 2> net = randomNet(4, 4, 5);
  QRNNUBSSurface plain(&record, clamped(3, {}), clamped(3, {}), net, kPlain);
  QRNNURBSSurfRep rep;
  ASSERT_TRUE(rep.buildFromNURBS(&plain));
  EXPECT_EQ(rep.pointStride, 3);
  EXPECT_EQ(rep.numUControlPoints, 4);
  EXPECT_EQ(rep.numVControlPoints, 4);
  ASSERT_EQ(rep.controlPoints.size(), 48u);
  EXPECT_EQ(rep.uKnots.size(), 8u);
  EXPECT_EQ(rep.vKnots.size(), 8u);
  // The u index runs fastest: (1, 0) at float 3, (0, 1) at float 12.
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(rep.controlPoints[3 + c], static_cast<float>(net(1, 0)[c]));
    EXPECT_EQ(rep.controlPoints[12 + c], static_cast<float>(net(0, 1)[c]));
    EXPECT_EQ(rep.controlPoints[(2 + 3 * 4) * 3 + c], static_cast<float>(net(2, 3)[c]));
  }

  // Weight 2 at (0, 0) = (1, 2, 3): 2, 4, 6, 2. At (1, 0) the coordinate and
  // the weight are rounded to float before their product.
  QRNTensor<QRNReal3D, 2> net2 = net;
  net2(0, 0) = QRNReal3D(1, 2, 3);
  net2(1, 0) = QRNReal3D(0.1, 0.1, 0.1);
  QRNMatrix w(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      w(i, j) = 1.0;
  w(0, 0) = 2.0;
  w(1, 0) = 0.3;
  QRNNURBSSurface rational(&record, clamped(3, {}), clamped(3, {}), net2, w);
  ASSERT_TRUE(rep.buildFromNURBS(&rational));
  EXPECT_EQ(rep.pointStride, 4);
  ASSERT_EQ(rep.controlPoints.size(), 64u);
  EXPECT_EQ(std::vector<float>(rep.controlPoints.begin(), rep.controlPoints.begin() + 4),
            (std::vector<float>{2.0f, 4.0f, 6.0f, 2.0f}));
  const float rounded = static_cast<float>(static_cast<double>(0.1f) * static_cast<double>(0.3f));
  ASSERT_NE(rounded, static_cast<float>(0.1 * 0.3));  // the two orders differ here
  EXPECT_EQ(rep.controlPoints[4], rounded);
  EXPECT_EQ(rep.controlPoints[7], 0.3f);
  // Rebuilt as plain again: the record shrinks to three floats a point.
  ASSERT_TRUE(rep.buildFromNURBS(&plain));
  EXPECT_EQ(rep.controlPoints.size(), 48u);
}

TEST(SurfRep, KnotsKeepUpToTheOrder)
{
  QRNSkinParameters record;
  // Cubic in u with eight points: 0.5 four times is the order, kept as is.
  const std::vector<double> u = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
  // Linear in v with four points: 0.4 three times runs one past the order.
  const std::vector<double> v = {0, 0, 0.4, 0.4, 0.4, 1, 1};
  QRNNUBSSurface s(&record, u, v, randomNet(8, 5, 3), kPlain);
  QRNNURBSSurfRep rep;
  ASSERT_TRUE(rep.buildFromNURBS(&s));
  EXPECT_EQ(rep.uKnots, (std::vector<float>{0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1}));
  ASSERT_EQ(rep.vKnots.size(), 7u);
  EXPECT_EQ(rep.vKnots[2], 0.4f);
  EXPECT_EQ(rep.vKnots[3], 0.4f);
  EXPECT_GT(rep.vKnots[4], 0.4f);  // the copy beyond the order spread upwards
  EXPECT_LT(rep.vKnots[4], 1.0f);
}

TEST(SurfRep, CanonicalBoundaryReplacesEveryLoop)
{
  QRNNURBSSurfRep rep;
  rep.trimLoops.resize(3, std::vector<QRNNURBSCurveRep>(2));
  ASSERT_TRUE(rep.buildCanonicalBoundary());
  ASSERT_EQ(rep.trimLoops.size(), 1u);
  ASSERT_EQ(rep.trimLoops[0].size(), 1u);
  const QRNNURBSCurveRep& c = rep.trimLoops[0][0];
  EXPECT_EQ(c.knots, (std::vector<float>{0, 0, 0.25f, 0.5f, 0.75f, 1, 1}));
  EXPECT_EQ(c.controlPoints, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
  EXPECT_EQ(c.stride, 2);
  EXPECT_EQ(c.knots.size() - c.controlPoints.size() / c.stride, 2u);  // order 2
}

TEST(SurfRep, SurfaceRecordNormalsAndLoops)
{
  QRNSkinParameters record;
  // The plane z = 1: every net normal is (0, 0, 1).
  QRNTensor<QRNReal3D, 2> net(3, 4);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      net(i, j) = QRNReal3D(i, j, 1.0);
  QRNNUBSSurface s(&record, clamped(2, {}), clamped(2, {0.5}), net, kPlain);
  ASSERT_TRUE(s.init(true));
  const std::vector<QRNReal2D> hole = {QRNReal2D(0.4, 0.4), QRNReal2D(0.6, 0.4), QRNReal2D(0.6, 0.6),
                                       QRNReal2D(0.4, 0.6), QRNReal2D(0.4, 0.4)};
  const std::vector<QRNReal2D> outer = {QRNReal2D(0.1, 0.1), QRNReal2D(0.9, 0.1), QRNReal2D(0.9, 0.9),
                                        QRNReal2D(0.1, 0.9), QRNReal2D(0.1, 0.1)};
  struct Case
  {
    const char* name;
    std::vector<std::pair<std::vector<QRNReal2D>, bool>> loops;
    std::size_t expected;
    bool squareFirst;
  };
  const Case cases[] = {
      {"untrimmed", {}, 0, false},
      {"holes only: the square around them", {{hole, false}}, 2, true},
      {"outer and hole", {{hole, false}, {outer, true}}, 2, false},
  };
  for (const Case& c : cases) {
    s.boundaryLoops.clear();
    for (const auto& [points, external] : c.loops)
      ASSERT_TRUE(s.insBoundaryLoop(points, external)) << c.name;
    s.nurbsRep.trimLoops.resize(5);  // a stale record is replaced
    ASSERT_TRUE(s.buildNURBSRep()) << c.name;
    const QRNNURBSSurfRep& rep = s.nurbsRep;
    ASSERT_EQ(rep.controlNormals.size(), 36u) << c.name;
    for (int k = 0; k < 12; ++k) {
      EXPECT_FLOAT_EQ(rep.controlNormals[3 * k + 2], 1.0f) << c.name;
      EXPECT_FLOAT_EQ(rep.controlNormals[3 * k], 0.0f) << c.name;
    }
    ASSERT_EQ(rep.trimLoops.size(), c.expected) << c.name;
    if (c.squareFirst) {
      EXPECT_EQ(rep.trimLoops[0][0].knots.size(), 7u) << c.name;
    }
    if (c.expected == 2 && !c.squareFirst) {
      // External loops first: the outer loop's first pair lies on its rectangle.
      ASSERT_FALSE(rep.trimLoops[0].empty());
      const float u0 = rep.trimLoops[0][0].controlPoints[0];
      EXPECT_TRUE(std::fabs(u0 - 0.1f) < 1e-6f || std::fabs(u0 - 0.9f) < 1e-6f) << u0;
    }
  }
}

TEST(AngleHelpers, AsinInDegrees)
{
  EXPECT_EQ(QRNMath::asinHelper(1.5), 90.0L);
  EXPECT_EQ(QRNMath::asinHelper(1.0), 90.0L);
  EXPECT_EQ(QRNMath::asinHelper(-2.0), -90.0L);
  EXPECT_NEAR(static_cast<double>(QRNMath::asinHelper(0.5)), 30.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(QRNMath::asinHelper(-0.5)), -30.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(QRNMath::radiansToDegrees(3.141592653589793 / 4)), 45.0, 1e-12);
}

}  // namespace
