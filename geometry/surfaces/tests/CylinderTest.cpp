// The cylinder: closed-form evaluation, seam inversion, containment by
// height, canonical tracts and nodes, the inflated grid, chop, flatness,
// mirroring with trimming loops, records.
#include "QuadricFixtures.h"

#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace QuadricFixtures;

// Builds cylinders on one shared tilted, off-origin placement, so an evaluation that ignored the
// frame or the base centre would miss the expected points. The tests state what they expect in the
// cylinder's own axes and carry it into space through `at`. Each cylinder keeps working with the
// address of `record`, which as a fixture member outlives the cylinders made in a test body.
class CylinderTest : public ::testing::Test
{
protected:
  // Runs `init(true)` before handing the cylinder over, since the tests read derived values such
  // as `circumference`. The check is an EXPECT because an ASSERT cannot be used in a function that
  // returns a value.
  std::unique_ptr<QRNCylinder> make(double radius, double height)
  {
    std::unique_ptr<QRNCylinder> cylinder(new QRNCylinder(&record, radius, height, centre, frame));
    EXPECT_TRUE(cylinder->init(true));
    return cylinder;
  }
  // Maps local coordinates to space: x and y lie across the axis, and z is the height above the
  // base centre.
  QRNReal3D at(const QRNCylinder& c, double x, double y, double z) const
  {
    return c.baseCenter + c.orientation * QRNReal3D(x, y, z);
  }

  QRNSkinParameters record;
  QRNReal3D centre{-1.0, 0.5, 2.0};
  QRNMatrix3D frame = tiltedFrame();
};

TEST_F(CylinderTest, EvaluationNodesAndDerivatives)
{
  auto c = make(2.0, 5.0);
  const double C = c->circumference;
  EXPECT_DOUBLE_EQ(C, 4.0 * kPi);
  // The u parameter is arc length, not an angle: with radius 2, u = C/4 is a quarter turn and
  // lands on local (0, 2). Nodes 0 and 2 are opposite corners of the half from C/4 to 3C/4, at
  // heights 0 and 5.
  expectNear(c->evaluateAt(C / 4, 0.0), c->getExternalBoundaryNode(0), 1e-12);
  expectNear(c->evaluateAt(C / 4, 0.0), at(*c, 0.0, 2.0, 0.0), 1e-12);
  expectNear(c->evaluateAt(3 * C / 4, 5.0), c->getExternalBoundaryNode(2), 1e-12);
  expectNear(c->getExternalBoundaryNode(-1), at(*c, 0.0, 2.0, 5.0), 1e-12);

  // Central differences check the closed forms. With h = 1e-6 rounding is magnified by about 1/h,
  // which is why these bounds are far looser than the 1e-12 used for direct evaluation.
  const double u = 1.3, v = 2.2, h = 1e-6;
  QRNReal3D p, su, sv, suu, svv, suv;
  ASSERT_TRUE(c->derivativesAt(u, v, p, su, sv, suu, svv, suv));
  expectNear(su, (c->evaluateAt(u + h, v) - c->evaluateAt(u - h, v)) / (2 * h), 1e-8);
  expectNear(sv, (c->evaluateAt(u, v + h) - c->evaluateAt(u, v - h)) / (2 * h), 1e-8);
  expectNear(suu, (c->uDerivativeAt(u + h, v) - c->uDerivativeAt(u - h, v)) / (2 * h), 1e-7);
  // No normalising is needed here: u and v both measure length, so su and sv are perpendicular
  // unit vectors and their cross product already has length one.
  expectNear(c->normalAt(u, v), su.cross(sv), 1e-12);
  double mean, gauss, k1, k2;
  ASSERT_TRUE(c->curvaturesAt(u, v, mean, gauss));
  // For radius 2 the principal curvatures are 0 along the axis and 1/2 around it, so the mean is
  // 0.25 and the Gaussian product is 0. The smaller one comes first.
  EXPECT_EQ(mean, 0.25);
  EXPECT_EQ(gauss, 0.0);
  ASSERT_TRUE(c->principalCurvaturesAt(u, v, k1, k2));
  EXPECT_EQ(k1, 0.0);
  EXPECT_EQ(k2, 0.5);
}

