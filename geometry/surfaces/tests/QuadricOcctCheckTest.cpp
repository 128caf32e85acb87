// The cone and the cylinder against Open CASCADE: evaluation on
// Geom_ConicalSurface and Geom_CylindricalSurface in the same placement
// (points on the surface, parallel normals), the developed map's derivatives
// by the chain rule on OCCT's cone, segment crossings beside GeomAPI_IntCS
// and plane sections beside GeomAPI_IntSS (conic kind, centre, semi-axes).
#include "QuadricFixtures.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <ElSLib.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>
#include <gp_Elips.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace QuadricFixtures;

gp_Pnt pnt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }
// gp_Dir normalises its input and raises an exception for a zero vector, so callers may pass any
// non-zero length.
gp_Dir dir(const QRNReal3D& d) { return gp_Dir(d.x, d.y, d.z); }
QRNReal3D real(const gp_XYZ& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }

// The base centre is the origin, so OCCT's V = 0 is the base circle and U = 0 points along column
// 0. The comparisons of parameters below rest on this.
gp_Ax3 placement(const QRNReal3D& centre, const QRNMatrix3D& frame)
{
  return gp_Ax3(pnt(centre), dir(frame.column(2)), dir(frame.column(0)));
}

class QuadricOcctCheck : public ::testing::Test
{
protected:
  // Surfaces and segments receive the address of this record. They are locals of the test bodies,
  // so they are gone before the fixture is.
  QRNSkinParameters record;
  QRNMatrix3D frame = tiltedFrame();
  QRNReal3D centre{0.3, -1.2, 2.5};
  QRNComputation computation;
  // GoogleTest builds a new fixture for each test, so every test starts from the same seed and its
  // draws do not depend on which tests ran before.
  std::mt19937 random{11};
};

TEST_F(QuadricOcctCheck, ConeEvaluationAndDerivativesInBothModes)
{
  ConeProbe cone(&record, 1.0, 3.0, 4.0, centre, frame);
  ASSERT_TRUE(cone.init(true));
  // The slope is (3 - 1) / 4 = 0.5, giving s = 0.447 and L = 3 / 0.447 = 6.708, the developed
  // distance from the apex to the base circle.
  const double s = cone.sinAlpha, L = cone.apexHeight / cone.cosAlpha;
  const gp_Cone occt(placement(centre, frame), -std::asin(s), 3.0);
  Handle(Geom_ConicalSurface) surface = new Geom_ConicalSurface(occt);
  // Keeps the samples off the rims and off the seam, where the angle would jump by a full turn.
  std::uniform_real_distribution<double> unit(0.02, 0.98);
  for (int k = 0; k < 50; ++k)
  {
    // g is a radius between 1 and 3 divided by s, and phi lies inside the developed sector of 2 pi
    // s = 2.81 radians, so (u, v) is a valid point of the development.
    const double g = (1.0 + 2.0 * unit(random)) / s, phi = unit(random) * 2.0 * kPi * s;
    const double u = g * std::cos(phi), v = g * std::sin(phi);
    QRNReal3D p, su, sv;
    cone.firstDerivativesAt(u, v, p, su, sv);
    double U, V;
    // Projecting onto OCCT's cone and evaluating there gives the distance from the surface,
    // whatever the parameters. The D1 call below then checks that the parameters agree as well.
    ElSLib::Parameters(occt, pnt(p), U, V);
    EXPECT_LT(ElSLib::Value(U, V, occt).Distance(pnt(p)), 1e-12);
    gp_Pnt P;
    gp_Vec dU, dV;
    surface->D1(phi / s, L - g, P, dU, dV);
    EXPECT_LT(P.Distance(pnt(p)), 1e-12);
    // u, v -> (U, V) = (phi / s, L - g).
    const double g2 = g * g;
    // From phi = atan2(v, u), dU/du = -v / (g2 s) and dV/du = -u / g; the next line has the same
    // for v. At u = 3, v = 4, g is 5, so dU/du = -4 / (25 s) and dV/du = -3 / 5.
    const QRNReal3D du = real(dU.XYZ()) * (-v / (g2 * s)) + real(dV.XYZ()) * (-u / g);
    const QRNReal3D dv = real(dU.XYZ()) * (u / (g2 * s)) + real(dV.XYZ()) * (-v / g);
    EXPECT_LT((su - du).norm() / du.norm(), 1e-6);
    EXPECT_LT((sv - dv).norm() / dv.norm(), 1e-6);
    const QRNReal3D occtNormal = real(dU.Crossed(dV).XYZ()).versor();
    // The cross product vanishes for parallel and for opposite normals, so this checks the line of
    // the normal and not its sense.
    EXPECT_LT(cone.normalAt(u, v).cross(occtNormal).norm(), 1e-6);
  }

  // Equal radii: a cylinder of the base radius.
  ConeProbe flat(&record, 2.0, 2.0, 3.0, centre, frame);
  ASSERT_TRUE(flat.init(true));
  const gp_Cylinder tube(placement(centre, frame), 2.0);
  for (int k = 0; k < 20; ++k)
  {
    // For radius 2 a full turn is 4 pi of arc length, so u is an arc length and u / 2 the angle.
    // Staying off the seam keeps that angle within one turn, and U can be compared without
    // wrapping.
    const double u = unit(random) * 4.0 * kPi, v = unit(random) * 3.0;
    const QRNReal3D p = flat.evaluateAt(u, v);
    double U, V;
    ElSLib::Parameters(tube, pnt(p), U, V);
    EXPECT_LT(ElSLib::Value(U, V, tube).Distance(pnt(p)), 1e-12);
    EXPECT_NEAR(U, u / 2.0, 1e-12);
    EXPECT_NEAR(V, v, 1e-12);
  }
}

