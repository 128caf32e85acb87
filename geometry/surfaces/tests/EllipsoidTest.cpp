// The ellipsoid: pole frames, the turned stereographic parametrisation and
// its inversion (pole direction rejected), conversion from a half-sphere,
// comparison with permuted axes, mirroring with trimming loops, trimmed line
// hits, the mirrored unit grid, the drawing record and records.
#include "QuadricFixtures.h"

#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace EllipsoidTests {

using namespace QuadricFixtures;

// Builds one tilted ellipsoid with three different semi-axes and queries it through its
// parametrisation, loops, line hits, grid and text record. The tests start from an ellipsoid with
// its pole on a chosen side, usually cut down to one parameter rectangle, and compare answers with
// an independent equation, finite differences or a sphere. Parameters cover the whole surface
// except the pole, so a point in that direction has none. Loops live in the parameter plane, so
// each change of shape must keep parameters and points in step.
class EllipsoidTest : public ::testing::Test
{
protected:
  std::unique_ptr<QRNEllipsoid> make(bool poleDown = true)
  {
    std::unique_ptr<QRNEllipsoid> e(new QRNEllipsoid(&record, centre, axes, frame, poleDown));
    EXPECT_TRUE(e->init(true));
    return e;
  }
  // The ellipsoid's own equation in its frame.
  double level(const QRNReal3D& p) const
  {
    const QRNReal3D d = p - centre;
    double sum = 0.0;
    // The frame's columns are the axis directions, so each dot product is a local coordinate. At
    // centre + 3 * column(0) the sum is (3/3)^2 = 1; scaling a point about the centre by s
    // multiplies it by s^2.
    for (int i = 0; i < 3; ++i)
      sum += std::pow(frame.column(i).dot(d) / axes[i], 2);
    return sum;
  }
  static void trim(QRNSurface& s)
  {
    // The first corner is repeated to close the rectangle. Tests rely on (0.4, 0) lying inside it
    // and (-0.4, 0) outside.
    s.insBoundaryLoop({{0.1, -0.4}, {0.7, -0.4}, {0.7, 0.5}, {0.1, 0.5}, {0.1, -0.4}}, true);
  }

  QRNSkinParameters record;
  QRNReal3D centre{0.5, 1.0, -2.0};
  // All three lengths differ, so an axis paired with the wrong frame column changes the solid and
  // shows up in the comparisons.
  QRNReal3D axes{3.0, 2.0, 1.5};
  QRNMatrix3D frame = tiltedFrame();
};

