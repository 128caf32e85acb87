// The surface base against Open CASCADE on the same analytic surfaces built as
// Geom surfaces: normals and curvatures (GeomLProp_SLProps), curve and line
// searches (GeomAPI_IntCS) and the surface/surface iteration
// (GeomAPI_ProjectPointOnSurf onto both surfaces).
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// z = a u^2 + b v^2 on [-1, 1]^2 as one biquadratic Bezier patch with OCCT's
// parameters equal to ours.
Handle(Geom_BSplineSurface) occtParaboloid(double a, double b)
{
  // The poles -1, 0, 1 reproduce the parameter itself, so x = u and y = v. The values 1, -1, 1 are
  // the Bezier coefficients of x^2 on [-1, 1]; at the middle they give 0.25 - 0.5 + 0.25 = 0.
  const double x[3] = {-1, 0, 1}, square[3] = {1, -1, 1};
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(x[i], x[j], a * square[i] + b * square[j]));
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = -1;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  // Multiplicity 3 at both ends is degree + 1: 6 knots less 3 leave the 3 poles of a single patch.
  mults.Init(3);
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 2, 2);
}

// (r sin u, v, r cos u): X direction +z, Y direction +x, axis +y.
Handle(Geom_CylindricalSurface) occtCylinder(double r)
{
  // Only the axis and the X direction are passed. gp_Ax3 derives the third direction as their
  // cross product, +y by +z = +x, which puts sin u on x.
  return new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)), r);
}

QRNReal3D ours(const gp_Pnt& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }
QRNReal3D ours(const gp_Dir& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }

TEST(OcctSurfaceCheck, NormalsAndCurvaturesMatchSLProps)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 0.7, -1.3);
  CylinderPatch cylinder(&record, 1.5);
  const Handle(Geom_Surface) occtBowl = occtParaboloid(0.7, -1.3);
  const Handle(Geom_Surface) occtCyl = occtCylinder(1.5);
  std::mt19937 random(31);
  // The range keeps the parameters strictly inside the [-1, 1] square of the Bezier patch.
  std::uniform_real_distribution<double> parameter(-0.95, 0.95);
  for (int i = 0; i < 200; ++i)
  {
    const double u = parameter(random), v = parameter(random);
    const bool onBowl = i % 2 == 0;
    QRNSurface& surface = onBowl ? static_cast<QRNSurface&>(bowl) : cylinder;
    // Curvatures need second derivatives, hence the order 2.
    GeomLProp_SLProps props(onBowl ? occtBowl : occtCyl, u, v, 2, 1e-12);
    ASSERT_TRUE(props.IsNormalDefined() && props.IsCurvatureDefined());
    EXPECT_LT((surface.evaluateAt(u, v) - ours(props.Value())).norm(), 1e-12);
    // The vectors are subtracted without regard to sign freedom, so the normal must also point to
    // the same side as OCCT's.
    EXPECT_LT((surface.normalAt(u, v) - ours(props.Normal())).norm(), 1e-12) << u << " " << v;
    double mean = 0, gauss = 0, k1 = 0, k2 = 0;
    ASSERT_TRUE(surface.curvaturesAt(u, v, mean, gauss));
    EXPECT_NEAR(mean, props.MeanCurvature(), 1e-10);
    EXPECT_NEAR(gauss, props.GaussianCurvature(), 1e-10);
    ASSERT_TRUE(surface.principalCurvaturesAt(u, v, k1, k2));
    // The smaller principal curvature comes first. The order matters on the bowl, which is
    // saddle-shaped: at its centre the Gaussian curvature is 1.4 * -2.6 = -3.64, so the two have
    // opposite signs.
    EXPECT_NEAR(k1, props.MinCurvature(), 1e-9);
    EXPECT_NEAR(k2, props.MaxCurvature(), 1e-9);
  }
}

