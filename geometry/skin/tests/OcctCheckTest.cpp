// Patch geometry against Open CASCADE: a loop's parameter-plane image over a
// cylinder's seam, and patch/patch intersection pieces around a hole.

#include "TopologyFixture.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>

#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The unit cylinder about the z axis: S(u, v) = (cos u, sin u, v), u in
// [0, 2 pi]; a point on the seam has the two pre-images u = 0 and u = 2 pi.
class TestCylinder : public TestPlane
{
public:
  explicit TestCylinder(QRNSkinParameters* parameters) : TestPlane(parameters, QRNGeometricalObject::Type(100000011))
  {
    boundingBox = QRNBox(QRNReal3D(-1, -1, 0), QRNReal3D(1, 1, 1));
  }
  TestCylinder* copy() const override { return new TestCylinder(*this); }
  void computeBoundingBox() override {}
  bool isPlanar(double) override { return false; }
  QRNReal3D evaluateAt(double u, double v) override { return QRNReal3D(std::cos(u), std::sin(u), v); }
  using TestPlane::evaluateAt;
  QRNReal3D uDerivativeAt(double u, double) override { return QRNReal3D(-std::sin(u), std::cos(u), 0); }
  QRNReal3D vDerivativeAt(double, double) override { return QRNReal3D(0, 0, 1); }
  bool parametersAt(const QRNReal3D& p, double& u, double& v) override
  {
    u = std::atan2(p.y, p.x);
    if (u < 0)
      u += 2 * M_PI;
    v = p.z;
    return true;
  }
  int pointInversionAt(const QRNReal3D& p, std::vector<QRNReal2D>& out, double tol) override
  {
    double u = 0, v = 0;
    parametersAt(p, u, v);
    std::vector<QRNReal2D> all = {QRNReal2D(u, v)};
    if (u < tol)
      all.push_back(QRNReal2D(u + 2 * M_PI, v));
    else if (u > 2 * M_PI - tol)
      all.push_back(QRNReal2D(u - 2 * M_PI, v));
    if (!out.empty()) {
      // A list handed in: only its first entry is refined, to the nearest image.
      const QRNReal2D c = out.front();
      QRNReal2D best = all.front();
      for (const QRNReal2D& q : all)
        if (std::fabs(q.x - c.x) < std::fabs(best.x - c.x))
          best = q;
      out.assign(1, best);
      return 1;
    }
    out = all;
    return static_cast<int>(all.size());
  }
};

gp_Pnt occt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }

double distanceTo(const Handle(Geom_Surface) & s, const QRNReal3D& p)
{
  GeomAPI_ProjectPointOnSurf projection(occt(p), s);
  return projection.NbPoints() > 0 ? projection.LowerDistance() : 1e9;
}

}  // namespace

TEST(OcctCheck, LoopOverTheSeamKeepsBothImages)
{
  TopologyFixture f;
  QRNPatch* p = f.patch();
  p->surface = new TestCylinder(&f.skin);
  // The boundary of u in [-0.3, 0.3], v in [0.2, 0.8], on the cylinder.
  std::vector<QRNReal3D> points;
  std::vector<double> us;
  auto at = [&](double u, double v) { points.push_back(QRNReal3D(std::cos(u), std::sin(u), v)); };
  for (int i = 0; i <= 6; ++i)
    at(-0.3 + 0.1 * i, 0.2);
  for (int i = 1; i <= 5; ++i)
    at(0.3, 0.2 + 0.1 * i);
  for (int i = 0; i <= 6; ++i)
    at(0.3 - 0.1 * i, 0.8);
  for (int i = 1; i <= 5; ++i)
    at(-0.3, 0.8 - 0.1 * i);
  std::vector<QRNReal2D> uv;
  p->loopCounterImage(points, uv);
  // The two seam points come out twice.
  EXPECT_EQ(uv.size(), points.size() + 2);

  const Handle(Geom_CylindricalSurface) occtCylinder =
      new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 1.0);
  int seamImages = 0;
  std::size_t i = 0;
  for (const QRNReal2D& q : uv) {
    gp_Pnt s;
    occtCylinder->D0(q.x, q.y, s);
    // Each image lies over a loop point, in loop order.
    while (i < points.size() && (QRNReal3D(s.X(), s.Y(), s.Z()) - points[i]).norm() > f.skin.tolerance)
      ++i;
    ASSERT_LT(i, points.size()) << q.x << " " << q.y;
    if (std::fabs(q.x) < 1e-9 || std::fabs(q.x - 2 * M_PI) < 1e-9)
      ++seamImages;
  }
  EXPECT_EQ(seamImages, 4);
}