TEST_F(QuadricOcctCheck, CylinderEvaluationAndNormals)
{
  QRNCylinder cylinder(&record, 1.7, 4.0, centre, frame);
  ASSERT_TRUE(cylinder.init(true));
  Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(placement(centre, frame), 1.7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int k = 0; k < 50; ++k)
  {
    const double u = unit(random) * cylinder.circumference, v = unit(random) * 4.0;
    gp_Pnt P;
    gp_Vec dU, dV;
    // The cylinder's u is an arc length, so dividing by the radius 1.7 gives OCCT's angle; v is
    // the height in both.
    surface->D1(u / 1.7, v, P, dU, dV);
    EXPECT_LT(P.Distance(pnt(cylinder.evaluateAt(u, v))), 1e-12);
    const QRNReal3D occtNormal = real(dU.Crossed(dV).XYZ()).versor();
    // Unlike the cone's check this takes the difference, so the normal must also point the same
    // way as OCCT's, outwards.
    EXPECT_LT((cylinder.normalAt(u, v) - occtNormal).norm(), 1e-12);
  }
}

// The closed-form crossings of random segments, lines and rays beside IntCS on the infinite surfaces.
TEST_F(QuadricOcctCheck, SegmentCrossingsMatchIntCS)
{
  ConeProbe cone(&record, 1.0, 3.0, 4.0, centre, frame);
  ASSERT_TRUE(cone.init(true));
  CylinderProbe cylinder(&record, 2.0, 5.0, centre, frame);
  ASSERT_TRUE(cylinder.init(true));
  Handle(Geom_Surface) occtCone = new Geom_ConicalSurface(placement(centre, frame), -std::asin(cone.sinAlpha), 3.0);
  Handle(Geom_Surface) occtCylinder = new Geom_CylindricalSurface(placement(centre, frame), 2.0);
  std::uniform_real_distribution<double> box(-5.0, 5.0);
  int compared = 0;
  for (int k = 0; k < 200; ++k)
  {
    // In the local frame x and y lie in [-5, 5] and z in [-2.5, 7.5], so the ends fall inside,
    // beside, above and below both bodies.
    const QRNReal3D a = centre + frame * QRNReal3D(box(random), box(random), 2.5 + box(random));
    const QRNReal3D b = centre + frame * QRNReal3D(box(random), box(random), 2.5 + box(random));
    const QRNReal3D d = b - a;
    QRNSegment segment(&record, a, b);
    for (bool isCone : {true, false})
    {
      // OCCT receives the endless line and surface, so its points have to be cut down to the
      // segment before they can be compared.
      GeomAPI_IntCS occt(new Geom_Line(pnt(a), dir(d)), isCone ? occtCone : occtCylinder);
      ASSERT_TRUE(occt.IsDone());
      std::vector<QRNReal3D> expected;
      for (int i = 1; i <= occt.NbPoints(); ++i)
      {
        const QRNReal3D p = real(occt.Point(i).XYZ());
        // A fraction of the segment, 0 at a and 1 at b; z is the height above the base plane.
        const double t = (p - a).dot(d) / d.squaredNorm();
        const double z = frame.column(2).dot(p - centre);
        // The cone's points are limited by the segment only, with no test of height, while the
        // cylinder's must also lie between its rims at 0 and 5. The margin of 1e-6 drops hits on a
        // limit, where rounding decides.
        const bool keep = isCone ? (t > 1e-6 && t < 1.0 - 1e-6) : (t > 1e-6 && t < 1.0 - 1e-6 && z > 1e-6 && z < 5.0 - 1e-6);
        if (keep)
          expected.push_back(p);
      }
      // The straight line's and the ray's hits are among OCCT's points.
      QRNSurface& surface = isCone ? static_cast<QRNSurface&>(cone) : static_cast<QRNSurface&>(cylinder);
      // Returns the distance to OCCT's nearest point. With no points at all it stays at 1e300, so
      // a hit that OCCT does not have fails the comparison.
      const auto amongOcct = [&](const QRNReal3D& p)
      {
        double best = 1e300;
        for (int i = 1; i <= occt.NbPoints(); ++i)
          best = std::min(best, (real(occt.Point(i).XYZ()) - p).norm());
        return best;
      };
      double u, v, t;
      if (surface.intersectsStraightLine(a, d, u, v, t, record.tolerance) == 1)
      {
        // t is a length along the unit direction here, not the fraction used above: with |d| = 4
        // the midpoint has t = 2, not 0.5.
        EXPECT_LT(amongOcct(a + t * d.versor()), 1e-9) << k;
        ++compared;
      }
      QRNReal3D hit, reflected;
      if (surface.computeReflectedRay(a, d, hit, reflected, record.tolerance) != 0)
      {
        EXPECT_LT(amongOcct(hit), 1e-9) << k;
        // A ray runs forward only, so the hit may not lie behind its origin.
        EXPECT_GE((hit - a).dot(d), 0.0);
        EXPECT_NEAR(reflected.norm(), 1.0, 1e-12);
        ++compared;
      }

      Points points;
      points.count = isCone ? cone.intersects(&segment, record.tolerance, points.array, 0)
                            : cylinder.intersects(&segment, record.tolerance, points.array, 0);
      // Grazing lines are left out: the two counts may differ by the tangency.
      if (expected.size() != static_cast<std::size_t>(points.count))
      {
        // A hit at a segment end or at a rim may be in our list but dropped from expected by its
        // margin. So each of our points must lie within 1e-5 of such a limit or beyond it; the
        // pair then adds nothing to the tally.
        for (int i = 0; i < points.count; ++i)
        {
          const double z = frame.column(2).dot(points.array[i] - centre);
          const double t = (points.array[i] - a).dot(d) / d.squaredNorm();
          EXPECT_TRUE(t < 1e-5 || t > 1.0 - 1e-5 || (!isCone && (z < 1e-5 || z > 5.0 - 1e-5)))
              << k << (isCone ? " cone" : " cylinder");
        }
        continue;
      }
      for (const QRNReal3D& p : expected)
      {
        double best = 1e300;
        for (int i = 0; i < points.count; ++i)
          best = std::min(best, (points.array[i] - p).norm());
        EXPECT_LT(best, 1e-9) << k;
      }
      compared += points.count;
    }
  }
  // Guards against a run that passes because nearly every random pair missed or was skipped.
  EXPECT_GT(compared, 100);
}

