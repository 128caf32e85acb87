// The half-sphere against Open CASCADE: its points and normals on
// Geom_SphericalSurface, and straight-line hits beside GeomAPI_IntCS (the
// nearer crossing, kept only when it lies on the half).
#include "QuadricFixtures.h"

#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <GeomAPI_IntCS.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Line.hxx>
#include <Geom_SphericalSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <gp_Ax3.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace SphereOcct {

using namespace QuadricFixtures;

gp_Pnt pnt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }
QRNReal3D real(const gp_Pnt& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }

class SphereOcctCheck : public ::testing::Test
{
protected:
  QRNSkinParameters record;
  QRNReal3D centre{0.3, -1.2, 2.5};
  double radius = 1.7;
  // Members are initialised in declaration order, so `centre` must stay declared above this line.
  // The literal repeats the value of `radius`; the two have to change together.
  Handle(Geom_SphericalSurface) occt = new Geom_SphericalSurface(gp_Ax3(pnt(centre), gp::DZ()), 1.7);
  std::mt19937 random{31};
};

TEST_F(SphereOcctCheck, PointsAndNormalsLieOnTheSphericalSurface)
{
  // The corner of this square is 1.2 * sqrt(2) = 1.697 from the origin, just inside the parameter
  // disc of radius 1.7, so each sample stays on its own half.
  std::uniform_real_distribution<double> in(-1.2, 1.2);
  for (bool upper : {true, false}) {
    QRNSphere sphere(&record, centre, radius, upper);
    for (int k = 0; k < 50; ++k) {
      const double u = in(random), v = in(random);
      const QRNReal3D p = sphere.evaluateAt(u, v);
      // A sphere has a near and a far foot point for a projection; the lower distance selects the
      // near one, and its U, V give the place where the normals are compared.
      GeomAPI_ProjectPointOnSurf projection(pnt(p), occt);
      ASSERT_GT(projection.NbPoints(), 0);
      EXPECT_LT(projection.LowerDistance(), 1e-12);
      double U = 0.0, V = 0.0;
      projection.LowerDistanceParameters(U, V);
      GeomLProp_SLProps props(occt, U, V, 1, 1e-12);
      ASSERT_TRUE(props.IsNormalDefined());
      const gp_Dir n = props.Normal();
      // OCCT's normal points outward; ours turns inward on the lower half.
      const double expected = upper ? 1.0 : -1.0;
      // With two unit vectors the dot product falls off as 1 - angle^2 / 2, so 1e-12 still admits
      // an angle of about 1.4e-6.
      EXPECT_NEAR(sphere.normalAt(u, v).dot(QRNReal3D(n.X(), n.Y(), n.Z())), expected, 1e-12);
    }
  }
}

TEST_F(SphereOcctCheck, StraightLinesMatchIntCS)
{
  std::uniform_real_distribution<double> spread(-2.5, 2.5);
  // Counts the lines that reach the numeric comparison, so that the loop cannot pass by skipping
  // everything.
  int hits = 0;
  for (bool upper : {true, false}) {
    QRNSphere sphere(&record, centre, radius, upper);
    for (int k = 0; k < 100; ++k) {
      const QRNReal3D origin = centre + QRNReal3D(spread(random), spread(random), spread(random));
      const QRNReal3D direction(spread(random), spread(random), spread(random));
      // gp_Dir cannot normalise a null vector, and a short direction stretches t: at length 0.1 an
      // error in distance becomes ten times larger in t.
      if (direction.norm() < 0.1)
        continue;
      GeomAPI_IntCS cs(new Geom_Line(pnt(origin), gp_Dir(direction.x, direction.y, direction.z)), occt);
      ASSERT_TRUE(cs.IsDone());
      // IntCS gives distances along the unit direction; ours are multiples of `direction`.
      double nearest = HUGE_VAL;
      QRNReal3D expected;
      for (int i = 1; i <= cs.NbPoints(); ++i) {
        const QRNReal3D x = real(cs.Point(i));
        // Solves x = origin + t * direction. With direction (0, 0, 2) and x three units above the
        // origin, t = 6 / 4 = 1.5.
        const double t = (x - origin).dot(direction) / direction.squaredNorm();
        // Nearness ignores the sign: a crossing behind the origin at t = -0.5 wins over one ahead
        // at t = 2.
        if (std::fabs(t) < std::fabs(nearest)) {
          nearest = t;
          expected = x;
        }
      }
      double u = 0.0, v = 0.0, t = 0.0;
      const int found = sphere.intersectsStraightLine(origin, direction, u, v, t, 1e-9);
      // The point count is tested first because `expected` holds no crossing when IntCS finds
      // none.
      const bool onHalf = cs.NbPoints() > 0 && (upper ? expected.z >= centre.z : expected.z <= centre.z);
      // A crossing on the half but within 1e-6 of the equator plane is left unchecked, as rounding
      // may put it on either side.
      if (!onHalf || std::fabs(expected.z - centre.z) < 1e-6)
      {
        if (!onHalf)
          EXPECT_EQ(found, 0);
        continue;
      }
      ASSERT_EQ(found, 1) << k;
      ++hits;
      EXPECT_NEAR(t, nearest, 1e-9);
      expectNear(sphere.evaluateAt(u, v), expected, 1e-9);
    }
  }
  EXPECT_GT(hits, 20);
}

}  // namespace SphereOcct
