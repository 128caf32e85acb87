// Point inversion on B-spline surfaces: the nearest-sample start, the Newton
// and pattern phases (exact hits, border and foot endings, a badly
// parametrised flat patch), the list of every parameter pair of a point and
// the two protected solvers.
#include "InversionNets.h"
#include "SurfaceNets.h"

#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using InversionNets::wavyBicubic;
using SurfaceNets::clamped;

constexpr QRNGeometricalObject::Type kNubs = QRNGeometricalObject::NUBS_SURFACE;

// The plane z = 0 over [0, 1]^2 with the parameter crowded towards u = 0 and
// v = 1: x = u^3, y = 1 - (1 - v)^3.
std::unique_ptr<QRNNUBSSurface> crowdedPlane(QRNSkinParameters* record)
{
  QRNTensor<QRNReal3D, 2> net(4, 4);
  const double x[4] = {0.0, 0.0, 0.0, 1.0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      net(i, j) = QRNReal3D(x[i], 1.0 - x[3 - j], 0.0);
  std::unique_ptr<QRNNUBSSurface> s(new QRNNUBSSurface(record, clamped(3, {}), clamped(3, {}), net, kNubs));
  return s->init(true) ? std::move(s) : nullptr;
}

// The bilinear saddle: a grid of two samples a direction.
std::unique_ptr<QRNNUBSSurface> saddle(QRNSkinParameters* record)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 0);
  net(1, 0) = QRNReal3D(1, 0, 0.5);
  net(0, 1) = QRNReal3D(0, 1, 0.5);
  net(1, 1) = QRNReal3D(1, 1, 0);
  std::unique_ptr<QRNNUBSSurface> s(new QRNNUBSSurface(record, clamped(1, {}), clamped(1, {}), net, kNubs));
  return s->init(true) ? std::move(s) : nullptr;
}

// The residual at a point that is not on the surface is normal to the surface
// (a foot point: within 1e-4 in sine, the Newton phase's foot test) unless
// (u, v) lies on the border of the square.
void expectFootOrBorder(QRNNUBSSurface& s, const QRNReal3D& p, double u, double v)
{
  if (u == 0.0 || u == 1.0 || v == 0.0 || v == 1.0)
    return;
  QRNReal3D S, Su, Sv;
  s.firstDerivativesAt(u, v, S, Su, Sv);
  const QRNReal3D r = (p - S).versor();
  EXPECT_NEAR(r.dot(Su.versor()), 0.0, 1e-4) << u << " " << v;
  EXPECT_NEAR(r.dot(Sv.versor()), 0.0, 1e-4) << u << " " << v;
}

TEST(ParametersAt, OnSurfacePointsAreRecoveredAndFarPointsRefused)
{
  QRNSkinParameters record;
  auto wavy = wavyBicubic(&record);
  auto plane = crowdedPlane(&record);
  auto bilinear = saddle(&record);
  ASSERT_TRUE(wavy && plane && bilinear);
  struct Case
  {
    const char* name;
    QRNNUBSSurface* surface;
    double u, v;
  };
  const Case cases[] = {
      {"wavy interior", wavy.get(), 0.37, 0.81},   {"wavy near border", wavy.get(), 0.999, 0.02},
      {"wavy corner", wavy.get(), 1.0, 0.0},        {"crowded plane, thin end", plane.get(), 0.05, 0.93},
      {"crowded plane, middle", plane.get(), 0.5, 0.5}, {"saddle (small grid)", bilinear.get(), 0.2, 0.7},
  };
  for (const Case& c : cases) {
    const QRNReal3D p = c.surface->evaluateAt(c.u, c.v);
    double u = -1.0, v = -1.0;
    EXPECT_TRUE(c.surface->parametersAt(p, u, v)) << c.name;
    EXPECT_NEAR(u, c.u, 1e-6) << c.name;
    EXPECT_NEAR(v, c.v, 1e-6) << c.name;
    EXPECT_LT((c.surface->evaluateAt(u, v) - p).norm(), 1e-8) << c.name;
  }

  // A point far above the wavy patch: false, and (u, v) a foot point or on the border.
  for (const QRNReal3D& p : {QRNReal3D(1.4, 1.7, 25.0), QRNReal3D(-4.0, 1.5, 0.3), QRNReal3D(9.0, 9.0, -2.0)}) {
    double u = 0.0, v = 0.0;
    EXPECT_FALSE(wavy->parametersAt(p, u, v));
    EXPECT_TRUE(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0);
    expectFootOrBorder(*wavy, p, u, v);
  }
}

