// Inversion and the canonical builders against Open CASCADE: parameters of
// on-surface points and nearest points of off-surface points against
// GeomAPI_ProjectPointOnSurf on the same B-spline surfaces, and the builders'
// surfaces projected onto OCCT's analytic sphere, torus, cone and surface of
// revolution of the same shape.
#include "InversionNets.h"
#include "OcctArrays.h"

#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using OcctArrays::occtKnots;
using OcctArrays::realArray;
using OcctArrays::intArray;

constexpr double kTwoPi = 6.283185307179586;

gp_Pnt toGp(const QRNReal3D& p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// gp_Dir normalises its input and raises an exception for a zero vector, so only non-zero
// directions may be passed.
gp_Dir toDir(const QRNReal3D& p)
{
  return gp_Dir(p.x, p.y, p.z);
}

// The same surface in Open CASCADE (weights 1 for the plain class).
Handle(Geom_BSplineSurface) toOcct(QRNNUBSSurface& s)
{
  const QRNTensor<QRNReal3D, 2>& net = s.getControlPoints();
  const int nu = net.size(0), nv = net.size(1);
  // The cast is made only after the type has been checked, because a plain surface has no weights
  // to read.
  const auto* rational =
      s.getType() == QRNGeometricalObject::NURBS_SURFACE ? static_cast<const QRNNURBSSurface*>(&s) : nullptr;
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal w(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // Open CASCADE arrays count from 1, hence the shifted indices. Poles are passed as ordinary
      // points with their weights in a separate array, not multiplied together.
      poles.SetValue(i + 1, j + 1, toGp(net(i, j)));
      w.SetValue(i + 1, j + 1, rational ? rational->getWeights()(i, j) : 1.0);
    }
  std::vector<double> uk, vk;
  std::vector<int> um, vm;
  // Open CASCADE wants distinct knots with multiplicities: 0, 0, 0, 0.5, 1, 1, 1 becomes the
  // values 0, 0.5, 1 with counts 3, 1, 3. The values are kept, so parameters of both surfaces can
  // be compared directly.
  occtKnots(s.getUKnots(), uk, um);
  occtKnots(s.getVKnots(), vk, vm);
  return new Geom_BSplineSurface(poles, w, realArray(uk), realArray(vk), intArray(um), intArray(vm), s.getUDegree(),
                                 s.getVDegree());
}

struct Fixture
{
  std::string name;
  std::unique_ptr<QRNNUBSSurface> surface;
};

// The cylinders come from the cone builders with two equal radii. The record is handed on to each
// surface, so callers declare it before the list and it is destroyed after them.
std::vector<Fixture> inversionSurfaces(QRNSkinParameters* record)
{
  std::vector<Fixture> f;
  f.push_back({"bicubic", InversionNets::wavyBicubic(record)});
  // The full cylinder has its seam at u = 0 and 1.
  f.push_back({"rational cylinder",
               std::unique_ptr<QRNNUBSSurface>(QRNNURBSSurface::createCone(
                   QRNReal3D(0.5, -1, 0), rotationMatrix(0.3, 0.2, -0.4), 3.0, 1.5, 1.5, record))});
  f.push_back({"rational half cylinder",
               std::unique_ptr<QRNNUBSSurface>(QRNNURBSSurface::createHalfCone(
                   QRNReal3D(0, 0, 0), QRNMatrix3D(), 2.0, 1.0, 1.0, true, record))});
  f.push_back({"NURBS sphere", std::unique_ptr<QRNNUBSSurface>(
                                   QRNNURBSSurface::createSphere(QRNReal3D(1, 2, 3), 2.0, record))});
  return f;
}

TEST(OcctInversion, OnSurfacePointsRecoverTheirParameters)
{
  QRNSkinParameters record;
  // A fixed seed repeats the same points on every run, so a failure can be reproduced from the
  // parameters it prints.
  std::mt19937 rng(100);
  // Away from the seams and poles, where a point has one pair.
  std::uniform_real_distribution<double> param(0.02, 0.98);
  for (Fixture& f : inversionSurfaces(&record)) {
    ASSERT_TRUE(f.surface) << f.name;
    Handle(Geom_BSplineSurface) occt = toOcct(*f.surface);
    for (int k = 0; k < 150; ++k) {
      const double u0 = param(rng), v0 = param(rng);
      const QRNReal3D p = f.surface->evaluateAt(u0, v0);
      double u = 0.0, v = 0.0;
      EXPECT_TRUE(f.surface->parametersAt(p, u, v)) << f.name;
      EXPECT_NEAR(u, u0, 1e-8) << f.name << " at " << u0 << ", " << v0;
      EXPECT_NEAR(v, v0, 1e-8) << f.name << " at " << u0 << ", " << v0;
      GeomAPI_ProjectPointOnSurf projection(toGp(p), occt);
      // This has to be fatal: asking the projection for its lowest distance parameters raises an
      // exception when it found no point.
      ASSERT_GT(projection.NbPoints(), 0) << f.name;
      double ou = 0.0, ov = 0.0;
      projection.LowerDistanceParameters(ou, ov);
      EXPECT_NEAR(u, ou, 1e-8) << f.name;
      EXPECT_NEAR(v, ov, 1e-8) << f.name;
    }
  }
}

TEST(OcctInversion, OffSurfacePointsEndAtTheNearestPointBorderOrFoot)
{
  QRNSkinParameters record;
  std::mt19937 rng(101);
  // Here the whole square is sampled, seams and poles included, since the checks below accept a
  // result by distance or by direction and not by its parameters.
  std::uniform_real_distribution<double> param(0.0, 1.0), offset(-0.6, 0.6);
  for (Fixture& f : inversionSurfaces(&record)) {
    ASSERT_TRUE(f.surface) << f.name;
    Handle(Geom_BSplineSurface) occt = toOcct(*f.surface);
    for (int k = 0; k < 150; ++k) {
      const double u0 = param(rng), v0 = param(rng);
      QRNReal3D S, Su, Sv;
      f.surface->firstDerivativesAt(u0, v0, S, Su, Sv);
      // The point moves up to 0.6 along the normal and then up to 0.3 * 0.6 = 0.18 along each
      // axis, so the sampled foot is usually no longer the nearest point.
      const QRNReal3D p =
          S + offset(rng) * Su.cross(Sv).versor() + QRNReal3D(offset(rng), offset(rng), offset(rng)) * 0.3;
      double u = 0.0, v = 0.0;
      // The return value is left unchecked because these points are generally off the surface;
      // what counts is where the search ends.
      f.surface->parametersAt(p, u, v);
      ASSERT_TRUE(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) << f.name;
      const QRNReal3D q = f.surface->evaluateAt(u, v);
      const double ours = (q - p).norm();
      GeomAPI_ProjectPointOnSurf projection(toGp(p), occt);
      // The quick way out: our distance equals that of Open CASCADE's nearest point. Comparing
      // distances instead of parameters also accepts a different point that is equally near.
      if (projection.NbPoints() > 0 && std::fabs(ours - projection.LowerDistance()) <= 1e-9)
        continue;
      // Not OCCT's nearest point: then the border of the square (where OCCT
      // has no orthogonal projection; evaluation takes parameters within 1e-8
      // of it as on it) or a foot.
      if (u <= 1e-8 || u >= 1.0 - 1e-8 || v <= 1e-8 || v >= 1.0 - 1e-8)
        continue;
      // The derivatives are taken again at the parameters found, replacing those of the starting
      // point. At a foot the line to p is parallel to the normal, so the sine of the angle between
      // them is close to 0.
      f.surface->firstDerivativesAt(u, v, S, Su, Sv);
      const double sine = (p - q).versor().cross(Su.cross(Sv).versor()).norm();
      EXPECT_LT(sine, 1e-4) << f.name << " at " << u0 << ", " << v0 << ": " << ours << " against "
                            << (projection.NbPoints() > 0 ? projection.LowerDistance() : -1.0);
      if (projection.NbPoints() > 0) {
        // Such a foot may be farther away than the nearest point but not nearer, or the reference
        // distance itself would be wrong.
        EXPECT_GE(ours, projection.LowerDistance() - 1e-9) << f.name;
      }
    }
  }
}

// The largest distance of 40 x 40 samples of our surface from OCCT's.
double worstDistance(QRNNUBSSurface& ours, const Handle(Geom_Surface)& theirs)
{
  // Dividing by 39 puts the first and last samples on the borders. The measure goes one way only:
  // it shows that our surface lies on the other, not that it covers all of it.
  double worst = 0.0;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      GeomAPI_ProjectPointOnSurf projection(toGp(ours.evaluateAt(i / 39.0, j / 39.0)), theirs);
      // A sample without a projection must not be skipped, as that would hide it. The huge value
      // makes the caller's bound fail.
      if (projection.NbPoints() == 0)
        return HUGE_VAL;
      worst = std::max(worst, projection.LowerDistance());
    }
  return worst;
}