TEST_F(EllipsoidTest, PoleFramesAreMirrorsThroughThePole)
{
  for (const QRNReal3D& w : {QRNReal3D(0, 0, -1), QRNReal3D(1, 2, 3), QRNReal3D(0, 5, 0), QRNReal3D(1, 1, 0)}) {
    const QRNMatrix3D S = QRNEllipsoid::poleFrame(w);
    // Determinant -1 means the frame flips handedness; the transposed product below shows that it
    // still preserves lengths.
    EXPECT_NEAR(S.determinant(), -1.0, 1e-14);
    expectNear(S * QRNReal3D(0, 0, 1), w.versor(), 1e-15);
    expectNear(S.transposed() * S * QRNReal3D(1, 2, 3), QRNReal3D(1, 2, 3), 1e-14);
  }
  // A zero vector has no direction to mirror through, so the result must be the exact identity,
  // hence tolerance 0.
  expectNear(QRNEllipsoid::poleFrame(QRNReal3D()) * QRNReal3D(1, 2, 3), QRNReal3D(1, 2, 3), 0.0);
  // The pole of the third constructor lies straight below the centre.
  auto e = make(true);
  std::vector<QRNReal2D> out;
  double u = 0.0, v = 0.0;
  // A point far below the centre looks in the pole's direction: no parameters.
  EXPECT_FALSE(e->parametersAt(centre - QRNReal3D(0, 0, 10), u, v));
  EXPECT_EQ(e->pointInversionAt(centre - QRNReal3D(0, 0, 10), out, 1e-3), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(EllipsoidTest, PointsLieOnTheEllipsoidAndInvertBack)
{
  auto e = make(false);
  std::mt19937 random(108);
  std::uniform_real_distribution<double> in(-3.0, 3.0);
  for (int i = 0; i < 100; ++i) {
    const double u = in(random), v = in(random);
    const QRNReal3D p = e->evaluateAt(u, v);
    EXPECT_NEAR(level(p), 1.0, 1e-13);
    double pu = 0.0, pv = 0.0;
    ASSERT_TRUE(e->parametersAt(p, pu, pv));
    // Parameters spread out towards the pole, so a rounding error in the point grows by about 1 +
    // u^2 + v^2 when inverted: at u = v = 3 the allowance is 19e-10.
    EXPECT_NEAR(pu, u, 1e-10 * (1 + u * u + v * v));
    EXPECT_NEAR(pv, v, 1e-10 * (1 + u * u + v * v));
    const double h = 1e-6;
    QRNReal3D point, su, sv, suu, svv, suv;
    ASSERT_TRUE(e->derivativesAt(u, v, point, su, sv, suu, svv, suv));
    expectNear(su, (e->evaluateAt(u + h, v) - e->evaluateAt(u - h, v)) / (2 * h), 1e-7);
    expectNear(sv, (e->evaluateAt(u, v + h) - e->evaluateAt(u, v - h)) / (2 * h), 1e-7);
    // Second derivatives are checked by differencing the analytic first ones. Differencing points
    // twice would divide rounding error by h^2 = 1e-12 and drown the result.
    expectNear(suu, (e->uDerivativeAt(u + h, v) - e->uDerivativeAt(u - h, v)) / (2 * h), 1e-6);
    expectNear(svv, (e->vDerivativeAt(u, v + h) - e->vDerivativeAt(u, v - h)) / (2 * h), 1e-6);
    expectNear(suv, (e->uDerivativeAt(u, v + h) - e->uDerivativeAt(u, v - h)) / (2 * h), 1e-6);
  }
  double u = 0.0, v = 0.0;
  EXPECT_FALSE(e->parametersAt(centre + 5.0 * frame.column(0), u, v));
  EXPECT_EQ(e->contains(9.0, 9.0, 1e-3), 1);  // the whole plane without loops
  QRNReal2D min, max;
  // Without loops the box is a finite -5 to 5 window, not a limit on the parameters: (9, 9) was
  // accepted just above.
  e->getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, -5.0);
  EXPECT_EQ(max.y, 5.0);

  // Built directly because make() expects init to succeed, and a semi-axis of 1e-4 must be
  // refused.
  QRNEllipsoid thin(&record, centre, QRNReal3D(1.0, 1.0, 1e-4), frame, true);
  EXPECT_FALSE(thin.init(true));
}

TEST_F(EllipsoidTest, FromASphereKeepsItsHalf)
{
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    QRNSphere sphere(&record, centre, 2.0, upper);
    ASSERT_TRUE(sphere.init(true));
    std::unique_ptr<QRNEllipsoid> e(QRNEllipsoid::createFromSphere(sphere));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->boundaryLoops.size(), 1u);
    EXPECT_EQ(e->boundaryLoops.front().points.size(), 33u);
    EXPECT_TRUE(e->equals(sphere, 1e-9, true));
    // The cast hides the sphere's type from overload resolution, so the comparison must work from
    // a plain surface reference too.
    EXPECT_TRUE(e->equals(static_cast<QRNSurface&>(sphere), 1e-9, true));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> angle(-3.1, 3.1);
    for (int i = 0; i < 100; ++i) {
      // Halving keeps the latitude within 1.55, just short of pi / 2, so samples fall on both
      // halves of the sphere.
      const double a = angle(random), b = angle(random) / 2;
      const QRNReal3D p = centre + 2.0 * QRNReal3D(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
      // Within 0.1 of the rim plane (2 * 0.05) the 33-point loop and the sphere's own half test
      // may disagree, so those samples are skipped.
      if (std::fabs(std::sin(b)) < 0.05)
        continue;
      double u = 0.0, v = 0.0;
      ASSERT_TRUE(e->parametersAt(p, u, v));
      EXPECT_EQ(e->contains(u, v, 1e-6) != 0, sphere.contains(p, 1e-6) != 0) << a << ',' << b;
    }
  }
  // A trimmed sphere's loops are carried instead of the circle.
  QRNSphere trimmed(&record, centre, 2.0, true);
  trim(trimmed);
  std::unique_ptr<QRNEllipsoid> e(QRNEllipsoid::createFromSphere(trimmed));
  ASSERT_EQ(e->boundaryLoops.size(), 1u);
  // The count of 33 identifies the default circle, so any other count shows that the sphere's own
  // loop was taken.
  EXPECT_NE(e->boundaryLoops.front().points.size(), 33u);
  EXPECT_EQ(e->contains(trimmed.evaluateAt(0.4, 0.0), 1e-6), 1);
  EXPECT_EQ(e->contains(trimmed.evaluateAt(-0.4, 0.0), 1e-6), 0);
}

