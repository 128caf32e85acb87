// The cone: both parametrisations, inversion (seam pairs), the developed
// sector's containment, box and horizontal crossings, canonical tracts and
// nodes, grids, mirroring with trimming loops, records.
#include "QuadricFixtures.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

namespace {

using namespace QuadricFixtures;

// Each test gets a fresh fixture, with the base centre off the origin and a tilted frame. Code
// that forgets either transform fails here, while an upright cone at the origin would hide it.
class ConeTest : public ::testing::Test
{
protected:
  std::unique_ptr<QRNCone> make(double upper, double lower, double height, int half = 0)
  {
    // The cone keeps a pointer to the fixture's record, and the half flag is set before init so
    // that init already sees it. A failed init is reported but doesn't stop the test, and the cone
    // is still returned.
    std::unique_ptr<QRNCone> cone(new QRNCone(&record, upper, lower, height, centre, frame));
    cone->half = half;
    EXPECT_TRUE(cone->init(true));
    return cone;
  }
  // Turns cone coordinates into world coordinates: the base circle lies at z = 0 and the axis runs
  // along local z.
  QRNReal3D at(const QRNCone& cone, double x, double y, double z) const
  {
    return cone.baseCenter + cone.orientation * QRNReal3D(x, y, z);
  }
  QRNReal3D toLocal(const QRNCone& cone, const QRNReal3D& p) const
  {
    // The transpose is the inverse here because the frame is orthonormal.
    return cone.orientation.transposed() * (p - cone.baseCenter);
  }