// centre, major and minor are filled for circles and ellipses only; other kinds leave them at
// their initial values.
struct Conic
{
  GeomAbs_CurveType kind;
  QRNReal3D centre;
  double major, minor;
};

// Returns one entry for each curve OCCT finds. IsDone is tested with EXPECT because ASSERT can
// only be used in a function returning void.
std::vector<Conic> occtSection(const Handle(Geom_Surface)& surface, const QRNReal3D& Q, const QRNReal3D& m)
{
  GeomAPI_IntSS section(new Geom_Plane(pnt(Q), dir(m)), surface, 1e-9);
  EXPECT_TRUE(section.IsDone());
  std::vector<Conic> out;
  for (int i = 1; i <= section.NbLines(); ++i)
  {
    GeomAdaptor_Curve curve(section.Line(i));
    Conic c{curve.GetType(), {}, 0.0, 0.0};
    if (c.kind == GeomAbs_Ellipse)
    {
      const gp_Elips e = curve.Ellipse();
      c.centre = real(e.Location().XYZ());
      c.major = e.MajorRadius();
      c.minor = e.MinorRadius();
    }
    else if (c.kind == GeomAbs_Circle)
    {
      const gp_Circ e = curve.Circle();
      c.centre = real(e.Location().XYZ());
      // A circle gets equal semi-axes, so the caller compares both kinds in the same way.
      c.major = c.minor = e.Radius();
    }
    out.push_back(c);
  }
  return out;
}

