// Point placement on a flat square, a collapsed NUBS side and a cone.

#include <SkinForge/PointPlacer.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>
#include "TopologyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// A bilinear NUBS patch over the four corners P(i, j), i along u.
std::unique_ptr<QRNNUBSSurface> bilinear(QRNSkinParameters* parameters, const QRNReal3D& p00, const QRNReal3D& p10,
                                         const QRNReal3D& p01, const QRNReal3D& p11)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = p00;
  net(1, 0) = p10;
  net(0, 1) = p01;
  net(1, 1) = p11;
  // Two control points and four knots per direction make degree 1 (4 - 2 - 1), so the patch passes
  // through its four corners and its parameter box is the unit square.
  auto surface = std::make_unique<QRNNUBSSurface>(parameters, std::vector<double>{0, 0, 1, 1},
                                                  std::vector<double>{0, 0, 1, 1}, net,
                                                  QRNGeometricalObject::NUBS_SURFACE);
  surface->init(false);
  return surface;
}

// The position is (side * u, side * v, 0), so both derivatives have the constant length side. The
// placement test relies on this when it expects both scales to equal the side.
std::unique_ptr<QRNNUBSSurface> flatSquare(QRNSkinParameters* parameters, double side)
{
  return bilinear(parameters, QRNReal3D(0, 0, 0), QRNReal3D(side, 0, 0), QRNReal3D(0, side, 0),
                  QRNReal3D(side, side, 0));
}

}  // namespace

