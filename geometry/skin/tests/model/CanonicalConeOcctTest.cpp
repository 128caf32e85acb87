// The ruled lateral pieces of an elliptic canonical cone, evaluated by Open
// CASCADE from their knots, poles and weights: every point lies on the
// analytic lateral surface.

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace canonical_cone_occt_test {

// The flat knot vector as OCCT's distinct knots and multiplicities.
void splitKnots(const std::vector<double>& flat, std::vector<double>& knots, std::vector<int>& mults)
{
  // Merges runs of equal neighbours, so the flat vector must be sorted and the output vectors
  // empty on entry. {0, 0, 1, 1} becomes knots {0, 1} with multiplicities {2, 2}. The comparison
  // is exact: two knots that differ in the last bit stay separate.
  for (double k : flat) {
    if (!knots.empty() && k == knots.back()) {
      ++mults.back();
    } else {
      knots.push_back(k);
      mults.push_back(1);
    }
  }
}

// The poles go in as plain Cartesian points with the weights beside them, not multiplied in. The
// returned handle counts references, so the surface is freed when the last handle goes.
Handle(Geom_BSplineSurface) toOcct(const QRNNURBSSurface& s)
{
  const auto& net = s.getControlPoints();
  const int nu = net.size(0), nv = net.size(1);
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const QRNReal3D& p = net(i, j);
      // OCCT arrays start at 1 here, hence the shift: net(0, 0) lands in pole (1, 1).
      poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
      weights.SetValue(i + 1, j + 1, s.getWeights()(i, j));
    }
  std::vector<double> uk, vk;
  std::vector<int> um, vm;
  splitKnots(s.getUKnots(), uk, um);
  splitKnots(s.getVKnots(), vk, vm);
  TColStd_Array1OfReal uKnots(1, static_cast<int>(uk.size())), vKnots(1, static_cast<int>(vk.size()));
  TColStd_Array1OfInteger uMults(1, static_cast<int>(um.size())), vMults(1, static_cast<int>(vm.size()));
  for (std::size_t i = 0; i < uk.size(); ++i) {
    uKnots.SetValue(static_cast<int>(i) + 1, uk[i]);
    uMults.SetValue(static_cast<int>(i) + 1, um[i]);
  }
  for (std::size_t i = 0; i < vk.size(); ++i) {
    vKnots.SetValue(static_cast<int>(i) + 1, vk[i]);
    vMults.SetValue(static_cast<int>(i) + 1, vm[i]);
  }
  // A flat knot vector holds control points + degree + 1 entries, so the degree follows from the
  // counts: {0, 0, 1, 1} with two points gives 4 - 2 - 1 = 1. The distinct knots of splitKnots
  // would give a wrong number here.
  const int uDegree = static_cast<int>(s.getUKnots().size()) - nu - 1;
  const int vDegree = static_cast<int>(s.getVKnots().size()) - nv - 1;
  return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, uDegree, vDegree);
}

TEST(CanonicalConeOcct, RuledPiecesLieOnTheLateralSurface)
{
  QRNSkinParameters record;
  struct Case
  {
    double a1, b1, a2, b2, h, t1, t2;
  };
  // Both bases have the same axis ratio in each row, which getGeometry demands while its last
  // argument is false. The rows cover a narrowing cone, a widening one with tilts and a tilted
  // elliptic cylinder.
  const Case cases[] = {
      {2, 1, 1, 0.5, 2, 0, 0},
      {1, 2, 3, 6, 1.5, 0.2, -0.3},
      {0.7, 0.3, 0.7, 0.3, 1, -0.4, 0.25},
  };
  for (const Case& c : cases) {
    const QRNMeshCanonicalCone cone(&record, c.a1, c.b1, c.a2, c.b2, QRNReal3D(), c.h, QRNMatrix3D(), c.t1, c.t2, 1);
    std::vector<QRNSurface*> surfaces;
    std::vector<QRNLine*> curves;
    std::vector<std::vector<QRNMeshCanonicalCone::LoopEntry>> loops;
    cone.getGeometry(surfaces, curves, loops, false);
    ASSERT_EQ(surfaces.size(), 6u);
    // Surfaces 0 and 1 are the flat bases; the four lateral pieces follow them.
    for (int s = 2; s < 6; ++s) {
      const auto* piece = dynamic_cast<const QRNNURBSSurface*>(surfaces[s]);
      ASSERT_TRUE(piece) << "piece " << s;
      Handle(Geom_BSplineSurface) occt = toOcct(*piece);
      double u0, u1, v0, v1;
      occt->Bounds(u0, u1, v0, v1);
      double worst = 0;
      for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
          // Eleven samples each way take in both ends of the parameter range, since i = 10 gives
          // exactly the last step.
          const gp_Pnt p = occt->Value(u0 + (u1 - u0) * i / 10, v0 + (v1 - v0) * j / 10);
          // The semi-axes vary linearly with height: the first case at z = 1 has a = 1.5 and b =
          // 0.75. Tilted bases reach below 0 or above h, where the same line is simply extended.
          const double a = std::fabs(c.a1 + (c.a2 - c.a1) * p.Z() / c.h);
          const double b = std::fabs(c.b1 + (c.b2 - c.b1) * p.Z() / c.h);
          // Distance from the section ellipse, to first order.
          worst = std::max(worst, std::fabs(std::hypot(p.X() / a, p.Y() / b) - 1.0) * std::min(a, b));
        }
      EXPECT_LT(worst, 1e-9) << "piece " << s << " of " << c.a1 << " " << c.b1 << " " << c.a2 << " " << c.b2;
    }
    // getGeometry hands over plain pointers, and the caller must delete them.
    for (QRNSurface* s : surfaces)
      delete s;
    for (QRNLine* l : curves)
      delete l;
  }
}

}  // namespace canonical_cone_occt_test