TEST(ParametersAt, AnInteriorSampleIsItsOwnParameter)
{
  QRNSkinParameters record;
  auto wavy = wavyBicubic(&record);
  ASSERT_TRUE(wavy);
  const QRNTensor<QRNReal3D, 2>& samples = wavy->getSamples();
  const int nu = samples.size(0) - 1, nv = samples.size(1) - 1;
  ASSERT_GE(nu, 2);
  double u = 0.0, v = 0.0;
  EXPECT_TRUE(wavy->parametersAt(samples(1, nv - 1), u, v));
  EXPECT_EQ(u, 1.0 / nu);
  EXPECT_EQ(v, static_cast<double>(nv - 1) / nv);
}

TEST(ParametersAtNew, BeyondAnEdgeEndsOnTheBorder)
{
  // Points beside the flat patch: the Newton step points out of the square in
  // u, the foot flag is set, a pattern phase runs and the second event
  // returns the border point.
  QRNSkinParameters record;
  auto plane = crowdedPlane(&record);
  ASSERT_TRUE(plane);
  struct Case
  {
    QRNReal3D point;
    double u, v;
  };
  // x = u^3 and y = 1 - (1 - v)^3 on the plane.
  const Case cases[] = {{QRNReal3D(-0.5, 0.875, 0.0), 0.0, 0.5},
                        {QRNReal3D(1.5, 0.875, 0.2), 1.0, 0.5},
                        {QRNReal3D(0.125, -1.0, 0.0), 0.5, 0.0},
                        {QRNReal3D(2.0, 3.0, 0.0), 1.0, 1.0}};
  for (const Case& c : cases) {
    for (const double start : {0.0, 0.5, 1.0}) {
      double u = start, v = start;
      plane->parametersAtNew(c.point, u, v);
      EXPECT_NEAR(u, c.u, 1e-7) << c.point.x << " " << c.point.y << " from " << start;
      EXPECT_NEAR(v, c.v, 1e-7) << c.point.x << " " << c.point.y << " from " << start;
    }
  }
}

TEST(PointInversionAt, ListsEveryPairOnce)
{
  QRNSkinParameters record;
  auto wavy = wavyBicubic(&record);
  std::unique_ptr<QRNNURBSSurface> sphere(QRNNURBSSurface::createSphere(QRNReal3D(1, 2, 3), 2.0, &record));
  std::unique_ptr<QRNNURBSSurface> cylinder(
      QRNNURBSSurface::createCone(QRNReal3D(0, 0, 0), QRNMatrix3D(), 3.0, 1.5, 1.5, &record));
  ASSERT_TRUE(wavy && sphere && cylinder);
  struct Case
  {
    const char* name;
    QRNNUBSSurface* surface;
    QRNReal2D at;
    std::vector<QRNReal2D> expected;
    bool exact = true;
  };
  const Case cases[] = {
      {"one corner", wavy.get(), QRNReal2D(0, 0), {QRNReal2D(0, 0)}},
      {"border point", wavy.get(), QRNReal2D(1, 0.4), {QRNReal2D(1, 0.4)}},
      {"interior point", wavy.get(), QRNReal2D(0.3, 0.6), {QRNReal2D(0.3, 0.6)}},
      // The south pole: the whole edge u = 0 collapses to it.
      {"collapsed edge", sphere.get(), QRNReal2D(0, 0.3), {QRNReal2D(0, 0), QRNReal2D(0, 1)}, false},
      {"sphere seam", sphere.get(), QRNReal2D(0.3, 0), {QRNReal2D(0.3, 0), QRNReal2D(0.3, 1)}},
      {"cylinder seam", cylinder.get(), QRNReal2D(0, 0.4), {QRNReal2D(0, 0.4), QRNReal2D(1, 0.4)}},
      {"cylinder seam at a corner", cylinder.get(), QRNReal2D(1, 1), {QRNReal2D(1, 1), QRNReal2D(0, 1)}},
  };
  for (const Case& c : cases) {
    std::vector<QRNReal2D> found;
    const QRNReal3D p = c.surface->evaluateAt(c.at.x, c.at.y);
    const int n = c.surface->pointInversionAt(p, found, 1e-6);
    EXPECT_EQ(n, static_cast<int>(found.size())) << c.name;
    // On a pole the interior search may add a pair off the collapsed edge by
    // less than the tolerance; every pair still maps onto the point.
    if (c.exact) {
      EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_TRUE(c.surface->evaluateAt(found[i].x, found[i].y).isEqual(p, 1e-6)) << c.name;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_GT((found[i] - found[j]).norm(), 1e-8) << c.name;
    }
    for (const QRNReal2D& e : c.expected) {
      bool listed = false;
      for (const QRNReal2D& f : found)
        listed = listed || (std::fabs(f.x - e.x) < 1e-7 && std::fabs(f.y - e.y) < 1e-7);
      EXPECT_TRUE(listed) << c.name << ": (" << e.x << ", " << e.y << ") missing";
    }
  }
  // The corner comes first.
  std::vector<QRNReal2D> corner;
  wavy->pointInversionAt(wavy->evaluateAt(0.0, 0.0), corner, 1e-6);
  ASSERT_FALSE(corner.empty());
  EXPECT_EQ(corner.front().x, 0.0);
  EXPECT_EQ(corner.front().y, 0.0);

  // Nothing within the tolerance: an empty list.
  std::vector<QRNReal2D> none;
  EXPECT_EQ(wavy->pointInversionAt(QRNReal3D(1.5, 1.5, 30.0), none, 1e-6), 0);
  EXPECT_TRUE(none.empty());

  // A non-empty list: only the first entry is refined, the size is returned.
  std::vector<QRNReal2D> list = {QRNReal2D(0.45, 0.55), QRNReal2D(0.9, 0.1), QRNReal2D(0.2, 0.2)};
  EXPECT_EQ(wavy->pointInversionAt(wavy->evaluateAt(0.5, 0.5), list, 1e-6), 3);
  EXPECT_NEAR(list[0].x, 0.5, 1e-8);
  EXPECT_NEAR(list[0].y, 0.5, 1e-8);
  EXPECT_EQ(list[1].x, 0.9);
  EXPECT_EQ(list[2].y, 0.2);
}

