// The general surface/surface intersection on small cases whose answer is
// known: surfaces that miss each other, and a crease that turns the
// intersection by more than 60 degrees.
#include "GriddedSurfaces.h"

#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// z = |u|: two planes meeting along the ridge u = 0.
class Roof : public AnalyticSurface
{
public:
  explicit Roof(QRNSkinParameters* parameters) : AnalyticSurface(parameters) { init(true); }
  Roof* copy() const override { return new Roof(*this); }
  QRNReal3D evaluateAt(double u, double v) override { return place(QRNReal3D(u, v, std::fabs(u))); }
  using QRNSurface::evaluateAt;
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    p = evaluateAt(u, v);
    su = factor * apply(QRNReal3D(1, 0, u < 0 ? -1 : 1));
    sv = factor * apply(QRNReal3D(0, 1, 0));
    suu = svv = suv = QRNReal3D();
    return true;
  }
  bool parametersAt(const QRNReal3D& point, double& u, double& v) override
  {
    const QRNReal3D local = unplace(point);
    u = local.x;
    v = local.y;
    return true;
  }
};

struct Curves
{
  QRNLine** array = nullptr;
  int count = 0;
  ~Curves()
  {
    for (int i = 0; i < count; ++i)
      delete array[i];
    delete[] array;
  }
};

TEST(SurfaceIntersectionTest, SurfacesThatMissLeaveTheArrayAlone)
{
  QRNSkinParameters record;
  GridParaboloid bowl(&record, -1, 1, -1, 1, 12, 12, 1.0, 1.0);
  QRNPolygon high(&record, std::vector<QRNReal3D>{{-2, -2, 5}, {2, -2, 5}, {2, 2, 5}, {-2, 2, 5}});
  ASSERT_TRUE(high.init(true));
  QRNLine* sentinel[1] = {nullptr};
  QRNLine** curves = sentinel;
  QRNComputation computation;
  EXPECT_EQ(high.intersects(&bowl, 0.001, curves, {}, computation), 0);
  EXPECT_EQ(curves, sentinel);
  EXPECT_EQ(bowl.intersects(static_cast<QRNSurface*>(nullptr), 0.001, curves, {}, computation), 0);
  EXPECT_EQ(curves, sentinel);
}

TEST(SurfaceIntersectionTest, SharpTurnSplitsIntoCurvesSharingTheCorner)
{
  QRNSkinParameters record;
  Gridded<Roof> roof(&record, -1.5, 1.5, -1, 1, 24, 16);
  // z = 0.8 (y + 0.5) meets the roof along x = +-0.8 (y + 0.5), the two
  // branches meeting on the ridge at (0, -0.5, 0) with a turn of about 64 degrees.
  const auto z = [](double y) { return 0.8 * (y + 0.5); };
  QRNPolygon plane(&record, std::vector<QRNReal3D>{{-2, -2, z(-2)}, {2, -2, z(-2)}, {2, 2, z(2)}, {-2, 2, z(2)}});
  ASSERT_TRUE(plane.init(true));
  Curves result;
  QRNComputation computation;
  result.count = plane.intersects(&roof, 0.001, result.array, {}, computation);
  ASSERT_GE(result.count, 2);
  const QRNReal3D corner(0, -0.5, 0);
  int atCorner = 0;
  for (int i = 0; i < result.count; ++i)
  {
    for (int k = 0; k <= 20; ++k)
    {
      const QRNReal3D p = result.array[i]->evaluateAt(k / 20.0);
      EXPECT_NEAR(std::fabs(p.x), 0.8 * (p.y + 0.5), 0.002) << p.x << " " << p.y;
    }
    for (double t : {0.0, 1.0})
      if ((result.array[i]->evaluateAt(t) - corner).norm() < 0.01)
        ++atCorner;
  }
  EXPECT_EQ(atCorner, 2);
  // One curve ends where the next starts (the same point, up to the interpolation's rounding).
  bool shared = false;
  for (int i = 0; i < result.count; ++i)
    for (int j = 0; j < result.count; ++j)
      shared = shared || (i != j && (result.array[i]->evaluateAt(1) - result.array[j]->evaluateAt(0)).norm() < 1e-9);
  EXPECT_TRUE(shared);
}

}  // namespace
