// Adjacency repairs of polygons: nearest edges, snapping onto shared lines,
// the tilt-limited move onto a shared segment, and stitching.
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Points = std::vector<QRNReal3D>;

const Points kLeft = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

QRNPolygon made(QRNSkinParameters* record, const Points& points)
{
  QRNPolygon p(record, points);
  EXPECT_TRUE(p.init(true));
  return p;
}

double degrees(double radians) { return radians * 180.0 / M_PI; }

TEST(PolygonAdjacencyTest, CoplanarSnapsByMode)
{
  QRNSkinParameters record;
  const Points gapped = {{1.0005, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.0005, 1, 0}};
  const struct
  {
    int mode;
    bool result;
    double leftX, rightX;  // the facing edges' x afterwards
  } cases[] = {
      {0, true, 1.00025, 1.00025},
      {1, true, 1.0, 1.0},        // P2 onto P1
      {2, true, 1.0005, 1.0005},  // P1 onto P2
      {3, false, 1.0, 1.0005},
      {-1, false, 1.0, 1.0005},
  };
  for (const auto& c : cases)
  {
    QRNPolygon A = made(&record, kLeft), B = made(&record, gapped);
    EXPECT_EQ(QRNPolygon::makeCoplanarPolygonsAdjacent(A, B, 0.001, c.mode), c.result) << c.mode;
    for (int i : {1, 2})
      EXPECT_NEAR(A.getVertices()[i].x, c.leftX, 1e-12) << c.mode;
    for (int i : {0, 3})
      EXPECT_NEAR(B.getVertices()[i].x, c.rightX, 1e-12) << c.mode;
    // The far edges stay.
    EXPECT_EQ(A.getVertices()[0].x, 0.0);
    EXPECT_EQ(B.getVertices()[1].x, 2.0);
  }
  // Facing edges more than 2 tol apart stay where they are.
  QRNPolygon A = made(&record, kLeft), B = made(&record, {{1.0021, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.0021, 1, 0}});
  QRNPolygon::makeCoplanarPolygonsAdjacent(A, B, 0.001, 0);
  EXPECT_EQ(A.getVertices()[1].x, 1.0);
  EXPECT_EQ(B.getVertices()[0].x, 1.0021);
}

TEST(PolygonAdjacencyTest, ThreeArgumentForm)
{
  QRNSkinParameters record;
  // Too far apart for the widened boxes: nothing moves.
  QRNPolygon A = made(&record, kLeft), B = made(&record, {{1.01, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.01, 1, 0}});
  EXPECT_FALSE(QRNPolygon::makePolygonsAdjacent(A, B, 0.001));
  EXPECT_EQ(B.getVertices()[0].x, 1.01);
  EXPECT_EQ(A.getVertices()[1].x, 1.0);

  // The bottom and a side face of a box, the side's lower edge 0.0003 too high:
  // its ends slide down its vertical edges onto the line where the planes meet.
  QRNPolygon bottom = made(&record, kLeft);
  QRNPolygon side = made(&record, {{1, 0, 0.0003}, {1, 1, 0.0003}, {1, 1, 1}, {1, 0, 1}});
  EXPECT_TRUE(QRNPolygon::makePolygonsAdjacent(bottom, side, 0.001));
  for (int i : {0, 1})
  {
    EXPECT_NEAR(side.getVertices()[i].z, 0, 1e-12);
    EXPECT_NEAR(side.getVertices()[i].x, 1, 1e-12);
  }
  EXPECT_NEAR(side.getVertices()[1].y, 1, 1e-12);
  EXPECT_EQ(side.getVertices()[2].z, 1.0);
}