TEST_F(CylinderTest, InversionWithSeamPairs)
{
  auto c = make(2.0, 5.0);
  double u, v;
  ASSERT_TRUE(c->parametersAt(c->evaluateAt(7.0, 1.5), u, v));
  EXPECT_NEAR(u, 7.0, 1e-12);
  EXPECT_NEAR(v, 1.5, 1e-12);
  // This point is 1 from the axis while the radius is 2, so inversion has to report failure
  // instead of projecting it silently.
  EXPECT_FALSE(c->parametersAt(at(*c, 1.0, 0.0, 1.0), u, v));
  std::vector<QRNReal2D> pairs;
  // The point lies about 1e-5 of arc past the seam, inside the 1e-4 tolerance, so both ends of the
  // u range are returned. The first is snapped to exactly 0 and the second is the full
  // circumference.
  ASSERT_EQ(c->pointInversionAt(at(*c, 2.0, 1e-5, 3.0), pairs, 1e-4), 2);
  EXPECT_EQ(pairs[0].x, 0.0);
  EXPECT_NEAR(pairs[0].y, 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(pairs[1].x, c->circumference);
  // Opposite the seam there is a single answer, C/2. The vector still holds the seam pair from the
  // previous call, so the new result must take its front place.
  ASSERT_EQ(c->pointInversionAt(at(*c, -2.0, 0.0, 3.0), pairs, 1e-4), 1);
  EXPECT_NEAR(pairs[0].x, c->circumference / 2, 1e-12);
}

TEST_F(CylinderTest, ContainmentByHeightAndByTheHalf)
{
  auto c = make(2.0, 5.0);
  const double C = c->circumference, tol = record.tolerance;
  // C/8 lies outside the canonical half, which runs from C/4 to 3C/4. The overload without a
  // tolerance respects that half, whereas the one with a tolerance accepts the same point and
  // returns 1.
  EXPECT_FALSE(c->contains(C / 8, 2.5));
  EXPECT_TRUE(c->contains(C / 2, 2.5));
  EXPECT_EQ(c->contains(C / 8, 2.5, tol), 1);
  const struct
  {
    // The codes are 0 outside, 1 inside and 2 on the boundary. The band at the base is one-sided:
    // tol/2 above it is already inside, while tol/2 below it still counts as boundary.
    double z;
    int expected;
  } heights[] = {{tol / 2, 1}, {0.0, 2}, {-tol / 2, 2}, {-2 * tol, 0}, {5.0 + tol / 2, 2}, {5.0 + 2 * tol, 0}};
  for (const auto& h : heights)
  {
    EXPECT_EQ(c->contains(C / 2, h.z, tol), h.expected) << h.z;
    // Local (0, -2) is u = 3C/4, the very edge of the canonical half, yet the height alone decides
    // the code.
    EXPECT_EQ(c->contains(at(*c, 0.0, -2.0, h.z), tol), h.expected) << h.z;
  }
  EXPECT_EQ(c->contains(at(*c, 0.0, -2.1, 1.0), tol), 0);
  // A hole cuts the region.
  c->insBoundaryLoop({{5.0, 1.0}, {7.0, 1.0}, {7.0, 3.0}, {5.0, 3.0}, {5.0, 1.0}}, false);
  // With a hole and no outer loop, the height range still bounds the region: (6, 2) falls in the
  // hole, and (6, 4) above it stays inside.
  EXPECT_EQ(c->contains(6.0, 2.0, tol), 0);
  EXPECT_EQ(c->contains(6.0, 4.0, tol), 1);
}

TEST_F(CylinderTest, CanonicalBoundary)
{
  auto c = make(2.0, 5.0);
  const double C = c->circumference;
  QRNReal2D min, max;
  c->getExternalBoundaryBox(min, max);
  EXPECT_DOUBLE_EQ(min.x, C / 4);
  EXPECT_DOUBLE_EQ(max.x, 3 * C / 4);
  EXPECT_EQ(max.y, 5.0);
  for (int i = -5; i < 8; ++i)
  {
    std::unique_ptr<QRNLine> tract(c->getExternalBoundaryTract(i));
    ASSERT_TRUE(tract);
    // The remainder keeps the sign of i in C++, so this is not a cyclic wrap: -5, -3, -2 and -1
    // give tract 3, but -4 has remainder 0 and gives tract 0. For k = 3 the end node is asked for
    // as 4, which must come round to node 0.
    const int k = i % 4 < 0 ? 3 : i % 4;
    expectNear(tract->evaluateAt(0.0), c->getExternalBoundaryNode(k), 1e-9);
    expectNear(tract->evaluateAt(1.0), c->getExternalBoundaryNode(k + 1), 1e-9);
  }
  std::vector<double> us;
  c->addCanonicalHorizontalBoundaryIntersections(6.0, us);
  EXPECT_TRUE(us.empty());
  // A line exactly at the top height still meets both vertical sides, while the one at 6 adds
  // nothing.
  c->addCanonicalHorizontalBoundaryIntersections(5.0, us);
  ASSERT_EQ(us.size(), 2u);
  EXPECT_DOUBLE_EQ(us[0], C / 4);
  EXPECT_DOUBLE_EQ(us[1], 3 * C / 4);
}

TEST_F(CylinderTest, TheGridStandsOnAnInflatedRadius)
{
  auto c = make(2.0, 5.0);
  EXPECT_FALSE(c->computeGridFixed(0, 3));
  EXPECT_TRUE(c->grid.triangles.empty());
  ASSERT_TRUE(c->computeGridAdapt(5));
  ASSERT_EQ(c->grid.triangles.size(), 10u);
  // This is the radius for which R and R cos(pi/15) average to the true radius 2. It is about
  // 2.022, so the vertices stand slightly outside the surface and the grid cannot be checked
  // against `evaluateAt`.
  const double R = 4.0 / (1.0 + std::cos(kPi / 15));
  for (const auto& t : c->grid.triangles)
    for (int k = 0; k < 3; ++k)
    {
      const QRNReal3D local = c->orientation.transposed() * (t.points[k] - c->baseCenter);
      EXPECT_NEAR(std::hypot(local.x, local.y), R, 1e-12);
      // Local x is not positive on the half from C/4 to 3C/4, so this confirms that the grid
      // covers that half and not the full turn.
      EXPECT_LE(local.x, 1e-12);
      EXPECT_NEAR(local.z, t.params[k].y, 1e-12);
    }
}

TEST_F(CylinderTest, ChopKeepsTheUsedBand)
{
  auto c = make(2.0, 10.0);
  // Without loops there is no used band to cut down to, and the result is null.
  EXPECT_EQ(c->chop(), nullptr);
  c->insBoundaryLoop({{5.0, 4.0}, {8.0, 4.0}, {8.0, 7.0}, {5.0, 7.0}, {5.0, 4.0}}, true);
  std::unique_ptr<QRNSurface> piece(c->chop());
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->getType(), QRNGeometricalObject::CYLINDER_SURFACE);
  auto& cut = static_cast<QRNCylinder&>(*piece);
  // The loop spans heights 4 to 7 and the piece runs from 3 to 8, a margin of 1 at each end.
  EXPECT_DOUBLE_EQ(cut.height, 5.0);
  expectNear(cut.baseCenter, at(*c, 0.0, 0.0, 3.0), 1e-12);
  ASSERT_EQ(cut.boundaryLoops.size(), 1u);
  double minV = 1e9, maxV = -1e9;
  for (const QRNReal2D& p : cut.boundaryLoops.front().points)
  {
    minV = std::min(minV, p.y);
    maxV = std::max(maxV, p.y);
  }
  // Loop heights are measured from the new base at 3, so 4 becomes 1 and 7 becomes 4. If the base
  // moved without this shift, the region would slide along the axis.
  EXPECT_DOUBLE_EQ(minV, 1.0);
  EXPECT_DOUBLE_EQ(maxV, 4.0);
  // The same places in space.
  expectNear(cut.evaluateAt(6.0, 2.0), c->evaluateAt(6.0, 5.0), 1e-12);
}