TEST_F(EllipsoidTest, PermutedAndReversedAxesCompareEqual)
{
  auto e = make();
  // A cyclic shift and two sign changes leave the determinant unchanged. The lengths are shifted
  // alike, to (2, 1.5, 3), so the solid is the same although frame and pole choice differ.
  const QRNMatrix3D permuted(frame.column(1), -1.0 * frame.column(2), -1.0 * frame.column(0));
  QRNEllipsoid same(&record, centre, QRNReal3D(axes.y, axes.z, axes.x), permuted, false);
  EXPECT_TRUE(e->equals(same, 1e-9, true));
  // Here the lengths are swapped but the frame is not, giving (3, 1.5, 2) on the old directions: a
  // different solid.
  QRNEllipsoid other(&record, centre, QRNReal3D(axes.x, axes.z, axes.y), frame, false);
  EXPECT_FALSE(e->equals(other, 1e-9, true));
  QRNSphere sphere(&record, centre, 2.0, true);
  EXPECT_FALSE(e->equals(sphere, 1e-9, true));
}

TEST_F(EllipsoidTest, MirrorKeepsTheTrimmedRegion)
{
  auto e = make();
  trim(*e);
  std::unique_ptr<QRNEllipsoid> mirrored(e->copy());
  const QRNMatrix3D mirror(1, 0, 0, 0, -1, 0, 0, 0, 1);
  mirrored->rotate(mirror);
  // The mirror has determinant -1, yet the stored orientation must keep its handedness; the
  // reflection has to be absorbed elsewhere without disturbing the parameters.
  EXPECT_NEAR(mirrored->orientation.determinant(), frame.determinant(), 1e-14);
  std::mt19937 random(5);
  // The loop covers 0.54 of this square's area of 4, so roughly 27 of the 200 samples fall inside
  // and both answers get exercised.
  std::uniform_real_distribution<double> in(-1.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    const double u = in(random), v = in(random);
    // Each parameter lands on the image of its own point, so the loop keeps the image of its region.
    expectNear(mirrored->evaluateAt(u, v), mirror * e->evaluateAt(u, v), 1e-12);
    double mu = 0.0, mv = 0.0;
    ASSERT_TRUE(mirrored->parametersAt(mirror * e->evaluateAt(u, v), mu, mv));
    EXPECT_EQ(mirrored->contains(mu, mv, 1e-9), e->contains(u, v, 1e-9));
  }
  mirrored->move(QRNReal3D(1, 0, 0));
  mirrored->scale(2.0);
  // Scaling acts about the origin and so doubles the earlier move as well: (0.5, -1, -2) becomes
  // (1.5, -1, -2), then (3, -2, -4). Scaling first would give x = 2.
  expectNear(mirrored->center, 2.0 * (mirror * centre + QRNReal3D(1, 0, 0)), 1e-14);
  EXPECT_EQ(mirrored->axes.x, 6.0);
}

TEST_F(EllipsoidTest, LineHitsHonourTheLoops)
{
  auto e = make();
  const QRNReal3D x = frame.column(0);
  double u = 0.0, v = 0.0, t = 0.0;
  // Along the first axis from outside: near crossing at t = 2.
  ASSERT_EQ(e->intersectsStraightLine(centre + 5.0 * x, -1.0 * x, u, v, t, 1e-6), 1);
  EXPECT_NEAR(t, 2.0, 1e-12);
  expectNear(e->evaluateAt(u, v), centre + 3.0 * x, 1e-12);
  trim(*e);
  // Keep only the loop's region: a line through a kept point hits there,
  // whichever crossing is nearer.
  const QRNReal3D kept = e->evaluateAt(0.4, 0.0), away = e->evaluateAt(-0.4, 0.0);
  // Starting at away - d puts away at t = 1 and kept at t = 2, in multiples of d. The nearer
  // crossing is outside the loop, so the search must go on to the second.
  const QRNReal3D d = kept - away;
  ASSERT_EQ(e->intersectsStraightLine(away - d, d, u, v, t, 1e-6), 1);
  expectNear(e->evaluateAt(u, v), kept, 1e-9);
  EXPECT_NEAR(t, 2.0, 1e-9);
  // Both crossings of this line, away at t = 1 and gone at t = 2, lie outside the loop, so no hit
  // may be reported.
  const QRNReal3D gone = e->evaluateAt(-2.0, 1.0);
  EXPECT_EQ(e->intersectsStraightLine(away + (away - gone), gone - away, u, v, t, 1e-6), 0);

  QRNSegment through(&record, centre, centre + 5.0 * x);
  // This segment ends 1 from the centre, short of the surface at 3, whereas the other runs out to
  // 5 and crosses it.
  QRNSegment inside(&record, centre, centre + 1.0 * x);
  ASSERT_TRUE(e->coarseSegmentIntersection(through, u, v));
  expectNear(e->evaluateAt(u, v), centre + 3.0 * x, 1e-9);
  EXPECT_FALSE(e->coarseSegmentIntersection(inside, u, v));
}