  QRNSkinParameters record;
  QRNReal3D centre{1.0, -2.0, 0.5};
  QRNMatrix3D frame = tiltedFrame();
};

TEST_F(ConeTest, InitChoosesTheModeByTheRadii)
{
  // The radius falls by (3 - 1) / 4 = 0.5 per unit of height, so the cone closes at 3 / 0.5 = 6.
  // The full generatrix then measures sqrt(9 + 36) = sqrt(45), which gives the sine and cosine
  // below.
  auto developed = make(1.0, 3.0, 4.0);
  EXPECT_DOUBLE_EQ(developed->slope, 0.5);
  EXPECT_DOUBLE_EQ(developed->apexHeight, 6.0);
  EXPECT_DOUBLE_EQ(developed->sinAlpha, 3.0 / std::sqrt(45.0));
  EXPECT_DOUBLE_EQ(developed->cosAlpha, 6.0 / std::sqrt(45.0));
  // The apex at the development's origin; both straight edges on one generatrix.
  expectNear(developed->evaluateAt(0.0, 0.0), at(*developed, 0.0, 0.0, 6.0), 1e-12);
  // Unrolled, the base circle of length 2 * pi * 3 lies on a circle of radius 3 / sinAlpha, so the
  // sector spans 2 * pi * sinAlpha, about 2.81 radians. The length 5 lies between the sector's
  // radii, 2.24 and 6.71.
  const double theta = 2.0 * kPi * developed->sinAlpha, g = 5.0;
  expectNear(developed->evaluateAt(g, 0.0), developed->evaluateAt(g * std::cos(theta), g * std::sin(theta)), 1e-9);

  // When the upper radius is equal to or larger than the lower, the surface is treated as a
  // cylinder of the lower radius: sinAlpha is 0 and apexHeight is the plain height. An upper
  // radius of 2.5 doesn't show in the evaluated points.
  for (double upper : {2.0, 2.5})
  {
    auto flat = make(upper, 2.0, 5.0);
    EXPECT_EQ(flat->sinAlpha, 0.0);
    EXPECT_EQ(flat->apexHeight, 5.0);
    // In this mode u is arc length, so u = 2 * 1.3 means the angle 1.3, and v is the height.
    const double u = 2.0 * 1.3, v = 1.7;
    expectNear(flat->evaluateAt(u, v), at(*flat, 2.0 * std::cos(1.3), 2.0 * std::sin(1.3), v), 1e-12);
  }

  // The radii are ordinary here, so the tiny height alone must make init fail. The second cone is
  // tiny in its radius as well.
  QRNCone flatHeight(&record, 1.0, 3.0, 1e-4, centre, frame);
  EXPECT_FALSE(flatHeight.init(true));
  QRNCone dot(&record, 0.0, 1e-4, 1e-4, centre, frame);
  EXPECT_FALSE(dot.init(true));
}

TEST_F(ConeTest, EvaluationAndInversionRoundTripInBothModes)
{
  std::mt19937 random(7);
  // Keeping 2 % away from both ends holds the samples off the seam and the rims. Otherwise the
  // inversion could return two pairs and the containment 2 where 1 is expected.
  std::uniform_real_distribution<double> unit(0.02, 0.98);
  // The three coordinates serve as upper radius, lower radius and height. The second cone is
  // nearly flat, and its sector opens to about 6 radians, so its samples reach all four quarters
  // of the parameter plane.
  for (const QRNReal3D& dims : {QRNReal3D(1.0, 3.0, 4.0), QRNReal3D(0.5, 4.0, 1.0), QRNReal3D(2.0, 2.0, 3.0)})
  {
    auto cone = make(dims.x, dims.y, dims.z);
    for (int k = 0; k < 40; ++k)
    {
      double u, v;
      if (cone->isDeveloped())
      {
        // A point at distance r from the axis lies r / sinAlpha from the apex along the surface. A
        // random radius between the two rims is therefore turned into a polar distance of the
        // development.
        const double g = (cone->upperBaseRadius + unit(random) * (cone->lowerBaseRadius - cone->upperBaseRadius)) /
                         cone->sinAlpha;
        // The angle shrinks by the factor sinAlpha when the cone is unrolled, so this stays inside
        // the sector.
        const double phi = unit(random) * 2.0 * kPi * cone->sinAlpha;
        u = g * std::cos(phi);
        v = g * std::sin(phi);
      }
      else
      {
        u = unit(random) * 2.0 * kPi * cone->lowerBaseRadius;
        v = unit(random) * cone->height;
      }
      double u2 = 0.0, v2 = 0.0;
      const QRNReal3D p = cone->evaluateAt(u, v);
      EXPECT_TRUE(cone->parametersAt(p, u2, v2));
      EXPECT_NEAR(u2, u, 1e-9);
      EXPECT_NEAR(v2, v, 1e-9);
      std::vector<QRNReal2D> pairs;
      ASSERT_EQ(cone->pointInversionAt(p, pairs, 1e-9), 1);
      EXPECT_NEAR(pairs[0].x, u, 1e-9);
      EXPECT_NEAR(pairs[0].y, v, 1e-9);
      EXPECT_EQ(cone->contains(p, record.tolerance), 1);
    }
    // Off the surface: parameters still written, false answered.
    double u = 0.0, v = 0.0;
    // The point is about 0.14 from the axis, deep inside the cones at height 0.5. The return value
    // is therefore the sole sign that u and v don't describe the point itself.
    EXPECT_FALSE(cone->parametersAt(at(*cone, 0.1, 0.1, 0.5), u, v));
  }
}

TEST_F(ConeTest, SeamPointsInvertToTwoPairsAngleZeroFirst)
{
  auto developed = make(1.0, 3.0, 4.0);
  std::vector<QRNReal2D> pairs;
  // At height 2 the radius is 3 - 0.5 * 2 = 2, so the point lies on the surface at angle 0, where
  // the two straight edges of the sector meet. Each edge contributes one pair.
  ASSERT_EQ(developed->pointInversionAt(at(*developed, 2.0, 0.0, 2.0), pairs, 1e-6), 2);
  const double g = 2.0 / developed->sinAlpha, theta = 2.0 * kPi * developed->sinAlpha;
  EXPECT_NEAR(pairs[0].x, g, 1e-12);
  EXPECT_EQ(pairs[0].y, 0.0);
  EXPECT_NEAR(pairs[1].x, g * std::cos(theta), 1e-12);
  EXPECT_NEAR(pairs[1].y, g * std::sin(theta), 1e-12);

  auto flat = make(2.0, 2.0, 3.0);
  // The vector still holds the pairs of the first cone, so the call must replace them. For the
  // cylinder form the seam is at u = 0 and at the full circumference, 2 * pi * 2.
  ASSERT_EQ(flat->pointInversionAt(at(*flat, 2.0, 0.0, 1.5), pairs, 1e-6), 2);
  EXPECT_EQ(pairs[0].x, 0.0);
  EXPECT_NEAR(pairs[1].x, 4.0 * kPi, 1e-12);
  EXPECT_NEAR(pairs[1].y, 1.5, 1e-12);
}

TEST_F(ConeTest, DerivativesAndTheApexNormal)
{
  auto cone = make(1.0, 3.0, 4.0);
  // Distance 5 and angle 0.4 fall inside the sector, away from the edges and the apex, so the
  // derivatives exist.
  const double u = 5.0 * std::cos(0.4), v = 5.0 * std::sin(0.4);
  QRNReal3D p, su, sv, suu, svv, suv;
  ASSERT_TRUE(cone->derivativesAt(u, v, p, su, sv, suu, svv, suv));
  // The developed map is an isometry: unit, orthogonal first derivatives.
  EXPECT_NEAR(su.norm(), 1.0, 1e-7);
  EXPECT_NEAR(sv.norm(), 1.0, 1e-7);
  EXPECT_NEAR(su.dot(sv), 0.0, 1e-7);
  // The normal is perpendicular to the axis-through generatrix and to the circle.
  const QRNReal3D normal = cone->normalAt(u, v);
  EXPECT_NEAR(normal.norm(), 1.0, 1e-12);
  // The parameter origin maps to the apex, so the difference runs along the generatrix through p.
  EXPECT_NEAR(normal.dot(cone->evaluateAt(0.0, 0.0) - p), 0.0, 1e-6);
  // At the apex the normal of the base point at local -x stands in.
  double ub = 0.0, vb = 0.0;
  // The base point opposite the seam, from which the apex normal is borrowed. At the apex the
  // surface has no normal of its own, so a fixed choice keeps the answer defined and of unit
  // length.
  cone->parametersAt(at(*cone, -3.0, 0.0, 0.0), ub, vb);
  expectNear(cone->normalAt(0.0, 0.0), cone->normalAt(ub, vb), 1e-12);
  EXPECT_NEAR(cone->normalAt(0.0, 0.0).norm(), 1.0, 1e-12);
}

TEST_F(ConeTest, ContainmentOfTheDevelopedSector)
{
  auto cone = make(1.0, 3.0, 4.0);
  const double s = cone->sinAlpha, tol = record.tolerance;
  // Takes a radius measured from the cone's axis, not a distance in the development, so the cases
  // can be stated against the real rims 1 and 3.
  const auto point = [&](double radius, double phi)
  { return QRNReal2D(radius / s * std::cos(phi), radius / s * std::sin(phi)); };
  const double inside = 0.3 * 2.0 * kPi * s;
  // Lengths in the development are radii divided by sinAlpha, so a radius of 3 - tol / 2 lies
  // about 1.12 tol from the sector's arc there. It still has to count as boundary: the tolerance
  // is not applied as a plain distance in the parameter plane. The last case has a good radius but
  // lies 0.01 radians past the second straight edge.
  const struct
  {
    double radius, phi;
    int expected;
  } cases[] = {
      {2.0, inside, 1},          {3.0 - tol / 2, inside, 2}, {1.0 + tol / 2, inside, 2},
      {3.0 + 2 * tol, inside, 0}, {1.0 - 2 * tol, inside, 0}, {2.0, 2.0 * kPi * s + 0.01, 0},
  };
  for (const auto& c : cases)
  {
    const QRNReal2D uv = point(c.radius, c.phi);
    EXPECT_EQ(cone->contains(uv.x, uv.y, tol), c.expected) << c.radius << " " << c.phi;
    // Without a tolerance the answer is a plain yes or no, and points in the boundary band count
    // as inside.
    EXPECT_EQ(cone->contains(uv.x, uv.y), c.expected != 0) << c.radius << " " << c.phi;
  }
  // Equal radii: the unrolled rectangle, not the developed formulas.
  auto flat = make(2.0, 2.0, 3.0);
  // The rectangle is 4 * pi wide and 3 high. All three queries use u = 3, so height alone decides:
  // 1.5 is inside, 0 on the edge, 3.5 above.
  EXPECT_EQ(flat->contains(3.0, 1.5, tol), 1);
  EXPECT_EQ(flat->contains(3.0, 0.0, tol), 2);
  EXPECT_EQ(flat->contains(3.0, 3.5, tol), 0);
  EXPECT_EQ(flat->contains(flat->evaluateAt(3.0, 1.5), tol), 1);
}

// Every crossing a fine scan of the line finds is among the reported ones,
// and every reported value lies on a circle of the sector or on its last edge.
TEST_F(ConeTest, HorizontalCrossingsOfTheSectorInEveryQuarter)
{
  // Quarter values exactly and between them.
  for (double sine : {0.15, 0.25, 0.37, 0.5, 0.6, 0.75, 0.8, 0.9})
  {
    // With the apex 2 above the base, sinAlpha = lower / sqrt(4 + lower²).
    const double lower = 2.0 * sine / std::sqrt(1.0 - sine * sine);
    // The upper radius is a quarter of the lower, so the radius falls by 0.75 * lower over the
    // height 1.5 and reaches zero at height 2. For sine 0.6 the lower radius is 1.2 / 0.8 = 1.5,
    // and 1.5 / sqrt(4 + 2.25) gives 0.6 again.
    auto cone = make(lower / 4, lower, 1.5);
    const double s = cone->sinAlpha, theta = 2.0 * kPi * s;
    // The outer and inner radii of the sector; the inner one is L / 4. Of the heights tried below,
    // 0.27 and 0.31 just miss the inner circle, while 0.05 cuts it.
    const double L = lower / s, Lu = cone->upperBaseRadius / s;
    for (double v : {-0.9 * L, -0.31 * L, 0.27 * L, 0.8 * L, 0.05 * L})
    {
      std::vector<double> us;
      cone->addCanonicalHorizontalBoundaryIntersections(v, us);
      for (double u : us)
      {
        const double g = std::hypot(u, v);
        const bool onCircle = std::fabs(g - L) < 1e-9 || std::fabs(g - Lu) < 1e-9;
        // The first straight edge lies on v = 0. The heights tried are not zero, so these lines
        // can't meet it and only the edge at theta is a candidate.
        const bool onEdge = std::fabs(polarAngle(u, v) - theta) < 1e-9;
        EXPECT_TRUE(onCircle || onEdge) << "s " << s << " v " << v << " u " << u;
      }
      const int steps = 20000;
      // The scan starts at -1.1 L, outside the sector, so the first change met is an entry.
      bool was = cone->contains(-1.1 * L, v);
      for (int i = 1; i <= steps; ++i)
      {
        const double u = -1.1 * L + 2.2 * L * i / steps;
        const bool now = cone->contains(u, v);
        // The border lies somewhere between this sample and the one before it. A reported crossing
        // therefore counts as found when it is within one step, with 1 % to spare for rounding.
        if (now != was)
        {
          bool reported = false;
          for (double x : us)
            reported = reported || std::fabs(x - u) <= 2.2 * L / steps * 1.01;
          EXPECT_TRUE(reported) << "s " << s << " v " << v << " crossing near " << u;
        }
        was = now;
      }
    }
    // An arc can reach its extreme where it crosses a coordinate axis, so a box made from the
    // sector's corners alone would be too small for wide sectors. Sampling both arcs shows that
    // the box encloses them, not that it is tight.
    QRNReal2D min, max;
    cone->getExternalBoundaryBox(min, max);
    for (int k = 0; k <= 64; ++k)
    {
      const double phi = theta * k / 64;
      for (double g : {L, Lu})
      {
        EXPECT_GE(g * std::cos(phi), min.x - 1e-9);
        EXPECT_LE(g * std::cos(phi), max.x + 1e-9);
        EXPECT_GE(g * std::sin(phi), min.y - 1e-9);
        EXPECT_LE(g * std::sin(phi), max.y + 1e-9);
      }
    }
  }
}

TEST_F(ConeTest, CanonicalTractsAndNodesWithNegativeIndices)
{
  for (int half : {0, 1})
  {
    auto cone = make(1.0, 3.0, 4.0, half);
    // Returns the start and end of a tract. The tract belongs to the caller and is freed on
    // return, so the points are handed back by value.
    const auto ends = [&](int i)
    {
      std::unique_ptr<QRNLine> tract(cone->getExternalBoundaryTract(i));
      EXPECT_TRUE(tract);
      return std::make_pair(tract->evaluateAt(0.0), tract->evaluateAt(1.0));
    };
    const struct
    {
      // Indices wrap in steps of four in both directions. A plain remainder isn't enough for that,
      // because -1 % 4 is -1 in C++ and not 3.
      int index, same;
    } aliases[] = {{5, 1}, {-1, 3}, {-4, 0}};
    for (const auto& a : aliases)
    {
      expectNear(ends(a.index).first, ends(a.same).first, 1e-12);
      expectNear(ends(a.index).second, ends(a.same).second, 1e-12);
    }
    // The four tracts close one loop around the canonical region.
    for (int i = 0; i < 4; ++i)
      expectNear(ends(i).second, ends(i + 1).first, 1e-9);
    // Negative node indices don't follow the tracts' wrapping by four: -1 and -2 both give the
    // base point at angle 0, while 2 gives the upper rim at angle 0. The half flag makes no
    // difference to these nodes.
    expectNear(cone->getExternalBoundaryNode(-1), at(*cone, 3.0, 0.0, 0.0), 1e-12);
    expectNear(cone->getExternalBoundaryNode(2), at(*cone, 1.0, 0.0, 4.0), 1e-12);
    expectNear(cone->getExternalBoundaryNode(-2), at(*cone, 3.0, 0.0, 0.0), 1e-12);
    EXPECT_EQ(cone->getNumExternalBoundaryTracts(), 4);
  }
  auto half = make(1.0, 3.0, 4.0, 1);
  std::unique_ptr<QRNLine> side(half->getExternalBoundaryTract(1));
  // For a half cone this side starts at 270 degrees on the base, so the region covers the side
  // with negative local x, as the grid test also expects.
  expectNear(side->evaluateAt(0.0), at(*half, 0.0, -3.0, 0.0), 1e-12);
}

TEST_F(ConeTest, GridsCoverTheHalfOrTheWholeSector)
{
  auto half = make(1.0, 3.0, 4.0, 1);
  // A zero count in either direction is refused, and no triangles are left behind that a caller
  // could draw by mistake.
  EXPECT_FALSE(half->computeGridFixed(0, 3));
  EXPECT_FALSE(half->computeGridFixed(3, 0));
  EXPECT_TRUE(half->grid.triangles.empty());
  ASSERT_TRUE(half->computeGridAdapt(40));
  // The argument is a target and not an exact number: 40 leads to 32 triangles here.
  EXPECT_EQ(half->grid.triangles.size(), 32u);
  for (const auto& t : half->grid.triangles)
    for (const QRNReal3D& p : t.points)
      EXPECT_LE(toLocal(*half, p).x, 1e-9);

  for (const QRNReal3D& dims : {QRNReal3D(1.0, 3.0, 4.0), QRNReal3D(2.0, 2.0, 3.0)})
  {
    auto whole = make(dims.x, dims.y, dims.z);
    ASSERT_TRUE(whole->computeGridFixed(8, 2));
    // Eight by two cells with two triangles each make 32.
    EXPECT_EQ(whole->grid.triangles.size(), 32u);
    double minX = 1e9, maxX = -1e9;
    for (const auto& t : whole->grid.triangles)
      for (int k = 0; k < 3; ++k)
      {
        // A vertex carries its point and its parameters, and the two must agree, or whatever is
        // evaluated from the parameters would belong to another spot.
        expectNear(t.points[k], whole->evaluateAt(t.params[k].x, t.params[k].y), 1e-12);
        minX = std::min(minX, toLocal(*whole, t.points[k]).x);
        maxX = std::max(maxX, toLocal(*whole, t.points[k]).x);
      }
    // Points beyond 1.9 on both sides of the axis show that the grid goes right round and doesn't
    // stop at the half.
    EXPECT_LT(minX, -1.9);
    EXPECT_GT(maxX, 1.9);
  }
}

TEST_F(ConeTest, TransformsAndTheOutline)
{
  auto cone = make(1.0, 3.0, 4.0);
  const double u = 4.0 * std::cos(0.5), v = 4.0 * std::sin(0.5);
  const QRNReal3D before = cone->evaluateAt(u, v);
  cone->scale(2.0);
  // The parameters are lengths on the surface, so they double along with the cone. The expected
  // point is twice the old one, which means the scaling is about the world origin and moves the
  // base centre too.
  expectNear(cone->evaluateAt(2 * u, 2 * v), 2.0 * before, 1e-9);
  cone->move(QRNReal3D(1.0, 1.0, 1.0));
  expectNear(cone->evaluateAt(2 * u, 2 * v), 2.0 * before + QRNReal3D(1.0, 1.0, 1.0), 1e-9);

  double* xy = nullptr;
  ASSERT_EQ(cone->computeXYShadow(xy, false), 16);
  std::unique_ptr<double[]> owned(xy);
  for (int k = 0; k < 16; ++k)
  {
    // The outline lists eight points of the upper rim, then eight of the lower, 45 degrees apart.
    // The sizes are those after doubling: radii 2 and 6, height 8.
    const double radius = k < 8 ? 2.0 : 6.0, z = k < 8 ? 8.0 : 0.0;
    const QRNReal3D p = at(*cone, radius * std::cos(k * kPi / 4), radius * std::sin(k * kPi / 4), z);
    EXPECT_NEAR(xy[2 * k], p.x, 1e-12);
    EXPECT_NEAR(xy[2 * k + 1], p.y, 1e-12);
  }
}

// A mirrored trimmed cone keeps the mirror image of its region and a normal
// that still follows Su x Sv.
TEST_F(ConeTest, MirroringMapsTheTrimmedRegion)
{
  for (const QRNReal3D& dims : {QRNReal3D(1.0, 3.0, 4.0), QRNReal3D(2.0, 2.0, 3.0)})
  {
    auto cone = make(dims.x, dims.y, dims.z);
    std::vector<QRNReal2D> loop;
    // The loop is an oval around angle 0.4 and height 1.6. It spans 0.15 to 0.65 radians and
    // heights 1.0 to 2.2, so it stays clear of the seam and the rims.
    for (int k = 0; k < 12; ++k)
    {
      double u, v;
      cone->parametersAt(at(*cone, 0.0, 0.0, 0.0), u, v);
      const double a = 0.4 + 0.25 * std::cos(2 * kPi * k / 12), h = 1.6 + 0.6 * std::sin(2 * kPi * k / 12);
      const double radius = cone->isDeveloped() ? 3.0 - 0.5 * h : 2.0;
      cone->parametersAt(at(*cone, radius * std::cos(a), radius * std::sin(a), h), u, v);
      loop.emplace_back(u, v);
    }
    // Repeats the first point, so the last edge of the loop is given explicitly.
    loop.push_back(loop.front());
    ASSERT_TRUE(cone->insBoundaryLoop(loop, true));
    std::unique_ptr<QRNCone> mirrored(cone->copy());
    const QRNMatrix3D mirror(1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0);
    // Only the copy is mirrored; the untouched original supplies the expected answers.
    mirrored->rotate(mirror);
    // The reflection has determinant -1, yet the frame must stay right-handed. The mirroring
    // therefore has to show up in the trimming loop's parameters, which the containment comparison
    // below verifies.
    EXPECT_GT(mirrored->orientation.determinant(), 0.0);
    int inside = 0;
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 12; ++j)
      {
        // The half step keeps the angles off the seam. The heights end at 2.95 for the developed
        // cone and 2.675 for the cylinder form, below the tops at 4 and 3.
        const double a = 2 * kPi * (i + 0.5) / 20, h = 0.2 + 3.0 * j / 12 * (cone->isDeveloped() ? 1.0 : 0.9);
        const double radius = cone->isDeveloped() ? 3.0 - 0.5 * h : 2.0;
        const QRNReal3D p = at(*cone, radius * std::cos(a), radius * std::sin(a), h);
        double u, v, mu, mv;
        cone->parametersAt(p, u, v);
        ASSERT_TRUE(mirrored->parametersAt(mirror * p, mu, mv));
        // A point and its mirror image must get the same answer although their parameters differ.
        EXPECT_EQ(cone->contains(u, v), mirrored->contains(mu, mv)) << a << " " << h;
        inside += cone->contains(u, v) ? 1 : 0;
        QRNReal3D q, su, sv;
        mirrored->firstDerivativesAt(mu, mv, q, su, sv);
        expectNear(mirrored->normalAt(mu, mv), su.cross(sv).versor(), 1e-9);
        // Outward: away from the axis.
        const QRNReal3D axisPoint = mirrored->baseCenter + h * mirrored->axis();
        EXPECT_GT(mirrored->normalAt(mu, mv).dot(q - axisPoint), 0.0);
      }
    // Without this the comparison would also pass if both cones rejected every sample, for
    // instance after losing the loop.
    EXPECT_GT(inside, 3);
  }
}