TEST_F(CylinderTest, FlatOnlyWhenThinOrShort)
{
  EXPECT_FALSE(make(2.0, 5.0)->isPlanar(0.01));
  // Even a tolerance of 1 does not make radius 2 flat.
  EXPECT_FALSE(make(2.0, 5.0)->isPlanar(1.0));
  EXPECT_TRUE(make(1e-4, 5.0)->isPlanar(0.01));
  EXPECT_TRUE(make(2.0, 1e-4)->isPlanar(0.01));
}

TEST_F(CylinderTest, MirroringKeepsTheNormalOutwardAndTheRegion)
{
  auto c = make(2.0, 5.0);
  c->insBoundaryLoop({{4.0, 1.0}, {8.0, 1.0}, {9.0, 3.5}, {5.0, 4.0}, {4.0, 1.0}}, true);
  std::unique_ptr<QRNSurface> mirroredSurface(
      c->copy_transform(QRNReal3D(0.5, 0.0, 0.0), QRNMatrix3D(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0),
                        QRNReal3D(), 1.0));
  ASSERT_TRUE(mirroredSurface);
  auto& mirrored = static_cast<QRNCylinder&>(*mirroredSurface);
  // The mirror has a negative determinant. Applied to the frame alone it would turn su x sv
  // inward, so the copy must come back with a right-handed frame and its loops adjusted to the new
  // parameters.
  EXPECT_GT(mirrored.orientation.determinant(), 0.0);
  const auto image = [](const QRNReal3D& p) { return QRNReal3D(-p.x + 0.5, p.y, p.z); };
  int inside = 0;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 10; ++j)
    {
      // Samples sit at cell centres, which keeps them off the seam and off both end circles.
      const double u = c->circumference * (i + 0.5) / 24, v = 5.0 * (j + 0.5) / 10;
      double mu, mv;
      // The mirrored surface may number the same place differently, so its parameters are found
      // from the image point and not assumed equal to (u, v).
      ASSERT_TRUE(mirrored.parametersAt(image(c->evaluateAt(u, v)), mu, mv));
      EXPECT_EQ(c->contains(u, v, 1e-6), mirrored.contains(mu, mv, 1e-6)) << u << " " << v;
      inside += c->contains(u, v, 1e-6) ? 1 : 0;
      QRNReal3D p, su, sv;
      mirrored.firstDerivativesAt(mu, mv, p, su, sv);
      const QRNReal3D normal = mirrored.normalAt(mu, mv);
      expectNear(normal, su.cross(sv).versor(), 1e-12);
      // Taking away the base centre and the axial part leaves the vector from the axis to the
      // point, the outward direction.
      const QRNReal3D radial = p - mirrored.baseCenter - mv * mirrored.axis();
      EXPECT_GT(normal.dot(radial), 0.0);
    }
  // Guards against an empty comparison: two regions that both answered 0 everywhere would
  // otherwise agree.
  EXPECT_GT(inside, 5);
}