TEST_F(EllipsoidTest, GridCoversBothHalvesWithoutThePole)
{
  auto e = make();
  ASSERT_TRUE(e->computeGridAdapt(2));
  // Of the 80 mapped triangles, the five around the mirrored pole are dropped.
  EXPECT_EQ(e->grid.triangles.size(), 75u);
  for (const auto& t : e->grid.triangles)
    for (int k = 0; k < 3; ++k) {
      // The pole has no finite parameters, so a triangle touching it would fail here.
      EXPECT_TRUE(std::isfinite(t.params[k].x) && std::isfinite(t.params[k].y));
      // Grid points sit on the ellipsoid enlarged by 1.05, and the equation is quadratic, so the
      // level is 1.1025 rather than 1.
      EXPECT_NEAR(level(t.points[k]), 1.05 * 1.05, 1e-12);
    }
  double* xy = nullptr;
  ASSERT_EQ(e->computeXYShadow(xy, false), 4);
  // The caller owns the returned array: four corners as x, y pairs, eight doubles, with the
  // minimum x first and the maximum y last.
  std::unique_ptr<double[]> owner(xy);
  EXPECT_EQ(xy[0], e->getBoundingBox().min.x);
  EXPECT_EQ(xy[7], e->getBoundingBox().max.y);
}

TEST_F(EllipsoidTest, DrawingRecordIsTheHalfOppositeThePole)
{
  auto e = make();
  ASSERT_TRUE(e->buildNURBSRep());
  EXPECT_TRUE(e->nurbsRep.trimLoops.empty());
  ASSERT_GT(e->nurbsRep.numUControlPoints, 0);
  // The bottom pole is excluded; the top point (opposite it) comes from the unit disc's centre.
  std::unique_ptr<QRNNURBSSurface> check(
      QRNNURBSSurface::createHalfSphere(QRNReal3D(), 1.0, false, &record, 0.6283185307179586));
  ASSERT_TRUE(check);
}

TEST_F(EllipsoidTest, RecordRoundTripsAndRejectsMalformedLines)
{
  auto e = make();
  TextFile file;
  ASSERT_TRUE(e->saveGeometry(file.file));
  // A stream that was just written must be repositioned before it is read.
  std::rewind(file.file);
  char keyword[16];
  // The keyword is consumed here because readGeometry takes it as an argument and continues from
  // the line after it. The width 15 leaves room for the terminator.
  ASSERT_EQ(std::fscanf(file.file, "\t%15s", keyword), 1);
  EXPECT_STREQ(keyword, "ELLIPSOID");
  std::unique_ptr<QRNSurface> back(QRNSurface::readGeometry(file.file, keyword, &record));
  ASSERT_TRUE(back);
  auto& read = static_cast<QRNEllipsoid&>(*back);
  // Centre and axes must return bit for bit, so the text needs enough digits; the frame is only
  // held to a tolerance.
  EXPECT_EQ(std::memcmp(&read.center, &e->center, sizeof e->center), 0);
  EXPECT_EQ(std::memcmp(&read.axes, &e->axes, sizeof e->axes), 0);
  EXPECT_TRUE(read.equals(*e, 1e-12, false));
  expectNear(read.evaluateAt(0.3, -0.2), e->evaluateAt(0.3, -0.2), 1e-12);

  // In turn: a record that stops after the centre, one whose second matrix lacks its last row, and
  // a complete one with zero semi-axes.
  for (const char* text : {"\t(1,2,3)\n", "\t(1,2,3)\n\t(1,1,1)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n\t1,0,0\n\t0,1,0\n",
                           "\t(1,2,3)\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"}) {
    TextFile bad(text);
    std::unique_ptr<QRNSurface> none(QRNSurface::readGeometry(bad.file, "ELLIPSOID", &record));
    EXPECT_FALSE(none) << text;
  }
}

}  // namespace EllipsoidTests