TEST_F(QuadricOcctCheck, PlaneSectionsMatchIntSS)
{
  ConeProbe cone(&record, 1.0, 3.0, 4.0, centre, frame);
  ASSERT_TRUE(cone.init(true));
  CylinderProbe cylinder(&record, 2.0, 5.0, centre, frame);
  ASSERT_TRUE(cylinder.init(true));
  Handle(Geom_Surface) occtCone = new Geom_ConicalSurface(placement(centre, frame), -std::asin(cone.sinAlpha), 3.0);
  Handle(Geom_Surface) occtCylinder = new Geom_CylindricalSurface(placement(centre, frame), 2.0);
  const QRNReal3D x = frame.column(0), y = frame.column(1), z = frame.column(2);
  // The first plane is square to the axis and cuts circles: at height 2 the cone's radius is 3 - 2
  // * 0.5 = 2. The others tilt less than the cone's side, so they cut closed ellipses. The last
  // dips below the base, at y = -1 to height -0.1, and one full conic is still expected.
  const struct
  {
    QRNReal3D point, normal;
  } planes[] = {
      {centre + 2.0 * z, z},
      {centre + 1.0 * z, (z + 0.3 * x).versor()},
      {centre + 3.0 * z + 0.4 * y, (0.8 * z - 0.5 * y + 0.2 * x).versor()},
      {centre + 0.5 * z, (-z + 0.6 * y).versor()},
  };
  for (const auto& plane : planes)
    for (bool isCone : {true, false})
    {
      SCOPED_TRACE(isCone ? "cone" : "cylinder");
      const std::vector<Conic> expected = occtSection(isCone ? occtCone : occtCylinder, plane.point, plane.normal);
      ASSERT_EQ(expected.size(), 1u);
      Curves curves;
      curves.count = isCone ? cone.planeIntersection(plane.point, plane.normal, nullptr, record.tolerance,
                                                     curves.array, {}, computation)
                            : cylinder.planeIntersection(plane.point, plane.normal, nullptr, record.tolerance,
                                                         curves.array, {}, computation);
      ASSERT_EQ(curves.count, 1);
      // The cast is unchecked and relies on these planes giving a circle or an ellipse. A plane
      // giving straight generatrices needs the segment cast used further down.
      auto* arc = static_cast<QRNArc*>(curves.array[0]);
      // Both sides must agree: OCCT reports a circle exactly when our two axes are equal. On the
      // cylinder the second plane gives 2 * sqrt(1 + 0.09) = 2.088 against 2.
      EXPECT_EQ(expected[0].kind == GeomAbs_Circle, std::fabs(arc->getMajorAxis() - arc->getMinorAxis()) < 1e-9);
      EXPECT_LT((arc->getCenter() - expected[0].centre).norm(), 1e-9);
      EXPECT_NEAR(arc->getMajorAxis(), expected[0].major, 1e-9);
      EXPECT_NEAR(arc->getMinorAxis(), expected[0].minor, 1e-9);
      for (int k = 0; k < 12; ++k)
      {
        // Twelve even steps over [0, 1), leaving out 1. The points must lie in the plane and on
        // the quadric, which also tests the arc's orientation in space, not covered by centre and
        // axes.
        const QRNReal3D p = arc->evaluateAt(k / 12.0);
        EXPECT_NEAR((p - plane.point).dot(plane.normal), 0.0, 1e-9);
        double U, V;
        if (isCone)
        {
          const gp_Cone c(placement(centre, frame), -std::asin(cone.sinAlpha), 3.0);
          ElSLib::Parameters(c, pnt(p), U, V);
          EXPECT_LT(ElSLib::Value(U, V, c).Distance(pnt(p)), 1e-9);
        }
        else
        {
          const gp_Cylinder c(placement(centre, frame), 2.0);
          ElSLib::Parameters(c, pnt(p), U, V);
          EXPECT_LT(ElSLib::Value(U, V, c).Distance(pnt(p)), 1e-9);
        }
      }
    }
  // Through the cone's axis: OCCT's lines (split at the apex) run along our two generatrices.
  Curves generatrices;
  // The plane contains the axis, since it passes through the centre and its normal is y. The
  // section is then two straight lines, returned as segments.
  generatrices.count =
      cone.planeIntersection(centre, y, nullptr, record.tolerance, generatrices.array, {}, computation);
  ASSERT_EQ(generatrices.count, 2);
  GeomAPI_IntSS section(new Geom_Plane(pnt(centre), dir(y)), occtCone, 1e-9);
  ASSERT_TRUE(section.IsDone());
  // OCCT may give more than two pieces because it splits at the apex, so only a lower bound is set
  // and each piece is matched by itself.
  ASSERT_GE(section.NbLines(), 2);
  for (int i = 1; i <= section.NbLines(); ++i)
  {
    GeomAdaptor_Curve curve(section.Line(i));
    ASSERT_EQ(curve.GetType(), GeomAbs_Line);
    const gp_Lin line = curve.Line();
    // Every generatrix passes through the apex, 3 / 0.5 = 6 above the base centre. Distance treats
    // the line as endless, so either side of the split passes.
    EXPECT_LT(line.Distance(pnt(centre + cone.apexHeight * z)), 1e-9);
    double best = 1e300;
    for (int k = 0; k < 2; ++k)
    {
      const auto* g = static_cast<QRNSegment*>(generatrices.array[k]);
      // The cross product of two unit vectors has the sine of their angle as its length, so it is
      // zero for either sense of direction.
      best = std::min(best, (g->getEnd() - g->getStart()).versor().cross(real(line.Direction().XYZ())).norm());
    }
    EXPECT_LT(best, 1e-9);
  }
}

}  // namespace