// Opens the two protected solvers.
class Solvers : public QRNNUBSSurface
{
public:
  explicit Solvers(const QRNNUBSSurface& s) : QRNNUBSSurface(s) {}
  using QRNNUBSSurface::parameterAtByBruteForce;
  using QRNNUBSSurface::parameterAtNewtonIteration;
};

TEST(ProtectedSolvers, NewtonAndBruteForce)
{
  QRNSkinParameters record;
  auto wavy = wavyBicubic(&record);
  ASSERT_TRUE(wavy);
  Solvers s(*wavy);
  ASSERT_TRUE(s.init(true));
  const QRNReal3D p = s.evaluateAt(0.42, 0.63);

  double u = 0.4, v = 0.6;
  EXPECT_TRUE(s.parameterAtNewtonIteration(p, u, v, 1, 1e-10, 20));
  EXPECT_NEAR(u, 0.42, 1e-8);
  EXPECT_NEAR(v, 0.63, 1e-8);
  // A divisor of 0 and a negative count end at once, (u, v) untouched.
  for (const auto& [k, n] : {std::pair<int, int>{0, 20}, std::pair<int, int>{1, -1}}) {
    u = 0.4;
    v = 0.6;
    EXPECT_FALSE(s.parameterAtNewtonIteration(p, u, v, k, 1e-10, n));
    EXPECT_EQ(u, 0.4);
    EXPECT_EQ(v, 0.6);
  }
  // A point off the surface above a foot: the foot test answers true there.
  QRNReal3D S, Su, Sv;
  s.firstDerivativesAt(0.42, 0.63, S, Su, Sv);
  const QRNReal3D above = S + 0.01 * Su.cross(Sv).versor();
  u = 0.42;
  v = 0.63;
  EXPECT_TRUE(s.parameterAtNewtonIteration(above, u, v, 1, 1e-10, 20));

  u = 0.5;
  v = 0.5;
  EXPECT_TRUE(s.parameterAtByBruteForce(p, u, v, 1.0, 1.0, 1e-3));
  EXPECT_LT((s.evaluateAt(u, v) - p).norm(), 1e-3);
  EXPECT_TRUE(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0);
  // Spacings already at the floor: false without a scan.
  u = 0.5;
  v = 0.5;
  EXPECT_FALSE(s.parameterAtByBruteForce(p, u, v, 5e-16, 1.0, 1e-3));
  EXPECT_EQ(u, 0.5);
}

}  // namespace