TEST(OcctCheck, PlanePlaneIntersectionAroundAHole)
{
  TopologyFixture f;
  const double tol = f.skin.tolerance;
  // A: the floor z = 0, [0, 2]^2 with the hole [0.8, 1.2]^2.
  QRNPatch* a = f.patch();
  a->surface = new QRNPolygon(&f.skin, std::vector<QRNReal3D>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  ASSERT_TRUE(a->surface->init(true));
  auto ring = [&](QRNPatch* patch, const std::vector<QRNReal3D>& corners, bool outer) {
    std::vector<QRNNode*> n;
    for (const QRNReal3D& c : corners)
      n.push_back(f.node(c.x, c.y, c.z));
    std::vector<QRNEdge*> e;
    for (std::size_t k = 0; k < n.size(); ++k)
      e.push_back(f.edge(n[k], n[(k + 1) % n.size()]));
    QRNLoop* l = f.loop({{e[0], true}, {e[1], true}, {e[2], true}, {e[3], true}}, patch, outer);
    EXPECT_TRUE(patch->insGeometricLoop(l));
  };
  ring(a, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
  ring(a, {{0.8, 0.8, 0}, {0.8, 1.2, 0}, {1.2, 1.2, 0}, {1.2, 0.8, 0}}, false);
  // B: the wall x = 1, y in [0.5, 3], z in [-1, 1].
  QRNPatch* b = f.patch();
  const std::vector<QRNReal3D> wall = {{1, 0.5, -1}, {1, 3, -1}, {1, 3, 1}, {1, 0.5, 1}};
  b->surface = new QRNPolygon(&f.skin, wall);
  ASSERT_TRUE(b->surface->init(true));
  ring(b, wall, true);

  QRNComputation computation;
  std::vector<QRNLine*> pieces = a->intersects(b, tol, computation);

  // Open CASCADE's line of the two planes; every kept piece lies on it.
  const Handle(Geom_Plane) floor = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
  const Handle(Geom_Plane) wallPlane = new Geom_Plane(gp_Pln(gp_Pnt(1, 0, 0), gp_Dir(1, 0, 0)));
  GeomAPI_IntSS reference(floor, wallPlane, 1e-9);
  ASSERT_TRUE(reference.IsDone());
  ASSERT_EQ(reference.NbLines(), 1);

  ASSERT_EQ(pieces.size(), 2u);
  double covered = 0.0;
  for (QRNLine* piece : pieces) {
    for (double t : {0.0, 0.5, 1.0}) {
      const QRNReal3D q = piece->evaluateAt(t);
      EXPECT_LE(distanceTo(floor, q), tol) << t;
      EXPECT_LE(distanceTo(wallPlane, q), tol) << t;
    }
    const QRNReal3D mid = piece->evaluateAt(0.5);
    EXPECT_FALSE(mid.y > 0.8 && mid.y < 1.2) << "a piece over the hole";
    covered += (piece->evaluateAt(1.0) - piece->evaluateAt(0.0)).norm();
    delete piece;
  }
  // y from 0.5 to 0.8 and from 1.2 to 2.
  EXPECT_NEAR(covered, 0.3 + 0.8, 1e-6);
}