TEST_F(ConeTest, RecordsRoundTripBitForBit)
{
  // None of these values is a short decimal, so a writer that drops digits changes them. The
  // centre mixes -1e-17 with 12345.678; a fixed number of decimals would turn the first into zero.
  QRNCone cone(&record, 1.0 / 3.0, std::sqrt(2.0), kPi, QRNReal3D(0.1, -1e-17, 12345.678), frame);
  ASSERT_TRUE(cone.init(true));
  TextFile out;
  ASSERT_TRUE(cone.saveGeometry(out.file));
  const std::string text = out.text();
  // The record starts with the lower radius, while the constructor takes the upper one first.
  // Seventeen significant digits are enough to bring any double back unchanged.
  EXPECT_EQ(text.rfind("\tCONE\n\t1.4142135623730951", 0), 0u) << text;
  TextFile in(text);
  char keyword[16];
  // The keyword has to be consumed first, since the reader is given it as an argument and
  // continues behind it.
  ASSERT_EQ(std::fscanf(in.file, "\t%15s", keyword), 1);
  std::unique_ptr<QRNSurface> read(QRNSurface::readGeometry(in.file, keyword, &record));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->getType(), QRNGeometricalObject::CONE_SURFACE);
  const auto& back = static_cast<QRNCone&>(*read);
  // Comparing the bytes is stricter than comparing values: even a zero of the other sign would be
  // noticed.
  EXPECT_EQ(std::memcmp(&back.lowerBaseRadius, &cone.lowerBaseRadius, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&back.upperBaseRadius, &cone.upperBaseRadius, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&back.height, &cone.height, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&back.baseCenter, &cone.baseCenter, sizeof(QRNReal3D)), 0);
  // The frame is held to being orthonormal, not to the same bits as the original.
  const QRNMatrix3D product = back.orientation.transposed() * back.orientation;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(product(r, c), r == c ? 1.0 : 0.0, 1e-15);
  // sinAlpha is derived in init, so this also shows that the cone comes back initialised and not
  // merely filled with the numbers read.
  EXPECT_DOUBLE_EQ(back.sinAlpha, cone.sinAlpha);

  std::ostringstream html;
  cone.getHTMLInfo(html);
  EXPECT_NE(html.str().find("<h3>CONE</h3><b>Lower base radius: </b>"), std::string::npos);
}

