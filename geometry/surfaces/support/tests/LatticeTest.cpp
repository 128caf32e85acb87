#include <SurfKit/QRNInt2D.h>

#include <gtest/gtest.h>

namespace {

TEST(LatticeTest, SmallOperations)
{
  const QRNInt2D a(3, -2), b(1, 5);
  EXPECT_EQ(1, a == QRNInt2D(3, -2));
  EXPECT_EQ(0, a == b);
  EXPECT_EQ(1, equalInt2D(4, 7, 4, 7));
  EXPECT_EQ(0, equalInt2D(4, 7, 7, 4));
  const QRNInt2D d = a - b;
  EXPECT_EQ(2, d.x);
  EXPECT_EQ(-7, d.y);
  // Products beyond 32 bits.
  EXPECT_EQ(0x100000LL * 0x100000LL + 1, QRNInt2D(0x100000, 1).cross(QRNInt2D(-1, 0x100000)));
  const QRNInt2D s = QRNInt2D(5, 5).stepTowards(QRNInt2D(9, 5));
  EXPECT_EQ(1, s.x);
  EXPECT_EQ(-1, s.y);  // equal coordinates step backwards
  EXPECT_EQ(1, QRNInt2D(0, 0).isBehind(QRNInt2D(1, 1), QRNInt2D(1, 0)));
  EXPECT_EQ(0, QRNInt2D(1, 5).isBehind(QRNInt2D(1, 1), QRNInt2D(1, 0)));
}

TEST(LatticeTest, Orientation)
{
  EXPECT_EQ(1, latticeOrientation(0, 1, 0, 0, 1, 0));
  EXPECT_EQ(-1, latticeOrientation(0, -1, 0, 0, 1, 0));
  EXPECT_EQ(0, latticeOrientation(6, 9, 2, 3, 4, 6));
  EXPECT_EQ(0, QRNInt2D(5, 5).latticeOrientation(QRNInt2D(5, 5), QRNInt2D(8, 1)));
  // At the far end of the lattice a 32-bit product would overflow.
  EXPECT_EQ(-1, QRNInt2D(0x100000, 0).latticeOrientation(QRNInt2D(0, 0), QRNInt2D(0x100000, 0x100000)));
}

TEST(LatticeTest, CellOnCentreLine)
{
  struct Case
  {
    int px, py, qx, qy, rx, ry;
    bool expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 2, 2, true},   // the cell of q
      {2, 2, 0, 0, 2, 2, true},   // the cell of r
      {1, 1, 0, 0, 2, 2, true},   // through the lower-left corner and the interior
      {1, 0, 0, 0, 2, 0, true},   // along a row of centres
      {1, 1, 0, 0, 2, 0, false},  // outside the range of rows
      {3, 0, 0, 0, 2, 0, false},  // outside the range of columns
      {2, 0, 0, 0, 2, 3, false},  // in range, beside the line
      {1, 2, 0, 0, 2, 3, true},   // crossing the cell
      {0, 1, 0, 0, 1, 1, false},  // touches only the lower-right corner
      {1, 0, 0, 0, 1, 1, false},  // touches only the upper-left corner
      {0, 1, 0, 2, 1, 0, true},   // falling line through the cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.px << ',' << c.py << " q " << c.qx << ',' << c.qy << " r " << c.rx
                                    << ',' << c.ry);
    EXPECT_EQ(c.expected, QRNMath::boxesOverlapInt(c.px, c.py, c.qx, c.qy, c.rx, c.ry));
    EXPECT_EQ(c.expected, QRNInt2D(c.px, c.py).boxesOverlapInt(QRNInt2D(c.qx, c.qy), QRNInt2D(c.rx, c.ry)));
  }
}

TEST(LatticeTest, SegmentCrossings)
{
  struct Case
  {
    int ax, ay, bx, by, cx, cy, dx, dy;
    bool crosses;
    int x, y;
  };
  const Case cases[] = {
      {0, 0, 2, 2, 0, 2, 2, 0, true, 1, 1},
      {0, 0, 2, 2, 0, 2, 1, 1, false, 0, 0},  // an end point on the other segment
      {0, 0, 3, 1, 1, 1, 2, 0, true, 2, 1},   // (1.5, 0.5), halves rounded up
      {0, 0, 4, 0, 2, 0, 6, 0, false, 0, 0},  // collinear overlap
      {0, 0, 2, 0, 2, 0, 3, 5, false, 0, 0},  // shared end point
      {0, 0, 1, 0, 0, 1, 1, 1, false, 0, 0},  // parallel
      {0, 0x100000, 0x100000, 0, 0, 0, 0x100000, 0x100000, true, 0x80000, 0x80000},
      {0, 0, 0x100000, 1, 0, 1, 0x100000, 0, true, 0x80000, 1},  // (0x80000, 0.5)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << ',' << c.ay << '-' << c.bx << ',' << c.by << " x " << c.cx << ','
                                    << c.cy << '-' << c.dx << ',' << c.dy);
    QRNInt2D r(-7, -7);
    EXPECT_EQ(c.crosses, QRNMath::segmentsIntersectInt(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, &r));
    EXPECT_EQ(c.crosses ? c.x : -7, r.x);
    EXPECT_EQ(c.crosses ? c.y : -7, r.y);
    QRNInt2D m(-7, -7);
    EXPECT_EQ(c.crosses, m.segmentsIntersectInt(QRNInt2D(c.ax, c.ay), QRNInt2D(c.bx, c.by), QRNInt2D(c.cx, c.cy),
                                                QRNInt2D(c.dx, c.dy)));
    EXPECT_TRUE(m == r);
  }
}

}  // namespace