TEST(OcctCanonical, BuildersLieOnTheAnalyticSurfaces)
{
  QRNSkinParameters record;
  const QRNReal3D c(1.0, -2.0, 0.5);
  const QRNMatrix3D M = rotationMatrix(0.4, -0.7, 1.1);
  // The third column of the rotation is the axis of the shape and the first its reference
  // direction, so both libraries place the surfaces alike.
  const gp_Ax3 frame(toGp(c), toDir(M.column(2)), toDir(M.column(0)));
  struct Case
  {
    const char* name;
    std::unique_ptr<QRNNURBSSurface> ours;
    Handle(Geom_Surface) theirs;
  };
  std::vector<Case> cases;
  cases.push_back({"sphere", std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createSphere(c, 2.0, &record)),
                   new Geom_SphericalSurface(gp_Ax3(toGp(c), gp_Dir(0, 0, 1)), 2.0)});
  cases.push_back({"half-sphere",
                   std::unique_ptr<QRNNURBSSurface>(
                       QRNNURBSSurface::createHalfSphere(c, 1.5, true, &record, 0.6283185307179586)),
                   new Geom_SphericalSurface(gp_Ax3(toGp(c), gp_Dir(0, 0, 1)), 1.5)});
  // The builder's 2.0 is the radius of the hole, while Open CASCADE measures to the centre of the
  // tube: 2.0 + 0.5 = 2.5.
  cases.push_back({"torus",
                   std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createWholeTorus(c, 2.0, 0.5, M, &record)),
                   new Geom_ToroidalSurface(frame, 2.5, 0.5)});
  // The half angle follows from the radii and the height: atan2(0.5 - 2.0, 3.0) is about -0.46,
  // negative because the cone narrows along its axis. The last argument is the radius at the
  // frame's origin.
  cases.push_back({"cone", std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createCone(c, M, 3.0, 2.0, 0.5, &record)),
                   new Geom_ConicalSurface(frame, std::atan2(0.5 - 2.0, 3.0), 2.0)});
  // The radius grows from 1 to 3 over a height of 2, which gives atan2(2, 2), or 45 degrees. The
  // analytic cone is complete, which suits a half as well because only distances are measured.
  cases.push_back(
      {"half cone",
       std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createHalfCone(c, M, 2.0, 1.0, 3.0, false, &record)),
       new Geom_ConicalSurface(frame, std::atan2(2.0, 2.0), 1.0)});
  // Equal radii would mean a cone of angle zero, which Geom_ConicalSurface does not accept, so the
  // reference is a cylinder.
  cases.push_back({"cylinder",
                   std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createCone(c, M, 3.0, 1.2, 1.2, &record)),
                   new Geom_CylindricalSurface(frame, 1.2)});
  {
    // The revolved profile is a plain quadratic (weights are not revolved):
    // OCCT turns the same poles without weights.
    const std::vector<QRNReal3D> points = {QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 1), QRNReal3D(2.5, 0, 2),
                                           QRNReal3D(2.2, 0, 3)};
    const std::vector<double> knots = {0, 0, 0, 0.5, 1, 1, 1};
    // The weight 0.8 would bend the profile away from the unweighted meridian below if it were
    // used, so the comparison also shows that it has no effect.
    QRNNURBSCurve profile(&record, knots, std::vector<double>{1, 0.8, 1, 1}, points);
    TColgp_Array1OfPnt poles(1, 4);
    for (int k = 0; k < 4; ++k)
      poles.SetValue(k + 1, toGp(points[k]));
    std::vector<double> kv;
    std::vector<int> km;
    occtKnots(knots, kv, km);
    Handle(Geom_BSplineCurve) meridian = new Geom_BSplineCurve(poles, realArray(kv), intArray(km), 2);
    cases.push_back({"revolution",
                     std::unique_ptr<QRNNURBSSurface>(QRNNURBSSurface::createRevolutionSurface(
                         &profile, QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 1), 0, kTwoPi, &record)),
                     new Geom_SurfaceOfRevolution(meridian, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)))});
  }
  for (Case& k : cases) {
    // A null surface ends the test here, before worstDistance would dereference it.
    ASSERT_TRUE(k.ours) << k.name;
    EXPECT_LT(worstDistance(*k.ours, k.theirs), 1e-9) << k.name;
  }
}

}  // namespace