TEST(PointPlacerTest, EffectiveValuesOfTheSettings)
{
  AdaptivePointPlacer placer;
  // A target that was never set reads back as 1e16, which acts as no limit.
  EXPECT_EQ(placer.distance(), 1e16);
  EXPECT_EQ(placer.max_edge_length(), 1e16);
  // The grid step is the edge length divided by the square root of 2, so the diagonal of a square
  // cell is no longer than the edge length.
  EXPECT_DOUBLE_EQ(placer.max_grid_step(), 1e16 / std::sqrt(2.0));
  EXPECT_EQ(placer.point_boost(), 0.5);
  EXPECT_TRUE(placer.pretty_cone());
  // A distance of 0 counts as unset and reads back as 1e16, and the boost of -1 reads back as 1.
  // The length setter multiplies by the square root of 2, which the grid step divides out again: 2
  // is stored as 2.83 and gives a step of 2. The default above is not scaled this way.
  placer.distance(0.0).point_boost(-1.0).max_edge_length(2.0);
  EXPECT_EQ(placer.distance(), 1e16);
  EXPECT_EQ(placer.point_boost(), 1.0);
  EXPECT_DOUBLE_EQ(placer.max_edge_length(), 2.0 * std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(placer.max_grid_step(), 2.0);

  struct Clearance
  {
    double distance, length, expected;
  };
  // The numbers fit the smaller of twice the distance and a quarter of the length passed in: 0.02
  // against 0.25 in the first case, 2 against 0.25 in the second.
  for (const Clearance c : {Clearance{0.01, 1.0, 0.02}, Clearance{1.0, 1.0, 0.25}}) {
    placer.distance(c.distance).max_edge_length(c.length);
    EXPECT_DOUBLE_EQ(placer.min_boundary_distance(), c.expected);
  }

  // The base placer changes nothing and drops nothing; the copy keeps the type.
  IsoparametricPointPlacer iso(3, 5);
  double u = 0.3, v = 0.7;
  iso.deform_param(&u, &v);
  EXPECT_EQ(u, 0.3);
  EXPECT_EQ(v, 0.7);
  EXPECT_EQ(iso.min_boundary_distance(), std::numeric_limits<double>::max());
  // The copy comes back as a raw pointer that the caller owns, hence the unique_ptr around it.
  std::unique_ptr<PointPlacer> copy(iso.copy());
  auto* isoCopy = dynamic_cast<IsoparametricPointPlacer*>(copy.get());
  ASSERT_NE(isoCopy, nullptr);
  EXPECT_EQ(isoCopy->steps_u, 3);
  EXPECT_EQ(isoCopy->steps_v, 5);
  EXPECT_EQ(IsoparametricPointPlacer().steps_u, 2);
  // The loop above left the placer at distance 1 and length 1, so a copy that carries the settings
  // along must answer 0.25 as well.
  std::unique_ptr<PointPlacer> adaptiveCopy(placer.copy());
  EXPECT_DOUBLE_EQ(adaptiveCopy->min_boundary_distance(), 0.25);
}

TEST(PointPlacerTest, FlatSquarePlacement)
{
  QRNSkinParameters parameters;
  auto square = flatSquare(&parameters, 4.0);
  AdaptiveMesherSettings settings;
  settings.skin = &parameters;
  settings.surface = square.get();
  QRNComputation computation;

  // Both targets unset: the first rectangle spans the box, so no point.
  AdaptivePointPlacer unset;
  // A run that finds nothing to place still succeeds; an empty list alone is not a sign of
  // failure.
  EXPECT_TRUE(unset.run(settings, computation));
  EXPECT_TRUE(unset.get_points().empty());

  AdaptivePointPlacer placer;
  // A length of 1 gives a grid step of 1, so the square of side 4 is cut into 4 by 4 cells with
  // one point in the middle of each. In parameters the middles lie at 0.125, 0.375, 0.625 and
  // 0.875.
  placer.max_edge_length(1.0);
  ASSERT_TRUE(placer.run(settings, computation));
  std::vector<QRNReal2D> points = placer.get_points();
  ASSERT_EQ(points.size(), 16u);
  // The test does not depend on the order in which the placer emits points. After sorting by x and
  // then y, index 4 * i + j is column i, row j. The comparison of x is exact, so this holds only
  // while the points of one column share the very same x.
  std::sort(points.begin(), points.end(), [](const QRNReal2D& a, const QRNReal2D& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(points[4 * i + j].x, (i + 0.5) / 4.0, 1e-12);
      EXPECT_NEAR(points[4 * i + j].y, (j + 0.5) / 4.0, 1e-12);
    }
  // The scales turn parameter steps into lengths: the box is 1 wide and the square 4 long.
  // deform_param applies them, so (0.25, 0.5) becomes (1, 2).
  EXPECT_NEAR(placer.get_u_scale(), 4.0, 1e-9);
  EXPECT_NEAR(placer.get_v_scale(), 4.0, 1e-9);
  double u = 0.25, v = 0.5;
  placer.deform_param(&u, &v);
  EXPECT_NEAR(u, 1.0, 1e-9);
  EXPECT_NEAR(v, 2.0, 1e-9);

  // A cancel ends the run without points.
  QRNComputation cancelled;
  // The same placer is used again on purpose: it still holds the 16 points of the run before, so
  // the empty list below also shows that a cancelled run clears old results.
  cancelled.cancel();
  EXPECT_FALSE(placer.run(settings, cancelled));
  EXPECT_TRUE(placer.get_points().empty());

  IsoparametricPointPlacer iso;
  // The isoparametric placer refuses the same settings that the adaptive one has just accepted,
  // and leaves its list empty.
  EXPECT_FALSE(iso.run(settings, computation));
  EXPECT_TRUE(iso.get_points().empty());
}

TEST(PointPlacerTest, CurvedSurfaceIsRefinedByDistance)
{
  // A saddle: the coarser distance target gives fewer points, and every
  // point lies inside the parameter box.
  QRNSkinParameters parameters;
  // The corner heights 0, 1, 1, 0 give z = u + v - 2uv. The sides are straight and only the twist
  // in the middle departs from a plane, so the distance target has something to refine.
  auto saddle = bilinear(&parameters, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 1), QRNReal3D(0, 1, 1),
                         QRNReal3D(1, 1, 0));
  AdaptiveMesherSettings settings;
  settings.surface = saddle.get();
  QRNComputation computation;
  // Starting at 0 makes the coarsest target yield at least one point; after that each finer target
  // must yield strictly more than the one before.
  std::size_t previous = 0;
  for (const double d : {0.1, 0.01, 0.001}) {
    AdaptivePointPlacer placer;
    placer.distance(d);
    ASSERT_TRUE(placer.run(settings, computation)) << d;
    EXPECT_GT(placer.get_points().size(), previous) << d;
    previous = placer.get_points().size();
    for (const QRNReal2D& p : placer.get_points()) {
      EXPECT_GT(p.x, 0.0);
      EXPECT_LT(p.x, 1.0);
      EXPECT_GT(p.y, 0.0);
      EXPECT_LT(p.y, 1.0);
    }
  }
}

TEST(PointPlacerTest, CollapsedSideMapsToOnePoint)
{
  // The control points with u index 0 coincide: a triangle-shaped NUBS patch.
  QRNSkinParameters parameters;
  // p00 and p01 are both the origin, so the whole side u = 0 is one point, while the side u = 1
  // runs from (2, -1) to (2, 1).
  auto fan = bilinear(&parameters, QRNReal3D(0, 0, 0), QRNReal3D(2, -1, 0), QRNReal3D(0, 0, 0), QRNReal3D(2, 1, 0));
  AdaptiveMesherSettings settings;
  settings.surface = fan.get();
  QRNComputation computation;
  AdaptivePointPlacer placer;
  ASSERT_TRUE(placer.run(settings, computation));
  // The shape is found by run even though no target is set, so a default placer is enough here.
  EXPECT_EQ(placer.get_shape(), AdaptivePointPlacer::Shape::COLLAPSED_U0);
  // On the collapsed side v has no meaning, so different values of it must land on the same spot.
  // Both 0.3 and 0.9 are mapped to the middle of the v range, half the v scale, with u staying
  // exactly 0.
  double u1 = 0.0, v1 = 0.3, u2 = 0.0, v2 = 0.9;
  placer.deform_param(&u1, &v1);
  placer.deform_param(&u2, &v2);
  EXPECT_EQ(u1, 0.0);
  EXPECT_EQ(u1, u2);
  EXPECT_DOUBLE_EQ(v1, v2);
  EXPECT_DOUBLE_EQ(v1, 0.5 * placer.get_v_scale());

  // The other three sides, each collapsed on its own.
  struct Case
  {
    QRNReal3D p00, p10, p01, p11;
    AdaptivePointPlacer::Shape shape;
  };
  const QRNReal3D o(0, 0, 0);
  // The corners are listed as p00, p10, p01, p11. Equal second and fourth entries collapse u = 1,
  // equal first and second v = 0, equal third and fourth v = 1. The last case is a plain unit
  // square, which must not be taken for a collapsed one.
  const Case cases[] = {
      {QRNReal3D(-1, 2, 0), o, QRNReal3D(1, 2, 0), o, AdaptivePointPlacer::Shape::COLLAPSED_U1},
      {o, o, QRNReal3D(-1, 2, 0), QRNReal3D(1, 2, 0), AdaptivePointPlacer::Shape::COLLAPSED_V0},
      {QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0), o, o, AdaptivePointPlacer::Shape::COLLAPSED_V1},
      {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(1, 1, 0),
       AdaptivePointPlacer::Shape::IDENTITY},
  };
  for (const Case& c : cases) {
    auto surface = bilinear(&parameters, c.p00, c.p10, c.p01, c.p11);
    settings.surface = surface.get();
    // A new placer for each case keeps the shape found for one surface from passing as the answer
    // for the next.
    AdaptivePointPlacer other;
    ASSERT_TRUE(other.run(settings, computation));
    EXPECT_EQ(other.get_shape(), c.shape);
  }
}