TEST(OcctSurfaceCheck, CurveAndLineSearchesMatchIntCS)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 0.7, -1.3);
  CylinderPatch cylinder(&record, 1.5);
  const Handle(Geom_Surface) occtBowl = occtParaboloid(0.7, -1.3);
  const Handle(Geom_Surface) occtCyl = occtCylinder(1.5);
  std::mt19937 random(57);
  std::uniform_real_distribution<double> parameter(-0.8, 0.8), tilt(-0.3, 0.3);
  for (int i = 0; i < 60; ++i)
  {
    // A steep segment through a bowl point.
    const double u = parameter(random), v = parameter(random);
    const QRNReal3D p = bowl.evaluateAt(u, v);
    const QRNReal3D d(tilt(random), tilt(random), 1);
    // The bowl point sits at the middle of the segment, parameter 0.5. The search starts nearby at
    // 0.52, with u and v each off by 0.05.
    QRNSegment segment(&record, p - 2.0 * d, p + 2.0 * d);
    ASSERT_TRUE(segment.init(true));
    GeomAPI_IntCS intersection(new Geom_Line(gp_Pnt(p.x, p.y, p.z), gp_Dir(d.x, d.y, d.z)), occtBowl);
    ASSERT_TRUE(intersection.IsDone());
    double su = u + 0.05, sv = v - 0.05, st = 0.52;
    ASSERT_TRUE(bowl.refineSearchForCurveIntersection(&segment, su, sv, st, 0, 1, 1e-11, 20));
    // OCCT intersects the unbounded line and may report further points, so the nearest one counts.
    // If it reports none, the huge start value makes the check fail.
    double best = 1e300;
    for (int k = 1; k <= intersection.NbPoints(); ++k)
      best = std::min(best, (ours(intersection.Point(k)) - bowl.evaluateAt(su, sv)).norm());
    EXPECT_LT(best, 1e-9);

    // A line through the cylinder's axis region toward a cylinder point.
    const double cu = parameter(random), cv = parameter(random);
    const QRNReal3D q = cylinder.evaluateAt(cu, cv);
    // Dividing by the radius gives the x-z part length 1. The origin then lies 0.3 from the axis,
    // and q is reached at parameter 1.2; the far wall is at -1.8, well away from the start at 1.0.
    const QRNReal3D direction = QRNReal3D(q.x, tilt(random), q.z) * (1.0 / 1.5);
    const QRNReal3D origin = q - 1.2 * direction;
    GeomAPI_IntCS line(new Geom_Line(gp_Pnt(origin.x, origin.y, origin.z),
                                     gp_Dir(direction.x, direction.y, direction.z)),
                       occtCyl);
    ASSERT_TRUE(line.IsDone());
    double lu = cu + 0.1, lv = cv + 0.1, lt = 1.0;
    ASSERT_TRUE(cylinder.refineSearchForStraightLineIntersection(origin, direction, lu, lv, lt, 1e-11, 20));
    best = 1e300;
    for (int k = 1; k <= line.NbPoints(); ++k)
      best = std::min(best, (ours(line.Point(k)) - (origin + lt * direction)).norm());
    EXPECT_LT(best, 1e-9);
  }
}

TEST(OcctSurfaceCheck, SurfaceIterationEndsOnBothSurfaces)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 0.7, 0.4);
  CylinderPatch cylinder(&record, 1.0);
  const Handle(Geom_Surface) occtBowl = occtParaboloid(0.7, 0.4);
  const Handle(Geom_Surface) occtCyl = occtCylinder(1.0);
  for (double v : {-0.6, -0.2, 0.1, 0.5})
  {
    // Start near the crossing of z = 0.7 x^2 + 0.4 v^2 with x^2 + z^2 = 1.
    double uA = 0.8, vA = v + 0.05, uB = 0.9, vB = v;
    const double tol = 1e-10;
    const double gap = surfaceIntersectionIteration(&bowl, &cylinder, uA, vA, uB, vB, tol);
    EXPECT_LT(gap, tol);
    // The point is taken from the bowl alone, so its distance to the cylinder independently
    // confirms the gap that the iteration returned.
    const QRNReal3D p = bowl.evaluateAt(uA, vA);
    const gp_Pnt occtPoint(p.x, p.y, p.z);
    GeomAPI_ProjectPointOnSurf onBowl(occtPoint, occtBowl), onCylinder(occtPoint, occtCyl);
    // LowerDistance throws when there is no projection, so the counts are asserted first.
    ASSERT_GT(onBowl.NbPoints(), 0);
    ASSERT_GT(onCylinder.NbPoints(), 0);
    EXPECT_LT(onBowl.LowerDistance(), 1e-9);
    EXPECT_LT(onCylinder.LowerDistance(), 1e-9);
  }
}

} // namespace