TEST(PolygonAdjacencyTest, FiveArgumentFormTiltAndDistance)
{
  QRNSkinParameters record;
  const double h = std::tan(2.0 * M_PI / 180.0);
  // P1's edge from (0,0,0) to (1,0,h) runs at 2 degrees to P2's plane z = 0.
  const Points tiltedP1 = {{0, 0, 0}, {0, -1, 0}, {1, -1, h}, {1, 0, h}};
  const double expectedTilt = degrees(std::asin(std::sin(4.0 * M_PI / 180.0) / 2.0));
  {
    QRNPolygon P1 = made(&record, tiltedP1), P2 = made(&record, kLeft);
    double maxDist = 0.1, maxAngle = 1.0;
    EXPECT_FALSE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 1));
    EXPECT_NEAR(maxAngle, expectedTilt, 1e-9);
    EXPECT_EQ(maxDist, 0.1);
    EXPECT_EQ(P2.getVertices(), kLeft);
  }
  {
    QRNPolygon P1 = made(&record, tiltedP1), P2 = made(&record, kLeft);
    double maxDist = 0.1, maxAngle = 5.0;
    EXPECT_TRUE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 1));
    EXPECT_EQ(P2.getVertices()[0], QRNReal3D(0, 0, 0));
    EXPECT_NEAR((P2.getVertices()[1] - QRNReal3D(1, 0, h)).norm(), 0, 1e-12);
    // Flattened into a plane through the edge.
    EXPECT_TRUE(P2.isPlanar(1e-12));
    EXPECT_NEAR(P2.getNormalVersor().dot(QRNReal3D(1, 0, h).versor()), 0, 1e-12);
    EXPECT_EQ(P1.getVertices(), tiltedP1);
  }
  {
    // The nearest-edge measure over maxDist comes back in maxDist.
    QRNPolygon P1 = made(&record, tiltedP1), P2 = made(&record, kLeft);
    double maxDist = 1e-4, maxAngle = 5.0;
    EXPECT_FALSE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 2));
    int e1 = 0, e2 = 0;
    EXPECT_DOUBLE_EQ(maxDist, QRNPolygon::nearestEdges(P1, P2, e1, e2));
    // A snap farther than maxDist comes back as the distance.
    maxDist = 0.01;
    EXPECT_FALSE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 1));
    EXPECT_NEAR(maxDist, h, 1e-12);
    EXPECT_EQ(P2.getVertices(), kLeft);
  }
  {
    // Mode 0: P1's half passes, P2's tilt fails; neither polygon moves.
    const double d = 0.02;
    const Points P1points = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}};
    QRNPolygon P1 = made(&record, P1points);
    QRNPolygon P2 = made(&record, {{0, 0, 0}, {1, 2 * d, 0}, {1, 2 * d, 1}, {0, 0, 1}});
    double maxDist = 0.05, maxAngle = 0.5;
    EXPECT_FALSE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 0));
    EXPECT_GT(maxAngle, 1.0);
    EXPECT_EQ(P1.getVertices(), P1points);
    // With room for the tilt both move onto the middle segment.
    maxAngle = 2.0;
    EXPECT_TRUE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 0));
    EXPECT_NEAR((P1.getVertices()[1] - QRNReal3D(1, d, 0)).norm(), 0, 1e-12);
    EXPECT_NEAR((P2.getVertices()[1] - QRNReal3D(1, d, 0)).norm(), 0, 1e-12);
  }
  {
    QRNPolygon P1 = made(&record, tiltedP1), P2 = made(&record, kLeft);
    double maxDist = 0.1, maxAngle = 5.0;
    EXPECT_TRUE(QRNPolygon::makePolygonsAdjacent(P1, P2, maxDist, maxAngle, 7));  // any other mode: nothing
    EXPECT_EQ(P2.getVertices(), kLeft);
  }
}

TEST(PolygonAdjacencyTest, NearestEdgesSearchesBothWays)
{
  QRNSkinParameters record;
  // A small triangle just below the middle of a long edge: the pair counts
  // only with the long edge as the segment (the short edge's ends lie near
  // it, not the long edge's ends near the short one).
  const QRNPolygon big = made(&record, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {-5, 5, 0}});
  const QRNPolygon small = made(&record, {{4, -0.1, 0}, {6, -0.1, 0}, {5, -1, 0}});
  int e1 = -1, e2 = -1;
  const double m = QRNPolygon::nearestEdges(big, small, e1, e2);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e2, 0);
  EXPECT_NEAR(m, 0.02, 1e-12);
  // With the polygons exchanged the second pass finds it.
  e1 = e2 = -1;
  EXPECT_NEAR(QRNPolygon::nearestEdges(small, big, e1, e2), 0.02, 1e-12);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e2, 0);
  // Nothing measured: the indices stay.
  QRNPolygon empty(&record);
  e1 = e2 = 9;
  QRNPolygon::nearestEdges(empty, small, e1, e2);
  EXPECT_EQ(e1, 9);
}

TEST(PolygonAdjacencyTest, Stitching)
{
  QRNSkinParameters record;
  const Points right = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  const Points rightClockwise = {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}};
  QRNPolygon P1 = made(&record, kLeft), P2 = made(&record, right), P2cw(&record, rightClockwise);
  ASSERT_TRUE(P2cw.init(true));
  double tol = 0.001;
  std::unique_ptr<QRNPolygon> a(QRNPolygon::stitchPolygons(P1, P2, tol));
  tol = 0.001;
  std::unique_ptr<QRNPolygon> b(QRNPolygon::stitchPolygons(P1, P2cw, tol));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getVertices().size(), 6u);
  EXPECT_TRUE(a->equals(*b, 1e-12, true));
  EXPECT_EQ(P1.getVertices(), kLeft);

  // Touching only at a corner: no shared edge, tol holds the nearest-edge measure.
  QRNPolygon corner = made(&record, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  tol = 0.001;
  EXPECT_EQ(QRNPolygon::stitchPolygons(P1, corner, tol), nullptr);
  int e1 = 0, e2 = 0;
  EXPECT_DOUBLE_EQ(tol, QRNPolygon::nearestEdges(P1, corner, e1, e2));
  EXPECT_GT(tol, 0.5);
}

TEST(PolygonAdjacencyTest, ArcsineInDegrees)
{
  EXPECT_EQ(QRNMath::asinHelper(1.5), 90.0);
  EXPECT_EQ(QRNMath::asinHelper(1.0), 90.0);
  EXPECT_EQ(QRNMath::asinHelper(-2.0), -90.0);
  EXPECT_NEAR(QRNMath::asinHelper(0.5), 30.0, 1e-12);
}

}  // namespace