TEST(PointPlacerTest, ConePointsComeBackInTheConesParameters)
{
  QRNSkinParameters parameters;
  QRNCone cone(&parameters, 0.5, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
  ASSERT_TRUE(cone.init(false));
  QRNReal2D lo, hi;
  cone.getExternalBoundaryBox(lo, hi);
  AdaptiveMesherSettings settings;
  settings.skin = &parameters;
  settings.surface = &cone;
  QRNComputation computation;
  AdaptivePointPlacer placer;
  placer.max_edge_length(0.4).distance(0.01);
  ASSERT_TRUE(placer.run(settings, computation));
  ASSERT_FALSE(placer.get_points().empty());
  // With the half cone in use, which is the default, the scales stay at exactly 1 instead of
  // coming from the surface's derivatives.
  EXPECT_EQ(placer.get_u_scale(), 1.0);
  EXPECT_EQ(placer.get_v_scale(), 1.0);
  for (const QRNReal2D& p : placer.get_points()) {
    // The points must lie in the box the cone itself reports; the small tolerance leaves room for
    // rounding.
    EXPECT_GE(p.x, lo.x - 1e-9);
    EXPECT_LE(p.x, hi.x + 1e-9);
    EXPECT_GE(p.y, lo.y - 1e-9);
    EXPECT_LE(p.y, hi.y + 1e-9);
  }
  // Without the half cone the cone's own derivatives set the scales.
  AdaptivePointPlacer plain;
  plain.max_edge_length(0.4).distance(0.01).pretty_cone(false);
  ASSERT_TRUE(plain.run(settings, computation));
  EXPECT_FALSE(plain.get_points().empty());
}

namespace {

// The flat test plane with a parameter box of the test's choosing.
class BoxedPlane : public TestPlane
{
public:
  BoxedPlane(QRNSkinParameters* parameters, QRNReal2D lo, QRNReal2D hi)
      : TestPlane(parameters, QRNGeometricalObject::POLYGON), lo(lo), hi(hi)
  {
  }
  // The bounds are handed out exactly as given, so reversed or non-finite values reach the placer
  // unchanged.
  void getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max) override
  {
    min = lo;
    max = hi;
  }

private:
  QRNReal2D lo, hi;
};

}  // namespace

TEST(PointPlacerTest, BoxWithoutAreaOrNotFiniteFails)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* name;
    QRNReal2D lo, hi;
  };
  // The first two boxes have a width of 0 and of -1. The infinite one passes a plain test of lo <
  // hi and needs a check for finite values, while NaN makes every ordered comparison false.
  const Case cases[] = {
      {"no width", {0, 0}, {0, 1}},
      {"reversed", {1, 0}, {0, 1}},
      {"infinite", {0, 0}, {inf, 1}},
      {"not a number", {0, nan}, {1, 1}},
  };
  QRNSkinParameters parameters;
  QRNComputation computation;
  for (const Case& c : cases) {
    BoxedPlane plane(&parameters, c.lo, c.hi);
    AdaptiveMesherSettings settings;
    settings.surface = &plane;
    AdaptivePointPlacer placer;
    // With finite targets set, an infinite width would ask for a grid without end, so run has to
    // refuse the box before it starts to divide it.
    placer.max_edge_length(0.1).distance(0.01);
    EXPECT_FALSE(placer.run(settings, computation)) << c.name;
    EXPECT_TRUE(placer.get_points().empty()) << c.name;
  }
}
