// The B-spline surface's line and ray crossings and reflected rays against
// Open CASCADE: GeomAPI_IntCS of a Geom_Line with the Geom_BSplineSurface of
// the same net, and the normal of GeomLProp_SLProps at its crossing.
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <GeomAPI_IntCS.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace line_occt_tests {

// A bicubic height field over [0, 3]² without interior knots, and its twin.
struct Patch
{
  // Declared ahead of the surface, which is built with its address, so that it is destroyed after
  // the surface.
  QRNSkinParameters record;
  std::unique_ptr<QRNNUBSSurface> surface;
  Handle(Geom_BSplineSurface) occt;

  Patch()
  {
    QRNTensor<QRNReal3D, 2> net(4, 4);
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
      {
        // Control abscissas 0, 1, 2, 3 of a cubic give x = 3u and y = 3v, so the patch has one
        // height over each (x, y). The heights stay within [-1, 1], below the ray starts at 2 to
        // 3.
        net(i, j) = QRNReal3D(i, j, std::sin(1.7 * i) * std::cos(1.1 * j));
        poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
      }
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
    surface = std::make_unique<QRNNUBSSurface>(&record, knots, knots, net, QRNGeometricalObject::NUBS_SURFACE);
    EXPECT_TRUE(surface->init(true));
    // Open CASCADE takes distinct knots with multiplicities, in arrays counted from 1: 0 and 1,
    // four times each, stand for the eight flat knots above.
    TColStd_Array1OfReal k(1, 2);
    k.SetValue(1, 0.0);
    k.SetValue(2, 1.0);
    TColStd_Array1OfInteger m(1, 2);
    m.SetValue(1, 4);
    m.SetValue(2, 4);
    occt = new Geom_BSplineSurface(poles, k, k, m, m, 3, 3);
  }
};

TEST(NUBSLineOcctCheck, CrossingsAndReflectionsMatchOpenCascade)
{
  Patch patch;
  std::mt19937 rng(21);
  // A start near the edge can drift out of the square on its way down: from x = 2.7, tilt 0.3 and
  // a drop of 2.5 lead to 3.45. Such rays may have no crossing and are skipped below.
  std::uniform_real_distribution<double> inside(0.3, 2.7), tilt(-0.3, 0.3), height(2.0, 3.0);
  const double tol = 1e-7;
  int compared = 0;
  for (int k = 0; k < 20; ++k)
  {
    const QRNReal3D P(inside(rng), inside(rng), height(rng));
    QRNReal3D D(tilt(rng), tilt(rng), -1.0);
    D = D.versor();
    GeomAPI_IntCS occt(new Geom_Line(gp_Pnt(P.x, P.y, P.z), gp_Dir(D.x, D.y, D.z)), patch.occt);
    ASSERT_TRUE(occt.IsDone());
    double nearest = std::numeric_limits<double>::max(), ou = 0, ov = 0;
    // The direction is a unit vector, so w is the signed distance from P; negative values lie
    // behind the start.
    for (int i = 1; i <= occt.NbPoints(); ++i)
    {
      double u, v, w;
      occt.Parameters(i, u, v, w);
      if (w >= 0.0 && w < nearest)
      {
        nearest = w;
        ou = u;
        ov = v;
      }
    }
    if (nearest == std::numeric_limits<double>::max())
      continue;
    SCOPED_TRACE(k);
    double u = 0, v = 0, t = 0;
    ASSERT_EQ(patch.surface->intersectsRay(P, D, u, v, t, tol), 1);
    EXPECT_NEAR(t, nearest, 1e-6);
    EXPECT_NEAR(u, ou, 1e-6);
    EXPECT_NEAR(v, ov, 1e-6);
    // The line through a point below the surface meets it behind the point too.
    const QRNReal3D below = P + (nearest + 0.01) * D;
    ASSERT_EQ(patch.surface->intersectsStraightLine(below, D, u, v, t, tol), 1);
    EXPECT_NEAR(t, -0.01, 1e-6);
    EXPECT_EQ(patch.surface->intersectsRay(below, D, u, v, t, tol), 0);

    QRNReal3D Q, R;
    // The doubled direction checks that the hit and the reflected direction don't depend on its
    // length: R is compared with the mirror image of the unit D.
    ASSERT_NE(patch.surface->computeReflectedRay(P, 2.0 * D, Q, R, tol), 0);
    GeomLProp_SLProps props(patch.occt, ou, ov, 1, 1e-12);
    ASSERT_TRUE(props.IsNormalDefined());
    const gp_Dir n = props.Normal();
    const QRNReal3D N(n.X(), n.Y(), n.Z());
    // N enters twice, so the side to which Open CASCADE orients the normal doesn't matter.
    const QRNReal3D mirrored = D - (2.0 * D.dot(N)) * N;
    EXPECT_NEAR((Q - (P + nearest * D)).norm(), 0.0, 1e-6);
    EXPECT_NEAR((R - mirrored).norm(), 0.0, 1e-6);
    ++compared;
  }
  // Keeps the test from passing when nearly all rays were skipped.
  EXPECT_GE(compared, 10);
}

}  // namespace line_occt_tests