TEST(ConeRecord, ShortOrMalformedRecordsAreRefused)
{
  QRNSkinParameters record;
  // The texts break off at different depths: nothing at all, two of three sizes, an unfinished
  // centre, two of three frame rows. The others hold a letter or a word where a number belongs.
  // They carry no keyword because the cone's own reader expects it to have been consumed.
  for (const char* body : {"", "\t3,1\n", "\t3,1,4\n\t(0,0\n", "\t3,1,4\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n",
                           "\t3,1,4\n\t(0,0,0)\n\t1,0,0\n\t0,x,0\n\t0,0,1\n", "\tthree,1,4\n"})
  {
    TextFile in(body);
    EXPECT_EQ(QRNCone::readGeometry(in.file, &record), nullptr) << body;
  }
}

TEST_F(ConeTest, EqualityAndTheDrawingRecord)
{
  auto a = make(1.0, 3.0, 4.0);
  // The radii differ by 1e-4, which must count as equal, while 0.1 further down must not. The
  // record's default tolerance has to lie between the two.
  auto b = make(1.0, 3.0 + 1e-4, 4.0);
  EXPECT_TRUE(a->equals(*b, record.tolerance, true));
  EXPECT_TRUE(a->equals(*b, record.tolerance, false));
  auto c = make(1.0, 3.1, 4.0);
  EXPECT_FALSE(a->equals(*c, record.tolerance, true));
  // The cylinder shares the lower radius, height, centre and frame, so the type of surface is what
  // sets it apart.
  QRNCylinder other(&record, 3.0, 4.0, centre, frame);
  EXPECT_FALSE(a->equals(other, record.tolerance, true));
  // The tolerance is far larger than the cone itself, so the answer doesn't come from measuring
  // distances to a plane.
  EXPECT_FALSE(a->isPlanar(1e6));

  ASSERT_TRUE(a->buildNURBSRep());
  ASSERT_FALSE(a->nurbsRep.controlPoints.empty());
  // The normals are stored as three numbers each, one normal for every point of the control net.
  EXPECT_EQ(a->nurbsRep.controlNormals.size() / 3,
            static_cast<std::size_t>(a->nurbsRep.numUControlPoints) * a->nurbsRep.numVControlPoints);
}

}  // namespace