TEST_F(CylinderTest, RecordsRoundTripBitForBit)
{
  // Values without a short decimal form, and coordinates from 1e-300 to 7e12, show up any loss of
  // digits in the text.
  QRNCylinder c(&record, std::sqrt(3.0), 1.0 / 7.0, QRNReal3D(1e-300, -0.3, 7e12), frame);
  ASSERT_TRUE(c.init(true));
  TextFile out;
  ASSERT_TRUE(c.saveGeometry(out.file));
  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\tCYLINDER\n\t1.732050807568877", 0), 0u) << text;
  TextFile in(text);
  char keyword[16];
  // The keyword is consumed first because `readGeometry` takes it as an argument and continues
  // from the values. The width 15 leaves room for the terminator in the 16-byte buffer.
  ASSERT_EQ(std::fscanf(in.file, "\t%15s", keyword), 1);
  std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in.file, keyword, &record));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->getType(), QRNGeometricalObject::CYLINDER_SURFACE);
  const auto& back = static_cast<QRNCylinder&>(*read);
  EXPECT_EQ(std::memcmp(&back.radius, &c.radius, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&back.height, &c.height, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&back.baseCenter, &c.baseCenter, sizeof(QRNReal3D)), 0);
  EXPECT_DOUBLE_EQ(back.circumference, c.circumference);
  // The frame is held to orthonormality and not to identical bits.
  const QRNMatrix3D product = back.orientation.transposed() * back.orientation;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(product(r, k), r == k ? 1.0 : 0.0, 1e-15);

  // These bodies start after the keyword because the cylinder's own reader is called directly.
  // They stop early, leave a bracket open, lack the third frame row or cut that row short, and
  // each must give null.
  for (const char* body : {"", "\t2\n", "\t2,5\n\t(0,0,0\n", "\t2,5\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n",
                           "\t2,5\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0;\n"})
  {
    TextFile bad(body);
    EXPECT_EQ(QRNCylinder::readGeometry(bad.file, &record), nullptr) << body;
  }

  std::ostringstream html;
  c.getHTMLInfo(html);
  EXPECT_NE(html.str().find("<h3>CYLINDER</h3><b>Radius: </b>"), std::string::npos);
}

// A frame whose third column lies in the plane of the first two: what the
// projections leave of it is rounding. Read, written and read again, each
// record keeps frames of unit or zero columns, square to one another.
TEST(QuadricRecord, DegenerateFramesReadBackAsTheyWereWritten)
{
  // The three columns are (5,0,1), (0,0,1) and (1,0,0). All have y = 0, so once two are made
  // square nothing real remains of the third.
  const std::string rows = "\t5,0,1\n\t0,0,0\n\t1,1,0\n";
  const std::string identity = "\t1,0,0\n\t0,1,0\n\t0,0,1\n";
  auto frames = [](QRNSurface& s) {
    if (s.getType() == QRNGeometricalObject::CONE_SURFACE)
      return std::vector<QRNMatrix3D>{static_cast<const QRNCone&>(s).orientation};
    if (s.getType() == QRNGeometricalObject::CYLINDER_SURFACE)
      return std::vector<QRNMatrix3D>{static_cast<const QRNCylinder&>(s).orientation};
    const auto& e = static_cast<const QRNEllipsoid&>(s);
    return std::vector<QRNMatrix3D>{e.orientation, e.projectionOrientation};
  };
  QRNSkinParameters record;
  // An ellipsoid holds two frames, so it appears twice, with the degenerate rows in one and then
  // in the other.
  for (const std::string& text : {"\tCYLINDER\n\t1,5\n\t(0,0,0)\n" + rows, "\tCONE\n\t2,1,3\n\t(0,0,0)\n" + rows,
                                  "\tELLIPSOID\n\t(0,0,0)\n\t(1,2,3)\n" + rows + identity,
                                  "\tELLIPSOID\n\t(0,0,0)\n\t(1,2,3)\n" + identity + rows})
  {
    std::unique_ptr<QRNSurface> surface;
    std::string written = text;
    std::vector<QRNMatrix3D> before;
    // Round 0 reads the handwritten text with `before` still empty, so nothing is compared. Round
    // 1 reads what round 0 saved and must find the same columns.
    for (int round = 0; round < 2; ++round)
    {
      TextFile in(written);
      char keyword[16];
      ASSERT_EQ(std::fscanf(in.file, "\t%15s", keyword), 1);
      surface.reset(QRNSurface::readGeometry(in.file, keyword, &record));
      ASSERT_TRUE(surface) << round << "\n" << written;
      const std::vector<QRNMatrix3D> now = frames(*surface);
      for (const QRNMatrix3D& m : now)
        for (int i = 0; i < 3; ++i)
        {
          const double length = m.column(i).norm();
          // A leftover column has to be exactly zero. Scaling rounding noise to unit length would
          // give an arbitrary direction that need not be square to the others.
          EXPECT_TRUE(length == 0.0 || std::fabs(length - 1.0) < 1e-15) << text << " column " << i;
          for (int j = 0; j < i; ++j)
            EXPECT_LT(std::fabs(m.column(i).dot(m.column(j))), 1e-15) << text << " columns " << j << ", " << i;
        }
      for (std::size_t k = 0; k < before.size(); ++k)
        for (int i = 0; i < 3; ++i)
          expectNear(now[k].column(i), before[k].column(i), 1e-15);
      before = now;
      TextFile out;
      ASSERT_TRUE(surface->saveGeometry(out.file));
      written = out.text();
    }
  }
}

TEST_F(CylinderTest, OutlineEqualityAndTheDrawingRecord)
{
  auto c = make(2.0, 5.0);
  double* xy = nullptr;
  // The 16 points are two rings of eight at 45 degree steps, the base first and then the top. The
  // array holds x and y for each and belongs to the caller.
  ASSERT_EQ(c->computeXYShadow(xy, false), 16);
  std::unique_ptr<double[]> owned(xy);
  for (int k = 0; k < 16; ++k)
  {
    const QRNReal3D p = at(*c, 2.0 * std::cos(k * kPi / 4), 2.0 * std::sin(k * kPi / 4), k < 8 ? 0.0 : 5.0);
    EXPECT_NEAR(xy[2 * k], p.x, 1e-12);
    EXPECT_NEAR(xy[2 * k + 1], p.y, 1e-12);
  }
  auto same = make(2.0 + 1e-4, 5.0);
  EXPECT_TRUE(c->equals(*same, record.tolerance, true));
  EXPECT_TRUE(c->equals(*same, record.tolerance, false));
  EXPECT_FALSE(c->equals(*make(2.0, 5.1), record.tolerance, true));
  ASSERT_TRUE(c->buildNURBSRep());
  EXPECT_FALSE(c->nurbsRep.controlPoints.empty());
}

}  // namespace
